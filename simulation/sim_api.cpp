// sim_api: the sim_ family: the current simulation as a whole, its bodies, evaluations, keys and settings.
#include <cstdint>

#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "simulation/BodyAccess.h"
#include "simulation/ContactId.h"
#include "simulation/Simulation.h"
#include "vehicles/Barrier.h"
#include "vehicles/Car.h"
#include "vehicles/MultiBody.h"

namespace {

// The evaluation calls stop a running worker before they store the windows it notifies.
template <class Operation>
void Evaluate(NxWindow* w1, NxWindow* w2, int bodyId, int low, int high, Operation evaluate) {
    // Both evaluation exports come through here, so the order of stop, store and start is kept in
    // one place. The callable passed in differs only in whether it evaluates synchronously or
    // asynchronously.
    WithSimulation([&](Simulation& s) {
        s.StopEval();
        SetRefreshWindows(w1, w2);
        // The body is looked up after the stop, and the pointer goes to the callable as GetBody
        // returned it. The contact id is 64 bits wide but crosses the C interface as two ints,
        // which are joined here.
        evaluate(s, s.GetBody(bodyId), ContactIdFromHalves(low, high));
    });
}

// The id of a body an adding export made: the wanted one when it is not negative; -1 without a body.
int AddedId(Body* body, int wantedId) {
    // Lets the adding exports hand over the result of an Add call unchecked.
    if (!body) return -1;
    // Zero counts as a wanted id. With 7 the body is renumbered and 7 is returned; with -1 the
    // body keeps the id it already has, and that one is returned.
    if (wantedId >= 0) body->id = wantedId;
    return body->id;
}

}  // namespace

// Uses Guarded directly, as sim_Delete does, because these two replace or drop the current
// simulation itself instead of working on the object inside it.
NX_API void NX_CALL sim_New(void) {
    Guarded([] { NewSimulation(); });
}

NX_API void NX_CALL sim_Delete(void) {
    Guarded([] { g_simulation.Release(); });
}

NX_API int NX_CALL sim_AddBody(int id) {
    // The fallback -1 equals what AddedId gives for a missing body, so a caller has a single
    // failure value to test.
    return WithSimulation(-1, [&](Simulation& s) { return AddedId(s.AddBody(), id); });
}

NX_API void NX_CALL sim_RemoveBody(int id) {
    // Removes a body of whatever type the id names; sim_RemoveCar and sim_RemoveMultiBody check
    // the type first.
    WithBody(id, [](Simulation& s, Body& body) { s.RemoveBody(&body); });
}

NX_API int NX_CALL sim_AddBarrier(int id) {
    return WithSimulation(-1, [&](Simulation& s) {
        Barrier* barrier = s.AddBarrier();
        // A barrier made through this interface starts with all flags cleared, whatever AddBarrier
        // set. The null test is needed here because AddedId makes its own only afterwards.
        if (barrier) barrier->flags = 0;
        return AddedId(barrier, id);
    });
}

NX_API int NX_CALL sim_AddCar(int id) {
    return WithSimulation(-1, [&](Simulation& s) {
        Car* car = s.AddCar();
        // Cleared for the same reason as in sim_AddBarrier: flags set by AddCar do not reach the
        // host.
        if (car) car->flags = 0;
        return AddedId(car, id);
    });
}

NX_API void NX_CALL sim_RemoveCar(int id) {
    WithBody(id, [](Simulation& s, Body& body) {
        // The id may name any body. If it belongs to a barrier, for example, the call does
        // nothing.
        if (body.GetType() == Car::kBodyType) s.RemoveBody(&body);
    });
}

// The multibody's id whatever the reading of its definition gives.
NX_API int NX_CALL sim_AddMultiBody(int id, const wchar_t* definitionFile) {
    return WithSimulation(-1, [&](Simulation& s) {
        MultiBody* multiBody = s.AddMultiBody();
        // The id is settled before the definition is read, so SetDefinition already works on a
        // multibody with its final id. A null file name skips the reading and leaves the multibody
        // as AddMultiBody made it.
        int added = AddedId(multiBody, id);
        if (multiBody && definitionFile) multiBody->SetDefinition(definitionFile);
        return added;
    });
}

NX_API void NX_CALL sim_RemoveMultiBody(int id) {
    WithBody(id, [](Simulation& s, Body& body) {
        // Multibodies have a removal method of their own, so the type is checked before the body
        // is passed to it.
        if (body.GetType() == MultiBody::kBodyType) s.RemoveMultiBody(&body);
    });
}

NX_API void NX_CALL sim_Reset(double t) {
    WithSimulation([&](Simulation& s) { s.Reset(t); });
}

NX_API void NX_CALL sim_ResetBody(int id, double t) {
    WithBody(id, [&](Simulation& s, Body& body) { s.ResetBodyFromHost(&body, t); });
}

NX_API void NX_CALL sim_EvalKinematics(int id) {
    // Uses GetBody inside WithSimulation, not WithBody, so EvalKinematics receives the lookup's
    // result directly. Unlike the two exports below, it neither calls StopEval nor changes the
    // refresh windows.
    WithSimulation([&](Simulation& s) { s.EvalKinematics(s.GetBody(id)); });
}

// The unnamed int is ignored, but it has to stay in the parameter list: callers pass arguments by
// position, and removing it would shift both contact halves.
NX_API void NX_CALL sim_EvalSynchronous(NxWindow* w1, NxWindow* w2, double t, int bodyId, int,
                                        int contactIdLow, int contactIdHigh) {
    Evaluate(w1, w2, bodyId, contactIdLow, contactIdHigh, [&](Simulation& s, Body* body, int64_t contact) {
        // RefreshWindows is the callback; it works on the windows that Evaluate has just stored.
        s.EvalSynchronous(RefreshWindows, t, body, contact);
    });
}

NX_API void NX_CALL sim_EvalAsynchronous(NxWindow* w1, NxWindow* w2, double t, int bodyId, int,
                                         int contactIdLow, int contactIdHigh) {
    Evaluate(w1, w2, bodyId, contactIdLow, contactIdHigh, [&](Simulation& s, Body* body, int64_t contact) {
        // Same arguments as the synchronous call. The lambda's captures by reference are used only
        // while this call is being made, since t, body and contact are passed on as arguments.
        s.EvalAsynchronous(RefreshWindows, t, body, contact);
    });
}

NX_API void NX_CALL sim_EvalStop(void) {
    WithSimulation([](Simulation& s) { s.StopEval(); });
}

NX_API double NX_CALL sim_EvalStatus(void) {
    return WithSimulation(0.0, [](Simulation& s) { return s.GetEvalStatus(); });
}

NX_API void NX_CALL sim_SetEvalPriority(int low) {
    WithSimulation([&](Simulation& s) { s.SetEvalPriority(low != 0); });
}

NX_API int NX_CALL sim_IsEvalPriorityLow(void) {
    // The priority is a global, not a member, so the simulation argument stays unnamed.
    return WithSimulation(0, [](Simulation&) { return g_evalLowPriority ? 1 : 0; });
}

NX_API void NX_CALL sim_SetSelectedKey(int key) {
    WithSimulation([&](Simulation& s) { s.SetSelectedKey(key); });
}

NX_API int NX_CALL sim_GetSelectedKey(void) {
    return WithSimulation(-1, [](Simulation& s) { return s.GetSelectedKey(); });
}

NX_API void NX_CALL sim_SetHitKey(int key) {
    WithSimulation([&](Simulation& s) { s.SetHitKey(key); });
}

NX_API int NX_CALL sim_GetHitKey(void) {
    return WithSimulation(-1, [](Simulation& s) { return s.GetHitKey(); });
}

NX_API int NX_CALL sim_GetNumKeys(void) {
    // The fallback is 1 here but 0 in sim_GetNumKeysKinematics, so this count cannot be used to
    // detect that there is no simulation.
    return WithSimulation(1, [](Simulation& s) { return s.ComputeNumKeys(); });
}

NX_API int NX_CALL sim_GetNumKeysKinematics(void) {
    return WithSimulation(0, [](Simulation& s) { return s.ComputeNumKeysKinematics(); });
}

NX_API double NX_CALL sim_TimeFromKey(int key) {
    return WithSimulation(0.0, [&](Simulation& s) { return s.TimeFromKey(key); });
}

NX_API int NX_CALL sim_KeyFromTime(double t) {
    // The fallback 0 is also an ordinary key, so it does not signal an error.
    return WithSimulation(0, [&](Simulation& s) { return s.KeyFromTime(t); });
}

NX_API double NX_CALL sim_GetMinTime(void) {
    return WithSimulation(0.0, [](Simulation& s) { return s.GetMinTime(); });
}

NX_API void NX_CALL sim_SetIntegrationStep(double step) {
    WithSimulation([&](Simulation& s) { s.SetIntegrationStep(step); });
}

NX_API double NX_CALL sim_GetIntegrationStep(void) {
    // The getters of settings that have an entry in SimulationDefaults fall back to that entry,
    // which keeps the number out of this layer.
    return WithSimulation(SimulationDefaults::kIntegrationStep,
                          [](Simulation& s) { return s.GetIntegrationStep(); });
}

NX_API void NX_CALL sim_SetMaxTime(double time) {
    WithSimulation([&](Simulation& s) { s.SetMaxTime(time); });
}

NX_API double NX_CALL sim_GetMaxTime(void) {
    return WithSimulation(SimulationDefaults::kMaxTime, [](Simulation& s) { return s.GetMaxTime(); });
}

NX_API void NX_CALL sim_SetDetectTime(double time) {
    WithSimulation([&](Simulation& s) { s.SetDetectTime(time); });
}

NX_API double NX_CALL sim_GetDetectTime(void) {
    return WithSimulation(SimulationDefaults::kDetectTime, [](Simulation& s) { return s.GetDetectTime(); });
}

NX_API void NX_CALL sim_SetDefaultContactRestitution(double restitution) {
    WithSimulation([&](Simulation& s) { s.SetDefaultContactRestitution(restitution); });
}

NX_API double NX_CALL sim_GetDefaultContactRestitution(void) {
    return WithSimulation(SimulationDefaults::kContactRestitution,
                          [](Simulation& s) { return s.GetDefaultContactRestitution(); });
}

NX_API void NX_CALL sim_SetDefaultContactFriction(double friction) {
    WithSimulation([&](Simulation& s) { s.SetDefaultContactFriction(friction); });
}

NX_API double NX_CALL sim_GetDefaultContactFriction(void) {
    return WithSimulation(SimulationDefaults::kContactFriction,
                          [](Simulation& s) { return s.GetDefaultContactFriction(); });
}

NX_API void NX_CALL sim_SetEESlimit(double limit) {
    WithSimulation([&](Simulation& s) { s.SetEESlimit(limit); });
}

NX_API double NX_CALL sim_GetEESlimit(void) {
    // This fallback is a plain zero, as for the animation time, and not an entry of
    // SimulationDefaults.
    return WithSimulation(0.0, [](Simulation& s) { return s.GetEESlimit(); });
}

NX_API void NX_CALL sim_SetAnimationTime(double time) {
    WithSimulation([&](Simulation& s) { s.SetAnimationTime(time); });
}

NX_API double NX_CALL sim_GetAnimationTime(void) {
    return WithSimulation(0.0, [](Simulation& s) { return s.GetAnimationTime(); });
}

NX_API void NX_CALL sim_SetRefreshStop(int flag) {
    // Any nonzero int switches the flag on, while the getter returns exactly 0 or 1; a 5 passed in
    // never reads back as 5.
    WithSimulation([&](Simulation& s) { s.SetRefreshStop(flag != 0); });
}

NX_API int NX_CALL sim_GetRefreshStop(void) {
    return WithSimulation(0, [](Simulation& s) { return s.GetRefreshStop() ? 1 : 0; });
}
