// Evaluation driver: synchronous and asynchronous runs give the same keys, paints are sent on the
// caller's thread or posted for the host's pump at their throttle, stopping is prompt, the worker's
// failures end only the run, and the host reads keys while the worker writes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "geometry/Log.h"
#include "platform/Thread.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "simulation/SceneBuilders.h"
#include "simulation/Simulation.h"
#include "support/TestConstants.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double MillisecondsSince(Clock::time_point start) {
    return Milliseconds(start, Clock::now());
}

// Five bodies with different motions, two of them joined by a spring and one hanging from a world point.
std::vector<ProbeBody*> BuildScene(Simulation& s, double maxTime, int sleepMicroseconds = 0) {
    s.SetIncremental(true);
    s.SetMaxTime(maxTime);
    std::vector<ProbeBody*> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(AddProbe(s, {{8.0 * i, 0, 2}, {3.0 - i, 0.5 * i, 2}, {0.3 * i, -0.2, 0.7}}));
        // Each body sleeps this long in every step, so 1000 for five bodies makes a step last at
        // least 5 ms of real time. The tests choose the real length of a run this way.
        bodies.back()->sleepMicroseconds = sleepMicroseconds;
    }
    // This pair makes bodies 0 and 1 depend on each other: evaluating one of them again has to
    // take the other along.
    s.AddSpring(new Spring(1, bodies[0], bodies[1], {1, 0, 0}, {-1, 0, 0}, 5000, 100, 7, -2, 2));
    // A null second body ties the spring to the world, so {32, 0, 10} is a world point, straight
    // above body 4, which starts at x = 8 * 4 = 32.
    s.AddSpring(new Spring(2, bodies[4], nullptr, {0, 0, 1}, {32, 0, 10}, 20000, 300, 6, -1, 1));
    return bodies;
}

// Waits for an asynchronous run to reach its end, then joins the worker.
void WaitForTheEnd(Simulation& s) {
    // The 60 s limit keeps a stuck run from hanging the test. After a timeout the stop cuts the
    // run short, and it is the caller's own checks that then fail.
    auto start = Clock::now();
    while (s.GetEvalStatus() < 1.0 && MillisecondsSince(start) < 60000) plat::Sleep(1);
    s.StopEval();
}

// A failed ASSERT returns from this helper only; the calling test goes on with its next line.
void ExpectSameKeys(const std::vector<ProbeBody*>& a, const std::vector<ProbeBody*>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Equal counts must be established first, since the loop below uses one index for both key
        // stores.
        ASSERT_EQ(a[i]->keys.Count(), b[i]->keys.Count());
        for (int k = 0; k < a[i]->keys.Count(); ++k)
            ASSERT_TRUE(SameBits(a[i]->keys[k], b[i]->keys[k])) << "body " << i << ", key " << k;
    }
}

TEST(Evaluation, SynchronousAndAsynchronousRunsGiveTheSameKeysBitForBit) {
    Simulation sync, async;
    std::vector<ProbeBody*> syncBodies = BuildScene(sync, 3.0);
    std::vector<ProbeBody*> asyncBodies = BuildScene(async, 3.0);
    sync.EvalSynchronous(nullptr, 0, nullptr, -1);
    async.EvalAsynchronous(nullptr, 0, nullptr, -1);
    WaitForTheEnd(async);
    // 3 s at 200 steps per second is 600 steps, and the start state is key 0.
    EXPECT_EQ(async.GetKey(), 600);
    ExpectSameKeys(syncBodies, asyncBodies);

    // The same for a re-evaluation of one body from 1 s on, which pulls in its spring partner.
    sync.EvalSynchronous(nullptr, 1.0, syncBodies[1], -1);
    async.EvalAsynchronous(nullptr, 1.0, asyncBodies[1], -1);
    WaitForTheEnd(async);
    // All five bodies are compared again, so those outside the partial run must also have kept
    // equal keys.
    ExpectSameKeys(syncBodies, asyncBodies);
}

// What a paint handler saw: the thread and the time of each call.
struct PaintRecord {
    // Guards the adding of calls only. Gaps and the tests read the list without it, so they must
    // do so when no paint can arrive any more.
    std::mutex mutex;
    std::vector<std::pair<uint32_t, Clock::time_point>> calls;

    static void Handler(NxWindow*, void* user) {
        auto* record = static_cast<PaintRecord*>(user);
        std::lock_guard lock(record->mutex);
        record->calls.push_back({plat::CurrentThreadId(), Clock::now()});
    }
    // Milliseconds between successive calls.
    std::vector<double> Gaps() {
        // n calls give n - 1 gaps; no call or a single one gives an empty list.
        std::vector<double> gaps;
        for (size_t i = 1; i < calls.size(); ++i)
            gaps.push_back(
                std::chrono::duration<double, std::milli>(calls[i].second - calls[i - 1].second).count());
        return gaps;
    }
};

class PaintNotification : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) windows[i].SetPaintHandler(PaintRecord::Handler, &records[i]);
        SetRefreshWindows(windows[0].Handle(), windows[1].Handle());
    }
    void TearDown() override {
        // The refresh windows are global while the windows belong to the fixture, so the handles
        // are taken back before the windows are destroyed.
        SetRefreshWindows(nullptr, nullptr);
        // Also global, and it sets the throttle: a value of 400 left behind would stretch the
        // limit to 1200 ms for later tests.
        LastPaintTime = 0;
    }
    plat::Window windows[2];
    PaintRecord records[2];
};

TEST_F(PaintNotification, ASynchronousRunSendsOnTheCallersThreadAtMostEvery300Ms) {
    Simulation s;
    BuildScene(s, 1.0, 1000);  // 200 steps of at least 5 ms each
    uint32_t caller = plat::CurrentThreadId();
    auto start = Clock::now();
    s.EvalSynchronous(RefreshWindows, 0, nullptr, -1);
    double elapsed = MillisecondsSince(start);
    for (PaintRecord& record : records) {
        ASSERT_GE(record.calls.size(), 1u) << "at least the final paint";
        // One paint for each full 300 ms plus the final one: a run of 1100 ms allows 3 + 1 = 4.
        EXPECT_LE(record.calls.size(), size_t(elapsed / 300) + 1);
        for (auto& [thread, when] : record.calls) EXPECT_EQ(thread, caller);
        std::vector<double> gaps = record.Gaps();
        // The last gap is left out because the final paint comes at the end of the run whatever
        // the throttle says. The limit is 299 rather than 300 because the times are taken in the
        // handler, not where the throttle is tested.
        for (size_t i = 0; i + 1 < gaps.size(); ++i) EXPECT_GT(gaps[i], 299.0) << "paint " << i + 1;
        EXPECT_FALSE(windows[0].IsPaintQueued()) << "nothing is posted";
    }
}

// The posts are timed where the worker makes them; the paints where the host pumps them.
TEST_F(PaintNotification, AnAsynchronousRunPostsForTheHostsPumpAtMostEveryThreeLastPaintTimes) {
    // The callback captures nothing, so what it shares with the test has to be static. Statics
    // outlive the test body, hence the clearing before the run.
    static std::mutex mutex;
    static std::vector<Clock::time_point> posts;
    posts.clear();
    LastPaintTime = 400;  // a limit of 1200 ms
    Simulation s;
    BuildScene(s, 3.0, 1000);  // 600 steps of at least 5 ms each
    uint32_t host = plat::CurrentThreadId();
    auto start = Clock::now();
    s.EvalAsynchronous(
        [](bool send) {
            {
                // The lock covers only the noting of the time and is released before the windows
                // are refreshed.
                std::lock_guard lock(mutex);
                posts.push_back(Clock::now());
            }
            RefreshWindows(send);
        },
        0, nullptr, -1);
    while (s.GetEvalStatus() < 1.0) {
        for (plat::Window& window : windows)
            if (window.WaitForPaint(5)) window.Pump();
        ASSERT_LT(MillisecondsSince(start), 60000);
    }
    // Joining the worker comes first: its final post may follow the moment the status reaches 1.0.
    // After the join the last pump finds that post, and the list can be read without the mutex.
    s.StopEval();
    for (plat::Window& window : windows) window.Pump();
    ASSERT_GE(posts.size(), 2u) << "a run of more than 3 s posts once on the way and once at the end";
    // Starting from the time before the call makes the first post obey the limit too. The last
    // post is exempt: with posts at 1250, 2500 and 3100 ms, the first two are checked and the
    // third is the final one.
    Clock::time_point previous = start;
    for (size_t i = 0; i + 1 < posts.size(); ++i) {
        EXPECT_GE(Milliseconds(previous, posts[i]), 1200.0) << "post " << i;
        previous = posts[i];
    }
    for (PaintRecord& record : records) {
        EXPECT_GE(record.calls.size(), 2u);
        // A window paints at most once per post, but may paint less often when a post arrives
        // while a paint is still queued.
        EXPECT_LE(record.calls.size(), posts.size());
        for (auto& [thread, when] : record.calls) EXPECT_EQ(thread, host) << "posted paints run on the pump";
    }
}

TEST_F(PaintNotification, RefreshStopModeComputesTwoStepsFromZeroAndPostsOncePerWindow) {
    Simulation s;
    BuildScene(s, 6.0);
    s.EvalSynchronous(nullptr, 0, nullptr, -1);
    s.SetRefreshStop(true);
    // The start time has no effect in this mode: 4.0 s would be key 800, yet the run ends at key
    // 2. The results are checked without a wait or a stop, so the run has to be over when the call
    // returns.
    s.EvalAsynchronous(RefreshWindows, 4.0, nullptr, -1);
    EXPECT_EQ(s.GetKey(), 2);
    EXPECT_DOUBLE_EQ(s.GetTime(), 2 * kStep);
    for (plat::Window& window : windows) {
        EXPECT_TRUE(window.IsPaintQueued());
        EXPECT_EQ(window.Pump(), 1);
    }
    for (PaintRecord& record : records) EXPECT_EQ(record.calls.size(), 1u);
}

TEST_F(PaintNotification, ANullWindowIsSkipped) {
    SetRefreshWindows(nullptr, windows[1].Handle());
    RefreshWindows(true);
    // This call only queues a paint. Nothing pumps here, so the count stays at the one paint that
    // was sent directly.
    RefreshWindows(false);
    EXPECT_EQ(records[0].calls.size(), 0u);
    EXPECT_EQ(records[1].calls.size(), 1u);
    EXPECT_TRUE(windows[1].IsPaintQueued());
}

TEST(Evaluation, ASynchronousRunOfSixSecondsTakes1200Steps) {
    Simulation s;
    std::vector<ProbeBody*> bodies = BuildScene(s, 6.0);
    static std::atomic<int> sends{0}, posts{0};
    sends = posts = 0;
    s.EvalSynchronous([](bool send) { ++(send ? sends : posts); }, 0, nullptr, -1);
    EXPECT_EQ(s.GetKey(), 1200);
    // One integration per step: no step is repeated or split for a body.
    EXPECT_EQ(bodies[0]->integrations, 1200);
    EXPECT_GE(sends, 1) << "at least the final paint";
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(s.GetEvalStatus(), 1.0);
}

TEST(Evaluation, StopEndsALongAsynchronousRunPromptly) {
    Simulation s;
    // 300 s are 60000 steps of at least 5 ms, so the run cannot end by itself during the test.
    std::vector<ProbeBody*> bodies = BuildScene(s, 300.0, 1000);
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    plat::Sleep(100);
    auto start = Clock::now();
    s.StopEval();
    EXPECT_LT(MillisecondsSince(start), 200.0) << "the worker ends after its current step";
    // 1 % of the run is 600 steps, at least 3 s of real time, far more than the 100 ms it was
    // given.
    EXPECT_LT(s.GetEvalStatus(), 0.01);
    int key = s.GetKey();
    EXPECT_GT(key, 0);
    // Key 0 holds the start state, so after step n a body has n + 1 keys. A stop in the middle of
    // a step would leave the bodies with different counts.
    for (ProbeBody* body : bodies) EXPECT_EQ(body->GetPublishedKeyCount(), key + 1) << "only whole steps";
    start = Clock::now();
    s.StopEval();
    EXPECT_LT(MillisecondsSince(start), 50.0) << "a second stop returns at once";
}

TEST(Evaluation, StopWithoutAWorkerReturnsAtOnce) {
    Simulation s;
    s.StopEval();
    s.StopEval();
    EXPECT_EQ(s.GetEvalStatus(), 0.0);
}

TEST(Evaluation, AShortAsynchronousRunIsCompleteWhenTheCallReturns) {
    Simulation s;
    s.SetMaxTime(0.1);
    AddProbe(s, {});
    auto start = std::chrono::steady_clock::now();
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    double waited =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // 20 quick steps of one body finish within the wait, unless a loaded machine delays the worker; the call
    // then has waited its full 50 ms.
    if (s.GetEvalStatus() < 1.0) {
        // 5 ms below the nominal wait, to allow for timer inaccuracy.
        EXPECT_GE(waited, 45.0) << "returned before the run ended or the wait ran out";
    }
    for (int i = 0; i < 30000 && s.GetEvalStatus() < 1.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(s.GetEvalStatus(), 1.0);
}

TEST(Evaluation, AnAsynchronousStartAtTheMaximumTimeComputesOneMoreStep) {
    Simulation sync, async;
    for (Simulation* s : {&sync, &async}) {
        BuildScene(*s, 2.0);
        s->EvalSynchronous(nullptr, 0, nullptr, -1);
        // Lowering the maximum after a full run of 400 steps puts the end at key 200, well before
        // the key from which the next runs start.
        s->SetMaxTime(1.0);
    }
    sync.EvalSynchronous(nullptr, 5.0, nullptr, -1);
    async.EvalAsynchronous(nullptr, 5.0, nullptr, -1);
    // Joins the worker before its key is read. Even an immediate stop does not take away the first
    // step, which makes 399 + 1 = 400.
    async.StopEval();
    EXPECT_EQ(sync.GetKey(), 399) << "already past the end: no step";
    EXPECT_EQ(async.GetKey(), 400) << "the worker steps before it tests";
}

// The worker of the first run has sent its last notification before the second run's reset.
TEST(Evaluation, ANewAsynchronousRunFirstStopsTheRunningOneAfterItsLastNotification) {
    static std::atomic<int> notifications{0};
    // -1 tells a reset that did not happen from one that came after zero notifications.
    static std::atomic<int> seenAtReset{-1};
    struct NotedBody : ProbeBody {
        using ProbeBody::ProbeBody;
        // Runs at the start of each evaluation and notes how many notifications had been sent by
        // then.
        void ResetToTime(double t) override {
            seenAtReset = notifications.load();
            ProbeBody::ResetToTime(t);
        }
    };
    notifications = 0;
    Simulation s;
    s.SetMaxTime(300);
    AddProbe<NotedBody>(s, {})->sleepMicroseconds = 1000;
    s.EvalAsynchronous([](bool) { ++notifications; }, 0, nullptr, -1);
    EXPECT_EQ(seenAtReset, 0);
    plat::Sleep(50);
    s.EvalAsynchronous([](bool) { ++notifications; }, 0, nullptr, -1);
    // 50 ms is too short for a throttled notification, so the one counted here is the final one of
    // the first run. A count of 0 would mean that the reset did not wait for it.
    EXPECT_EQ(seenAtReset, 1);
    s.StopEval();
    EXPECT_EQ(notifications, 2);
}

TEST(Evaluation, AWorkerThatCannotStartIsLoggedAndTheRunDoesNotHappen) {
    Simulation s;
    std::vector<ProbeBody*> bodies = BuildScene(s, 1.0);
    ClearLog();
    // The failure is used up by the next start, so the second run below gets its worker.
    plat::Thread::FailNextStarts(1);
    auto start = Clock::now();
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    // Less than the 50 ms a call may wait for a short run: without a worker there is nothing to
    // wait for.
    EXPECT_LT(MillisecondsSince(start), 40.0);
    EXPECT_EQ(s.GetEvalStatus(), 0.0);
    // The run does not fall back to the caller's thread either.
    EXPECT_EQ(bodies[0]->integrations, 0);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... EvalWorker::StartEvalThread failed"), std::string::npos) << lines[0];
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    WaitForTheEnd(s);
    EXPECT_EQ(s.GetEvalStatus(), 1.0) << "the next start works";
}

TEST(Evaluation, AFailureInTheWorkerEndsTheRunWithALogLineAndTheFinalNotification) {
    static std::atomic<int> calls{0};
    calls = 0;
    Simulation s;
    BuildScene(s, 300.0, 1000);
    ClearLog();
    s.EvalAsynchronous(
        [](bool) {
            // Only the first call throws, so the final notification, the second call, gets
            // through.
            if (++calls == 1) throw std::runtime_error("host");
        },
        0, nullptr, -1);
    auto start = Clock::now();
    while (calls < 2 && MillisecondsSince(start) < 30000) plat::Sleep(5);
    s.StopEval();
    EXPECT_EQ(calls, 2) << "the throttled notification threw; the final one still came";
    // 10 s of simulated time would be 2000 steps, at least 10 s of real time; the first throttled
    // notification comes much earlier.
    EXPECT_LT(s.GetTime(), 10.0) << "the run ended there";
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... EvalWorker::EvalThreadProc failed"), std::string::npos) << lines[0];
}

// The keys are stored chunk by chunk as the run records them; a chunk that cannot be had ends the run
// at that key, in the caller's thread as in the worker.
TEST(Evaluation, AKeyThatCannotBeStoredEndsTheRunAtThatKeyWithALogLine) {
    // Keys count from 0, so the first chunk ends at kChunkKeys - 1. The run has to be longer than
    // one chunk for the failure to occur.
    const int failing = KeyStore::kChunkKeys;  // the first key of the second chunk
    for (bool asynchronous : {false, true}) {
        Simulation s;
        std::vector<ProbeBody*> bodies = BuildScene(s, 6.0);
        bodies[2]->failRecordAtKey = failing;
        ClearLog();
        if (asynchronous) {
            // The worker's own line comes when its run has ended.
            auto workerEnded = [] {
                // The log is polled instead of the status, because a run that fails does not reach
                // 1.0.
                for (const std::string& line : KeptLogLines())
                    if (line.find("EvalWorker::EvalThreadProc failed") != std::string::npos) return true;
                return false;
            };
            s.EvalAsynchronous(nullptr, 0, nullptr, -1);
            auto start = Clock::now();
            while (!workerEnded() && MillisecondsSince(start) < 60000) plat::Sleep(1);
            s.StopEval();
        } else {
            EXPECT_THROW(s.EvalSynchronous(nullptr, 0, nullptr, -1), std::bad_alloc) << "it reaches the caller";
        }
        EXPECT_EQ(s.GetKey(), failing) << "asynchronous " << asynchronous;
        // Body 2 holds keys 0 to failing - 1, one fewer than the simulation's key suggests, so the
        // key of a failed run must not be used as an index into every body.
        EXPECT_EQ(bodies[2]->GetPublishedKeyCount(), failing);
        // Body 3 comes after the failing body, so one body's failure does not skip those behind
        // it.
        EXPECT_EQ(bodies[3]->GetPublishedKeyCount(), failing + 1) << "the other bodies finished the step";
        std::vector<std::string> lines = KeptLogLines();
        // The body logs first and passes the failure on. The worker adds its own line, while a
        // synchronous run hands the exception to its caller instead.
        ASSERT_EQ(lines.size(), asynchronous ? 2u : 1u);
        EXPECT_NE(lines[0].find("... Body::RecordKey failed"), std::string::npos) << lines[0];
        if (asynchronous) {
            EXPECT_NE(lines[1].find("... EvalWorker::EvalThreadProc failed"), std::string::npos) << lines[1];
        }
    }
}

// Twenty bodies at the finest step for 30 s: the keys of the whole run would take 770 MB. Stopped after
// 1 s of simulated time, the run holds about the keys it computed.
TEST(Evaluation, TheKeysOfALongRunTakeMemoryAsTheyAreComputed) {
    Simulation s;
    s.SetIntegrationStep(1e-4);
    s.SetMaxTime(30);
    std::vector<ProbeBody*> bodies;
    for (int i = 0; i < 20; ++i)
        bodies.push_back(AddProbe(s, {{10.0 * i, 0, 100}, {1, 0.5 * i, 0}, {0.1, 0.2, 0.3}}));
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    auto start = Clock::now();
    while (s.GetTime() < 1.0 && MillisecondsSince(start) < 60000) plat::Sleep(1);
    s.StopEval();
    const size_t wholeRun = size_t(bodies.size()) * size_t(s.GetNumKeys()) * sizeof(BodyKey);
    size_t held = 0;
    for (ProbeBody* body : bodies) {
        size_t computed = size_t(body->GetPublishedKeyCount()) * sizeof(BodyKey);
        // The table has one pointer per chunk for the whole run, computed or not; the + 1 rounds
        // up for a last, partly used chunk.
        size_t table = size_t(s.GetNumKeys() / KeyStore::kChunkKeys + 1) * sizeof(void*);
        EXPECT_LE(body->GetKeyBytes(), computed + KeyStore::kChunkKeys * sizeof(BodyKey) + table)
            << "at most one chunk more than the keys computed";
        held += body->GetKeyBytes();
    }
    // Polling may notice the 1 s mark late on a loaded machine. Up to 2 s the keys are at most
    // 1/15 of the 30 s run, which leaves room below 1/10 for tables and partly filled chunks.
    if (s.GetTime() < 2.0) {
        EXPECT_LT(held, wholeRun / 10) << "stopped at " << s.GetTime() << " s";
    }
}

TEST(Evaluation, DestroyingASimulationWaitsForItsWorker) {
    int before = ProbeBody::live;
    {
        RefPtr<Simulation> s(new Simulation());
        // At 2.5 ms or more per step the run needs at least 150 s, so the worker is still busy
        // when the scope ends.
        BuildScene(*s, 300.0, 500);
        s->EvalAsynchronous(nullptr, 0, nullptr, -1);
        plat::Sleep(30);
    }
    // The bodies must all be gone here, and only after the worker has stopped using them.
    EXPECT_EQ(ProbeBody::live, before);
}

TEST(Evaluation, TheLowPriorityFlagIsProcessWideAndAppliesToRunningWorkers) {
    Simulation s;
    BuildScene(s, 300.0, 1000);
    s.SetEvalPriority(true);
    EXPECT_TRUE(g_evalLowPriority);
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    // Switched back and forth while the worker runs, so the setting has to reach a live thread and
    // not just the next start.
    s.SetEvalPriority(false);
    s.SetEvalPriority(true);
    plat::Sleep(20);
    s.StopEval();
    EXPECT_GT(s.GetKey(), 0) << "a low-priority worker still runs";
    // The flag would otherwise carry over into the tests that follow.
    s.SetEvalPriority(false);
    EXPECT_FALSE(g_evalLowPriority);
}

// The host reads states, progress and contact records while the worker writes them. A state whose keys
// were published before the read is final: it equals the state read after the run.
TEST(Evaluation, TheHostReadsKeysAndStatesWhileTheWorkerEvaluates) {
    Simulation s;
    // 800 steps of at least 1 ms each give the host time for many rounds of reading.
    std::vector<ProbeBody*> bodies = BuildScene(s, 4.0, 200);
    struct Sample {
        int body;
        double t;
        BodyKey state;
    };
    std::vector<Sample> samples;
    s.EvalAsynchronous(nullptr, 0, nullptr, -1);
    int round = 0;
    while (s.GetEvalStatus() < 1.0) {
        double now = s.GetTime();
        EXPECT_LT(s.GetSelectedKey(), s.GetNumKeys());
        // The time was read first and only grows, so the display time must not pass even this
        // older value.
        EXPECT_LE(s.GetDisplayTime(), now);
        {
            // The shared side of the lock keeps the worker from changing the records during the
            // read. The scope frees it before the states are read.
            std::shared_lock lock(s.Contacts().Lock());
            EXPECT_EQ(s.Contacts().Detected().Count(), 0);
        }
        for (int i = 0; i < int(bodies.size()); ++i) {
            // Must be read before the state. Read afterwards, it could count keys published in
            // between and pass off a state as final that was taken without them.
            int published = bodies[i]->GetPublishedKeyCount();
            // Steps of 0.37 s wrapped at 4 s scatter the times over the run: round 10 gives 3.70,
            // round 11 gives 0.07.
            double t = std::fmod(0.37 * ++round, 4.0);
            BodyKey state = bodies[i]->GetState(t);
            // A state may lie between two keys, so the following key must be published too: a time
            // in key 74 needs key 75, hence a count of at least 76.
            if (s.KeyFromTime(t) + 1 < published) samples.push_back({i, t, state});
        }
        plat::YieldThread();
    }
    s.StopEval();
    // Without enough samples the loop below would pass without having compared anything.
    EXPECT_GT(samples.size(), 50u);
    for (const Sample& sample : samples)
        ASSERT_TRUE(SameBits(sample.state, bodies[sample.body]->GetState(sample.t)))
            << "body " << sample.body << " at " << sample.t;
}

}  // namespace
