// Spring: a linear spring and damper between anchor points of two bodies, or of a body and a world point.
#pragma once

#include <cstdint>

#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

// The elastic part acts on the elongation clamped into [lowElongation, highElongation]; the damping acts on
// the unclamped relative speed along the spring. A positive force pulls the ends together.
class Spring : public RefCounted {
public:
    // A missing body makes its anchor a world point; an existing body's anchor is in its body frame,
    // relative to its position. Stiffness N/m, damping N s/m, lengths m.
    Spring(int id, Body* bodyA, Body* bodyB, const Vector3& anchorA, const Vector3& anchorB, double stiffness,
           double damping, double restLength, double lowElongation, double highElongation);
    ~Spring() override;

    // Adds the force of the current state to both ends (not to a fixed one); nothing when an end is
    // disabled.
    void ApplyForce();

    int32_t id;
    RefPtr<Body> bodyA;
    RefPtr<Body> bodyB;
    Vector3 anchorA;
    Vector3 anchorB;
    double restLength;
    double stiffness;
    double damping;
    double lowElongation;
    double highElongation;
};
