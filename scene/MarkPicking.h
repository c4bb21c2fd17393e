// MarkPicking: the hit and overlap tests that the points, lines, axes, texts and signs share.
#pragma once

#include <optional>

#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/ViewCamera.h"

// A ray: a start point and a direction.
struct PickRay {
    Vector3 origin;
    Vector3 direction;
};

// The pick ray of the window pixel: from the camera's eye along ViewCamera::ScreenToRay.
PickRay PixelRay(const ViewCamera& camera, double x, double y);
// The ray carried into the frame that `placement` puts into the world (its inverse: the start as a
// point, the direction without translation).
PickRay RayIntoFrame(const PickRay& ray, const Matrix4& placement);
// Where the ray meets the plane z = 0 at a parameter of 0 or more; nothing when it does not.
std::optional<Vector3> RayOnGround(const PickRay& ray);
// The ground point under the window pixel, by its pick ray.
std::optional<Vector2> GroundUnderCursor(const ViewCamera& camera, double x, double y);
// RayBoxDistance of the pixel's ray, carried into the frame of `placement`, with the box of that
// frame: 0 or more when the ray meets the box, -1 when it misses or the box is empty.
double PixelRayToPlacedBox(const ViewCamera& camera, double x, double y, const BoundingBox& box,
                           const Matrix4& placement);
// The box's eight corners (BoundingBox::GetVertices order) moved by the placement.
void PlacedCorners(const BoundingBox& box, const Matrix4& placement, Vector3 (&corners)[8]);
// True when the open polyline of the placed box's first four corners (its lower face, x and y only)
// crosses or lies in the window rectangle; false for an empty box.
bool PlacedBoxInRect(const ViewCamera& camera, double x, double y, double w, double h, const BoundingBox& box,
                     const Matrix4& placement);
// The plan part of a point.
inline Vector2 Plan(const Vector3& p) {
    return {p.x, p.y};
}
// The ground point at height 0.
inline Vector3 OnPlane(const Vector2& p) {
    return {p.x, p.y, 0};
}
// The pick square around a window point: (x - 3, y - 3), 6 x 6 pixels.
constexpr double kPickHalf = 3, kPickSide = 6;
