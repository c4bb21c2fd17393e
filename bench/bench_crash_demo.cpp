// The example host's crash evaluated for 5 s at a 1 ms step: two type-0 cars on their wheels, car A
// braking by its control sequence with ABS, car B running into its right side. Steps per second, and
// the evaluation as a multiple of real time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "bench/EvaluationBench.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

namespace {

constexpr double kStep = 0.001;
constexpr double kDuration = 5.0;
constexpr double kKmh = 3.6;

// data/models/car_box.ase beside the program, as the demo finds it.
std::wstring ModelPath() {
    char program[PATH_MAX] = {};
    ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    std::string path(program, n > 0 ? size_t(n) : 0);
    path = path.substr(0, path.rfind('/')) + "/data/models/car_box.ase";
    return std::wstring(path.begin(), path.end());
}

struct DemoCar {
    double mass, length, width, height, x, y, heading, speed, brakeAfter;
};

// The demo's two cars (examples/crash_demo.c): headings in rad, speeds in km/h.
const DemoCar kCars[] = {
    {1200, 4.5, 1.8, 1.4, -12.65, 0.0, 0, 50, 0.3},
    {1500, 4.8, 1.85, 1.5, -1.3, -10.8, std::numbers::pi / 2, 30, -1},
};

void AddCar(Simulation& s, const DemoCar& d, const std::wstring& model) {
    Car* car = s.AddCar();
    car->SetDefault(0, 2);
    car->SetSurface(model.c_str(), 0.5, 10, nullptr);
    car->SetSize({d.length, d.width, d.height});
    car->SetMass(d.mass);
    car->SetAutoEES(false);
    car->SetInitialPosition({d.x, d.y, car->GetCOGheight()});
    car->SetInitialRotation({0, 0, d.heading});
    double v = d.speed / kKmh;
    car->SetInitialLinearVelocity({v * std::cos(d.heading), v * std::sin(d.heading), 0});
    if (d.brakeAfter < 0) return;
    car->SetABS(1);
    car->SetSeqLength(0, 1, d.brakeAfter, 0);
    car->InsertSeqItem(1);
    car->SetSeqLength(1, 1, kDuration, 0);
    car->SetSeqAcceleration(1, 7.0);
    car->SetSeqBrakeLag(1, 0.2);
}

void BM_CrashDemoFiveSeconds(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation);
    s->SetIntegrationStep(kStep);
    s->SetMaxTime(kDuration);
    std::wstring model = ModelPath();
    for (const DemoCar& d : kCars) AddCar(*s, d, model);
    MeasureFullEvaluations(state, *s, kDuration);
    state.counters["contacts"] = double(s->Contacts().Detected().Count());
}
BENCHMARK(BM_CrashDemoFiveSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
