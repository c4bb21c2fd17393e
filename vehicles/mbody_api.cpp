// mbody_api: the mbody_ family: the parts, joints, no-contact pairs, skin, posture, masses, poses and
// seat belts of a multibody of the current simulation, by the multibody's id.
#include "nadrix.h"
#include "vehicles/Car.h"
#include "vehicles/MultiBodyAccess.h"

namespace {

// The size, in wide characters, of the static buffers through which names are handed to the host.
// It follows the multibody's own path capacity, so changing that resizes them as well.
constexpr int kNameBuffer = MultiBody::kPathCapacity;

// Index getters answer only for an index inside the list.
bool InBodies(const MultiBody& m, int i) {
    // The count is asked anew on each call, so the bound follows parts that were added. With three
    // parts, indices 0 to 2 pass, while -1 and 3 fail.
    return i >= 0 && i < m.GetBodyCount();
}

bool InJoints(const MultiBody& m, int j) {
    return j >= 0 && j < m.GetJointCount();
}

// Each component has its own null test, so the host may ask for w alone. The order is x, y, z, w,
// the same in which the setters build a Quaternion.
void SetQuaternion(double* x, double* y, double* z, double* w, const Quaternion& q) {
    SetIfNotNull(x, q.x);
    SetIfNotNull(y, q.y);
    SetIfNotNull(z, q.z);
    SetIfNotNull(w, q.w);
}

}  // namespace

NX_API int NX_CALL mbody_GetBodyCount(int id) {
    // The count is itself the return value, so 0 means an empty list as well as an id that gives
    // no multibody. The joint and no-contact counts read the same way.
    return WithMultiBody(id, 0, [](MultiBody& m) { return m.GetBodyCount(); });
}

NX_API int NX_CALL mbody_GetJointCount(int id) {
    return WithMultiBody(id, 0, [](MultiBody& m) { return m.GetJointCount(); });
}

NX_API int NX_CALL mbody_GetNoContactCount(int id) {
    return WithMultiBody(id, 0, [](MultiBody& m) { return m.GetNoContactCount(); });
}

NX_API int NX_CALL mbody_GetBodyID(int id, int index) {
    // The fallback is -1, the value this family also uses for no leader. The index is not tested
    // with InBodies; GetBodyId receives it as it came.
    return WithMultiBody(id, -1, [&](MultiBody& m) { return m.GetBodyId(index); });
}

NX_API int NX_CALL mbody_GetBodyName(int id, int index, const wchar_t** name) {
    // Static, so that the pointer handed out outlives the call. The buffer is shared by all
    // multibodies and the next successful call of this function writes it again, so the host has
    // to copy the name first. Each name getter has its own buffer, so a body name and a joint name
    // can be held together.
    static wchar_t buffer[kNameBuffer];
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InBodies(m, index)) return 0;
        HandOutName(buffer, m.GetBodyName(index), name);
        return 1;
    });
}

NX_API int NX_CALL mbody_GetJointName(int id, int joint, const wchar_t** name) {
    static wchar_t buffer[kNameBuffer];
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InJoints(m, joint)) return 0;
        HandOutName(buffer, m.GetJointName(joint), name);
        return 1;
    });
}

// The part is chosen by its id, not by its index in the list as in mbody_GetBodyName. The outputs
// stand in the same order as the arguments of mbody_AddBody, so a part that was read can be passed
// on value by value; keep the two lists in step.
NX_API int NX_CALL mbody_GetBodyParams(int id, int bodyId, const wchar_t** name, double* a, double* b, double* c,
                                       double* e, double* mass, double* x, double* y, double* z, double* qx,
                                       double* qy, double* qz, double* qw, double* scaleX, double* scaleY,
                                       double* scaleZ, double* staticFriction, double* staticRestitution,
                                       double* dynamicFriction, double* dynamicRestitution, double* adhesion,
                                       int* seated, int* beltCount, double* beltX, double* beltY, double* beltZ) {
    static wchar_t buffer[kNameBuffer];
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        MultiBody::PartParams p;
        // Leaves before anything is handed out, so for an unknown part the host's variables and
        // the name buffer keep what they held.
        if (!m.GetBodyParams(bodyId, p)) return 0;
        HandOutName(buffer, p.name, name);
        SetIfNotNull(a, b, c, p.semiAxes);
        SetIfNotNull(e, p.exponent);
        SetIfNotNull(mass, p.mass);
        SetIfNotNull(x, y, z, p.position);
        SetQuaternion(qx, qy, qz, qw, p.relRotation);
        SetIfNotNull(scaleX, scaleY, scaleZ, p.scale);
        SetIfNotNull(staticFriction, p.staticFriction);
        SetIfNotNull(staticRestitution, p.staticRestitution);
        SetIfNotNull(dynamicFriction, p.dynamicFriction);
        SetIfNotNull(dynamicRestitution, p.dynamicRestitution);
        SetIfNotNull(adhesion, p.adhesion);
        SetIfNotNull(seated, p.sit ? 1 : 0);
        SetIfNotNull(beltCount, p.beltCount);
        SetIfNotNull(beltX, beltY, beltZ, p.beltAnchor);
        return 1;
    });
}

NX_API int NX_CALL mbody_AddBody(int id, int bodyId, const wchar_t* name, double a, double b, double c, double e,
                                 double mass, double x, double y, double z, double qx, double qy, double qz,
                                 double qw, double scaleX, double scaleY, double scaleZ, double staticFriction,
                                 double staticRestitution, double dynamicFriction, double dynamicRestitution,
                                 double adhesion, int seated, int beltCount, double beltX, double beltY,
                                 double beltZ) {
    // All values are gathered in one PartParams and added by a single call. Most arguments are
    // neighbouring doubles, so the compiler cannot notice two that are swapped; the order here has
    // to match the signature exactly.
    return EditMultiBody(id, 0, [&](MultiBody& m) {
        MultiBody::PartParams p;
        // The id goes in as a wish. The function returns only 1 or 0, so the host reads the id a
        // part really has with mbody_GetBodyID.
        p.wantedId = bodyId;
        p.name = name;
        p.semiAxes = {a, b, c};
        p.exponent = e;
        p.mass = mass;
        p.position = {x, y, z};
        p.relRotation = {qx, qy, qz, qw};
        p.scale = {scaleX, scaleY, scaleZ};
        p.staticFriction = staticFriction;
        p.staticRestitution = staticRestitution;
        p.dynamicFriction = dynamicFriction;
        p.dynamicRestitution = dynamicRestitution;
        p.adhesion = adhesion;
        p.sit = seated != 0;
        p.beltCount = beltCount;
        p.beltAnchor = {beltX, beltY, beltZ};
        return m.AddBody(p) ? 1 : 0;
    });
}

// A joint is chosen by its index, while the two parts it connects are reported by their ids. The
// limits come as both minima and then both maxima, not as one pair after the other; mbody_AddJoint
// takes them in the same order.
NX_API int NX_CALL mbody_GetJointParams(int id, int joint, const wchar_t** name, int* bodyIdA, int* bodyIdB,
                                        int* type, double* unitAnchorAX, double* unitAnchorAY,
                                        double* unitAnchorAZ, double* unitAnchorBX, double* unitAnchorBY,
                                        double* unitAnchorBZ, double* axis0X, double* axis0Y, double* axis0Z,
                                        double* axis1X, double* axis1Y, double* axis1Z, double* reference0X,
                                        double* reference0Y, double* reference0Z, double* reference0W,
                                        double* reference1X, double* reference1Y, double* reference1Z,
                                        double* reference1W, double* min0, double* min1, double* max0,
                                        double* max1) {
    static wchar_t buffer[kNameBuffer];
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        MultiBody::JointParams p;
        if (!m.GetJointParams(joint, p)) return 0;
        HandOutName(buffer, p.name, name);
        SetIfNotNull(bodyIdA, p.bodyIdA);
        SetIfNotNull(bodyIdB, p.bodyIdB);
        SetIfNotNull(type, int(p.type));
        SetIfNotNull(unitAnchorAX, unitAnchorAY, unitAnchorAZ, p.unitAnchorA);
        SetIfNotNull(unitAnchorBX, unitAnchorBY, unitAnchorBZ, p.unitAnchorB);
        SetIfNotNull(axis0X, axis0Y, axis0Z, p.axis0);
        SetIfNotNull(axis1X, axis1Y, axis1Z, p.axis1);
        SetQuaternion(reference0X, reference0Y, reference0Z, reference0W, p.reference0);
        SetQuaternion(reference1X, reference1Y, reference1Z, reference1W, p.reference1);
        SetIfNotNull(min0, p.min0);
        SetIfNotNull(min1, p.min1);
        SetIfNotNull(max0, p.max0);
        SetIfNotNull(max1, p.max1);
        return 1;
    });
}

NX_API int NX_CALL mbody_AddJoint(int id, const wchar_t* name, int bodyIdA, int bodyIdB, int type,
                                  double unitAnchorAX, double unitAnchorAY, double unitAnchorAZ,
                                  double unitAnchorBX, double unitAnchorBY, double unitAnchorBZ, double axis0X,
                                  double axis0Y, double axis0Z, double axis1X, double axis1Y, double axis1Z,
                                  double reference0X, double reference0Y, double reference0Z,
                                  double reference0W, double reference1X, double reference1Y,
                                  double reference1Z, double reference1W, double min0, double min1, double max0,
                                  double max1) {
    return EditMultiBody(id, 0, [&](MultiBody& m) {
        MultiBody::JointParams p;
        p.name = name;
        p.bodyIdA = bodyIdA;
        p.bodyIdB = bodyIdB;
        // The cast keeps the bit pattern of a negative type instead of refusing it: -1 becomes
        // 4294967295. mbody_GetJointParams casts back to int for the host.
        p.type = uint32_t(type);
        p.unitAnchorA = {unitAnchorAX, unitAnchorAY, unitAnchorAZ};
        p.unitAnchorB = {unitAnchorBX, unitAnchorBY, unitAnchorBZ};
        p.axis0 = {axis0X, axis0Y, axis0Z};
        p.axis1 = {axis1X, axis1Y, axis1Z};
        p.reference0 = {reference0X, reference0Y, reference0Z, reference0W};
        p.reference1 = {reference1X, reference1Y, reference1Z, reference1W};
        p.min0 = min0;
        p.min1 = min1;
        p.max0 = max0;
        p.max1 = max1;
        return m.AddJoint(p) ? 1 : 0;
    });
}

NX_API int NX_CALL mbody_IsJointEnabled(int id, int joint) {
    // A 0 does not tell a disabled joint from an id that gives no multibody. The joint index goes
    // on unchecked by InJoints.
    return WithMultiBody(id, 0, [&](MultiBody& m) { return m.IsJointEnabled(joint) ? 1 : 0; });
}

NX_API void NX_CALL mbody_GetNoContactParams(int id, int pair, int* bodyIdA, int* bodyIdB) {
    // The lambda has to return something for WithMultiBody, and this 0 is dropped. Since the
    // function returns nothing, the host can detect a missing pair only by the values in its own
    // variables, so it should set them beforehand.
    WithMultiBody(id, 0, [&](MultiBody& m) {
        m.GetNoContactPair(pair, bodyIdA, bodyIdB);
        return 0;
    });
}

NX_API void NX_CALL mbody_AddNoContact(int id, int bodyIdA, int bodyIdB) {
    EditMultiBody(id, [&](MultiBody& m) { m.AddNoContact(bodyIdA, bodyIdB); });
}

NX_API int NX_CALL mbody_GetSurfacePath(int id, const wchar_t** path) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        // Unlike the names, the path is not copied into a static buffer: the host gets the very
        // pointer that GetSurfacePath returns, so how long it can be used depends on the
        // multibody.
        SetIfNotNull(path, m.GetSurfacePath());
        return 1;
    });
}

NX_API void NX_CALL mbody_SetSurfacePath(int id, const wchar_t* path) {
    // The bool from SetSurface is dropped. A path that cannot be loaded does not keep the old
    // skin: SetSurface releases it and empties the stored path. A null path, or an extension other
    // than .ass and .zrs, therefore removes the skin.
    EditMultiBody(id, [&](MultiBody& m) { m.SetSurface(path); });
}

NX_API int NX_CALL mbody_GetOffsetMatrix(int id, int bodyId, double* matrix) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        // GetOffsetMatrix answers the identity for an unknown id, which looks like a real bind
        // matrix. Finding the entry first lets the host tell the two apart by the returned 0.
        if (m.FindEntryById(bodyId) < 0) return 0;
        // A null matrix is allowed: the call then just tells whether the multibody has a part with
        // this id.
        if (matrix) {
            Matrix4 offset = m.GetOffsetMatrix(bodyId);
            for (int k = 0; k < 16; ++k) matrix[k] = offset.m[k];
        }
        return 1;
    });
}

NX_API int NX_CALL mbody_SetOffsetMatrix(int id, int bodyId, const double* matrix) {
    return EditMultiBody(id, 0, [&](MultiBody& m) {
        // Here null is a failure, since there is nothing to set; the sixteen values are copied
        // only after this test, in the order in which mbody_GetOffsetMatrix writes them.
        if (!matrix) return 0;
        double values[16];
        for (int k = 0; k < 16; ++k) values[k] = matrix[k];
        // SetOffsetMatrix writes the matrix to each entry whose part has this id, and the result
        // is 1 when at least one was found.
        return m.SetOffsetMatrix(bodyId, Matrix4::Set(values)) ? 1 : 0;
    });
}

NX_API double NX_CALL mbody_GetHeight(int id) {
    // The fallback is written 0.0 so that it is a double like the height itself.
    return WithMultiBody(id, 0.0, [](MultiBody& m) { return m.GetHeight(); });
}

NX_API void NX_CALL mbody_SetHeight(int id, double height, int rescale) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetHeight(height, rescale != 0); });
}

NX_API double NX_CALL mbody_GetRefHeight(int id) {
    return WithMultiBody(id, 0.0, [](MultiBody& m) { return m.GetRefHeight(); });
}

NX_API void NX_CALL mbody_SetRefHeight(int id, double height) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetRefHeight(height); });
}

NX_API int NX_CALL mbody_GetBodySize(int id, int index, double* a, double* b, double* c) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InBodies(m, index)) return 0;
        SetIfNotNull(a, b, c, m.GetBodySize(index));
        return 1;
    });
}

NX_API void NX_CALL mbody_SetBodySize(int id, int index, double a, double b, double c) {
    // The index is not tested here, unlike in mbody_GetBodySize; SetBodySize gets it as it came,
    // and the host hears nothing back.
    EditMultiBody(id, [&](MultiBody& m) { m.SetBodySize(index, {a, b, c}); });
}

NX_API double NX_CALL mbody_GetMass(int id) {
    return WithMultiBody(id, 0.0, [](MultiBody& m) { return m.GetTotalMass(); });
}

NX_API void NX_CALL mbody_SetMass(int id, double mass) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetTotalMass(mass); });
}

NX_API double NX_CALL mbody_GetBodyMass(int id, int index) {
    return WithMultiBody(id, 0.0, [&](MultiBody& m) { return m.GetBodyMass(index); });
}

NX_API void NX_CALL mbody_SetBodyMass(int id, int index, double mass) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetBodyMass(index, mass); });
}

NX_API int NX_CALL mbody_GetPosition(int id, double time, double* x, double* y, double* z) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        // The position is the plain mean over the enabled parts, not weighted by mass: two parts
        // at x = 1 and x = 3 give 2 even if one is far heavier. With no enabled part it is the
        // zero vector, and the call still returns 1.
        SetIfNotNull(x, y, z, m.GetPositionAt(time));
        return 1;
    });
}

NX_API int NX_CALL mbody_GetJointRotation(int id, int joint, double* angle0, double* angle1, double* angle2) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InJoints(m, joint)) return 0;
        SetIfNotNull(angle0, angle1, angle2, m.GetJointRotation(joint));
        return 1;
    });
}

NX_API void NX_CALL mbody_SetJointRotation(int id, int joint, double angle0, double angle1, double angle2) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetJointRotation(joint, {angle0, angle1, angle2}); });
}

NX_API int NX_CALL mbody_GetBodyRotationQ(int id, int index, double* qx, double* qy, double* qz, double* qw) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InBodies(m, index)) return 0;
        SetQuaternion(qx, qy, qz, qw, m.GetBodyRotation(index));
        return 1;
    });
}

NX_API void NX_CALL mbody_SetBodyRotationQ(int id, int index, double qx, double qy, double qz, double qw) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetBodyRotation(index, {qx, qy, qz, qw}); });
}

NX_API int NX_CALL mbody_GetBodyRotation(int id, int index, double* x, double* y, double* z) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        if (!InBodies(m, index)) return 0;
        // The same rotation that mbody_GetBodyRotationQ returns, turned into three angles.
        // Different triples can describe one rotation, so the angles read here need not equal
        // those passed to mbody_SetBodyRotation.
        SetIfNotNull(x, y, z, Quaternion::ToEuler(m.GetBodyRotation(index)));
        return 1;
    });
}

NX_API void NX_CALL mbody_SetBodyRotation(int id, int index, double x, double y, double z) {
    // The multibody takes only quaternions, so the angles are converted first and both rotation
    // setters end in the same SetBodyRotation.
    EditMultiBody(id, [&](MultiBody& m) { m.SetBodyRotation(index, Quaternion::FromEuler({x, y, z})); });
}

NX_API int NX_CALL mbody_LoadPose(int id, const wchar_t* path) {
    // Loading changes the multibody and so runs as an edit, with its success reported.
    // mbody_SavePose only asks the multibody to write a file, goes through WithMultiBody and
    // reports nothing.
    return EditMultiBody(id, 0, [&](MultiBody& m) { return m.LoadPose(path) ? 1 : 0; });
}

NX_API void NX_CALL mbody_SavePose(int id, const wchar_t* path) {
    WithMultiBody(id, 0, [&](MultiBody& m) {
        m.SavePose(path);
        return 0;
    });
}

// A car becomes the leader; an id that names no body removes the leader; any other body changes nothing.
NX_API void NX_CALL mbody_SetLeader(int id, int carId) {
    EditMultiBody(id, [&](Simulation& s, MultiBody& m) {
        Body* leader = s.GetBody(carId);
        if (!leader) {
            m.SetLeader(nullptr);
        } else if (leader->GetType() == Car::kBodyType) {
            // static_cast tests nothing at run time; it is the comparison with kBodyType just
            // above that allows the Body to be used as a Car.
            m.SetLeader(static_cast<Car*>(leader));
        }
    });
}

NX_API int NX_CALL mbody_GetLeader(int id, int* carId) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        // No leader is an answer and not a failure: carId becomes -1 and the call returns 1.
        SetIfNotNull(carId, m.GetLeader() ? m.GetLeader()->id : -1);
        return 1;
    });
}

NX_API void NX_CALL mbody_SetBeltType(int id, int type) {
    EditMultiBody(id, [&](MultiBody& m) { m.SetBeltType(type); });
}

NX_API int NX_CALL mbody_GetBeltType(int id, int* type) {
    return WithMultiBody(id, 0, [&](MultiBody& m) {
        SetIfNotNull(type, m.GetBeltType());
        return 1;
    });
}
