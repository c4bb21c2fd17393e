// Event: manual reset (stays set, wakes every waiter), time-outs, and signals between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/Event.h"

namespace {

using namespace std::chrono;
using plat::Event;

// Waits that a missed wake-up would turn into a hang end after this long instead, and fail.
constexpr uint32_t kLongWaitMs = 20000;

// A steady clock is used because the system time may be adjusted during a test. The result keeps
// fractions of a millisecond.
double MillisecondsSince(steady_clock::time_point start) {
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

TEST(Event, StartsNotSet) {
    Event event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(0));
}

TEST(Event, StaysSetForEveryWaitUntilReset) {
    Event event;
    event.Set();
    // If a wait consumed the signal, WaitFor(0) would fail or Wait would block on one of the later
    // checks.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(event.IsSet());
        EXPECT_TRUE(event.WaitFor(0)) << "a manual-reset event is not consumed by a wait";
        event.Wait();
    }
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(0));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.WaitFor(0)) << "setting twice is setting once";
}

class EventTimeout : public ::testing::TestWithParam<uint32_t> {};

TEST_P(EventTimeout, WaitForAnUnsetEventReturnsFalseNoEarlierThanTheTimeout) {
    uint32_t timeout = GetParam();
    Event event;
    auto start = steady_clock::now();
    EXPECT_FALSE(event.WaitFor(timeout));
    double elapsed = MillisecondsSince(start);
    // Half a millisecond of tolerance is allowed for an early return.
    EXPECT_GE(elapsed, timeout - 0.5);
    EXPECT_LT(elapsed, timeout + 2000.0) << "a loaded machine may be late, but not by seconds";
}
INSTANTIATE_TEST_SUITE_P(Milliseconds, EventTimeout, ::testing::Values(0u, 1u, 15u, 60u));

TEST(Event, WaitForReturnsTrueAsSoonAsAnotherThreadSetsIt) {
    Event event;
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(30));
        event.Set();
    });
    auto start = steady_clock::now();
    EXPECT_TRUE(event.WaitFor(kLongWaitMs));
    EXPECT_LT(MillisecondsSince(start), kLongWaitMs / 2.0) << "woken by the set, not by the time-out";
    setter.join();
}

TEST(Event, OneSetWakesEveryWaiter) {
    constexpr int kWaiters = 6;
    Event event;
    Event allStarted;
    std::atomic<int> started{0};
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            // The atomic increment returns a different number to each thread, so exactly one sees
            // 6 and signals that all have started.
            if (++started == kWaiters) allStarted.Set();
            if (event.WaitFor(kLongWaitMs)) ++woken;
        });
    }
    ASSERT_TRUE(allStarted.WaitFor(kLongWaitMs));
    // allStarted tells only that the threads are running, not that they are waiting. One that
    // arrives late still passes, because the event stays set.
    std::this_thread::sleep_for(milliseconds(20));  // let them block in the wait
    event.Set();
    // Joining first makes the count of woken threads final before it is compared.
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_EQ(woken, kWaiters);
    EXPECT_TRUE(event.IsSet()) << "waking the waiters does not reset the event";
}

TEST(Event, WaitOnASetEventReturnsAtOnceAndResetMakesTheNextWaitBlock) {
    Event event;
    event.Set();
    event.Wait();
    event.Reset();
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        event.Wait();
        returned = true;
    });
    std::this_thread::sleep_for(milliseconds(30));
    // A waiter that has not yet been scheduled also leaves this false, so a slow machine cannot
    // fail the check.
    EXPECT_FALSE(returned) << "after Reset, Wait blocks until the next Set";
    // This must come before the join, which would otherwise wait forever for a blocked thread.
    event.Set();
    waiter.join();
    EXPECT_TRUE(returned);
}

}  // namespace
