// Thread: std::thread with the kernel thread id and nice values as the scheduling priority.
#include "platform/Thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace plat {
namespace {
// Windows runs a below-normal thread only when no normal one wants the processor; Linux shares the
// processor by weight, so one step is several nice levels: at +5 a busy worker gets about a quarter
// of a core that a busy host thread also wants.
constexpr int kBelowNormalNiceStep = 5;
constexpr int kLowestNice = 19;

thread_local int pendingStartFailures = 0;

// Threads started through Thread yield to the others, at most once per interval of their work.
constexpr std::chrono::microseconds kYieldInterval(1000);
thread_local bool yieldsToOthers = false;
thread_local std::chrono::steady_clock::time_point lastYield;

bool TakeInjectedFailure() {
    if (pendingStartFailures <= 0) return false;
    --pendingStartFailures;
    return true;
}

int CurrentNice(pid_t tid) {
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, id_t(tid));
    return errno == 0 ? nice : 0;
}

// On Linux PRIO_PROCESS with a thread id sets that one thread's nice value.
bool ApplyPriority(pid_t tid, int baseNice, ThreadPriority priority) {
    int nice = priority == ThreadPriority::BelowNormal
                   ? std::min(baseNice + kBelowNormalNiceStep, kLowestNice)
                   : baseNice;
    return setpriority(PRIO_PROCESS, id_t(tid), nice) == 0;
}
}  // namespace

// Shared with the thread itself, so that a thread whose object is destroyed from inside it (and is
// then detached) never touches freed memory.
struct Thread::State {
    std::mutex mutex;
    std::condition_variable handshake;
    bool started = false;   // the thread knows its id and runs at its priority
    bool released = false;  // Start has stored the thread: the function may run
    // Set under the mutex before the thread exits: while it is false the kernel id still names this
    // thread and not one that reused the id.
    bool ended = false;
    std::atomic<bool> running{true};
    pid_t tid = 0;
    int baseNice = 0;
};

uint32_t CurrentThreadId() {
    return uint32_t(gettid());
}

void YieldToOtherThreads() {
    if (!yieldsToOthers) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastYield < kYieldInterval) return;
    std::this_thread::yield();
    lastYield = std::chrono::steady_clock::now();
}

Thread::Thread() = default;

Thread::~Thread() {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
    } else {
        thread.join();
    }
}

bool Thread::Start(std::function<void()> function, ThreadPriority priority) {
    if (Running()) return false;
    Join();
    if (TakeInjectedFailure()) return false;
    try {
        auto created = std::make_shared<State>();
        thread = std::thread(Run, created, std::move(function), priority);
        state = created;
        {
            std::unique_lock lock(created->mutex);
            created->handshake.wait(lock, [&] { return created->started; });
            created->released = true;
        }
        created->handshake.notify_all();
        return true;
    } catch (...) {
        return false;
    }
}

void Thread::Run(std::shared_ptr<State> state, std::function<void()> function, ThreadPriority priority) {
    {
        std::unique_lock lock(state->mutex);
        state->tid = gettid();
        state->baseNice = CurrentNice(state->tid);
        ApplyPriority(state->tid, state->baseNice, priority);
        state->started = true;
        state->handshake.notify_all();
        state->handshake.wait(lock, [&] { return state->released; });
    }
    yieldsToOthers = true;
    lastYield = std::chrono::steady_clock::now();
    try {
        function();
        // Captured objects go now, before the thread counts as ended, not after it.
        function = nullptr;
    } catch (...) {
        function = nullptr;
    }
    std::lock_guard lock(state->mutex);
    state->ended = true;
    state->running = false;
}

bool Thread::SetPriority(ThreadPriority priority) {
    if (!state) return false;
    std::lock_guard lock(state->mutex);
    if (state->ended) return false;
    return ApplyPriority(state->tid, state->baseNice, priority);
}

bool Thread::Join() {
    if (!thread.joinable() || thread.get_id() == std::this_thread::get_id()) return false;
    thread.join();
    return true;
}

bool Thread::Joinable() const {
    return thread.joinable();
}

bool Thread::Running() const {
    return state && state->running;
}

uint32_t Thread::Id() const {
    return state ? uint32_t(state->tid) : 0;
}

void Thread::FailNextStarts(int count) {
    pendingStartFailures = count;
}

}  // namespace plat
