// The millisecond clock, sleeping and yielding the processor.
#pragma once

#include <cstdint>

#include "platform/PlatformExport.h"

namespace plat {

// Milliseconds of a monotonic clock, as an unsigned 32-bit value that wraps after about 49.7 days:
// take differences of two readings in unsigned arithmetic (now - then), never compare readings.
PLAT_API uint32_t TimeGetTime();
// Suspends the calling thread for at least the given time; 0 gives up the rest of the time slice.
PLAT_API void Sleep(uint32_t milliseconds);
// Gives up the rest of the calling thread's time slice.
PLAT_API void YieldThread();

}  // namespace plat
