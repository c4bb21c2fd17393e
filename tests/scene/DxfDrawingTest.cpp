// DXF drawing: the lines on the recording renderer in their palette colours, and the palette itself
// against the hue and shade rule of the colour index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/DxfPalette.h"
#include "scene/DxfParser.h"
#include "scene/DxfStore.h"
#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "tests/scene/DxfTestFiles.h"

using namespace dxftest;

namespace {

// Takes 0-255 components and divides them by 255 into a colour with alpha 1, so expected values
// can be written as palette bytes.
Vector4 Rgb(int r, int g, int b) {
    return Vector4(r / 255.0, g / 255.0, b / 255.0, 1);
}

// Segment m lies at points 2m and 2m + 1. No colour is added here, so each test decides which
// segments have one.
void AddSegment(DxfStore& s, const Vector3& a, const Vector3& b) {
    s.lines.Append(a);
    s.lines.Append(b);
}

TEST(DxfLines, AreDrawnEndFirstInTheirPaletteColoursWithZeroAndSevenBlack) {
    DxfStore store;
    // Covers both clamps and the black exceptions: 300 is held to 255 (white), -5 to 0 (black),
    // and 7 is drawn black although palette entry 7 is (250, 250, 250).
    const int colors[] = {1, 7, 0, 300, -5, 30};
    for (int m = 0; m < 6; ++m) {
        AddSegment(store, Vector3(m, 0, 0), Vector3(m, 1, 0));
        store.lineColors.Append(colors[m]);
    }
    RecordingRenderer r;
    store.DrawLines(&r);
    ASSERT_EQ(r.lines.size(), 6u);
    const Vector4 expected[] = {Rgb(250, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0),
                                Rgb(255, 127, 0)};
    for (int m = 0; m < 6; ++m) {
        EXPECT_EQ(r.lines[m].a, Vector3(m, 1, 0)) << "segment " << m << " is drawn from its end";
        EXPECT_EQ(r.lines[m].b, Vector3(m, 0, 0));
        ExpectVectorNear(r.lines[m].color, expected[m], 1e-15, "colour of segment " + std::to_string(m));
    }
    EXPECT_EQ(r.lineColors.front(), Vector4(0, 0, 0, 1)) << "the lines start from black";
}

TEST(DxfLines, ASegmentWithoutAColourKeepsTheColourBeforeIt) {
    DxfStore store;
    AddSegment(store, Vector3(0, 0, 0), Vector3(1, 0, 0));
    AddSegment(store, Vector3(0, 1, 0), Vector3(1, 1, 0));
    // One colour for two segments: segment 1 has no entry of its own and must come out in colour
    // 5, (0, 0, 250), set for segment 0.
    store.lineColors.Append(5);
    RecordingRenderer r;
    store.DrawLines(&r);
    ASSERT_EQ(r.lines.size(), 2u);
    ExpectVectorNear(r.lines[1].color, Rgb(0, 0, 250), 1e-15, "second segment");
}

TEST(DxfLines, NothingIsDrawnWithoutARendererOrWithoutLines) {
    DxfStore store;
    RecordingRenderer r;
    store.DrawLines(&r);
    // An empty store makes no renderer call at all, not even the one that sets the initial black.
    EXPECT_TRUE(r.calls.empty());
    AddSegment(store, Vector3(0, 0, 0), Vector3(1, 0, 0));
    // There is nothing to compare here: the test passes if the call returns with a null renderer.
    store.DrawLines(nullptr);
}

TEST(DxfLines, OfARealDrawingAreDrawnWhereTheImportLeftThem) {
    DxfStore store;
    ASSERT_TRUE(ImportDxf(Interop("lineTest.dxf").c_str(), store));
    RecordingRenderer r;
    store.DrawLines(&r);
    ASSERT_EQ(r.lines.size(), 1u);
    // The line (0, -0.5, 0.5)-(0, 0.5, -0.5) of a drawing whose faces span x from -0.5 to 0.5, y from
    // -0.5 to 0.5 and z from -0.5 to 0.5: moved up by 0.5.
    EXPECT_EQ(r.lines[0].a, Vector3(0, 0.5, 0));
    EXPECT_EQ(r.lines[0].b, Vector3(0, -0.5, 1));
    ExpectVectorNear(r.lines[0].color, Rgb(250, 0, 0), 1e-15, "colour 1");
}

// Hue (degrees), value and saturation of an RGB triple.
struct Hsv {
    // Hue is in [0, 360), value keeps the 0-255 scale of the bytes, and saturation runs from 0 to
    // 1.
    double hue, value, saturation;
};
// The largest channel picks the third of the colour circle and the other two place the hue within
// it. For (255, 127, 0), red leads and the hue is 60 * 127 / 255 = 29.9 degrees.
Hsv ToHsv(const uint8_t* c) {
    double r = c[0], g = c[1], b = c[2];
    double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    double h = 0;
    // Greys have no spread between channels; they keep hue 0 and avoid a division by zero.
    if (d > 0) {
        if (hi == r)
            h = 60 * std::fmod((g - b) / d, 6.0);
        else if (hi == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    // A red-led colour with more blue than green gives a negative angle: -15 becomes 345.
    if (h < 0) h += 360;
    return {h, hi, hi > 0 ? d / hi : 0};
}

TEST(DxfPalette, HoldsTwentyFourHuesOfTenShadesBetweenTheLibrarysOwnColours) {
    const double levels[] = {255, 165, 127, 76, 38};
    for (int hue = 0; hue < 24; ++hue) {
        for (int shade = 0; shade < 10; ++shade) {
            // Entries 10 to 249. Entry 35, for example, is hue 2 (30 degrees) and shade 5:
            // brightness levels[2] = 127 and, the shade being odd, half saturation.
            const int index = 10 + 10 * hue + shade;
            Hsv c = ToHsv(AciPalette[index]);
            EXPECT_EQ(c.value, levels[shade / 2]) << "brightness of entry " << index;
            // The 8-bit steps of the darkest shades move the hue by up to a few degrees.
            EXPECT_NEAR(c.hue, hue * 15.0, shade < 6 ? 1.0 : 4.0) << "hue of entry " << index;
            EXPECT_NEAR(c.saturation, shade % 2 ? 0.5 : 1.0, 0.02) << "saturation of entry " << index;
        }
    }
    const uint8_t own[][3] = {{0, 0, 0}, {250, 0, 0}, {250, 250, 0}, {0, 250, 0}, {0, 250, 250}, {0, 0, 250},
                              {250, 0, 250}, {250, 250, 250}, {135, 135, 135}, {203, 203, 203}};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(std::equal(own[i], own[i] + 3, AciPalette[i])) << "entry " << i;
    const int greys[] = {84, 118, 152, 186, 220, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(AciPalette[250 + i][0] == greys[i] && AciPalette[250 + i][1] == greys[i] &&
                    AciPalette[250 + i][2] == greys[i])
            << "grey " << 250 + i;
}

TEST(DxfPalette, ColourNumbersAreHeldToThePalette) {
    // Numbers below 0 go to 0 and those above 255 to 255; both ends are tested on and just beyond
    // the upper limit.
    struct Case {
        int number, limited;
    } cases[] = {{-1000, 0}, {0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {INT32_MAX, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(LimitedColorNumber(c.number), c.limited) << c.number;
        EXPECT_EQ(PaletteColor(c.number), PaletteColor(c.limited)) << c.number;
    }
    EXPECT_EQ(PaletteColor(8), Rgb(135, 135, 135));
}

}  // namespace
