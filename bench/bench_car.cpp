// Two type-0 cars driving apart on flat ground for 5 s at a 1 ms step (no collision): how fast the whole
// evaluation runs, in steps per second and as a multiple of real time.
#include <benchmark/benchmark.h>

#include "bench/EvaluationBench.h"
#include "bench/TwoCarsBench.h"

namespace {

void BM_TwoCarsFiveSeconds(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation);
    AddTwoCars(*s);
    MeasureFullEvaluations(state, *s, kTwoCarsDuration);
}
BENCHMARK(BM_TwoCarsFiveSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
