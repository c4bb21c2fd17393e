// Thread: the function runs on a thread of its own, start and join, failures, and the priority as the
// kernel sees it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Event.h"
#include "platform/Thread.h"

namespace {

using plat::Event;
using plat::Thread;
using plat::ThreadPriority;

// Starts real threads and observes them from outside through Id, Running, Joinable and Join, and
// through the nice value the kernel reports. Where a test must see a thread while it runs, the
// function waits on an Event that the test sets later, so the state does not depend on timing.
// This constant bounds that wait: a thread that is not released ends after 20 seconds instead of
// hanging the run. Results written by a thread are read after Join, or after the destructor that
// waits for it.
constexpr uint32_t kLongWaitMs = 20000;

// The nice value of a thread as the kernel reports it (per thread on Linux).
int NiceOf(uint32_t threadId) {
    // The value -1 is a legal nice value as well as the error result, so errno has to be cleared
    // first and checked afterwards.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, id_t(threadId));
    EXPECT_EQ(errno, 0);
    return nice;
}

TEST(Thread, RunsTheFunctionOnAnotherThreadWhoseIdStartReports) {
    Thread thread;
    EXPECT_EQ(thread.Id(), 0u);
    std::atomic<uint32_t> seenId{0};
    ASSERT_TRUE(thread.Start([&] { seenId = plat::CurrentThreadId(); }));
    EXPECT_NE(thread.Id(), 0u) << "the id is known when Start returns";
    ASSERT_TRUE(thread.Join());
    // The id seen from inside and the one kept by the object must agree, and the object still
    // gives it after Join.
    EXPECT_EQ(seenId, thread.Id());
    EXPECT_NE(seenId, plat::CurrentThreadId());
    EXPECT_NE(plat::CurrentThreadId(), 0u);
}

TEST(Thread, RunningUntilTheFunctionReturnsJoinableUntilJoined) {
    Thread thread;
    Event release;
    EXPECT_FALSE(thread.Running());
    EXPECT_FALSE(thread.Joinable());
    ASSERT_TRUE(thread.Start([&] { release.WaitFor(kLongWaitMs); }));
    EXPECT_TRUE(thread.Running());
    EXPECT_TRUE(thread.Joinable());
    release.Set();
    EXPECT_TRUE(thread.Join());
    // Join is what ends the joinable state; an ended thread that nobody has joined can still be
    // joined.
    EXPECT_FALSE(thread.Running());
    EXPECT_FALSE(thread.Joinable());
    EXPECT_FALSE(thread.Join()) << "nothing left to join";
    EXPECT_NE(thread.Id(), 0u) << "the id stays known after the end";
}

TEST(Thread, TwoThreadsHaveDifferentIds) {
    Thread a, b;
    Event release;
    ASSERT_TRUE(a.Start([&] { release.WaitFor(kLongWaitMs); }));
    ASSERT_TRUE(b.Start([&] { release.WaitFor(kLongWaitMs); }));
    EXPECT_NE(a.Id(), b.Id());
    release.Set();
}

TEST(Thread, StartFailsWhileTheThreadRunsAndRestartsOnceItHasEnded) {
    Thread thread;
    Event release;
    ASSERT_TRUE(thread.Start([&] { release.WaitFor(kLongWaitMs); }));
    bool secondRan = false;
    // Refused because the first function is still waiting. The check at the end of the test cannot
    // notice if this one ran, since both functions set the same flag.
    EXPECT_FALSE(thread.Start([&] { secondRan = true; }));
    release.Set();
    while (thread.Running()) std::this_thread::yield();
    ASSERT_TRUE(thread.Start([&] { secondRan = true; })) << "an ended thread is joined and replaced";
    ASSERT_TRUE(thread.Join());
    EXPECT_TRUE(secondRan);
}

TEST(Thread, InjectedCreationFailureIsReportedAndLeavesNoThread) {
    Thread thread;
    bool ran = false;
    // A static switch, not tied to this object: the count of 1 is used up by the failing Start, so
    // the later one succeeds.
    Thread::FailNextStarts(1);
    EXPECT_FALSE(thread.Start([&] { ran = true; }));
    EXPECT_FALSE(thread.Joinable());
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.Id(), 0u);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(thread.Start([&] { ran = true; })) << "only the next start was made to fail";
    thread.Join();
    EXPECT_TRUE(ran);
}

TEST(Thread, AnExceptionFromTheFunctionEndsOnlyThatThread) {
    Thread thread;
    // An exception that leaves the function of a std::thread ends the whole process, so Thread has
    // to catch it. Join still returns true and does not pass the exception on.
    ASSERT_TRUE(thread.Start([] { throw std::runtime_error("step failed"); }));
    EXPECT_TRUE(thread.Join());
    EXPECT_FALSE(thread.Running());
}

TEST(Thread, DestructionWaitsForTheFunction) {
    // Declared outside the block so that it outlives the thread that writes it.
    std::atomic<bool> finished{false};
    {
        Thread thread;
        ASSERT_TRUE(thread.Start([&] {
            // Makes it likely that the destructor is reached first; without a wait there, the flag
            // would still be false at the check.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        }));
    }
    EXPECT_TRUE(finished);
}

TEST(Thread, TheFunctionMayUseItsOwnThreadObject) {
    Thread thread;
    // Starts at -1, so a function that never got this far differs from a refused Join (0) and an
    // accepted one (1).
    std::atomic<int> joinedItself{-1};
    std::atomic<uint32_t> idSeen{0};
    ASSERT_TRUE(thread.Start([&] {
        // The id must already be set when the function begins, not just when Start returns.
        idSeen = thread.Id();
        joinedItself = thread.Join() ? 1 : 0;
    }));
    ASSERT_TRUE(thread.Join());
    EXPECT_EQ(joinedItself, 0) << "a thread cannot wait for itself";
    EXPECT_EQ(idSeen, thread.Id());
}

// The nice value the thread has when it starts, seen from inside it, for each starting priority.
struct PriorityCase {
    ThreadPriority priority;
    // Added to the nice value of the starting thread; a higher value means a lower priority.
    int niceStep;
};
class ThreadStartPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadStartPriority, AppliesBeforeTheFunctionRuns) {
    auto [priority, niceStep] = GetParam();
    // The run itself may have been started with a raised nice value, so the expectation is
    // relative to it.
    int baseNice = NiceOf(plat::CurrentThreadId());
    // Outside the range of nice values, -20 to 19, so a store that never happened shows.
    std::atomic<int> niceInside{-100};
    Thread thread;
    ASSERT_TRUE(thread.Start([&] { niceInside = NiceOf(plat::CurrentThreadId()); }, priority));
    thread.Join();
    // The kernel caps nice at 19: from a base of 16, a step of 5 gives 19 and not 21.
    EXPECT_EQ(niceInside, std::min(baseNice + niceStep, 19));
    EXPECT_EQ(NiceOf(plat::CurrentThreadId()), baseNice) << "the starting thread keeps its priority";
}
INSTANTIATE_TEST_SUITE_P(Priorities, ThreadStartPriority,
                         ::testing::Values(PriorityCase{ThreadPriority::Normal, 0},
                                           PriorityCase{ThreadPriority::BelowNormal, 5}),
                         [](const auto& info) {
                             return info.param.priority == ThreadPriority::Normal ? "Normal" : "BelowNormal";
                         });

TEST(Thread, PriorityOfARunningThreadChangesAtOnce) {
    int baseNice = NiceOf(plat::CurrentThreadId());
    Thread thread;
    Event release;
    ASSERT_TRUE(thread.Start([&] { release.WaitFor(kLongWaitMs); }));
    // Called from the test's thread while the other one waits, so the change has to reach the
    // thread through its id.
    EXPECT_TRUE(thread.SetPriority(ThreadPriority::BelowNormal));
    EXPECT_EQ(NiceOf(thread.Id()), std::min(baseNice + 5, 19));
    // Back to normal needs a privilege on Linux; without it the thread simply stays lower.
    if (thread.SetPriority(ThreadPriority::Normal)) {
        EXPECT_EQ(NiceOf(thread.Id()), baseNice);
    }
    release.Set();
    thread.Join();
    // Id still gives the old number after the end, and the kernel may hand that number to another
    // thread, so the call must be refused instead of using it.
    EXPECT_FALSE(thread.SetPriority(ThreadPriority::BelowNormal)) << "an ended thread has no priority";
}

TEST(Thread, SetPriorityWithoutAThreadFails) {
    Thread thread;
    EXPECT_FALSE(thread.SetPriority(ThreadPriority::BelowNormal));
}

}  // namespace
