// Dc: GDI's pixel rules for rectangles, lines and polygons, clipping to the surface, pens and brushes,
// reading pixels, copying between contexts, window and memory contexts, dpi and the host's canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nxplatform.h"
#include "platform/Dc.h"
#include "platform/Window.h"

// Draws small shapes through a drawing context and reads the pixels back. Most of the rules for
// shapes sit in one table, whose rows pair a drawing with a predicate and a pixel count, and a
// single parameterised test compares the whole canvas with both. The other tests set up their own
// contexts, since they look at what a context is attached to, which pen and brush it holds, or how
// pixels move between two contexts. The function declared here is called by the last test, which
// also creates a canvas through the C functions and draws on it through Dc.
extern "C" int CanvasShapeFromC(void);

namespace {

using plat::Brush;
using plat::Color;
using plat::Dc;
using plat::Pen;
using plat::Point;
using plat::Rgb;

// The three components differ, so a drawing with swapped channels would not compare equal.
constexpr Color kInk = Rgb(200, 30, 10);

// One drawing on an empty 8 × 6 canvas and the pixels it must set: exactly those for which `inside`
// holds, every other pixel left at black.
struct PixelRuleCase {
    std::string name;
    std::function<void(Dc&)> draw;
    std::function<bool(int, int)> inside;
    int expectedCount;  // hand-counted, so that a wrong `inside` cannot hide a wrong drawing
};

// Pen and brush share one colour, so a predicate can describe outline and fill as a single area.
// Without the pen, only the pixels of the fill rule remain.
void SetInk(Dc& dc, bool withPen) {
    dc.SelectBrush(Brush::Solid(kInk));
    dc.SelectPen(withPen ? Pen::Solid(0, kInk) : Pen::Null());
}

void DrawPolygon(Dc& dc, std::initializer_list<Point> points, bool withPen) {
    SetInk(dc, withPen);
    dc.Polygon(points.begin(), int(points.size()));
}

// LineTo starts from the position set by MoveTo and leaves out the end point. The default width 0
// gives a line one pixel thick.
void DrawLine(Dc& dc, int x0, int y0, int x1, int y1, int width = 0) {
    dc.SelectPen(Pen::Solid(width, kInk));
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

class PixelRules : public ::testing::TestWithParam<PixelRuleCase> {};

TEST_P(PixelRules, SetExactlyThePixelsOfTheRule) {
    const PixelRuleCase& c = GetParam();
    auto dc = Dc::CreateCanvas(8, 6, 96);
    ASSERT_TRUE(dc);
    c.draw(*dc);
    int count = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool set = dc->GetPixel(x, y) == kInk;
            count += set;
            EXPECT_EQ(set, c.inside(x, y)) << "pixel (" << x << ", " << y << ")";
            // A pixel that is not ink must be untouched black; without this check, a drawing in
            // some wrong colour would pass as not set.
            if (!set) {
                EXPECT_EQ(dc->GetPixel(x, y), Rgb(0, 0, 0)) << "pixel (" << x << ", " << y << ")";
            }
        }
    EXPECT_EQ(count, c.expectedCount);
}

// The square from 0 to 4 fills 4 * 4 = 16 pixels with the null pen, but 5 * 5 = 25 with a pen,
// because the outline also covers the right and bottom edges. The triangle has rows of 4, 3, 2 and
// 1 pixels, 10 in all. The wide line steps over x = 2 to 4 and puts a 3 * 3 square on each,
// covering x = 1 to 5 and y = 1 to 3. The two lines from far outside span more than a 32-bit int
// can hold, so differences of their end points need a wider type.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PixelRules,
    ::testing::Values(
        PixelRuleCase{"FillRectLeavesOutRightAndBottom",
                      [](Dc& dc) { dc.FillRect({0, 0, 4, 3}, Brush::Solid(kInk)); },
                      [](int x, int y) { return x < 4 && y < 3; }, 12},
        PixelRuleCase{"LineLeavesOutItsLastPixel", [](Dc& dc) { DrawLine(dc, 0, 0, 5, 0); },
                      [](int x, int y) { return y == 0 && x <= 4; }, 5},
        PixelRuleCase{"LineBackwardsLeavesOutItsLastPixel", [](Dc& dc) { DrawLine(dc, 5, 2, 0, 2); },
                      [](int x, int y) { return y == 2 && x >= 1 && x <= 5; }, 5},
        PixelRuleCase{"DiagonalLine", [](Dc& dc) { DrawLine(dc, 0, 0, 3, 3); },
                      [](int x, int y) { return x == y && x < 3; }, 3},
        PixelRuleCase{"LineToItsOwnStartDrawsNothing", [](Dc& dc) { DrawLine(dc, 2, 2, 2, 2); },
                      [](int, int) { return false; }, 0},
        PixelRuleCase{"WidePenDrawsASquarePerPixel", [](Dc& dc) { DrawLine(dc, 2, 2, 5, 2, 3); },
                      [](int x, int y) { return x >= 1 && x <= 5 && y >= 1 && y <= 3; }, 15},
        PixelRuleCase{"SquareWithTheNullPenFillsSixteen",
                      [](Dc& dc) { DrawPolygon(dc, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false); },
                      [](int x, int y) { return x < 4 && y < 4; }, 16},
        PixelRuleCase{"SquareWithAPenCoversTwentyFive",
                      [](Dc& dc) { DrawPolygon(dc, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true); },
                      [](int x, int y) { return x <= 4 && y <= 4; }, 25},
        PixelRuleCase{"TriangleLeavesOutItsRightEdge",
                      [](Dc& dc) { DrawPolygon(dc, {{0, 0}, {4, 0}, {0, 4}}, false); },
                      [](int x, int y) { return x + y <= 3; }, 10},
        PixelRuleCase{"NullBrushDrawsOnlyTheOutline",
                      [](Dc& dc) {
                          dc.SelectBrush(Brush::Null());
                          dc.SelectPen(Pen::Solid(0, kInk));
                          // With a pen the outline includes x = 4 and y = 4, so it is a ring of 4
                          // * 4 pixels less the 2 * 2 inside, 12 in all.
                          Point square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
                          dc.Polygon(square, 4);
                      },
                      [](int x, int y) {
                          return x >= 1 && x <= 4 && y >= 1 && y <= 4 && (x == 1 || x == 4 || y == 1 || y == 4);
                      },
                      12},
        PixelRuleCase{"FillRectPartlyOffIsClipped",
                      [](Dc& dc) { dc.FillRect({-2, -2, 3, 3}, Brush::Solid(kInk)); },
                      [](int x, int y) { return x < 3 && y < 3; }, 9},
        PixelRuleCase{"FillRectBeyondTheFarCornerIsClipped",
                      [](Dc& dc) { dc.FillRect({6, 4, 100, 100}, Brush::Solid(kInk)); },
                      [](int x, int y) { return x >= 6 && y >= 4; }, 4},
        PixelRuleCase{"FillRectWhollyLeftOfTheSurfaceDrawsNothing",
                      [](Dc& dc) { dc.FillRect({-20, 1, -10, 3}, Brush::Solid(kInk)); },
                      [](int, int) { return false; }, 0},
        PixelRuleCase{"FillRectTurnedInsideOutDrawsNothing",
                      [](Dc& dc) { dc.FillRect({5, 4, 2, 1}, Brush::Solid(kInk)); },
                      [](int, int) { return false; }, 0},
        PixelRuleCase{"LinePartlyOffIsClipped", [](Dc& dc) { DrawLine(dc, -3, 1, 3, 1); },
                      [](int x, int y) { return y == 1 && x <= 2; }, 3},
        PixelRuleCase{"LineFromFarOutsideCrossesTheSurface",
                      [](Dc& dc) { DrawLine(dc, -2000000000, 2, 2000000000, 2); },
                      [](int, int y) { return y == 2; }, 8},
        PixelRuleCase{"SteepLineFromFarOutsideCrossesTheSurface",
                      [](Dc& dc) { DrawLine(dc, 3, 2147483647, 3, -2147483647 - 1); },
                      [](int x, int) { return x == 3; }, 6},
        PixelRuleCase{"PolygonPartlyOffIsClipped",
                      [](Dc& dc) { DrawPolygon(dc, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, false); },
                      [](int x, int y) { return x < 2 && y < 2; }, 4},
        PixelRuleCase{"PolygonWhollyOffDrawsNothing",
                      [](Dc& dc) { DrawPolygon(dc, {{20, 20}, {30, 20}, {30, 30}}, true); },
                      [](int, int) { return false; }, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Dc, GetPixelOutsideTheSurfaceIsTheInvalidColour) {
    auto dc = Dc::CreateCanvas(3, 2, 96);
    ASSERT_TRUE(dc);
    dc->FillRect({0, 0, 3, 2}, Brush::Solid(Rgb(255, 255, 255)));
    EXPECT_EQ(dc->GetPixel(2, 1), Rgb(255, 255, 255));
    // One step beyond each side of the 3 * 2 surface, whose last valid pixel is (2, 1), checked
    // above.
    for (Point p : {Point{-1, 0}, Point{3, 0}, Point{0, -1}, Point{0, 2}})
        EXPECT_EQ(dc->GetPixel(p.x, p.y), plat::kInvalidColor) << p.x << ", " << p.y;
}

TEST(Dc, MemoryContextDrawsOnlyIntoItsSelectedBitmap) {
    // A resolution other than the default 96 shows that the value was really taken over.
    auto canvas = Dc::CreateCanvas(2, 2, 150);
    auto memory = Dc::CreateCompatible(canvas.get());
    EXPECT_EQ(memory->DpiX(), 150) << "a compatible context takes the other's resolution";
    // Drawing with no bitmap selected must be harmless: it has no surface, so the width is 0 and
    // reading gives the invalid colour.
    memory->FillRect({0, 0, 2, 2}, Brush::Solid(kInk));
    EXPECT_EQ(memory->GetPixel(0, 0), plat::kInvalidColor) << "nothing is selected yet";
    EXPECT_EQ(memory->Width(), 0);

    auto bitmap = memory->CreateCompatibleBitmap(4, 3);
    ASSERT_TRUE(bitmap);
    // SelectBitmap returns the bitmap selected before, which is null the first time.
    EXPECT_EQ(memory->SelectBitmap(bitmap.get()), nullptr);
    memory->FillRect({1, 1, 2, 2}, Brush::Solid(kInk));
    EXPECT_EQ(memory->Width(), 4);
    EXPECT_EQ(memory->GetPixel(1, 1), kInk);
    EXPECT_EQ(memory->SelectBitmap(nullptr), bitmap.get());
    // The mask drops the top byte, which holds the opacity and is not part of kInk.
    EXPECT_EQ(bitmap->Pixels().Row(1)[1] & 0xFFFFFFu, kInk) << "the drawing stays in the bitmap";
    // The bitmap is 4 wide, so the width of 2 checked next shows that the canvas did not switch to
    // it.
    EXPECT_EQ(canvas->SelectBitmap(bitmap.get()), nullptr) << "a canvas keeps its own pixels";
    EXPECT_EQ(canvas->Width(), 2);
}

TEST(Dc, WindowContextDrawsIntoTheClientArea) {
    plat::Window window;
    ASSERT_TRUE(window.Resize(5, 4));
    auto dc = Dc::ForWindow(window);
    EXPECT_EQ(dc->GetWindow(), &window);
    // The rectangle covers x = 1 and 2 in row 1 only. Pixel 2 of that row is its last one, and
    // pixel 2 of row 2 lies just below it and must stay 0.
    dc->FillRect({1, 1, 3, 2}, Brush::Solid(kInk));
    EXPECT_EQ(window.Pixels().Row(1)[2], 0xFF000000u | kInk) << "pixels are written opaque";
    EXPECT_EQ(window.Pixels().Row(2)[2], 0u);
    EXPECT_EQ(dc->Width(), 5);
    EXPECT_EQ(Dc::CreateCanvas(1, 1, 96)->GetWindow(), nullptr);
}

TEST(Dc, SelectionReturnsThePreviousObjectAndStartsWithBlackPenAndWhiteBrush) {
    auto dc = Dc::CreateCanvas(4, 4, 96);
    // The first selection hands back the initial pen; selecting that one again then returns the
    // null pen, so a caller can restore what it found.
    Pen pen = dc->SelectPen(Pen::Null());
    EXPECT_EQ(pen.style, Pen::Style::Solid);
    EXPECT_EQ(pen.color, Rgb(0, 0, 0));
    EXPECT_EQ(dc->SelectPen(pen).style, Pen::Style::Null);
    Brush brush = dc->SelectBrush(Brush::Solid(kInk));
    EXPECT_EQ(brush.color, Rgb(255, 255, 255));
    EXPECT_EQ(dc->SelectBrush(brush).color, kInk);
}

TEST(Dc, BitBltIsClippedToBothSurfaces) {
    auto source = Dc::CreateCanvas(4, 3, 96);
    auto target = Dc::CreateCanvas(6, 5, 96);
    // Each source pixel encodes its own position, (2, 1) being Rgb(12, 21, 1), so a copy shifted
    // by a row or column is noticed.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) source->FillRect({x, y, x + 1, y + 1}, Brush::Solid(Rgb(10 + x, 20 + y, 1)));
    // Destination (3, -1) takes source (-1, 0): destination pixel (X, Y) shows source (X - 4, Y + 1).
    EXPECT_TRUE(target->BitBlt(3, -1, 10, 10, *source, -1, 0));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Target (4, 0) shows source (0, 1), while target (3, 0) would need source column -1
            // and stays black. Only columns 4 and 5 of rows 0 and 1 receive pixels.
            int sx = x - 4, sy = y + 1;
            bool copied = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
            EXPECT_EQ(target->GetPixel(x, y), copied ? Rgb(10 + sx, 20 + sy, 1) : Rgb(0, 0, 0))
                << "pixel (" << x << ", " << y << ")";
        }
    auto empty = Dc::CreateCompatible(nullptr);
    // A source without a surface makes the copy fail, whereas the clipped copy above still reports
    // success.
    EXPECT_FALSE(target->BitBlt(0, 0, 1, 1, *empty, 0, 0));
}

TEST(Dc, BitBltWithinOneSurfaceCopiesTheRowsAsTheyWere) {
    auto dc = Dc::CreateCanvas(2, 4, 96);
    for (int y = 0; y < 4; ++y) dc->FillRect({0, y, 2, y + 1}, Brush::Solid(Rgb(y, 0, 0)));
    // Source rows 0 to 2 and target rows 1 to 3 overlap. Copying from the top down in place would
    // spread row 0 over everything; the result must be as if the source had been read first, so
    // rows 1 to 3 hold 0, 1 and 2.
    EXPECT_TRUE(dc->BitBlt(0, 1, 2, 3, *dc, 0, 0));
    for (int y = 1; y < 4; ++y) EXPECT_EQ(dc->GetPixel(1, y), Rgb(y - 1, 0, 0)) << "row " << y;
}

TEST(Dc, DpiIsNinetySixUnlessSet) {
    auto dc = Dc::CreateCompatible(nullptr);
    EXPECT_EQ(dc->DpiX(), 96);
    EXPECT_EQ(dc->DpiY(), 96);
    dc->SetDpi(300, 0);
    EXPECT_EQ(dc->DpiX(), 300);
    EXPECT_EQ(dc->DpiY(), 1) << "a resolution below 1 is stored as 1";
    EXPECT_EQ(Dc::CreateCanvas(2, 2, 600)->DpiY(), 600);
}

TEST(Dc, CanvasRejectsBadSizesAndResolutions) {
    EXPECT_FALSE(Dc::CreateCanvas(-1, 2, 96));
    EXPECT_FALSE(Dc::CreateCanvas(2, plat::PixelSurface::kMaxSide + 1, 96));
    EXPECT_FALSE(Dc::CreateCanvas(2, 2, 0));
    // Unlike a negative size, a size of zero is accepted and gives a canvas on which drawing has
    // no effect.
    auto empty = Dc::CreateCanvas(0, 0, 96);
    ASSERT_TRUE(empty);
    empty->FillRect({0, 0, 5, 5}, Brush::Solid(kInk));
    EXPECT_EQ(empty->GetPixel(0, 0), plat::kInvalidColor);
}

TEST(Dc, CanvasThroughTheCInterface) {
    EXPECT_EQ(CanvasShapeFromC(), 5 * 10000 + 2 * 100 + 20);
    NxCanvas* canvas = nxcanvas_Create(3, 2, 96);
    ASSERT_NE(canvas, nullptr);
    // The handle leads to a Dc over the same pixels that nxcanvas_GetPixels returns, so the
    // drawing is visible through the C interface.
    Dc::FromHandle(canvas)->FillRect({2, 1, 3, 2}, Brush::Solid(kInk));
    int width = 0, height = 0, stride = 0;
    const uint32_t* pixels = nxcanvas_GetPixels(canvas, &width, &height, &stride);
    ASSERT_NE(pixels, nullptr);
    // The stride is in bytes, so it is divided by 4 to step one row in an array of 32-bit pixels.
    // This is pixel (2, 1).
    EXPECT_EQ(pixels[stride / 4 + 2], 0xFF000000u | kInk);
    EXPECT_EQ(pixels[0], 0u);
    // The caller owns the canvas and releases it only after the last read through the pixel
    // pointer.
    nxcanvas_Destroy(canvas);
}

}  // namespace
