// Frames per second of the software renderer at 1024 x 768: a wavy ground of 20000 triangles seen in
// a 3D view, filled and with every edge drawn, queued through the draw list and copied into a window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "geometry/Surface.h"
#include "geometry/ViewCamera.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "softrender/SoftwareRenderer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCells = 100;  // 100 x 100 quads: 20000 triangles

// A 100 m square height field centred on the origin, one part "ground" over all of it.
RefPtr<Surface> WavyGround() {
    RefPtr<Surface> mesh(new Surface());
    const double step = 100.0 / kCells;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            double x = -50 + i * step, y = -50 + j * step;
            mesh->vertices.Append(SurfaceVertex(Vector3(x, y, 0.8 * std::sin(0.3 * x) * std::cos(0.2 * y))));
        }
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            int v = j * (kCells + 1) + i;
            mesh->faces.Append(SurfaceFace(v, v + 1, v + kCells + 2, 0, 0));
            mesh->faces.Append(SurfaceFace(v, v + kCells + 2, v + kCells + 1, 0, 0));
        }
    mesh->parts.Append(SurfacePart(0, 0, mesh->vertices.Count(), mesh->faces.Count(), L"ground", 1, 0,
                                   Vector4(0.3, 0.3, 0.3, 1), Vector4(0.4, 0.7, 0.3, 1)));
    mesh->Update(kUpdateAll, nullptr);
    return mesh;
}

void FilledGroundWithEdges(benchmark::State& state) {
    plat::SetScreenSize(kWidth, kHeight);
    plat::Window window;
    window.Resize(kWidth, kHeight);
    auto renderer = std::make_unique<SoftwareRenderer>();
    renderer->Init(window.Handle(), nullptr);
    Shader* shader = renderer->Shaders().Add(L"ground");
    shader->order = kOrderGround;
    shader->swfill = true;
    renderer->SetShowAllEdges(true);
    RefPtr<Surface> ground = WavyGround();
    ViewCamera camera(ViewCamera::kMode3D);
    camera.SetViewport(Viewport(0, 0, kWidth, kHeight, 0.001, 10000), 60 * 3.14159265358979323846 / 180);
    camera.SetEyeTargetUp({-45, -45, 25}, {5, 5, 0}, {0, 0, 1});
    for (auto _ : state) {
        renderer->SetCamera(camera);
        renderer->BeginFrame(window.Handle(), Vector4(1, 1, 1, 1));
        renderer->AddToDrawList(ground.Get(), Matrix4(), ground->parts[0]);
        renderer->EndFrame(window.Handle());
        benchmark::DoNotOptimize(window.Pixels().Row(kHeight / 2)[kWidth / 2]);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    renderer->Shutdown(window.Handle());
}
BENCHMARK(FilledGroundWithEdges)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
