// Impulse: the collision impulse with restitution and friction, and the EES split of the lost energy.
#include "simulation/Impulse.h"

#include <algorithm>
#include <cmath>

#include "geometry/MeshQueries.h"
#include "geometry/VectorMath.h"
#include "simulation/CollisionPair.h"

namespace {

// Relative speeds at or below this, m/s, are rounding residue (two bodies moving on together after a
// plastic impact), not an approach: they give no impulse, so they make no contact that would take the
// order of the pair's next real contact.
constexpr double kNoRelativeSpeed = 1e-9;

// How far along the crush direction the contact point may lie inside a body's box: the ray starts this
// far outside.
constexpr double kCrushRayLength = 1000;

// The body's share of the effective inverse mass at arm r: how its point at r answers an impulse there.
Matrix3 InverseMassAt(const Body& body, const Vector3& r) {
    Matrix3 k = ArmInertiaMatrix(body.inverseWorldInertia, r);
    double inverseMass = 1 / body.massProperties.mass;
    k.m[0] += inverseMass;
    k.m[4] += inverseMass;
    k.m[8] += inverseMass;
    return k;
}

// The crush direction of a body points away from its centre: the side of the plane it was hit from.
Vector3 CrushDirection(const Body& body, const Vector3& point, const Vector3& normal) {
    bool towardsCentre = Vector3::Dot(normal, Vector3::Normalized(body.position - point)) >= 0;
    return towardsCentre ? -normal : normal;
}

// Depth of the point inside the body's root box along -direction; 0 when the ray from outside does not
// reach the box before the point.
double CrushDepth(const Body& body, const Vector3& point, const Vector3& direction) {
    Vector3 origin = point + direction * kCrushRayLength;
    Vector3 ray = point - origin;
    double t = SurfaceRayBoxDistance(origin, ray, PlaceAtCurrentState(&body));
    if (t < 0 || t > 1) return 0;
    return Vector3::Length(origin + ray * t - point);
}

struct Velocities {
    Vector3 linear, angular;
};

void Restore(Body& body, const Velocities& v) {
    body.linearVelocity = v.linear;
    body.angularVelocity = v.angular;
}

// EES of A and B for the energy lost, split by the crush depths.
void SplitEnergy(EEScontact& c, const Body& a, const Body& b) {
    ContactBodyState& sa = c.stateA;
    ContactBodyState& sb = c.stateB;
    double lost = a.GetKineticEnergy(sa.velocityBefore, sa.angularBefore) -
                  a.GetKineticEnergy(sa.velocityAfter, sa.angularAfter) +
                  b.GetKineticEnergy(sb.velocityBefore, sb.angularBefore) -
                  b.GetKineticEnergy(sb.velocityAfter, sb.angularAfter);
    double ma = a.massProperties.mass, mb = b.massProperties.mass;
    if (!(ma > 0) || !(mb > 0)) return;
    sa.ees = std::sqrt(std::max(0.0, 2 * lost / (ma * (1 + sb.crushDepth / sa.crushDepth))));
    sb.ees = sa.ees * std::sqrt((ma * sb.crushDepth) / (mb * sa.crushDepth));
}

}  // namespace

Vector3 ComputeImpulse(const Body& a, const Body* b, const Vector3& p, const Vector3& n, double e, double mu,
                       Vector3* stickImpulse, bool check) {
    if (!(a.massProperties.mass > 0) || (b && !(b->massProperties.mass > 0))) return {};
    Vector3 u = -a.GetPointVelocity(p);
    if (b) u += b->GetPointVelocity(p);
    if (!(Vector3::LengthSquared(u) > kNoRelativeSpeed * kNoRelativeSpeed)) return {};

    Matrix3 k = InverseMassAt(a, p - a.position);
    if (b) k += InverseMassAt(*b, p - b->position);
    Vector3 stick = Matrix3::Transform(Matrix3::Inverse(k), u);
    Vector3 stickLimit = stick * (1 + e);
    if (stickImpulse) *stickImpulse = stickLimit;

    Vector3 d = Vector3::Normalized(stick);
    Vector3 nn = Vector3::LengthSquared(n) != 0 ? n : d;
    if (Vector3::Dot(nn, Vector3::Normalized(a.position - p)) < 0) nn = -nn;
    d = ClampToFrictionCone(d, u, nn, mu);
    if (check && Vector3::Dot(nn, d) <= 0) return {};

    double lambda = (1 + e) * Vector3::Dot(nn, u) / Vector3::Dot(nn, Matrix3::Transform(k, d));
    Vector3 j = d * lambda;
    double limit = Vector3::LengthSquared(stickLimit);
    if (Vector3::LengthSquared(j) > limit) j = Vector3::Normalized(j) * std::sqrt(limit);
    return j;
}

bool EvaluateEES(EEScontact& c, double eesLimit, bool manual, bool trial) {
    Body* a = c.bodyA.Get();
    Body* b = c.bodyB.Get();
    if (!a || !b) return true;
    Velocities beforeA{a->linearVelocity, a->angularVelocity};
    Velocities beforeB{b->linearVelocity, b->angularVelocity};
    c.stateA.velocityBefore = beforeA.linear;
    c.stateA.angularBefore = beforeA.angular;
    c.stateB.velocityBefore = beforeB.linear;
    c.stateB.angularBefore = beforeB.angular;

    c.stateA.crushDepth = CrushDepth(*a, c.position, CrushDirection(*a, c.position, c.planeNormal));
    c.stateB.crushDepth = CrushDepth(*b, c.position, CrushDirection(*b, c.position, c.planeNormal));
    c.stateA.ees = c.stateB.ees = 0;

    a->ApplyImpulse(c.impulse, c.position);
    b->ApplyImpulse(-c.impulse, c.position);
    c.manual = manual;
    c.deltaVelocity = a->GetPointVelocity(c.position) - b->GetPointVelocity(c.position);
    c.stateA.velocityAfter = a->linearVelocity;
    c.stateA.angularAfter = a->angularVelocity;
    c.stateB.velocityAfter = b->linearVelocity;
    c.stateB.angularAfter = b->angularVelocity;

    if (c.stateA.crushDepth != 0 && c.stateB.crushDepth != 0) {
        SplitEnergy(c, *a, *b);
        if (!manual && c.stateA.ees < eesLimit && c.stateB.ees < eesLimit) {
            Restore(*a, beforeA);
            Restore(*b, beforeB);
            return false;
        }
    }
    if (trial) {
        Restore(*a, beforeA);
        Restore(*b, beforeB);
    }
    return true;
}
