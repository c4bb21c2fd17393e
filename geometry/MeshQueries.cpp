// MeshQueries: world data moved into the surfaces' frames, then the box-tree queries.
#include "geometry/MeshQueries.h"

#include "geometry/Intersection.h"

namespace {

// Answers overlap, plane and ray queries for surfaces placed in the world. Each query first turns
// away a placement that lacks what it needs. Single-surface queries then move the world points and
// directions into the surface's frame with the inverse transform, so tree and triangles are used
// as stored; queries on two surfaces pass on both transforms and the map from b into a. Nothing is
// kept between calls.
bool IsComplete(const PlacedSurface& s) {
    return s.surface && s.tree;
}

// b's coordinates into a's: apply b's placement, then undo a's.
Matrix4 BIntoA(const PlacedSurface& a, const PlacedSurface& b) {
    // With b shifted by 5 along x and a by 2, b's origin lies at 5 in the world and at 3 in a's
    // frame.
    return b.transform * Matrix4::Inverse(a.transform);
}

}  // namespace

bool SurfacesOverlap(const PlacedSurface& a, const PlacedSurface& b) {
    if (!IsComplete(a) || !IsComplete(b)) return false;
    return BoxTree::Overlaps(a.tree, b.tree, a.surface, b.surface, a.transform, b.transform, BIntoA(a, b));
}

int CollectSurfaceOverlaps(const PlacedSurface& a, const PlacedSurface& b, Array<int32_t>* list) {
    // The list is left as it was when either placement is incomplete.
    if (!IsComplete(a) || !IsComplete(b)) return 0;
    return BoxTree::CollectOverlaps(a.tree, b.tree, a.surface, b.surface, a.transform, b.transform,
                                    BIntoA(a, b), list);
}

bool SurfaceOverlapsPlane(const Vector3& p0, const Vector3& p1, const Vector3& p2, const PlacedSurface& s) {
    if (!IsComplete(s)) return false;
    Matrix4 toLocal = Matrix4::Inverse(s.transform);
    // The plane travels as three points because points stay on it under any affine map, while a
    // normal would need separate treatment under uneven scaling.
    return BoxTree::OverlapsPlane(Matrix4::TransformPoint(p0, toLocal), Matrix4::TransformPoint(p1, toLocal),
                                  Matrix4::TransformPoint(p2, toLocal), s.tree, s.surface);
}

int CollectSurfacePlaneOverlaps(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                const PlacedSurface& s, Array<int32_t>* list) {
    if (!IsComplete(s)) return 0;
    Matrix4 toLocal = Matrix4::Inverse(s.transform);
    return BoxTree::CollectPlaneOverlaps(Matrix4::TransformPoint(p0, toLocal),
                                         Matrix4::TransformPoint(p1, toLocal),
                                         Matrix4::TransformPoint(p2, toLocal), s.tree, s.surface, list);
}

double SurfaceRayCast(const Vector3& origin, const Vector3& direction, const PlacedSurface& s, bool cull,
                      int32_t* outFace) {
    if (!IsComplete(s)) return -1;
    Matrix4 toLocal = Matrix4::Inverse(s.transform);
    // The direction is passed on without normalising, which keeps the parameter valid in the
    // world. For a surface scaled by 2, direction 1 becomes 0.5 and a hit at distance 10 lies at
    // 5, so t is 10 in both frames.
    return BoxTree::RayCast(Matrix4::TransformPoint(origin, toLocal),
                            Matrix4::TransformDirection(direction, toLocal), s.tree, s.surface, cull,
                            outFace);
}

double SurfaceSegmentCast(const Vector3& start, const Vector3& delta, const PlacedSurface& s, bool cull,
                          int32_t* outFace) {
    if (!IsComplete(s)) return -1;
    Matrix4 toLocal = Matrix4::Inverse(s.transform);
    // As the difference of two points, delta takes the rotation and scale but no translation.
    return BoxTree::SegmentCast(Matrix4::TransformPoint(start, toLocal),
                                Matrix4::TransformDirection(delta, toLocal), s.tree, s.surface, cull,
                                outFace);
}

double SurfaceRayBoxDistance(const Vector3& origin, const Vector3& direction, const PlacedSurface& s) {
    // IsComplete would also demand a surface, which this query does not use.
    if (!s.tree || s.tree->box.IsEmpty()) return -1;
    Matrix4 toLocal = Matrix4::Inverse(s.transform);
    return RayBoxDistance(Matrix4::TransformPoint(origin, toLocal),
                          Matrix4::TransformDirection(direction, toLocal), s.tree->box);
}
