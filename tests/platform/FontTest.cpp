// Fonts: faces matched through fontconfig with their substitutes, the stock GUI font, and GDI text on a
// device context with a transparent or an opaque background.
#include <gtest/gtest.h>

#include <string>

#include "platform/Dc.h"
#include "platform/Font.h"
#include "platform/FontFace.h"

namespace {

using plat::BackgroundMode;
using plat::Color;
using plat::Dc;
using plat::Font;
using plat::FontFace;
using plat::Rgb;

// Exercises font matching and text drawing through the public interface: faces are opened by
// family and style, the stock font is measured, and text is drawn on small canvases whose pixels
// are read back. A new device context uses Font::StockGui until SelectFont gives it another font,
// so the text tests need no font of their own. Expected positions come from GetTextExtent on the
// same context rather than from fixed glyph sizes, which lets the tests hold for whichever sans
// face is installed.
struct FaceCase {
    const char* name;
    const wchar_t* family;
    bool bold, italic;
};

class FaceRequests : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceRequests, LoadAFaceOfTheAskedWeightAndSlantOrTheSubstitute) {
    const FaceCase& c = GetParam();
    std::unique_ptr<FontFace> face = FontFace::Open(c.family, c.bold, c.italic);
    ASSERT_TRUE(face) << "fontconfig gives a face for any family, a substitute for a missing one";
    EXPECT_FALSE(face->FamilyName().empty());
    EXPECT_FALSE(face->File().path.empty());
    // The flags are read back from the opened face, so a regular face given for the SansBold row
    // fails here. The missing family asks for neither style, so its substitute has to be regular
    // and upright.
    EXPECT_EQ(face->IsBold(), c.bold);
    EXPECT_EQ(face->IsItalic(), c.italic);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Faces, FaceRequests,
                         ::testing::Values(FaceCase{"Sans", L"sans-serif", false, false},
                                           FaceCase{"SansBold", L"sans-serif", true, false},
                                           FaceCase{"SansItalic", L"sans-serif", false, true},
                                           FaceCase{"DejaVuBoldItalic", L"DejaVu Sans", true, true},
                                           FaceCase{"MissingFace", L"No Such Face Anywhere 4711", false,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StockGuiFont, IsASansFaceOfEightPointsAtNinetySixDpi) {
    const Font& font = Font::StockGui();
    ASSERT_TRUE(font.Face());
    // 8 x 96 / 72 is 10.67: truncation would give 10.
    EXPECT_EQ(font.EmPixels(), 11) << "8 pt x 96 dpi / 72, rounded";
    // A sans face's cell is a little taller than its em.
    EXPECT_GE(font.Height(), 11);
    EXPECT_LE(font.Height(), 15);
    EXPECT_GT(font.Ascent(), font.Descent());
}

TEST(TextExtent, IsTheSumOfTheCharactersAdvancesAndTheCellHeight) {
    auto dc = Dc::CreateCanvas(4, 4, 96);
    ASSERT_TRUE(dc);
    plat::Size i = dc->GetTextExtent(L"i"), w = dc->GetTextExtent(L"W"), both = dc->GetTextExtent(L"iWi");
    EXPECT_GT(i.cx, 0);
    EXPECT_GT(w.cx, i.cx);
    // Exact, with no tolerance: advances are whole pixels and no kerning is applied. If "i" were 3
    // wide and "W" 11, "iWi" would have to be 17.
    EXPECT_EQ(both.cx, 2 * i.cx + w.cx);
    EXPECT_EQ(both.cy, Font::StockGui().Height());
    EXPECT_EQ(dc->GetTextExtent(L"").cx, 0);
}

TEST(TextExtent, FollowsTheSelectedFont) {
    auto dc = Dc::CreateCanvas(4, 4, 96);
    // The context is handed a plain pointer, so big must stay alive while it is selected; the null
    // selection below ends that before big is destroyed.
    std::unique_ptr<Font> big = Font::Create(L"sans-serif", 40, false, false);
    int small = dc->GetTextExtent(L"Wide").cx;
    dc->SelectFont(big.get());
    // A lower bound instead of an exact ratio, because whole-pixel advances do not scale exactly
    // with the size.
    EXPECT_GT(dc->GetTextExtent(L"Wide").cx, 3 * small);
    // SelectFont returns the font that was selected before, and null brings the stock font back,
    // as the unchanged width on the next line shows.
    EXPECT_EQ(dc->SelectFont(nullptr), big.get());
    EXPECT_EQ(dc->GetTextExtent(L"Wide").cx, small);
}

// Three different colours, so each pixel can be told apart as ground, ink or cell fill by plain
// equality. A blended, anti-aliased edge would match none of them and fail the test.
constexpr Color kGround = Rgb(128, 128, 128), kInk = Rgb(255, 255, 255), kCellFill = Rgb(10, 20, 200);

struct TextCase {
    const char* name;
    BackgroundMode mode;
    Color insideBackground;  // what a pixel of the cells that is not ink shows
};

class TextOut : public ::testing::TestWithParam<TextCase> {};

// "Hello" at (20, 20) on grey: ink only inside its cells, at least some ink, and the cells' other pixels
// grey (transparent) or the background colour (opaque); nothing outside the cells changes.
TEST_P(TextOut, DrawsInkInsideTheCellsAndTheBackgroundAsItsModeSays) {
    const TextCase& c = GetParam();
    auto dc = Dc::CreateCanvas(120, 60, 96);
    dc->FillRect({0, 0, 120, 60}, plat::Brush::Solid(kGround));
    dc->SetTextColor(kInk);
    dc->SetBackgroundColor(kCellFill);
    dc->SetBackgroundMode(c.mode);
    dc->TextOut(20, 20, L"Hello");
    plat::Size extent = dc->GetTextExtent(L"Hello");
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            Color p = dc->GetPixel(x, y);
            // The cell box is half open: with an extent of 26 x 13 it covers x 20 to 45 and y 20
            // to 32.
            bool inCells = x >= 20 && x < 20 + extent.cx && y >= 20 && y < 20 + extent.cy;
            // Tested before the ink, so a glyph pixel that spills out of the cells fails instead
            // of being counted.
            if (!inCells) {
                ASSERT_EQ(p, kGround) << "outside the cells at " << x << ", " << y;
            } else if (p == kInk) {
                ++ink;
            } else {
                ASSERT_EQ(p, c.insideBackground) << "at " << x << ", " << y;
            }
        }
    EXPECT_GT(ink, 20);
    // Together with the lower bound this rejects solid boxes in place of letters: for 26 x 13
    // cells, ink must stay below 169 pixels.
    EXPECT_LT(ink, extent.cx * extent.cy / 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextOut,
                         ::testing::Values(TextCase{"Transparent", BackgroundMode::Transparent, kGround},
                                           TextCase{"Opaque", BackgroundMode::Opaque, kCellFill}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextOutClipping, WritesOnlyInsideTheSurfaceWhereverTheTextStarts) {
    auto dc = Dc::CreateCanvas(16, 8, 96);
    dc->FillRect({0, 0, 16, 8}, plat::Brush::Solid(kGround));
    dc->SetTextColor(kInk);
    // The first point cuts the text at the top left, the second at the right and bottom edges of
    // the 16 x 8 canvas. The other two lie near the ends of the 32-bit int range, where the text
    // is far outside the surface.
    for (plat::Point at : {plat::Point{-5, -4}, plat::Point{10, 5}, plat::Point{-2000000000, 3},
                           plat::Point{2000000000, -2000000000}})
        dc->TextOut(at.x, at.y, L"Clipped text");
    EXPECT_NE(dc->GetPixel(0, 0), plat::kInvalidColor);
    // A context made from null has no surface: drawing does nothing and reading a pixel gives
    // kInvalidColor.
    auto empty = Dc::CreateCompatible(nullptr);
    empty->TextOut(0, 0, L"nothing to draw into");
    EXPECT_EQ(empty->GetPixel(0, 0), plat::kInvalidColor);
}

TEST(TextOutDefaults, AreBlackInkOnAnOpaqueWhiteBackground) {
    auto dc = Dc::CreateCanvas(60, 20, 96);
    dc->FillRect({0, 0, 60, 20}, plat::Brush::Solid(kGround));
    dc->TextOut(0, 0, L"Ok");
    int black = 0, white = 0;
    for (int y = 0; y < Font::StockGui().Height(); ++y)
        for (int x = 0; x < dc->GetTextExtent(L"Ok").cx; ++x) {
            // Each comparison adds 0 or 1.
            black += dc->GetPixel(x, y) == Rgb(0, 0, 0);
            white += dc->GetPixel(x, y) == Rgb(255, 255, 255);
        }
    EXPECT_GT(black, 10);
    // White has to outnumber the ink, which a transparent default would fail: the grey fill would
    // show between the strokes and white would stay 0.
    EXPECT_GT(white, black);
}

}  // namespace
