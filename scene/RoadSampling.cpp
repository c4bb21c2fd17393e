// RoadSampling: plan rotation and the subdivision of road arcs into pieces of at most 4 degrees.
#include "scene/RoadSampling.h"

#include <cmath>
#include <new>

#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"

namespace {

constexpr int kArcDepth = 10;
const double kCosTwoDegrees = std::cos(2.0 * kPi / 180.0);

void Append(Array<Vector2>& out, const Vector2& p) {
    if (!out.Append(p)) throw std::bad_alloc();
}

// The arc from a to b about the centre c (radius r): while the half-chords of a piece differ by more than
// 2 degrees it is cut at its middle; each piece appends its start point moved by the offset to the right
// of its chord.
void SampleArc(Array<Vector2>& out, const Vector2& a, const Vector2& c, const Vector2& b, double r,
               double offset, int depth) {
    if (!(a == b) && depth > 0) {
        Vector2 q = c + r * Vector2::Normalized((a + b) * 0.5 - c);
        if (Vector2::Dot(Vector2::Normalized(b - q), Vector2::Normalized(q - a)) < kCosTwoDegrees) {
            SampleArc(out, a, c, q, r, offset, depth - 1);
            SampleArc(out, q, c, b, r, offset, depth - 1);
            return;
        }
    }
    Vector2 u = Vector2::Normalized(a - b);
    Append(out, a + offset * Vector2::Left(u));
}

}  // namespace

Vector2 Rotate2D(const Vector2& v, double angle, double ox, double oy) {
    double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s + ox, v.x * s + v.y * c + oy};
}

Vector2 SampleRoadSegment(Array<Vector2>& out, const Vector2& h, const Vector2& a, const Vector2& b,
                          double offset, bool appendEnd) {
    Vector2 d = Vector2::Normalized(h), c = Vector2::Normalized(b - a), m = (a + b) * 0.5;
    // s <= 0: the chord turns left of the heading (or runs along it).
    double s = d.y * c.x - c.y * d.x;
    Vector2 p = s <= 0 ? Vector2::Normalized(a - m) : Vector2::Normalized(m - a);
    Vector2 centre;
    double r = kNoDistance2D;
    if (IntersectSegments2D(a, a + Vector2::Left(d), m, m + Vector2::Left(p), false, &centre))
        r = Vector2::Distance(centre, a);
    Vector2 e = 2 * Vector2::Dot(c, d) * c - d;
    if (!(r < kRoadStraightRadius)) {
        Vector2 right(d.y, -d.x);
        Append(out, a + offset * right);
        if (appendEnd) Append(out, b + offset * right);
        return e;
    }
    Vector2 q = centre + r * Vector2::Left(p);
    SampleArc(out, a, centre, q, r, offset, kArcDepth);
    SampleArc(out, q, centre, b, r, offset, kArcDepth);
    if (appendEnd) Append(out, b + offset * Vector2::Normalized(s <= 0 ? b - centre : centre - b));
    return e;
}
