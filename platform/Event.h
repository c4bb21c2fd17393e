// Event: a manual-reset event, the stop request and done signal between the host and a worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/PlatformExport.h"

namespace plat {

// Once set, the event stays set and every wait returns at once, until Reset; setting it wakes every
// waiter. Created not set.
class PLAT_API Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    void Wait() const;
    // True when the event was set within the time-out (0 only tests it), false when the time ran out.
    bool WaitFor(uint32_t milliseconds) const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable signalled;
    bool set = false;
};

}  // namespace plat
