// Image: a decoded picture (PNG, JPEG or BMP) kept as 32-bit BGRA, lockable for reading and writing, and
// drawn into a device context through three destination points.
#pragma once

#include <memory>
#include <string>

#include "platform/Dc.h"
#include "platform/PixelSurface.h"
#include "platform/PlatformExport.h"

namespace plat {

// Maps a colour (r, g, b, a), each in [0, 1], to (r, g, b, a, 1) × m: row i of the 5 × 5 matrix holds
// what input component i adds to each output, row 4 the offsets.
struct PLAT_API ColorMatrix {
    float m[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};

    // Scales each component and adds an offset: (d_r r + t_r, d_g g + t_g, d_b b + t_b, d_a a + t_a).
    static ColorMatrix ScaleOffset(const float (&scale)[4], const float (&offset)[4]);
};

// Pixels are straight (not premultiplied) alpha, as 0xAARRGGBB words (bytes B, G, R, A in memory). A file
// that exists but cannot be decoded still gives an image: one of no pixels, which locks and draws nothing.
class PLAT_API Image {
public:
    enum class Status { Ok, NotFound, Undecodable };

    // Decodes the file by its content (PNG, JPEG, or BMP of 8, 24 or 32 bits, bottom-up or top-down);
    // the wide name is resolved as OpenFile does. Null only when the file cannot be opened.
    static std::unique_ptr<Image> FromFile(const wchar_t* name);
    // Decodes bytes already in memory; never null.
    static std::unique_ptr<Image> FromMemory(const unsigned char* data, size_t size);

    Status GetStatus() const { return status; }
    int Width() const { return pixels.Width(); }
    int Height() const { return pixels.Height(); }

    // The pixels for reading and writing while the lock lives; null (a failed lock) without pixels.
    PixelSurface* Lock() { return status == Status::Ok ? &pixels : nullptr; }
    const PixelSurface* Lock() const { return status == Status::Ok ? &pixels : nullptr; }

    // Draws the whole image so that its top-left, top-right and bottom-left corners land on the three
    // destination points (the fourth corner completes the parallelogram), blended over the target with
    // source-over and mapped through the colour matrix when one is given. Drawing is limited to the
    // target's pixels and, when given, to the clip rectangle; a pixel is drawn when its centre lies in the
    // parallelogram and takes the source pixel under that centre. False when nothing could be drawn
    // (no pixels, no target surface, a degenerate parallelogram).
    bool Draw(Dc& target, const Point (&destination)[3], const ColorMatrix* matrix, const Rect* clip) const;

private:
    Image() = default;
    friend struct ImageDecoders;

    PixelSurface pixels;
    Status status = Status::Undecodable;
};

}  // namespace plat
