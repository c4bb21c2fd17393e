// Plane geometry primitives of the ground plane: crossings of lines and segments, distance to a line,
// bounding rectangles, arcs leaving a point with a heading, and direction snapping.
#pragma once

#include "geometry/Vector2.h"

// The largest finite double, used as "no distance yet" and "no radius" by the plane geometry.
constexpr double kNoDistance2D = 1.7e308;

// Crossing of the line a0-a1 with the line b0-b1 at a0 + t (a1 - a0). Parallel lines (a determinant of
// exactly 0) give false, overlapping ones too. With segmentsOnly, t must lie in [0, 1] (the ends of a
// count) and the crossing strictly between b0 and b1 (the ends of b do not). Outputs may be null and are
// written only on success.
bool IntersectSegments2D(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                         bool segmentsOnly, Vector2* point = nullptr, double* t = nullptr);

// Distance from p to the infinite line through a and b. `nearest` receives the foot a + t (b - a), `t`
// the unclamped parameter (callers test it themselves). When a equals b exactly: the distance to a, with
// foot a and t 0. Outputs may be null.
double PointSegmentDistance2D(const Vector2& p, const Vector2& a, const Vector2& b,
                              Vector2* nearest = nullptr, double* t = nullptr);

// The smallest rectangle around points[start .. start + count - 1]. Both corners are (0, 0) and the result
// false for a null list or a count below 1. Outputs may be null.
bool BoundingRect2D(const Vector2* points, int start, int count, Vector2* minCorner, Vector2* maxCorner);

// The circular arc that leaves a along the unit heading and passes through b, when its radius r satisfies
// 0 < r < maxRadius: `signedRadius` is +r for a clockwise turn (b to the right of the heading) and -r for
// a counter-clockwise one, `length` the arc length (the long way round when b lies behind the heading).
// Otherwise the connection is straight: radius 0 and the chord length |b - a|. Outputs may be null.
void ArcFromTangent2D(const Vector2& heading, const Vector2& a, const Vector2& b, double maxRadius,
                      double* length, double* signedRadius);
