// Spring: the clamped spring-damper force between two anchor points.
#include "simulation/Spring.h"

namespace {

struct AnchorState {
    Vector3 point, velocity;
};

AnchorState WorldAnchor(const Body* body, const Vector3& anchor) {
    if (!body) return {anchor, Vector3()};
    return {body->LocalToWorld(anchor), body->LocalPointVelocity(anchor)};
}

bool IsDisabled(const Body* body) {
    return body && body->IsDisabled();
}
bool TakesForce(const Body* body) {
    return body && !body->IsFixed();
}

// The elongation clamped into [low, high], the upper bound tested first.
double ClampedElongation(double e, double low, double high) {
    if ((e > low ? e : low) >= high) return high;
    if (e <= low) return low;
    return e;
}

}  // namespace

Spring::Spring(int id_, Body* bodyA_, Body* bodyB_, const Vector3& anchorA_, const Vector3& anchorB_,
               double stiffness_, double damping_, double restLength_, double lowElongation_,
               double highElongation_)
    : id(id_),
      bodyA(bodyA_),
      bodyB(bodyB_),
      anchorA(anchorA_),
      anchorB(anchorB_),
      restLength(restLength_),
      stiffness(stiffness_),
      damping(damping_),
      lowElongation(lowElongation_),
      highElongation(highElongation_) {}

Spring::~Spring() {
    bodyB.Release();
    bodyA.Release();
}

void Spring::ApplyForce() {
    Body* a = bodyA.Get();
    Body* b = bodyB.Get();
    if (IsDisabled(a) || IsDisabled(b)) return;
    AnchorState endA = WorldAnchor(a, anchorA);
    AnchorState endB = WorldAnchor(b, anchorB);
    Vector3 d = endB.point - endA.point;
    Vector3 u = Vector3::Normalized(d);
    double elongation = ClampedElongation(Vector3::Length(d) - restLength, lowElongation, highElongation);
    double f = damping * Vector3::Dot(endB.velocity - endA.velocity, u) + stiffness * elongation;
    Vector3 pull = u * f;
    if (TakesForce(a)) a->AddForceAtPoint(pull, endA.point);
    if (TakesForce(b)) b->AddForceAtPoint(-pull, endB.point);
}
