// Sloped planes over ground polygons, and line lists split and trimmed against planes and polygons.
#include "geometry/SegmentLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/PlaneGeometry.h"
#include "geometry/Polygon2D.h"
#include "geometry/VectorMath.h"

namespace {

// The height at (x, y) of the plane with normal n whose height over (0, 0) is `base`.
double PlaneHeight(const Vector3& n, double base, double x, double y) {
    return n.z == 0 ? base : base - (n.x * x + n.y * y) / n.z;
}

// Strided lists may be packed inside larger records, so elements are copied rather than dereferenced.
Vector2 ReadStrided(const Vector2* points, int stride, int k) {
    Vector2 p;
    std::memcpy(&p, reinterpret_cast<const char*>(points) + int64_t(k) * stride, sizeof p);
    return p;
}

// Inserts the point twice at index i, turning segment (L[i - 1], L[i]) into two. Room for both is made
// first, so the list never holds half a pair.
bool InsertSplitPoint(Array<Vector3>& lines, const Vector3& x, int i) {
    if (lines.Count() > INT_MAX - 2) return false;
    int needed = lines.Count() + 2;
    if (needed > lines.Capacity()) {
        int64_t grown = std::max<int64_t>(needed, int64_t(lines.Capacity()) * 2);
        if (!lines.Reserve(int(std::min<int64_t>(grown, INT_MAX)))) return false;
    }
    return lines.InsertAt(x, i) && lines.InsertAt(x, i);
}

// The point where an edge of the polygon crosses segment (a, b) in the plane, its height interpolated.
bool CrossingWithEdge(const Vector2& e0, const Vector2& e1, const Vector3& a, const Vector3& b,
                      Vector3* out) {
    Vector2 a2(a.x, a.y), b2(b.x, b.y), x;
    if (!IntersectSegments2D(e0, e1, a2, b2, true, &x)) return false;
    double span = Vector2::Distance(b2, a2);
    double f = span == 0 ? 0 : Vector2::Distance(x, a2) / span;
    *out = {x.x, x.y, a.z + (b.z - a.z) * f};
    return true;
}

bool SplitAtEdge(const Vector2& e0, const Vector2& e1, Array<Vector3>& lines) {
    for (int i = 1; i < lines.Count();) {
        Vector3 x;
        if (!CrossingWithEdge(e0, e1, lines[i - 1], lines[i], &x)) {
            i += 2;
            continue;
        }
        if (!InsertSplitPoint(lines, x, i)) return false;
        i += 4;
    }
    return true;
}

}  // namespace

void SlopePlaneFromAngles(const Vector2* points, int stride, int count, double phi, double psi, double z,
                          Vector3* normal, Vector3* origin) {
    double tilt = std::cos(psi + kPi / 2);
    Vector3 n = Vector3::Normalized({std::cos(phi) * tilt, std::sin(phi) * tilt, std::sin(psi + kPi / 2)});
    double lowest = 0, highest = 0;
    for (int k = 0; points && k < count; ++k) {
        Vector2 p = ReadStrided(points, stride, k);
        double h = PlaneHeight(n, 0, p.x, p.y);
        lowest = k == 0 ? h : std::min(lowest, h);
        highest = k == 0 ? h : std::max(highest, h);
    }
    if (normal) *normal = n;
    if (origin) *origin = {0, 0, z - (psi >= 0 ? lowest : highest)};
}

void LiftPointsToPlane(const Vector2* in, Vector3* out, int inStride, int outStride, int count,
                       const Vector3& normal, const Vector3& origin) {
    if (!in || !out) return;
    for (int k = 0; k < count; ++k) {
        Vector2 p = ReadStrided(in, inStride, k);
        Vector3 lifted(origin.x + p.x, origin.y + p.y, PlaneHeight(normal, origin.z, p.x, p.y));
        std::memcpy(reinterpret_cast<char*>(out) + int64_t(k) * outStride, &lifted, sizeof lifted);
    }
}

bool SplitSegmentsAtPlane(Array<Vector3>& lines, const Vector3& normal, const Vector3& origin) {
    for (int i = 1; i < lines.Count();) {
        Vector3 a = lines[i - 1], b = lines[i];
        double d0 = PlaneHeight(normal, origin.z, a.x, a.y) - a.z;
        double d1 = PlaneHeight(normal, origin.z, b.x, b.y) - b.z;
        if (!(d0 * d1 < 0)) {
            i += 2;
            continue;
        }
        if (!InsertSplitPoint(lines, a + (b - a) * (d0 / (d0 - d1)), i)) return false;
        i += 4;
    }
    return true;
}

bool SplitSegmentsAtPolygon(const Array<Vector2>& polygon, Array<Vector3>& lines) {
    int n = polygon.Count();
    for (int k = 0; k < n; ++k)
        if (!SplitAtEdge(polygon[k], polygon[(k + 1) % n], lines)) return false;
    return true;
}

bool RemoveSegmentsInPolygon(const Array<Vector2>& polygon, Array<Vector3>& lines) {
    if (!SplitSegmentsAtPolygon(polygon, lines)) return false;
    int kept = 0, i = 0;
    for (; i + 1 < lines.Count(); i += 2) {
        Vector2 middle((lines[i].x + lines[i + 1].x) * 0.5, (lines[i].y + lines[i + 1].y) * 0.5);
        if (PointInPolygon2D(middle, polygon.Data(), 0, polygon.Count(), 1, true)) continue;
        lines[kept++] = lines[i];
        lines[kept++] = lines[i + 1];
    }
    if (i < lines.Count()) lines[kept++] = lines[i];
    lines.SetSize(kept, false);
    return lines.Count() > 1;
}
