// helpers_avi_api: the helpers_AVI_ family: the recording of the motion as an AVI file or BMP images.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "views/AviExport.h"

// No handle is returned that tells one recording from another: start, frame, end and the settings
// here all act on the single g_aviExport, so callers share its state.
NX_API int NX_CALL helpers_AVI_start(NxWindow* owner, const wchar_t* path, int mode, int width, int height,
                                     double timeScale) {
    return Guarded(0, [&] { return g_aviExport.Start(owner, path, mode, width, height, timeScale); });
}

NX_API int NX_CALL helpers_AVI_frame(NxWindow* window, int frame, int width, int height) {
    return Guarded(0, [&] { return g_aviExport.Frame(window, frame, width, height); });
}

NX_API void NX_CALL helpers_AVI_end(void) {
    Guarded([&] { g_aviExport.End(); });
}

NX_API void NX_CALL helpers_AVI_SetFrameRate(int rate) {
    Guarded([&] { g_aviExport.SetFrameRate(rate); });
}

NX_API int NX_CALL helpers_AVI_GetFrameRate(void) {
    // The frame rate is the one getter here that gives Guarded 20 instead of 0 beside the call.
    return Guarded(20, [&] { return g_aviExport.GetFrameRate(); });
}

NX_API void NX_CALL helpers_AVI_SetTextColor(int r, int g, int b) {
    Guarded([&] { g_aviExport.SetTextColor(r, g, b); });
}

NX_API void NX_CALL helpers_AVI_GetTextColor(int* r, int* g, int* b) {
    Guarded([&] {
        // One call fetches the whole colour before anything is written, so the three parts belong
        // together. Each pointer is tested by itself, and a caller may pass null for a part it
        // does not need.
        const AviExport::TextColor c = g_aviExport.GetTextColor();
        if (r) *r = c.r;
        if (g) *g = c.g;
        if (b) *b = c.b;
    });
}
