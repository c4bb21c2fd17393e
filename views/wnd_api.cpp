// wnd_api: the wnd_ family: the background image of the 3D view.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "views/BackgroundImage.h"

NX_API void NX_CALL wnd_SetBackground(const wchar_t* file) {
    Guarded([&] { g_backgroundImage.SetFileName(file); });
}

NX_API int NX_CALL wnd_GetBackground(const wchar_t** file) {
    return Guarded(0, [&] {
        // Without a place to write to, the answer is 0 and the file name is not fetched.
        if (!file) return 0;
        *file = g_backgroundImage.GetFileName();
        // 1 means that *file was written, not that an image is loaded. The caller receives the
        // pointer GetFileName returned, not a copy made here.
        return 1;
    });
}

NX_API void NX_CALL wnd_SetBackgroundSize(double size) {
    Guarded([&] { g_backgroundImage.size = size; });
}

NX_API double NX_CALL wnd_GetBackgroundSize(void) {
    return Guarded(0.0, [] { return g_backgroundImage.size; });
}

NX_API void NX_CALL wnd_SetBackgroundTimeOffset(double seconds) {
    // Offset, scale and size are assigned straight to the fields, and their getters read the same
    // fields back.
    Guarded([&] { g_backgroundImage.timeOffset = seconds; });
}

NX_API double NX_CALL wnd_GetBackgroundTimeOffset(void) {
    return Guarded(0.0, [] { return g_backgroundImage.timeOffset; });
}

NX_API void NX_CALL wnd_SetBackgroundTimeScale(double scale) {
    Guarded([&] { g_backgroundImage.timeScale = scale; });
}

NX_API double NX_CALL wnd_GetBackgroundTimeScale(void) {
    return Guarded(0.0, [] { return g_backgroundImage.timeScale; });
}

NX_API void NX_CALL wnd_SetBackgroundShow(int show) {
    // Reduced to a bool on the way in, so a show of 5 reads back as 1.
    Guarded([&] { g_backgroundImage.show = show != 0; });
}

NX_API int NX_CALL wnd_GetBackgroundShow(void) {
    return Guarded(0, [] { return g_backgroundImage.show ? 1 : 0; });
}

NX_API void NX_CALL wnd_SetBackgroundPosition(double x, double y) {
    // Replaces both coordinates at once; to move only x, read the position first and pass the old
    // y again.
    Guarded([&] { g_backgroundImage.position = Vector2(x, y); });
}

NX_API void NX_CALL wnd_GetBackgroundPosition(double* x, double* y) {
    Guarded([&] {
        SetIfNotNull(x, g_backgroundImage.position.x);
        SetIfNotNull(y, g_backgroundImage.position.y);
    });
}
