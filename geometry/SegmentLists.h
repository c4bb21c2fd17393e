// Sloped planes over ground polygons, and 3D line lists split and trimmed against planes and polygons.
//
// A plane over the ground is a normal n and an origin o: its height at (x, y) is o.z - (n.x x + n.y y) / n.z,
// o.z alone when n.z is exactly 0. A line list is an Array of Vector3 point pairs: (L[0], L[1]) is the first
// segment, (L[2], L[3]) the second, and so on.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

// The plane over a polygon with slope angle psi along the direction phi (radians): its height changes by
// tan psi per metre along (cos phi, sin phi). Normal (-cos phi sin psi, -sin phi sin psi, cos psi); origin
// (0, 0, z - hmin) for psi >= 0 and (0, 0, z - hmax) for psi < 0, hmin and hmax the extreme heights over
// the points of the same plane through (0, 0, 0). So the lowest point lies at height z on a rising slope
// and the highest on a falling one. The points are read `stride` bytes apart; none (or a null list) count
// as heights 0. Outputs may be null.
void SlopePlaneFromAngles(const Vector2* points, int stride, int count, double phi, double psi, double z,
                          Vector3* normal, Vector3* origin);

// Puts count 2D points, relative to the origin in x and y, onto the plane: out = (o.x + x, o.y + y, height).
// Input and output are read and written `inStride` and `outStride` bytes apart. Null lists do nothing.
void LiftPointsToPlane(const Vector2* in, Vector3* out, int inStride, int outStride, int count,
                       const Vector3& normal, const Vector3& origin);

// Splits every segment whose ends lie strictly on opposite sides of the plane at the crossing, which is
// inserted twice; the halves are not examined again. False only when the list could not grow; the list
// then still holds whole segments, split up to that one.
bool SplitSegmentsAtPlane(Array<Vector3>& lines, const Vector3& normal, const Vector3& origin);

// Splits every segment where an edge of the closed polygon crosses it in the plane (a crossing at a segment
// end does not split); the new point's height is interpolated along the segment. The halves are not
// examined again for the same edge. False only when the list could not grow, as above.
bool SplitSegmentsAtPolygon(const Array<Vector2>& polygon, Array<Vector3>& lines);

// Splits the list at the polygon, then removes every segment whose midpoint in the plane lies inside it
// (non-zero rule). True when more than one point remains; false also when the split could not complete,
// in which case nothing is removed.
bool RemoveSegmentsInPolygon(const Array<Vector2>& polygon, Array<Vector3>& lines);
