// Dc: a device context over 32-bit pixels, with solid pens and brushes and GDI's pixel rules.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "nxplatform.h"
#include "platform/PixelSurface.h"
#include "platform/PlatformExport.h"

namespace plat {

class Window;

// A colour as 0x00RRGGBB. Pixels are written opaque (alpha 0xFF); reading a pixel drops the alpha.
using Color = uint32_t;
// What GetPixel returns for a point outside the surface or a context with nothing to draw into.
constexpr Color kInvalidColor = 0xFFFFFFFFu;
// Each component is taken modulo 256, as a byte.
constexpr Color Rgb(int r, int g, int b) {
    return (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}
// The dots per inch of a context that nobody set otherwise.
constexpr int kDefaultDpi = 96;

struct Point {
    int x = 0, y = 0;
};

// Left and top are inside, right and bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A pen draws lines and outlines. Width 0 and 1 draw one pixel; a wider pen draws a square of that side
// centred on each pixel of the line. The null pen draws nothing.
struct Pen {
    enum class Style { Null, Solid };
    Style style = Style::Solid;
    int width = 0;
    Color color = 0;

    static Pen Solid(int width, Color color) { return {Style::Solid, width, color}; }
    static Pen Null() { return {Style::Null, 0, 0}; }
};

// A brush fills rectangles and polygon interiors; the null brush fills nothing.
struct Brush {
    enum class Style { Null, Solid };
    Style style = Style::Solid;
    Color color = 0;

    static Brush Solid(Color color) { return {Style::Solid, color}; }
    static Brush Null() { return {Style::Null, 0}; }
};

// The pixels a memory context draws into while it is selected there.
class PLAT_API Bitmap {
public:
    // A bitmap of the size with every pixel 0; null for a side outside 0..PixelSurface::kMaxSide or
    // when there is no memory.
    static std::unique_ptr<Bitmap> Create(int width, int height);

    int Width() const { return pixels.Width(); }
    int Height() const { return pixels.Height(); }
    PixelSurface& Pixels() { return pixels; }
    const PixelSurface& Pixels() const { return pixels; }

private:
    Bitmap() = default;
    PixelSurface pixels;
};

// A device context draws into a window's client area (a window context), into the bitmap selected into
// it (a memory context), or into a bitmap of its own (a canvas, which a host creates for printing or
// copying a picture). The pixel rules are GDI's: a rectangle or polygon leaves out its right and bottom
// edges (its interior is the set of pixel corners (x, y) inside it, the left and top boundary included);
// a line leaves out its last pixel; a polygon's pen outlines every edge, the closing one too. Every
// operation is clipped to the surface. A new context has the black one-pixel pen, the white brush, the
// current position (0, 0) and the dpi of the context it was made compatible with (96 otherwise). A
// context is used by one thread at a time; the NxCanvas* of the C interface is its address.
class PLAT_API Dc {
public:
    // The context of the window's client area; destroying it releases it.
    static std::unique_ptr<Dc> ForWindow(Window& window);
    // A memory context with no bitmap selected (it draws nothing until one is), with the dpi of `other`
    // (96 for null).
    static std::unique_ptr<Dc> CreateCompatible(const Dc* other);
    // A canvas of its own bitmap of the size, at `dpi` dots per inch in both directions; null for a side
    // outside 0..PixelSurface::kMaxSide, a dpi below 1 or no memory.
    static std::unique_ptr<Dc> CreateCanvas(int width, int height, int dpi);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    NxCanvas* Handle() { return reinterpret_cast<NxCanvas*>(this); }
    static Dc* FromHandle(NxCanvas* handle) { return reinterpret_cast<Dc*>(handle); }
    static const Dc* FromHandle(const NxCanvas* handle) { return reinterpret_cast<const Dc*>(handle); }

    // The window of a window context, else null.
    Window* GetWindow() const { return window; }
    // A bitmap of the size for any context to select (as the screen's format: all bitmaps are alike
    // here); null as Bitmap::Create.
    std::unique_ptr<Bitmap> CreateCompatibleBitmap(int width, int height) const;
    // Selects the bitmap into a memory context and returns the one selected before (null at first). The
    // bitmap must outlive its selection. A window context or a canvas keeps its pixels and returns null.
    Bitmap* SelectBitmap(Bitmap* bitmap);
    // Select a pen or brush and return the one selected before.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);

    // The size of the pixels drawn into; 0 × 0 without any.
    int Width() const;
    int Height() const;
    // The pixels drawn into, rows top to bottom, 4 × Width() bytes apart; null without any.
    const uint32_t* Pixels() const;
    // Dots per inch; values below 1 are stored as 1.
    int DpiX() const { return dpiX; }
    int DpiY() const { return dpiY; }
    void SetDpi(int x, int y);

    void FillRect(const Rect& rect, const Brush& brush);
    // Moves the current position; LineTo draws with the selected pen from it to (x, y), leaving out the
    // pixel at (x, y), and makes (x, y) the current position.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Fills the polygon (even-odd rule) with the selected brush, then outlines it with the selected pen.
    // Fewer than two points draw nothing.
    void Polygon(const Point* points, int count);
    // The colour at the pixel, or kInvalidColor outside the surface.
    Color GetPixel(int x, int y) const;
    // Copies the source's w × h pixels at (sx, sy) to (x, y), clipped to both surfaces (a source pixel
    // outside its surface leaves the destination pixel alone). False when either has no pixels.
    bool BitBlt(int x, int y, int w, int h, const Dc& source, int sx, int sy);

private:
    friend class Image;  // draws images straight into the pixels
    Dc() = default;
    PixelSurface* Target();
    const PixelSurface* Target() const;
    void DrawLine(PixelSurface& target, int x0, int y0, int x1, int y1);
    void PlotPen(PixelSurface& target, int x, int y);
    void FillSpans(PixelSurface& target, const Point* points, int count);

    Window* window = nullptr;
    Bitmap* selected = nullptr;
    std::unique_ptr<Bitmap> own;  // a canvas's bitmap
    Pen pen = Pen::Solid(0, Rgb(0, 0, 0));
    Brush brush = Brush::Solid(Rgb(255, 255, 255));
    Point position;
    int dpiX = kDefaultDpi, dpiY = kDefaultDpi;
    std::vector<double> crossings;  // scratch of the polygon fill, kept between calls
};

}  // namespace plat
