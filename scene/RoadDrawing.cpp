// RoadDrawing: one road's outline, and while it is selected its node cross lines, centre line and nodes.
#include "refapi.h"
#include "scene/Road.h"
#include "views/Theme.h"

namespace {

constexpr double kDrawHeight = 0.01;  // just above the ground

Vector3 Lifted(const Vector2& p) {
    return Vector3(p.x, p.y, kDrawHeight);
}

void DrawPolyline(RefAPI& r, const Array<Vector2>& points) {
    for (int i = 1; i < points.Count(); ++i) r.DrawLine(Lifted(points[i - 1]), Lifted(points[i]));
}

}  // namespace

void Road::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    RefAPI& r = *renderer;
    r.SetLineColor(g_theme.GetGridMajorColor());
    DrawPolyline(r, outline);
    if (!selected) return;
    for (int k = 1; k <= nodes.Count() - 2; ++k) {
        Vector2 left = Vector2::Left(GetStartHeading(k + 1));
        const Vector2& at = nodes[k].absolute;
        r.DrawLine(Lifted(at + leftWidth * left), Lifted(at - rightWidth * left));
    }
    const Vector4 selection = g_theme.GetSelectionColor();
    r.SetLineColor(selection);
    DrawPolyline(r, centreLine);
    for (const RoadNode& node : nodes) r.DrawPoint(Lifted(node.absolute), selection);
}
