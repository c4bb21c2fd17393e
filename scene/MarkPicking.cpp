// MarkPicking: pick rays on the ground and into the frames of labels and signs.
#include "scene/MarkPicking.h"

#include "geometry/BoxTests.h"
#include "geometry/RayTests.h"

// Turns a window pixel into a world ray and tests it against the plane z = 0 or against a box in
// the box's own frame, where the box is axis-aligned. The rectangle test goes the other way: it
// carries the box corners into the world and leaves the projection to the camera. Nothing is kept
// between calls.
PickRay PixelRay(const ViewCamera& camera, double x, double y) {
    return {camera.eye, camera.ScreenToRay(x, y)};
}

PickRay RayIntoFrame(const PickRay& ray, const Matrix4& placement) {
    Matrix4 inverse = Matrix4::Inverse(placement);
    return {Matrix4::TransformPoint(ray.origin, inverse), Matrix4::TransformDirection(ray.direction, inverse)};
}

std::optional<Vector3> RayOnGround(const PickRay& ray) {
    // The three points only serve to span the plane z = 0. A negative t lies behind the start:
    // from (0, 0, 5) along (0, 0, 1) the plane is at t = -5, so there is no point.
    double t = -1;
    if (!IntersectRayTriangle(ray.origin, ray.direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                              false, &t) ||
        t < 0)
        return std::nullopt;
    return ray.origin + ray.direction * t;
}

std::optional<Vector2> GroundUnderCursor(const ViewCamera& camera, double x, double y) {
    std::optional<Vector3> hit = RayOnGround(PixelRay(camera, x, y));
    if (!hit) return std::nullopt;
    return Plan(*hit);
}

double PixelRayToPlacedBox(const ViewCamera& camera, double x, double y, const BoundingBox& box,
                           const Matrix4& placement) {
    if (box.IsEmpty()) return -1;
    PickRay local = RayIntoFrame(PixelRay(camera, x, y), placement);
    return RayBoxDistance(local.origin, local.direction, box);
}

void PlacedCorners(const BoundingBox& box, const Matrix4& placement, Vector3 (&corners)[8]) {
    box.BoundingBox::GetVertices(corners);
    for (Vector3& corner : corners) corner = Matrix4::TransformPoint(corner, placement);
}

bool PlacedBoxInRect(const ViewCamera& camera, double x, double y, double w, double h, const BoundingBox& box,
                     const Matrix4& placement) {
    if (box.IsEmpty()) return false;
    Vector3 corners[8];
    PlacedCorners(box, placement, corners);
    Vector2 outline[4];
    for (int i = 0; i < 4; ++i) outline[i] = Plan(corners[i]);
    return camera.PolylineInRect2D(x, y, w, h, outline, 4, false);
}
