// MultiBody posture: absolute rotations, forward kinematics, joint and part rotations, sizes, scales,
// masses, the local box and the height of the whole.
#include <algorithm>

#include "geometry/Clamp.h"
#include "geometry/Log.h"
#include "vehicles/MultiBody.h"

namespace {

// Keeps the posture of a multibody consistent while rotations, sizes and masses change. The
// relative rotations are the input and the positions of jointed parts follow from them, so setters
// that turn or resize a part end in UpdateJointPosition, which places the child and then what
// hangs from it. Setters for a single part or joint call StopEvaluation first, even if the index
// then proves invalid, and log what is thrown. SetTotalMass and SetHeight work through the
// per-part setters.
constexpr double kMinimumValue = 1e-6;

Matrix4 PoseMatrix(const Quaternion& q, const Vector3& position) {
    // The left matrix acts first: the part turns about its own origin and is then moved. Swapped,
    // the position would be turned as well.
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(q));
    return Matrix4::FromRotation(turn, 0, 0, 0) * Matrix4::TranslationV(position);
}

}  // namespace

// q_abs(i) = q_abs(parent) q_rel(i), walked upwards until a root, a missing or disabled parent, or the
// stop index; at most one step per entry.
Quaternion MultiBody::GetAbsoluteRotation(int i, int stop) const {
    // Without a stop the start index serves as one, which ends the walk if the parents lead back
    // to it. With an ancestor as stop, the rotations of that ancestor and those above it are left
    // out.
    if (stop < 0) stop = i;
    if (i < 0 || i >= bodies.Count()) return {};
    if (bodies[i].body && (bodies[i].body->flags & kBodyDisabled)) return {};
    Quaternion q = bodies[i].relRotation;
    int p = bodies[i].parent;
    for (int steps = 0; p != stop && steps < bodies.Count(); ++steps) {
        if (p < 0 || p >= bodies.Count()) break;
        const BodyEntry& parent = bodies[p];
        if (parent.body && (parent.body->flags & kBodyDisabled)) break;
        // Parents go on the left: for part 2 under 1 under 0 this builds q2, then q1 q2, then q0
        // q1 q2.
        q = parent.relRotation * q;
        p = parent.parent;
    }
    return q;
}

Matrix4 MultiBody::GetBodyMatrix(int i) const {
    if (i < 0 || i >= bodies.Count() || !bodies[i].body) return Matrix4::Identity();
    return PoseMatrix(GetAbsoluteRotation(i, -1), bodies[i].position);
}

void MultiBody::UpdateJointPosition(int j, int stop) {
    try {
        UpdateJointPosition(j, stop, 0);
    } catch (...) {
        Log(L"... MultiBody::UpdateJointPosition failed");
    }
}

// Moves body B so that the anchors meet, then the joints hanging from B; the depth is bounded by the
// joint count, so no chain of joints is followed forever.
void MultiBody::UpdateJointPosition(int j, int stop, int depth) {
    if (j < 0 || j >= joints.Count() || depth > joints.Count()) return;
    const Constraint& c = joints[j].constraint;
    if (!IsBodyEnabled(c.bodyB.Get())) return;
    // The joint where the walk began becomes the stop, so a closed chain does not place it a
    // second time.
    if (stop < 0) stop = j;
    int iA = FindEntry(c.bodyA.Get());
    int iB = FindEntry(c.bodyB.Get());
    // The absolute rotations bring both anchors into the common frame; an anchor whose body has no
    // entry is used as it stands.
    Vector3 pA = iA >= 0 ? Quaternion::Rotate(GetAbsoluteRotation(iA, -1), c.anchorA) : c.anchorA;
    Vector3 pB = iB >= 0 ? Quaternion::Rotate(GetAbsoluteRotation(iB, -1), c.anchorB) : c.anchorB;
    // With no rotations, A at z 1, anchorA at z 0.5 and anchorB at z -0.3, B goes to 0.5 + 0.3 + 1
    // = 1.8, and both anchors meet at 1.5.
    if (iB >= 0) bodies[iB].position = pA - pB + (iA >= 0 ? bodies[iA].position : Vector3());
    const Body* child = c.bodyB.Get();
    for (int k = 0; k < joints.Count(); ++k)
        if (k != stop && k != j && joints[k].constraint.bodyA.Get() == child) UpdateJointPosition(k, stop, depth + 1);
}

// Turning a part swings its anchors on both sides: joints where it is body B shift the part
// itself, those where it is body A shift its children.
void MultiBody::UpdateJointsOf(const Body* body) {
    for (int k = 0; k < joints.Count(); ++k) {
        const Constraint& c = joints[k].constraint;
        if (c.bodyA.Get() == body || c.bodyB.Get() == body) UpdateJointPosition(k, -1);
    }
}

Vector3 MultiBody::GetJointRotation(int j) const {
    try {
        if (j < 0 || j >= joints.Count()) return {};
        const Constraint& c = joints[j].constraint;
        if (!IsBodyEnabled(c.bodyB.Get())) return {};
        if (c.type == kConstraintTwoAxisJoint) {
            double a0 = 0, a1 = 0;
            c.GetTwoAxisAngles(&a0, &a1);
            return {a0, a1, 0};
        }
        if (c.type == kConstraintOneAxisJoint) return {c.GetOneAxisAngle(), 0, 0};
        return {};
    } catch (...) {
        Log(L"... MultiBody::GetJointRotation failed");
        return {};
    }
}

void MultiBody::SetJointRotation(int j, const Vector3& angles) {
    try {
        StopEvaluation();
        if (j < 0 || j >= joints.Count()) return;
        const Constraint& c = joints[j].constraint;
        if (!IsBodyEnabled(c.bodyB.Get())) return;
        int iB = FindEntry(c.bodyB.Get());
        if (iB >= 0) {
            Quaternion turn = Quaternion::FromAxisAngle(c.axisA, angles.x) * Quaternion::FromAxisAngle(c.axisB, angles.y);
            // The conjugate inverts the turn. The child's own anchor swings with the new rotation,
            // so its position is right only after the joint update below.
            bodies[iB].relRotation = Quaternion::Conjugate(turn);
        }
        UpdateJointPosition(j, -1);
    } catch (...) {
        Log(L"... MultiBody::SetJointRotation failed");
    }
}

Quaternion MultiBody::GetBodyRotation(int i) const {
    return IsEnabledEntry(i) ? bodies[i].relRotation : Quaternion();
}

void MultiBody::SetBodyRotation(int i, const Quaternion& q) {
    try {
        StopEvaluation();
        if (!IsEnabledEntry(i)) return;
        bodies[i].relRotation = q;
        UpdateJointsOf(bodies[i].body.Get());
    } catch (...) {
        Log(L"... MultiBody::SetBodyRotation failed");
    }
}

// The diagonal is the whole scale only while the model matrix is the pure scaling that ApplyScale
// sets. The entry must have a body; callers test IsEnabledEntry first.
Vector3 MultiBody::ScaleOf(int i) const {
    const Matrix4& m = bodies[i].body->modelMatrix;
    return {m[0], m[5], m[10]};
}

Vector3 MultiBody::GetBodySize(int i) const {
    if (!IsEnabledEntry(i)) return {};
    Vector3 s = ScaleOf(i), base = bodies[i].size;
    return {base.x * s.x, base.y * s.y, base.z * s.z};
}

// The surface keeps its base size; the model matrix, the inertia and the anchors take the scale, and
// the joints move the children (never the part itself).
void MultiBody::ApplyScale(int i, const Vector3& scale) {
    BodyEntry& entry = bodies[i];
    Body* body = entry.body.Get();
    body->modelMatrix = Matrix4::ScaleV(scale);
    Vector3 semiAxes(scale.x * entry.size.x, scale.y * entry.size.y, scale.z * entry.size.z);
    body->massProperties.SetEllipsoid(body->massProperties.mass, semiAxes, entry.exponent);
    body->UpdateDerivedState();
    auto scaled = [&](const Vector3& unit) { return Vector3(scale.x * unit.x, scale.y * unit.y, scale.z * unit.z); };
    for (int k = 0; k < joints.Count(); ++k) {
        Constraint& c = joints[k].constraint;
        if (c.bodyA.Get() == body) {
            // Scaled from the unit anchor, not the current one, so repeated scaling does not
            // accumulate. The joint update has to follow, as it reads this anchor.
            c.anchorA = scaled(joints[k].unitAnchorA);
            UpdateJointPosition(k, -1);
        }
        if (c.bodyB.Get() == body) {
            c.anchorB = scaled(joints[k].unitAnchorB);
            UpdateJointPosition(k, -1);
        }
    }
}

// A target at or below 0 (or not a number) would make the model matrix singular: that axis keeps its
// current size.
void MultiBody::SetBodySize(int i, const Vector3& s) {
    try {
        StopEvaluation();
        if (!IsEnabledEntry(i)) return;
        Vector3 current = ScaleOf(i), base = bodies[i].size;
        auto axis = [](double target, double baseSize, double kept) {
            // A base size of 0.2 and a target of 0.3 give the scale 1.5; the floor on the base
            // avoids a division by zero.
            return target > 0 ? target / std::max(baseSize, kMinimumValue) : kept;
        };
        ApplyScale(i, {axis(s.x, base.x, current.x), axis(s.y, base.y, current.y), axis(s.z, base.z, current.z)});
    } catch (...) {
        Log(L"... MultiBody::SetBodySize failed");
    }
}

// The factors apply to the base size, not the current one, so 1, 1, 1 restores the base size.
void MultiBody::SetBodyScale(int i, const Vector3& f) {
    try {
        StopEvaluation();
        if (!IsEnabledEntry(i)) return;
        ApplyScale(i, {ClampAtLeast(f.x, kMinimumValue), ClampAtLeast(f.y, kMinimumValue),
                       ClampAtLeast(f.z, kMinimumValue)});
    } catch (...) {
        Log(L"... MultiBody::SetBodyScale failed");
    }
}

double MultiBody::GetBodyMass(int i) const {
    return IsEnabledEntry(i) ? bodies[i].body->massProperties.mass : 0.0;
}

void MultiBody::SetBodyMass(int i, double mass) {
    try {
        StopEvaluation();
        if (!IsEnabledEntry(i)) return;
        Body* body = bodies[i].body.Get();
        // The inertia is rebuilt from the scaled size, not the base size. Positions do not depend
        // on mass, so no joint is updated.
        Vector3 s = GetBodySize(i);
        body->massProperties.SetEllipsoid(ClampAtLeast(mass, kMinimumValue), s, bodies[i].exponent);
        body->UpdateDerivedState();
    } catch (...) {
        Log(L"... MultiBody::SetBodyMass failed");
    }
}

double MultiBody::GetTotalMass() const {
    double total = 0;
    for (int i = 0; i < bodies.Count(); ++i) total += GetBodyMass(i);
    return total;
}

void MultiBody::SetTotalMass(double mass) {
    // Taken once, before the loop changes the total. Going from 60 to 75 gives 1.25, so a part of
    // 8 becomes 10 and the proportions hold.
    double f = mass / ClampAtLeast(GetTotalMass(), kMinimumValue);
    for (int i = 0; i < bodies.Count(); ++i) SetBodyMass(i, GetBodyMass(i) * f);
}

BoundingBox MultiBody::GetBoundingBox() const {
    BoundingBox result;
    bool first = true;
    for (int i = 0; i < bodies.Count(); ++i) {
        if (!IsEnabledEntry(i)) continue;
        BoundingBox part;
        part.Transformed(bodies[i].body->GetBoundingBox(), GetBodyMatrix(i));
        // The first part replaces the default box instead of being united with it, so the
        // default's extent cannot enter the result. With no enabled part the default box is
        // returned.
        if (first)
            result = part;
        else
            result.Union(part);
        first = false;
    }
    return result;
}

double MultiBody::GetHeight() const {
    return refHeight > 0 ? height : GetBoundingBox().size.z;
}

// A rescale to a height at or below 0 would give singular part matrices: it changes nothing.
void MultiBody::SetHeight(double h, bool rescale) {
    if (!rescale) {
        height = h;
        return;
    }
    if (!(h > 0)) return;
    if (refHeight > 0) {
        height = h;
        // Measured against the reference, so earlier scaling does not matter: refHeight 1.6 and h
        // 1.8 give 1.125.
        double f = h / refHeight;
        for (int i = 0; i < bodies.Count(); ++i) SetBodyScale(i, {f, f, f});
        return;
    }
    // Without a reference the current sizes are multiplied, and the box is measured once before
    // they change. The stored height is left alone, since GetHeight measures the box in this case.
    double f = h / ClampAtLeast(GetBoundingBox().size.z, kMinimumValue);
    for (int i = 0; i < bodies.Count(); ++i) SetBodySize(i, GetBodySize(i) * f);
}
