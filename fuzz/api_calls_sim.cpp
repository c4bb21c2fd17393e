// api_calls_sim: the sim_ rows of the C-interface fuzz target. The host's view of the scene follows the
// adding and removing calls; evaluations are kept short, whatever maximum time the input set.
#include <algorithm>

#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// More bodies make every evaluation slower without reaching more code.
constexpr size_t kMaxBodies = 9;
// An evaluation runs to at most 0.1 to 0.5 s of simulated time and at most 200 steps: the step is raised
// as far as that needs. One in eight keeps a finer step and runs 0.1 s, the shortest maximum time (1000
// steps at the finest step).
constexpr double kShortestRun = 0.1, kRunSpan = 0.4;
constexpr double kMaxSteps = 200;
constexpr uint8_t kKeepStep = 0xE0;

void New(CallContext& c) {
    sim_New();
    c.scene.New();
}

void Delete(CallContext& c) {
    sim_Delete();
    c.scene.Delete();
    Expect(sim_AddBody(-1) == -1, "without simulation nothing is added", c.name);
    Expect(sim_EvalStatus() == 0.0, "without simulation the progress is 0", c.name);
}

// sim_AddBody, sim_AddCar and sim_AddBarrier: ids as for every adding export.
template <int (*add)(int), BodyKind kind>
void Add(CallContext& c) {
    int wanted = c.Int();
    if (c.scene.bodies.size() >= kMaxBodies) return;
    int id = add(wanted);
    if (!c.scene.exists) {
        Expect(id == -1, "without simulation an adding export returns -1", c.name);
        return;
    }
    Expect(id >= 0 || id == -1, "an adding export returns an id or -1", c.name);
    if (wanted < 0 && id >= 1)
        Expect(!c.scene.HasBody(id), "a negative id gives an id no body carries", c.name);
    if (wanted >= 0 && id != -1) Expect(id == wanted, "an id of 0 or more is taken as given", c.name);
    if (id != -1) c.scene.AddBody(id, kind);
}

void RemoveBody(CallContext& c) {
    int id = c.Int();
    sim_RemoveBody(id);
    c.scene.RemoveBody(id);
    c.scene.workerMayRun = false;
}

// Only a car goes, and only when it is the first body with the id.
void RemoveCar(CallContext& c) {
    int id = c.Int();
    bool car = c.scene.FirstIs(id, kCar);
    sim_RemoveCar(id);
    if (car) c.scene.RemoveBody(id);
    c.scene.workerMayRun = false;
}

void BoundRun(CallContext& c) {
    uint8_t length = c.in.Byte();
    double wanted = std::min(sim_GetMaxTime(), kShortestRun + kRunSpan * (length / 255.0));
    if (length < kKeepStep && sim_GetIntegrationStep() * kMaxSteps < wanted)
        sim_SetIntegrationStep(wanted / kMaxSteps);
    sim_SetMaxTime(std::min(wanted, std::max(kShortestRun, kMaxSteps * sim_GetIntegrationStep())));
}

template <bool asynchronous>
void Evaluate(CallContext& c) {
    BoundRun(c);
    NxWindow* w1 = c.Window();
    NxWindow* w2 = c.Window();
    double t = c.Double();
    int body = c.Int(), flag = c.Int();
    int64_t contact = c.ContactId();
    int low = int(uint32_t(uint64_t(contact))), high = int(uint32_t(uint64_t(contact) >> 32));
    if (asynchronous) {
        sim_EvalAsynchronous(w1, w2, t, body, flag, low, high);
        c.scene.workerMayRun = c.scene.exists;
    } else {
        sim_EvalSynchronous(w1, w2, t, body, flag, low, high);
        c.scene.workerMayRun = false;
        if (c.scene.exists && !sim_GetRefreshStop())
            Expect(sim_EvalStatus() == 1.0, "a synchronous run reaches the maximum time", c.name);
    }
}

void Stop(CallContext& c) {
    sim_EvalStop();
    c.scene.workerMayRun = false;
}

void Reset(CallContext& c) {
    sim_Reset(c.Double());
    c.scene.workerMayRun = false;
}

const ApiCall kCalls[] = {
    {"sim_New", New},
    {"sim_Delete", Delete},
    {"sim_AddBody", Add<&sim_AddBody, kPlainBody>},
    {"sim_RemoveBody", RemoveBody},
    {"sim_AddCar", Add<&sim_AddCar, kCar>},
    {"sim_RemoveCar", RemoveCar},
    {"sim_AddBarrier", Add<&sim_AddBarrier, kBarrier>},
    {"sim_Reset", Reset},
    ApiCall::Of<&sim_ResetBody>("sim_ResetBody"),
    ApiCall::Of<&sim_EvalKinematics>("sim_EvalKinematics"),
    {"sim_EvalSynchronous", Evaluate<false>},
    {"sim_EvalAsynchronous", Evaluate<true>},
    {"sim_EvalStop", Stop},
    ApiCall::Of<&sim_EvalStatus>("sim_EvalStatus"),
    ApiCall::Of<&sim_SetEvalPriority>("sim_SetEvalPriority"),
    ApiCall::Of<&sim_IsEvalPriorityLow>("sim_IsEvalPriorityLow"),
    ApiCall::Of<&sim_SetSelectedKey>("sim_SetSelectedKey"),
    ApiCall::Of<&sim_GetSelectedKey>("sim_GetSelectedKey"),
    ApiCall::Of<&sim_SetHitKey>("sim_SetHitKey"),
    ApiCall::Of<&sim_GetHitKey>("sim_GetHitKey"),
    ApiCall::Of<&sim_GetNumKeys>("sim_GetNumKeys"),
    ApiCall::Of<&sim_GetNumKeysKinematics>("sim_GetNumKeysKinematics"),
    ApiCall::Of<&sim_TimeFromKey>("sim_TimeFromKey"),
    ApiCall::Of<&sim_KeyFromTime>("sim_KeyFromTime"),
    ApiCall::Of<&sim_GetMinTime>("sim_GetMinTime"),
    ApiCall::Of<&sim_SetIntegrationStep>("sim_SetIntegrationStep"),
    ApiCall::Of<&sim_GetIntegrationStep>("sim_GetIntegrationStep"),
    ApiCall::Of<&sim_SetMaxTime>("sim_SetMaxTime"),
    ApiCall::Of<&sim_GetMaxTime>("sim_GetMaxTime"),
    ApiCall::Of<&sim_SetDetectTime>("sim_SetDetectTime"),
    ApiCall::Of<&sim_GetDetectTime>("sim_GetDetectTime"),
    ApiCall::Of<&sim_SetDefaultContactRestitution>("sim_SetDefaultContactRestitution"),
    ApiCall::Of<&sim_GetDefaultContactRestitution>("sim_GetDefaultContactRestitution"),
    ApiCall::Of<&sim_SetDefaultContactFriction>("sim_SetDefaultContactFriction"),
    ApiCall::Of<&sim_GetDefaultContactFriction>("sim_GetDefaultContactFriction"),
    ApiCall::Of<&sim_SetEESlimit>("sim_SetEESlimit"),
    ApiCall::Of<&sim_GetEESlimit>("sim_GetEESlimit"),
    ApiCall::Of<&sim_SetAnimationTime>("sim_SetAnimationTime"),
    ApiCall::Of<&sim_GetAnimationTime>("sim_GetAnimationTime"),
    ApiCall::Of<&sim_SetRefreshStop>("sim_SetRefreshStop"),
    ApiCall::Of<&sim_GetRefreshStop>("sim_GetRefreshStop"),
};

}  // namespace

Family SimCalls() {
    return kCalls;
}

}  // namespace apifuzz
