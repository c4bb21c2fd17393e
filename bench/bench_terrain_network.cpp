// Terrain network and ground heights: imprinting a concave outline into the base quads of a 100 x 100 m
// rectangle, and laying many points on the ground under many slope polygons.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

namespace {

// A star of 200 points around (50, 50): radii alternate between 40 and 20 m, so every other corner is
// concave.
void FillStar(Array<Vector2>& outline) {
    outline.SetSize(0, false);
    for (int i = 0; i < 200; ++i) {
        const double angle = 2 * kPi * i / 200, radius = i % 2 ? 20 : 40;
        outline.Append(Vector2(50 + radius * std::cos(angle), 50 + radius * std::sin(angle)));
    }
}

void BM_ImprintKeepInsideConcave200(benchmark::State& state) {
    RefPtr<Simulation> sim(new Simulation());
    TerrainSurface& terrain = *sim->Scene().terrain.Get();
    Array<Vector2> outline;
    FillStar(outline);
    Vector2 min, max;
    BoundingRect2D(outline.Data(), 0, outline.Count(), &min, &max);
    for (auto _ : state) {
        terrain.triangles.SetSize(0, false);
        terrain.SetupGrid(terrain.triangles, {0, 0}, {100, 100}, 5);
        terrain.ImprintKeepInside(terrain.triangles, outline, min, max);
        benchmark::DoNotOptimize(terrain.triangles.Count());
    }
    state.counters["triangles"] = terrain.triangles.Count();
}
BENCHMARK(BM_ImprintKeepInsideConcave200)->Unit(benchmark::kMillisecond);

void BM_LayPointsOnGround10kUnder50Slopes(benchmark::State& state) {
    RefPtr<Simulation> sim(new Simulation());
    PolyManager& polys = *static_cast<PolyManager*>(sim->Scene().polys.Get());
    for (int i = 0; i < 50; ++i) {
        const double x = (i % 10) * 10, y = (i / 10) * 20;
        const Vector3 corners[5] = {{x, y, 0}, {x + 12, y, 0}, {x + 12, y + 22, 0}, {x, y + 22, 0}, {x, y, 0}};
        polys.AddPoly(corners, 5, true)->SetSlopeParams(true, 0.1 * i, 0.05, 1);
    }
    Array<Vector3> points;
    for (int i = 0; i < 10000; ++i) points.Append(Vector3((i % 100) * 1.05, (i / 100) * 1.05, 0));
    for (auto _ : state) {
        LayPointsOnGround(sim.Get(), points.Data(), points.Count());
        benchmark::DoNotOptimize(points[0].z);
    }
}
BENCHMARK(BM_LayPointsOnGround10kUnder50Slopes)->Unit(benchmark::kMillisecond);

}  // namespace
