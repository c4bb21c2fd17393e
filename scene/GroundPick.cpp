// GroundPick: the pick ray against the ground plane.
#include "scene/GroundPick.h"

#include "geometry/RayTests.h"
#include "geometry/ViewCamera.h"

// Intersects the camera's pick ray with the plane z = 0, spanned here by three of its points; a
// negative t (plane behind the eye) is a miss, which leaves the point untouched, and the point may
// be null.
bool GroundPointUnder(const ViewCamera& camera, double x, double y, Vector2* point) {
    const Vector3 direction = camera.ScreenToRay(x, y);
    double t = 0;
    if (!IntersectRayTriangle(camera.eye, direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), false,
                              &t) ||
        t < 0)
        return false;
    const Vector3 hit = camera.eye + direction * t;
    if (point) *point = Vector2(hit.x, hit.y);
    return true;
}
