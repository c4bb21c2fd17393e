// Polygon operations of the ground plane: point in polygon, the intersection outline of two polygons and
// the area-weighted centroid.
//
// A polygon is a pointer to consecutive points with an edge step. With step 1 the points form a closed
// polygon whose edges are (P[k], P[(k + 1) mod count]); with step 2 they are separate segments (P[0], P[1]),
// (P[2], P[3]), ..., an edge starting at every second point. Either way the edge that starts at index k
// ends at index (k + 1) mod count.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"

// Whether p lies inside the polygon points[start ..], count points with the edge step: even-odd rule, or
// non-zero winding when nonZero. The test is half-open: on an axis-aligned rectangle a point of the left or
// bottom edge is inside and one of the right or top edge outside. False for a null list, a step below 1 or
// count < 3 step.
bool PointInPolygon2D(const Vector2& p, const Vector2* points, int start, int count, int step, bool nonZero);

// The points of the intersection outline of polygons A and B, both read with the same edge step, and the
// crossings of their edges.
// - insideFlag: the outline is emptied first, then receives the points of A inside B and of B inside A;
//   without it the crossings are appended behind what the outline already holds.
// - Every crossing of an A edge with a B edge goes to the outline and to `crossings`.
// - When fewer than two crossings were found and the offset is not zero, `crossings` is rebuilt from the
//   crossings of the A edges with the segments q -> q + offset swept by every point q of B: where B, moved
//   by the offset, first meets A.
// - An outline of three points or more is sorted by angle around its mean.
// True when the outline holds at least one point. False for a null polygon or a step below 1, or when the
// arrays cannot grow; then the outline is back at its old count (0 with insideFlag) and `crossings` is empty.
bool IntersectPolygons2D(const Vector2* a, int countA, const Vector2* b, int countB, int step,
                         bool insideFlag, Array<Vector2>& outline, const Vector2& offset,
                         Array<Vector2>& crossings);

// The area-weighted centroid of the closed polygon of `count` points, from the fan of triangles around
// P[0] with signed areas, so that concave outlines and either orientation come out right. False, and the
// centroid (0, 0), for a null list, fewer than three points or a total signed area of 0.
bool PolygonCentroid2D(const Vector2* points, int count, Vector2* centroid);
