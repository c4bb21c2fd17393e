// Ray and segment casts against triangles, planes and spheres.
#pragma once

#include "geometry/Vector3.h"

// A ray is origin + t * direction with t >= 0, a segment start + t * delta with t in [0, 1]; t is in
// units of the given vector. Out-arguments may be null. A determinant whose magnitude is below 1e-6
// counts as parallel; with `cull` set only triangles whose front (V0, V1, V2 counter-clockwise) faces
// the ray are hit.

// Moller-Trumbore: true for a hit inside the triangle with t >= 0. Once the hit lies inside the
// triangle, t, u and v are written even when t < 0 (the hit behind the origin returns false).
bool IntersectRayTriangleBarycentric(const Vector3& origin, const Vector3& direction, const Vector3& v0,
                                     const Vector3& v1, const Vector3& v2, bool cull, double* t, double* u,
                                     double* v);
// As the ray test with delta as direction, and t <= 1. The out t is written only when the ray test
// computed one.
bool IntersectSegmentTriangleBarycentric(const Vector3& start, const Vector3& delta, const Vector3& v0,
                                         const Vector3& v1, const Vector3& v2, bool cull, double* t,
                                         double* u, double* v);

// The ray against the unbounded plane through V0, V1, V2 (the three points only define the plane):
// true when it meets the plane at t >= 0; t is written whenever the determinant passes.
bool IntersectRayPlane(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                       const Vector3& v2, bool cull, double* t);
// The same ray-plane test under the name the views use for picking on the ground plane.
inline bool IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a,
                                 const Vector3& b, const Vector3& c, bool cull, double* t) {
    return IntersectRayPlane(origin, direction, a, b, c, cull, t);
}
// As IntersectRayPlane with delta as direction, and t <= 1.
bool IntersectSegmentPlane(const Vector3& start, const Vector3& delta, const Vector3& v0, const Vector3& v1,
                           const Vector3& v2, bool cull, double* t);

// The points where start + t * delta, t in [0, 1], meets the sphere: returns 0, 1 or 2. With 1 the
// point is in point0 (the entry, or the exit when the segment starts inside, or the tangent point);
// with 2 point0 is the entry and point1 the exit. A zero delta gives 0.
int IntersectSegmentSphere(const Vector3& centre, double radius, const Vector3& start, const Vector3& delta,
                           Vector3* point0, Vector3* point1);
