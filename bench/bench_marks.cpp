// Laying the scene marks on the ground: UpdateAll of 100 points, lines, axes, texts and signs, each kind
// alone and all together, over 20 slope polygons (as a terrain build ends).
#include <benchmark/benchmark.h>

#include <random>

#include "scene/HAxesManager.h"
#include "scene/HLineManager.h"
#include "scene/HPointManager.h"
#include "scene/HSignManager.h"
#include "scene/HTextManager.h"
#include "scene/MarkAccess.h"
#include "scene/PolyManager.h"
#include "simulation/Simulation.h"

namespace {

constexpr int kSlopes = 20, kMarksPerKind = 100;
constexpr double kSceneSize = 200;  // m: the marks and slopes lie in a square of this side

// A simulation with 20 tilted slope rectangles of 30 m side and 100 marks of each kind among them.
RefPtr<Simulation> MakeScene() {
    RefPtr<Simulation> s(new Simulation());
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(0, kSceneSize), tilt(0, 0.2), turn(0, 6.283);
    PolyManager& polys = *static_cast<PolyManager*>(s->Scene().polys.Get());
    for (int i = 0; i < kSlopes; ++i) {
        double x = at(rng), y = at(rng);
        Vector3 outline[5] = {{x, y, 0}, {x + 30, y, 0}, {x + 30, y + 30, 0}, {x, y + 30, 0}, {x, y, 0}};
        polys.AddPoly(outline, 5, true)->SetSlopeParams(true, turn(rng), tilt(rng), 1 + i * 0.1);
    }
    for (int i = 0; i < kMarksPerKind; ++i) {
        Vector2 p(at(rng), at(rng)), q = p + Vector2(10, 5);
        ExistingMarks<HPointManager>(*s)->AddPoint(p);
        ExistingMarks<HLineManager>(*s)->AddLine(p, q);
        ExistingMarks<HAxesManager>(*s)->AddAxes(p, q);
        HText* text = ExistingMarks<HTextManager>(*s)->AddText(p, 0.3, 0.5, L"Courier", false, false, Vector4(0, 0, 0, 1));
        text->SetText(L"Skid mark 12.5 m");
        ExistingMarks<HSignManager>(*s)->AddSign(p, L"stop.png");
    }
    return s;
}

template <class Manager>
void BM_UpdateAll(benchmark::State& state) {
    RefPtr<Simulation> s = MakeScene();
    Manager& manager = *ExistingMarks<Manager>(*s);
    for (auto _ : state) manager.UpdateAll();
    state.SetItemsProcessed(state.iterations() * kMarksPerKind);
}
BENCHMARK(BM_UpdateAll<HPointManager>)->Name("UpdateAll/points")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll<HLineManager>)->Name("UpdateAll/lines")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll<HAxesManager>)->Name("UpdateAll/axes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll<HTextManager>)->Name("UpdateAll/texts")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAll<HSignManager>)->Name("UpdateAll/signs")->Unit(benchmark::kMicrosecond);

void BM_UpdateAllKinds(benchmark::State& state) {
    RefPtr<Simulation> s = MakeScene();
    for (auto _ : state) {
        ExistingMarks<HPointManager>(*s)->UpdateAll();
        ExistingMarks<HLineManager>(*s)->UpdateAll();
        ExistingMarks<HAxesManager>(*s)->UpdateAll();
        ExistingMarks<HTextManager>(*s)->UpdateAll();
        ExistingMarks<HSignManager>(*s)->UpdateAll();
    }
    state.SetItemsProcessed(state.iterations() * 5 * kMarksPerKind);
}
BENCHMARK(BM_UpdateAllKinds)->Name("UpdateAll/all500")->Unit(benchmark::kMicrosecond);

}  // namespace
