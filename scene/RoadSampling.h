// RoadSampling: turning plan points and sampling one road segment (a tangent arc or a straight piece) at a
// sideways offset; shared by the roads, the rounding of their corners and the objects turned in the plan.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"

// The radius from which a segment counts as straight (m).
constexpr double kRoadStraightRadius = 20000.0;

// v turned counter-clockwise by `angle` (rad), then moved by (ox, oy).
Vector2 Rotate2D(const Vector2& v, double angle, double ox, double oy);

// Appends the segment that leaves a along the heading h and ends at b, moved sideways by `offset` (to the
// right of the direction of travel when positive, 0 for the centre line): a straight piece gives its start
// point, an arc the start points of its pieces, cut in halves until each spans at most 4 degrees (at most
// 2^10 pieces per half arc). The end point is appended only with `appendEnd`. The cuts depend on the
// centre-line arc alone, so every offset gives the same number of points. Returns the heading at b.
Vector2 SampleRoadSegment(Array<Vector2>& out, const Vector2& h, const Vector2& a, const Vector2& b,
                          double offset, bool appendEnd);
