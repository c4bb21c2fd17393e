// OnceLoggedFailure: a failure that a paint outlives is counted every time and logged the first time,
// from any number of painting threads.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "geometry/Log.h"
#include "geometry/OnceLoggedFailure.h"

// Checks that Run returns true for a callable that finishes and false for one that throws,
// counting each throw but logging just the first. The log is shared by the tests, so each clears
// it before counting lines.
TEST(OnceLoggedFailure, CountsEveryFailureAndLogsTheFirstOnly) {
    ClearLog();
    OnceLoggedFailure failure(L"... Probe::Draw failed (100%)");
    EXPECT_TRUE(failure.Run([] {}));
    EXPECT_EQ(failure.GetCount(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(failure.Run([] { throw std::runtime_error("no"); }));
    EXPECT_EQ(failure.GetCount(), 3);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... Probe::Draw failed (100%)"), std::string::npos)
        << "the line is logged as it stands, not as a format: " << lines[0];
}

TEST(OnceLoggedFailure, ThreadsFailingAtOnceAreEachCountedAndLoggedOnce) {
    ClearLog();
    OnceLoggedFailure failure(L"... Probe::Paint failed");
    std::vector<std::thread> painters;
    for (int t = 0; t < 4; ++t)
        painters.emplace_back([&] {
            // An int is thrown, so catching std::exception alone would not be enough.
            for (int i = 0; i < 250; ++i) failure.Run([] { throw 1; });
        });
    // Joining first makes the total final: 4 threads with 250 failures each give 1000.
    for (std::thread& painter : painters) painter.join();
    EXPECT_EQ(failure.GetCount(), 1000);
    EXPECT_EQ(KeptLogLines().size(), 1u);
}
