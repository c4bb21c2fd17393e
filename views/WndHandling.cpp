// WndHandling: the renderer set-up of a view, its viewport, the display toggles and the default font.
#include "views/WndHandling.h"

#include <stdexcept>

#include "geometry/Log.h"
#include "geometry/VectorMath.h"
#include "platform/Window.h"
#include "views/RenderState.h"
#include "views/RendererModule.h"

namespace {

// Sets up the renderers for a view and keeps the view's camera and display toggles in step with
// them. Create runs InitRenderer, which loads pelwick once and either attaches the window to the
// current renderer or chooses one, and then fits the viewport. Later operations act on the shared
// g_renderer and g_renderState, so a toggle made in one view holds for the others. Apart from the
// camera calls, they do nothing or return a default until a renderer is ready.
constexpr const wchar_t* kShaderFile = L"data\\shaders\\default.shd";
constexpr double kNearDistance = 0.001, kFarDistance = 10000;
constexpr double kFieldOfView = kPi / 3;

void InvalidateWindow(NxWindow* window) {
    // With a null window the caller's change still stands; only the repaint is left out.
    if (window) plat::Window::FromHandle(window)->Invalidate();
}

// Flips the toggle and hands its new value to the current renderer, only while that renderer can draw.
void TurnToggle(NxWindow* window, bool RenderState::*toggle, void (RefAPI::*apply)(bool)) {
    if (!IsRendererReady(g_renderer)) return;
    // The member pointers pick the pair to change: TurnText flips g_renderState.text and passes
    // the new value to SetTextAlways.
    bool& value = g_renderState.*toggle;
    value = !value;
    (g_renderer->*apply)(value);
    InvalidateWindow(window);
}

// Without a current renderer pelgrom is tried: it becomes current only when it loads and is ready after
// its own Init; otherwise pelwick (or nothing) is.
void ChooseRenderer(NxWindow* window) {
    g_glRendererModule.Load(L"pelgrom.dll");
    RefAPI* gl = g_glRendererModule.api;
    if (gl) {
        gl->Init(window, kShaderFile);
        if (gl->IsReady()) return;
        // A pelgrom that is not ready after Init is unloaded before the fallback is chosen.
        g_glRendererModule.Load(nullptr);
    }
    // If pelwick did not load either, this stores null, and the next InitRenderer tries both
    // again.
    g_renderer = g_swRendererModule.api;
}

}  // namespace

void WndHandling::InitRenderer(NxWindow* window) {
    try {
        if (!window) throw std::invalid_argument("no window");
        // A pelwick that is already loaded is not initialised a second time for a later view.
        if (!g_swRendererModule.api) {
            if (RefAPI* sw = g_swRendererModule.Load(L"pelwick.dll")) sw->Init(window, kShaderFile);
        }
        if (g_renderer)
            g_renderer->AttachWindow(window);
        else
            ChooseRenderer(window);
    } catch (...) {
        Log(L"... WndHandling::InitRenderer failed");
    }
}

bool WndHandling::FitViewportToWindow(NxWindow* window) {
    if (!window) return false;
    const plat::Window* w = plat::Window::FromHandle(window);
    // The field of view is set along with the viewport, so a resize also discards a zoom that had
    // changed it.
    camera.SetViewport(Viewport(0, 0, w->ClientWidth(), w->ClientHeight(), kNearDistance, kFarDistance),
                       kFieldOfView);
    return true;
}

void WndHandling::Create(NxWindow* window) {
    try {
        if (!window) throw std::invalid_argument("no window");
        // InitRenderer handles its own failures, so the viewport is fitted even when no renderer
        // could be loaded.
        InitRenderer(window);
        FitViewportToWindow(window);
    } catch (...) {
        Log(L"... WndHandling::Create failed");
    }
}

void WndHandling::Destroy(NxWindow*) {}

void WndHandling::OnSize(NxWindow* window) {
    // The renderer is tested first, so without a ready one the camera is not touched.
    if (!IsRendererReady(g_renderer) || !FitViewportToWindow(window)) return;
    InvalidateWindow(window);
}

void WndHandling::Invert(NxWindow* window) {
    if (!IsRendererReady(g_renderer)) return;
    g_renderer->Invert();
    InvalidateWindow(window);
}

void WndHandling::TurnContours(NxWindow* window) {
    TurnToggle(window, &RenderState::contours, &RefAPI::SetContours);
}

void WndHandling::TurnEdges(NxWindow* window) {
    TurnToggle(window, &RenderState::edges, &RefAPI::SetShowAllEdges);
}

void WndHandling::TurnShadows(NxWindow* window) {
    TurnToggle(window, &RenderState::shadows, &RefAPI::SetShadows);
}

void WndHandling::TurnText(NxWindow* window) {
    TurnToggle(window, &RenderState::text, &RefAPI::SetTextAlways);
}

double WndHandling::GetGridSize() {
    if (!IsRendererReady(g_renderer)) return 1.0;
    return g_renderer->GetGridSize();
}

void WndHandling::SetDefaultFont(const wchar_t* face, bool bold, bool italic) {
    RefAPI* sw = g_swRendererModule.api;
    if (IsRendererReady(sw)) sw->SelectFont(face, bold, italic);
    // The comparison keeps pelwick from getting the font twice when it is itself the current
    // renderer.
    if (g_renderer != sw && IsRendererReady(g_renderer)) g_renderer->SelectFont(face, bold, italic);
}

void WndHandling::SetCamera(const Vector3& eye, const Vector3& target, const Vector3& up) {
    camera.eye = eye;
    camera.target = target;
    camera.up = up;
}

int WndHandling::GetCamera(double* eyeX, double* eyeY, double* eyeZ, double* targetX, double* targetY,
                           double* targetZ, double* upX, double* upY, double* upZ) {
    const Vector3* sources[] = {&camera.eye, &camera.target, &camera.up};
    // Rows follow the order of sources, columns are x, y and z. Each pointer is tested on its own,
    // so a caller may pass null for single components, for example to read only eyeZ.
    double* outs[][3] = {{eyeX, eyeY, eyeZ}, {targetX, targetY, targetZ}, {upX, upY, upZ}};
    for (int v = 0; v < 3; ++v) {
        const double components[] = {sources[v]->x, sources[v]->y, sources[v]->z};
        for (int k = 0; k < 3; ++k)
            if (outs[v][k]) *outs[v][k] = components[k];
    }
    return 1;
}
