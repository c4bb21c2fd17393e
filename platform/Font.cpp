// Font: glyphs of a FreeType face rendered without smoothing, placed on GDI's character cells.
#include "platform/Font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace plat {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// The mono target makes FreeType render one bit per pixel, the only format DrawGlyph accepts.
// Measuring loads glyphs with the same flags, so TextWidth adds up the advances Draw moves by.
constexpr FT_Int32 kGlyphLoad = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// 26.6 fixed point to whole pixels, rounded.
int Pixels26(FT_Pos value) {
    // Adding 32, half a pixel, rounds to nearest: 100 (1.56 pixels) gives 132 >> 6 = 2.
    return int((value + 32) >> 6);
}

void DrawGlyph(PixelSurface& target, const FT_Bitmap& bitmap, int left, int top, uint32_t color) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || !bitmap.buffer) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + int(row);
        if (y < 0 || y >= target.Height()) continue;
        // The pitch is signed and counts bytes, so the row is cast to a signed type before
        // multiplying.
        const unsigned char* bits = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        uint32_t* out = target.Row(y);
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = left + int(column);
            if (x < 0 || x >= target.Width()) continue;
            // The leftmost pixel is the highest bit: column 10 tests byte 1 with mask 0x20.
            if (bits[column >> 3] & (0x80u >> (column & 7))) out[x] = kOpaque | color;
        }
    }
}

}  // namespace

const Font& Font::StockGui() {
    // Create returns a Font even when no face loads, so the dereference holds.
    static const std::unique_ptr<Font> stock = Create(L"sans-serif", kStockGuiEmPixels, false, false);
    return *stock;
}

std::unique_ptr<Font> Font::Create(const std::wstring& family, int emPixels, bool bold, bool italic) {
    return std::unique_ptr<Font>(new Font(FontFace::Open(family, bold, italic), std::max(emPixels, 1)));
}

Font::Font(std::unique_ptr<FontFace> loaded, int em) : face(std::move(loaded)), emPixels(em) {
    if (!face) return;
    std::lock_guard lock(face->Lock());
    FT_Face ft = face->FreeTypeFace();
    // The size stays set in the face, so TextWidth and Draw load glyphs without setting it again.
    if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(emPixels)) != 0) {
        face.reset();
        return;
    }
    ascent = Pixels26(ft->size->metrics.ascender);
    // FreeType's descender is negative below the baseline: -192 becomes 3 pixels.
    descent = std::max(0, -Pixels26(ft->size->metrics.descender));
}

Font::~Font() = default;

int Font::TextWidth(std::wstring_view text) const {
    if (!face) return 0;
    std::lock_guard lock(face->Lock());
    FT_Face ft = face->FreeTypeFace();
    int width = 0;
    for (wchar_t c : text)
        if (FT_Load_Char(ft, FT_ULong(c), kGlyphLoad) == 0) width += Pixels26(ft->glyph->advance.x);
    return width;
}

void Font::Draw(PixelSurface& target, int x, int y, std::wstring_view text, uint32_t color) const {
    if (!face) return;
    std::lock_guard lock(face->Lock());
    FT_Face ft = face->FreeTypeFace();
    // Glyph tops are measured upwards from the baseline: with y 10, ascent 12 and bitmap_top 9,
    // the glyph starts at row 13.
    const int baseline = y + ascent;
    int pen = x;
    for (wchar_t c : text) {
        if (pen >= target.Width()) break;  // the rest lies right of the surface
        if (FT_Load_Char(ft, FT_ULong(c), kGlyphLoad) != 0) continue;
        const FT_GlyphSlot glyph = ft->glyph;
        DrawGlyph(target, glyph->bitmap, pen + glyph->bitmap_left, baseline - glyph->bitmap_top,
                  color & 0xFFFFFFu);
        pen += Pixels26(glyph->advance.x);
    }
}

}  // namespace plat
