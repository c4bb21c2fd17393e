// Dc: rasterising lines, rectangles and polygons into a PixelSurface with GDI's pixel rules.
#include "platform/Dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/Font.h"
#include "platform/Window.h"

namespace plat {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

bool ValidSide(int side) { return side >= 0 && side <= PixelSurface::kMaxSide; }

void Plot(PixelSurface& target, int x, int y, Color color) {
    if (x >= 0 && y >= 0 && x < target.Width() && y < target.Height()) target.Row(y)[x] = kOpaque | color;
}

void FillClipped(PixelSurface& target, int64_t left, int64_t top, int64_t right, int64_t bottom, Color color) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, target.Width());
    bottom = std::min<int64_t>(bottom, target.Height());
    if (left >= right) return;  // wholly left or right of the surface, or turned inside out
    for (int64_t y = top; y < bottom; ++y) std::fill(target.Row(int(y)) + left, target.Row(int(y)) + right, kOpaque | color);
}

// The steps i of a line whose major coordinate a0 + step·i lies in [low, high], within [first, last].
void ClipSteps(int64_t a0, int step, int64_t low, int64_t high, int64_t& first, int64_t& last) {
    if (step > 0) {
        first = std::max(first, low - a0);
        last = std::min(last, high - a0);
    } else {
        first = std::max(first, a0 - high);
        last = std::min(last, a0 - low);
    }
}

// A step count from a double, held to [low, high] before it is converted.
int64_t StepAtLeast(double value, int64_t low, int64_t high) {
    if (!(value > double(low))) return low;
    if (value >= double(high)) return high;
    return int64_t(value);
}

}  // namespace

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height) {
    if (!ValidSide(width) || !ValidSide(height)) return nullptr;
    std::unique_ptr<Bitmap> bitmap(new (std::nothrow) Bitmap());
    if (!bitmap || !bitmap->pixels.Resize(width, height)) return nullptr;
    return bitmap;
}

std::unique_ptr<Dc> Dc::ForWindow(Window& window) {
    std::unique_ptr<Dc> dc(new Dc());
    dc->window = &window;
    return dc;
}

std::unique_ptr<Dc> Dc::CreateCompatible(const Dc* other) {
    std::unique_ptr<Dc> dc(new Dc());
    if (other) dc->SetDpi(other->dpiX, other->dpiY);
    return dc;
}

std::unique_ptr<Dc> Dc::CreateCanvas(int width, int height, int dpi) {
    if (dpi < 1) return nullptr;
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(width, height);
    if (!bitmap) return nullptr;
    std::unique_ptr<Dc> dc(new Dc());
    dc->own = std::move(bitmap);
    dc->SetDpi(dpi, dpi);
    return dc;
}

Dc::~Dc() = default;

std::unique_ptr<Bitmap> Dc::CreateCompatibleBitmap(int width, int height) const {
    return Bitmap::Create(width, height);
}

Bitmap* Dc::SelectBitmap(Bitmap* bitmap) {
    if (window || own) return nullptr;
    return std::exchange(selected, bitmap);
}

Pen Dc::SelectPen(const Pen& newPen) { return std::exchange(pen, newPen); }

Brush Dc::SelectBrush(const Brush& newBrush) { return std::exchange(brush, newBrush); }

const Font* Dc::SelectFont(const Font* newFont) {
    const Font* before = std::exchange(font, newFont);
    return before ? before : &Font::StockGui();
}

Color Dc::SetTextColor(Color color) { return std::exchange(textColor, color); }

Color Dc::SetBackgroundColor(Color color) { return std::exchange(backgroundColor, color); }

BackgroundMode Dc::SetBackgroundMode(BackgroundMode mode) { return std::exchange(backgroundMode, mode); }

Size Dc::GetTextExtent(std::wstring_view text) const {
    const Font& f = font ? *font : Font::StockGui();
    return {f.TextWidth(text), f.Height()};
}

void Dc::TextOut(int x, int y, std::wstring_view text) {
    PixelSurface* target = Target();
    if (!target) return;
    const Font& f = font ? *font : Font::StockGui();
    if (backgroundMode == BackgroundMode::Opaque) {
        Size extent = GetTextExtent(text);
        FillClipped(*target, x, y, int64_t(x) + extent.cx, int64_t(y) + extent.cy, backgroundColor);
    }
    f.Draw(*target, x, y, text, textColor);
}

PixelSurface* Dc::Target() {
    if (window) return &window->Pixels();
    if (own) return &own->Pixels();
    return selected ? &selected->Pixels() : nullptr;
}

const PixelSurface* Dc::Target() const { return const_cast<Dc*>(this)->Target(); }

int Dc::Width() const {
    const PixelSurface* target = Target();
    return target ? target->Width() : 0;
}

int Dc::Height() const {
    const PixelSurface* target = Target();
    return target ? target->Height() : 0;
}

const uint32_t* Dc::Pixels() const {
    const PixelSurface* target = Target();
    return target ? target->Pixels() : nullptr;
}

void Dc::SetDpi(int x, int y) {
    dpiX = std::max(x, 1);
    dpiY = std::max(y, 1);
}

void Dc::FillRect(const Rect& rect, const Brush& fill) {
    PixelSurface* target = Target();
    if (!target || fill.style == Brush::Style::Null) return;
    FillClipped(*target, rect.left, rect.top, rect.right, rect.bottom, fill.color);
}

void Dc::MoveTo(int x, int y) { position = {x, y}; }

void Dc::LineTo(int x, int y) {
    if (PixelSurface* target = Target()) DrawLine(*target, position.x, position.y, x, y);
    position = {x, y};
}

void Dc::PlotPen(PixelSurface& target, int x, int y) {
    if (pen.width <= 1) {
        Plot(target, x, y, pen.color);
        return;
    }
    int64_t left = int64_t(x) - pen.width / 2, top = int64_t(y) - pen.width / 2;
    FillClipped(target, left, top, left + pen.width, top + pen.width, pen.color);
}

// The pixels of a line are those of the midpoint rule along its major axis, from the first end up to but
// not including the last. The minor coordinate of step i is computed directly rather than accumulated,
// so only the steps that can reach the surface are visited, however far outside the ends lie.
void Dc::DrawLine(PixelSurface& target, int x0, int y0, int x1, int y1) {
    if (pen.style == Pen::Style::Null) return;
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0) return;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int stepA = (xMajor ? dx : dy) < 0 ? -1 : 1, stepB = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t pad = pen.width / 2 + 1;
    const int64_t extentA = xMajor ? target.Width() : target.Height();
    const int64_t extentB = xMajor ? target.Height() : target.Width();

    int64_t first = 0, last = major - 1;
    ClipSteps(a0, stepA, -pad, extentA - 1 + pad, first, last);
    if (minor > 0) {
        // The minor coordinate moves by minor / major per step; one step of slack each way, the exact
        // test is per pixel.
        double slope = double(minor) / double(major);
        double low = stepB > 0 ? double(-pad - b0) : double(b0 - (extentB - 1 + pad));
        double high = stepB > 0 ? double(extentB - 1 + pad - b0) : double(b0 + pad);
        first = std::max(first, StepAtLeast(std::floor(low / slope) - 1, first, last));
        last = std::min(last, StepAtLeast(std::ceil(high / slope) + 1, first - 1, last));
    } else if (b0 < -pad || b0 > extentB - 1 + pad) {
        return;
    }
    for (int64_t i = first; i <= last; ++i) {
        int64_t offset = int64_t((__int128(2) * i * minor + major) / (__int128(2) * major));
        int64_t a = a0 + stepA * i, b = b0 + stepB * offset;
        if (b < -pad || b > extentB - 1 + pad) continue;
        if (xMajor)
            PlotPen(target, int(a), int(b));
        else
            PlotPen(target, int(b), int(a));
    }
}

// Scanline fill at the pixel corners: row y takes the crossings of the edges that span [y0, y1) and fills
// from ceil(left) up to but not including ceil(right), so the left and top boundary are inside and the
// right and bottom boundary are not.
void Dc::FillSpans(PixelSurface& target, const Point* points, int count) {
    int64_t top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, target.Height());
    for (int64_t y = top; y < bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % count];
            if (p.y == q.y || y < std::min(p.y, q.y) || y >= std::max(p.y, q.y)) continue;
            crossings.push_back(p.x + double(y - p.y) * double(int64_t(q.x) - p.x) / double(int64_t(q.y) - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            double left = std::max(std::ceil(crossings[k]), 0.0);
            double right = std::min(std::ceil(crossings[k + 1]), double(target.Width()));
            if (left < right) FillClipped(target, int64_t(left), y, int64_t(right), y + 1, brush.color);
        }
    }
}

void Dc::Polygon(const Point* points, int count) {
    PixelSurface* target = Target();
    if (!target || !points || count < 2) return;
    if (brush.style != Brush::Style::Null && count >= 3) FillSpans(*target, points, count);
    for (int i = 0; i < count; ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % count];
        DrawLine(*target, p.x, p.y, q.x, q.y);
    }
    position = points[0];
}

Color Dc::GetPixel(int x, int y) const {
    const PixelSurface* target = Target();
    if (!target || x < 0 || y < 0 || x >= target->Width() || y >= target->Height()) return kInvalidColor;
    return target->Row(y)[x] & ~kOpaque;
}

bool Dc::BitBlt(int x, int y, int w, int h, const Dc& source, int sx, int sy) {
    PixelSurface* target = Target();
    const PixelSurface* from = source.Target();
    if (!target || !from) return false;
    int64_t dx = x, dy = y, fx = sx, fy = sy, width = w, height = h;
    // Clip the rectangle first to the source, then to the destination, moving both corners together.
    auto clip = [&](int64_t& start, int64_t& other, int64_t& length, int64_t extent) {
        if (start < 0) {
            other -= start;
            length += start;
            start = 0;
        }
        length = std::min(length, extent - start);
    };
    clip(fx, dx, width, from->Width());
    clip(fy, dy, height, from->Height());
    clip(dx, fx, width, target->Width());
    clip(dy, fy, height, target->Height());
    if (width <= 0 || height <= 0) return true;
    // A copy within one surface downwards runs bottom-up so that no row is read after it was written.
    bool bottomUp = from == target && dy > fy;
    for (int64_t r = 0; r < height; ++r) {
        int64_t row = bottomUp ? height - 1 - r : r;
        std::memmove(target->Row(int(dy + row)) + dx, from->Row(int(fy + row)) + fx, size_t(width) * 4);
    }
    return true;
}

}  // namespace plat
