// EvalWorker: the evaluation worker thread of a simulation, its stop event, and the host notification.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "nxplatform.h"
#include "platform/Event.h"
#include "platform/Thread.h"

class Simulation;

// Asks the host to repaint: true sends (the handler runs at once on the calling thread), false posts.
using RefreshCallback = void (*)(bool send);

// The two host windows that RefreshWindows notifies (null for none). Process-wide; the evaluation calls
// store them after stopping the worker, so a running worker only reads them.
void SetRefreshWindows(NxWindow* first, NxWindow* second);
// Sends or posts the paint message to each stored window that is not null, first then second.
void RefreshWindows(bool send);

// Process-wide: workers start below normal priority. Host thread only.
extern bool g_evalLowPriority;

// Milliseconds that the last completed window paint took. Written by the views on the host's thread and
// read by the evaluation worker to space its paint notifications, hence atomic.
extern std::atomic<uint32_t> LastPaintTime;

// One manual-reset event is both the host's stop request and the worker's done signal. The worker runs
// Simulation::Step until the event is set or the maximum time is reached, posts paints at most every
// max(3 x LastPaintTime, 1000) ms and once at the end, then sets the event. Anything thrown inside is
// caught there: it ends the run with one log line, the final paint and the done signal.
class EvalWorker {
public:
    explicit EvalWorker(Simulation* owner);
    // Stops the worker and waits for it.
    ~EvalWorker();
    EvalWorker(const EvalWorker&) = delete;
    EvalWorker& operator=(const EvalWorker&) = delete;

    // Signals the event when it exists and waits for the thread when there is one; returns at once when
    // no worker runs.
    void Stop();
    // Resets (or creates) the event and starts the thread at the process-wide priority. False, with a
    // log line, when the event or the thread cannot be made; no worker runs then.
    bool StartEvalThread();
    // Waits up to the time for a started worker to finish; true when none runs any longer.
    bool WaitForEnd(uint32_t milliseconds) const;
    // The priority of a running worker; false when none runs or the system refuses.
    bool SetPriority(bool low);
    // The kernel id of the last worker (0 before the first).
    uint32_t ThreadId() const { return threadId; }

    RefreshCallback callback = nullptr;

private:
    // The thread's procedure.
    void EvalThreadProc();
    void Notify();

    Simulation* owner;
    std::unique_ptr<plat::Event> event;
    std::unique_ptr<plat::Thread> thread;
    uint32_t threadId = 0;
};
