// Thread: a thread running one function, with a best-effort scheduling priority.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/PlatformExport.h"

namespace plat {

enum class ThreadPriority { Normal, BelowNormal };

// The kernel's 32-bit id of the calling thread (never 0).
PLAT_API uint32_t CurrentThreadId();

// Gives the rest of the time slice to the other threads, such as a host's thread that draws while this
// one computes, at most once per millisecond of the calling thread's work, and only on a thread started
// through Thread: on any other thread (a host's own, running the work synchronously) it does nothing.
// Costs a clock reading between two yields, so that work may call it as often as it likes.
PLAT_API void YieldToOtherThreads();

// One thread of execution. Start returns once the new thread runs with its priority applied, so the
// function never runs at the wrong priority and Id() is known; the function begins only after Start
// has stored the thread, so it may use this object. An exception thrown by the function ends its
// thread as a return would. The destructor waits for a thread that is still running.
class PLAT_API Thread {
public:
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread cannot be created or this object's previous thread is still running (a
    // previous thread that has ended is joined first). A priority that cannot be applied is no failure.
    bool Start(std::function<void()> function, ThreadPriority priority = ThreadPriority::Normal);
    // Changes the priority of the running thread at once; false when there is none or the system
    // refuses (raising a lowered thread back to normal needs a privilege on Linux).
    bool SetPriority(ThreadPriority priority);
    // Waits for the thread to end; false when there is nothing to join or the caller is that thread.
    bool Join();
    bool Joinable() const;
    // True from Start until the function has returned.
    bool Running() const;
    // The thread's 32-bit id from Start on (kept after it ends); 0 before any start.
    uint32_t Id() const;

    // Makes the next `count` starts on the calling thread fail as if the system had no thread left.
    static void FailNextStarts(int count);

private:
    struct State;
    static void Run(std::shared_ptr<State> state, std::function<void()> function, ThreadPriority priority);

    std::shared_ptr<State> state;
    std::thread thread;
};

}  // namespace plat
