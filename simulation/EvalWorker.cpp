// EvalWorker: the evaluation driver: preparing a run, stepping in the caller's thread or in the worker,
// stopping it, and notifying the host.
#include "simulation/EvalWorker.h"

#include <algorithm>
#include <stdexcept>

#include "geometry/Log.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "simulation/Simulation.h"

bool g_evalLowPriority = false;
std::atomic<uint32_t> LastPaintTime{0};

namespace {

NxWindow* g_refreshWindows[2] = {nullptr, nullptr};

// A synchronous run repaints at most this often; the worker at most every max(3 x the last paint's
// duration, this), so that painting takes at most about a quarter of the time.
constexpr uint32_t kSyncRefreshMs = 300;
constexpr uint32_t kAsyncRefreshMs = 1000;
constexpr uint32_t kPaintShareFactor = 3;
// How long an asynchronous call waits, so that a short run is complete when it returns.
constexpr uint32_t kStartWaitMs = 50;

plat::ThreadPriority PriorityOf(bool low) {
    return low ? plat::ThreadPriority::BelowNormal : plat::ThreadPriority::Normal;
}

}  // namespace

void SetRefreshWindows(NxWindow* first, NxWindow* second) {
    g_refreshWindows[0] = first;
    g_refreshWindows[1] = second;
}

void RefreshWindows(bool send) {
    for (NxWindow* handle : g_refreshWindows) {
        if (!handle) continue;
        plat::Window* window = plat::Window::FromHandle(handle);
        if (send) {
            window->SendPaint();
        } else {
            window->PostPaint();
        }
    }
}

EvalWorker::EvalWorker(Simulation* simulation) : owner(simulation) {}

EvalWorker::~EvalWorker() {
    Stop();
    thread.reset();
    event.reset();
    callback = nullptr;
    threadId = 0;
}

void EvalWorker::Stop() {
    if (event) event->Set();
    if (thread) thread->Join();
}

bool EvalWorker::StartEvalThread() {
    try {
        if (event) {
            event->Reset();
        } else {
            event = std::make_unique<plat::Event>();
        }
        if (!thread) thread = std::make_unique<plat::Thread>();
        threadId = 0;
        if (!thread->Start([this] { EvalThreadProc(); }, PriorityOf(g_evalLowPriority)))
            throw std::runtime_error("no thread");
        threadId = thread->Id();
        return true;
    } catch (...) {
        Log(L"... EvalWorker::StartEvalThread failed");
        if (event) event->Set();
        return false;
    }
}

bool EvalWorker::WaitForEnd(uint32_t milliseconds) const {
    if (!thread || !event) return true;
    return event->WaitFor(milliseconds);
}

bool EvalWorker::SetPriority(bool low) {
    return thread && thread->SetPriority(PriorityOf(low));
}

// The first step is taken before any test, so a worker started at the maximum time computes one key
// more.
void EvalWorker::EvalThreadProc() {
    try {
        uint32_t last = plat::TimeGetTime();
        do {
            owner->Step();
            if (callback) {
                uint32_t limit = std::max(kPaintShareFactor * LastPaintTime.load(), kAsyncRefreshMs);
                uint32_t now = plat::TimeGetTime();
                if (now - last > limit) {
                    last = now;
                    callback(false);
                }
            }
            plat::Sleep(0);
        } while (!event->IsSet() && owner->GetTime() < owner->GetMaxTime());
    } catch (...) {
        Log(L"... EvalWorker::EvalThreadProc failed");
    }
    Notify();
    event->Set();
}

// The done signal must follow whatever the host's handler does.
void EvalWorker::Notify() {
    try {
        if (callback) callback(false);
    } catch (...) {
        Log(L"... EvalWorker::Notify failed");
    }
}

void Simulation::StopEval() {
    evalWorker.Stop();
}

double Simulation::GetEvalStatus() const {
    if (maxTime == 0) return 0.0;
    return std::clamp(GetTime() / maxTime, 0.0, 1.0);
}

void Simulation::SetEvalPriority(bool low) {
    g_evalLowPriority = low;
    evalWorker.SetPriority(low);
}

// Without incremental mode, without a body, or when the key arrays no longer fit the scene, the run
// starts with a full reset.
void Simulation::PrepareEvaluation(double t, Body* body, int64_t contactId, bool asynchronous) {
    StopEval();
    stepFailures.Clear();
    redetectContactId = contactId;
    if (asynchronous && refreshStop) t = 0;
    if (incremental && body && keysMatchScene) {
        PrepareIncremental(t, body);
    } else {
        Reset(t);
    }
}

void Simulation::PrepareIncremental(double t, Body* body) {
    RecountKeys();
    SetKey(StartKey(t));
    ResetBody(body, GetTime());
    ExtendRestOfMultiBodies(GetTime(), true);
    SetKey(std::max(GetKey() - 1, 0));
}

void Simulation::EvalSynchronous(RefreshCallback callback, double t, Body* body, int64_t contactId) {
    PrepareEvaluation(t, body, contactId, false);
    uint32_t last = plat::TimeGetTime();
    while (GetTime() < maxTime) {
        Step();
        uint32_t now = plat::TimeGetTime();
        if (callback && now - last > kSyncRefreshMs) {
            last = now;
            callback(true);
        }
    }
    if (callback) callback(true);
}

void Simulation::EvalAsynchronous(RefreshCallback callback, double t, Body* body, int64_t contactId) {
    PrepareEvaluation(t, body, contactId, true);
    evalWorker.callback = callback;
    if (refreshStop) {
        Step();
        Step();
        if (callback) callback(false);
        return;
    }
    if (evalWorker.StartEvalThread()) evalWorker.WaitForEnd(kStartWaitMs);
}
