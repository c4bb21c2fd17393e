// The sim_ family through the shared library, as a host calls it: defaults without a simulation, ids,
// clamping setters, key and time conversions, resets, the host's key selections, evaluations with their
// paints, stopping and the worker priority.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <thread>

#include "nadrix.h"
#include "platform/Thread.h"
#include "support/TestConstants.h"

// Exercises the sim_ functions as plain sequences of calls: none takes a simulation handle, so
// they act on one current simulation held inside the library. The fixtures create it before a test
// and delete it afterwards, and a worker or a lasting setting left behind would reach into the
// next test. Synchronous runs paint from the calling thread; asynchronous ones are polled through
// sim_EvalStatus, joined by sim_EvalStop and then pumped for their posted paints. Keys count
// integration steps from time 0, and the status is the evaluated share of the maximum time.
extern "C" int RunSessionFromC(void);

namespace {


// Each test starts from a new simulation and leaves none behind.
class SimApi : public ::testing::Test {
protected:
    void SetUp() override { sim_New(); }
    void TearDown() override { sim_Delete(); }
};

// Lets a started asynchronous run reach its end, then joins its worker.
void FinishEvaluation() {
    auto start = std::chrono::steady_clock::now();
    // The 30 s limit turns a run that never ends into a failed check in the caller instead of a
    // hang.
    while (sim_EvalStatus() < 1.0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stopping is needed even at status 1.0: callers count posted paints next, and only after the
    // join can the worker post no more.
    sim_EvalStop();
}

// A window whose paints are counted, with the thread they ran on.
struct CountedWindow {
    // The handler keeps the address of this object, so a CountedWindow must stay where it was
    // built and must outlive any run that paints its window. Tests join the worker before it goes
    // out of scope.
    CountedWindow() : window(nxwindow_Create(16, 16)) { nxwindow_SetPaintHandler(window, Count, this); }
    ~CountedWindow() { nxwindow_Destroy(window); }
    static void Count(NxWindow*, void* user) {
        auto* self = static_cast<CountedWindow*>(user);
        // A plain int is enough because the handler runs on the test's own thread, either inside a
        // synchronous run or inside nxwindow_Pump.
        ++self->paints;
        self->lastThread = std::this_thread::get_id();
    }
    NxWindow* window;
    int paints = 0;
    std::thread::id lastThread;
};

TEST(SimApiWithoutSimulation, GettersGiveTheirDefaultsAndEverythingElseDoesNothing) {
    // This test has no fixture, so it removes the simulation itself; a delete with none present
    // has to be harmless.
    sim_Delete();
    EXPECT_EQ(sim_AddBody(-1), -1);
    EXPECT_EQ(sim_AddBody(4), -1);
    sim_RemoveBody(1);
    sim_Reset(1);
    sim_ResetBody(1, 0);
    sim_EvalKinematics(1);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    sim_EvalStop();
    sim_SetEvalPriority(1);
    sim_SetSelectedKey(3);
    sim_SetHitKey(3);
    // The values set from here on differ from the defaults expected below (step 0.001 against
    // 0.005, maximum time 10 against 6), so a setter that stored something without a simulation
    // would show.
    sim_SetIntegrationStep(0.001);
    sim_SetMaxTime(10);
    sim_SetDetectTime(0.01);
    sim_SetDefaultContactRestitution(0.5);
    sim_SetDefaultContactFriction(0.5);
    sim_SetEESlimit(3);
    sim_SetAnimationTime(1);
    sim_SetRefreshStop(1);
    EXPECT_EQ(sim_EvalStatus(), 0.0);
    // Without a simulation the getter reads 0 whatever flag is stored;
    // ThePriorityFlagOutlivesTheSimulation covers the flag itself.
    EXPECT_EQ(sim_IsEvalPriorityLow(), 0);
    EXPECT_EQ(sim_GetSelectedKey(), -1);
    EXPECT_EQ(sim_GetHitKey(), -1);
    // Fixed answers, not derived from the defaults below: 6.0 / 0.005 + 1 would give 1201, and a
    // live simulation without a pre-phase has -1 kinematic keys, not 0.
    EXPECT_EQ(sim_GetNumKeys(), 1);
    EXPECT_EQ(sim_GetNumKeysKinematics(), 0);
    // Key 5 at the default step would be 0.025 s, but without a simulation no conversion takes
    // place.
    EXPECT_EQ(sim_TimeFromKey(5), 0.0);
    EXPECT_EQ(sim_KeyFromTime(1), 0);
    EXPECT_EQ(sim_GetMinTime(), 0.0);
    EXPECT_EQ(sim_GetIntegrationStep(), 0.005);
    EXPECT_EQ(sim_GetMaxTime(), 6.0);
    EXPECT_EQ(sim_GetDetectTime(), 0.03);
    EXPECT_EQ(sim_GetDefaultContactRestitution(), 0.1);
    EXPECT_EQ(sim_GetDefaultContactFriction(), 1.0);
    EXPECT_EQ(sim_GetEESlimit(), 0.0);
    EXPECT_EQ(sim_GetAnimationTime(), 0.0);
    EXPECT_EQ(sim_GetRefreshStop(), 0);
}

TEST(SimApiFromC, AHostWrittenInCRunsASession) {
    EXPECT_GE(RunSessionFromC(), 1) << "the synchronous run sends at least its final paint";
}

TEST_F(SimApi, ANewSimulationReplacesTheOldOneAndHoldsOnlyTheGroundBody) {
    EXPECT_EQ(sim_AddBody(-1), 1);
    EXPECT_EQ(sim_AddBody(-1), 2);
    sim_New();
    // A negative id asks for the smallest positive id not in use, so the ground body's 666 does
    // not push the numbering up to 667.
    EXPECT_EQ(sim_AddBody(-1), 1) << "the ground body has id 666";
    EXPECT_EQ(sim_AddBody(5), 5);
    EXPECT_EQ(sim_AddBody(5), 5) << "a wanted id is not checked for uniqueness";
    // Bodies 1, 5 and 5 exist here, and 2 is the first gap; one more than the highest id would
    // have been 6.
    EXPECT_EQ(sim_AddBody(-1), 2);
    sim_RemoveBody(2);
    // Removes one of the two bodies with id 5, leaving the other for the call further down.
    sim_RemoveBody(5);
    EXPECT_EQ(sim_AddBody(-7), 2);
    sim_RemoveBody(5);
    sim_RemoveBody(5);
    sim_RemoveBody(42);
    EXPECT_EQ(sim_AddBody(-1), 3);
    EXPECT_EQ(sim_AddBody(-1), 4);
    // If a body with id 5 were left, the numbering would skip it and answer 6.
    EXPECT_EQ(sim_AddBody(-1), 5) << "both bodies of id 5 are gone, one per call";
}

// One row of the clamp table: value goes through set, and get must then return exactly expected.
struct SettingCase {
    const char* name;
    void (*set)(double);
    double (*get)();
    double value, expected;
};
// GoogleTest prints a failing parameter through this operator; without it the report would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
    return out << c.name << "(" << c.value << ")";
}

class SimApiSetting : public SimApi, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SimApiSetting, ClampsIntoItsRange) {
    GetParam().set(GetParam().value);
    EXPECT_EQ(GetParam().get(), GetParam().expected);
}

// Settings have rows outside their range and one inside, which must come back unchanged. NaN takes
// the lower bound, as the step (0.0001) and the EES limit (0) show, so a clamp whose comparisons
// let NaN through fails here.
INSTANTIATE_TEST_SUITE_P(
    Settings, SimApiSetting,
    ::testing::Values(
        SettingCase{"step", sim_SetIntegrationStep, sim_GetIntegrationStep, 0.01, 0.005},
        SettingCase{"step", sim_SetIntegrationStep, sim_GetIntegrationStep, 0, 0.0001},
        SettingCase{"step", sim_SetIntegrationStep, sim_GetIntegrationStep, kNaN, 0.0001},
        SettingCase{"step", sim_SetIntegrationStep, sim_GetIntegrationStep, 0.002, 0.002},
        SettingCase{"max time", sim_SetMaxTime, sim_GetMaxTime, 1000, 300},
        SettingCase{"max time", sim_SetMaxTime, sim_GetMaxTime, 0.05, 0.1},
        SettingCase{"max time", sim_SetMaxTime, sim_GetMaxTime, 12, 12},
        SettingCase{"detect time", sim_SetDetectTime, sim_GetDetectTime, -1, 0},
        SettingCase{"detect time", sim_SetDetectTime, sim_GetDetectTime, 0.1, 0.06},
        SettingCase{"detect time", sim_SetDetectTime, sim_GetDetectTime, 0.02, 0.02},
        SettingCase{"restitution", sim_SetDefaultContactRestitution, sim_GetDefaultContactRestitution, -2,
                    -0.99},
        SettingCase{"restitution", sim_SetDefaultContactRestitution, sim_GetDefaultContactRestitution, 1.5,
                    1},
        SettingCase{"restitution", sim_SetDefaultContactRestitution, sim_GetDefaultContactRestitution, 0.4,
                    0.4},
        SettingCase{"friction", sim_SetDefaultContactFriction, sim_GetDefaultContactFriction, 0, 0.01},
        SettingCase{"friction", sim_SetDefaultContactFriction, sim_GetDefaultContactFriction, 3, 2},
        SettingCase{"friction", sim_SetDefaultContactFriction, sim_GetDefaultContactFriction, 0.7, 0.7},
        SettingCase{"EES limit", sim_SetEESlimit, sim_GetEESlimit, -3, 0},
        SettingCase{"EES limit", sim_SetEESlimit, sim_GetEESlimit, kNaN, 0},
        SettingCase{"EES limit", sim_SetEESlimit, sim_GetEESlimit, 2.5, 2.5}));

TEST_F(SimApi, TheRefreshStopFlagReadsBackAsZeroOrOne) {
    sim_SetRefreshStop(5);
    EXPECT_EQ(sim_GetRefreshStop(), 1);
    sim_SetRefreshStop(0);
    EXPECT_EQ(sim_GetRefreshStop(), 0);
}

TEST_F(SimApi, KeysAndTimesConvertAtTheStepWithSaturation) {
    // Times between keys go toward zero: 0.0123 / 0.005 = 2.46 gives 2, and -0.0071 / 0.005 =
    // -1.42 gives -1, not -2. The exact multiple -30.0 gives -5999, one key nearer zero than
    // -6000. Huge times saturate because converting them straight to int would be undefined, and
    // NaN gives 0.
    const std::pair<double, int> keys[] = {{0.01, 2},      {0.0123, 2},        {-0.0071, -1},     {0, 0},
                                           {kNaN, 0},      {1e300, INT_MAX},   {-1e300, INT_MIN}, {6.0, 1200},
                                           {-30.0, -5999}, {INFINITY, INT_MAX}};
    for (auto [t, key] : keys) EXPECT_EQ(sim_KeyFromTime(t), key) << "t = " << t;
    EXPECT_DOUBLE_EQ(sim_TimeFromKey(200), 1.0);
    EXPECT_DOUBLE_EQ(sim_TimeFromKey(-3), -0.015);
    // 6.0 / 0.005 = 1200 steps, plus the key at time 0.
    EXPECT_EQ(sim_GetNumKeys(), 1201);
    EXPECT_EQ(sim_GetNumKeysKinematics(), -1);
    sim_SetMaxTime(2.5);
    EXPECT_EQ(sim_GetNumKeys(), 501) << "computed afresh, before any reset";
    sim_SetIntegrationStep(0.001);
    // Both settings count at once: 2.5 / 0.001 + 1 = 2501.
    EXPECT_EQ(sim_GetNumKeys(), 2501);
    EXPECT_EQ(sim_KeyFromTime(0.0123), 12);
}

// A run to 6 s, then the reset of the table: key 199, time 0.995.
TEST_F(SimApi, ResetsGoToTheKeyBeforeTheEarlierOfTheTimeAndTheCurrentTime) {
    sim_AddBody(-1);
    EXPECT_EQ(sim_EvalStatus(), 0.0) << "nothing evaluated yet";
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    EXPECT_EQ(sim_EvalStatus(), 1.0);
    // The rows build on each other, so their order matters. 1.0 is key 200 and lands on 199; 3.0
    // lies past the current 0.995, so the current key 199 counts and gives 198, or 0.99. 0.5 goes
    // from key 100 to 99, 0.0123 from key 2 to 1, and -4 stops at 0.
    const std::pair<double, double> resets[] = {
        {1.0, 0.995}, {3.0, 0.99}, {0.5, 0.495}, {0.0123, 0.005}, {-4, 0}};
    for (auto [t, time] : resets) {
        sim_Reset(t);
        EXPECT_DOUBLE_EQ(sim_EvalStatus() * 6.0, time) << "reset to " << t;
    }
}

// Evaluated to 1.0 s (key 200) with 1201 keys and no pre-phase.
class SimApiAtOneSecond : public SimApi {
protected:
    void SetUp() override {
        SimApi::SetUp();
        sim_AddBody(-1);
        sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
        // A reset lands one key before its time, so 1.005 (key 201) is asked for to stand at key
        // 200.
        sim_Reset(1.005);
        // A fatal failure in SetUp skips the test body, so the key limits are not checked from a
        // wrong start.
        ASSERT_DOUBLE_EQ(sim_EvalStatus() * 6.0, 1.0);
    }
};

TEST_F(SimApiAtOneSecond, SelectedAndHitKeysAreLimitedToTheEvaluatedKeys) {
    // With the run at key 200 the highest selectable key is 198. Selection clamps at both ends:
    // 500 becomes 198, and -7 becomes -1, the number of kinematic keys without a pre-phase.
    const std::pair<int, int> selected[] = {{500, 198}, {198, 198}, {-7, -1}, {10, 10}};
    for (auto [key, expected] : selected) {
        sim_SetSelectedKey(key);
        EXPECT_EQ(sim_GetSelectedKey(), expected) << "selected " << key;
    }
    // Below the kinematic keys reads as no key too, not as the value stored.
    const std::pair<int, int> hit[] = {{150, 150}, {199, -2},     {500, -2},     {197, 197}, {INT_MAX, -2},
                                       {-1, -1},   {INT_MIN, -2}, {-100000, -2}, {-2, -2}};
    // Unlike a selection, a hit key out of range is not clamped but reads as no key, -2, one below
    // the kinematic keys. INT_MAX and INT_MIN check that the range test holds at the ends of int.
    for (auto [key, expected] : hit) {
        sim_SetHitKey(key);
        EXPECT_EQ(sim_GetHitKey(), expected) << "hit " << key;
    }
}

// With a pre-phase from -2 s (keys from -400, numKeysKinematics -401) a hit key in the pre-phase stands,
// and one below it reads as no key, -402, however far below.
TEST_F(SimApi, AHitKeyBelowTheKinematicKeysReadsAsNoKey) {
    int id = sim_AddBody(-1);
    // The body needs its speed before kinematicseq_Init so that a pre-phase before time 0 comes
    // out.
    body_SetInitialLinearVelocity(id, 10, 0, 0);
    kinematicseq_Init(id);
    // Without a pre-phase of more than 1 s, key -100 (-0.5 s) would not lie inside it and the rows
    // below would test nothing new.
    ASSERT_LT(sim_GetMinTime(), -1.0);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    const int none = sim_GetNumKeysKinematics() - 1;
    const std::pair<int, int> hit[] = {{none + 1, none + 1}, {-100, -100},    {none, none},
                                       {none - 1, none},     {-100000, none}, {INT_MIN, none}};
    for (auto [key, expected] : hit) {
        sim_SetHitKey(key);
        EXPECT_EQ(sim_GetHitKey(), expected) << "hit " << key;
    }
}

TEST_F(SimApiAtOneSecond, AnAnimationTimePastTheLastKeyStartsAtTheMinimumTime) {
    // The run stands at 1.0 s, so 2.0 lies past the evaluated keys while 0.5 is kept as given.
    sim_SetAnimationTime(2.0);
    EXPECT_EQ(sim_GetAnimationTime(), sim_GetMinTime());
    sim_SetAnimationTime(0.5);
    EXPECT_EQ(sim_GetAnimationTime(), 0.5);
}

TEST_F(SimApi, ASynchronousRunSendsItsPaintsOnTheCallersThread) {
    sim_AddBody(-1);
    CountedWindow window;
    sim_EvalSynchronous(window.window, nullptr, 0, -1, 0, -1, -1);
    // Only the lower bound is fixed, since a run may also send paints before its final one.
    EXPECT_GE(window.paints, 1);
    EXPECT_EQ(window.lastThread, std::this_thread::get_id());
    EXPECT_EQ(nxwindow_IsPaintQueued(window.window), 0);
}

TEST_F(SimApi, AnAsynchronousRunPostsItsFinalPaintToBothWindowsForThePump) {
    sim_AddBody(-1);
    sim_SetMaxTime(0.2);
    CountedWindow first, second;
    sim_EvalAsynchronous(first.window, second.window, 0, -1, 0, -1, -1);
    // The join comes before the paint counts: the final paint has to be queued before the pump can
    // deliver it.
    FinishEvaluation();
    EXPECT_EQ(sim_EvalStatus(), 1.0);
    for (CountedWindow* w : {&first, &second}) {
        EXPECT_EQ(w->paints, 0) << "posted, not sent";
        EXPECT_EQ(nxwindow_Pump(w->window), 1);
        EXPECT_EQ(w->paints, 1);
        EXPECT_EQ(w->lastThread, std::this_thread::get_id());
    }
}

TEST_F(SimApi, StopReturnsPromptlyAndTheRunStaysWhereItStopped) {
    for (int i = 0; i < 10; ++i) sim_AddBody(-1);
    // 300 s at the default step is 60000 steps, so the run is still far from its end when the stop
    // arrives.
    sim_SetMaxTime(300);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    auto start = std::chrono::steady_clock::now();
    sim_EvalStop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    double status = sim_EvalStatus();
    // A worker that survived the stop would move the status during this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sim_EvalStatus(), status);
    // A second stop, with nothing running, must return as well.
    sim_EvalStop();
}

// A long run at the finest step starts within the documented wait: the start does not depend on the
// maximum time. The best of five calls counts, so a busy machine does not decide. Instrumented builds
// get more time; sizing every key of the run took 0.3 to 0.8 s even without instrumentation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto kStartBound = std::chrono::milliseconds(200);
#else
// 10 ms above the promised 50, yet well below the 0.3 s that sizing all keys took, so a start that
// sizes them up front fails.
constexpr auto kStartBound = std::chrono::milliseconds(60);
#endif

struct LongRun {
    int bodies;
    double maxTime;
};
void PrintTo(const LongRun& run, std::ostream* os) {
    *os << run.bodies << " bodies, " << run.maxTime << " s";
}
class SimApiLongRun : public SimApi, public ::testing::WithParamInterface<LongRun> {};

TEST_P(SimApiLongRun, AnAsynchronousStartReturnsWithinTheDocumentedWait) {
    auto [bodies, maxTime] = GetParam();
    auto best = std::chrono::steady_clock::duration::max();
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Replaces the fixture's simulation; the step, the maximum time and the bodies are then
        // set up again before the clock starts.
        sim_New();  // each start is the first of its simulation
        sim_SetIntegrationStep(1e-4);
        sim_SetMaxTime(maxTime);
        for (int i = 0; i < bodies; ++i) {
            int id = sim_AddBody(-1);
            body_SetInitialPosition(id, 10.0 * i, 0, 100);
            body_SetInitialLinearVelocity(id, 1, 0.5 * i, 0);
        }
        auto start = std::chrono::steady_clock::now();
        sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
        best = std::min(best, std::chrono::steady_clock::now() - start);
        // Kept outside the measured time, and needed before the next round replaces the
        // simulation.
        sim_EvalStop();
    }
    EXPECT_LT(best, kStartBound) << "about 50 ms promised";
    EXPECT_GT(sim_EvalStatus(), 0.0) << "the worker ran";
}
// At a step of 1e-4 these are 300000 steps for twenty bodies and 3000000 steps for one, so both
// the body count and the run length are stretched.
INSTANTIATE_TEST_SUITE_P(FineStep, SimApiLongRun, ::testing::Values(LongRun{20, 30}, LongRun{1, 300}));

TEST_F(SimApi, RefreshStopModeComputesTwoStepsFromZeroAndPostsOnce) {
    sim_AddBody(-1);
    // A finished run first, so that the status has to fall from 1.0 to two steps.
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    sim_SetRefreshStop(1);
    CountedWindow first, second;
    // The start time 3.0 has no effect in this mode. The status is read straight after the call
    // with no wait, so both steps must be done when it returns.
    sim_EvalAsynchronous(first.window, second.window, 3.0, -1, 0, -1, -1);
    EXPECT_DOUBLE_EQ(sim_EvalStatus() * 6.0, 2 * kStep);
    for (CountedWindow* w : {&first, &second}) {
        EXPECT_EQ(nxwindow_Pump(w->window), 1);
        EXPECT_EQ(nxwindow_Pump(w->window), 0);
    }
}

TEST_F(SimApi, AWorkerThatCannotStartLeavesTheRunNotEvaluated) {
    sim_AddBody(-1);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    // Only the next start fails; the second asynchronous call below gets its worker and runs to
    // the end.
    plat::Thread::FailNextStarts(1);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    EXPECT_EQ(sim_EvalStatus(), 0.0);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    FinishEvaluation();
    EXPECT_EQ(sim_EvalStatus(), 1.0);
}

TEST_F(SimApi, ThePriorityFlagOutlivesTheSimulation) {
    sim_SetEvalPriority(1);
    EXPECT_EQ(sim_IsEvalPriorityLow(), 1);
    sim_Delete();
    EXPECT_EQ(sim_IsEvalPriorityLow(), 0) << "no simulation";
    sim_New();
    EXPECT_EQ(sim_IsEvalPriorityLow(), 1);
    sim_AddBody(-1);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    FinishEvaluation();
    EXPECT_EQ(sim_EvalStatus(), 1.0);
    // The flag outlives the simulation, so it is put back here or later tests would run at low
    // priority.
    sim_SetEvalPriority(0);
    EXPECT_EQ(sim_IsEvalPriorityLow(), 0);
}

TEST_F(SimApi, UnknownIdsChangeNothing) {
    sim_AddBody(-1);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    // The status stands at 1.0 and would drop if an unknown id still caused a reset.
    sim_ResetBody(99, 0);
    sim_RemoveBody(99);
    sim_EvalKinematics(99);
    EXPECT_EQ(sim_EvalStatus(), 1.0);
    sim_EvalSynchronous(nullptr, nullptr, 2.0, 99, 0, -1, -1);
    EXPECT_EQ(sim_EvalStatus(), 1.0) << "an unknown body makes a full evaluation";
}

}  // namespace

// A host may end without deleting its simulation: the library's globals are released at exit.
TEST(SimApiExit, AProgramThatEndsWithALiveSimulationExitsCleanly) {
    // This style runs the test program anew for the child instead of carrying on from a plain
    // fork, which matters in a process that has had worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, so the live simulation is torn down there;
    // a crash in that phase ends the child by a signal and fails the check for exit code 0.
    EXPECT_EXIT(
        {
            sim_New();
            sim_AddBody(-1);
            sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
