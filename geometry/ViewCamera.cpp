// ViewCamera: construction, placement, the three matrices and the pick ray.
#include "geometry/ViewCamera.h"

#include <cmath>

#include "geometry/MeshBase.h"
#include "geometry/VectorMath.h"

namespace {

// The time for which a moving mesh answers with its latest state.
constexpr double kLatestTime = -1.7e308;

// Normalised device coordinates to window pixels: x' = x w/2 + x0 + w/2, y' = -y h/2 + y0 + h/2 (rows
// grow downwards), z' = z depth + near.
Matrix4 ViewportMatrix(const Viewport& v) {
    // Points are row vectors, so the last four values hold the translation. For an 800 x 600
    // window at (0, 0), the top-left corner (-1, 1) gives x' = -400 + 400 = 0 and y' = -300 + 300
    // = 0.
    return Matrix4::Set(v.width / 2, 0, 0, 0, 0, -v.height / 2, 0, 0, 0, 0, v.depth, 0, v.x + v.width / 2,
                        v.y + v.height / 2, v.near, 1);
}

}  // namespace

ViewCamera::ViewCamera(int mode_) : mode(mode_), viewport(0, 0, 1, 1, 0.1, 1000), fov(kPi / 3) {
    // Reset reads mode, which the initialiser list has set by now.
    Reset();
}

void ViewCamera::SetViewport(const Viewport& viewport_, double fov_) {
    fov = fov_;
    viewport = viewport_;
    // Written as "not above 1" so that a NaN size becomes 1 too.
    if (!(viewport.width > 1)) viewport.width = 1;
    if (!(viewport.height > 1)) viewport.height = 1;
}

void ViewCamera::FollowBody(const MeshBase* body, bool keepEye, double maxDistance) {
    if (body) {
        Vector3 p = Matrix4::TransformPoint(Vector3(), body->GetTransform(kLatestTime));
        Vector3 newTarget(p.x, p.y, target.z);
        Vector3 newEye = keepEye ? eye : Vector3(eye.x - target.x + p.x, eye.y - target.y + p.y, eye.z);
        SetEyeTargetUp(newEye, newTarget, up);
        // The distance includes height, but eye.z is kept. With an offset of (30, 0, 40) and a
        // limit of 10, n is (0.6, 0, 0.8) and the horizontal offset shrinks to 6. Straight above
        // the target n.x and n.y are 0, so a top view does not move.
        if (Vector3::Distance(eye, target) > maxDistance) {
            Vector3 n = Vector3::Normalized(eye - target);
            eye.x = target.x + maxDistance * n.x;
            eye.y = target.y + maxDistance * n.y;
        }
    }
    // SetEyeTargetUp saved the eye before the pull above; without this, the next snapped orbit
    // would start from that earlier eye.
    SaveState();
}

void ViewCamera::SetEyeTargetUp(const Vector3& eye_, const Vector3& target_, const Vector3& up_) {
    eye = eye_;
    target = target_;
    up = up_;
    savedEye = eye_;
    savedUp = up_;
    if (mode == kModeTopView) {
        KeepEyeAboveTarget();
        up = Vector3::Normalized(Vector3(up.x, up.y, 0));
    }
}

void ViewCamera::Reset() {
    target = Vector3();
    if (mode == kModeTopView) {
        eye = Vector3(0, 0, 15);
        // The view runs along -z here, so an up of +z would be parallel to it and leave
        // ScreenToRay no right vector.
        up = Vector3(0, 1, 0);
    } else {
        eye = Vector3(-5, -5, 5);
        up = Vector3(0, 0, 1);
    }
    SaveState();
}

Matrix4 ViewCamera::GetViewMatrix() const {
    Matrix4 lookAt = Matrix4::FromLookAt(eye, target, up);
    // The left factor acts first: (3, 4, 10) becomes (3, 4, 0) before the camera sees it.
    if (mode == kModeTopView) return Matrix4::Scale(1, 1, 0) * lookAt;
    return lookAt;
}

Matrix4 ViewCamera::GetProjection() const {
    return Matrix4::Perspective(fov, viewport.width / viewport.height, viewport.near,
                                viewport.near + viewport.depth);
}

Matrix4 ViewCamera::GetViewportMatrix() const {
    return ViewportMatrix(viewport);
}

Matrix4 ViewCamera::GetWindowTransform() const {
    return GetViewMatrix() * GetProjection() * GetViewportMatrix();
}

Vector3 ViewCamera::ScreenToRay(double x, double y) const {
    double nx = 2 * (x - viewport.x) / viewport.width - 1;
    // Grows downwards like the window rows, hence the pairing with down below: 0 at mid-height, 1
    // at the bottom edge.
    double ny = 2 * (y - viewport.y) / viewport.height - 1;
    Vector3 forward = Vector3::Normalized(target - eye);
    Vector3 right = Vector3::Normalized(Vector3::Cross(forward, Vector3::Normalized(up)));
    // Already unit length, as forward and right are perpendicular unit vectors.
    Vector3 down = Vector3::Cross(forward, right);
    double spread = std::tan(fov / 2);
    double aspect = viewport.width / viewport.height;
    // fov is vertical, so only the horizontal term takes the aspect ratio.
    return Vector3::Normalized(forward + spread * (aspect * nx * right + ny * down));
}

void ViewCamera::KeepEyeAboveTarget() {
    if (mode != kModeTopView) return;
    eye.x = target.x;
    eye.y = target.y;
}

void ViewCamera::SaveState() {
    savedEye = eye;
    savedUp = up;
}
