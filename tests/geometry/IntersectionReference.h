// Plain reference computations for the intersection tests: answers found by a different route than the
// library's (edge against triangle, slab clipping, marching along rays), each with a margin so that a
// case too close to call is reported as such instead of guessed.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

#include "geometry/BoundingBox.h"
#include "geometry/OrientedBox.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

namespace reference {

enum class Truth { No, Yes, Unsure };

struct Triangle {
    Vector3 p[3];
};

inline Truth Combine(std::initializer_list<Truth> answers) {
    bool unsure = false;
    for (Truth t : answers) {
        if (t == Truth::Yes) return Truth::Yes;
        if (t == Truth::Unsure) unsure = true;
    }
    return unsure ? Truth::Unsure : Truth::No;
}

inline Vector3 UnitNormal(const Triangle& t) {
    Vector3 n = Vector3::Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
    return n * (1 / Vector3::Length(n));
}

// The smallest in-plane distance of x (a point of the triangle's plane) to the three edge lines,
// positive inside the triangle.
inline double InsideMargin(const Triangle& t, const Vector3& n, const Vector3& x) {
    double margin = INFINITY;
    for (int i = 0; i < 3; ++i) {
        Vector3 a = t.p[i], b = t.p[(i + 1) % 3];
        Vector3 edge = b - a;
        double d = Vector3::Dot(n, Vector3::Cross(edge, x - a)) / Vector3::Length(edge);
        margin = std::min(margin, d);
    }
    return margin;
}

// Segment p-q against a triangle whose plane it crosses: the crossing point, then an inside test.
// Ends within `margin` of the plane (touching, or lying in the plane) are left unsure.
inline Truth SegmentMeetsTriangle(const Vector3& p, const Vector3& q, const Triangle& t, double margin,
                                  Vector3* crossing = nullptr) {
    Vector3 n = UnitNormal(t);
    double dp = Vector3::Dot(n, p - t.p[0]), dq = Vector3::Dot(n, q - t.p[0]);
    if (std::fabs(dp) < margin || std::fabs(dq) < margin) return Truth::Unsure;
    if ((dp > 0) == (dq > 0)) return Truth::No;
    Vector3 x = p + (q - p) * (dp / (dp - dq));
    if (crossing) *crossing = x;
    double inside = InsideMargin(t, n, x);
    if (inside > margin) return Truth::Yes;
    if (inside < -margin) return Truth::No;
    return Truth::Unsure;
}

// Two triangles in general position meet exactly when an edge of one meets the other.
inline Truth TrianglesMeet(const Triangle& a, const Triangle& b, double margin) {
    return Combine(
        {SegmentMeetsTriangle(a.p[0], a.p[1], b, margin), SegmentMeetsTriangle(a.p[1], a.p[2], b, margin),
         SegmentMeetsTriangle(a.p[2], a.p[0], b, margin), SegmentMeetsTriangle(b.p[0], b.p[1], a, margin),
         SegmentMeetsTriangle(b.p[1], b.p[2], a, margin), SegmentMeetsTriangle(b.p[2], b.p[0], a, margin)});
}

struct Triangle2 {
    Vector2 p[3];
};

// Whether the segment p-q keeps a part inside the triangle grown outwards by `offset` (shrunk for a
// negative one): the segment clipped against the three edge half-planes.
inline bool SegmentMeetsGrownTriangle2D(const Vector2& p, const Vector2& q, const Triangle2& t,
                                        double offset) {
    double orientation = Vector2::Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]) > 0 ? 1 : -1;
    double lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        Vector2 a = t.p[i], edge = t.p[(i + 1) % 3] - a;
        double length = Vector2::Length(edge);
        // Signed distance to the edge line, positive inside: g(s) = g0 + s * slope along the segment.
        double g0 = orientation * Vector2::Cross(edge, p - a) / length + offset;
        double slope = orientation * Vector2::Cross(edge, q - p) / length;
        if (slope == 0) {
            if (g0 < 0) return false;
        } else if (slope > 0) {
            lo = std::max(lo, -g0 / slope);
        } else {
            hi = std::min(hi, -g0 / slope);
        }
    }
    return lo <= hi;
}

inline Truth SegmentMeetsTriangle2D(const Vector2& p, const Vector2& q, const Triangle2& t, double margin) {
    if (SegmentMeetsGrownTriangle2D(p, q, t, -margin)) return Truth::Yes;
    if (!SegmentMeetsGrownTriangle2D(p, q, t, margin)) return Truth::No;
    return Truth::Unsure;
}

inline Truth TrianglesMeet2D(const Triangle2& a, const Triangle2& b, double margin) {
    return Combine(
        {SegmentMeetsTriangle2D(a.p[0], a.p[1], b, margin), SegmentMeetsTriangle2D(a.p[1], a.p[2], b, margin),
         SegmentMeetsTriangle2D(a.p[2], a.p[0], b, margin), SegmentMeetsTriangle2D(b.p[0], b.p[1], a, margin),
         SegmentMeetsTriangle2D(b.p[1], b.p[2], a, margin),
         SegmentMeetsTriangle2D(b.p[2], b.p[0], a, margin)});
}

// Slab clipping of p + s (q - p), s in [0, 1], against the axis-aligned box grown by `offset`.
inline bool SegmentMeetsGrownBox(const Vector3& p, const Vector3& q, const Vector3& lo, const Vector3& hi,
                                 double offset) {
    double sLo = 0, sHi = 1;
    for (int k = 0; k < 3; ++k) {
        double a = lo[k] - offset, b = hi[k] + offset, d = q[k] - p[k];
        if (d == 0) {
            if (p[k] < a || p[k] > b) return false;
            continue;
        }
        double s0 = (a - p[k]) / d, s1 = (b - p[k]) / d;
        sLo = std::max(sLo, std::min(s0, s1));
        sHi = std::min(sHi, std::max(s0, s1));
    }
    return sLo <= sHi;
}

inline Truth SegmentMeetsBox(const Vector3& p, const Vector3& q, const Vector3& lo, const Vector3& hi,
                             double margin) {
    if (SegmentMeetsGrownBox(p, q, lo, hi, -margin)) return Truth::Yes;
    if (!SegmentMeetsGrownBox(p, q, lo, hi, margin)) return Truth::No;
    return Truth::Unsure;
}

// Triangle against box: an edge of the triangle meets the box or an edge of the box meets the triangle.
inline Truth TriangleMeetsBox(const Triangle& t, const BoundingBox& box, double margin) {
    Vector3 lo = box.GetMinCorner(), hi = box.GetMaxCorner();
    Truth result = Truth::No;
    auto take = [&](Truth answer) {
        if (answer == Truth::Yes || (answer == Truth::Unsure && result == Truth::No)) result = answer;
    };
    for (int i = 0; i < 3; ++i) take(SegmentMeetsBox(t.p[i], t.p[(i + 1) % 3], lo, hi, margin));
    Vector3 corners[8];
    box.GetVertices(corners);
    for (int e = 0; e < 12; ++e)
        take(SegmentMeetsTriangle(corners[BoundingBox::kEdgeIndices[2 * e]],
                                  corners[BoundingBox::kEdgeIndices[2 * e + 1]], t, margin));
    return result;
}

// An oriented box's point in its own frame (centre at the origin, axes the rotation rows).
inline Vector3 ToBoxFrame(const OrientedBox& box, const Vector3& p) {
    return Matrix3::Transform(box.rotation, p - box.centre);
}

// Two oriented boxes meet exactly when an edge of one meets the other.
inline Truth OrientedBoxesMeet(const OrientedBox& a, const OrientedBox& b, double margin) {
    Truth result = Truth::No;
    for (int pass = 0; pass < 2; ++pass) {
        const OrientedBox& from = pass == 0 ? a : b;
        const OrientedBox& into = pass == 0 ? b : a;
        Vector3 corners[8];
        from.GetVertices(corners);
        Vector3 half = into.size * 0.5;
        for (int e = 0; e < 12; ++e) {
            Vector3 p = ToBoxFrame(into, corners[BoundingBox::kEdgeIndices[2 * e]]);
            Vector3 q = ToBoxFrame(into, corners[BoundingBox::kEdgeIndices[2 * e + 1]]);
            Truth answer = SegmentMeetsBox(p, q, -half, half, margin);
            if (answer == Truth::Yes) return Truth::Yes;
            if (answer == Truth::Unsure) result = Truth::Unsure;
        }
    }
    return result;
}

// The Chebyshev distance of p outside the box (negative inside).
inline double OutsideDistance(const Vector3& p, const BoundingBox& box) {
    Vector3 d = p - box.centre;
    return std::max(
        {std::fabs(d.x) - box.size.x / 2, std::fabs(d.y) - box.size.y / 2, std::fabs(d.z) - box.size.z / 2});
}

// Marching along origin + t * direction, t in [0, tEnd], in steps of `step`: where the ray first
// enters and then first leaves the box. Between samples the point moves at most step * |direction|
// (max norm), which bounds what the samples can miss.
struct March {
    Truth meets = Truth::No;
    double entryLo = -1, entryHi = -1;  // the entry lies in (entryLo, entryHi], or at 0 when starting inside
    double exitLo = -1, exitHi = -1;    // the first exit after the entry lies in (exitLo, exitHi]
};
inline March MarchRay(const Vector3& origin, const Vector3& direction, const BoundingBox& box, double tEnd,
                      double step) {
    March m;
    double reach = step * std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
    double closest = INFINITY;
    double previous = 0;
    bool inside = false;
    int steps = static_cast<int>(std::ceil(tEnd / step));
    for (int i = 0; i <= steps; ++i) {
        double t = std::min(i * step, tEnd);
        double d = OutsideDistance(origin + direction * t, box);
        closest = std::min(closest, d);
        if (!inside && d <= 0 && m.entryHi < 0) {
            inside = true;
            m.entryLo = i == 0 ? 0 : previous;
            m.entryHi = t;
        } else if (inside && d > 0 && m.exitHi < 0) {
            m.exitLo = previous;
            m.exitHi = t;
        }
        previous = t;
    }
    if (closest < -reach)
        m.meets = Truth::Yes;
    else if (closest > reach)
        m.meets = Truth::No;
    else
        m.meets = Truth::Unsure;
    return m;
}

// A seeded source of random points, directions and well-shaped triangles.
class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(engine); }
    Vector3 Point(double extent) {
        return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
    }
    Vector2 Point2D(double extent) { return {Uniform(-extent, extent), Uniform(-extent, extent)}; }
    Vector3 UnitVector() {
        Vector3 v;
        do v = Point(1);
        while (Vector3::LengthSquared(v) < 0.01 || Vector3::LengthSquared(v) > 1);
        return Vector3::Normalized(v);
    }
    // A triangle around `centre` whose angles are not too small, so that margins stay meaningful.
    Triangle WellShaped(const Vector3& centre, double extent) {
        for (;;) {
            Triangle t = {{centre + Point(extent), centre + Point(extent), centre + Point(extent)}};
            if (MinimumHeight(t) > 0.1 * extent) return t;
        }
    }
    Triangle2 WellShaped2D(const Vector2& centre, double extent) {
        for (;;) {
            Triangle2 t = {{centre + Point2D(extent), centre + Point2D(extent), centre + Point2D(extent)}};
            Triangle lifted = {{{t.p[0].x, t.p[0].y, 0}, {t.p[1].x, t.p[1].y, 0}, {t.p[2].x, t.p[2].y, 0}}};
            if (MinimumHeight(lifted) > 0.1 * extent) return t;
        }
    }

private:
    static double MinimumHeight(const Triangle& t) {
        double area2 = Vector3::Length(Vector3::Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]));
        double longest = std::max({Vector3::Distance(t.p[0], t.p[1]), Vector3::Distance(t.p[1], t.p[2]),
                                   Vector3::Distance(t.p[2], t.p[0])});
        return area2 / longest;
    }
    std::mt19937_64 engine;
};

}  // namespace reference
