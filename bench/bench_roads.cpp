// The road network rebuilt by one road edit, as on every handle drag: five roads along x crossing five
// along y, each a straight start and two arcs, lanes of 3 m.
#include <benchmark/benchmark.h>

#include "scene/RoadManager.h"

namespace {

// Road i of a family: from (-70, offset) along +x, or from (offset, -70) along +y; 30 m straight, then
// an arc to the left and one to the right, each over 40 m.
void AddFamily(RoadManager& roads, bool alongY) {
    for (int i = 0; i < 5; ++i) {
        double offset = -40 + 20 * i;
        Road* road = alongY ? roads.AddRoad(offset, -70) : roads.AddRoad(-70, offset);
        road->SetPoint(1, alongY ? Vector2(0, 30) : Vector2(30, 0));
        road->SetPoint(2, Vector2(40, 6));
        road->SetPoint(3, Vector2(40, -6));
    }
}

void BM_RoadNetworkRebuildPerHandleDrag(benchmark::State& state) {
    RoadManager roads(nullptr);
    AddFamily(roads, false);
    AddFamily(roads, true);
    Road* dragged = roads.GetRoad(3);
    double x = 0, y = 0;
    dragged->GetHandlePosition(3, &x, &y);
    int step = 0;
    for (auto _ : state) {
        dragged->SetHandlePosition(3, x + 0.1 * (step++ & 1), y, false);
        benchmark::DoNotOptimize(roads.CrossPoints().Count());
    }
    state.counters["corners"] = roads.CrossPoints().Count();
    state.counters["pieces"] = roads.Junctions().Count();
    state.counters["records"] = roads.Intersections().Count();
    int outline = 0;
    for (const RefPtr<SceneObject>& road : roads.Objects())
        outline += static_cast<Road*>(road.Get())->Outline().Count();
    state.counters["outlinePoints"] = outline;
}
BENCHMARK(BM_RoadNetworkRebuildPerHandleDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
