// Font: a GDI font, a face at an em height in pixels, and its monochrome glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FontFace.h"
#include "platform/PixelSurface.h"
#include "platform/PlatformExport.h"

namespace plat {

// Text is drawn as GDI draws it without smoothing: every pixel of a glyph takes the text colour, every
// other pixel keeps its colour. A font whose face could not be loaded measures 0 and draws nothing.
class PLAT_API Font {
public:
    // The em height of the stock GUI font: 8 points on a 96 dpi screen, rounded as GDI rounds it.
    static constexpr int kStockGuiEmPixels = (8 * 96 + 36) / 72;

    // GDI's stock default GUI font: the system's sans face (fontconfig's "sans-serif") at 8 points on a
    // 96 dpi screen. Made on first use, kept for the process, shared by every thread.
    static const Font& StockGui();
    // The face fontconfig matches for the family, weight and slant (FindFontFile), at an em height of
    // emPixels (at least 1).
    static std::unique_ptr<Font> Create(const std::wstring& family, int emPixels, bool bold, bool italic);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null when no face could be loaded.
    const FontFace* Face() const { return face.get(); }
    int EmPixels() const { return emPixels; }
    // Pixels of the cell above and below the baseline; their sum is the cell height.
    int Ascent() const { return ascent; }
    int Descent() const { return descent; }
    int Height() const { return ascent + descent; }
    // The sum of the characters' advances in pixels.
    int TextWidth(std::wstring_view text) const;
    // Draws the text with the top-left corner of its first cell at (x, y), clipped to the surface; the
    // colour is 0x00RRGGBB and is written opaque.
    void Draw(PixelSurface& target, int x, int y, std::wstring_view text, uint32_t color) const;

private:
    Font(std::unique_ptr<FontFace> face, int emPixels);

    std::unique_ptr<FontFace> face;
    int emPixels = 0;
    int ascent = 0;
    int descent = 0;
};

}  // namespace plat
