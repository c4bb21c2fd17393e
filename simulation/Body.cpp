// Body: the recorded states, the integration step and the initial-state accessors of a rigid body.
#include "simulation/Body.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "geometry/Log.h"
#include "geometry/Clamp.h"

namespace {

// The lower limits are above zero, so a friction of 0 is stored as 0.001. The unset marker of the
// dynamic values bypasses these limits because the Unset methods write it directly.
constexpr double kMinFriction = 0.001, kMaxFriction = 20;
constexpr double kMinAdhesion = 0.01, kMaxAdhesion = 20;

// The nine values are given row by row. For r = (0, 0, 1) and a = (1, 0, 0) the product is (0, 1,
// 0), which is r x a.
Matrix3 CrossMatrix(const Vector3& r) {
    return {0, -r.z, r.y, r.z, 0, -r.x, -r.y, r.x, 0};
}

}  // namespace

Body::Body(SimulationClock* owner) : simulation(owner) {
    // Key 0 is published only once it exists. After a failure the published count stays 0, and
    // GetState answers with the current state instead of indexing the table.
    if (keys.SetSize(1)) {
        PublishKeyCount(1);
    } else {
        Log(L"... Body::Body failed");
    }
}

Body::~Body() = default;

void Body::AddConstraints(Array<Constraint>&) {}

void Body::UpdateDependencies(Body*, bool, bool) {}

BodyKey Body::GetState(double t) const {
    // The count is loaded once, so the clamping below and the key reads use the same limit even if
    // the worker publishes more keys meanwhile.
    int count = GetPublishedKeyCount();
    if (count == 0 || t <= kBodyUnset) return CurrentState();
    // Following the parent takes precedence over the kinematic sequence. When neither gives a
    // state, a negative time falls through to the recorded keys.
    if (t < 0) {
        if (parent && FollowsParent()) return FollowParent(t);
        if (auto sample = KinematicSegment::Evaluate(segments, t)) return KinematicState(t, *sample);
    }
    double f = 0;
    int k = simulation ? simulation->KeyFromTime(t, &f) : 0;
    // Interpolation needs keys k and k + 1. With 5 published keys, k = 4 becomes k = 3 with f = 1,
    // which yields key 4.
    if (k > count - 2) {
        k = count - 2;
        f = 1;
    }
    // This also catches the single-key case: count 1 and k = 0 give k = -1 above, which is brought
    // back to 0 here.
    if (k < 0) {
        k = 0;
        f = 0;
    }
    if (count == 1) return keys[0];
    return BodyKey::Interpolate(keys[k], keys[k + 1], f);
}

BodyKey Body::CurrentState() const {
    BodyKey state;
    state.distance = distance;
    state.position = position;
    state.orientation = orientation;
    state.linearVelocity = linearVelocity;
    state.angularVelocity = angularVelocity;
    return state;
}

// The body keeps the pose relative to its parent that the two have at time 0.
BodyKey Body::FollowParent(double t) const {
    BodyKey p = parent->GetState(t);
    BodyKey p0 = parent->GetState(0);
    // The turn the parent makes between time 0 and t; the conjugate undoes a unit quaternion's
    // rotation.
    Quaternion turn = p.orientation * Quaternion::Conjugate(p0.orientation);
    BodyKey state = p;
    // The offset from the parent at time 0 turns with it. With the parent at x = 10 and the body
    // at x = 8 at time 0, a parent at x = -5 without a turn puts the body at x = -7.
    state.position = p.position + Quaternion::Rotate(turn, keys[0].position - p0.position);
    state.orientation = Quaternion::Normalize(turn * keys[0].orientation);
    return state;
}

// The rotation must come first, as the other four matrices are computed from it. The world inertia
// also depends on massProperties, so a new mass or inertia reaches it the next time this runs.
void Body::UpdateDerivedState() {
    rotation = Quaternion::ToMatrix3(orientation);
    rotationTransposed = Matrix3::Transposed(rotation);
    rotationInverse = Matrix3::Inverse(rotation);
    worldInertia = rotation * massProperties.inertia * rotationTransposed;
    inverseWorldInertia = Matrix3::Inverse(worldInertia);
}

void Body::ResetToTime(double t) {
    // One key is enough for a fixed body, for a body without a simulation and for a run of fewer
    // than two keys.
    int n = 1;
    if (!IsFixed() && simulation && simulation->GetNumKeys() >= 2) n = simulation->GetNumKeys();
    // Readers never index a key that is about to be dropped.
    if (n < GetPublishedKeyCount()) PublishKeyCount(n);
    if (!keys.SetSize(n)) {
        Log(L"... Body::ResetToTime failed");
        return;
    }
    StoreValidUntil(t);
    int k = simulation ? simulation->KeyFromTime(t) : 0;
    // Steps back one key so that the run resumes from a state before t. If t falls on key 5, key 4
    // is restored and 5 keys are published; recording key 5 then publishes 6.
    int j = k > 1 ? k - 1 : 0;
    if (j >= keys.Count() - 1) j = keys.Count() - 1;
    // The keys after j belong to the evaluation that follows and are published as it records them.
    PublishKeyCount(j + 1);
    RestoreState(keys[j]);
}

void Body::RestoreState(const BodyKey& state) {
    distance = state.distance;
    position = state.position;
    orientation = state.orientation;
    linearVelocity = state.linearVelocity;
    angularVelocity = state.angularVelocity;
    UpdateDerivedState();
    // Loads summed before the restore belong to another state and would otherwise leak into the
    // next step.
    force.SetZero();
    torque.SetZero();
}

void Body::RecordKey() {
    if (!simulation) return;
    int k = simulation->GetKey();
    // Key 0 belongs to the initial-state setters and is never overwritten here. The upper bound
    // also makes this a no-op for a fixed body, whose table holds one key.
    if (k < 1 || k >= keys.Count()) return;
    BodyKey* slot = keys.Slot(k);
    if (!slot) {
        Log(L"... Body::RecordKey failed");
        simulation->EndRun();
        return;
    }
    BodyKey& key = *slot;
    key.time = simulation->GetTime();
    key.distance = distance;
    key.position = position;
    key.orientation = orientation;
    key.linearVelocity = linearVelocity;
    key.angularVelocity = angularVelocity;
    key.flag = 0;
    // Publishing comes last: the release store guarantees that a reader who sees the new count
    // also sees the finished key.
    PublishKeyCount(k + 1);
}

void Body::ComputeForces() {
    // Added to the torque already summed, so it must run before Integrate uses and clears it. With
    // inertia (1, 2, 3) and angular velocity (1, 1, 0), unrotated, it contributes (0, 0, -1); spin
    // about a principal axis contributes nothing.
    torque -= Vector3::Cross(angularVelocity, Matrix3::Transform(worldInertia, angularVelocity));
}

void Body::Integrate() {
    double dt = simulation ? simulation->GetIntegrationStep() : 0;
    linearVelocity += force * (dt * massProperties.InverseMass());
    angularVelocity += Matrix3::Transform(inverseWorldInertia, torque) * dt;
    Vector3 move = linearVelocity * dt;
    distance += Vector3::Length(move);
    position += move;
    Quaternion rate = Quaternion::Derivative(angularVelocity, orientation);
    // Adding the derivative pulls the quaternion off unit length, so it is normalised before the
    // rotation matrices are rebuilt from it.
    orientation = Quaternion::Normalize({orientation.x + dt * rate.x, orientation.y + dt * rate.y,
                                         orientation.z + dt * rate.z, orientation.w + dt * rate.w});
    UpdateDerivedState();
    force.SetZero();
    torque.SetZero();
}

void Body::EvalKinematics(bool updateSimulation) {
    KinematicSegment::Build(segments, initialSpeed);
    if (updateSimulation && simulation) simulation->UpdateMinTime();
}

void Body::SetMass(double mass) {
    // Replaces an inertia given earlier through SetInertia, so a custom inertia has to be set
    // after the mass and the size.
    massProperties.SetBox(mass, GetSize());
}

void Body::SetSize(const Vector3& size) {
    // The mesh is scaled first because GetSize below must already report the new size.
    MeshBase::SetSize(size);
    massProperties.SetBox(massProperties.mass, GetSize());
}

Matrix4 Body::GetTransform(double time) const {
    BodyKey state = GetState(time);
    // Matrix4 products apply from left to right here, while the body's rotation matrix multiplies
    // points from the left; the transpose converts between the two conventions.
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(state.orientation));
    return modelMatrix * Matrix4::FromRotation(turn, 0, 0, 0) * Matrix4::TranslationV(state.position);
}

void Body::SetInertia(const Vector3& diagonal) {
    massProperties.Set(massProperties.mass, diagonal, Vector3());
}

Vector3 Body::GetInertia() const {
    const Matrix3& i = massProperties.inertia;
    return {i.m[0], i.m[4], i.m[8]};
}

Vector3 Body::GetInertiaTotal() const {
    // The qualified call skips virtual dispatch, so an override of GetInertia in a derived body
    // does not change this result.
    return Body::GetInertia();
}

void Body::ApplyImpulse(const Vector3& impulse, const Vector3& point) {
    // Acts at once, without a time step: 1000 N s on 2000 kg adds 0.5 m/s. An impulse whose line
    // passes through the centre of mass adds no spin.
    linearVelocity += impulse * massProperties.InverseMass();
    angularVelocity += Matrix3::Transform(inverseWorldInertia, Vector3::Cross(point - position, impulse));
}

Vector3 Body::GetPointVelocity(const Vector3& point) const {
    return linearVelocity + Vector3::Cross(angularVelocity, point - position);
}

double Body::GetKineticEnergy(const Vector3& velocity, const Vector3& omega) const {
    // The velocities come from the caller but the world inertia is that of the current
    // orientation, so energies of different velocities can be compared without changing the body.
    return 0.5 * (massProperties.mass * Vector3::Dot(velocity, velocity) +
                  Vector3::Dot(omega, Matrix3::Transform(worldInertia, omega)));
}

void Body::AddForceAtPoint(const Vector3& f, const Vector3& point) {
    force += f;
    torque += Vector3::Cross(point - position, f);
}

Vector3 Body::LocalToWorld(const Vector3& point) const {
    return Matrix3::Transform(rotation, point) + position;
}

Vector3 Body::LocalPointVelocity(const Vector3& point) const {
    // The rotated point is already the arm from the centre of mass, so no position is subtracted
    // as in GetPointVelocity.
    return linearVelocity + Vector3::Cross(angularVelocity, Matrix3::Transform(rotation, point));
}

Vector3 Body::GetInitialPosition() const {
    return keys.Count() > 0 ? keys[0].position : Vector3();
}

void Body::SetInitialPosition(const Vector3& p) {
    if (keys.Count() > 0) keys.Initial().position = p;
    EvalKinematics(true);
}

Vector3 Body::GetInitialRotation() const {
    return keys.Count() > 0 ? Quaternion::ToEuler(keys[0].orientation) : Vector3();
}

void Body::SetInitialRotation(const Vector3& eulerAngles) {
    SetInitialRotationQ(Quaternion::FromEuler(eulerAngles));
}

Quaternion Body::GetInitialRotationQ() const {
    return keys.Count() > 0 ? keys[0].orientation : Quaternion();
}

void Body::SetInitialRotationQ(const Quaternion& q) {
    if (keys.Count() > 0) {
        // The orientation is stored first because GetInitialLinearVelocity reads it back from key
        // 0. Both velocities are kept in the initial frame and so turn with the body: direction x
        // at 20 m/s becomes (0, 20, 0) after a quarter turn about z.
        keys.Initial().orientation = q;
        keys.Initial().linearVelocity = GetInitialLinearVelocity();
        keys.Initial().angularVelocity = Matrix3::Transform(Quaternion::ToMatrix3(q), initialAngularVelocity);
    }
    EvalKinematics(true);
}

Matrix3 Body::InitialRotationMatrix() const {
    return Quaternion::ToMatrix3(Quaternion::FromEuler(GetInitialRotation()));
}

void Body::RefreshInitialLinearVelocity() {
    if (keys.Count() > 0) keys.Initial().linearVelocity = GetInitialLinearVelocity();
}

Vector3 Body::GetInitialLinearVelocity() const {
    return GetInitialLinearVelocityDir() * initialSpeed;
}

void Body::SetInitialLinearVelocity(const Vector3& v) {
    double speed = Vector3::Length(v);
    if (speed > 0) {
        // The inverse rotation undoes the one GetInitialLinearVelocityDir applies. Without any
        // rotation, (3, 4, 0) is stored as direction (0.6, 0.8, 0) and speed 5.
        initialVelocityDir =
            Vector3::Normalized(Matrix3::Transform(Matrix3::Inverse(InitialRotationMatrix()), v));
        initialSpeed = speed;
    } else {
        // The direction survives a zero velocity, so a speed set later still has a heading to act
        // along.
        initialSpeed = 0;
    }
    RefreshInitialLinearVelocity();
    EvalKinematics(true);
}

Vector3 Body::GetInitialLinearVelocityDir() const {
    return Vector3::Normalized(Matrix3::Transform(InitialRotationMatrix(), initialVelocityDir));
}

void Body::SetInitialLinearVelocityDir(const Vector3& d) {
    // A zero vector has no direction and leaves the stored one as it was.
    if (Vector3::Length(d) > 0) {
        initialVelocityDir =
            Vector3::Normalized(Matrix3::Transform(Matrix3::Inverse(InitialRotationMatrix()), d));
        RefreshInitialLinearVelocity();
    }
    EvalKinematics(true);
}

void Body::SetInitialLinearVelocitySize(double speed) {
    initialSpeed = speed;
    RefreshInitialLinearVelocity();
    EvalKinematics(true);
}

VelocityAngles Body::GetInitialLinearVelocityAngle() const {
    Vector3 d = GetInitialLinearVelocityDir();
    // The horizontal length is never negative, which keeps the pitch within a quarter turn either
    // way. The direction (0, 0.6, 0.8) gives a heading of pi/2 and a pitch of about 0.927.
    return {std::atan2(d.y, d.x), std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y))};
}

void Body::SetInitialLinearVelocityAngle(double heading, double pitch) {
    SetInitialLinearVelocityDir(Vector3::Normalized(
        {std::cos(heading) * std::cos(pitch), std::sin(heading) * std::cos(pitch), std::sin(pitch)}));
}

Vector4 Body::GetInitialLinearVelocity4() const {
    return {initialVelocityDir.x, initialVelocityDir.y, initialVelocityDir.z, initialSpeed};
}

void Body::SetInitialLinearVelocity4(const Vector4& directionAndSpeed) {
    if (directionAndSpeed.w > 0) {
        // Taken as given, in the initial frame and without scaling to unit length;
        // GetInitialLinearVelocityDir normalises it when it is read.
        initialVelocityDir = {directionAndSpeed.x, directionAndSpeed.y, directionAndSpeed.z};
        initialSpeed = directionAndSpeed.w;
    } else {
        initialSpeed = 0;
    }
    RefreshInitialLinearVelocity();
    EvalKinematics(true);
}

void Body::SetInitialAngularVelocity(const Vector3& omega) {
    initialAngularVelocity = omega;
    // Key 0 holds the world-frame value, while the field keeps the initial-frame one so that
    // SetInitialRotationQ can turn it again.
    if (keys.Count() > 0) keys.Initial().angularVelocity = Matrix3::Transform(InitialRotationMatrix(), omega);
}

void Body::SetStaticFriction(double mu) {
    staticFriction = ClampToRange(mu, kMinFriction, kMaxFriction);
}
void Body::SetStaticRestitution(double e) {
    staticRestitution = ClampToRange(e, 0, 1);
}
void Body::SetDynamicFriction(double mu) {
    dynamicFriction = ClampToRange(mu, kMinFriction, kMaxFriction);
}
void Body::SetDynamicRestitution(double e) {
    dynamicRestitution = ClampToRange(e, 0, 1);
}
void Body::SetAdhesion(double value) {
    adhesion = ClampToRange(value, kMinAdhesion, kMaxAdhesion);
}

void Body::SetName(const wchar_t* text) {
    if (!text) return;
    std::wcsncpy(name, text, kNameCapacity - 1);
    // wcsncpy writes no terminator when the text has 99 or more characters, so the last element is
    // set explicitly.
    name[kNameCapacity - 1] = L'\0';
}

// For M = 3 E and r = (2, 0, 0) the result is diag(0, 12, 12): a point mass of 3 has no inertia
// about the axis it lies on.
Matrix3 ArmInertiaMatrix(const Matrix3& m, const Vector3& r) {
    Matrix3 c = CrossMatrix(r);
    return c * Matrix3::Transposed(m) * Matrix3::Transposed(c);
}
