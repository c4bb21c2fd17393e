// Plane geometry primitives: line and segment crossings, line distance, rectangles, arcs, snapping.
#include "geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/VectorMath.h"

// Solves line crossings with a determinant and reuses that to find the centre of an arc; distances
// and rectangles are computed directly from the points. The functions share no state. Results
// leave through pointers, each tested for null before it is written.
bool IntersectSegments2D(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                         bool segmentsOnly, Vector2* point, double* t) {
    Vector2 d = a1 - a0, e = b1 - b0;
    double den = d.x * e.y - e.x * d.y;
    if (den == 0) return false;
    double s = (e.y * (b0.x - a0.x) - e.x * (b0.y - a0.y)) / den;
    if (segmentsOnly && (s < 0 || s > 1)) return false;
    Vector2 x = a0 + d * s;
    // The vectors from the crossing to b0 and b1 point opposite ways only between them; at an end
    // the product is 0, which is refused.
    if (segmentsOnly && !(Vector2::Dot(b0 - x, b1 - x) < 0)) return false;
    if (point) *point = x;
    if (t) *t = s;
    return true;
}

double PointSegmentDistance2D(const Vector2& p, const Vector2& a, const Vector2& b, Vector2* nearest,
                              double* t) {
    if (t) *t = 0;
    if (a == b) {
        if (nearest) *nearest = a;
        return Vector2::Distance(p, a);
    }
    Vector2 ab = b - a;
    // For a (0, 0), b (4, 0), p (6, 3), s is 24 / 16 = 1.5 and the foot (6, 0) lies beyond b.
    double s = Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab);
    Vector2 foot = a + ab * s;
    if (nearest) *nearest = foot;
    if (t) *t = s;
    return Vector2::Distance(foot, p);
}

bool BoundingRect2D(const Vector2* points, int start, int count, Vector2* minCorner, Vector2* maxCorner) {
    Vector2 lo, hi;
    bool found = points && count >= 1;
    if (found) {
        lo = hi = points[start];
        for (int k = start + 1; k < start + count; ++k) {
            lo = {std::min(lo.x, points[k].x), std::min(lo.y, points[k].y)};
            hi = {std::max(hi.x, points[k].x), std::max(hi.y, points[k].y)};
        }
    }
    if (minCorner) *minCorner = lo;
    if (maxCorner) *maxCorner = hi;
    return found;
}

void ArcFromTangent2D(const Vector2& heading, const Vector2& a, const Vector2& b, double maxRadius,
                      double* length, double* signedRadius) {
    Vector2 u = Vector2::Normalized(b - a);
    Vector2 middle = (a + b) * 0.5;
    Vector2 centre;
    double r = kNoDistance2D;
    // The centre lies on the perpendicular to the heading at a and on the chord's perpendicular
    // bisector. With b straight ahead these are parallel, so r keeps its huge value.
    if (IntersectSegments2D(a, a + Vector2::Left(heading), middle, middle + Vector2::Left(u), false, &centre))
        r = Vector2::Distance(centre, a);
    double chord = Vector2::Distance(a, b);
    double arcLength = chord, radius = 0;
    if (r > 0 && r < maxRadius) {
        radius = Vector2::Cross(u, heading) > 0 ? r : -r;
        // Rounding could push a half circle's ratio above 1, where asin gives NaN.
        double x = std::clamp(chord / (2 * r), -1.0, 1.0);
        arcLength = 2 * r * std::asin(x);
        // Heading (0, 1) from the origin to (1, -1) has r = 1: the short arc pi/2 becomes 3 pi/2.
        if (Vector2::Dot(u, heading) < 0) arcLength = 2 * kPi * r - arcLength;
    }
    if (length) *length = arcLength;
    if (signedRadius) *signedRadius = radius;
}
