// The process-wide screen size, which the host sets and the renderer sizes its back buffer by.
#pragma once

#include "platform/PlatformExport.h"

namespace plat {

struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// 1024 × 768 until the host sets it; a value below 1 is stored as 1.
PLAT_API ScreenSize GetScreenSize();
PLAT_API void SetScreenSize(int width, int height);

}  // namespace plat
