// DampedWheel: the suspension and tyre forces of one wheel per step, and its tyre track.
#include "vehicles/DampedWheel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "geometry/Matrix3.h"
#include "geometry/VectorMath.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"
#include "views/Theme.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Bounds of the spring force (in units of the static load) and of the normal force.
constexpr double kSpringForceLimit = 5;
constexpr double kNormalForceLimit = 20;
// A ground normal this close to horizontal carries no wheel.
constexpr double kVerticalFace = 1e-6;
constexpr double kMinSlipDivisor = 1e-6;
// ABS keeps at least this share of the friction limit for braking.
constexpr double kAbsMinBraking = 0.1;
// Sliding points closer than this to the last point of an open run are not recorded.
constexpr double kTraceSpacing = 0.2;

// Velocity of the body's material point at world point p, in the body frame.
Vector3 GetLocalPointVelocity(const Body& body, const Vector3& p) {
    return Matrix3::TransformTransposed(body.rotation, body.GetPointVelocity(p));
}

}  // namespace

double AcuteAngle(double a) {
    double folded = std::fabs(std::fmod(a, kTwoPi));
    return folded > std::numbers::pi / 2 ? std::numbers::pi - folded : folded;
}

// What the tyre forces of one contact are computed from.
struct DampedWheel::Contact {
    double normal;      // N
    double slip;        // alpha in [-pi, pi]
    double acuteSlip;   // alpha_a in [0, pi / 2]
    double friction;    // mu
    double limit;       // F_max
};

DampedWheel::DampedWheel(Simulation* simulation_, Car* car_, const Vector3& mountPoint_, double restDistance_,
                         double staticLoad_, double stiffnessFactor, double dampingFactor, double travelMin_,
                         double travelMid_, double travelMax_, double radius_, double width_)
    : simulation(simulation_),
      car(car_),
      mountPoint(mountPoint_),
      restDistance(restDistance_),
      staticLoad(staticLoad_),
      brakingLoad(staticLoad_),
      travelMin(travelMin_),
      travelMid(travelMid_),
      travelMax(travelMax_),
      radius(radius_),
      width(width_) {
    double g = simulation ? simulation->GetGravity() : 9.80665;
    stiffness = g != 0 ? staticLoad / g * stiffnessFactor : 0;
    damping = g != 0 ? staticLoad / g * dampingFactor : 0;
    history.SetSize(1, false);
    history[0] = WheelState();
    publishedStates.store(1, std::memory_order_release);
    InitMesh();
}

void DampedWheel::ComputeForces() {
    if (!car) return;
    absPhase ^= 1;
    double dt = simulation ? simulation->GetIntegrationStep() : 0;
    spinAngle = std::fmod(spinAngle + dt * spinRate, kTwoPi);
    Vector3 mount = car->LocalToWorld(mountPoint + mountOffset);
    Vector3 down = Matrix3::Transform(car->rotation, {0, 0, -1});
    Constraint hit(kConstraintContact, car->GetAdhesion());
    Vector3 start = mount + down * (travelMin + restDistance);
    if (!CastGround(start, down * (travelMax - travelMin), hit) || !ApplyContact(mount, down, hit))
        ClearContact();
}

bool DampedWheel::CastGround(const Vector3& start, const Vector3& vector, Constraint& hit) const {
    return simulation && simulation->RayCastFixedBodies(start, vector, &hit, true, true);
}

bool DampedWheel::ApplyContact(const Vector3& mount, const Vector3& down, const Constraint& hit) {
    double x = travelMin + (travelMax - travelMin) * hit.distance;
    travel = x;
    if (x < travelMin || x > travelMax) return false;
    double load = staticLoad;
    // Beyond travelMid the spring works at twice its rate; e is continuous there.
    double e = x >= travelMid ? x : 2 * x - travelMid;
    double spring = std::min(std::max(stiffness * e, -kSpringForceLimit * load), kSpringForceLimit * load);
    if (spring > load) return false;  // lifted off: the spring is longer than relaxed

    Vector3 contact = mount + down * (x + restDistance);
    Vector3 vc = GetLocalPointVelocity(*car, contact);
    double suspension = std::min(std::max(load - spring - damping * vc.z, 0.0), kNormalForceLimit * load);
    if (radius > 0) {
        double share = brakeMode ? std::max(1 - brakeRatio, 0.0) : 1 / (1 + brakeRatio);
        spinRate = vc.x * share / radius;
    }

    // Rolling and lateral directions on the ground; both have the length of the sine between the wheel
    // axis and the normal.
    Vector3 axis = Matrix3::Transform(car->rotation, {-std::sin(steer), std::cos(steer), 0});
    const Vector3& n = hit.normal;
    Vector3 rolling = Vector3::Cross(axis, n);
    Vector3 lateral = Vector3::Cross(n, rolling);
    if (std::fabs(n.z) < kVerticalFace) return false;
    // With the previous step's tyre forces the vertical part of the whole tyre force is the suspension's.
    double normal = (suspension - longitudinalForce * rolling.z - lateralForce * lateral.z) / n.z;
    normal = std::min(std::max(normal, 0.0), kNormalForceLimit * load);

    Contact c;
    c.normal = normal;
    c.slip = WrapAngle(std::atan2(vc.y, vc.x) - steer);
    c.acuteSlip = AcuteAngle(c.slip);
    c.friction = hit.friction;
    Vector3 vw = car->GetPointVelocity(contact);
    double u0 = Vector3::Dot(rolling, vw), u1 = Vector3::Dot(lateral, vw);
    double g = simulation->GetGravity(), dt = simulation->GetIntegrationStep();
    // The force that stops the contact's motion on the ground within one step for the mass N / (g n_z).
    double stop = std::sqrt(u0 * u0 + u1 * u1) * normal / (g * n.z * dt);
    c.limit = c.friction * std::min(normal, stop);
    TyreForces(c);

    Vector3 total = n * normal + rolling * longitudinalForce + lateral * lateralForce;
    car->AddForceAtPoint(total, contact);
    friction = c.friction;
    normalForce = normal;
    double tyre = std::sqrt(longitudinalForce * longitudinalForce + lateralForce * lateralForce);
    AddTracePoint(contact, n, tyre >= c.friction * g_theme.GetVisibleTrack() * normal, true);
    return true;
}

// Brake mode never leaves a force beyond the friction limit: at standstill (limit 0) the anti-lock
// branch gives no force either, instead of keeping the linear lateral force. Drive mode is bounded by
// mu N only, so that a car can start from standstill.
void DampedWheel::TyreForces(const Contact& c) {
    double sF = brakeMode ? (std::fabs(c.slip) > std::numbers::pi / 2 ? 1.0 : -1.0) : (backward ? -1.0 : 1.0);
    double sL = c.slip < 0 ? 1.0 : -1.0;
    double ratio = brakeMode ? brakeRatio : std::min(brakeRatio, c.friction);
    double fx = sF * ratio * c.normal;
    double q = std::min(c.acuteSlip / std::max(c.friction * maxSlip, kMinSlipDivisor), 1.0);
    double fy = sL * q * c.friction * c.normal;
    double limit2 = c.limit * c.limit;
    if (fx * fx + fy * fy > limit2) {
        if (brakeMode && absOn && absPhase == 0) {
            fx = sF * std::sqrt(std::max(limit2 - fy * fy, 0.0));
            if (std::fabs(fx) <= kAbsMinBraking * c.limit) {
                fx = sF * kAbsMinBraking * c.limit;
                fy = sL * std::sqrt(std::max(limit2 - fx * fx, 0.0));
            }
        } else {
            fy = sL * std::sqrt(std::max(limit2 - fx * fx, 0.0));
        }
    }
    if (brakeMode && std::fabs(fx) > std::cos(c.acuteSlip) * c.limit) {
        // Locked: the wheel slides along its velocity.
        fx = sF * std::cos(c.acuteSlip) * c.limit;
        fy = sL * std::sin(c.acuteSlip) * c.limit;
    }
    longitudinalForce = fx;
    lateralForce = fy;
}

void DampedWheel::ClearContact() {
    travel = stiffness > 0 ? std::min(staticLoad / stiffness, travelMax) : 0;
    normalForce = 0;
    longitudinalForce = 0;
    lateralForce = 0;
    friction = 0;
    AddTracePoint({}, {}, false, false);
}

// Every append happens under the simulation's lock, held exclusively, so a host reader holding it shared
// never sees the array move or its count change.
void DampedWheel::AddTracePoint(const Vector3& point, const Vector3& normal, bool sliding, bool endPoint) {
    const TracePoint* last = trace.Count() > 0 ? &trace[trace.Count() - 1] : nullptr;
    bool open = last && last->brk == 0;
    if (sliding && open && Vector3::Distance(last->point, point) < kTraceSpacing) return;
    if (!sliding && !open) return;
    double now = simulation ? simulation->GetTime() : 0;
    std::unique_lock<std::shared_mutex> lock;
    if (simulation) lock = std::unique_lock(simulation->Contacts().Lock());
    if (sliding) {
        trace.Append({now, point, normal, 0});
        return;
    }
    if (endPoint && !trace.Append({now, point, normal, 0})) return;
    trace.Append({now, point, normal, 1});
}

bool DampedWheel::CopyTrace(Array<TracePoint>& out) const {
    std::shared_lock<std::shared_mutex> lock;
    if (simulation) lock = std::shared_lock(simulation->Contacts().Lock());
    return out.Assign(trace);
}

int DampedWheel::GetTraceCount() const {
    std::shared_lock<std::shared_mutex> lock;
    if (simulation) lock = std::shared_lock(simulation->Contacts().Lock());
    return trace.Count();
}
