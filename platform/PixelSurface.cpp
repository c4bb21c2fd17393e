// PixelSurface: pixel storage that is replaced only once the new block exists.
#include "platform/PixelSurface.h"

#include <new>
#include <stdexcept>

namespace plat {

bool PixelSurface::Resize(int newWidth, int newHeight) {
    if (newWidth < 0 || newHeight < 0 || newWidth > kMaxSide || newHeight > kMaxSide) return false;
    if (newWidth == width && newHeight == height) return true;
    try {
        std::vector<uint32_t> replacement(size_t(newWidth) * size_t(newHeight), 0u);
        pixels.swap(replacement);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    width = newWidth;
    height = newHeight;
    return true;
}

}  // namespace plat
