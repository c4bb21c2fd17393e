// Local time from the system clock, or from a source a test installed.
#include "platform/LocalTime.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace plat {
namespace {
// Null means that Now() reads the system clock.
std::atomic<LocalTimeSource> installedSource{nullptr};

LocalTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    LocalTime t;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // Uses the same clock reading as the seconds above, so both belong to one instant: 5123 ms
    // since the epoch gives 123.
    t.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}
}  // namespace

LocalTime Now() {
    // Loaded once, so a concurrent reset to null cannot fall between the test and the call.
    LocalTimeSource source = installedSource.load();
    return source ? source() : SystemNow();
}

void SetLocalTimeSource(LocalTimeSource source) { installedSource.store(source); }

}  // namespace plat
