// collision_api: the collision_ family: the host reads the detected and manual contacts and edits the
// manual ones.
#include <cstdint>

#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "simulation/BodyAccess.h"
#include "simulation/ContactId.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Reads the contact of the id (the manual one first, or only the manual one) while the evaluation may
// be inserting. 1 when the contact exists, else 0.
template <class Operation>
int ReadContact(int64_t id, Operation operation, bool manualOnly = false) {
    // The operation runs inside Read, so it should copy out what it needs and not keep the
    // reference. With manualOnly set, a contact that was only detected counts as missing.
    return WithSimulation(0, [&](Simulation& s) { return s.Contacts().Read(id, manualOnly, operation) ? 1 : 0; });
}

// Edits the manual contact of the id, made from the detected one when there is none yet. An edit changes
// what the evaluation computes, so a running one is stopped first.
template <class Operation>
void EditContact(int64_t id, Operation operation, bool write = true) {
    WithSimulation([&](Simulation& s) {
        s.StopEval();
        s.Contacts().Edit(id, write, operation);
    });
}

// Turns a velocity vector into the plain number the host sees; the direction is lost, so the
// result is never negative.
double Speed(const Vector3& v) {
    return Vector3::Length(v);
}

}  // namespace

NX_API void NX_CALL collision_SetSelected(int64_t id) {
    WithSimulation([&](Simulation& s) {
        // Read is called with an empty operation just to test that the contact exists. The id >= 0
        // check comes first, so a negative id is rejected without a lookup.
        bool exists = id >= 0 && s.Contacts().Read(id, false, [](const EEScontact&) {});
        // An unknown id clears the selection instead of leaving the old one in place, so passing
        // any negative id is a way to deselect.
        s.SetSelectedContactId(exists ? id : kNoContactId);
    });
}

NX_API int64_t NX_CALL collision_GetSelected(void) {
    return WithSimulation(kNoContactId, [](Simulation& s) { return s.GetSelectedContactId(); });
}

NX_API int NX_CALL collision_IsSelected(int64_t id) {
    // This compares ids and does not look the contact up. When nothing is selected the stored id
    // is kNoContactId, so asking about that value gives 1.
    return WithSimulation(0, [&](Simulation& s) { return id == s.GetSelectedContactId() ? 1 : 0; });
}

NX_API void NX_CALL collision_RemoveManualEESfromTime(double t) {
    WithSimulation([&](Simulation& s) { s.RemoveManualContactsFromTime(t); });
}

NX_API int NX_CALL collision_GetManualEEScontactCount(void) {
    return WithSimulation(0, [](Simulation& s) { return s.Contacts().ManualCount(); });
}

// Takes a position in the list of manual contacts and returns the id that the other calls here
// expect. Together with the count above it lets the host walk the list.
NX_API int64_t NX_CALL collision_GetManualEEScontactID(int index) {
    return WithSimulation(kNoContactId, [&](Simulation& s) { return s.Contacts().ManualIdAt(index); });
}

// Detected contacts may still be inserted by a running evaluation, so the count can be out of date
// by the time the host asks for the ids.
NX_API int NX_CALL collision_GetEEScontactCount(void) {
    return WithSimulation(0, [](Simulation& s) { return s.Contacts().DetectedCount(); });
}

NX_API int64_t NX_CALL collision_GetEEScontactID(int index) {
    return WithSimulation(kNoContactId, [&](Simulation& s) { return s.Contacts().DetectedIdAt(index); });
}

NX_API int NX_CALL collision_GetManualEEScontactOrder(int64_t id, int* order) {
    return WithSimulation(0, [&](Simulation& s) {
        // Only manual contacts are searched, and -1 stays in place when there is none for the id.
        // The return value does not depend on that search, so callers must look at order, not at
        // the result, to learn whether a manual contact exists.
        int found = -1;
        s.Contacts().Read(id, true, [&](const EEScontact& manual) { found = manual.order; });
        SetIfNotNull(order, found);
        return 1;
    });
}

NX_API void NX_CALL collision_SetManualEEScontactOrder(int64_t id, int order) {
    EditContact(
        id, [&](EEScontact& c) { c.order = order; }, false);
}

NX_API int NX_CALL collision_GetBodyIDs(int64_t id, int* idA, int* idB) {
    return ReadContact(id, [&](const EEScontact& c) {
        // A contact may lack a body on either side, which is reported as -1. The cast gives both
        // branches of the conditional the type int.
        SetIfNotNull(idA, c.bodyA ? int(c.bodyA->id) : -1);
        SetIfNotNull(idB, c.bodyB ? int(c.bodyB->id) : -1);
    });
}

NX_API int NX_CALL collision_GetInfo(int64_t id, double* speedBeforeA, double* speedAfterA, double* crushA,
                                     double* eesA, double* eesUserA, double* speedBeforeB,
                                     double* speedAfterB, double* crushB, double* eesB, double* eesUserB,
                                     double* time, double* restitution, double* friction) {
    // All thirteen values are taken in one Read, so they come from the same contact. Separate
    // calls could straddle an edit that puts a manual contact in front of the detected one.
    return ReadContact(id, [&](const EEScontact& c) {
        SetIfNotNull(speedBeforeA, Speed(c.stateA.velocityBefore));
        SetIfNotNull(speedAfterA, Speed(c.stateA.velocityAfter));
        SetIfNotNull(crushA, c.stateA.crushDepth);
        SetIfNotNull(eesA, c.stateA.ees);
        SetIfNotNull(eesUserA, c.stateA.eesUser);
        SetIfNotNull(speedBeforeB, Speed(c.stateB.velocityBefore));
        SetIfNotNull(speedAfterB, Speed(c.stateB.velocityAfter));
        SetIfNotNull(crushB, c.stateB.crushDepth);
        SetIfNotNull(eesB, c.stateB.ees);
        SetIfNotNull(eesUserB, c.stateB.eesUser);
        SetIfNotNull(time, c.time);
        SetIfNotNull(restitution, c.restitution);
        SetIfNotNull(friction, c.friction);
    });
}

NX_API int NX_CALL collision_GetStateManual(int64_t id) {
    int manual = 0;
    // The result of ReadContact is dropped and manual starts at 0, so an unknown id and a contact
    // that is merely detected both give 0.
    ReadContact(id, [&](const EEScontact& c) { manual = c.manual ? 1 : 0; });
    return manual;
}

NX_API int NX_CALL collision_GetPosition(int64_t id, double* x, double* y, double* z) {
    return ReadContact(id, [&](const EEScontact& c) {
        SetIfNotNull(x, c.position.x);
        SetIfNotNull(y, c.position.y);
        SetIfNotNull(z, c.position.z);
    });
}

// Setting the position of a detected contact creates its manual counterpart. Later reads of the
// same id find that one first, so they return the edited position.
NX_API void NX_CALL collision_SetPosition(int64_t id, double x, double y, double z) {
    EditContact(id, [&](EEScontact& c) { c.position = {x, y, z}; });
}

NX_API int NX_CALL collision_GetTime(int64_t id, double* t) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(t, c.time); });
}

NX_API int NX_CALL collision_GetTimeDetect(int64_t id, double* t) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(t, c.timeDetect); });
}

NX_API int NX_CALL collision_GetDepthOfPenetration(int64_t id, double* delay) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(delay, c.depthOfPenetration); });
}

NX_API void NX_CALL collision_SetDepthOfPenetration(int64_t id, double delay) {
    EditContact(id, [&](EEScontact& c) {
        c.depthOfPenetration = delay;
        // The new depth is stored together with the redetect mark, which no other setter here
        // raises. Keep the two assignments in the same edit.
        c.redetect = 1;
    });
}

NX_API int NX_CALL collision_GetRestitution(int64_t id, double* restitution) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(restitution, c.restitution); });
}

NX_API void NX_CALL collision_SetRestitution(int64_t id, double restitution) {
    EditContact(id, [&](EEScontact& c) { c.restitution = restitution; });
}

NX_API int NX_CALL collision_GetFriction(int64_t id, double* friction) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(friction, c.friction); });
}

NX_API void NX_CALL collision_SetFriction(int64_t id, double friction) {
    EditContact(id, [&](EEScontact& c) { c.friction = friction; });
}

NX_API int NX_CALL collision_GetPlaneAngle(int64_t id, double* heading, double* elevation) {
    return ReadContact(id, [&](const EEScontact& c) {
        // The two angles are computed by the contact on request and fetched once, so heading and
        // elevation belong together.
        PlaneAngles angles = c.GetPlaneAngle();
        SetIfNotNull(heading, angles.heading);
        SetIfNotNull(elevation, angles.elevation);
    });
}

NX_API void NX_CALL collision_SetPlaneAngle(int64_t id, double heading, double elevation, int snap) {
    // The step comes from the theme, not from the contact, so it is worked out before the
    // evaluation is stopped. The contact does the snapping itself, as it receives the raw angles
    // and the step.
    double step = g_theme.SnapStep(snap);
    EditContact(id, [&](EEScontact& c) { c.SetPlaneAngle(heading, elevation, step); });
}

NX_API int NX_CALL collision_GetImpulse(int64_t id, double* impulse) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(impulse, Vector3::Length(c.impulse)); });
}

NX_API int NX_CALL collision_GetDeltaVelocity(int64_t id, double* speed) {
    return ReadContact(id, [&](const EEScontact& c) { SetIfNotNull(speed, Speed(c.deltaVelocity)); });
}

NX_API int NX_CALL collision_GetEES(int64_t id, double* eesA, double* eesB, double* eesUserA,
                                    double* eesUserB, double* crushA, double* crushB) {
    return ReadContact(id, [&](const EEScontact& c) {
        SetIfNotNull(eesA, c.stateA.ees);
        SetIfNotNull(eesB, c.stateB.ees);
        SetIfNotNull(eesUserA, c.stateA.eesUser);
        SetIfNotNull(eesUserB, c.stateB.eesUser);
        SetIfNotNull(crushA, c.stateA.crushDepth);
        SetIfNotNull(crushB, c.stateB.crushDepth);
    });
}

NX_API void NX_CALL collision_SetEESuser(int64_t id, double eesA, double eesB) {
    // Both values are passed to the simulation in one call instead of being written to the contact
    // through EditContact, so both sides must be supplied even if just one changes.
    WithSimulation([&](Simulation& s) { s.SetContactEESuser(id, eesA, eesB); });
}

NX_API int NX_CALL collision_GetLinearVelocities(int64_t id, double* beforeA, double* beforeB, double* afterA,
                                                 double* afterB, double* changeA, double* changeB) {
    return ReadContact(id, [&](const EEScontact& c) {
        SetIfNotNull(beforeA, Speed(c.stateA.velocityBefore));
        SetIfNotNull(beforeB, Speed(c.stateB.velocityBefore));
        SetIfNotNull(afterA, Speed(c.stateA.velocityAfter));
        SetIfNotNull(afterB, Speed(c.stateB.velocityAfter));
        // This is the length of the vector difference, not the difference of the two speeds. With
        // (3, 0, 0) before and (0, 4, 0) after, the change is (-3, 4, 0) with length 5, although
        // the speeds 3 and 4 differ by only 1.
        SetIfNotNull(changeA, Speed(c.stateA.velocityAfter - c.stateA.velocityBefore));
        SetIfNotNull(changeB, Speed(c.stateB.velocityAfter - c.stateB.velocityBefore));
    });
}

NX_API int NX_CALL collision_GetAngularVelocitiesZ(int64_t id, double* beforeA, double* beforeB,
                                                   double* afterA, double* afterB) {
    return ReadContact(id, [&](const EEScontact& c) {
        // Only the z component goes out and it keeps its sign, so the direction of spin survives,
        // unlike in the speeds above.
        SetIfNotNull(beforeA, c.stateA.angularBefore.z);
        SetIfNotNull(beforeB, c.stateB.angularBefore.z);
        SetIfNotNull(afterA, c.stateA.angularAfter.z);
        SetIfNotNull(afterB, c.stateB.angularAfter.z);
    });
}

NX_API int NX_CALL collision_GetPlaneNormal(int64_t id, double* x, double* y, double* z) {
    return ReadContact(id, [&](const EEScontact& c) {
        SetIfNotNull(x, c.planeNormal.x);
        SetIfNotNull(y, c.planeNormal.y);
        SetIfNotNull(z, c.planeNormal.z);
    });
}

NX_API void NX_CALL collision_SetPlaneNormal(int64_t id, double x, double y, double z) {
    // The components are stored as given: (0, 0, 2) keeps its length of 2 and is not scaled to 1
    // here.
    EditContact(id, [&](EEScontact& c) { c.planeNormal = {x, y, z}; });
}

NX_API void NX_CALL collision_RemoveManualContact(int64_t id) {
    // Does not use EditContact, which would first create a manual contact for an id that has none.
    WithSimulation([&](Simulation& s) { s.RemoveManualContact(id); });
}

NX_API int64_t NX_CALL collision_CreateManualEEScontact(int idA, int idB, double t, int order) {
    return WithSimulation(kNoContactId, [&](Simulation& s) {
        // The host names the bodies by id, and both are resolved in the simulation that will own
        // the contact. The result is the new contact's id, with kNoContactId as the fallback
        // handed to WithSimulation.
        Body* a = s.GetBody(idA);
        Body* b = s.GetBody(idB);
        return s.CreateManualContact(a, b, t, order);
    });
}
