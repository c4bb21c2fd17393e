// GlyphOutlines: the contour buffer's layout, cubic curves split into quadratics that stay on the curve,
// and glyphs of real faces with their metrics, styles and the substitute of a missing face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/GlyphOutlines.h"

namespace {

using plat::FixedPoint;

// Checks the outline buffer from both ends: OutlineWriter is fed contours by hand, OutlineFont
// delivers glyphs of installed faces, and Parse turns the bytes of either into Contour and Record
// values to compare. The buffer is little-endian, with a header of size, type and start point for
// each contour, followed by records of a type, a point count and the points. U32 and U16 put
// numbers together byte by byte, so neither alignment nor the host's byte order matters.
// Coordinates are 16.16 fixed point, with kUnit as 1.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The bytes are promoted to int before the shift, so the high one is not lost: 34 12 gives 0x1234.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A line record holds the end point of each of its lines; a quadratic record holds control point
// and end point. Where a piece begins is not stored: it is the previous end, or the contour's
// start.
struct Record {
    uint16_t type;
    std::vector<FixedPoint> points;
};
struct Contour {
    FixedPoint start;
    std::vector<Record> records;
};

// Reads the buffer by its documented layout, checking every size on the way.
std::vector<Contour> Parse(const std::vector<uint8_t>& b) {
    std::vector<Contour> out;
    size_t at = 0;
    while (at < b.size()) {
        // ASSERT macros return without a value and compile only in void functions, so the checks
        // in this one are EXPECTs.
        EXPECT_GE(b.size() - at, plat::kContourHeaderBytes);
        // The size counts the header as well as the records, so at + size is where the next
        // contour begins.
        uint32_t size = U32(b, at);
        EXPECT_EQ(U32(b, at + 4), plat::kContourTrueType);
        EXPECT_LE(at + size, b.size());
        // Start x and y sit at offsets 8 and 12. The cast to int32_t brings negative coordinates
        // back from the unsigned read.
        Contour c{{int32_t(U32(b, at + 8)), int32_t(U32(b, at + 12))}, {}};
        for (size_t r = at + plat::kContourHeaderBytes; r < at + size;) {
            Record record{U16(b, r), {}};
            uint16_t count = U16(b, r + 2);
            for (uint16_t i = 0; i < count; ++i)
                record.points.push_back({int32_t(U32(b, r + 4 + 8 * i)), int32_t(U32(b, r + 8 + 8 * i))});
            // A record is 4 bytes of type and count plus 8 for each point: two points take 20
            // bytes.
            r += 4 + 8 * size_t(count);
            EXPECT_LE(r, at + size);
            c.records.push_back(record);
        }
        out.push_back(c);
        at += size;
    }
    return out;
}

constexpr int32_t kUnit = 65536;

TEST(OutlineWriter, WritesContoursOfLineAndQuadraticRecords) {
    plat::OutlineWriter w;
    w.MoveTo({0, 0});
    w.LineTo({kUnit, 0});
    w.LineTo({kUnit, kUnit});
    // Control point first, then the end point.
    w.ConicTo({0, 2 * kUnit}, {0, kUnit});
    w.LineTo({0, 0});  // back onto the start: left out, the contour closes by itself
    // A second MoveTo ends the first contour; Finish ends the last one.
    w.MoveTo({5 * kUnit, 5 * kUnit});
    w.LineTo({6 * kUnit, 5 * kUnit});
    w.LineTo({6 * kUnit, 6 * kUnit});
    std::vector<Contour> contours = Parse(w.Finish());
    ASSERT_EQ(contours.size(), 2u);
    // The two LineTo calls share one record and the conic takes another. A written closing line
    // would make a third.
    ASSERT_EQ(contours[0].records.size(), 2u);
    EXPECT_EQ(contours[0].records[0].type, plat::kRecordLine);
    EXPECT_EQ(contours[0].records[0].points.size(), 2u);
    EXPECT_EQ(contours[0].records[1].type, plat::kRecordQSpline);
    ASSERT_EQ(contours[0].records[1].points.size(), 2u);
    EXPECT_EQ(contours[0].records[1].points[0].y, 2 * kUnit) << "control point first";
    EXPECT_EQ(contours[1].start.x, 5 * kUnit);
    // This contour never returns to its start, so both lines are kept and the closing edge is
    // implied.
    EXPECT_EQ(contours[1].records[0].points.size(), 2u);
}

struct Real {
    double x, y;
};
// Bernstein form of the cubic. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, which puts the S
// curve of the test below at (50, 0).
Real CubicAt(const Real (&c)[4], double t) {
    double u = 1 - t;
    return {u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x,
            u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y};
}
// Takes the nearest of 2001 evenly spaced samples. The nearest sample cannot be closer than the
// curve itself, so sampling can make the check stricter but not hide an error.
double DistanceToCubic(const Real (&c)[4], Real p) {
    double best = 1e300;
    for (int i = 0; i <= 2000; ++i) {
        Real q = CubicAt(c, i / 2000.0);
        best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    }
    return best;
}

// An S-shaped cubic 100 units across: the quadratic pieces join end to end from its start to its end,
// and their points lie within a sixteenth of a unit from it.
TEST(OutlineWriter, SplitsACubicIntoQuadraticsOnTheCurve) {
    const Real c[4] = {{0, 0}, {60, 100}, {40, -100}, {100, 0}};
    // The cast truncates, which loses nothing here because the coordinates are whole numbers.
    auto fixed = [](Real p) { return FixedPoint{int32_t(p.x * kUnit), int32_t(p.y * kUnit)}; };
    plat::OutlineWriter w;
    w.MoveTo(fixed(c[0]));
    w.CubicTo(fixed(c[1]), fixed(c[2]), fixed(c[3]));
    std::vector<Contour> contours = Parse(w.Finish());
    ASSERT_EQ(contours.size(), 1u);
    const std::vector<Record>& records = contours[0].records;
    ASSERT_GE(records.size(), 2u) << "one quadratic cannot follow an S";
    // Carries the end of the last piece. Comparing each piece from there is what tests that the
    // pieces join, since a gap would pull the samples off the curve.
    Real from{0, 0};
    for (const Record& r : records) {
        ASSERT_EQ(r.type, plat::kRecordQSpline) << "no cubic record is written";
        ASSERT_EQ(r.points.size(), 2u);
        Real control{double(r.points[0].x) / kUnit, double(r.points[0].y) / kUnit};
        Real to{double(r.points[1].x) / kUnit, double(r.points[1].y) / kUnit};
        for (double t : {0.25, 0.5, 0.75}) {
            double u = 1 - t;
            Real q{u * u * from.x + 2 * u * t * control.x + t * t * to.x, u * u * from.y + 2 * u * t * control.y + t * t * to.y};
            // Slightly more than a sixteenth (0.0625), to leave room for fixed-point rounding and
            // the sampled distance.
            EXPECT_LT(DistanceToCubic(c, q), 0.07) << "t " << t;
        }
        from = to;
    }
    // The end must be exact, not just near: the last piece has to finish on the given point.
    EXPECT_EQ(records.back().points[1].x, 100 * kUnit);
    EXPECT_EQ(records.back().points[1].y, 0);
}

class OutlineFonts : public ::testing::Test {
public:
    // The tests ask for a height of 1024, so limits such as 200, 400 and 600 read as parts of
    // 1024.
    static std::unique_ptr<plat::OutlineFont> Font(const wchar_t* family, bool bold = false, bool italic = false) {
        auto font = plat::OutlineFont::Create(family, 1024, bold, italic);
        EXPECT_NE(font, nullptr) << "fontconfig always has some face";
        return font;
    }
};

TEST_F(OutlineFonts, AnOHasTwoContoursInsideItsInkBox) {
    auto font = Font(L"sans-serif");
    plat::GlyphMetrics m;
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(font->GetGlyphOutline(L'O', m, buffer));
    std::vector<Contour> contours = Parse(buffer);
    ASSERT_EQ(contours.size(), 2u) << "the outer and the inner ring";
    EXPECT_GT(m.blackBoxX, 400);
    EXPECT_GT(m.blackBoxY, 600) << "a capital is more than half an em high";
    EXPECT_LT(m.blackBoxY, 1024);
    // The advance includes the blank space at the sides of an O, so it exceeds the ink width.
    EXPECT_GT(m.cellIncX, m.blackBoxX);
    EXPECT_EQ(m.cellIncY, 0);
    for (const Contour& c : contours)
        for (const Record& r : c.records) {
            EXPECT_NE(r.type, plat::kRecordCSpline);
            // Y grows upwards and the origin is the box's top left corner, so the box reaches down
            // from originY. An originY of 740 with a blackBoxY of 750 allows y from -10 to 740.
            // One unit of slack on each side covers metrics that are whole numbers while the
            // points have fractions.
            for (FixedPoint p : r.points) {
                EXPECT_GE(p.x, m.originX * kUnit - kUnit);
                EXPECT_LE(p.x, (m.originX + m.blackBoxX) * kUnit + kUnit);
                EXPECT_LE(p.y, m.originY * kUnit + kUnit);
                EXPECT_GE(p.y, (m.originY - m.blackBoxY) * kUnit - kUnit);
            }
        }
}

TEST_F(OutlineFonts, ASpaceHasAnAdvanceAndNoContours) {
    auto font = Font(L"sans-serif");
    plat::GlyphMetrics m;
    // Filled beforehand, so finding it empty later proves that the call cleared it. A blank glyph
    // still counts as success.
    std::vector<uint8_t> buffer{1, 2, 3};
    ASSERT_TRUE(font->GetGlyphOutline(L' ', m, buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_GT(m.cellIncX, 200);
}

TEST_F(OutlineFonts, StylesAndTheSubstitute) {
    plat::GlyphMetrics regular, bold, missing;
    std::vector<uint8_t> buffer;
    // The font is a temporary that ends with this statement; the metrics and bytes remain usable
    // because they are written into the caller's own objects.
    ASSERT_TRUE(Font(L"sans-serif")->GetGlyphOutline(L'W', regular, buffer));
    ASSERT_TRUE(Font(L"sans-serif", true)->GetGlyphOutline(L'W', bold, buffer));
    EXPECT_GT(bold.cellIncX, regular.cellIncX);
    auto italic = Font(L"sans-serif", false, true);
    plat::GlyphMetrics upright, slanted;
    // The letter l is a narrow stem, so the sideways reach of the slant shows clearly in the ink
    // width.
    ASSERT_TRUE(Font(L"sans-serif")->GetGlyphOutline(L'l', upright, buffer));
    ASSERT_TRUE(italic->GetGlyphOutline(L'l', slanted, buffer));
    EXPECT_GT(slanted.blackBoxX, upright.blackBoxX) << "a slanted stroke is wider than an upright one";
    auto substitute = Font(L"No Such Face Anywhere 42");
    ASSERT_NE(substitute, nullptr);
    ASSERT_TRUE(substitute->GetGlyphOutline(L'W', missing, buffer));
    EXPECT_FALSE(buffer.empty());
}

// The family is one the other tests open, which leaves the height as the cause of the null result.
TEST_F(OutlineFonts, AHeightBelowOneGivesNoFont) { EXPECT_EQ(plat::OutlineFont::Create(L"sans-serif", 0, false, false), nullptr); }

}  // namespace
