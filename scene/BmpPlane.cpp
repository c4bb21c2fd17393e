// BmpPlane: placement, scale, handles and bounds of a bitmap plane.
#include "scene/BmpPlane.h"

#include <algorithm>
#include <cmath>

#include "geometry/Clamp.h"
#include "geometry/VectorMath.h"
#include "scene/BmpPlaneManager.h"
#include "views/Theme.h"

namespace {

constexpr double kLabelOffset = 0.6;  // metres: the extension lines at the handles
constexpr double kTwinOffsetU = 0.01;  // image widths between handles given as one ground point

double ClampScale(double s) {
    return ClampToRange(s, BmpPlane::kMinScale, BmpPlane::kMaxScale);
}

// The corners go round the image, so neighbours in the table share an edge; GetOutline passes this
// order on.
const Vector2 kCorners[4] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}};

}  // namespace

BmpPlane::BmpPlane(SceneManagerBase& owner, int id_, const Vector2& position_, double widthPx, double heightPx,
                   const wchar_t* file)
    : SceneObject(owner, id_),
      position(position_),
      width(ClampAtLeast(widthPx, 1)),
      height(ClampAtLeast(heightPx, 1)) {
    // Stops one short of the capacity; the terminator is the zero already in the member array.
    if (file)
        for (int i = 0; i < kFileCapacity - 1 && file[i]; ++i) imageFile[i] = file[i];
}

Vector2 BmpPlane::ImageToGround(double u, double v) const {
    // Image fractions become metres, then turn by the angle and move to the position. With 200
    // pixels at scale 0.01, u = 0.25 is 0.5 m from the centre: along x at angle 0, along y at 90
    // degrees.
    const double a = u * width * scale, b = v * height * scale;
    const double c = std::cos(angle), s = std::sin(angle);
    return Vector2(c * a - s * b + position.x, s * a + c * b + position.y);
}

Vector2 BmpPlane::GroundToImage(double x, double y) const {
    const double dx = x - position.x, dy = y - position.y;
    const double c = std::cos(angle), s = std::sin(angle);
    const double a = c * dx + s * dy, b = -s * dx + c * dy;
    // Width and height are held to at least 1 and ClampScale keeps the scale above 0; code that
    // writes these public fields directly must keep them non-zero too.
    return Vector2(a / width / scale, b / height / scale);
}

Array<Vector2>& BmpPlane::GetOutline() const {
    // One array serves all planes of the manager, so the result holds only until the next
    // GetOutline call on any of them.
    Array<Vector2>& outline = static_cast<BmpPlaneManager*>(manager)->outline;
    outline.SetSize(0, false);
    for (const Vector2& corner : kCorners)
        if (!outline.Append(ImageToGround(corner))) throw std::bad_alloc();
    return outline;
}

void BmpPlane::GetBounds(Vector2* min, Vector2* max) const {
    // The handles can lie outside the image, so the corners alone would not bound the plane.
    const Vector2 points[6] = {ImageToGround(kCorners[0]), ImageToGround(kCorners[1]), ImageToGround(kCorners[2]),
                               ImageToGround(kCorners[3]), ImageToGround(handle1),     ImageToGround(handle2)};
    Vector2 lo = points[0], hi = points[0];
    for (const Vector2& p : points) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

bool BmpPlane::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    Vector2 min, max;
    GetBounds(&min, &max);
    return GroundRectBox(min, max, box);
}

double BmpPlane::GetLength() const {
    return Vector2::Distance(ImageToGround(handle1), ImageToGround(handle2));
}

void BmpPlane::ScaleAboutHandle1(double newScale) {
    // Must be read before the scale changes. With handle 1 at 0.5 m left of the centre, doubling
    // the scale puts it at 1 m, and the position then moves 0.5 m right to bring it back.
    const Vector2 before = ImageToGround(handle1);
    scale = newScale;
    position += before - ImageToGround(handle1);
}

void BmpPlane::SetLength(double length) {
    if (handle1 == handle2) return;
    // The distance in pixels depends on neither scale nor angle. Handles at u = -0.25 and 0.25 of
    // 200 pixels are 100 apart, so a length of 5 m gives scale 0.05.
    const double pixels = std::hypot((handle1.x - handle2.x) * width, (handle1.y - handle2.y) * height);
    ScaleAboutHandle1(ClampScale(length / pixels));
}

void BmpPlane::SetOrientation(double angle_, bool snap) {
    angle = SnapToStep(angle_, g_theme.SnapStep(snap));
}

void BmpPlane::SetParams(double x, double y, double h1x, double h1y, double h2x, double h2y, double scale_) {
    // Position and scale come first because GroundToImage reads them. It reads the angle too, so a
    // new angle has to be set before this call.
    position = Vector2(x, y);
    scale = ClampScale(scale_);
    handle1 = GroundToImage(h1x, h1y);
    handle2 = GroundToImage(h2x, h2y);
    if (handle1 == handle2) handle2.x += kTwinOffsetU;
}

void BmpPlane::PlaceHandle(Vector2& moved, const Vector2& other, double x, double y, bool snap) {
    Vector2 p(x, y);
    if (snap) p = SnapDirection2D(ImageToGround(other), p, g_theme.GetSnapAngle());
    moved = GroundToImage(p.x, p.y);
    if (Vector2::Distance(ImageToGround(moved), ImageToGround(other)) >= kMinHandleDistance) return;
    // The minimum distance in image fractions: 0.01 m on an image 200 pixels wide at scale 0.01 (2
    // m) is 0.005.
    const double du = kMinHandleDistance / (width * scale), dv = kMinHandleDistance / (height * scale);
    // Equal handles have no direction to keep, so the moved one goes to the side of smaller u.
    if (moved == other) {
        moved = Vector2(other.x - du, other.y);
        return;
    }
    const Vector2 n = Vector2::Normalized(moved - other);
    // Scaling each part of the unit vector by its own axis makes the ground distance exactly 0.01
    // m, whatever the image's proportions.
    moved = other + Vector2(n.x * du, n.y * dv);
}

// The end of the 0.6 m extension line at handle 2, on the left of the direction from handle 2 to 1.
Vector2 BmpPlane::LabelPoint() const {
    const Vector2 g1 = ImageToGround(handle1), g2 = ImageToGround(handle2);
    const Vector2 m = Vector2::Normalized(g1 - g2);
    return g2 + Vector2(-m.y, m.x) * kLabelOffset;
}

void BmpPlane::SetHandlePosition(int handle, double x, double y, bool snap) {
    switch (handle) {
    case 0:
        position = Vector2(x, y);
        break;
    case 1:
        PlaceHandle(handle1, handle2, x, y, snap);
        break;
    case 2:
        PlaceHandle(handle2, handle1, x, y, snap);
        break;
    case 3: {
        const Vector2 g1 = ImageToGround(handle1), g2 = ImageToGround(handle2);
        if (g1 == g2) break;
        const Vector2 d = g2 - g1;
        // The point's place along the line from handle 1 (t = 0) to handle 2 (t = 1). The label
        // point stands square to handle 2, so it gives t = 1 and grabbing it changes nothing; half
        // as far again gives 1.5 times the scale. Points level with or behind handle 1 are
        // ignored.
        const double t = Vector2::Dot(Vector2(x, y) - g1, d) / Vector2::Dot(d, d);
        if (t > 0) ScaleAboutHandle1(ClampScale(scale * t));
        break;
    }
    case 4: {
        // A shift in image fractions slides both handles over the image; their distance and the
        // plane itself stay as they are.
        const Vector2 shift = GroundToImage(x, y) - handle1;
        handle1 += shift;
        handle2 += shift;
        break;
    }
    default:
        break;
    }
}

void BmpPlane::GetHandlePosition(int handle, double* x, double* y) const {
    Vector2 p = position;
    // Handle 4 reads as handle 1, the point that setting it places.
    if (handle == 1 || handle == 4) p = ImageToGround(handle1);
    if (handle == 2) p = ImageToGround(handle2);
    if (handle == 3) p = LabelPoint();
    if (x) *x = p.x;
    if (y) *y = p.y;
}
