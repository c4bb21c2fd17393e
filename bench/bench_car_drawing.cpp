// Car drawing on the recording renderer, per call: the tyre tracks of a car whose four wheels hold 2000
// track points each, and the pre-impact marks of a 30 m braking segment, as lines and as strips.
#include <benchmark/benchmark.h>

#include "simulation/Simulation.h"
#include "support/RecordingRenderer.h"
#include "vehicles/Car.h"

namespace {

constexpr int kTrackPoints = 2000;
constexpr double kPointSpacing = 0.25;  // m, beyond the spacing below which sliding points are skipped

// The renderer: top view (lines) or a 3D view that is not the software renderer (strips).
void SetUp(RecordingRenderer& r, bool strips) {
    r.SetView3D(strips);
    r.SetSoftware(!strips);
}

void BM_DrawTracks(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation);
    Car* car = s->AddCar();
    for (int w = 0; w < car->GetWheelCount(); ++w) {
        DampedWheel& wheel = *car->GetWheel(w);
        for (int i = 0; i < kTrackPoints; ++i)
            wheel.AddTracePoint({i * kPointSpacing, wheel.mountPoint.y, 0}, {0, 0, 1}, true, true);
    }
    RecordingRenderer r;
    SetUp(r, state.range(0) != 0);
    for (auto _ : state) {
        r.ClearRecords();
        car->DrawTracks(&r, 1.0);
        r.FlushDrawList();
        benchmark::DoNotOptimize(r.lines.data());
    }
    state.counters["segments"] = double(r.lines.size() + r.quads.size());
}
BENCHMARK(BM_DrawTracks)->Arg(0)->Arg(1)->ArgName("strips")->Unit(benchmark::kMicrosecond);

void BM_BuildTrackMarks(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation);
    Car* car = s->AddCar();
    car->SetInitialPosition({0, 0, car->GetCOGheight()});
    car->SetInitialLinearVelocity({10, 0, 0});
    car->InsertKinSegment(0);
    *car->GetKinSegment(0) = KinematicSegment(kKinBraking, kKinLengthByDistance, 30, -7.9, 0.2);
    car->GetKinSegment(0)->height = car->GetCOGheight();
    car->EvalKinematics(true);
    RecordingRenderer r;
    SetUp(r, state.range(0) != 0);
    for (auto _ : state) {
        r.ClearRecords();
        car->BuildTrackMarks(&r, 0);
        benchmark::DoNotOptimize(r.lines.data());
    }
    state.counters["segments"] = double(r.lines.size() + r.quads.size());
}
BENCHMARK(BM_BuildTrackMarks)->Arg(0)->Arg(1)->ArgName("strips")->Unit(benchmark::kMicrosecond);

}  // namespace
