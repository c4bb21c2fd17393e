// ViewCamera: navigation about the ground plane z = 0 and the screen-space hit tests.
#include <algorithm>
#include <cmath>

#include "geometry/Intersection.h"
#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"

namespace {

// The ground plane z = 0, seen from either side.
const Vector3 kGroundOrigin(0, 0, 0);
const Vector3 kGroundX(1, 0, 0);
const Vector3 kGroundY(0, 1, 0);

constexpr double kNearPixels = 3;
// A drag across the whole window turns the camera by this angle (radians).
constexpr double kTurnPerWindow = 10;

// The parameter t at which origin + t * direction meets the plane through a, b and c with t >= 0.
std::optional<double> PlaneParameter(const Vector3& origin, const Vector3& direction, const Vector3& a,
                                     const Vector3& b, const Vector3& c) {
    double t = 0;
    if (!IntersectRayPlane(origin, direction, a, b, c, false, &t)) return std::nullopt;
    return t;
}

std::optional<double> GroundParameter(const Vector3& origin, const Vector3& direction) {
    return PlaneParameter(origin, direction, kGroundOrigin, kGroundX, kGroundY);
}

// Pick rays are cut at a tenth of the depth range, so that a ray grazing the horizon gives a point on the
// ray at that distance instead of one near infinity.
double Reach(const Viewport& viewport) {
    return 0.1 * viewport.depth;
}

// Whether a visible part of some segment of the window-transformed polyline lies in the rectangle; Lift
// turns a stored point into a world point.
template <class Point, class Lift>
bool PolylineInRect(const Matrix4& window, const Viewport& rect, const Point* points, int count, bool closed,
                    Lift lift) {
    int segments = closed ? count : count - 1;
    if (!points || segments <= 0) return false;
    Vector4 start = Matrix4::Transform(lift(points[0]), window);
    for (int i = 0; i < segments; ++i) {
        Vector4 end = Matrix4::Transform(lift(points[(i + 1) % count]), window);
        Vector4 a = start, b = end;
        if (ClipLineToView(a, b, rect)) return true;
        start = end;
    }
    return false;
}

}  // namespace

std::optional<Vector3> ViewCamera::GroundPoint(double x, double y) const {
    Vector3 direction = ScreenToRay(x, y);
    std::optional<double> t = GroundParameter(eye, direction);
    if (!t) return std::nullopt;
    return eye + std::min(*t, Reach(viewport)) * direction;
}

void ViewCamera::SetEyeDistance(double r) {
    double distance = r > 1 ? r : 1;
    eye = target + distance * Vector3::Normalized(eye - target);
}

void ViewCamera::ResetIfNotFinite() {
    if (!std::isfinite(Matrix4::Determinant(GetWindowTransform()))) Reset();
}

void ViewCamera::Move(double x, double y, double dx, double dy, bool keepTarget) {
    std::optional<Vector3> from = GroundPoint(x, y);
    std::optional<Vector3> to = GroundPoint(x + dx, y + dy);
    if (from && to) {
        Vector3 shift = *from - *to;
        eye.x += shift.x;
        eye.y += shift.y;
        if (keepTarget) {
            SetEyeDistance(Vector3::Distance(eye, target));
        } else {
            target.x += shift.x;
            target.y += shift.y;
        }
        KeepEyeAboveTarget();
    }
    SaveState();
}

void ViewCamera::Rotate(double x, double y, double dx, double dy, bool aroundCursor, double snapAngle) {
    double heading = kTurnPerWindow * dx / viewport.width;
    double elevation = kTurnPerWindow * dy / viewport.height;
    if (mode == kModeTopView) {
        RotateTopView(x, y, heading, aroundCursor, snapAngle);
    } else {
        Orbit(heading, elevation, snapAngle);
    }
}

// Snapped turns continue from the unsnapped up of the last step, so that small drags accumulate.
void ViewCamera::RotateTopView(double x, double y, double angle, bool aroundCursor, double snapAngle) {
    bool snapping = snapAngle > 0;
    if (snapping) up = savedUp;
    Matrix4 turn = Matrix4::RotationZ(-angle);
    if (aroundCursor) {
        std::optional<Vector3> before = GroundPoint(x, y);
        up = Matrix4::TransformDirection(up, turn);
        std::optional<Vector3> after = GroundPoint(x, y);
        if (before && after) {
            target.x += before->x - after->x;
            target.y += before->y - after->y;
            KeepEyeAboveTarget();
        }
    } else {
        up = Matrix4::TransformDirection(up, turn);
    }
    savedUp = up;
    if (snapping) up = SnapDirection3D(Vector3(), up, snapAngle);
}

// A drag to the right turns the eye clockwise about the target seen from above; a drag downwards raises
// it. Snapped orbits continue from the unsnapped eye of the last step.
void ViewCamera::Orbit(double heading, double elevation, double snapAngle) {
    bool snapping = snapAngle > 0;
    if (snapping) eye = savedEye;
    eye = target + Matrix4::TransformDirection(eye - target, Matrix4::RotationZ(-heading));
    RaiseEye(elevation);
    savedEye = eye;
    if (snapping) eye = SnapDirection3D(target, eye, snapAngle);
}

// The step is clamped so that one large drag stops at the limit instead of passing over the pole, which
// would turn the view upside down. An eye already beyond the limit may only come back.
void ViewCamera::RaiseEye(double angle) {
    Vector3 q = eye - target;
    double current = std::asin(std::clamp(Vector3::Normalized(q).z, -1.0, 1.0));
    double lowest = std::min(current, -kMaxElevation);
    double highest = std::max(current, kMaxElevation);
    double step = std::clamp(current + angle, lowest, highest) - current;
    if (!(std::abs(step) > 0)) return;
    double h = std::atan2(q.y, q.x);
    // Turned into the x-z plane, tilted about y, turned back. RotationY(-step) lifts the x axis by step.
    Matrix4 tilt = Matrix4::RotationZ(-h) * Matrix4::RotationY(-step) * Matrix4::RotationZ(h);
    eye = target + Matrix4::TransformDirection(q, tilt);
}

void ViewCamera::Zoom(double x, double y, double delta, bool aroundCursor) {
    std::optional<Vector3> before;
    if (aroundCursor) before = GroundPoint(x, y);
    SetEyeDistance(Vector3::Distance(eye, target) + delta);
    if (aroundCursor) {
        std::optional<Vector3> after = GroundPoint(x, y);
        if (before && after) {
            double sx = before->x - after->x;
            double sy = before->y - after->y;
            eye.x += sx;
            eye.y += sy;
            target.x += sx;
            target.y += sy;
        }
    }
    KeepEyeAboveTarget();
    SaveState();
}

// The pivot moves to the point seen at the rectangle's centre on the plane through the old target that
// faces the camera, then along the line of sight onto the ground; the distance scales by the rectangle's
// share of the window, measured on that plane.
void ViewCamera::ZoomWindow(double x, double y, double width, double height) {
    Vector3 forward = Vector3::Normalized(target - eye);
    Vector3 right = Vector3::Normalized(Vector3::Cross(forward, Vector3::Normalized(up)));
    Vector3 down = Vector3::Normalized(Vector3::Cross(forward, right));
    Vector3 direction = ScreenToRay(x + width / 2, y + height / 2);
    std::optional<double> t = PlaneParameter(eye, direction, target, target + right, target + down);
    if (t) {
        target = eye + std::min(*t, Reach(viewport)) * direction;
        KeepEyeAboveTarget();
        Vector3 sight = target - eye;
        if (std::optional<double> t2 = GroundParameter(eye, sight)) {
            Vector3 ground = eye + std::min(*t2, Reach(viewport)) * sight;
            double toGround = Vector3::Distance(ground, eye);
            if (toGround > 0) {
                double k = Vector3::Length(sight) / toGround;
                width *= k;
                height *= k;
                target = ground;
            }
        }
        eye.z -= target.z;
        target.z = 0;
        double share = std::max(width / viewport.width, height / viewport.height);
        SetEyeDistance(Vector3::Distance(eye, target) * share);
        KeepEyeAboveTarget();
    }
    SaveState();
    ResetIfNotFinite();
}

void ViewCamera::Scale(double factor) {
    SetEyeDistance(Vector3::Distance(eye, target) * factor);
    KeepEyeAboveTarget();
    SaveState();
}

// The eye backs off until the box's bounding sphere lies inside the narrower of the vertical and the
// horizontal field of view: radius / sin(half angle). Radius / tan(half angle) would let the corners
// overflow the window, in tall windows by far.
void ViewCamera::ZoomExtents(const BoundingBox& box) {
    Vector3 forward = Vector3::Normalized(target - eye);
    double spread = std::tan(fov / 2);
    double halfAngle = std::min(fov / 2, std::atan(spread * viewport.width / viewport.height));
    double r = (Vector3::Length(box.size) / 2) / std::sin(halfAngle);
    if (!(r > 1)) r = 1;
    target = box.centre;
    eye = target - r * forward;
    if (std::optional<double> t = GroundParameter(eye, forward)) {
        target = eye + std::min(*t, Reach(viewport)) * forward;
    }
    eye.z -= target.z;
    target.z = 0;
    if (Vector3::Distance(target, eye) < 1) eye = target - forward;
    KeepEyeAboveTarget();
    SaveState();
    ResetIfNotFinite();
}

bool ViewCamera::IsNearScreenPoint(double x, double y, const Vector3& point) const {
    Vector4 q = Matrix4::Transform(point, GetWindowTransform());
    if (q.z < 0) return false;
    if (q.w != 0) {
        q.x /= q.w;
        q.y /= q.w;
    }
    return std::hypot(q.x - x, q.y - y) <= kNearPixels;
}

bool ViewCamera::PolylineInRect3D(double x, double y, double width, double height, const Vector3* points,
                                  int count, bool closed) const {
    return PolylineInRect(GetWindowTransform(), Viewport(x, y, width, height, 0, 1), points, count, closed,
                          [](const Vector3& p) { return p; });
}

bool ViewCamera::PolylineInRect2D(double x, double y, double width, double height, const Vector2* points,
                                  int count, bool closed) const {
    return PolylineInRect(GetWindowTransform(), Viewport(x, y, width, height, 0, 1), points, count, closed,
                          [](const Vector2& p) { return Vector3(p.x, p.y, 0); });
}
