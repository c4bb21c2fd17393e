// EvaluationBench: the measurement the whole-run benchmarks share: full evaluations of one scene,
// counted in steps per second and in multiples of real time.
#pragma once

#include <benchmark/benchmark.h>

#include "simulation/Simulation.h"

// Evaluates the scene from time 0 once per iteration; `duration` is the simulated time of one run, s.
inline void MeasureFullEvaluations(benchmark::State& state, Simulation& s, double duration) {
    int steps = 0;
    for (auto _ : state) {
        s.EvalSynchronous(nullptr, 0, nullptr, -1);
        steps += s.GetKey();
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["x real time"] =
        benchmark::Counter(double(state.iterations()) * duration, benchmark::Counter::kIsRate);
}
