// helpers_path_api: helpers_BuildPath, the paths from the scene into the screen points.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "scene/PathBuilder.h"
#include "simulation/Simulation.h"
#include "views/PathBuffers.h"
#include "views/ScreenPoints.h"
#include "views/SelectWindow.h"

// Builds a path from the scene at a given position, using the selected window's camera and leaving
// its output in the shared path buffers and screen points.
NX_API int NX_CALL helpers_BuildPath(double x, double y, int window, int mode, int keep, int* type, double* a,
                                     double* b) {
    return Guarded(0, [&] {
        // The local reference keeps the simulation alive until BuildScenePath returns.
        RefPtr<Simulation> simulation = g_simulation;
        return BuildScenePath(simulation.Get(), x, y, SelectWindow(window).camera, mode, keep, type, a, b,
                              g_pathBuffers, g_screenPoints);
    });
}
