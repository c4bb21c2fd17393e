// WndXY: the top view's creation, which reserves the shared buffers, its destruction, which shuts the
// renderers down and writes the log, and its paint.
#include "views/WndXY.h"

#include "geometry/Log.h"
#include "geometry/VectorMath.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "scene/DxfStore.h"
#include "scene/RoadManager.h"
#include "simulation/EvalWorker.h"
#include "simulation/Simulation.h"
#include "views/BackgroundImage.h"
#include "views/PaintLayers.h"
#include "views/PathBuffers.h"
#include "views/RendererModule.h"
#include "views/ScreenPoints.h"
#include "views/TextCaret.h"
#include "views/Theme.h"

namespace {

constexpr int kReservedBufferElements = 100;

// The six screen-point and path buffers, each reserved or freed alike.
template <class Visit>
void ForEachViewBuffer(Visit visit) {
    visit(g_screenPoints.points);
    visit(g_screenPoints.lineVertices);
    visit(g_screenPoints.projectedPoints);
    visit(g_screenPoints.projectedLineEnds);
    visit(g_pathBuffers.workingPath);
    visit(g_pathBuffers.keptPath);
}

}  // namespace

void WndXY::Create(NxWindow* window) {
    try {
        WndHandling::Create(window);
        // A buffer whose storage cannot be had stays as it was; its later appends fail one by one.
        ForEachViewBuffer([](auto& buffer) {
            buffer.Reserve(buffer.Count() > kReservedBufferElements ? buffer.Count() : kReservedBufferElements);
        });
    } catch (...) {
        Log(L"... WndXY::Create failed");
    }
}

void WndXY::Destroy(NxWindow* window) {
    try {
        RefAPI* sw = g_swRendererModule.api;
        if (IsRendererReady(sw)) sw->Shutdown(window);
        // When the current renderer is pelwick it is no longer ready here, so it is shut down once.
        if (IsRendererReady(g_renderer)) g_renderer->Shutdown(window);
        g_swRendererModule.Load(nullptr);
        g_glRendererModule.Load(nullptr);
        ForEachViewBuffer([](auto& buffer) { buffer.SetSize(0, true); });
        // The failure joins the kept lines, so the next file that is written shows it.
        if (!WriteLogFile()) Log(L"... WndXY::Destroy could not write nadrix.log");
    } catch (...) {
        Log(L"... WndXY::Destroy failed");
    }
}

// The top view paints with the base operation: the scene from above at the display time, into the
// window through the current renderer or, with a caller's device context, through pelwick into it.
namespace {

constexpr double kNear = 0.001, kFar = 10000;
int topPaintFailures = 0;

// Step 9 of the top view's paint: the scene, the layers of the evaluation, then every scene object
// (also while playing), each pass after a flush.
void PaintTopScene(RefAPI& r, const Simulation& sim, bool playing, bool toCanvas) {
    const double displayTime = DisplayTime();
    const SceneManagers& scene = sim.Scene();
    r.BeginScene(0);
    DrawTerrain(sim, r);
    r.FlushDrawList();
    if (!playing) {
        sim.DrawSnapshots(&r, kPaintTimeUnset, kPaintTimeUnset, displayTime, false);
        r.FlushDrawList();
    }
    sim.DrawBodyExtras(&r, kPaintTimeUnset);
    r.FlushDrawList();
    r.SetLineColor(g_theme.GetForegroundColor());
    sim.DrawBodies(&r, displayTime, 0);
    r.FlushDrawList();
    if (!playing) {
        DrawEvaluationBodies(r, sim, displayTime);
        sim.DrawImpulseArrows(&r);
        sim.DrawStepMarkers(&r, toCanvas);
    }
    auto pass = [&](auto draw) {
        r.FlushDrawList();
        draw();
    };
    pass([&] { RoadManager::DrawRoadsIn(scene.roads.Get(), &r); });
    pass([&] { DrawManagerSelected(scene.bmpPlanes.Get(), r); });
    pass([&] {
        DrawManager(scene.polys.Get(), r);
        DrawManagerSelected(scene.polys.Get(), r);
    });
    pass([&] { DrawManager(scene.points.Get(), r); });
    pass([&] { DrawManager(scene.lines.Get(), r); });
    pass([&] { DrawManager(scene.axes.Get(), r); });
    if (!toCanvas) pass([&] { DrawManager(scene.tracks.Get(), r); });
    pass([&] { DrawManager(scene.signs.Get(), r); });
    pass([&] { DrawManager(scene.texts.Get(), r); });
    pass([&] {
        DrawManager(scene.cameras.Get(), r, displayTime);
        r.FlushDrawList();
        DrawManagerSelected(scene.cameras.Get(), r, displayTime);
    });
    if (!playing && !toCanvas && g_textCaret.active) DrawTextCaret(&r, g_textCaret);
    g_dxfStore.DrawLines(&r);
}

}  // namespace

void WndHandling::OnPaint(NxWindow* window, double gridX, double gridY, bool playing, NxCanvas* dc, int x,
                          int y, int w, int h, bool drawScreenPath) {
    try {
        if (!window && !dc) return;
        uint32_t start = 0;
        if (window) {
            if (plat::Window::FromHandle(window)->IsPaintQueued()) return;
            start = plat::TimeGetTime();
        }
        if (!IsRendererReady(g_renderer)) {
            if (window)
                DrawWindowNote(*plat::Window::FromHandle(window), L"2D window is not created",
                               plat::Rgb(255, 255, 255), true);
        } else if (RefAPI* r = dc ? g_swRendererModule.api : g_renderer; IsRendererReady(r)) {
            RefPtr<Simulation> sim = g_simulation;
            if (sim) sim->SetPlaying(playing);
            r->SetBackgroundTime(g_backgroundImage.BackgroundTime(DisplayTime()));
            if (dc) {
                ViewCamera c = camera;
                c.SetViewport(Viewport(x, y, w, h, kNear, kFar), kPi / 3);
                r->BeginFrameOnDC(dc, Vector4(1, 1, 1, 1));
                r->SetCamera(c);
            } else {
                r->SetCamera(camera);
                r->BeginFrame(window, g_theme.GetBackgroundColor());
            }
            if (g_theme.GetDrawGrid()) {
                r->DrawGrid(L"grid", Vector2(gridX, gridY), g_theme.GetGridMinorColor(), g_theme.GetGridMajorColor(),
                            g_theme.GetForegroundColor());
                r->FlushDrawList();
            }
            if (sim) PaintTopScene(*r, *sim, playing, dc != nullptr);
            if (dc) {
                r->FlushFrame(dc);
            } else {
                if (drawScreenPath) {
                    r->FlushDrawList();
                    DrawScreenPath(r);
                    r->FlushDrawList();
                }
                r->EndFrame(window);
            }
        }
        if (window) LastPaintTime = plat::TimeGetTime() - start;
    } catch (...) {
        if (topPaintFailures++ == 0) Log(L"... WndHandling::OnPaint failed");
    }
}
