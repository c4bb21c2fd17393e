// HLine: the measuring line's segments on the ground, its label, handles, drawing and picking.
#include "scene/HLine.h"

#include <cmath>
#include <cwchar>

#include "geometry/PlaneGeometry.h"
#include "geometry/Polygon2D.h"
#include "geometry/VectorMath.h"
#include "refapi.h"
#include "scene/MarkDrawing.h"
#include "scene/GroundHeights.h"
#include "scene/MarkPicking.h"
#include "scene/MarkStrings.h"

namespace {

constexpr int kSegmentReserve = 10;
// An arrowhead is 0.3 m long and 0.3 m wide.
constexpr double kArrowLength = 0.3, kArrowHalfWidth = 0.15;
// The label stands this far along and to the left of its point, in the line's own frame (m).
constexpr double kLabelShift = 0.25;

// Throws when a point cannot be added, which Update catches. A lone first point left behind does
// no harm in Draw, which takes complete pairs only.
void AppendSegment(Array<Vector3>& segments, const Vector3& a, const Vector3& b) {
    if (!segments.Append(a) || !segments.Append(b)) throw std::bad_alloc();
}

}  // namespace

HLine::HLine(SceneManagerBase& owner, int id_, const Vector2& p0_, const Vector2& p1_)
    : SceneObject(owner, id_), p0(p0_), p1(p1_) {
    polyline.Reserve(kSegmentReserve);
    Update();
}

// The right-hand normal of the direction from p0 to p1.
Vector2 HLine::Side() const {
    // With p0 = (0, 0) and p1 = (4, 0), n is (-1, 0) and the result (0, -1), so a positive offset
    // moves to the right of the line.
    Vector2 n = Vector2::Normalized(p0 - p1);
    return Vector2(-n.y, n.x);
}

Vector2 HLine::LabelPoint() const {
    if (type == 1 || type == 3) return p1;
    if (type == 2) return p0;
    Vector2 u = Vector2::Normalized(p1 - p0);
    // The ratio is a fraction of the line between 0 and 1, but metres beyond the end outside that
    // range. On a line of 4 m, 0.5 stands 2 m from p0, 1.5 stands 0.5 m past p1, and -0.5 stands
    // 0.5 m before p0. SetHandlePosition writes the ratio in the same form.
    Vector2 along = ratio < 0 ? p0 + u * ratio : ratio > 1 ? p1 + u * (ratio - 1) : p0 + (p1 - p0) * ratio;
    return along + Side() * offset;
}

// Type 0 is the full dimension line: two side lines from the measured points, the line C to D, an
// arrowhead at both ends and, where the label lies beyond an end, a stretch out to it. Type 1 has
// an arrowhead at C only, type 2 at D only, and other types just the line.
void HLine::BuildSegments() {
    if (type == 0) {
        AppendSegment(polyline, A, C);
        AppendSegment(polyline, B, D);
    }
    AppendSegment(polyline, C, D);
    Vector3 u = Vector3::Normalized(D - C);
    Vector3 a = u * kArrowLength;
    // The arrowhead's half width, square to the line. For C = (0, 0) and D = (4, 0) the strokes
    // run from (0.3, 0.15) and (0.3, -0.15) to C, and from (3.7, 0.15) and (3.7, -0.15) to D.
    Vector3 w(-kArrowHalfWidth * u.y, kArrowHalfWidth * u.x, 0);
    if (type == 0 || type == 1) {
        AppendSegment(polyline, C + a + w, C);
        AppendSegment(polyline, C + a - w, C);
    }
    if (type == 0 || type == 2) {
        AppendSegment(polyline, D - a + w, D);
        AppendSegment(polyline, D - a - w, D);
    }
    if (type == 0 && ratio < 0) AppendSegment(polyline, C, L);
    if (type == 0 && ratio > 1) AppendSegment(polyline, D, L);
}

// Rebuilds the drawn geometry from p0, p1, type, offset and ratio, so each setter that changes one
// of them ends here. The segments are built while all points are still flat; with ground heights
// already in C and D the arrowheads would tilt and shorten in plan.
void HLine::Update() {
    polyline.SetSize(0, false);
    A = OnPlane(p0);
    B = OnPlane(p1);
    C = OnPlane(OffsetEnd(p0));
    D = OnPlane(OffsetEnd(p1));
    L = OnPlane(LabelPoint());
    try {
        BuildSegments();
    } catch (...) {
        // After a failure the points stay flat and the segments incomplete, but the exception goes
        // no further.
        return;
    }
    Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    LayPolylineOnGround(simulation, polyline);
    // The five points are laid separately from the segments, as the handles and the label need
    // their own heights.
    Vector3 points[5] = {A, B, C, D, L};
    LayPointsOnGround(simulation, points, 5);
    A = points[0], B = points[1], C = points[2], D = points[3], L = points[4];
}

void HLine::SetHandlePosition(int handle, double x, double y, bool snap) {
    const Vector2 q(x, y);
    const double step = g_theme.SnapStep(snap);
    switch (handle) {
        case 0:
            // p1 moves by the same shift, taken before p0 is overwritten, so length and direction
            // are kept.
            p1 += q - p0;
            p0 = q;
            break;
        case 1:
            p0 = SnapDirection2D(p1, q, step);
            break;
        case 2:
            p1 = SnapDirection2D(p0, q, step);
            break;
        case 3: {
            Vector2 foot;
            double t = 0;
            // Turns the dragged label point back into offset and ratio, the reverse of LabelPoint.
            // With p0 = (0, 0), p1 = (4, 0) and the cursor at (1, -2), the distance is 2 and t is
            // 0.25; the point lies to the right, so offset is 2, and LabelPoint gives (1, -2)
            // again.
            double d = PointSegmentDistance2D(q, p0, p1, &foot, &t);
            bool left = Vector2::Cross(Vector2::Normalized(p1 - p0), Vector2::Normalized(q - p0)) > 0;
            offset = left ? -d : d;
            // Beyond the ends the ratio takes the distance of the foot in metres, not the fraction
            // t, as LabelPoint expects.
            ratio = t < 0 ? -Vector2::Distance(foot, p0) : t > 1 ? 1 + Vector2::Distance(foot, p1) : t;
            break;
        }
        default:
            break;
    }
    Update();
}

Vector2 HLine::GetHandlePosition(int handle) const {
    if (handle == 2) return p1;
    if (handle == 3) return LabelPoint();
    return p0;
}

// Needs no Update: the text is read when the label is drawn or measured and is no part of the
// stored geometry.
void HLine::SetText(const wchar_t* text) {
    CopyCut(label, text);
}

void HLine::SetType(int value) {
    // The remainder of a negative number is negative or zero in C++, so the count is added and the
    // remainder taken again: -1 becomes the last type.
    type = ((value % kTypeCount) + kTypeCount) % kTypeCount;
    Update();
}

double HLine::GetLength() const {
    return Vector2::Distance(OffsetEnd(p0), OffsetEnd(p1));
}

// The end chosen by KeepsStart stays in place and the other moves along the line's present
// direction.
void HLine::SetLength(double length) {
    if (KeepsStart())
        p1 = p0 + Vector2::Normalized(p1 - p0) * length;
    else
        p0 = p1 + Vector2::Normalized(p0 - p1) * length;
    Update();
}

// The angle is seen from the end that stays. With p0 kept at (0, 0) and p1 at (4, 0), an angle of
// pi/2 puts p1 at (0, 4); the length is unchanged.
void HLine::SetOrientation(double angle) {
    const Vector2 turned(std::cos(angle), std::sin(angle));
    if (KeepsStart())
        p1 = p0 + turned * Vector2::Distance(p1, p0);
    else
        p0 = p1 + turned * Vector2::Distance(p1, p0);
    Update();
}

// Measured from the same end that SetOrientation keeps, so setting the angle read here leaves the
// line where it is.
double HLine::GetOrientation() const {
    Vector2 d = KeepsStart() ? p1 - p0 : p0 - p1;
    return std::atan2(d.y, d.x);
}

const wchar_t* HLine::LabelText(wchar_t (&distance)[64]) const {
    if (label[0]) return label;
    if (type != 0) return nullptr;
    std::swprintf(distance, 64, L"%.3f m", Vector2::Distance(Plan(C), Plan(D)));
    return distance;
}

Vector3 HLine::LabelPosition(bool toPlane) const {
    double theta = std::atan2(B.y - A.y, B.x - A.x);
    double c = std::cos(theta), s = std::sin(theta);
    // The shift (0.25, 0.25) turned by the line's angle: at 0 it stays so, at 90 degrees it
    // becomes (-0.25, 0.25).
    return Vector3(L.x + kLabelShift * c - kLabelShift * s, L.y + kLabelShift * s + kLabelShift * c,
                   toPlane ? 0 : L.z);
}

BoundingBox HLine::GetLabelGeometry(RefAPI* renderer, Matrix4* placement) const {
    wchar_t distance[64];
    const wchar_t* text = LabelText(distance);
    // Without a renderer or a text the box is a default one and the placement is not written, so
    // callers pass in an initialized matrix.
    if (!renderer || !text) return BoundingBox();
    return renderer->MeasureText3D(LabelPosition(g_theme.GetHelpersToPlane()),
                                   Vector3(0, 0, std::atan2(B.y - A.y, B.x - A.x)), g_theme.GetFontSize(), text,
                                   false, -1, placement, nullptr, false, false);
}

void HLine::DrawLabel(RefAPI* renderer, bool playing) const {
    wchar_t distance[64];
    const wchar_t* text = LabelText(distance);
    if (!text) return;
    // While the scene is playing the label keeps its ground height, whatever the theme says about
    // helpers on the plane.
    renderer->DrawText3D(LabelPosition(g_theme.GetHelpersToPlane() && !playing),
                         Vector3(0, 0, std::atan2(B.y - A.y, B.x - A.x)),
                         MarkColor(*this, playing, g_theme.GetFontColor()), g_theme.GetFontSize(), text, false,
                         nullptr, false, false);
}

void HLine::Draw(RefAPI* renderer, double) {
    if (!renderer) return;
    bool playing = IsPlayingScene(*this);
    renderer->SetLineColor(MarkColor(*this, playing, g_theme.GetForegroundColor()));
    for (int i = 0; i + 1 < polyline.Count(); i += 2)
        renderer->DrawLine(DrawnPoint(polyline[i], playing), DrawnPoint(polyline[i + 1], playing));
    if (selected && !playing)
        for (const Vector3& p : {A, B, L}) renderer->DrawPoint(DrawnPoint(p, playing), g_theme.GetSelectionColor());
    DrawLabel(renderer, playing);
}

int HLine::HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const {
    try {
        // Handle 3 exists for type 0 only, as for types 1 to 3 the label point coincides with p0
        // or p1. Handles come first, then the label's text, which also counts as handle 3, and
        // last the body of the line as 0.
        for (int handle = type == 0 ? 3 : 2; handle >= 1; --handle)
            if (camera.IsNearScreenPoint(x, y, OnPlane(GetHandlePosition(handle)))) return handle;
        if (type == 0) {
            Matrix4 placement;
            BoundingBox box = GetLabelGeometry(renderer, &placement);
            if (PixelRayToPlacedBox(camera, x, y, box, placement) >= 0) return 3;
        }
        std::optional<Vector2> ground = GroundUnderCursor(camera, x, y);
        if (!ground) return -1;
        // The strip between the measured line and the offset one; a cursor near its outline or
        // inside it hits the line.
        const Vector2 outline[4] = {p0, OffsetEnd(p0), OffsetEnd(p1), p1};
        if (camera.PolylineInRect2D(x - kPickHalf, y - kPickHalf, kPickSide, kPickSide, outline, 4, false) ||
            PointInPolygon2D(*ground, outline, 0, 4, 1, false))
            return 0;
        return -1;
    } catch (...) {
        return -1;
    }
}

bool HLine::TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                        const ViewCamera& camera) const {
    try {
        const Vector2 outline[4] = {p0, OffsetEnd(p0), OffsetEnd(p1), p1};
        // The outline is tested first, so the label is measured only when the outline lies outside
        // the rectangle.
        if (camera.PolylineInRect2D(x, y, w, h, outline, 4, false)) return true;
        Matrix4 placement;
        BoundingBox box = GetLabelGeometry(renderer, &placement);
        return PlacedBoxInRect(camera, x, y, w, h, box, placement);
    } catch (...) {
        return false;
    }
}

bool HLine::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    // Counts the label's point but not the extent of its text, which would need a renderer to
    // measure.
    const Vector2 points[5] = {p0, p1, OffsetEnd(p0), OffsetEnd(p1), LabelPoint()};
    Vector2 min, max;
    BoundingRect2D(points, 0, 5, &min, &max);
    return GroundRectBox(min, max, box);
}
