// BmpPlaneDrawing: a bitmap plane's image in the top view, its selection outline and dimension, and its
// hit test.
#include <cmath>
#include <cstdio>

#include "geometry/BoxTests.h"
#include "geometry/Polygon2D.h"
#include "geometry/ViewCamera.h"
#include "refapi.h"
#include "scene/BmpPlane.h"
#include "scene/GroundPick.h"
#include "views/Theme.h"

namespace {

// Just above the image, which is drawn at height 0.
constexpr double kLineHeight = 0.01;
constexpr int kLabelCapacity = 200;  // 199 characters and the terminator
constexpr double kArrowLength = 0.3, kArrowHalfWidth = 0.15;
// Must equal kLabelOffset in BmpPlane.cpp, or the strip that HitTest takes for the dimension no
// longer matches the drawn one.
constexpr double kExtension = 0.6;

Vector3 At(const Vector2& p, double z) {
    return Vector3(p.x, p.y, z);
}

void Line(RefAPI& r, const Vector2& a, const Vector2& b) {
    r.DrawLine(At(a, kLineHeight), At(b, kLineHeight));
}

void Loop(RefAPI& r, const Vector2 (&points)[4]) {
    for (int i = 0; i < 4; ++i) Line(r, points[i], points[(i + 1) % 4]);
}

// The arrowhead at the tip pointing back along -n (so n points into the dimension line).
void Arrowhead(RefAPI& r, const Vector2& tip, const Vector2& n) {
    const Vector2 side(-n.y, n.x);
    Line(r, tip, tip + n * kArrowLength + side * kArrowHalfWidth);
    Line(r, tip, tip + n * kArrowLength - side * kArrowHalfWidth);
}

}  // namespace

void BmpPlane::LabelPlacement(wchar_t* text, int capacity, Vector3* at, Vector3* rotation) const {
    const Vector2 h1 = ImageToGround(handle1), h2 = ImageToGround(handle2), h3 = LabelPoint();
    // A negative result means the text did not fit; the buffer is then closed at its last place. A
    // length of 5 gives "5.000 m".
    if (std::swprintf(text, capacity, L"%.3f m", Vector2::Distance(h1, h2)) < 0) text[capacity - 1] = 0;
    const double a = std::atan2(h2.y - h1.y, h2.x - h1.x);
    const double fontSize = g_theme.GetFontSize();
    const double c = std::cos(a), s = std::sin(a);
    // At angle 0 and font size 0.4 this is (0.25, -0.4); at 90 degrees it is (0.4, 0.25), so the
    // text keeps its place beside the dimension line.
    const Vector2 offset(c * 0.25 + s * fontSize, s * 0.25 - c * fontSize);  // R(a) (0.25, -fontSize)
    *at = At(h3 + offset, kLineHeight);
    *rotation = Vector3(0, 0, a);
}

BoundingBox BmpPlane::MeasureLabel(RefAPI* renderer, Matrix4* placement) const {
    if (!renderer) return BoundingBox();
    wchar_t text[kLabelCapacity];
    Vector3 at, rotation;
    LabelPlacement(text, kLabelCapacity, &at, &rotation);
    // Placement, font size and text are those DrawPlane uses, so the box that can be hit is that
    // of the visible label.
    return renderer->MeasureText3D(at, rotation, g_theme.GetFontSize(), text, false, -1, placement, nullptr, false,
                                   false);
}

void BmpPlane::DrawPlane(RefAPI* renderer, bool outlineOnly) const {
    if (!renderer) return;
    RefAPI& r = *renderer;
    if (!outlineOnly) {
        if (!imageFile[0]) return;
        const Vector4 white(1, 1, 1, 1);
        r.SetLineColor(white);
        r.SetFillColor(white);
        r.SetImageTransparency(imageFile, alpha, low, high);
        // Row by row, top-left, top-right, bottom-left, bottom-right, unlike the round order of
        // GetOutline.
        const Vector3 corners[4] = {At(ImageToGround(-0.5, 0.5), 0), At(ImageToGround(0.5, 0.5), 0),
                                    At(ImageToGround(-0.5, -0.5), 0), At(ImageToGround(0.5, -0.5), 0)};
        r.DrawImage(corners, imageFile, nullptr);
        return;
    }
    if (!selected) return;
    const Vector4 selection = g_theme.GetSelectionColor();
    r.SetLineColor(selection);
    Vector2 min, max;
    GetBounds(&min, &max);
    // The upright rectangle of the bounds, then the turned image itself; at angle 0 with both
    // handles inside the image the two coincide.
    Loop(r, {min, {max.x, min.y}, max, {min.x, max.y}});
    Loop(r, {ImageToGround(-0.5, 0.5), ImageToGround(0.5, 0.5), ImageToGround(0.5, -0.5), ImageToGround(-0.5, -0.5)});
    const Vector2 h1 = ImageToGround(handle1), h2 = ImageToGround(handle2), h3 = LabelPoint();
    // Handle 1 gets the same extension as handle 2, so the line from h3 to p4 runs parallel to the
    // measured one.
    const Vector2 p4 = h1 + (h3 - h2);
    Line(r, h1, h2);
    Line(r, h2, h3);
    Line(r, h1, p4);
    Line(r, h3, p4);
    // Runs from h3 to p4, into the line as Arrowhead expects; the head at p4 takes the opposite
    // direction.
    const Vector2 n = Vector2::Normalized(p4 - h3);
    Arrowhead(r, h3, n);
    Arrowhead(r, p4, -n);
    for (const Vector2& p : {h1, h2, h3}) r.DrawPoint(At(p, kLineHeight), selection);
    wchar_t text[kLabelCapacity];
    Vector3 at, rotation;
    LabelPlacement(text, kLabelCapacity, &at, &rotation);
    r.DrawText3D(at, rotation, selection, g_theme.GetFontSize(), text, false, nullptr, false, false);
}

int BmpPlane::HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const {
    // Small targets are tried before large ones, since the points lie on the dimension and the
    // image and would otherwise be covered by them. Where points crowd on the screen, the label
    // point wins over handle 2, and that over handle 1.
    for (int handle : {3, 2, 1}) {
        Vector2 p;
        GetHandlePosition(handle, &p.x, &p.y);
        if (camera.IsNearScreenPoint(x, y, At(p, 0))) return handle;
    }
    Matrix4 placement;
    const BoundingBox label = MeasureLabel(renderer, &placement);
    // Without a renderer the box is zero and the label cannot be hit.
    if (!(label.size == Vector3())) {
        // The label is turned with the plane, so the ray is taken into its frame, where the box is
        // aligned with the axes. The eye moves as a point, the ray as a direction without the
        // translation.
        const Matrix4 toLabel = Matrix4::Inverse(placement);
        const Vector3 origin = Matrix4::TransformPoint(camera.eye, toLabel);
        const Vector3 direction = Matrix4::TransformDirection(camera.ScreenToRay(x, y), toLabel);
        if (RayBoxDistance(origin, direction, label) >= 0) return 3;
    }
    Vector2 ground;
    if (!GroundPointUnder(camera, x, y, &ground)) return -1;
    const Vector2 g1 = ImageToGround(handle1), g2 = ImageToGround(handle2);
    const Vector2 m = Vector2::Normalized(g1 - g2);
    const Vector2 side = Vector2(-m.y, m.x) * kExtension;
    // The 0.6 m strip between the handles and the dimension line, on the side where LabelPoint
    // lies.
    const Vector2 dimension[4] = {g1, g2, g2 + side, g1 + side};
    if (PointInPolygon2D(ground, dimension, 0, 4, 1, true)) return 4;
    Vector2 min, max;
    GetBounds(&min, &max);
    // Tested against the bounds, not the turned outline, so ground beside a turned image still
    // counts as a hit.
    if (ground.x < min.x || ground.x > max.x || ground.y < min.y || ground.y > max.y) return -1;
    // Bounds of 4 m by 2 m give a circle of radius 1 m about their middle: 0.8 m away is 0, 1.5 m
    // along the longer side is 5.
    const double halfShorter = 0.5 * std::min(max.x - min.x, max.y - min.y);
    return Vector2::Distance(ground, (min + max) * 0.5) <= halfShorter ? 0 : 5;
}
