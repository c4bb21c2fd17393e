// HTrackLock and the follow points under it: the exclusive side taken again by its own thread, a reader
// held off by a writer, and a reader thread asking for follow points while the host edits, disables and
// removes the tracks (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "scene/HTrackAccess.h"
#include "simulation/Simulation.h"

namespace {

TEST(TrackLock, TheExclusiveSideIsTakenAgainByItsOwnThread) {
    HTrackLock lock;
    {
        HTrackLock::Exclusive outer(lock);
        HTrackLock::Exclusive inner(lock);
    }
    auto shared = lock.Shared();
    EXPECT_TRUE(shared.owns_lock()) << "both released";
}

TEST(TrackLock, AReaderWaitsForTheWriter) {
    HTrackLock lock;
    std::atomic<bool> read{false};
    std::thread reader;
    {
        HTrackLock::Exclusive held(lock);
        reader = std::thread([&] {
            auto shared = lock.Shared();
            read = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(read) << "held off while the writer holds the lock";
    }
    reader.join();
    EXPECT_TRUE(read);
}

TEST(FollowPointsWhileEditing, StayWholeAndFinite) {
    Simulation sim;
    HTrackManager& tracks = *TrackManagerOf(sim);
    auto addTrack = [&] {
        Array<Vector3> points;
        for (int i = 0; i < 5; ++i) points.Append(Vector3(-20 + 10.0 * i, 0, 0));
        HTrack* track = tracks.AddTrack(&points);
        track->SetTraceBody(1);
        return track->id;
    };
    int id = addTrack();
    std::atomic<bool> done{false};
    std::atomic<int> answers{0}, broken{0};
    std::thread worker([&] {
        while (!done) {
            FollowPoint out;
            if (!tracks.GetFollowPoint(Matrix4(), 1, &out)) continue;
            ++answers;
            if (!std::isfinite(out.point.x) || !std::isfinite(out.point.y) || out.maxSteer < 0) ++broken;
        }
    });
    // At least 300 rounds, and on until the worker has answered often enough to have read between edits
    // (a fast editor can otherwise finish before the worker's first read); bounded by time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int round = 0; round < 300 || (answers < 50 && std::chrono::steady_clock::now() < deadline); ++round) {
        HTrack* track = tracks.GetTrack(id);
        ASSERT_NE(track, nullptr);
        track->SetPoint(2, 0, round % 2 ? 0.5 : -0.5);
        EXPECT_EQ(track->InsertPoint(3, {5, 0}), 4);
        EXPECT_TRUE(track->RemovePoint(4));
        track->SetParams({round % 3 ? 0.4 : -0.4, 0.7, 0.5, 0.1 * (round % 4)});
        tracks.SetEnabled(id, round % 2 == 0);
        if (round % 25 == 24) {
            tracks.RemoveTrack(id);
            id = addTrack();
        }
    }
    done = true;
    worker.join();
    EXPECT_EQ(broken, 0);
    EXPECT_GT(answers, 0);
}

}  // namespace
