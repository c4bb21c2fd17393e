// body_api: the body_ family: read and edit any body of the current simulation by id.
#include <cmath>

#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "simulation/BodyAccess.h"
#include "views/Theme.h"

namespace {

// Heading and pitch arrive as one VelocityAngles value but leave through two pointers, each
// handled on its own, so a caller can ask for one angle and pass null for the other. It serves
// both the initial velocity angles and those computed for a time t.
void SetAnglesIfNotNull(double* heading, double* pitch, const VelocityAngles& a) {
    SetIfNotNull(heading, a.heading);
    SetIfNotNull(pitch, a.pitch);
}

}  // namespace

// EditBody stops a running evaluation before the surface is replaced, and its 0 is the result when
// no body has the id.
NX_API int NX_CALL body_SetSurface(int id, const wchar_t* file) {
    return EditBody(id, 0, [&](Body& b) {
        b.SetSurface(file, MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr);
        // The result is read from the body after the call. 1 means the body has a surface now, so
        // 0 covers both a missing body and a body left without one.
        return b.surface ? 1 : 0;
    });
}

// Runs through WithBody like the getters, not through EditBody, so it does not take the path that
// stops a running evaluation. Nothing is returned, so the host gets no sign that the id was
// unknown.
NX_API void NX_CALL body_SetShape2D(int id, const wchar_t* imageFile) {
    WithBody(id, [&](Body& b) { b.SetShape2D(imageFile); });
}

NX_API void NX_CALL body_SetSize(int id, double x, double y, double z) {
    EditBody(id, [&](Body& b) { b.SetSize({x, y, z}); });
}

// The return value only says whether the body exists; the size goes out through the pointers. A
// missing body gives 0 and leaves the outputs untouched, which tells it apart from a body whose
// values happen to be zero. The int getters with output pointers below follow the same pattern.
NX_API int NX_CALL body_GetSize(int id, double* x, double* y, double* z) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(x, y, z, b.GetSize());
        return 1;
    });
}

NX_API void NX_CALL body_SetMass(int id, double mass) {
    EditBody(id, [&](Body& b) { b.SetMass(mass); });
}

NX_API int NX_CALL body_GetMass(int id, double* mass) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(mass, b.GetMass());
        return 1;
    });
}

NX_API int NX_CALL body_GetMassTotal(int id, double* mass) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(mass, b.GetMassTotal());
        return 1;
    });
}

NX_API void NX_CALL body_SetInertia(int id, double ixx, double iyy, double izz) {
    EditBody(id, [&](Body& b) { b.SetInertia({ixx, iyy, izz}); });
}

NX_API int NX_CALL body_GetInertia(int id, double* ixx, double* iyy, double* izz) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(ixx, iyy, izz, b.GetInertia());
        return 1;
    });
}

NX_API int NX_CALL body_GetInertiaTotal(int id, double* ixx, double* iyy, double* izz) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(ixx, iyy, izz, b.GetInertiaTotal());
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialPosition(int id, double x, double y, double z) {
    EditBody(id, [&](Body& b) { b.SetInitialPosition({x, y, z}); });
}

NX_API int NX_CALL body_GetInitialPosition(int id, double* x, double* y, double* z) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(x, y, z, b.GetInitialPosition());
        return 1;
    });
}

// Reads the position from the state at time t, while body_GetInitialPosition asks for the start
// value that body_SetInitialPosition edits.
NX_API int NX_CALL body_GetPosition(int id, double t, double* x, double* y, double* z) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(x, y, z, b.GetState(t).position);
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialRotation(int id, double a, double b, double c, int snap) {
    EditBody(id, [&](Body& body) {
        Vector3 angles{a, b, c};
        // snap is not the step itself: the theme turns it into one. The angles are snapped before
        // the body receives them, so a later read need not give back the numbers passed in. The
        // lambda parameter is called body because b is already the second angle.
        body.SetInitialRotation(SnapToStep(angles, g_theme.SnapStep(snap)));
    });
}

NX_API int NX_CALL body_GetInitialRotation(int id, double* a, double* b, double* c) {
    return WithBody(id, 0, [&](Body& body) {
        SetIfNotNull(a, b, c, body.GetInitialRotation());
        return 1;
    });
}

NX_API int NX_CALL body_GetRotation(int id, double t, double* a, double* b, double* c) {
    return WithBody(id, 0, [&](Body& body) {
        // The state holds a quaternion, so the angles are computed from it on each call. Several
        // sets of Euler angles can describe one orientation, so the result may differ from the
        // angles given to body_SetInitialRotation even where the orientation is the same.
        SetIfNotNull(a, b, c, Quaternion::ToEuler(body.GetState(t).orientation));
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialLinearVelocity(int id, double vx, double vy, double vz) {
    EditBody(id, [&](Body& b) { b.SetInitialLinearVelocity({vx, vy, vz}); });
}

NX_API int NX_CALL body_GetInitialLinearVelocity(int id, double* vx, double* vy, double* vz) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(vx, vy, vz, b.GetInitialLinearVelocity());
        return 1;
    });
}

NX_API int NX_CALL body_GetLinearVelocity(int id, double t, double* vx, double* vy, double* vz) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(vx, vy, vz, b.GetState(t).linearVelocity);
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialLinearVelocityDir(int id, double dx, double dy, double dz) {
    // Only the direction counts here, because the length is divided out: (3, 4, 0) reaches the
    // body as (0.6, 0.8, 0). The speed has its own setter, body_SetInitialLinearVelocitySize.
    EditBody(id, [&](Body& b) { b.SetInitialLinearVelocityDir(Vector3::Normalized({dx, dy, dz})); });
}

NX_API int NX_CALL body_GetInitialLinearVelocityDir(int id, double* dx, double* dy, double* dz) {
    return WithBody(id, 0, [&](Body& b) {
        // Normalized on the way out as well, so the caller gets a pure direction whatever length
        // the body's vector has.
        SetIfNotNull(dx, dy, dz, Vector3::Normalized(b.GetInitialLinearVelocityDir()));
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialLinearVelocitySize(int id, double speed) {
    EditBody(id, [&](Body& b) { b.SetInitialLinearVelocitySize(speed); });
}

NX_API int NX_CALL body_GetInitialLinearVelocitySize(int id, double* speed) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(speed, b.GetInitialLinearVelocitySize());
        return 1;
    });
}

// The speed is the return value itself, so there is no separate success flag: 0.0 can mean a body
// at rest or an id that no body has. A caller that must tell them apart can use
// body_GetLinearVelocity, which returns 0 only for the missing body.
NX_API double NX_CALL body_GetLinearVelocitySize(int id, double t) {
    return WithBody(id, 0.0, [&](Body& b) { return Vector3::Length(b.GetState(t).linearVelocity); });
}

NX_API void NX_CALL body_SetInitialLinearVelocityAngle(int id, double heading, double pitch) {
    EditBody(id, [&](Body& b) { b.SetInitialLinearVelocityAngle(heading, pitch); });
}

NX_API int NX_CALL body_GetInitialLinearVelocityAngle(int id, double* heading, double* pitch) {
    return WithBody(id, 0, [&](Body& b) {
        SetAnglesIfNotNull(heading, pitch, b.GetInitialLinearVelocityAngle());
        return 1;
    });
}

NX_API int NX_CALL body_GetLinearVelocityAngle(int id, double t, double* heading, double* pitch) {
    return WithBody(id, 0, [&](Body& b) {
        // The angles are derived from the velocity vector at time t, whereas the initial angles
        // above come straight from the body.
        SetAnglesIfNotNull(heading, pitch, DirectionAngles(b.GetState(t).linearVelocity));
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialAngularVelocity(int id, double wx, double wy, double wz) {
    EditBody(id, [&](Body& b) { b.SetInitialAngularVelocity({wx, wy, wz}); });
}

NX_API int NX_CALL body_GetInitialAngularVelocity(int id, double* wx, double* wy, double* wz) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(wx, wy, wz, b.GetInitialAngularVelocity());
        return 1;
    });
}

NX_API int NX_CALL body_GetAngularVelocity(int id, double t, double* wx, double* wy, double* wz) {
    return WithBody(id, 0, [&](Body& b) {
        // The angular velocity is converted to the body's own frame before it goes out, so the
        // three components follow the body's axes at time t. The linear velocity getter makes no
        // such conversion and returns the state's vector as it is.
        SetIfNotNull(wx, wy, wz, b.GetState(t).BodyFrameAngularVelocity());
        return 1;
    });
}

// Performs the operation at once. body_SetToPlane further down only stores the toPlane flag, so
// the two calls do not replace each other.
NX_API void NX_CALL body_ToPlane(int id) {
    EditBody(id, [](Body& b) { b.ToPlane(); });
}

NX_API void NX_CALL body_UpdateDependencies(int id, int otherId, int propagate, int place) {
    EditBody(id, [&](Simulation& s, Body& b) {
        // The other body is looked up in the same simulation that holds b. The two ints are
        // reduced to bools, so any nonzero value switches the option on.
        b.UpdateDependencies(s.GetBody(otherId), propagate != 0, place != 0);
    });
}

// Selection changes no input of the motion, so it uses WithBody and does not go through the path
// that stops a running evaluation.
NX_API void NX_CALL body_Select(int id) {
    WithBody(id, [](Body& b) { b.selected = 1; });
}

NX_API void NX_CALL body_Deselect(int id) {
    WithBody(id, [](Body& b) { b.selected = 0; });
}

NX_API int NX_CALL body_IsSelected(int id) {
    return WithBody(id, 0, [](Body& b) { return b.selected ? 1 : 0; });
}

NX_API void NX_CALL body_SetColor(int id, double r, double g, double b, double a) {
    WithBody(id, [&](Body& body) { body.SetColor({r, g, b, a}); });
}

NX_API int NX_CALL body_GetColor(int id, double* r, double* g, double* b, double* a) {
    // The lambda parameter is called body on purpose: b is the pointer for the blue channel, and a
    // parameter of that name would hide it. The colour's x, y, z and w carry red, green, blue and
    // alpha in that order.
    return WithBody(id, 0, [&](Body& body) {
        Vector4 c = body.GetColor();
        SetIfNotNull(r, c.x);
        SetIfNotNull(g, c.y);
        SetIfNotNull(b, c.z);
        SetIfNotNull(a, c.w);
        return 1;
    });
}

NX_API int NX_CALL body_GetRadius(int id, double* radius) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(radius, b.GetRadius());
        return 1;
    });
}

// Enabling or disabling a body changes which kinematic sequences count towards the earliest start, so
// every sequence is rebuilt, also when no body has the id.
NX_API void NX_CALL body_Enable(int id) {
    EditBody(id, [](Body& b) { b.SetDisabled(false); });
    WithSimulation([](Simulation& s) { s.EvalKinematics(); });
}

NX_API void NX_CALL body_Disable(int id) {
    // The flag is set before the rebuild on the next line. In the opposite order the sequences
    // would be evaluated while the body still counted as enabled.
    EditBody(id, [](Body& b) { b.SetDisabled(true); });
    WithSimulation([](Simulation& s) { s.EvalKinematics(); });
}

NX_API int NX_CALL body_IsEnabled(int id) {
    // The body stores the opposite sense, so the value is inverted here. A missing body also gives
    // 0 and therefore looks the same as a disabled one.
    return WithBody(id, 0, [](Body& b) { return b.IsDisabled() ? 0 : 1; });
}

NX_API void NX_CALL body_SetStaticFriction(int id, double mu) {
    EditBody(id, [&](Body& b) { b.SetStaticFriction(mu); });
}

NX_API int NX_CALL body_GetStaticFriction(int id, double* mu) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(mu, b.GetStaticFriction());
        return 1;
    });
}

NX_API void NX_CALL body_SetStaticRestitution(int id, double e) {
    EditBody(id, [&](Body& b) { b.SetStaticRestitution(e); });
}

NX_API int NX_CALL body_GetStaticRestitution(int id, double* e) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(e, b.GetStaticRestitution());
        return 1;
    });
}

// A value set here lasts only until body_SetAutoEES is called with applyDefaults, which replaces
// or unsets it. The same holds for the dynamic restitution, but not for the static pair.
NX_API void NX_CALL body_SetDynamicFriction(int id, double mu) {
    EditBody(id, [&](Body& b) { b.SetDynamicFriction(mu); });
}

NX_API int NX_CALL body_GetDynamicFriction(int id, double* mu) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(mu, b.GetDynamicFriction());
        return 1;
    });
}

NX_API void NX_CALL body_SetDynamicRestitution(int id, double e) {
    EditBody(id, [&](Body& b) { b.SetDynamicRestitution(e); });
}

NX_API int NX_CALL body_GetDynamicRestitution(int id, double* e) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(e, b.GetDynamicRestitution());
        return 1;
    });
}

// The distance is returned directly, so 0.0 stands both for no distance covered and for an unknown
// id.
NX_API double NX_CALL body_GetDistance(int id, double t) {
    return WithBody(id, 0.0, [&](Body& b) { return b.GetState(t).distance; });
}

NX_API double NX_CALL body_GetAcceleration(int id, double t) {
    return WithBody(id, 0.0, [&](Body& b) { return b.GetAcceleration(t); });
}

NX_API int NX_CALL body_GetAccelerationXYZ(int id, double t, double* ax, double* ay, double* az) {
    return WithBody(id, 0, [&](Body& b) {
        // These components are in the body's frame, unlike the single number that
        // body_GetAcceleration returns.
        SetIfNotNull(ax, ay, az, b.GetBodyFrameAcceleration(t));
        return 1;
    });
}

NX_API int NX_CALL body_GetInfo(int id, double t, double* x, double* y, double* z, double* yaw, double* speed,
                                double* heading, double* yawRate) {
    return WithBody(id, 0, [&](Body& b) {
        // The state is fetched once and kept, so all seven outputs describe the same instant and
        // the lookup is not repeated for each of them.
        BodyKey state = b.GetState(t);
        SetIfNotNull(x, y, z, state.position);
        SetIfNotNull(yaw, Quaternion::ToEuler(state.orientation).z);
        // Speed is the length of the whole velocity vector, vertical part included: (3, 4, 0)
        // gives 5. The heading below is the direction of travel, which can differ from yaw when
        // the body slides sideways.
        SetIfNotNull(speed, Vector3::Length(state.linearVelocity));
        SetIfNotNull(heading, DirectionAngles(state.linearVelocity).heading);
        SetIfNotNull(yawRate, state.BodyFrameAngularVelocity().z);
        return 1;
    });
}

NX_API int NX_CALL body_TestOverlap2D(int id, int otherId, double t) {
    return WithBody(id, 0, [&](Simulation& s, Body& b) {
        Body* other = s.GetBody(otherId);
        // The condition groups as (other && overlap) ? 1 : 0, so the null test protects the
        // dereference. A result of 0 can mean that the outlines are apart or that either id is
        // unknown.
        return other && b.OutlineOverlaps2D(*other, t) ? 1 : 0;
    });
}

NX_API void NX_CALL body_SetAnimInfo(int id, const wchar_t* name, int setName, int showSpeed,
                                     int showDistance, int showAcceleration) {
    WithBody(id, [&](Body& b) {
        // The name changes only when setName is nonzero and a string is given, so a caller can
        // update the flags alone. The three flags have no such switch and are overwritten on each
        // call; to change one, read the others first with body_GetAnimInfo.
        if (setName && name) b.SetName(name);
        b.showSpeed = showSpeed != 0;
        b.showDistance = showDistance != 0;
        b.showAcceleration = showAcceleration != 0;
    });
}

// Returns no status, and a missing body leaves the outputs as they were, so the caller should
// initialise them.
NX_API void NX_CALL body_GetAnimInfo(int id, int* showSpeed, int* showDistance, int* showAcceleration) {
    WithBody(id, [&](Body& b) {
        SetIfNotNull(showSpeed, b.showSpeed ? 1 : 0);
        SetIfNotNull(showDistance, b.showDistance ? 1 : 0);
        SetIfNotNull(showAcceleration, b.showAcceleration ? 1 : 0);
    });
}

// Takes the quaternion as given, with no snapping step, unlike body_SetInitialRotation.
NX_API void NX_CALL body_SetInitialRotationQ(int id, double x, double y, double z, double w) {
    EditBody(id, [&](Body& b) { b.SetInitialRotationQ({x, y, z, w}); });
}

NX_API int NX_CALL body_GetInitialRotationQ(int id, double* x, double* y, double* z, double* w) {
    return WithBody(id, 0, [&](Body& b) {
        Quaternion q = b.GetInitialRotationQ();
        SetIfNotNull(x, q.x);
        SetIfNotNull(y, q.y);
        SetIfNotNull(z, q.z);
        SetIfNotNull(w, q.w);
        return 1;
    });
}

NX_API void NX_CALL body_SetInitialLinearVelocity4(int id, double dx, double dy, double dz, double speed) {
    // Direction and speed travel in one Vector4, with the speed in w. The direction is passed on
    // as given, without the Normalized call that body_SetInitialLinearVelocityDir makes.
    EditBody(id, [&](Body& b) { b.SetInitialLinearVelocity4({dx, dy, dz, speed}); });
}

NX_API int NX_CALL body_GetInitialLinearVelocity4(int id, double* dx, double* dy, double* dz, double* speed) {
    return WithBody(id, 0, [&](Body& b) {
        Vector4 v = b.GetInitialLinearVelocity4();
        SetIfNotNull(dx, v.x);
        SetIfNotNull(dy, v.y);
        SetIfNotNull(dz, v.z);
        SetIfNotNull(speed, v.w);
        return 1;
    });
}

NX_API void NX_CALL body_SetAdhesion(int id, double adhesion) {
    EditBody(id, [&](Body& b) { b.SetAdhesion(adhesion); });
}

NX_API int NX_CALL body_GetAdhesion(int id, double* adhesion) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(adhesion, b.GetAdhesion());
        return 1;
    });
}

NX_API void NX_CALL body_SetAutoEES(int id, int on, int applyDefaults) {
    EditBody(id, [&](Simulation& s, Body& b) {
        if (on)
            b.SetAutoEES(true);
        else
            b.SetAutoEES(false);
        // Without applyDefaults only the mode changes, and the dynamic friction and restitution
        // keep their values.
        if (!applyDefaults) return;
        if (on) {
            // Switching on replaces both dynamic values with the simulation's contact defaults,
            // also values the host had set itself. With a default friction of 0.5, for example, a
            // body set to 0.3 ends up at 0.5.
            b.SetDynamicFriction(s.GetDefaultContactFriction());
            b.SetDynamicRestitution(s.GetDefaultContactRestitution());
        } else {
            // Switching off does not bring back earlier values: both are unset, so a host that
            // needs its own numbers must set them again afterwards.
            b.UnsetDynamicFriction();
            b.UnsetDynamicRestitution();
        }
    });
}

NX_API int NX_CALL body_GetAutoEES(int id, int* on) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(on, b.HasAutoEES() ? 1 : 0);
        return 1;
    });
}

NX_API void NX_CALL body_SetToPlane(int id, int on) {
    EditBody(id, [&](Body& b) { b.toPlane = on != 0; });
}

NX_API int NX_CALL body_GetToPlane(int id, int* on) {
    return WithBody(id, 0, [&](Body& b) {
        SetIfNotNull(on, b.toPlane ? 1 : 0);
        return 1;
    });
}
