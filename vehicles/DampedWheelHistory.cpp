// DampedWheelHistory: a wheel's recorded states, its reset for a re-evaluation, and the shared wheel mesh.
#include <algorithm>
#include <mutex>

#include "geometry/Log.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Body.h"
#include "simulation/Simulation.h"
#include "vehicles/DampedWheel.h"
#include "vehicles/SymbolMesh.h"

namespace {

constexpr int kTraceReserve = 100;

// The wheel cylinder all wheels draw. Wheels are made and released in the host's thread and, when a
// contact record held the last reference to a removed car, in the worker's: the mutex orders the mesh's
// creation and release, and the user count is atomic for its readers.
std::mutex g_wheelMeshMutex;
RefPtr<SymbolMesh> g_wheelMesh;
std::atomic<int> g_wheelMeshUsers{0};

}  // namespace

SymbolMesh* DampedWheel::SharedMesh() {
    std::lock_guard lock(g_wheelMeshMutex);
    return g_wheelMesh.Get();
}

int DampedWheel::SharedMeshUsers() {
    return g_wheelMeshUsers.load(std::memory_order_acquire);
}

void DampedWheel::InitMesh() {
    {
        std::lock_guard lock(g_wheelMeshMutex);
        if (!g_wheelMesh) {
            try {
                RefPtr<SymbolMesh> mesh(new SymbolMesh);
                RefPtr<Surface> cylinder(CreateConeSurface(1, 1, 1, 16, 1, true, true, true, nullptr));
                mesh->SetSurface(cylinder.Get(), 0, 10, nullptr);
                g_wheelMesh = mesh;
            } catch (...) {
                Log(L"... DampedWheel::InitMesh failed");
            }
        }
        g_wheelMeshUsers.fetch_add(1, std::memory_order_acq_rel);
    }
    trace.Reserve(kTraceReserve);
}

DampedWheel::~DampedWheel() {
    std::lock_guard lock(g_wheelMeshMutex);
    if (g_wheelMeshUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) g_wheelMesh.Release();
}

WheelState DampedWheel::CurrentState(double time) const {
    WheelState s;
    s.time = time;
    s.longitudinalForce = longitudinalForce;
    s.lateralForce = lateralForce;
    s.normalForce = normalForce;
    s.mountOffset = mountOffset;
    s.travel = travel;
    s.steer = steer;
    s.spinAngle = spinAngle;
    s.friction = friction;
    s.spinRate = spinRate;
    return s;
}

// Key 1 also fills key 0, which a reset from the start left unpublished, so that time 0 shows the wheel
// standing as in the first step rather than hanging at its relaxed length.
void DampedWheel::RecordState() {
    if (!simulation) return;
    int k = simulation->GetKey();
    if (k < 1 || k >= history.Count()) return;
    history[k] = CurrentState(simulation->GetTime());
    if (k == 1) history[0] = history[1];
    publishedStates.store(k + 1, std::memory_order_release);
}

WheelState DampedWheel::GetState(double t) const {
    int size = std::min(GetPublishedStateCount(), history.Count());
    if (!(t > kBodyUnset) || history.Count() == 0) return CurrentState(0);
    if (t < 0) {
        WheelState s = size > 0 ? history[0] : resetState;
        s.steer = initialSteer;
        s.mountOffset = initialMountOffset;
        return s;
    }
    if (size == 0) return resetState;
    double f = 0;
    int k = simulation ? simulation->KeyFromTime(t, &f) : 0;
    if (k > size - 2) {
        k = size - 2;
        f = 1;
    }
    if (k < 0) {
        k = 0;
        f = 0;
    }
    return size > 1 ? WheelState::Lerp(history[k], history[k + 1], f) : history[k];
}

void DampedWheel::RestoreRest() {
    travel = stiffness > 0 ? std::min(staticLoad / stiffness, travelMax) : 0;
    absPhase = 0;
    normalForce = longitudinalForce = lateralForce = friction = 0;
    spinRate = spinAngle = 0;
}

// The anti-lock phase is put back as a run from time 0 leaves it after key k - 1 (1 after an odd key),
// so that a re-evaluation from any key repeats the braking of the full run.
void DampedWheel::ResetToTime(double t) {
    int n = simulation ? std::max(simulation->GetNumKeys(), 1) : 1;
    if (n < GetPublishedStateCount()) publishedStates.store(n, std::memory_order_release);
    if (!history.SetSize(n, false)) return;
    int k = simulation ? simulation->KeyFromTime(t) : 0;
    std::unique_lock<std::shared_mutex> lock;
    if (simulation) lock = std::unique_lock(simulation->Contacts().Lock());
    if (k - 1 <= 0) {
        RestoreRest();
        trace.SetSize(0, false);
        resetState = CurrentState(0);
        publishedStates.store(0, std::memory_order_release);
        return;
    }
    int s = std::min(k - 1, history.Count() - 1);
    const WheelState& from = history[s];
    travel = from.travel;
    normalForce = from.normalForce;
    longitudinalForce = from.longitudinalForce;
    lateralForce = from.lateralForce;
    friction = from.friction;
    spinRate = from.spinRate;
    spinAngle = from.spinAngle;
    absPhase = (k - 1) % 2 == 1 ? 1 : 0;
    int kept = 0;
    while (kept < trace.Count() && trace[kept].time < t) ++kept;
    trace.SetSize(kept, false);
    resetState = CurrentState(0);
    publishedStates.store(s + 1, std::memory_order_release);
}
