// Poly: parts, strips, dashes, the slope plane, the bounds and the handles of a ground polygon.
#include "scene/Poly.h"

#include <cmath>

#include "geometry/Clamp.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/SegmentLists.h"
#include "geometry/VectorMath.h"
#include "scene/PolyManager.h"
#include "views/Theme.h"

namespace {

// Derives the parts, slope plane and bounds of a ground polygon from its outline and parameters.
// Update does this in order: the part line, the part outline built from it, a copy into partPoints
// and partSizes, then the plane and the bounds from all part points. The setters end in Update
// after a change, while a field written directly takes effect only at the next Update. The part
// line, strip and part outline are arrays of the manager, shared by its polygons, so what GetPart
// returns holds only until the next GetPart or Update.
constexpr int kReserve = 10;

// The point at distance `along` from p towards q on a segment of length `length` (q itself when the
// segment has no length).
Vector2 PointAlong(const Vector2& p, const Vector2& q, double length, double along) {
    if (length == 0) return q;
    return p + (q - p) * (along / length);
}

double PolylineLength(const Array<Vector2>& points) {
    double length = 0;
    for (int i = 1; i < points.Count(); ++i) length += Vector2::Distance(points[i - 1], points[i]);
    return length;
}

void AppendOrThrow(Array<Vector2>& list, const Vector2& p) {
    if (!list.Append(p)) throw std::bad_alloc();
}

// Both sides of one segment offset by half the strip width to its left.
void AppendOffsetSegment(Array<Vector2>& out, const Vector2& p, const Vector2& q, double half) {
    const double length = Vector2::Distance(p, q);
    // A segment without length has no direction; taking (1, 0) avoids a division by zero and still
    // yields a normal.
    const Vector2 u = length > 0 ? (q - p) * (1 / length) : Vector2(1, 0);
    const Vector2 normal(-u.y, u.x);
    AppendOrThrow(out, p + normal * half);
    AppendOrThrow(out, q + normal * half);
}

}  // namespace

Poly::Poly(SceneManagerBase& owner, int id_, const Vector3* points, int count, bool closed_)
    : SceneObject(owner, id_), closed(closed_ ? 1 : 0) {
    outline.Reserve(kReserve);
    partPoints.Reserve(kReserve);
    partSizes.Reserve(kReserve);
    const int used = points ? (closed_ && count > 0 ? count - 1 : count) : 0;
    for (int i = 0; i < used; ++i) AppendOrThrow(outline, Vector2(points[i].x, points[i].y));
    Update();
}

PolyManager& Poly::Manager() const {
    return *static_cast<PolyManager*>(manager);
}

// The floors keep the period at 0.4 m or more for ordinary values, so it can be divided by. A dash
// of 0.1 with a gap of 1 counts as 0.3 + 1 = 1.3.
double Poly::Period() const {
    return std::max(dash, kDashFloor) + std::max(gap, kGapFloor);
}

int Poly::GetPartCount() const {
    if (!IsDashed()) return 1;
    const double length = PolylineLength(outline), period = Period();
    // Counts the dashes that start on the line, including a last one cut short. With a period of
    // 2, a length of 5 gives 2 + 1 = 3 and a length of 4 gives 2.
    const double starts = std::trunc(length / period) + (std::fmod(length, period) > 0 ? 1 : 0);
    // A NaN length gives one part; a huge one no more dashes than memory and time allow.
    if (!(starts > 1)) return 1;
    return int(std::min(starts, double(kMaxParts)));
}

void Poly::BuildPartLine(int k) const {
    Array<Vector2>& line = Manager().partLine;
    line.SetSize(0, false);
    if (!IsDashed()) {
        if (!line.Assign(outline)) throw std::bad_alloc();
        return;
    }
    // Dash k covers the arc length from start to target. For the outline (0, 0), (3, 0), (3, 4)
    // with dash 1 and gap 1.5, dash 1 runs from 2.5 to 3.5 and becomes (2.5, 0), (3, 0), (3, 0.5).
    // When the outline ends before the target, the dash ends with it.
    const double start = k * Period();
    double target = 0, travelled = 0;
    bool begun = false;
    for (int i = 1; i < outline.Count(); ++i) {
        const Vector2 &p = outline[i - 1], &q = outline[i];
        const double length = Vector2::Distance(p, q);
        if (!begun && travelled <= start && start <= travelled + length) {
            AppendOrThrow(line, PointAlong(p, q, length, start - travelled));
            begun = true;
            target = start + std::max(dash, kDashFloor);
        }
        if (begun) {
            if (travelled <= target && target <= travelled + length) {
                AppendOrThrow(line, PointAlong(p, q, length, target - travelled));
                return;
            }
            AppendOrThrow(line, q);
        }
        travelled += length;
    }
}

// The offset segments of both sides, each side's neighbours joined at their crossing (the inner side of
// a bend); the outer side and the two ends stay joined by straight edges.
void Poly::BuildPartOutline() const {
    // For a strip this reads the manager's part line, so BuildPartLine has to run for the same
    // part just before.
    PolyManager& m = Manager();
    Array<Vector2>& result = m.partOutline;
    result.SetSize(0, false);
    if (IsArea()) {
        if (!result.Assign(outline)) throw std::bad_alloc();
        return;
    }
    const Array<Vector2>& line = m.partLine;
    Array<Vector2>& strip = m.stripPoints;
    strip.SetSize(0, false);
    const double half = 0.5 * width;
    // Going forward gives the left side, going back gives the right one, since left of the
    // reversed direction is the other side. The line (0, 0), (4, 0) with width 0.2 gives (0, 0.1),
    // (4, 0.1), (4, -0.1), (0, -0.1), one ring around the strip.
    for (int i = 1; i < line.Count(); ++i) AppendOffsetSegment(strip, line[i - 1], line[i], half);
    for (int i = line.Count() - 1; i >= 1; --i) AppendOffsetSegment(strip, line[i], line[i - 1], half);
    // Every two points are one offset segment, hence the step of 2. At a crossing the end of one
    // and the start of the next become the same point, so the count stays unchanged.
    for (int i = 0; i < strip.Count() - 3; i += 2) {
        Vector2 crossing;
        if (IntersectSegments2D(strip[i], strip[i + 1], strip[i + 2], strip[i + 3], true, &crossing))
            strip[i + 1] = strip[i + 2] = crossing;
    }
    for (const Vector2& p : strip)
        if (!(closed && result.Count() > 0 && result[result.Count() - 1] == p)) AppendOrThrow(result, p);
}

void Poly::Update() {
    // The working arrays belong to the manager, so without one nothing can be built.
    if (!manager) return;
    partPoints.SetSize(0, false);
    partSizes.SetSize(0, false);
    const Array<Vector2>& built = Manager().partOutline;
    // Going down puts the last dash at stored index 0: of three dashes, GetPart(0) is dash 2.
    for (int k = GetPartCount() - 1; k >= 0; --k) {
        BuildPartLine(k);
        BuildPartOutline();
        if (!partPoints.AppendArray(built) || !partSizes.Append(built.Count())) throw std::bad_alloc();
    }
    // Needs the finished part points of all parts. It runs whether or not the slope is switched
    // on, so the plane always matches the stored angles.
    SlopePlaneFromAngles(partPoints.Data(), sizeof(Vector2), partPoints.Count(), phi, psi, z, &slopeNormal,
                         &slopeOrigin);
    BoundingRect2D(partPoints.Data(), 0, partPoints.Count(), &boundsMin, &boundsMax);
}

// The index is not checked here. With sizes 4, 8, 4 part 2 starts at 12.
int Poly::PartStart(int index) const {
    int start = 0;
    for (int i = 0; i < index; ++i) start += partSizes[i];
    return start;
}

Array<Vector2>& Poly::GetPart(int index) const {
    Array<Vector2>& part = Manager().partOutline;
    part.SetSize(0, false);
    if (index < 0 || index >= partSizes.Count()) return part;
    const int start = PartStart(index);
    for (int i = 0; i < partSizes[index]; ++i) AppendOrThrow(part, partPoints[start + i]);
    return part;
}

// Solves the plane equation for z, with the plane's origin on the z axis. For the normal (-0.6, 0,
// 0.8) and z0 = 1, the height at x = 4 is 1 + 2.4 / 0.8 = 4.
double Poly::HeightAt(double x, double y) const {
    if (slopeNormal.z == 0) return slopeOrigin.z;
    return slopeOrigin.z - (slopeNormal.x * x + slopeNormal.y * y) / slopeNormal.z;
}

bool Poly::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    return GroundRectBox(boundsMin, boundsMax, box);
}

void Poly::SetParams(bool closed_, double width_, double dash_, double gap_) {
    closed = closed_ ? 1 : 0;
    width = ClampToRange(width_, kMinWidth, kMaxWidth);
    dash = ClampToRange(dash_, 0, kMaxDash);
    // The gap cannot become 0 here, so for a polygon that is no area the dash alone decides
    // between solid and dashed.
    gap = ClampToRange(gap_, kMinGap, kMaxGap);
    Update();
}

void Poly::SetSlopeParams(bool on, double phi_, double psi_, double z_) {
    slopeOn = on ? 1 : 0;
    phi = phi_;
    psi = psi_;
    z = z_;
    Update();
}

bool Poly::SetPoint(int index, double x, double y) {
    if (index < 0 || index >= kMaxPoints) return false;
    if (index >= outline.Count() && !outline.SetSize(index + 1, false)) return false;
    outline[index] = Vector2(x, y);
    Update();
    return true;
}

void Poly::SetHandlePosition(int handle, double x, double y, bool snap) {
    const int count = outline.Count();
    if (handle == 0) {
        if (count > 0) {
            // Taken as a value before the loop, because the loop moves outline[0] too. Dragging
            // the first point from (2, 3) to (5, 3) moves every point by (3, 0).
            const Vector2 shift = Vector2(x, y) - outline[0];
            for (Vector2& p : outline) p += shift;
        }
        Update();
        return;
    }
    if (handle < 1 || handle > count) return;
    Vector2 p(x, y);
    if (snap) {
        // The direction is snapped around the preceding point: handle 3 moves point 2 around point
        // 1, and handle 1 wraps to the last point.
        const Vector2& reference = outline[handle >= 2 ? handle - 2 : count - 1];
        p = SnapDirection2D(reference, p, g_theme.GetSnapAngle());
    }
    outline[handle - 1] = p;
    Update();
}

void Poly::GetHandlePosition(int handle, double* x, double* y) const {
    const int count = outline.Count();
    int index = -1;
    if (handle == 0 && count > 0) index = 0;
    if (handle >= 1 && handle <= count) index = handle - 1;
    // The outputs stay untouched for an unknown handle, so the caller has to set them beforehand.
    // Handles 0 and 1 both read the first point.
    if (index < 0) return;
    if (x) *x = outline[index].x;
    if (y) *y = outline[index].y;
}
