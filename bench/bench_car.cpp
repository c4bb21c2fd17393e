// Two type-0 cars driving apart on flat ground for 5 s at a 1 ms step (no collision): how fast the whole
// evaluation runs, in steps per second and as a multiple of real time.
#include <benchmark/benchmark.h>

#include "bench/EvaluationBench.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

namespace {

constexpr double kStep = 0.001;
constexpr double kDuration = 5.0;

void BuildScene(Simulation& s) {
    s.SetIntegrationStep(kStep);
    s.SetMaxTime(kDuration);
    Car* a = s.AddCar();
    a->SetInitialPosition({0, 0, a->GetCOGheight()});
    a->SetInitialLinearVelocity({15, 0, 0});
    a->SetSeqAxleAngle(0, 0, 0.05);
    Car* b = s.AddCar();
    b->SetInitialPosition({0, 20, b->GetCOGheight()});
    b->SetInitialLinearVelocity({-10, 0, 0});
    for (int wheel = 0; wheel < 4; ++wheel) b->SetSeqWheelRatio(0, wheel, 0.5);
}

void BM_TwoCarsFiveSeconds(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation);
    BuildScene(*s);
    MeasureFullEvaluations(state, *s, kDuration);
}
BENCHMARK(BM_TwoCarsFiveSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
