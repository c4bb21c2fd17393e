// The process-wide screen size, which the host sets and the renderer sizes its back buffer by.
#pragma once

#include <memory>

#include "platform/PlatformExport.h"

namespace plat {

struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// 1024 × 768 until the host sets it; a value below 1 is stored as 1.
PLAT_API ScreenSize GetScreenSize();
PLAT_API void SetScreenSize(int width, int height);

class Dc;
// The screen's device context, to make memory contexts and bitmaps compatible with the screen: a
// context of 96 dpi with nothing to draw into. Null when there is no memory.
PLAT_API std::unique_ptr<Dc> GetScreenDc();

}  // namespace plat
