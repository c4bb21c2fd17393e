// The terrain builder on a crossing: two roads of about 200 m with arcs crossing at the origin, the four
// corners of the crossing rounded, ten dashed strips, three slope polygons, a friction polygon and a
// 100 m bitmap plane. How long helpers_BuildTerrain takes, and how fast the two cars of the driving
// benchmark evaluate 5 s over that ground, against the same cars on the bare plane.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cwchar>
#include <string>

#include "bench/EvaluationBench.h"
#include "bench/TwoCarsBench.h"
#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "geometry/SurfacePart.h"
#include "scene/TerrainSurface.h"
#include "simulation/Body.h"

namespace {

// Road along x: 50 m straight, an S of two arcs moving it 8 m to the left, 30 m straight through the
// crossing and a last arc of about 80 m to the left. The road along y is the same turned by 90 degrees.
const Vector2 kRoadStart(-100, -8);
const Vector2 kRoadNodes[] = {{50, 0}, {20, 4}, {20, -4}, {30, 0}, {78, 12}};
constexpr double kCornerDepth = 2.0;  // m, the rounding of each corner of the crossing

// Lane markings of the road along x, 0.15 m wide; the road along y gets them turned by 90 degrees.
struct Strip {
    Vector2 from, to;
    double dash, gap;
};
const Strip kStrips[] = {
    {{-100, -8}, {-50, -8}, 3, 6},          {{-100, -5.25}, {-50, -5.25}, 1, 1},
    {{-100, -10.75}, {-50, -10.75}, 1, 1},  {{-10, 0}, {-4, 0}, 1, 0.5},
    {{4, 0}, {20, 0}, 3, 6},
};

struct Area {
    Vector2 min, max;
    double phi, psi, z;  // the slope: heading it rises in, angle (rad), height of its rearmost point (m)
};
// Each car climbs a slope from its foot at height 0: car B towards -x from x = -4, car A along +x from
// x = 10 on its left curve; the third is a platform 0.3 m high away from both.
const Area kSlopes[] = {
    {{-30, 14}, {-4, 26}, kPi, 0.04, 0},
    {{10, -10}, {70, 70}, 0, 0.03, 0},
    {{-40, -40}, {-20, -20}, kPi / 2, 0.05, 0.3},
};
const Area kFriction = {{-50, -50}, {80, 80}, 0, 0, 0};
constexpr double kFrictionMu = 0.6;
constexpr double kPlanePixels = 10000;  // at the default 0.01 m per pixel: 100 m

Vector2 TurnedLeft(const Vector2& p) {
    return Vector2(-p.y, p.x);
}

int AddRoad(bool alongY) {
    const Vector2 start = alongY ? TurnedLeft(kRoadStart) : kRoadStart;
    int id = roadm_AddRoad(-1, start.x, start.y);
    for (int k = 0; k < int(std::size(kRoadNodes)); ++k) {
        // Node 1 is an offset in the ground; later nodes lie in the frame of the road's heading, so the
        // turned road keeps them.
        const Vector2 node = alongY && k == 0 ? TurnedLeft(kRoadNodes[k]) : kRoadNodes[k];
        roadm_SetPoint(id, k + 1, node.x, node.y);
    }
    return id;
}

void RoundTheCrossing() {
    roadm_ClearCrossPoints();
    for (double x : {-3.5, 3.5})
        for (double y : {-3.5, 3.5}) roadm_AddCrossPoint(x, y, kCornerDepth);
    roadm_UpdateCrossPoints();
}

void AddStrip(const Strip& s, bool alongY) {
    const Vector2 from = alongY ? TurnedLeft(s.from) : s.from, to = alongY ? TurnedLeft(s.to) : s.to;
    int id = polym_AddPoly(-1, 0, 0);
    polym_SetPoint(id, 0, from.x, from.y);
    polym_SetPoint(id, 1, to.x, to.y);
    polym_SetParams(id, 0, 0.15, s.dash, s.gap);
}

int AddRectangle(const Area& a) {
    int id = polym_AddPoly(-1, 0, 1);
    const Vector2 corners[] = {a.min, {a.max.x, a.min.y}, a.max, {a.min.x, a.max.y}};
    for (int k = 0; k < 4; ++k) polym_SetPoint(id, k, corners[k].x, corners[k].y);
    polym_SetParams(id, 1, 0.2, 0, 1);
    return id;
}

// The whole ground description on the current simulation; the friction polygon comes first, so the
// slopes own what they cover.
void AddCrossingScene() {
    AddRoad(false);
    AddRoad(true);
    RoundTheCrossing();
    for (bool alongY : {false, true})
        for (const Strip& s : kStrips) AddStrip(s, alongY);
    polym_SetFrictionParams(AddRectangle(kFriction), 1, kFrictionMu);
    for (const Area& a : kSlopes) polym_SetSlopeParams(AddRectangle(a), 1, a.phi, a.psi, a.z);
    bmpplane_AddPlane(-1, 0, 0, kPlanePixels, kPlanePixels, nullptr);
}

// A fresh simulation as sim_New makes it, evaluated in full every time (not incrementally), as the
// driving benchmark's.
Simulation& FreshSimulation() {
    NewSimulation();
    g_simulation->SetIncremental(false);
    return *g_simulation;
}

void CountTheGround(benchmark::State& state) {
    const TerrainSurface& terrain = *g_simulation->Scene().terrain.Get();
    state.counters["terrain faces"] = double(terrain.faces.Count());
    for (const wchar_t* group : {L"road", L"poly", L"slope", L"bmpplane"}) {
        int parts = 0;
        for (const SurfacePart& part : terrain.parts) parts += std::wcscmp(part.name, group) == 0;
        state.counters[std::string(group, group + std::wcslen(group)) + " parts"] = parts;
    }
    state.counters["ground faces"] = double(g_simulation->GetBody(kGroundBodyId)->surface->faces.Count());
}

void BM_BuildTerrainOfTheCrossing(benchmark::State& state) {
    FreshSimulation();
    AddCrossingScene();
    for (auto _ : state) helpers_BuildTerrain();
    CountTheGround(state);
    state.counters["corners"] = roadm_GetCrossPointCount();
    g_simulation.Release();
}
BENCHMARK(BM_BuildTerrainOfTheCrossing)->Unit(benchmark::kMillisecond);

// How high each car stands at the end of the run (the slope it climbed), and the collisions: none, the
// cars roll on their wheels.
void CountTheRun(benchmark::State& state, Simulation& s, const TwoCars& cars) {
    for (const Car* car : {cars.a, cars.b}) {
        double z = NAN;
        body_GetPosition(car->id, kTwoCarsDuration, nullptr, nullptr, &z);
        state.counters[car == cars.a ? "A end z" : "B end z"] = z;
    }
    state.counters["contacts"] = double(s.Contacts().Detected().Count());
}

void BM_TwoCarsOverTheBuiltCrossing(benchmark::State& state) {
    Simulation& s = FreshSimulation();
    AddCrossingScene();
    const TwoCars cars = AddTwoCars(s);
    helpers_BuildTerrain();
    MeasureFullEvaluations(state, s, kTwoCarsDuration);
    CountTheGround(state);
    CountTheRun(state, s, cars);
    g_simulation.Release();
}
BENCHMARK(BM_TwoCarsOverTheBuiltCrossing)->Unit(benchmark::kMillisecond);

void BM_TwoCarsOnTheBarePlane(benchmark::State& state) {
    Simulation& s = FreshSimulation();
    const TwoCars cars = AddTwoCars(s);
    MeasureFullEvaluations(state, s, kTwoCarsDuration);
    CountTheRun(state, s, cars);
    g_simulation.Release();
}
BENCHMARK(BM_TwoCarsOnTheBarePlane)->Unit(benchmark::kMillisecond);

}  // namespace
