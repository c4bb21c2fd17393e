// PixelSurface: a block of 32-bit BGRA pixels, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// A pixel is 0xAARRGGBB in a uint32_t, so its bytes in memory are blue, green, red, alpha. Rows have no
// padding: the stride is 4 × width bytes.
class PLAT_API PixelSurface {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return width * 4; }
    uint32_t* Pixels() { return pixels.data(); }
    const uint32_t* Pixels() const { return pixels.data(); }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }

    // Each side is at most this long, so that every byte offset into the surface fits an int (1 GiB).
    static constexpr int kMaxSide = 16384;

    // A new size starts with every pixel 0; the same size keeps the pixels. False, and the surface
    // unchanged, for a negative side, a side above kMaxSide, or no memory.
    bool Resize(int newWidth, int newHeight);

private:
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

}  // namespace plat
