// The follow point a car asks its track for every step: one call of HTrackManager::GetFollowPoint on a
// track of 30 control points (620 curve pairs), the follower at 15 m/s (a 7.5 m look-ahead circle) beside
// the track and on it.
#include <benchmark/benchmark.h>

#include "scene/HTrackAccess.h"
#include "simulation/Simulation.h"

namespace {

struct FollowScene {
    FollowScene() {
        Body* body = sim.AddBody();
        body->SetInitialLinearVelocity(Vector3(15, 0, 0));
        Array<Vector3> points;
        for (int i = 0; i < 30; ++i) points.Append(Vector3(10.0 * i, i % 2 ? 4.0 : -4.0, 0));
        tracks = TrackManagerOf(sim);
        HTrack* track = tracks->AddTrack(&points);
        track->SetTraceBody(body->id);
        bodyId = body->id;
        pairs = track->Curve().Count() / 2;
    }
    Simulation sim;
    HTrackManager* tracks = nullptr;
    int bodyId = 0, pairs = 0;
};

void FollowPointAt(benchmark::State& state, const Vector3& at) {
    FollowScene scene;
    const Matrix4 frame = Matrix4::RotationZ(0.1) * Matrix4::Translation(at);
    for (auto _ : state) {
        FollowPoint out;
        benchmark::DoNotOptimize(scene.tracks->GetFollowPoint(frame, scene.bodyId, &out));
        benchmark::DoNotOptimize(out);
    }
    state.counters["pairs"] = scene.pairs;
}

void BM_GetFollowPointOnTheTrack(benchmark::State& state) {
    FollowPointAt(state, Vector3(145, 0, 0));
}
void BM_GetFollowPointBesideTheTrack(benchmark::State& state) {
    FollowPointAt(state, Vector3(145, 30, 0));
}

BENCHMARK(BM_GetFollowPointOnTheTrack);
BENCHMARK(BM_GetFollowPointBesideTheTrack);

}  // namespace
