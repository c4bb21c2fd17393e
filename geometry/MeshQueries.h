// MeshQueries: the box-tree queries on surfaces placed in the world by a matrix.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/BoxTree.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

// A surface with its tree, placed in the world by `transform` (surface coordinates to world). A query
// on a placement that lacks its surface or its tree gives the neutral result: false, 0 or -1.
struct PlacedSurface {
    const Surface* surface = nullptr;
    const BoxTreeNode* tree = nullptr;
    Matrix4 transform;
};

// Some triangle of a overlaps some triangle of b.
bool SurfacesOverlap(const PlacedSurface& a, const PlacedSurface& b);
// Appends every overlapping pair (face of a, face of b) to the list and returns the number of pairs.
int CollectSurfaceOverlaps(const PlacedSurface& a, const PlacedSurface& b, Array<int32_t>* list);

// Some triangle touches or crosses the plane through the three world points.
bool SurfaceOverlapsPlane(const Vector3& p0, const Vector3& p1, const Vector3& p2, const PlacedSurface& s);
// Appends the face of every triangle that touches or crosses the plane and returns how many.
int CollectSurfacePlaneOverlaps(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                const PlacedSurface& s, Array<int32_t>* list);

// The world ray or segment is moved into the surface's frame by an affine map, so the parameter returned
// holds in the world too: the hit point is origin + t * direction. -1 when nothing is hit; the face is
// written only on a hit.
double SurfaceRayCast(const Vector3& origin, const Vector3& direction, const PlacedSurface& s, bool cull,
                      int32_t* outFace);
double SurfaceSegmentCast(const Vector3& start, const Vector3& delta, const PlacedSurface& s, bool cull,
                          int32_t* outFace);

// The ray parameter of the nearest face of the tree's root box that the world ray enters or leaves, or -1
// when it misses the box. Needs no surface, only a root box: the empty box of a tree over no face is
// not hit, even by a ray through the origin where it lies.
double SurfaceRayBoxDistance(const Vector3& origin, const Vector3& direction, const PlacedSurface& s);
