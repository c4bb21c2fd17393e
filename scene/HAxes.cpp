// HAxes: the cross's arms and ticks on the ground, its handles, drawing and picking.
#include "scene/HAxes.h"

#include <cmath>
#include <cwchar>

#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"
#include "refapi.h"
#include "scene/MarkDrawing.h"
#include "scene/GroundHeights.h"
#include "scene/MarkPicking.h"

namespace {

constexpr int kListReserve = 10;
// Half lengths of the ticks: 0.3 m every metre, 0.09 m between (0.3 x 0.3).
constexpr double kTickHalf = 0.3, kShortTickFactor = 0.3;
constexpr int kTicksPerMetre = 10, kTicksPerLabel = 50;
// The labels of the y arms stand this far beside their tick (m).
constexpr double kYLabelShift = 0.6;

// Turns a failed append into an exception, so that Update can add point after point without
// checking each; Update does not catch it, and it reaches the caller.
void AppendPoint(Array<Vector3>& points, const Vector3& p) {
    if (!points.Append(p)) throw std::bad_alloc();
}

// Counterclockwise turn by an angle in radians: (1, 0) turned by pi/2 becomes (0, 1).
Vector2 Rotated(const Vector2& v, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Vector2(c * v.x - s * v.y, s * v.x + c * v.y);
}

}  // namespace

// The default arm lengths of 1 m are already set when the body runs, so Update can lay out a
// complete cross here and the tick points exist before the first Draw.
HAxes::HAxes(SceneManagerBase& owner, int id_, const Vector2& origin_, const Vector2& direction_)
    : SceneObject(owner, id_), origin(origin_), direction(direction_) {
    ticks.Reserve(kListReserve);
    axisLines.Reserve(kListReserve);
    Update();
}

// All four arms derive from the one unit vector e, which keeps the axes perpendicular however the
// cross is turned. With the origin at (0, 0) and the direction point at (2, 0), arm 0 runs 2 m
// along (1, 0), arm 1 runs a along (-1, 0), arm 2 runs c along (0, 1) and arm 3 runs b along (0,
// -1). The label offsets are given in the cross's own frame; DrawTicks turns them.
HAxes::Arm HAxes::GetArm(int k) const {
    Vector2 e = Vector2::Normalized(direction - origin);
    Vector2 u = -e;
    Vector2 yLabel(kYLabelShift, 0), xLabel(0, -g_theme.GetFontSize());
    switch (k) {
        case 0:
            return {Vector2::Distance(direction, origin), e, Vector2::Left(u), 1, xLabel};
        case 1:
            return {a, u, Vector2::Left(u), -1, xLabel};
        case 2:
            return {c, Vector2::Left(e), u, 1, yLabel};
        default:
            return {b, Vector2::Left(u), u, -1, yLabel};
    }
}

Vector2 HAxes::GetHandlePosition(int handle) const {
    if (handle < 1 || handle > 4) return origin;
    if (handle == 1) return direction;
    // Handles and arms are numbered differently on the y axis: handle 3 ends arm 3, but handle 4
    // ends arm 2.
    const int arm = handle == 2 ? 1 : handle == 3 ? 3 : 2;
    Arm a = GetArm(arm);
    return origin + a.direction * a.length;
}

// The ticks of an arm come by repeated addition of the spacing, as the drawing counts them, and stop at
// the cap: an arm of any length asks for at most kMaxTicksPerArm points.
void HAxes::Update() {
    ticks.SetSize(0, false);
    axisLines.SetSize(0, false);
    for (int& end : armEnds) end = 0;
    for (int k = 0; k < 4; ++k) {
        Arm arm = GetArm(k);
        double s = 0;
        // The first tick of an arm is the origin itself (s = 0), and an arm of zero length gets
        // none. Ten additions of 0.1 give slightly less than 1, so an arm of 1 m gets 11 points,
        // the one at its end included.
        for (int n = 0; n < kMaxTicksPerArm && s < arm.length; ++n, s += kTickSpacing)
            AppendPoint(ticks, OnPlane(origin + arm.direction * s));
        armEnds[k] = ticks.Count();
    }
    // The handles go in after all ticks, because Draw takes the last four tick points for them.
    // Taken in the order 1, 2, 3, 4 they also form the two axis segments, 1 to 2 and 3 to 4.
    for (int handle = 1; handle <= 4; ++handle) {
        AppendPoint(ticks, OnPlane(GetHandlePosition(handle)));
        AppendPoint(axisLines, OnPlane(GetHandlePosition(handle)));
    }
    Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    // Splitting may add points to the axis lines, but the ticks only get new heights, so the
    // indices in armEnds stay valid.
    LayPolylineOnGround(simulation, axisLines);
    LayPointsOnGround(simulation, ticks.Data(), ticks.Count());
}

void HAxes::SetHandlePosition(int handle, double x, double y, bool snap) {
    const Vector2 q(x, y);
    const double step = g_theme.SnapStep(snap);
    if (handle == 0) {
        // The direction point moves first, while the old origin is still there to give the shift;
        // in the other order the shift would be zero and the cross would turn and stretch.
        direction += q - origin;
        origin = q;
    } else if (handle == 1) {
        direction = SnapDirection2D(origin, q, step);
    } else if (handle >= 2 && handle <= 4 && !(q == origin)) {
        double d = Vector2::Distance(direction, origin);
        Vector2 toQ = Vector2::Normalized(q - origin);
        // Turns the direction towards the dragged handle into that of the positive x arm. With
        // handle 4 dragged to (-3, 0) around an origin at (0, 0), toQ is (-1, 0) and turned is (0,
        // 1); without snapping the x arm then points along +y and c becomes 3. A point equal to
        // the origin gives no direction and is skipped above.
        Vector2 turned = handle == 2 ? -toQ : handle == 3 ? Vector2::Left(toQ) : Vector2::Left(-toQ);
        direction = SnapDirection2D(origin, origin + turned * d, step);
        // The length is measured against the new direction, after snapping, so the handle may end
        // beside the cursor when the angle was snapped.
        if (handle == 2)
            a = std::fabs(Vector2::Dot(q - origin, Vector2::Normalized(direction - origin)));
        else if (handle == 3)
            b = PointSegmentDistance2D(q, origin, direction);
        else
            c = PointSegmentDistance2D(q, origin, direction);
    }
    Update();
}

void HAxes::DrawTicks(RefAPI* renderer, bool playing) const {
    const Vector2 h2 = GetHandlePosition(2);
    // Handles 1 and 2 both lie on the x axis, so theta is the angle of the positive x arm; labels
    // on the y arms are turned by it too.
    const double theta = std::atan2(direction.y - h2.y, direction.x - h2.x);
    const Vector4 labelColor = MarkColor(*this, playing, g_theme.GetFontColor());
    int start = 0;
    for (int k = 0; k < 4; ++k) {
        Arm arm = GetArm(k);
        // Starts one past the arm's first point, which is the origin, and counts n within the arm:
        // n = 3 gives a half length of 0.09, n = 10 gives 0.3, and n = 50 also a label, 5 on a
        // positive arm and -5 on a negative one.
        for (int i = start + 1; i < armEnds[k]; ++i) {
            int n = i - start;
            double half = kTickHalf * (n % kTicksPerMetre == 0 ? 1.0 : kShortTickFactor);
            Vector3 p = DrawnPoint(ticks[i], playing);
            Vector3 t(arm.tickDirection.x * half, arm.tickDirection.y * half, 0);
            renderer->DrawLine(p + t, p - t);
            if (n % kTicksPerLabel != 0) continue;
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", arm.labelSign * n / kTicksPerMetre);
            Vector2 shift = Rotated(arm.labelOffset, theta);
            renderer->DrawText3D(p + t + Vector3(shift.x, shift.y, 0), Vector3(0, 0, theta), labelColor,
                                 g_theme.GetFontSize(), text, false, nullptr, false, false);
        }
        start = armEnds[k];
    }
}

void HAxes::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    bool playing = IsPlayingScene(*this);
    renderer->SetLineColor(MarkColor(*this, playing, g_theme.GetForegroundColor()));
    DrawTicks(renderer, playing);
    for (int i = 0; i + 1 < axisLines.Count(); i += 2)
        renderer->DrawLine(DrawnPoint(axisLines[i], playing), DrawnPoint(axisLines[i + 1], playing));
    // The last four tick points are the handles that Update appended, already at their ground
    // heights.
    if (selected && !playing && ticks.Count() > 3)
        for (int i = ticks.Count() - 4; i < ticks.Count(); ++i)
            renderer->DrawPoint(DrawnPoint(ticks[i], false), g_theme.GetSelectionColor());
}

int HAxes::HitTest(RefAPI*, double x, double y, const ViewCamera& camera) const {
    try {
        // Handles are tried before the axis lines, since each lies on the end of one and would
        // otherwise be hidden by the result 0.
        for (int handle = 4; handle >= 1; --handle)
            if (camera.IsNearScreenPoint(x, y, OnPlane(GetHandlePosition(handle)))) return handle;
        if (!GroundUnderCursor(camera, x, y)) return -1;
        // The overlap test ignores its renderer, so null will do; a small square around the cursor
        // stands in for the drag rectangle.
        return TestOverlap(nullptr, x - kPickHalf, y - kPickHalf, kPickSide, kPickSide, camera) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

bool HAxes::TestOverlap(RefAPI*, double x, double y, double w, double h, const ViewCamera& camera) const {
    try {
        // Works from the handle positions, two straight axes, and not from the stored segments
        // that Update splits and lays on the ground.
        const Vector2 xAxis[2] = {GetHandlePosition(1), GetHandlePosition(2)};
        const Vector2 yAxis[2] = {GetHandlePosition(3), GetHandlePosition(4)};
        return camera.PolylineInRect2D(x, y, w, h, xAxis, 2, false) ||
               camera.PolylineInRect2D(x, y, w, h, yAxis, 2, false);
    } catch (...) {
        return false;
    }
}

bool HAxes::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    // The origin needs no place in this list, as it lies between handles 1 and 2 when the arm
    // lengths are not negative.
    const Vector2 handles[4] = {GetHandlePosition(1), GetHandlePosition(2), GetHandlePosition(3),
                                GetHandlePosition(4)};
    Vector2 min, max;
    BoundingRect2D(handles, 0, 4, &min, &max);
    return GroundRectBox(min, max, box);
}
