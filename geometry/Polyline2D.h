// Polyline operations of the ground plane: nearest point, sideways offset and splitting at a point.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"

// The point of the polyline points[start .. start + count - 1] nearest to p: the first or last point, a
// foot inside a segment, or a corner whose outer wedge holds p. `direction` is the unit direction there
// (at a corner the normalised sum of the two segment directions), `index` the index of the end point of
// the segment the nearest point lies on (as SplitPolylineAt2D takes it), `signedDistance` the distance,
// negative when p lies to the right of the direction. With a null list or fewer than two points the
// result is false, index start and distance kNoDistance2D. Outputs may be null.
bool NearestPointOnPolyline2D(const Vector2& p, const Vector2* points, int start, int count, Vector2* nearest,
                              Vector2* direction, int* index, double* signedDistance);

// Appends the input moved sideways by `offset` (to the right of the direction of travel when positive):
// each segment as its own pair of points, inner corners and loops cut off at the crossing of the offset
// segments, consecutive duplicates removed. False when the input has fewer than two points, or when the
// output cannot grow (it is then back at its old count).
bool OffsetPolyline2D(const Array<Vector2>& input, Array<Vector2>& output, double offset);

// Appends the part of the input before q (points 0 .. i - 1, then q) or, with `after`, the part after q
// (q, then points i .. end), q lying on segment (P[i - 1], P[i]). The index is clamped to the segments
// that exist, 1 .. count - 1. `length` receives the length along the input from its start to q. False
// when the input has fewer than two points, or when the output cannot grow (it is then back at its old
// count).
bool SplitPolylineAt2D(const Array<Vector2>& input, Array<Vector2>& output, const Vector2& q, int i,
                       bool after, double* length = nullptr);
