// Event: a manual-reset event on a mutex and a condition variable.
#include "platform/Event.h"

#include <chrono>

namespace plat {

void Event::Set() {
    {
        std::lock_guard lock(mutex);
        set = true;
    }
    signalled.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(mutex);
    set = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex);
    return set;
}

void Event::Wait() const {
    std::unique_lock lock(mutex);
    signalled.wait(lock, [this] { return set; });
}

bool Event::WaitFor(uint32_t milliseconds) const {
    std::unique_lock lock(mutex);
    return signalled.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return set; });
}

}  // namespace plat
