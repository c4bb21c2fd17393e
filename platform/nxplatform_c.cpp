// The C interface for hosts: each export finds its window and makes one call inside the guard.
#include <memory>

#include "nxplatform.h"
#include "platform/Dc.h"
#include "platform/PngFile.h"
#include "platform/Screen.h"
#include "platform/Window.h"

using plat::Window;

namespace {

// Null marks a result the caller does not want. T is deduced from both arguments, so the pointer
// and the value must agree in type exactly.
template <typename T>
void SetIfNotNull(T* out, T value) {
    if (out) *out = value;
}

// Runs the operation on the window; the neutral value for a null window or anything thrown.
template <typename Result, typename Handle, typename Operation>
Result WithWindow(Handle* handle, Result neutral, Operation operation) {
    if (!handle) return neutral;
    // No exception may cross into a C caller, so the guard ends them all here. A handler that
    // throws during a pump gives 0, and its paint is already off the queue.
    try {
        return operation(*Window::FromHandle(handle));
    } catch (...) {
        return neutral;
    }
}

}  // namespace

NXPLAT_API NxWindow* nxwindow_Create(int width, int height) {
    try {
        // The unique_ptr owns the window until release(), so a refused size or an exception frees
        // it. After that the caller owns it and ends it with nxwindow_Destroy.
        auto window = std::make_unique<Window>();
        if (!window->Resize(width, height)) return nullptr;
        return window.release()->Handle();
    } catch (...) {
        return nullptr;
    }
}

NXPLAT_API void nxwindow_Destroy(NxWindow* window) {
    // The cast keeps null as null and deleting null does nothing, so this needs no test of its
    // own.
    delete Window::FromHandle(window);
}

NXPLAT_API int nxwindow_Resize(NxWindow* window, int width, int height) {
    // A null window, a refused size and an exception all read as 0.
    return WithWindow(window, 0, [&](Window& w) { return w.Resize(width, height) ? 1 : 0; });
}

NXPLAT_API int nxwindow_GetClientSize(const NxWindow* window, int* width, int* height) {
    return WithWindow(window, 0, [&](const Window& w) {
        SetIfNotNull(width, w.ClientWidth());
        SetIfNotNull(height, w.ClientHeight());
        return 1;
    });
}

NXPLAT_API const uint32_t* nxwindow_GetPixels(const NxWindow* window, int* width, int* height, int* stride) {
    // The cast fixes Result as const uint32_t*; a bare nullptr would make it std::nullptr_t, which
    // cannot carry the pixel pointer.
    return WithWindow(window, static_cast<const uint32_t*>(nullptr), [&](const Window& w) {
        const plat::PixelSurface& pixels = w.Pixels();
        SetIfNotNull(width, pixels.Width());
        SetIfNotNull(height, pixels.Height());
        SetIfNotNull(stride, pixels.Stride());
        // An empty picture gives null although its sizes and stride have been written; a null
        // window leaves the outputs untouched.
        return pixels.Width() > 0 && pixels.Height() > 0 ? pixels.Pixels() : nullptr;
    });
}

NXPLAT_API void nxwindow_SetPaintHandler(NxWindow* window, NxPaintHandler handler, void* user) {
    // The 0 is a dummy: the guard takes its neutral value as a parameter, so Result cannot be
    // void.
    WithWindow(window, 0, [&](Window& w) {
        w.SetPaintHandler(handler, user);
        return 0;
    });
}

NXPLAT_API void nxwindow_Invalidate(NxWindow* window) {
    WithWindow(window, 0, [](Window& w) {
        w.Invalidate();
        return 0;
    });
}

NXPLAT_API int nxwindow_Pump(NxWindow* window) {
    return WithWindow(window, 0, [](Window& w) { return w.Pump(); });
}

NXPLAT_API int nxwindow_IsPaintQueued(const NxWindow* window) {
    return WithWindow(window, 0, [](const Window& w) { return w.IsPaintQueued() ? 1 : 0; });
}

NXPLAT_API int nxwindow_WaitForPaint(const NxWindow* window, uint32_t milliseconds) {
    return WithWindow(window, 0, [&](const Window& w) { return w.WaitForPaint(milliseconds) ? 1 : 0; });
}

NXPLAT_API int nxwindow_SavePng(const NxWindow* window, const char* path) {
    // Tested before the guard, which checks only the window.
    if (!path) return 0;
    return WithWindow(window, 0, [&](const Window& w) { return plat::SavePng(w.Pixels(), path) ? 1 : 0; });
}

NXPLAT_API NxCanvas* nxcanvas_Create(int width, int height, int dpi) {
    try {
        std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(width, height, dpi);
        return canvas ? canvas.release()->Handle() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

NXPLAT_API void nxcanvas_Destroy(NxCanvas* canvas) {
    delete plat::Dc::FromHandle(canvas);
}

NXPLAT_API const uint32_t* nxcanvas_GetPixels(const NxCanvas* canvas, int* width, int* height, int* stride) {
    // WithWindow casts to Window only, so a canvas handle is tested here.
    if (!canvas) return nullptr;
    const plat::Dc& dc = *plat::Dc::FromHandle(canvas);
    SetIfNotNull(width, dc.Width());
    SetIfNotNull(height, dc.Height());
    // Bytes per row, four to a pixel without padding: a width of 100 gives 400.
    SetIfNotNull(stride, dc.Width() * 4);
    return dc.Width() > 0 && dc.Height() > 0 ? dc.Pixels() : nullptr;
}

NXPLAT_API void nxscreen_SetSize(int width, int height) {
    plat::SetScreenSize(width, height);
}

NXPLAT_API int nxscreen_GetSize(int* width, int* height) {
    plat::ScreenSize size = plat::GetScreenSize();
    SetIfNotNull(width, size.width);
    SetIfNotNull(height, size.height);
    return 1;
}
