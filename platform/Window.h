// Window: an in-memory host window with a client-sized picture and a paint queue.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "nxplatform.h"
#include "platform/PixelSurface.h"
#include "platform/PlatformExport.h"

namespace plat {

// The paint queue plays the part of the window's message queue for the paint message: posting is safe
// from any thread and never waits for the host, and a paint posted while one waits joins it, as
// pending paints of one window are merged. Everything else (size, pixels, pumping, sending) belongs to
// the host's thread. The NxWindow* handle of the C interface is the window's own address.
class PLAT_API Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    NxWindow* Handle() { return reinterpret_cast<NxWindow*>(this); }
    const NxWindow* Handle() const { return reinterpret_cast<const NxWindow*>(this); }
    static Window* FromHandle(NxWindow* handle) { return reinterpret_cast<Window*>(handle); }
    static const Window* FromHandle(const NxWindow* handle) {
        return reinterpret_cast<const Window*>(handle);
    }

    int ClientWidth() const { return surface.Width(); }
    int ClientHeight() const { return surface.Height(); }
    // As PixelSurface::Resize; queues no paint (the views invalidate on a size change themselves).
    bool Resize(int width, int height) { return surface.Resize(width, height); }
    PixelSurface& Pixels() { return surface; }
    const PixelSurface& Pixels() const { return surface; }

    void SetPaintHandler(NxPaintHandler handler, void* user);
    // Runs the paint handler at once on the calling thread; a queued paint stays queued.
    void SendPaint();
    void PostPaint();
    void Invalidate() { PostPaint(); }
    bool IsPaintQueued() const;
    // True as soon as a paint is queued, false when none was queued within the time-out.
    bool WaitForPaint(uint32_t milliseconds) const;
    // Takes the queued paint off the queue, then runs the handler on the calling thread, so that a
    // paint posted while the handler draws is kept for the next pump and not merged into this one.
    // Returns the number of paints run: 0 or 1.
    int Pump();

private:
    void RunPaintHandler();

    mutable std::mutex mutex;
    mutable std::condition_variable paintPosted;
    NxPaintHandler handler = nullptr;
    void* handlerUser = nullptr;
    bool paintQueued = false;
    PixelSurface surface;
};

}  // namespace plat
