// JointEntry: one joint of a multibody: the record handed to the solver and its anchors at unit scale.
#pragma once

#include "geometry/Vector3.h"
#include "simulation/Constraint.h"

// Body A is the parent side, body B the child side; none means the world. Rescaling a part recomputes its
// anchor from the unit anchor: anchor = scale x unit anchor, per axis.
struct JointEntry {
    static constexpr int kNameCapacity = 260;

    Constraint constraint;
    Vector3 unitAnchorA;
    Vector3 unitAnchorB;
    wchar_t name[kNameCapacity] = {};
};
