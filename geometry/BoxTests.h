// Overlap, cast and containment tests against boxes and 2D rectangles.
#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/OrientedBox.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

// A BoundingBox is taken as axis-aligned in the frame of the other arguments: callers bring rays,
// segments, triangles and points into the box's frame first. Touching counts as overlapping: every
// comparison on a bound is inclusive.

// The ray origin + t * direction, t >= 0, meets the box. A zero direction is the point origin.
bool IntersectRayBox(const Vector3& origin, const Vector3& direction, const BoundingBox& box);
// The segment start + t * delta, t in [0, 1], meets the box.
bool IntersectSegmentBox(const Vector3& start, const Vector3& delta, const BoundingBox& box);
bool OverlapTriangleBox(const Vector3& p0, const Vector3& p1, const Vector3& p2, const BoundingBox& box);
// The plane through a0, a1, a2 meets the box; three collinear points give the plane x = a0.x.
bool OverlapPlaneBox(const Vector3& a0, const Vector3& a1, const Vector3& a2, const BoundingBox& box);
bool OverlapRects2D(const Vector2& aMin, const Vector2& aMax, const Vector2& bMin, const Vector2& bMax);
bool OverlapBoxesAxisAligned(const BoundingBox& a, const BoundingBox& b);
// Separating-axis test of two oriented boxes in world coordinates.
bool OverlapBoxes(const OrientedBox& a, const OrientedBox& b);
// The ray parameter of the nearest face plane the ray meets within the box (the entry face from
// outside, the exit face from inside), -1 when it misses. The face planes lie 1e-6 inside the box,
// so that the hit point passes the inclusive bounds test despite rounding.
double RayBoxDistance(const Vector3& origin, const Vector3& direction, const BoundingBox& box);
bool PointInBox(const Vector3& p, const BoundingBox& box);
