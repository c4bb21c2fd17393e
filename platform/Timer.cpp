// The millisecond clock from the steady clock; sleeping and yielding through the standard library.
#include "platform/Timer.h"

#include <chrono>
#include <thread>

namespace plat {

uint32_t TimeGetTime() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(uint32_t milliseconds) {
    if (milliseconds == 0) {
        YieldThread();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void YieldThread() {
    std::this_thread::yield();
}

}  // namespace plat
