// Overlap, cast and containment tests against boxes and 2D rectangles, all by separating axes.
#include "geometry/BoxTests.h"

#include <algorithm>
#include <cmath>

#include "geometry/RayTests.h"
#include "geometry/TriangleTests.h"

namespace {

constexpr Vector3 kUnitAxes[3] = {Vector3::UnitX(), Vector3::UnitY(), Vector3::UnitZ()};
// How far RayBoxDistance moves each face plane into the box.
constexpr double kFaceInset = 1e-6;

// The projection of a box of full size `size` on the axis is (axis . centre) +- this radius.
double BoxRadius(const Vector3& axis, const Vector3& size) {
    return (std::fabs(axis.x) * size.x + std::fabs(axis.y) * size.y + std::fabs(axis.z) * size.z) * 0.5;
}

bool PointInHalfSizes(const Vector3& d, const Vector3& h) {
    return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z;
}

// The three cross axes dir x X, dir x Y, dir x Z of a line through `d` (relative to the centre)
// against the box of half sizes h; scaling dir scales both sides alike.
bool CrossAxesSeparate(const Vector3& d, const Vector3& dir, const Vector3& h) {
    Vector3 a = {std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)};
    if (std::fabs(d.z * dir.y - d.y * dir.z) > a.z * h.y + a.y * h.z) return true;
    if (std::fabs(d.x * dir.z - d.z * dir.x) > a.z * h.x + a.x * h.z) return true;
    return std::fabs(d.y * dir.x - d.x * dir.y) > a.y * h.x + a.x * h.y;
}

bool IntervalsSeparate(double minA, double maxA, double minB, double maxB) {
    return maxB < minA || maxA < minB;
}

}  // namespace

bool IntersectRayBox(const Vector3& origin, const Vector3& direction, const BoundingBox& box) {
    Vector3 h = box.size * 0.5;
    Vector3 d = origin - box.centre;
    for (int k = 0; k < 3; ++k) {
        // Outside the slab and moving away from it.
        if (std::fabs(d[k]) > h[k] && d[k] * direction[k] > 0) return false;
    }
    if (CrossAxesSeparate(d, direction, h)) return false;
    // Every cross axis of a zero direction vanishes, so only containment decides for a bare point.
    if (direction == Vector3()) return PointInHalfSizes(d, h);
    return true;
}

bool IntersectSegmentBox(const Vector3& start, const Vector3& delta, const BoundingBox& box) {
    Vector3 h = box.size * 0.5;
    Vector3 m = start + delta * 0.5 - box.centre;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(m[k]) > std::fabs(delta[k] * 0.5) + h[k]) return false;
    }
    return !CrossAxesSeparate(m, delta, h);
}

bool OverlapTriangleBox(const Vector3& p0, const Vector3& p1, const Vector3& p2, const BoundingBox& box) {
    const Vector3 edges[3] = {p1 - p0, p2 - p0, p2 - p1};
    Vector3 n = Vector3::Cross(edges[0], edges[1]);
    double d = Vector3::Dot(n, p0);
    double c = Vector3::Dot(n, box.centre);
    double r = BoxRadius(n, box.size);
    if (c + r < d || d < c - r) return false;

    double lo, hi;
    for (int k = 0; k < 3; ++k) {
        ProjectTriangle(kUnitAxes[k], p0, p1, p2, &lo, &hi);
        double half = box.size[k] * 0.5;
        if (IntervalsSeparate(box.centre[k] - half, box.centre[k] + half, lo, hi)) return false;
    }
    for (const Vector3& edge : edges) {
        for (const Vector3& unit : kUnitAxes) {
            Vector3 axis = Vector3::Cross(edge, unit);
            ProjectTriangle(axis, p0, p1, p2, &lo, &hi);
            double centre = Vector3::Dot(axis, box.centre);
            double radius = BoxRadius(axis, box.size);
            if (IntervalsSeparate(centre - radius, centre + radius, lo, hi)) return false;
        }
    }
    return true;
}

bool OverlapPlaneBox(const Vector3& a0, const Vector3& a1, const Vector3& a2, const BoundingBox& box) {
    Vector3 n = Vector3::Normalized(Vector3::Cross(a1 - a0, a2 - a0));
    Vector3 h = box.size * 0.5;
    double distance = std::fabs(Vector3::Dot(n, box.centre) - Vector3::Dot(n, a0));
    return distance <= std::fabs(n.x * h.x) + std::fabs(n.y * h.y) + std::fabs(n.z * h.z);
}

bool OverlapRects2D(const Vector2& aMin, const Vector2& aMax, const Vector2& bMin, const Vector2& bMax) {
    return aMin.x <= bMax.x && aMin.y <= bMax.y && bMin.x <= aMax.x && bMin.y <= aMax.y;
}

bool OverlapBoxesAxisAligned(const BoundingBox& a, const BoundingBox& b) {
    Vector3 aMin = a.GetMinCorner(), aMax = a.GetMaxCorner();
    Vector3 bMin = b.GetMinCorner(), bMax = b.GetMaxCorner();
    return aMin.x <= bMax.x && aMin.y <= bMax.y && aMin.z <= bMax.z && bMin.x <= aMax.x && bMin.y <= aMax.y &&
           bMin.z <= aMax.z;
}

// Added to every |cos| between the boxes' axes. Where an axis of one box is parallel to an axis of the
// other, their cross product vanishes and the test along it compares two sums of rounding noise: the
// distance (centre offset times noise) can come out above the radius (half sizes times other noise), and
// two boxes that plainly overlap, stacked and turned alike, are taken as apart. The margin makes such a
// degenerate axis never separate; it widens the radii by a billionth of the half sizes.
constexpr double kParallelMargin = 1e-9;

bool OverlapBoxes(const OrientedBox& a, const OrientedBox& b) {
    const double* ra = a.rotation.m;
    const double* rb = b.rotation.m;
    const Vector3 axesA[3] = {{ra[0], ra[1], ra[2]}, {ra[3], ra[4], ra[5]}, {ra[6], ra[7], ra[8]}};
    const Vector3 axesB[3] = {{rb[0], rb[1], rb[2]}, {rb[3], rb[4], rb[5]}, {rb[6], rb[7], rb[8]}};
    Vector3 hA = a.size * 0.5, hB = b.size * 0.5;
    Vector3 between = b.centre - a.centre;
    double r[3][3], absR[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = Vector3::Dot(between, axesA[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(axesA[i], axesB[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelMargin;
        }
    }
    for (int i = 0; i < 3; ++i) {
        double radiusB = hB.x * absR[i][0] + hB.y * absR[i][1] + hB.z * absR[i][2];
        if (std::fabs(t[i]) > hA[i] + radiusB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        double radiusA = hA.x * absR[0][j] + hA.y * absR[1][j] + hA.z * absR[2][j];
        if (std::fabs(Vector3::Dot(between, axesB[j])) > hB[j] + radiusA) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            double distance = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            double radius =
                hA[i1] * absR[i2][j] + hA[i2] * absR[i1][j] + hB[j1] * absR[i][j2] + hB[j2] * absR[i][j1];
            if (distance > radius) return false;
        }
    }
    return true;
}

double RayBoxDistance(const Vector3& origin, const Vector3& direction, const BoundingBox& box) {
    if (!IntersectRayBox(origin, direction, box)) return -1;
    Vector3 lo = box.GetMinCorner(), hi = box.GetMaxCorner();
    // The planes sit just inside the faces; a box thinner than twice that keeps them on its faces, so
    // flat boxes (plates, the ground, labels) are still hit.
    const Vector3 inset = {std::min(kFaceInset, box.size.x * 0.5), std::min(kFaceInset, box.size.y * 0.5),
                           std::min(kFaceInset, box.size.z * 0.5)};
    // Each face plane is spanned by the two axes other than its normal: z, y, then x faces.
    const Vector3 spans[3][2] = {
        {kUnitAxes[0], kUnitAxes[1]}, {kUnitAxes[0], kUnitAxes[2]}, {kUnitAxes[1], kUnitAxes[2]}};
    double best = -1;
    for (int face = 0; face < 6; ++face) {
        Vector3 corner = face < 3 ? lo + inset : hi - inset;
        const Vector3* span = spans[face % 3];
        double t;
        if (!IntersectRayPlane(origin, direction, corner, corner + span[0], corner + span[1], false, &t))
            continue;
        if (best >= 0 && t >= best) continue;
        Vector3 p = origin + direction * t;
        if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z) continue;
        best = t;
    }
    return best;
}

bool PointInBox(const Vector3& p, const BoundingBox& box) {
    Vector3 lo = box.GetMinCorner(), hi = box.GetMaxCorner();
    return p.x <= hi.x && p.y <= hi.y && p.z <= hi.z && lo.x <= p.x && lo.y <= p.y && lo.z <= p.z;
}
