// The millisecond clock against the standard steady clock, sleeping and yielding.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Timer.h"

namespace {

using namespace std::chrono;

double MillisecondsSince(steady_clock::time_point start) {
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

TEST(TimeGetTime, NeverStepsBackwards) {
    uint32_t previous = plat::TimeGetTime();
    auto start = steady_clock::now();
    while (MillisecondsSince(start) < 30) {
        uint32_t now = plat::TimeGetTime();
        // A backward step shows as a huge unsigned difference.
        ASSERT_LT(uint32_t(now - previous), 1000u);
        previous = now;
    }
}

class SleepDuration : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SleepDuration, LastsAtLeastTheTimeAndTheClockMeasuresIt) {
    uint32_t ms = GetParam();
    auto start = steady_clock::now();
    uint32_t t0 = plat::TimeGetTime();
    plat::Sleep(ms);
    uint32_t measured = plat::TimeGetTime() - t0;
    double elapsed = MillisecondsSince(start);

    EXPECT_GE(elapsed, double(ms));
    EXPECT_LT(elapsed, ms + 2000.0) << "a loaded machine may be late, but not by seconds";
    // The clock's readings lie inside the steady-clock interval and around the sleep; being whole
    // milliseconds, they may lose up to one.
    EXPECT_LE(double(measured), elapsed + 1.0);
    EXPECT_GE(measured + 1, ms);
}
INSTANTIATE_TEST_SUITE_P(Milliseconds, SleepDuration, ::testing::Values(1u, 10u, 50u, 120u));

TEST(Sleep, ZeroAndYieldReturnPromptly) {
    auto start = steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        plat::Sleep(0);
        plat::YieldThread();
    }
    EXPECT_LT(MillisecondsSince(start), 2000.0);
}

}  // namespace
