// 3D text: glyphs drawn as filled outlines with their holes, inside the measured box, measured by the
// glyph metrics; the glyph table's code page, the text flag, rotation, styles, the substitute face, the
// outline loops without a tessellator, crossing contours, and outline buffers that lie about their sizes.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "RendererFixture.h"
#include "ScreenHull.h"
#include "platform/GlyphOutlines.h"
#include "softrender/FontOutlines.h"

namespace {

// Draws and measures 3D text in a 64 × 48 back buffer and compares the ink pixels with the box and
// placement matrix from MeasureText3D. Boxes are in em units in the text's own frame; the
// placement takes them to the world, and the camera's window transform takes them on to pixels.
// Some tests also read glyph metrics and pieces from the renderer's font cache. The last two
// groups work without a renderer: hand-made contours go through AddShape, and hand-made bytes
// through ReadOutlineContours.
constexpr Vector4 kInk{1, 1, 0, 1};
const plat::Color kInkPixel = plat::Rgb(255, 255, 0);
constexpr double kPi = 3.14159265358979323846;
const wchar_t* const kFace = L"sans-serif";

using Text = RendererFixture;

// A top view 5 m above the origin: 0.12 m per pixel, the ground from about -3.8 to 3.8 m across.
ViewCamera LowTopCamera() {
    // The fixture's view angle is 60 degrees, so half the height is 5 × tan 30° = 2.89 m over 24
    // pixels, or 0.12 m each; 32 pixels make the 3.8 m to either side.
    return RendererFixture::Camera(ViewCamera::kModeTopView, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
}

// The window pixel of a point in the text's own frame (em units) placed by the matrix.
Vector2 PixelOf(const Vector3& local, const Matrix4& placement, const ViewCamera& camera) {
    // Points are row vectors, so the left matrix acts first: text frame to world, then world to
    // window. The division by w completes the perspective.
    Vector4 h = Matrix4::Transform(local, placement * camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

// A count of -1 measures the whole text. The scale is 1, so sizes compare directly with glyph
// metrics.
BoundingBox Measure(SoftwareRenderer& r, const wchar_t* text, int n = -1, const wchar_t* face = kFace, bool bold = false,
                    Matrix4* placement = nullptr, const Vector3& rotation = Vector3(0, 0, 0)) {
    return r.MeasureText3D(Vector3(0, 0, 0), rotation, 1, text, false, n, placement, face, bold, false);
}

// The renderer's cached font of the face; any context lets the cache build it.
FontOutlines& FontOf(SoftwareRenderer& r, bool bold = false) {
    static std::unique_ptr<plat::Dc> context = plat::Dc::CreateCanvas(1, 1, 96);
    FontOutlines* font = r.Fonts().Add(context.get(), kFace, bold, false);
    // The ASSERT macros return without a value and so do not compile in a function that returns a
    // reference.
    EXPECT_NE(font, nullptr);
    return *font;
}

// The code is a byte of the font's code page and indexes the table directly. As an unsigned char,
// a code above 127 such as 0xE9 cannot turn into a negative index.
const GlyphOutline& GlyphOf(SoftwareRenderer& r, unsigned char code, bool bold = false) {
    FontOutlines& font = FontOf(r, bold);
    EXPECT_GT(font.glyphs.Count(), int(code));
    return *font.glyphs[code];
}

// The result of MeasureText3D when it measures nothing.
bool IsEmptyBox(const BoundingBox& b) { return b.centre == Vector3(0, 0, 0) && b.size == Vector3(0, 0, 0); }

// DrawCentred draws into the frame the test has begun, so BeginFrame must come first; InkPixels
// then reads the back buffer.
class TextDraw : public RendererFixture {
public:
    // Draws the text 3 m high with its box centred on the origin, and returns the placement.
    Matrix4 DrawCentred(const wchar_t* text, const Vector3& rotation = Vector3(0, 0, 0), double scale = 3) {
        BoundingBox box = renderer->MeasureText3D(Vector3(0, 0, 0), rotation, scale, text, false, -1, nullptr, kFace,
                                                  false, false);
        Matrix4 unplaced;
        renderer->MeasureText3D(Vector3(0, 0, 0), rotation, scale, text, false, -1, &unplaced, kFace, false, false);
        // The position only shifts the text, so measuring at the origin shows where the turned and
        // scaled box centre lands. The opposite of that point is the position that brings the
        // centre to the origin.
        Vector3 centre = Matrix4::TransformPoint(box.centre, unplaced);
        Vector3 position = Vector3(0, 0, 0) - centre;
        Matrix4 placement;
        // DrawText3D returns no matrix, so a third measurement with the same position, rotation
        // and scale supplies the one the caller needs.
        renderer->MeasureText3D(position, rotation, scale, text, false, -1, &placement, kFace, false, false);
        renderer->DrawText3D(position, rotation, kInk, scale, text, false, kFace, false, false);
        return placement;
    }
    // Pixels come row by row, so two drawings with the same ink give equal lists.
    std::vector<std::pair<int, int>> InkPixels() const {
        std::vector<std::pair<int, int>> ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Pixel(x, y) == kInkPixel) ink.emplace_back(x, y);
        return ink;
    }
};

TEST_F(TextDraw, ALargeOShowsItsHole) {
    ViewCamera camera = LowTopCamera();
    BeginFrame(camera);
    Matrix4 placement = DrawCentred(L"O");
    // Measured at scale 1: the box stays in em units, and the factor 3 is already in the
    // placement.
    BoundingBox box = Measure(*renderer, L"O");
    Vector2 centre = PixelOf(box.centre, placement, camera);
    EXPECT_EQ(Pixel(int(centre.x), int(centre.y)), kBlue) << "the inner contour is not filled";
    // The ring: the left and right strokes at mid-height, a few hundredths of an em inside the box.
    Vector3 lo = box.GetMinCorner(), hi = box.GetMaxCorner();
    // 0.05 em at scale 3 is 0.15 m, a little over one pixel inside the box's edge.
    Vector2 left = PixelOf(Vector3(lo.x + 0.05, box.centre.y, 0), placement, camera);
    Vector2 right = PixelOf(Vector3(hi.x - 0.05, box.centre.y, 0), placement, camera);
    EXPECT_EQ(Pixel(int(left.x), int(left.y)), kInkPixel);
    EXPECT_EQ(Pixel(int(right.x), int(right.y)), kInkPixel);
}

// The rotation is in radians. The cases turn about z only, which keeps the text in the ground
// plane.
struct BoxCase {
    const char* name;
    const wchar_t* text;
    Vector3 rotation;
};

// TextDraw already derives from the gtest Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TextInsideItsBox : public TextDraw, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(TextInsideItsBox, EveryInkPixelLiesInTheProjectedBox) {
    ViewCamera camera = LowTopCamera();
    BeginFrame(camera);
    Matrix4 placement = DrawCentred(GetParam().text, GetParam().rotation, 1.5);
    BoundingBox box = Measure(*renderer, GetParam().text);
    Vector3 lo = box.GetMinCorner(), hi = box.GetMaxCorner();
    // The glyphs lie in the plane z = 0, so four corners are enough and the box's thin depth is
    // left out.
    std::vector<Vector3> corners = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    std::vector<Vector3> world;
    for (const Vector3& c : corners) world.push_back(Matrix4::TransformPoint(c, placement));
    ScreenHull hull(world, camera.GetWindowTransform());
    std::vector<std::pair<int, int>> ink = InkPixels();
    // Without ink the loop below would pass with nothing checked.
    EXPECT_GT(ink.size(), 30u);
    // The half moves from the pixel's corner to its centre. Inside is positive, so -1.5 lets ink
    // stray up to a pixel and a half over the edge.
    for (auto [x, y] : ink) EXPECT_GT(hull.SignedDistance(x + 0.5, y + 0.5), -1.5) << "ink at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Texts, TextInsideItsBox,
                         ::testing::Values(BoxCase{"Word", L"Agy", {0, 0, 0}},
                                           BoxCase{"Turned", L"Wj7", {0, 0, 0.6}},
                                           BoxCase{"Accented", L"\u00c9t\u00e9", {0, 0, -0.3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Text, TheWidthOfTwoLettersFollowsTheirMetrics) {
    for (const wchar_t* pair : {L"AV", L"To", L"jW"}) {
        BoundingBox box = Measure(*renderer, pair);
        const GlyphOutline &a = GlyphOf(*renderer, (unsigned char)pair[0]), &b = GlyphOf(*renderer, (unsigned char)pair[1]);
        // The box ends after both advances and starts at the leftmost origin. With advances 0.6
        // and 0.5 and origins 0.05 and -0.1, the start is min(0.05, 0.5) = 0.05 and the width 1.1
        // - 0.05 = 1.05. No kerning enters, even for AV and To.
        double expected = a.cellIncX + b.cellIncX - std::min<double>(a.originX, a.cellIncX + b.originX);
        EXPECT_NEAR(box.size.x, expected, 1e-9) << "text " << char(pair[0]) << char(pair[1]);
        EXPECT_GT(box.size.x, 0.5) << "two letters are more than half an em wide";
    }
}

TEST_F(Text, CountsMeasureTheFirstCharacters) {
    EXPECT_TRUE(IsEmptyBox(Measure(*renderer, L"Abc", 0)));
    EXPECT_TRUE(IsEmptyBox(Measure(*renderer, L"")));
    BoundingBox first = Measure(*renderer, L"Abc", 1), alone = Measure(*renderer, L"A");
    EXPECT_EQ(first.size, alone.size);
    EXPECT_EQ(first.centre, alone.centre);
    // A count past the end stops at the end of the text.
    BoundingBox ten = Measure(*renderer, L"Abc", 10), all = Measure(*renderer, L"Abc");
    EXPECT_EQ(ten.size, all.size);
    EXPECT_GT(all.size.x, alone.size.x);
    EXPECT_DOUBLE_EQ(all.size.z, 0.001);
}

TEST_F(Text, ASpaceWidensTheBoxByItsAdvance) {
    const GlyphOutline& space = GlyphOf(*renderer, ' ');
    EXPECT_EQ(space.ranges.Count(), 0) << "a blank has no pieces";
    EXPECT_GT(space.cellIncX, 0.2);
    // Both texts start and end with the same H, so the outer edges cancel out and only the blank's
    // advance is left.
    EXPECT_NEAR(Measure(*renderer, L"H H").size.x - Measure(*renderer, L"HH").size.x, space.cellIncX, 1e-9);
}

TEST_F(Text, AQuarterTurnAboutZRunsTheTextAlongY) {
    Matrix4 placement;
    BoundingBox box = Measure(*renderer, L"Long", -1, kFace, false, &placement, Vector3(0, 0, kPi / 2));
    Vector3 start = Matrix4::TransformPoint(box.GetMinCorner(), placement);
    // The lower right corner. The box's bottom edge runs along the text's x axis, and its turned
    // direction is what the checks look at.
    Vector3 end = Matrix4::TransformPoint(Vector3(box.GetMaxCorner().x, box.GetMinCorner().y, 0), placement);
    EXPECT_NEAR(end.x - start.x, 0, 1e-9);
    EXPECT_NEAR(end.y - start.y, box.size.x, 1e-9) << "the text's x axis is the world's y";
}

TEST_F(TextDraw, AQuarterTurnDrawsTheTextUpTheScreen) {
    BeginFrame(LowTopCamera());
    DrawCentred(L"IIIIIIIIII", Vector3(0, 0, kPi / 2), 0.8);
    std::vector<std::pair<int, int>> ink = InkPixels();
    // Without ink the limits would keep their start values, and the last check would pass wrongly:
    // 0 - 48 = -48 is more than 2 × (0 - 64) = -128.
    ASSERT_GT(ink.size(), 20u);
    int minX = kWidth, maxX = 0, minY = kHeight, maxY = 0;
    for (auto [x, y] : ink) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_GT(maxY - minY, 2 * (maxX - minX)) << "ten letters stacked along y";
}

TEST_F(TextDraw, TheThreeDViewDrawsTextOnlyWhenForcedOrAllowed) {
    ViewCamera camera = Camera(ViewCamera::kMode3D, {0, -0.01, 6}, {0, 0, 0}, {0, 1, 0});
    renderer->SetTextAlways(false);
    BeginFrame(camera);
    renderer->DrawText3D(Vector3(-1, 0, 0), Vector3(0, 0, 0), kInk, 2, L"Hi", false, kFace, false, false);
    EXPECT_TRUE(InkPixels().empty());
    // A matrix that no measurement would give by chance, so any write to it shows.
    Matrix4 untouched = Matrix4::Translation(7, 7, 7), out = untouched;
    EXPECT_TRUE(IsEmptyBox(renderer->MeasureText3D(Vector3(0, 0, 0), Vector3(0, 0, 0), 1, L"Hi", false, -1, &out,
                                                   kFace, false, false)));
    EXPECT_EQ(out, untouched);
    renderer->DrawText3D(Vector3(-1, 0, 0), Vector3(0, 0, 0), kInk, 2, L"Hi", true, kFace, false, false);
    EXPECT_FALSE(InkPixels().empty()) << "forced";
    // A new frame clears the forced text, whose ink would otherwise satisfy the last check.
    BeginFrame(camera);
    renderer->SetTextAlways(true);
    renderer->DrawText3D(Vector3(-1, 0, 0), Vector3(0, 0, 0), kInk, 2, L"Hi", false, kFace, false, false);
    EXPECT_FALSE(InkPixels().empty()) << "with the text flag on";
}

TEST_F(TextDraw, CharactersOutsideTheCodePageDrawAQuestionMark) {
    // Each text gets a fresh frame and the same position, so the pixel lists can be compared
    // directly.
    auto inkOf = [&](const wchar_t* text) {
        BeginFrame(LowTopCamera());
        renderer->DrawText3D(Vector3(-1, -1, 0), Vector3(0, 0, 0), kInk, 3, text, false, kFace, false, false);
        return InkPixels();
    };
    auto acute = inkOf(L"\u00e9"), plain = inkOf(L"e"), omega = inkOf(L"\u03a9"), question = inkOf(L"?");
    EXPECT_GT(acute.size(), 20u);
    EXPECT_NE(acute, plain) << "é has its own glyph, the accent above the e";
    EXPECT_GT(GlyphOf(*renderer, 0xE9).ranges.Count(), 0);
    // The omega has no code in the table, so it must match the question mark pixel for pixel.
    EXPECT_EQ(omega, question);
    EXPECT_GT(question.size(), 10u);
}

TEST_F(Text, BoldIsMeasuredWiderThanRegular) {
    // The margin of 3 % demands a real difference in the advances, not just rounding.
    EXPECT_GT(Measure(*renderer, L"Width", -1, kFace, true).size.x, Measure(*renderer, L"Width").size.x * 1.03);
}

TEST_F(Text, AMissingFaceMeasuresAsItsSubstitute) {
    BoundingBox missing = Measure(*renderer, L"Subst", -1, L"No Such Face Anywhere 42");
    EXPECT_FALSE(IsEmptyBox(missing));
    // Five letters wider than one em rule out a substitute whose glyphs have no width.
    EXPECT_GT(missing.size.x, 1);
}

TEST_F(TextDraw, AMissingFaceDrawsWithItsSubstitute) {
    BeginFrame(LowTopCamera());
    renderer->DrawText3D(Vector3(-2, -1, 0), Vector3(0, 0, 0), kInk, 2, L"Sub", false, L"No Such Face Anywhere 42",
                         false, false);
    EXPECT_GT(InkPixels().size(), 30u);
}

TEST_F(Text, TheDefaultFontServesTextsWithoutAFace) {
    EXPECT_TRUE(IsEmptyBox(Measure(*renderer, L"Hi", -1, nullptr))) << "no default font yet";
    renderer->SelectFont(kFace, false, false);
    EXPECT_EQ(Measure(*renderer, L"Hi", -1, nullptr).size, Measure(*renderer, L"Hi").size);
    renderer->SelectFont(kFace, true, false);
    EXPECT_EQ(Measure(*renderer, L"Hi", -1, nullptr).size, Measure(*renderer, L"Hi", -1, kFace, true).size);
    // One entry for regular and one for bold: SelectFont and Measure share them, and the call
    // without a face added none.
    EXPECT_EQ(renderer->Fonts().Count(), 2) << "fonts are cached by face and style";
}

TEST(TextBeforeInit, NothingIsMeasured) {
    auto renderer = std::make_unique<SoftwareRenderer>();  // too large for the stack
    // Forced, so the text flag cannot be the reason for the empty box.
    EXPECT_TRUE(IsEmptyBox(renderer->MeasureText3D(Vector3(0, 0, 0), Vector3(0, 0, 0), 1, L"Hi", true, -1, nullptr,
                                                   kFace, false, false)));
    EXPECT_EQ(renderer->Fonts().Count(), 0);
}

TEST_F(TextDraw, WithoutATessellatorOnlyOutlineLoopsAreDrawn) {
    // Set before the first text, because the font's glyphs are built once and then cached.
    renderer->Fonts().SetTessellate(false);
    BeginFrame(LowTopCamera());
    DrawCentred(L"O");
    size_t loops = InkPixels().size();
    FontOutlines& font = FontOf(*renderer);
    for (int code : {'O', 'A', 'g'}) {
        const GlyphOutline& g = *font.glyphs[code];
        ASSERT_GT(g.ranges.Count(), 0);
        for (const GlyphRange& r : g.ranges) EXPECT_EQ(r.type, GlyphRange::kLineLoop) << "code " << code;
    }
    // The cached font would keep its line loops, so it must go before the next draw can build
    // filled glyphs.
    renderer->Fonts().Clear();
    renderer->Fonts().SetTessellate(true);
    BeginFrame(LowTopCamera());
    DrawCentred(L"O");
    EXPECT_GT(InkPixels().size(), loops + 10) << "the filled ring covers more than its two outlines";
}

// The area the triangles of a glyph cover, from their corners (em units squared).
double TriangleArea(const FontOutlines& font, const GlyphOutline& g) {
    double area = 0;
    auto cross = [&](int a, int b, int c) {
        const Vector2 &p = font.vertices[a], &q = font.vertices[b], &r = font.vertices[c];
        // Half the cross product. Neighbouring triangles of a strip turn in opposite directions,
        // so without the absolute value their areas would cancel out.
        return std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
    };
    // A range covers the font's vertices from first up to but not including end. Line loops add
    // nothing to the sum.
    for (const GlyphRange& r : g.ranges) {
        if (r.type == GlyphRange::kTriangles)
            for (int k = r.first; k + 2 < r.end; k += 3) area += cross(k, k + 1, k + 2);
        if (r.type == GlyphRange::kTriangleStrip)
            for (int k = r.first + 2; k < r.end; ++k) area += cross(k - 2, k - 1, k);
        if (r.type == GlyphRange::kTriangleFan)
            for (int k = r.first + 2; k < r.end; ++k) area += cross(r.first, k - 1, k);
    }
    return area;
}

struct ShapeCase {
    const char* name;
    std::vector<std::vector<Vector2>> contours;
    double area;  // under the odd winding rule, by hand
};

class CrossingContours : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CrossingContours, KeepTheirFill) {
    FontOutlines font(nullptr, false, false);
    RefPtr<GlyphOutline> glyph(new GlyphOutline());
    // The points go into the font's vertices and the pieces into the glyph's ranges, so the area
    // needs both.
    font.AddShape(*glyph, GetParam().contours, true);
    ASSERT_GT(glyph->ranges.Count(), 0);
    for (const GlyphRange& r : glyph->ranges) EXPECT_NE(r.type, GlyphRange::kLineLoop);
    EXPECT_NEAR(TriangleArea(font, *glyph), GetParam().area, 1e-9);
}

// By the odd rule the two squares give 1 + 1 - 2 × 0.5 = 1, and the hole gives 4 - 1 = 3. The bow
// tie's crossing is not among its input points, so the fill needs a vertex of its own there.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CrossingContours,
    ::testing::Values(
        // Two unit squares overlapping in a 0.5 × 1 strip: the strip is covered twice and so left out.
        ShapeCase{"OverlappingSquares", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.5, 0}, {1.5, 0}, {1.5, 1}, {0.5, 1}}}, 1.0},
        // A bow tie crossing itself at (0.5, 0.5): two triangles of area 1/4 each.
        ShapeCase{"BowTie", {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, 0.5},
        // A square with a square hole.
        ShapeCase{"Hole", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}, {1.5, 0.5}}}, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Outline buffers with sizes and counts that overrun the buffer: the walk reads only what is there.
std::vector<uint8_t> Buffer(std::initializer_list<uint32_t> words) {
    // Each word is stored lowest byte first, whatever the byte order of the machine.
    std::vector<uint8_t> b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
    return b;
}
// The type fills the low half and so comes first in the bytes: Record(1, 2) is 0x00020001.
uint32_t Record(uint16_t type, uint16_t count) { return uint32_t(type) | uint32_t(count) << 16; }
constexpr uint32_t kOne = 1024u << 16;  // one em in 16.16 at 1024 units per em

struct BufferCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<size_t> points;  // per contour
};

class OutlineBufferBounds : public ::testing::TestWithParam<BufferCase> {};

TEST_P(OutlineBufferBounds, ReadOnlyWhatTheBufferHolds) {
    const std::vector<uint8_t>& b = GetParam().bytes;
    // A copy of exactly the buffer's size, so that a read past it is caught by the sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[b.size() ? b.size() : 1]);
    // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
    // bytes.
    if (!b.empty()) std::memcpy(exact.get(), b.data(), b.size());
    std::vector<std::vector<Vector2>> contours = ReadOutlineContours(exact.get(), b.size(), 1024);
    // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(contours.size(), GetParam().points.size());
    for (size_t i = 0; i < contours.size(); ++i) EXPECT_EQ(contours[i].size(), GetParam().points[i]) << "contour " << i;
}

// A contour is a four-word header, whose last two words are the start point, followed by records.
// The start counts as a point, so a record of two gives 3. In CountPastTheBuffer the second point
// has only its x and is dropped, which leaves 2. In TwoContours 24 bytes are six words, so the
// second header begins at the seventh.
INSTANTIATE_TEST_SUITE_P(
    Buffers, OutlineBufferBounds,
    ::testing::Values(
        BufferCase{"Sound", Buffer({40, 24, 0, 0, Record(1, 2), kOne, 0, kOne, kOne}), {3}},
        BufferCase{"ContourLongerThanTheBuffer", Buffer({4000, 24, 0, 0, Record(1, 2), kOne, 0, kOne, kOne}), {3}},
        BufferCase{"CountPastTheContour", Buffer({40, 24, 0, 0, Record(1, 60000), kOne, 0, kOne, kOne}), {3}},
        BufferCase{"CountPastTheBuffer", Buffer({0xFFFFFFFF, 24, 0, 0, Record(2, 9), kOne, 0, kOne}), {2}},
        BufferCase{"SizeBelowTheHeader", Buffer({8, 24, 0, 0, Record(1, 1), 0, 0}), {}},
        BufferCase{"HeaderCutOff", Buffer({40, 24, 0}), {}},
        BufferCase{"CubicRecordSkipped", Buffer({48, 24, 0, 0, Record(3, 2), kOne, 0, kOne, kOne, Record(1, 0)}), {1}},
        BufferCase{"TwoContours", Buffer({24, 24, 0, 0, Record(1, 0), 0, 24, 24, kOne, kOne, Record(1, 0), 0}), {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
