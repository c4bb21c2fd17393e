// Local date and time with milliseconds, with a source that tests can replace.
#pragma once

#include "platform/PlatformExport.h"

namespace plat {

struct LocalTime {
    int year = 0, month = 0, day = 0;  // month and day from 1
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

using LocalTimeSource = LocalTime (*)();

// The current local time (localtime_r of the system clock) or what the installed source says.
PLAT_API LocalTime Now();
// Installs a source for Now(); null restores the system clock.
PLAT_API void SetLocalTimeSource(LocalTimeSource source);

}  // namespace plat
