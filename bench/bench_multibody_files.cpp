// Reading the sample occupant's definition file (15 parts, 14 joints, its skin beside it) into a new
// multibody, and one skinned draw of it on the recording renderer: bone matrices, skinning and queuing.
#include <benchmark/benchmark.h>

#include "simulation/Simulation.h"
#include "support/RecordingRenderer.h"
#include "vehicles/MultiBody.h"

namespace {

const wchar_t* const kOccupant = NX_BENCH_DATA_DIR L"/multibodies/occupant.def";

void ReadOccupantDefinition(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    for (auto _ : state) {
        MultiBody* m = s->AddMultiBody();
        if (!m->SetDefinition(kOccupant) || m->GetBodyCount() != 15) state.SkipWithError("the occupant did not load");
        benchmark::DoNotOptimize(m->GetHeight());
        state.PauseTiming();
        s->RemoveMultiBody(m);
        state.ResumeTiming();
    }
}
BENCHMARK(ReadOccupantDefinition)->Unit(benchmark::kMicrosecond);

void DrawSkinnedOccupant(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    MultiBody* m = s->AddMultiBody();
    if (!m->SetDefinition(kOccupant) || !m->GetSkin()) {
        state.SkipWithError("the occupant or its skin did not load");
        return;
    }
    RecordingRenderer r;
    r.SetViewProjection(Matrix4::Scale(0.1, 0.1, 0.1) * Matrix4::Translation(0, 0, 0.5), Matrix4::Identity());
    for (auto _ : state) {
        m->Draw(&r, 0, 0);
        benchmark::DoNotOptimize(r.QueuedCount());
        state.PauseTiming();
        r.calls.clear();
        r.BeginFrame(nullptr, Vector4());
        state.ResumeTiming();
    }
}
BENCHMARK(DrawSkinnedOccupant)->Unit(benchmark::kMicrosecond);

}  // namespace
