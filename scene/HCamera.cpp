// HCamera: the pose of a scene camera at a time, and the edits that keep it in place.
#include "scene/HCamera.h"

#include <cmath>

#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "scene/HCameraManager.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "views/Theme.h"

namespace {

constexpr double kNewCameraHeight = 2.0;  // m

// The frame of a riding camera: the centre of a multibody's world box (no rotation), else the body's
// pose (local to world).
Matrix4 BodyFrame(const Body& body, double t) {
    // Only the centre is taken, so a camera riding on a multibody moves with it but never turns
    // with it.
    if (body.IsMultiBody()) return Matrix4::Translation(static_cast<const MultiBody&>(body).GetWorldBox(t).centre);
    const BodyKey state = body.GetState(t);
    const Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(state.orientation));
    return Matrix4::FromRotation(turn, state.position.x, state.position.y, state.position.z);
}

// What a fixed camera looks at: the centre of a multibody's world box, else the body's position.
Vector3 WatchedPoint(const Body& body, double t) {
    if (body.IsMultiBody()) return static_cast<const MultiBody&>(body).GetWorldBox(t).centre;
    return body.GetState(t).position;
}

// A yaw and a pitch of 0 give (1, 0, 0); a yaw of pi/2 gives (0, 1, 0). The vector has unit length
// by construction, and normalizing only removes rounding.
Vector3 DirectionOf(double yaw, double pitch) {
    return Vector3::Normalized(
        Vector3(std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch)));
}

}  // namespace

HCamera::HCamera(SceneManagerBase& owner, int id_, double x, double y)
    : SceneObject(owner, id_), position(x, y, kNewCameraHeight) {}

// Null also without a manager or a simulation; GetMatrix then uses the identity frame and the
// stored direction.
const Body* HCamera::UsableTraceBody() const {
    const Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    const Body* body = simulation ? simulation->GetBody(traceBodyId) : nullptr;
    return body && !body->IsDisabled() ? body : nullptr;
}

// A manager of another type gives null, and drawing, the extent box and picking then all report
// nothing.
const MeshBase* HCamera::Symbol() const {
    const HCameraManager* cameras = dynamic_cast<const HCameraManager*>(manager);
    return cameras ? &cameras->Symbol() : nullptr;
}

Matrix4 HCamera::GetMatrix(double t, bool bodyFrame) const {
    Matrix4 frame;
    Vector3 f = direction;
    if (const Body* body = UsableTraceBody()) {
        // A type-0 camera keeps the identity frame and only swaps its view direction: standing at
        // (0, 0, 2) and watching a body at (10, 0, 2) it looks along (10, 0, 0), normalized below.
        // Other types keep the stored direction and take the body's frame.
        if (type == 0)
            f = WatchedPoint(*body, t) - position;
        else
            frame = BodyFrame(*body, t);
    }
    if (bodyFrame) return frame;
    f = Vector3::Normalized(f);
    // The horizontal left of the view direction. It vanishes when the camera looks straight up or
    // down, and then (f.z, 0, -f.x) replaces it: (1, 0, 0) for a view along (0, 0, 1).
    Vector3 side(-f.y, f.x, 0);
    if (side == Vector3()) side = Vector3(f.z, 0, -f.x);
    // LookAt turns world directions into camera ones; its transpose turns camera axes into the world.
    const Matrix4 turn = Matrix4::Transposed(Matrix4::LookAt(f, side));
    // Applied from left to right: turn the camera axes, move to the stored position, then carry
    // both along with the body's frame.
    return turn * Matrix4::Translation(position) * frame;
}

Vector3 HCamera::GetEye(double t) const {
    return Matrix4::TransformPoint(Vector3(), GetMatrix(t, false));
}

Vector3 HCamera::GetViewDirection(double t) const {
    return Matrix4::TransformDirection(Vector3(1, 0, 0), GetMatrix(t, false));
}

// Moves the camera only; the stored direction stays as it is.
void HCamera::SetWorldPosition(const Vector3& world, double t) {
    position = Matrix4::TransformPoint(world, Matrix4::Inverse(GetMatrix(t, true)));
}

void HCamera::SetTraceBody(int bodyId, double t) {
    // The eye and the view must be read before the body changes, because GetMatrix depends on it;
    // PlaceInFrame then works with the frame of the new body.
    const Vector3 eye = GetEye(t), view = GetViewDirection(t);
    traceBodyId = bodyId;
    PlaceInFrame(eye, view, t);
}

void HCamera::SetType(int newType, double t) {
    // Read under the old type for the same reason: the type decides which frame GetMatrix uses.
    const Vector3 eye = GetEye(t), view = GetViewDirection(t);
    type = newType;
    PlaceInFrame(eye, view, t);
}

void HCamera::PlaceInFrame(const Vector3& eye, const Vector3& view, double t) {
    // Uses the frame alone, not the pose, since position and direction are themselves what the
    // pose is built from.
    const Matrix4 toFrame = Matrix4::Inverse(GetMatrix(t, true));
    position = Matrix4::TransformPoint(eye, toFrame);
    direction = Matrix4::TransformDirection(view, toFrame);
}

// Either pointer may be null. The yaw lies within -pi to pi and the pitch within -pi/2 to pi/2;
// the direction (0, 1, 1) gives pi/2 and pi/4.
void HCamera::GetAngle(double* yaw, double* pitch) const {
    const Vector3 d = Vector3::Normalized(direction);
    if (yaw) *yaw = std::atan2(d.y, d.x);
    if (pitch) *pitch = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
}

void HCamera::SetAngle(double yaw, double pitch, bool snap) {
    if (snap) {
        yaw = SnapToStep(yaw, g_theme.GetSnapAngle());
        pitch = SnapToStep(pitch, g_theme.GetSnapAngle());
    }
    direction = DirectionOf(yaw, pitch);
}

// Unlike SetType this keeps no world pose: the new values are read in whatever frame the trace
// body and the new type give.
void HCamera::SetParams(double start, const Vector3& at, double yaw, double pitch, int newType) {
    startTime = start;
    position = at;
    direction = DirectionOf(yaw, pitch);
    type = newType;
}
