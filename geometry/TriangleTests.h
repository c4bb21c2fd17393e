// Triangle-triangle and triangle-plane tests: overlap by separating axes and the intersection segment.
#pragma once

#include <cstdint>

#include "geometry/Vector3.h"

// Plane distances are unnormalised (n . p - n . p0 with n the cross product of two edges), so the
// 1e-6 below which they snap to 0 is relative to twice the triangle's area, not a length. Touching
// counts as overlapping. Out-arguments may be null.

// Bits of the flags of IntersectTriangles besides the lone vertex index in bits 0-1.
constexpr uint32_t kTrianglePoint0OnEdgeOfU = 0x4;
constexpr uint32_t kTrianglePoint1OnEdgeOfU = 0x8;
constexpr uint32_t kTrianglePoint0NotAtVertex = 0x10;
constexpr uint32_t kTrianglePoint1NotAtVertex = 0x20;

// The interval [min, max] of axis . pi over the three points (the axis need not be unit length).
void ProjectTriangle(const Vector3& axis, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                     double* min, double* max);
// Separating-axis overlap of two triangles. Normals within a squared sine of 1e-6 count as parallel,
// and the triangles are then tested in the plane only.
bool OverlapTriangles(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                      const Vector3& q1, const Vector3& q2);
// The triangle q touches or crosses the plane through a0, a1, a2.
bool IntersectTrianglePlane(const Vector3& a0, const Vector3& a1, const Vector3& a2, const Vector3& q0,
                            const Vector3& q1, const Vector3& q2);

// Where triangle V crosses the other plane, given its vertices' projections p on the line of the two
// planes and their signed distances d to the other plane (not all of one strict sign): the projected
// interval and the points where V's two crossing edges meet the plane, from the lone vertex (alone on
// its side) towards the two others. False, outputs untouched, when all three distances are 0.
bool ComputeTriangleIntervals(const Vector3& v0, const Vector3& v1, const Vector3& v2, const double p[3],
                              const double d[3], double interval[2], Vector3* point0, Vector3* point1,
                              int* loneVertex);
// Overlap of two triangles in the plane of normal n, projected on the coordinate plane that keeps
// most of their area.
bool IntersectTrianglesCoplanar(const Vector3& n, const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                const Vector3& u0, const Vector3& u1, const Vector3& u2);
// Whether triangles V and U intersect, with the segment they share running from point0 to point1 in
// the direction of V's crossing edges. When either lies in the other's plane (all its distances snap
// to 0) the pair is coplanar: with `coplanar` null the result is false, otherwise the in-plane overlap,
// also stored in *coplanar, and no points are written. *coplanar is 0 in every other case. The flags
// hold the lone vertex of V and the kTriangle* bits.
bool IntersectTriangles(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& u0,
                        const Vector3& u1, const Vector3& u2, Vector3* point0, Vector3* point1,
                        bool* coplanar, uint32_t* flags);
// Where triangle V crosses the plane of U: the two points on V's edges, not clipped to U. False when V
// lies wholly on one side of the plane or in it.
bool IntersectTrianglesInterval(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& u0,
                                const Vector3& u1, const Vector3& u2, Vector3* point0, Vector3* point1);
