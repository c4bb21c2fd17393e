// BodyDrawing: the top-view marker of a body and the swept path of its front edge.
#include <algorithm>

#include "refapi.h"
#include "simulation/Body.h"
#include "views/Theme.h"

namespace {

// The number of stretches a path is sampled in.
constexpr int kPathSteps = 20;
// How much fainter a marker is drawn once its time lies past the body's valid keys.
constexpr double kStaleMarkerFactor = 0.33;

}  // namespace

void Body::DrawMarker(RefAPI* renderer, double time) {
    if (!renderer) return;
    Vector4 c = GetColor();
    double alpha = c.w * g_theme.GetInactiveBodyIntensity();
    if (time >= LoadValidUntil()) alpha *= kStaleMarkerFactor;
    renderer->SetLineColor(Vector4(c.x, c.y, c.z, alpha));
    renderer->SetFillColor(Vector4(1, 1, 1, 1));
    MeshBase::DrawMarker(renderer, time);
}

void Body::DrawOutline(RefAPI* renderer, double time) {
    DrawMarker(renderer, time);
}

// The front edge is the box's maximum-x side a quarter of its height above the bottom; its ends are
// traced as two side lines, closed by the edge itself at the start and the end.
void Body::DrawPath(RefAPI* renderer, double time, double duration) {
    const double until = LoadValidUntil();
    if (!renderer || !simulation || time >= until) return;
    double intensity = g_theme.GetInactiveBodyIntensity();
    Vector4 c = GetColor();
    renderer->SetLineColor(Vector4(c.x, c.y, c.z, (intensity + 1) * c.w * 0.5));
    renderer->SetFillColor(Vector4(c.x, c.y, c.z, intensity * c.w));
    double end = std::min(time + duration, until - simulation->GetIntegrationStep());
    if (!(end - time > 0)) return;

    BoundingBox box = GetBoundingBox();
    Vector3 low = box.GetMinCorner(), high = box.GetMaxCorner();
    double z = (low.z + box.centre.z) / 2;
    Vector3 a(high.x, low.y, z), b(high.x, high.y, z);
    Matrix4 m = GetTransform(time);
    Vector3 p = Matrix4::TransformPoint(a, m), q = Matrix4::TransformPoint(b, m);
    renderer->DrawLine(p, q);
    bool quads = !renderer->IsSoftware();
    for (int i = 1; i <= kPathSteps; ++i) {
        Matrix4 mi = GetTransform(time + i * (end - time) / kPathSteps);
        Vector3 p1 = Matrix4::TransformPoint(a, mi), q1 = Matrix4::TransformPoint(b, mi);
        renderer->DrawLine(p, p1);
        renderer->DrawLine(q, q1);
        if (quads) {
            Vector3 corners[4] = {p, p1, q, q1};
            renderer->DrawQuad(corners, nullptr, nullptr, nullptr);
        }
        p = p1;
        q = q1;
    }
    renderer->DrawLine(p, q);
}
