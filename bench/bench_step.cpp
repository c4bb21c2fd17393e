// Steps per second of a whole scene of 10, 100 and 1000 free bodies (tumbling boxes with meshes, no
// contacts): in a full evaluation, in an incremental one where every body is re-evaluated, and in the
// re-evaluation of one edited body.
#include <benchmark/benchmark.h>

#include "geometry/SurfaceGenerators.h"
#include "simulation/Simulation.h"

namespace {

// Bodies spread on a grid far enough apart that no meshes touch, each moving and spinning its own way.
void BuildScene(Simulation& s, int count, bool incremental) {
    s.SetIncremental(incremental);
    s.SetMaxTime(2.0);
    for (int i = 0; i < count; ++i) {
        RefPtr<Body> body(new Body(&s));
        body->SetSurface(CreateBoxSurface(4, 2, 1.5, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
        body->SetMass(1000 + i);
        body->id = i + 1;
        body->SetInitialPosition({20.0 * (i % 32), 20.0 * (i / 32), 10});
        body->SetInitialLinearVelocity({1 + 0.01 * i, 0.5, 2});
        body->SetInitialAngularVelocity({0.1, 0.02 * (i % 7), 0.5});
        s.AddBody(body.Get());
    }
    s.Reset(0);
}

void StepScene(benchmark::State& state, bool incremental) {
    Simulation s;
    BuildScene(s, int(state.range(0)), incremental);
    for (auto _ : state) {
        if (s.GetTime() >= s.GetMaxTime()) {
            state.PauseTiming();
            s.Reset(0);
            state.ResumeTiming();
        }
        s.Step();
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["body steps/s"] =
        benchmark::Counter(double(state.iterations()) * state.range(0), benchmark::Counter::kIsRate);
}

void BM_StepFull(benchmark::State& state) {
    StepScene(state, false);
}

void BM_StepIncremental(benchmark::State& state) {
    StepScene(state, true);
}

// An edit of one body in a long reconstruction: that body is re-evaluated over the whole run while all
// others stay settled and are only tested against it for overlaps.
void BM_ReevaluateOneBody(benchmark::State& state) {
    Simulation s;
    BuildScene(s, int(state.range(0)), true);
    s.EvalSynchronous(nullptr, 0, nullptr, -1);
    Body* edited = s.Bodies()[0].Get();
    int steps = 0;
    for (auto _ : state) {
        s.EvalSynchronous(nullptr, 0, edited, -1);
        steps += s.GetKey();
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StepFull)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepIncremental)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReevaluateOneBody)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
