// CarTrailer: a car coupled to a leader as its trailer: the leader chain, hitch and coupling points, the
// hitch joints handed to the contact solver, the drawbar of a steered trailer and placing on the leader.
#include <cmath>

#include "geometry/Log.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

namespace {

// Coupled by a two-axis joint with angle limits, by a point joint, and through a drawbar body.
constexpr int32_t kSemiTrailer = 2;
constexpr int32_t kCentreAxleTrailer = 3;
constexpr int32_t kSteeredTrailer = 4;
// A leader chain longer than this is walked no further when the car has no simulation to count.
constexpr int kChainBoundWithoutSimulation = 1 << 16;
// The drawbar's mass as a share of the trailer's own mass, and its size across (the width is the car's).
constexpr double kDrawbarMassShare = 0.05;
constexpr double kDrawbarThickness = 0.1;

Vector3 ToWorld(const BodyKey& state, const Vector3& p) {
    return Quaternion::Rotate(state.orientation, p) + state.position;
}

Vector3 ToBody(const Body& body, const Vector3& world) {
    return Matrix3::TransformTransposed(body.rotation, world - body.position);
}

// The joint frames of a two-axis hitch: angle 0 about axis 0 of A, angle 1 about axis 1 of B, both 0
// when the two bodies are aligned.
void SetHitchAxes(Constraint& joint, const Vector3& axis0, const Vector3& axis1, const double limits[4]) {
    joint.axisA = axis0;
    joint.axisB = axis1;
    joint.referenceA = Quaternion::FromMatrix3(FrameFromAxes(axis0, axis1));
    joint.referenceB = Quaternion::FromMatrix3(FrameFromAxes(axis1, axis0));
    joint.SetLimits(limits[0], limits[1], limits[2], limits[3]);
}

}  // namespace

Car* Car::GetLeader() const {
    if (!leader || IsDisabled() || leader->IsDisabled()) return nullptr;
    return leader.Get();
}

Car* Car::GetTrailer() const {
    try {
        Simulation* owner = Owner();
        if (!owner) return nullptr;
        for (const RefPtr<Body>& body : owner->Bodies()) {
            if (!body || body->GetType() != kBodyType) continue;
            Car* car = static_cast<Car*>(body.Get());
            if (car->GetLeader() == this) return car;
        }
        return nullptr;
    } catch (...) {
        Log(L"... Car::GetTrailer failed");
        return nullptr;
    }
}

// The stored references are walked, disabled cars included, so that a cycle through a car that is
// disabled now is refused as well; the walk ends after as many links as there are bodies.
bool Car::IsLeader(const Car* car) const {
    try {
        if (!car) return false;
        Simulation* owner = Owner();
        int bound = owner ? owner->Bodies().Count() + 1 : kChainBoundWithoutSimulation;
        const Car* link = leader.Get();
        for (int n = 0; link && n < bound; ++n, link = link->leader.Get())
            if (link == car) return true;
        return false;
    } catch (...) {
        Log(L"... Car::IsLeader failed");
        return false;
    }
}

void Car::SetLeader(Car* newLeader) {
    StopEvaluation();
    try {
        Simulation* owner = Owner();
        if (owner && leader) owner->RemoveNoCollisionPair({this, leader.Get()});
        if (newLeader == this || (newLeader && newLeader->IsLeader(this))) newLeader = nullptr;
        leader = newLeader;
        if (owner && leader && !collidesWithLeader) owner->AddNoCollisionPair({this, leader.Get()});
    } catch (...) {
        Log(L"... Car::SetLeader failed");
    }
}

void Car::CoupleTo(Body* body) {
    if (!body)
        SetLeader(nullptr);
    else if (body->GetType() == kBodyType)
        SetLeader(static_cast<Car*>(body));
}

// (h0, h3, h2 - cog) from the reference point; a steered trailer's from the centre of axle 1, turned by
// the drawbar's angle.
Vector3 Car::GetHitchPoint(double t, double steering) const {
    BodyKey state = GetState(t);
    const Vector3& c = massProperties.centreOffset;
    Vector3 p{hitch[0], hitch[3], hitch[2] - cogHeight};
    if (carType == kSteeredTrailer) {
        double angle = steering == kBodyUnset ? GetAxleSteering(1, t) : steering;
        double x1 = wheels.Count() > 0 ? wheels[0]->mountPoint.x : 0;
        p = Vector3{p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle),
                    p.z} +
            Vector3{x1, 0, 0};
    }
    return ToWorld(state, p + Vector3{c.x, 0, 0});
}

// h1 behind the leader's rear end (its front end, x1 + c.x + overhang ahead of its centre of mass, less
// its length), h4 across and at the hitch height.
Vector3 Car::GetCouplingPoint(double t) const {
    try {
        const Car* l = GetLeader();
        if (!l) return GetHitchPoint(t);
        double x1 = l->wheels.Count() > 0 ? l->wheels[0]->mountPoint.x : 0;
        Vector3 p{x1 + l->massProperties.centreOffset.x + l->overhang - l->size.x - hitch[1], hitch[4],
                  hitch[2] - l->cogHeight};
        return ToWorld(l->GetState(t), p);
    } catch (...) {
        return GetHitchPoint(t);
    }
}

bool Car::HasHitchedLeader() const {
    return GetLeader() && !hitchReleased;
}

bool Car::IsSteeredTrailerWithLeader() const {
    return carType == kSteeredTrailer && GetLeader();
}

// In an incremental evaluation a pair of which one has keys beyond now is not joined again: its motion
// is taken as recorded.
void Car::AddConstraints(Array<Constraint>& pool) {
    Car* l = GetLeader();
    if (!l || hitchReleased) return;
    Simulation* owner = Owner();
    if (owner && owner->IsIncremental()) {
        double now = owner->GetTime();
        if (!(validUntil <= now && l->validUntil <= now)) return;
    }
    Vector3 coupling = GetCouplingPoint(kBodyUnset);
    if (carType == kSemiTrailer || carType == kCentreAxleTrailer) {
        Constraint joint(carType == kSemiTrailer ? kConstraintTwoAxisJoint : kConstraintPointJoint);
        joint.bodyA = this;
        joint.bodyB = l;
        joint.anchorA = ToBody(*this, GetHitchPoint(kBodyUnset));
        joint.anchorB = ToBody(*l, coupling);
        if (carType == kSemiTrailer) SetHitchAxes(joint, {0, -1, 0}, {0, 0, 1}, hitchLimits);
        pool.Append(joint);
    } else if (carType == kSteeredTrailer) {
        Constraint joint(kConstraintPointJoint);
        joint.bodyA = l;
        joint.bodyB = drawbar.Get();
        joint.anchorA = ToBody(*l, coupling);
        joint.anchorB = {hitch[0], hitch[3], 0};
        pool.Append(joint);
        joint.type = kConstraintTwoAxisJoint;
        joint.bodyA = this;
        joint.anchorA = ToBody(*this, drawbar->position);
        joint.anchorB = {};
        SetHitchAxes(joint, {0, 0, -1}, {0, 1, 0}, hitchLimits);
        pool.Append(joint);
        drawbar->islandMark = 0;
    }
}

// The drawbar starts at the centre of axle 1 at hitch height, turned by the initial angle.
void Car::ResetDrawbar(double t) {
    if (simulation && simulation->KeyFromTime(t) <= 1) {
        Body& bar = *drawbar;
        bar.massProperties.SetBox(kDrawbarMassShare * ownMass, {kDrawbarThickness, size.y, kDrawbarThickness});
        bar.ResetToTime(0);
        double x1 = wheels.Count() > 0 ? wheels[0]->mountPoint.x : 0;
        Vector3 axleCentre{x1 + massProperties.centreOffset.x, 0, hitch[2] - cogHeight};
        bar.position = GetInitialPosition() + Matrix3::Transform(rotation, axleCentre);
        bar.orientation = Quaternion::FromEulerAngles(0, 0, steeredTrailerInitialAngle) * orientation;
        bar.linearVelocity = linearVelocity;
        bar.angularVelocity.SetZero();
        bar.force.SetZero();
        bar.torque.SetZero();
        bar.UpdateDerivedState();
    } else {
        drawbar->ResetToTime(t);
    }
    SteerByDrawbar();
}

// Axle 1 takes the drawbar's yaw relative to the car.
void Car::SteerByDrawbar() {
    Quaternion relative = drawbar->orientation * Quaternion::Conjugate(orientation);
    SteerAxle(1, Quaternion::ToEuler(relative).z, false);
}

void Car::Integrate() {
    Body::Integrate();
    if (!IsSteeredTrailerWithLeader()) return;
    drawbar->Integrate();
    if (!hitchReleased) SteerByDrawbar();
}

void Car::UpdateDependencies(Body* other, bool propagate, bool place) {
    StopEvaluation();
    try {
        if (place && GetLeader()) PlaceOnLeader(other);
        if (propagate)
            if (Car* trailer = GetTrailer()) trailer->UpdateDependencies(this, propagate, true);
    } catch (...) {
        Log(L"... Car::UpdateDependencies failed");
    }
}

// The trailer is levelled to its heading, moved so that its hitch point meets the leader's coupling point
// in the ground plane, laid on the ground and given the leader's speed along its own heading. A steered
// trailer asked for itself first turns its drawbar towards the coupling point.
void Car::PlaceOnLeader(Body* other) {
    Vector3 angles = GetInitialRotation();
    SetInitialRotation({0, 0, angles.z});
    orientation = GetInitialRotationQ();
    UpdateDerivedState();
    Vector3 coupling = GetCouplingPoint(0);
    double steering = kBodyUnset;
    if (carType == kSteeredTrailer && other == this) {
        double x1 = wheels.Count() > 0 ? wheels[0]->mountPoint.x : 0;
        Vector3 axleCentre = GetInitialPosition() + Matrix3::Transform(
                                                        rotation, {x1 + massProperties.centreOffset.x, 0, hitch[2] - cogHeight});
        Vector3 d = Matrix3::TransformTransposed(rotation, coupling - axleCentre);
        steering = std::atan2(d.y, d.x) - std::atan2(hitch[3], hitch[0]);
        steeredTrailerInitialAngle = steering;
    }
    Vector3 h = GetHitchPoint(0, steering);
    SetInitialPosition(GetInitialPosition() + Vector3{coupling.x - h.x, coupling.y - h.y, 0});
    ToPlane();
    Vector3 forward = Matrix3::Transform(rotation, {1, 0, 0});
    Vector3 leaderVelocity = leader->GetInitialLinearVelocity();
    SetInitialLinearVelocity(forward * Vector3::Dot(forward, leaderVelocity));
    SetInitialAngularVelocity({});
}
