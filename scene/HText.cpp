// HText: the text's string, handles, ground height under its box, drawing and picking.
#include "scene/HText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

#include "geometry/BoxTests.h"
#include "geometry/OrientedBox.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"
#include "refapi.h"
#include "scene/HTextManager.h"
#include "scene/MarkDrawing.h"
#include "scene/GroundHeights.h"
#include "scene/MarkPicking.h"
#include "scene/MarkStrings.h"
#include "scene/TextEditor.h"

namespace {

// Turns v counter-clockwise about the origin: (0, 2) turned by a quarter circle becomes (-2, 0).
Vector2 Turned(const Vector2& v, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

}  // namespace

HText::HText(SceneManagerBase& owner, int id_, const Vector2& position_, double angle_, double height_,
             const wchar_t* face_, bool bold_, bool italic_, const Vector4& color_)
    : SceneObject(owner, id_), position(position_), angle(angle_), color(color_), bold(bold_), italic(italic_) {
    SetHeight(height_);
    // The array includes the terminating zero, so an empty text has a count of 1. A constructor
    // cannot return false as SetText does, so a failed allocation is thrown.
    if (!characters.SetSize(1)) throw std::bad_alloc();
    characters[0] = 0;
    CopyCut(face, face_ ? face_ : L"Courier");
    Update(nullptr);
}

HTextManager::~HTextManager() {
    // g_textEditor is global and can outlive this manager. This body runs before the base class is
    // destroyed, so the editor lets go while the manager's base part still exists.
    g_textEditor.ForgetManager(this);
}

void HText::OnRemoving() {
    g_textEditor.Forget(this);
}

// Works in two stages. The origin alone can be laid at once, but the box cannot be measured
// without a renderer, so a call with null sets needsUpdate and the next Draw repeats the update
// with its renderer. Until then groundPoint has only the height at the origin.
void HText::Update(RefAPI* renderer) {
    groundPoint = OnPlane(position);
    LayPointsOnGround(manager ? manager->GetSimulation() : nullptr, &groundPoint, 1);
    needsUpdate = !renderer;
    if (renderer) RaiseToGroundUnderBox(renderer);
}

// Points along the lower and the upper edge of the box, at the fractions k / count of each, are laid on
// the ground; the text's origin rises to the highest of them.
void HText::RaiseToGroundUnderBox(RefAPI* renderer) {
    Matrix4 placement;
    BoundingBox box = GetLabelBox(renderer, &placement, -1);
    if (box.IsEmpty() || Length() < 1) return;
    Vector3 corners[8];
    PlacedCorners(box, placement, corners);
    // The count includes the terminator: "AB" gives 3, hence four fractions (1, 2/3, 1/3, 0) on
    // each edge and eight points in all.
    const int count = characters.Count();
    Array<Vector3> edges;
    // The bound on count keeps 2 * (count + 1) within an int. When it or the allocation fails, the
    // text stays at the height of its origin.
    if (count >= INT_MAX / 2 || !edges.SetSize(2 * (count + 1))) return;
    for (int k = count, i = 0; k >= 0; --k, i += 2) {
        double f = double(k) / count;
        edges[i] = corners[0] + (corners[1] - corners[0]) * f;
        edges[i + 1] = corners[3] + (corners[2] - corners[3]) * f;
    }
    LayPointsOnGround(manager ? manager->GetSimulation() : nullptr, edges.Data(), edges.Count());
    // This can only raise the height. Update must lay the origin afresh beforehand, or a text
    // moved from a hill to a hollow would keep its old height.
    for (const Vector3& p : edges) groundPoint.z = std::max(groundPoint.z, p.z);
}

BoundingBox HText::GetLabelBox(RefAPI* renderer, Matrix4* placement, int n) const {
    if (!renderer) return BoundingBox();
    Vector3 at = groundPoint;
    if (g_theme.GetHelpersToPlane()) at.z = 0;
    return renderer->MeasureText3D(at, Vector3(0, 0, angle), height, GetString(), true, n, placement,
                                   RendererFace(), bold, italic);
}

void HText::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    // Has to come before the drawing and the selection box, as both read groundPoint.
    if (needsUpdate) Update(renderer);
    bool playing = IsPlayingScene(*this);
    bool toPlane = g_theme.GetHelpersToPlane();
    renderer->DrawText3D(DrawnPoint(groundPoint, playing), Vector3(0, 0, angle), color, height, GetString(),
                         (selected && !playing) || toPlane, RendererFace(), bold, italic);
    if (!selected || playing) return;
    renderer->SetLineColor(g_theme.GetSelectionColor());
    Matrix4 placement;
    BoundingBox box = GetLabelBox(renderer, &placement, -1);
    if (!box.IsEmpty()) renderer->DrawBox(OrientedBox(box, placement), false);
    renderer->DrawPoint(OnPlane(GetHandlePosition(1)), g_theme.GetSelectionColor());
}

int HText::HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera, bool caretMode) const {
    try {
        // The height handle takes precedence over the box where the two meet. Caret mode skips it,
        // since its results are character indices and a 1 would be ambiguous.
        if (!caretMode && camera.IsNearScreenPoint(x, y, OnPlane(GetHandlePosition(1)))) return 1;
        Matrix4 placement;
        BoundingBox box = GetLabelBox(renderer, &placement, -1);
        if (box.IsEmpty()) return -1;
        PickRay local = RayIntoFrame(PixelRay(camera, x, y), placement);
        double t = RayBoxDistance(local.origin, local.direction, box);
        if (t < 0) return -1;
        if (!caretMode) {
            Vector3 hit = local.origin + local.direction * t;
            // The turning handle is the right-hand sixth of the box: with a width of 6 centred at
            // 3, a hit beyond x = 5 gives 2.
            return hit.x > box.centre.x + box.size.x / 3 ? 2 : 0;
        }
        // Measures ever longer beginnings of the text in the frame of the local ray; the first one
        // the ray hits ends with the character under the cursor. In "ABC" a click on B misses the
        // box for 1, hits the box for 2 and returns index 1.
        for (int i = 1; i < characters.Count(); ++i) {
            BoundingBox first = GetLabelBox(renderer, nullptr, i);
            if (!first.IsEmpty() && RayBoxDistance(local.origin, local.direction, first) >= 0) return i - 1;
        }
        // The whole box was hit but none of the shorter ones, so the caret goes to the start.
        return 0;
    } catch (...) {
        return -1;
    }
}

bool HText::TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                        const ViewCamera& camera) const {
    try {
        Matrix4 placement;
        BoundingBox box = GetLabelBox(renderer, &placement, -1);
        return PlacedBoxInRect(camera, x, y, w, h, box, placement);
    } catch (...) {
        return false;
    }
}

bool HText::GetExtentBox(RefAPI* renderer, double, BoundingBox& box) const {
    if (!renderer) return false;
    Matrix4 placement;
    BoundingBox local = GetLabelBox(renderer, &placement, -1);
    if (local.IsEmpty()) return false;
    box.Transformed(local, placement);
    return true;
}

Vector2 HText::GetHandlePosition(int handle) const {
    if (handle == 1) return position + Turned(Vector2(0, height), angle);
    // An estimate that needs no renderer: one height for each element, terminator included. "AB"
    // at height 2 puts the handle 6 m along the text direction, whatever the drawn width.
    if (handle == 2) return position + Turned(Vector2(characters.Count() * height, 0), angle);
    return position;
}

void HText::SetHandlePosition(int handle, double x, double y, bool snap) {
    const Vector2 q(x, y);
    if (handle == 0) {
        position = q;
    } else if (handle == 1) {
        // The distance has no sign, so dragging to either side of the baseline gives a positive
        // height. At angle 0 with the position at the origin, a drag to (0.5, 2) sets 2.
        SetHeight(PointSegmentDistance2D(q, position, position + Vector2(std::cos(angle), std::sin(angle))));
    } else if (handle == 2) {
        Vector2 d = SnapDirection2D(position, q, g_theme.SnapStep(snap)) - position;
        // If the snapped point falls on the position itself, both differences are 0 and the angle
        // becomes 0.
        angle = std::atan2(d.y, d.x);
    } else {
        // Returns before the Update below, so an unknown handle leaves the text and its ground
        // height untouched.
        return;
    }
    Update(nullptr);
}

void HText::SetHeight(double value) {
    // NaN fails the comparison and also becomes the minimum. The ground height is not refreshed
    // here; the constructor and SetHandlePosition call Update afterwards.
    height = value > kMinHeight ? value : kMinHeight;
}

void HText::SetFace(const wchar_t* name) {
    CopyCut(face, name);
}

bool HText::SetText(const wchar_t* text) {
    const std::size_t n = text ? std::wcslen(text) : 0;
    // Leaves room for the terminator: n + 1 must still fit an int.
    if (n >= std::size_t(INT_MAX)) return false;
    Array<wchar_t> next;
    // The new string is built aside, so a failed allocation here returns false with the old text
    // intact. A null text has n = 0 and yields just the terminator.
    if (!next.SetSize(int(n) + 1)) return false;
    std::copy(text, text + n, next.Data());
    next[int(n)] = 0;
    return characters.Assign(next);
}

bool HText::InsertChar(int i, wchar_t ch) {
    // The clamp keeps the insertion in front of the terminator: in "AB" an index of 9 becomes 2
    // and the character is appended.
    return characters.InsertAt(ch, std::clamp(i, 0, Length()));
}

void HText::RemoveChar(int i) {
    // Stopping below Length() keeps the terminator from being removed; an index out of range does
    // nothing.
    if (i >= 0 && i < Length()) characters.RemoveAt(i);
}
