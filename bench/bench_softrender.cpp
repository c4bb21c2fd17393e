// Frames per second of the software renderer at 1024 x 768: a wavy ground of 20000 triangles seen in
// a 3D view, filled and with every edge drawn, queued through the draw list and copied into a window; and
// a top view of the ground grid with 200 text labels; and a large turned image.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "geometry/Surface.h"
#include "geometry/ViewCamera.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "softrender/SoftwareRenderer.h"
#include "support/TestImages.h"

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

// One top-view frame with the ground grid and 200 labels of eight characters each, drawn at
// once as filled glyphs and each measured as the callers measure their label boxes. The font is built
// before the timing starts.
void GridAnd200Labels(benchmark::State& state) {
    plat::SetScreenSize(kWidth, kHeight);
    plat::Window window;
    window.Resize(kWidth, kHeight);
    auto renderer = std::make_unique<SoftwareRenderer>();
    renderer->Init(window.Handle(), nullptr);
    ViewCamera camera(ViewCamera::kModeTopView);
    camera.SetViewport(Viewport(0, 0, kWidth, kHeight, 0.001, 10000), 60 * 3.14159265358979323846 / 180);
    camera.SetEyeTargetUp({0, 0, 60}, {0, 0, 0}, {0, 1, 0});
    const Vector4 ink(0, 0, 0, 1), minor(0.8, 0.8, 0.8, 1), major(0.6, 0.6, 0.6, 1), axis(0.2, 0.2, 0.9, 1);
    renderer->MeasureText3D(Vector3(), Vector3(), 1, L"warm-up", true, -1, nullptr, L"sans-serif", false, false);
    int labels = 0;
    for (auto _ : state) {
        renderer->SetCamera(camera);
        renderer->BeginFrame(window.Handle(), Vector4(1, 1, 1, 1));
        renderer->DrawGrid(L"grid", Vector2(0, 0), minor, major, axis);
        renderer->FlushDrawList();
        for (int i = 0; i < 200; ++i) {
            Vector3 at(-30 + 3 * (i % 20), -25 + 5 * (i / 20), 0);
            Matrix4 placement;
            BoundingBox box = renderer->MeasureText3D(at, Vector3(0, 0, 0.1 * (i % 7)), 0.8, L"P-123.45", false, -1,
                                                      &placement, L"sans-serif", false, false);
            benchmark::DoNotOptimize(box);
            renderer->DrawText3D(at, Vector3(0, 0, 0.1 * (i % 7)), ink, 0.8, L"P-123.45", false, L"sans-serif", false,
                                 false);
            ++labels;
        }
        renderer->EndFrame(window.Handle());
        benchmark::DoNotOptimize(window.Pixels().Row(kHeight / 2)[kWidth / 2]);
    }
    state.counters["labels/s"] = benchmark::Counter(double(labels), benchmark::Counter::kIsRate);
    renderer->Shutdown(window.Handle());
}
BENCHMARK(GridAnd200Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 512 x 512 picture turned by 30 degrees over most of a 1024 x 768 top view, tinted (through the
// colour matrix) or plain: the affine sampler's cost per frame.
void RotatedImage(benchmark::State& state) {
    plat::SetScreenSize(kWidth, kHeight);
    plat::Window window;
    window.Resize(kWidth, kHeight);
    auto renderer = std::make_unique<SoftwareRenderer>();
    renderer->Init(window.Handle(), nullptr);
    TestPicture picture(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) picture.At(x, y) = 0xFF000000u | uint32_t(x / 2) << 16 | uint32_t(y / 2) << 8 | 0x40u;
    const std::string path = std::filesystem::temp_directory_path().string() + "/nadrix-bench-image.bmp";
    WriteBytes(path, EncodeBmp(picture, 24, false));
    const std::wstring file(path.begin(), path.end());
    ViewCamera camera(ViewCamera::kModeTopView);
    camera.SetViewport(Viewport(0, 0, kWidth, kHeight, 0.001, 10000), 60 * 3.14159265358979323846 / 180);
    camera.SetEyeTargetUp({0, 0, 60}, {0, 0, 0}, {0, 1, 0});
    const double c = std::cos(0.5236), s = std::sin(0.5236);
    const Vector3 along(30 * c, 30 * s, 0), down(30 * s, -30 * c, 0);
    const Vector3 corners[3] = {Vector3() - along - down, along - down, Vector3() - along + down};
    renderer->SetFillColor(state.range(0) ? Vector4(1, 0.8, 0.8, 1) : Vector4(1, 1, 1, 1));
    for (auto _ : state) {
        renderer->SetCamera(camera);
        renderer->BeginFrame(window.Handle(), Vector4(1, 1, 1, 1));
        renderer->DrawImage(corners, file.c_str(), nullptr);
        renderer->EndFrame(window.Handle());
        benchmark::DoNotOptimize(window.Pixels().Row(kHeight / 2)[kWidth / 2]);
    }
    renderer->Shutdown(window.Handle());
    std::remove(path.c_str());
}
BENCHMARK(RotatedImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
