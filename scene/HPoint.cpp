// HPoint: the point's ground height, its marker and label, and its picking.
#include "scene/HPoint.h"

#include "refapi.h"
#include "scene/MarkDrawing.h"
#include "scene/GroundHeights.h"
#include "scene/MarkPicking.h"
#include "scene/MarkStrings.h"

namespace {

// The label stands this far east and north of the point (m).
constexpr double kLabelOffset = 0.25;
// The extent and overlap tests see the point as this small square (m).
constexpr double kPointSquare = 0.001;

}  // namespace

// Ends with Update so that groundPoint is already laid when the first draw, measure or pick reads
// it.
HPoint::HPoint(SceneManagerBase& owner, int id_, const Vector2& position_) : SceneObject(owner, id_), position(position_) {
    CopyCut(label, L"text");
    Update();
}

void HPoint::Update() {
    groundPoint = OnPlane(position);
    // The height is worked out on a copy: if the call throws, groundPoint keeps the plane point
    // set above.
    Vector3 laid = groundPoint;
    LayPointsOnGround(manager ? manager->GetSimulation() : nullptr, &laid, 1);
    groundPoint = laid;
}

void HPoint::SetHandlePosition(int handle, double x, double y) {
    if (handle != 0) return;
    position = Vector2(x, y);
    Update();
}

Vector2 HPoint::GetHandlePosition(int) const {
    return position;
}

void HPoint::SetText(const wchar_t* text) {
    CopyCut(label, text);
}

Vector3 HPoint::LabelPosition() const {
    // GetLabelBox measures here, while Draw adds the same offset to its own drawn point. Change
    // both together, or the label will be picked beside the place where it shows. A ground point
    // at (10, 20) puts the label at (10.25, 20.25).
    return Vector3(groundPoint.x + kLabelOffset, groundPoint.y + kLabelOffset,
                   g_theme.GetHelpersToPlane() ? 0 : groundPoint.z);
}

BoundingBox HPoint::GetLabelBox(RefAPI* renderer, Matrix4* placement) const {
    if (!renderer) return BoundingBox();
    return renderer->MeasureText3D(LabelPosition(), Vector3(), g_theme.GetFontSize(), label, false, -1,
                                   placement, nullptr, false, false);
}

void HPoint::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    bool playing = IsPlayingScene(*this);
    Vector3 p = DrawnPoint(groundPoint, playing);
    // While the scene plays the marker is left out and only the label is drawn.
    if (!playing)
        renderer->DrawPoint(p, selected ? g_theme.GetSelectionColor() : g_theme.GetForegroundColor());
    renderer->DrawText3D(Vector3(p.x + kLabelOffset, p.y + kLabelOffset, p.z), Vector3(),
                         MarkColor(*this, playing, g_theme.GetFontColor()), g_theme.GetFontSize(), label, false,
                         nullptr, false, false);
}

int HPoint::HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const {
    try {
        // The marker is tried first, at the plane point and not at groundPoint; only a miss goes
        // on to measure the label.
        if (camera.IsNearScreenPoint(x, y, OnPlane(position))) return 0;
        Matrix4 placement;
        BoundingBox box = GetLabelBox(renderer, &placement);
        // A negative distance means the ray misses the box, so a distance of exactly 0 still
        // counts as a hit.
        return PixelRayToPlacedBox(camera, x, y, box, placement) >= 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

bool HPoint::TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                         const ViewCamera& camera) const {
    try {
        // Two distinct points give the test a real segment: a point at (5, 5) is tested as the
        // line from (5, 5) to (5.001, 5.001).
        const Vector2 square[2] = {position, position + Vector2(kPointSquare, kPointSquare)};
        if (camera.PolylineInRect2D(x, y, w, h, square, 2, false)) return true;
        Matrix4 placement;
        BoundingBox box = GetLabelBox(renderer, &placement);
        return PlacedBoxInRect(camera, x, y, w, h, box, placement);
    } catch (...) {
        return false;
    }
}

bool HPoint::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    // The label is left out of the extent, so the box needs no renderer and does not change with
    // the text or the font size.
    return GroundRectBox(position, position + Vector2(kPointSquare, kPointSquare), box);
}
