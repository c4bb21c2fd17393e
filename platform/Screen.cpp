// The screen size as one atomic word, so a reader never sees the width of one setting with the height
// of another.
#include "platform/Screen.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/Dc.h"

namespace plat {
namespace {
constexpr uint64_t Pack(int width, int height) {
    return uint64_t(uint32_t(width)) << 32 | uint32_t(height);
}

std::atomic<uint64_t> packedSize{Pack(ScreenSize{}.width, ScreenSize{}.height)};
}  // namespace

ScreenSize GetScreenSize() {
    uint64_t packed = packedSize.load();
    return ScreenSize{int(uint32_t(packed >> 32)), int(uint32_t(packed))};
}

void SetScreenSize(int width, int height) {
    packedSize.store(Pack(std::max(width, 1), std::max(height, 1)));
}

std::unique_ptr<Dc> GetScreenDc() {
    try {
        return Dc::CreateCompatible(nullptr);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace plat
