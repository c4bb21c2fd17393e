// Wnd3D: the 3D view's paint in its fixed order of layers, its camera following and its inset view.
#include "views/Wnd3D.h"

#include <algorithm>

#include "geometry/Log.h"
#include "geometry/VectorMath.h"
#include "platform/Dc.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "scene/DxfStore.h"
#include "scene/RoadManager.h"
#include "simulation/EvalWorker.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "views/BackgroundImage.h"
#include "views/PaintLayers.h"
#include "views/RenderState.h"
#include "views/RendererModule.h"
#include "views/ScreenPoints.h"
#include "views/TextCaret.h"
#include "views/Theme.h"
#include "views/ViewState.h"

namespace {

// Paints a 3D frame: OnPaint decides whether the window can be painted, then PaintScene fixes the
// playing flag, display time and camera and draws terrain, bodies, evaluation layers, helpers and
// inset in that order. Following a camera or body works on a copy of the window's camera, so the
// user's own view is still there when following ends. Flushes come before changes of camera or
// depth test, so that what is queued goes out under the state it was queued for. SetupCamera and
// DrawInsetViews catch their own failures, and the frame around them goes on.
constexpr double kTimeUnset = kPaintTimeUnset;
constexpr double kInsetNear = 0.001, kInsetFar = 10000;
constexpr double kSceneCameraFieldOfView = kPi / 4;
constexpr int kFilmCameraTrace = 2000, kSceneCameraTrace = 1000;
const Vector4 kWhite(1, 1, 1, 1), kGridMinorGrey(0.9, 0.9, 0.9, 1), kGridMajorGrey(0.8, 0.8, 0.8, 1),
    kBlack(0, 0, 0, 1), kInsetSkyClear(1, 1, 1, 0);

// A failing paint, camera set-up or inset ends there; each kind of failure is logged the first time.
void LogFailureOnce(int& count, const wchar_t* line) {
    // The line is passed as an argument, not as the format, so a percent sign in it would be
    // printed as it stands.
    if (count++ == 0) Log(L"%ls", line);
}
int paintFailures = 0, cameraFailures = 0, insetFailures = 0;

// The clear and the ground grid of a frame or an inset: the theme's colours with a software renderer,
// else a white clear (transparent for an inset), the sky and the fixed greys.
void BeginFrameWithGrid(RefAPI& r, NxWindow* window, double gridX, double gridY, bool inset) {
    const Vector2 centre(gridX, gridY);
    if (r.IsSoftware()) {
        r.BeginFrame(window, g_theme.GetBackgroundColor());
        r.DrawGrid(L"grid", centre, g_theme.GetGridMinorColor(), g_theme.GetGridMajorColor(),
                   g_theme.GetForegroundColor());
        return;
    }
    r.BeginFrame(window, inset ? kInsetSkyClear : kWhite);
    r.DrawSky(L"sky");
    r.DrawGrid(L"grid", centre, kGridMinorGrey, kGridMajorGrey, kBlack);
    // The image is drawn only in a main frame of a renderer that is not software, and only with a
    // non-empty file name. The flush sends out the sky and grid first.
    if (!inset && g_backgroundImage.show && g_backgroundImage.GetFileName()[0]) {
        r.FlushDrawList();
        r.DrawBackground(g_backgroundImage.GetFileName(), g_backgroundImage.size, g_backgroundImage.position);
    }
}

// Step 11: what only a paint that is not playing shows.
void DrawEvaluationLayers(RefAPI& r, const Simulation& sim, double displayTime) {
    const SceneManagers& scene = sim.Scene();
    // Scene cameras are flushed before the bodies and the selected ones come last, so without a
    // depth buffer the selection lies over the other evaluation layers.
    DrawManager(scene.cameras.Get(), r, displayTime);
    r.FlushDrawList();
    DrawEvaluationBodies(r, sim, displayTime);
    sim.DrawSnapshots(&r, kTimeUnset, kTimeUnset, displayTime, false);
    sim.DrawImpulseArrows(&r);
    sim.DrawStepMarkers(&r, false);
    DrawManagerSelected(scene.cameras.Get(), r, displayTime);
}

// Steps 14 to 16: the overlays on the ground, then the points, lines, axes, tracks and texts, with
// the depth test off around them where the theme asks, then the imported drawing's lines.
void DrawHelperLayers(RefAPI& r, const Simulation& sim, bool playing) {
    const SceneManagers& scene = sim.Scene();
    const bool toPlane = g_theme.GetHelpersToPlane();
    RoadManager::DrawJunctionsIn(scene.roads.Get(), &r);
    DrawManager(scene.polys.Get(), r);
    r.FlushDrawList();
    if (!playing) r.SetDepthTest(false);
    RoadManager::DrawRoadsIn(scene.roads.Get(), &r);
    DrawManagerSelected(scene.polys.Get(), r);
    DrawManagerSelected(scene.bmpPlanes.Get(), r);
    // Without the theme's setting the depth test returns here, before the points to texts; with
    // it, the test stays off until they and the caret have been flushed.
    if (!toPlane) {
        r.FlushDrawList();
        if (!playing) r.SetDepthTest(true);
    }
    for (SceneManagerBase* m :
         {scene.points.Get(), scene.lines.Get(), scene.axes.Get(), scene.tracks.Get(), scene.texts.Get()})
        DrawManager(m, r);
    if (g_textCaret.active) DrawTextCaret(&r, g_textCaret);
    if (toPlane) {
        r.FlushDrawList();
        if (!playing) r.SetDepthTest(true);
    }
    g_dxfStore.DrawLines(&r);
}

// A copy of the window's camera that looks where TraceBodyId says at time t; the copy unchanged when
// nothing it names exists.
ViewCamera FollowingCamera(const ViewCamera& windowCamera, const Simulation& sim, double t) {
    ViewCamera c = windowCamera;
    // Cameras are tried before bodies: 1003 means scene camera 3 if there is one, and otherwise
    // falls through to a body with id 1003. A plain body id such as 5 looks for camera -995 first.
    if (const SceneCameraManagerBase* cameras = sim.Scene().cameras.Get()) {
        const SceneObject* camera = TraceBodyId == kFilmCameraTrace
                                        ? cameras->GetFilmCamera(t)
                                        : cameras->FindObject(TraceBodyId - kSceneCameraTrace);
        if (camera) return Wnd3D::CameraFromMatrix(c, cameras->GetCameraMatrix(*camera, t));
    }
    if (const Body* body = sim.GetBody(TraceBodyId)) {
        // Only the target changes; the eye stays where the window's camera has it, so the view
        // turns towards the body instead of travelling with it.
        c.target = body->IsMultiBody() ? static_cast<const MultiBody*>(body)->GetWorldBox(t).centre
                                       : body->GetState(t).position;
    }
    return c;
}

}  // namespace

Viewport Wnd3D::InsetViewport(const Viewport& window, bool software) {
    // A window of 800 x 600 gives h = 150, w = 199.95 and x = 595.05, with y = 5 in software and
    // 445 otherwise. At a height of 300 the quarter would be 75, so the minimum of 100 applies and
    // w is 133.3.
    const double h = std::max(100.0, 0.25 * window.height), w = 1.333 * h;
    const double x = window.width - w - 5, y = software ? 5 : window.height - h - 5;
    return Viewport(x, y, w, h, kInsetNear, kInsetFar);
}

ViewCamera Wnd3D::CameraFromMatrix(const ViewCamera& camera, const Matrix4& placement) {
    ViewCamera c = camera;
    c.fov = kSceneCameraFieldOfView;
    // The eye is the transformed origin, so it takes up the matrix's translation; the view and up
    // vectors are transformed as directions. The target lies at the eye plus the transformed x
    // axis, and the viewport of the copy is kept.
    const Vector3 eye = Matrix4::TransformPoint(Vector3(0, 0, 0), placement);
    c.SetEyeTargetUp(eye, eye + Matrix4::TransformDirection(Vector3(1, 0, 0), placement),
                     Matrix4::TransformDirection(Vector3(0, 0, 1), placement));
    return c;
}

ViewCamera Wnd3D::FollowCamera(const ViewCamera& camera, const Simulation& sim, double t) {
    return FollowingCamera(camera, sim, t);
}

void Wnd3D::SetupCamera(bool follow) {
    try {
        RefAPI* r = g_renderer;
        if (!r) return;
        RefPtr<Simulation> sim = g_simulation;
        // A negative TraceBodyId is filtered here; FollowCamera does not test for it.
        if (!follow || TraceBodyId < 0 || !sim) {
            r->SetCamera(camera);
            return;
        }
        // The time followed stays at least one integration step behind the simulation's time: with
        // time 2.0, step 0.01 and animation time 5.0 it is 1.99.
        const double t = std::min(sim->GetTime() - sim->GetIntegrationStep(), sim->GetAnimationTime());
        r->SetCamera(FollowingCamera(camera, *sim, t));
    } catch (...) {
        LogFailureOnce(cameraFailures, L"... Wnd3D::SetupCamera failed");
    }
}

void Wnd3D::DrawInsetViews(NxWindow* window, double gridX, double gridY, bool playing) {
    try {
        RefAPI* r = g_renderer;
        RefPtr<Simulation> sim = g_simulation;
        // This asks the simulation, not the parameter; PaintScene has stored the same value there
        // with SetPlaying before it calls this.
        if (!r || !sim || sim->IsPlaying()) return;
        const SceneCameraManagerBase* cameras = sim->Scene().cameras.Get();
        if (!cameras) return;
        const SceneObject* shown = nullptr;
        for (const RefPtr<SceneObject>& c : cameras->Objects())
            if (c && c->enabled && c->selected) {
                shown = c.Get();
                break;
            }
        if (!shown) return;
        const double displayTime = DisplayTime();
        ViewCamera inset = camera;
        // The viewport must be set before CameraFromMatrix, which keeps the viewport of the camera
        // it is given.
        inset.SetViewport(InsetViewport(camera.viewport, r->IsSoftware()), kSceneCameraFieldOfView);
        inset = CameraFromMatrix(inset, cameras->GetCameraMatrix(*shown, displayTime));
        // The main view's queued drawing has to go out before the inset's camera replaces the one
        // it was meant for.
        r->FlushDrawList();
        r->SetCamera(inset);
        BeginFrameWithGrid(*r, window, gridX, gridY, true);
        const SceneManagers& scene = sim->Scene();
        DrawTerrain(*sim, *r);
        sim->DrawBodies(r, displayTime, 0);
        sim->DrawBodyExtras(r, kTimeUnset);
        r->FlushDrawList();
        RoadManager::DrawJunctionsIn(scene.roads.Get(), r);
        DrawManager(scene.polys.Get(), *r);
        DrawManager(scene.signs.Get(), *r);
        r->FlushDrawList();
        const bool toPlane = g_theme.GetHelpersToPlane();
        r->SetDepthTest(!toPlane);
        for (SceneManagerBase* m :
             {scene.points.Get(), scene.lines.Get(), scene.axes.Get(), scene.tracks.Get(), scene.texts.Get()})
            DrawManager(m, *r);
        r->FlushDrawList();
        // The rest of the frame expects the depth test to be on, so it is restored after the
        // helpers have been flushed.
        if (toPlane) r->SetDepthTest(true);
        r->DrawViewportFrame(g_theme.GetSelectionColor());
        // The renderer still holds the inset's camera; this hands it the frame's camera again for
        // what is drawn afterwards, such as the screen path.
        SetupCamera(playing);
    } catch (...) {
        LogFailureOnce(insetFailures, L"... Wnd3D::DrawInsetViews failed");
    }
}

void Wnd3D::PaintScene(NxWindow* window, double gridX, double gridY, bool playing, bool drawScreenPath,
                       RefAPI& r, Simulation* sim) {
    // Stored before anything is drawn, because DrawInsetViews reads the flag back from the
    // simulation.
    if (sim) sim->SetPlaying(playing);
    const double displayTime = DisplayTime();
    r.SetBackgroundTime(g_backgroundImage.BackgroundTime(displayTime));
    // The camera follows TraceBodyId only in frames that are playing; otherwise the window's own
    // camera is used.
    SetupCamera(playing);
    BeginFrameWithGrid(r, window, gridX, gridY, false);
    r.FlushDrawList();
    r.SetLineColor(g_theme.GetForegroundColor());
    // Without a simulation the frame still gets its clear, its grid and, if asked for, the screen
    // path.
    if (sim) {
        r.BeginScene(0);
        DrawTerrain(*sim, r);
        sim->DrawBodies(&r, displayTime, 0);
        sim->DrawBodyExtras(&r, kTimeUnset);
        r.FlushDrawList();
        if (!playing) DrawEvaluationLayers(r, *sim, displayTime);
        DrawManager(sim->Scene().signs.Get(), r);
        r.FlushDrawList();
        // While playing, the helpers appear only with the text toggle on, the one that TurnText
        // flips.
        if (!playing || g_renderState.text) DrawHelperLayers(r, *sim, playing);
        DrawInsetViews(window, gridX, gridY, playing);
    }
    if (drawScreenPath) {
        r.FlushDrawList();
        // With the depth test off the path lies over the whole scene; the flushes on both sides
        // keep the switch from reaching other drawing.
        r.SetDepthTest(false);
        DrawScreenPath(&r);
        r.FlushDrawList();
        r.SetDepthTest(true);
    }
    r.EndFrame(window);
}

void Wnd3D::OnPaint(NxWindow* window, double gridX, double gridY, bool playing, NxCanvas*, int, int, int, int,
                    bool drawScreenPath) {
    try {
        if (!window) return;
        plat::Window& host = *plat::Window::FromHandle(window);
        if (host.IsPaintQueued()) return;
        const uint32_t start = plat::TimeGetTime();
        RefAPI* r = g_renderer;
        if (!IsRendererReady(r)) {
            DrawWindowNote(host, L"3D window is not created", plat::Rgb(255, 255, 255), true);
        } else {
            // The local reference is held for the whole paint, and PaintScene works with the bare
            // pointer it guards.
            RefPtr<Simulation> sim = g_simulation;
            PaintScene(window, gridX, gridY, playing, drawScreenPath, *r, sim.Get());
            // The note comes after EndFrame, so it is written over the finished picture, without
            // the grey fill.
            if (r->IsSoftware())
                DrawWindowNote(host, L"OpenGL acceleration not supported", plat::Rgb(0, 0, 0), false);
        }
        // A frame that only shows the missing-window note is timed too; the early returns and a
        // failure leave the previous value.
        LastPaintTime = plat::TimeGetTime() - start;
    } catch (...) {
        LogFailureOnce(paintFailures, L"... Wnd3D::OnPaint failed");
    }
}
