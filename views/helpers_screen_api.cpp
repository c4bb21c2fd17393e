// helpers_screen_api: the screen-point helpers_ family: the path the user clicks, projected into a window.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "views/ScreenPoints.h"
#include "views/SelectWindow.h"

NX_API int NX_CALL helpers_AddScreenPoint(double x, double y, double z, int mode, int snap) {
    // Any nonzero snap counts as true, so 2 acts like 1. The int from Add goes back to the caller
    // unchanged.
    return Guarded(-1, [&] { return g_screenPoints.Add(Vector3(x, y, z), mode, snap != 0); });
}

NX_API void NX_CALL helpers_SetScreenPoint(int index, double x, double y, double z, int mode, int snap) {
    Guarded([&] { g_screenPoints.Set(index, Vector3(x, y, z), mode, snap != 0); });
}

NX_API void NX_CALL helpers_ClearScreenPoints(void) {
    Guarded([&] { g_screenPoints.Clear(); });
}

NX_API int NX_CALL helpers_GetScreenPointCount(int which) {
    return Guarded(0, [&] {
        // A negative index picks no window: the answer is the number of stored points, and nothing
        // is projected.
        if (which < 0) return g_screenPoints.points.Count();
        // Projects with the camera of the chosen window. helpers_GetScreenPoint takes no window,
        // so ask for the count with that window's index before reading its points.
        return g_screenPoints.ProjectPoints(SelectWindow(which).camera);
    });
}

NX_API int NX_CALL helpers_GetScreenPoint(int index, double* x, double* y) {
    return Guarded(0, [&] { return g_screenPoints.GetProjectedPoint(index, x, y) ? 1 : 0; });
}

NX_API int NX_CALL helpers_GetScreenLineCount(int which) {
    return Guarded(0, [&] {
        // Counts stored line vertices, while helpers_GetScreenLine hands out two end points per
        // index.
        if (which < 0) return g_screenPoints.lineVertices.Count();
        return g_screenPoints.ProjectLines(SelectWindow(which).camera);
    });
}

NX_API int NX_CALL helpers_GetScreenLine(int index, double* x0, double* y0, double* x1, double* y1) {
    return Guarded(0, [&] { return g_screenPoints.GetProjectedLine(index, x0, y0, x1, y1) ? 1 : 0; });
}
