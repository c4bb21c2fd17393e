// The collision pass of one step for 2, 20 and 200 bodies of a 2000-triangle model, scattered so that a
// few pairs overlap: waiting out the detect time, and resolving every overlapping pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/SurfaceGenerators.h"
#include "geometry/VectorMath.h"
#include "simulation/Simulation.h"

namespace {

// A car-like superellipsoid 4.4 x 1.8 x 1.4 m of 50 x 21 divisions: 2000 triangles.
RefPtr<Surface> CarModel() {
    return RefPtr<Surface>(CreateEllipsoidSurface(2.2, 0.9, 0.7, 4, 50, 21, false, nullptr));
}

struct Scene {
    RefPtr<Simulation> simulation{new Simulation()};
    std::vector<Body*> bodies;
    std::vector<Vector3> velocities;
    int overlappingPairs = 0;
};

// Bodies on a grid 10 m apart, turned at random about z, driving at random; the second of every ten
// bodies is moved beside the first, both heading along x, so that the two overlap.
void BuildScene(Scene& scene, int count) {
    std::mt19937 random(20240);
    std::uniform_real_distribution<double> unit(0, 1);
    RefPtr<Surface> model = CarModel();
    int columns = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        Body* body = scene.simulation->AddBody();
        body->flags = 0;
        body->SetSurface(model.Get(), 0.5, 10, nullptr);
        body->massProperties.SetBox(1200, {4.4, 1.8, 1.4});
        Vector3 position(10.0 * (i % columns), 10.0 * (i / columns), 0.7);
        double heading = 2 * kPi * unit(random);
        if (i % 10 == 0) heading = 0;
        if (i % 10 == 1) {
            position = scene.bodies[i - 1]->position + Vector3(3.2, 0.4, 0);
            heading = 0.2;
            ++scene.overlappingPairs;
        }
        body->position = position;
        body->orientation = Quaternion::FromEulerAngles(0, 0, heading);
        body->linearVelocity = Vector3(std::cos(heading), std::sin(heading), 0) * (5 + 10 * unit(random));
        body->UpdateDerivedState();
        scene.bodies.push_back(body);
        scene.velocities.push_back(body->linearVelocity);
    }
}

void ReportScene(benchmark::State& state, const Scene& scene) {
    state.counters["bodies"] = double(scene.bodies.size());
    state.counters["overlapping pairs"] = scene.overlappingPairs;
    state.counters["triangles per body"] = scene.bodies[0]->surface->faces.Count();
}

// The common step: every pair tested, the overlapping ones waiting for the detect time.
void BM_DetectCollisionsWaiting(benchmark::State& state) {
    Scene scene;
    BuildScene(scene, int(state.range(0)));
    Simulation& s = *scene.simulation;
    s.DetectCollisions();  // records the first overlaps
    for (auto _ : state) s.DetectCollisions();
    ReportScene(state, scene);
    state.counters["pending"] = s.Contacts().Pending().Count();
}

// The step of the impacts: with no detect time every overlapping pair builds its contact, computes and
// applies its impulse and records it. The velocities and the records are put back between steps.
void BM_DetectCollisionsResolving(benchmark::State& state) {
    Scene scene;
    BuildScene(scene, int(state.range(0)));
    Simulation& s = *scene.simulation;
    s.SetDetectTime(0);
    int contacts = 0;
    for (auto _ : state) {
        s.DetectCollisions();
        state.PauseTiming();
        contacts = s.Contacts().Detected().Count();
        s.Contacts().CutFrom(0, true);
        for (size_t i = 0; i < scene.bodies.size(); ++i) {
            scene.bodies[i]->linearVelocity = scene.velocities[i];
            scene.bodies[i]->angularVelocity = Vector3();
        }
        state.ResumeTiming();
    }
    ReportScene(state, scene);
    state.counters["contacts"] = contacts;
}

BENCHMARK(BM_DetectCollisionsWaiting)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectCollisionsResolving)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
