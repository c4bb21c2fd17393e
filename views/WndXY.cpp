// WndXY: the top view's creation, which reserves the shared buffers, and its destruction, which shuts the
// renderers down and writes the log.
#include "views/WndXY.h"

#include "geometry/Log.h"
#include "views/PathBuffers.h"
#include "views/RendererModule.h"
#include "views/ScreenPoints.h"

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
        WriteLogFile();
    } catch (...) {
        Log(L"... WndXY::Destroy failed");
    }
}
