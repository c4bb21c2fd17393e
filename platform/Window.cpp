// Window: the paint queue and the handler call.
#include "platform/Window.h"

#include <chrono>

namespace plat {

void Window::SetPaintHandler(NxPaintHandler newHandler, void* user) {
    std::lock_guard lock(mutex);
    handler = newHandler;
    handlerUser = user;
}

void Window::SendPaint() {
    RunPaintHandler();
}

void Window::PostPaint() {
    {
        std::lock_guard lock(mutex);
        paintQueued = true;
    }
    paintPosted.notify_all();
}

bool Window::IsPaintQueued() const {
    std::lock_guard lock(mutex);
    return paintQueued;
}

bool Window::WaitForPaint(uint32_t milliseconds) const {
    std::unique_lock lock(mutex);
    return paintPosted.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return paintQueued; });
}

int Window::Pump() {
    {
        std::lock_guard lock(mutex);
        if (!paintQueued) return 0;
        paintQueued = false;
    }
    RunPaintHandler();
    return 1;
}

// The handler runs outside the lock: it may post, send or ask whether a paint is queued.
void Window::RunPaintHandler() {
    NxPaintHandler current;
    void* user;
    {
        std::lock_guard lock(mutex);
        current = handler;
        user = handlerUser;
    }
    if (current) current(Handle(), user);
}

}  // namespace plat
