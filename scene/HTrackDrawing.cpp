// HTrackDrawing: a track's curve and handles in the views, and what the cursor hits of it.
#include <optional>

#include "geometry/RayTests.h"
#include "geometry/ViewCamera.h"
#include "refapi.h"
#include "scene/HTrack.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Where the pick ray of the window point meets the ground plane z = 0 ahead of the eye.
std::optional<Vector3> GroundPointUnder(const ViewCamera& camera, double x, double y) {
    const Vector3 direction = camera.ScreenToRay(x, y);
    double t = 0;
    // The three points serve to span the plane z = 0, and t counts in lengths of the direction
    // vector.
    if (!IntersectRayTriangle(camera.eye, direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), false,
                              &t))
        return std::nullopt;
    return camera.eye + direction * t;
}

// Flattens a copy for display; the stored heights stay.
Vector3 OnPlane(const Vector3& p, bool toPlane) {
    return toPlane ? Vector3(p.x, p.y, 0) : p;
}

}  // namespace

void HTrack::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    renderer->SetLineColor(selected ? g_theme.GetSelectionColor() : g_theme.GetForegroundColor());
    const Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    // The follower's colour replaces the foreground colour only while the track is not selected
    // and the body is in the scene.
    if (!selected && traceBodyId >= 0 && simulation) {
        if (const Body* follower = simulation->GetBody(traceBodyId)) renderer->SetLineColor(follower->GetColor());
    }
    const bool toPlane = g_theme.GetHelpersToPlane();
    for (int k = 0; k + 1 < curve.Count(); k += 2)
        renderer->DrawLine(OnPlane(curve[k], toPlane), OnPlane(curve[k + 1], toPlane));
    if (!selected) return;
    for (const Vector3& p : controlPoints) renderer->DrawPoint(OnPlane(p, toPlane), g_theme.GetSelectionColor());
}

// Control points are tried before the curve: one lying on it must return its own handle, not 0,
// which would move the whole track. They are tested at height 0, not at their laid height.
int HTrack::HitTest(RefAPI*, double x, double y, const ViewCamera& camera) const {
    for (int handle = controlPoints.Count(); handle >= 1; --handle) {
        const Vector3& p = controlPoints[handle - 1];
        if (camera.IsNearScreenPoint(x, y, Vector3(p.x, p.y, 0))) return handle;
    }
    if (!GroundPointUnder(camera, x, y)) return -1;
    // A square of 6 by 6 centred on the cursor: at (100, 50) it spans 97 to 103 and 47 to 53.
    return TestOverlap(nullptr, x - 3, y - 3, 6, 6, camera) ? 0 : -1;
}

bool HTrack::TestOverlap(RefAPI*, double x, double y, double w, double h, const ViewCamera& camera) const {
    for (int k = 0; k + 1 < curve.Count(); k += 2) {
        // Each pair is tested alone and by x and y only; the laid heights play no part.
        const Vector2 pair[2] = {Vector2(curve[k].x, curve[k].y), Vector2(curve[k + 1].x, curve[k + 1].y)};
        if (camera.PolylineInRect2D(x, y, w, h, pair, 2, false)) return true;
    }
    return false;
}

int HTrack::GetInsertIndex(double x, double y, const ViewCamera& camera) const {
    if (controlPoints.Count() == 0) return -1;
    const std::optional<Vector3> ground = GroundPointUnder(camera, x, y);
    if (!ground) return -1;
    int nearest = 0;
    double best = 0;
    for (int i = 0; i < controlPoints.Count(); ++i) {
        const double dx = controlPoints[i].x - ground->x, dy = controlPoints[i].y - ground->y;
        // Squared distances order the points as true distances would, without a root.
        const double d = dx * dx + dy * dy;
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    // The result fits InsertPoint, which puts the new point after the nearest one: nearest index 2
    // gives 3, and the point inserted there gets handle 4. InsertPoint refuses the -1 of a miss.
    return nearest + 1;
}
