// HCameraDrawing: a scene camera's symbol in the views, its extent box and what the cursor hits of it.
#include "geometry/BoxTests.h"
#include "geometry/MeshBase.h"
#include "geometry/OrientedBox.h"
#include "geometry/RayTests.h"
#include "geometry/ViewCamera.h"
#include "refapi.h"
#include "scene/HCamera.h"
#include "views/Theme.h"

// Draws, bounds and picks a scene camera through the one symbol mesh that its manager holds. Each
// of these places the mesh by its model matrix first and the camera's pose at the given time
// second, so what is drawn, boxed and hit agrees. Without a symbol or its tree nothing is drawn,
// there is no extent box and the hit test misses. A selected camera is drawn in two passes, the
// symbol and then its box.
void HCamera::Draw(RefAPI* renderer, double time) {
    Draw(renderer, time, false);
    if (selected) Draw(renderer, time, true);
}

void HCamera::Draw(RefAPI* renderer, double time, bool selectedPass) {
    const MeshBase* symbol = Symbol();
    if (!renderer || !symbol || !symbol->GetTree()) return;
    const Matrix4 placed = symbol->modelMatrix * GetMatrix(time, false);
    const OrientedBox box(symbol->GetTree()->box, placed);
    if (selectedPass) {
        renderer->SetLineColor(g_theme.GetSelectionColor());
        if (!renderer->IsBoxOutside(box)) renderer->DrawBox(box, false);
        return;
    }
    if (renderer->IsBoxOutside(box) || !symbol->surface) return;
    Surface* surface = symbol->surface.Get();
    // The parts belong to the symbol that all cameras of the manager share, so this mark is
    // cleared anew for each camera that queues them.
    for (SurfacePart& part : surface->parts) {
        part.oncePerFrame = 0;
        renderer->AddToDrawList(surface, placed, part);
    }
}

bool HCamera::GetExtentBox(RefAPI*, double time, BoundingBox& box) const {
    const MeshBase* symbol = Symbol();
    if (!symbol || !symbol->GetTree()) return false;
    BoundingBox sized;
    // Boxed in two steps, first at the symbol's real size and then in its pose.
    sized.Transformed(symbol->GetTree()->box, symbol->modelMatrix);
    box.Transformed(sized, GetMatrix(time, false));
    return true;
}

int HCamera::HitTest(RefAPI*, double x, double y, const ViewCamera& camera, double t) const {
    const Matrix4 viewToWorld = Matrix4::Inverse(camera.GetViewMatrix());
    // The view's right and up axes in world coordinates; they span the plane through the eye point
    // on which rim and middle are told apart.
    const Vector3 right = Vector3::Normalized(Matrix4::TransformDirection(Vector3(1, 0, 0), viewToWorld));
    const Vector3 up = Vector3::Normalized(Matrix4::TransformDirection(Vector3(0, 1, 0), viewToWorld));
    Vector3 origin = camera.eye, direction = camera.ScreenToRay(x, y);
    double ground = 0;
    // The top view picks straight down from above the ground point under the cursor.
    if (camera.mode == ViewCamera::kModeTopView &&
        IntersectRayTriangle(origin, direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), false,
                             &ground)) {
        const Vector3 below = origin + direction * ground;
        origin = Vector3(below.x, below.y, camera.eye.z);
        direction = Vector3(0, 0, -1);
    }
    const MeshBase* symbol = Symbol();
    if (!symbol || !symbol->GetTree()) return -1;
    // Takes the ray into the mesh's own coordinates, where the box is axis-aligned even if the
    // camera is turned. Only the sign of the distance counts, so the scale in the matrix does no
    // harm.
    const Matrix4 toSymbol = Matrix4::Inverse(symbol->modelMatrix * GetMatrix(t, false));
    if (RayBoxDistance(Matrix4::TransformPoint(origin, toSymbol), Matrix4::TransformDirection(direction, toSymbol),
                       symbol->GetTree()->box) < 0)
        return -1;
    const Vector3 eye = GetEye(t);
    double cut = 0;
    // With a symbol radius of 0.5 m, a ray that passes the eye point at 0.3 m gives 1 and one at
    // 0.2 m gives 0. A ray that does not meet the plane counts as the middle.
    if (IntersectRayTriangle(origin, direction, eye, eye + right, eye + up, false, &cut) &&
        Vector3::Distance(origin + direction * cut, eye) > symbol->GetRadius() / 2)
        return 1;
    return 0;
}
