// Measuring lines through linem_: the derived points and segments, the label, the handles, the types, the
// kept end of length and direction, and picking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nadrix.h"
#include "scene/HLineManager.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"

namespace {

// Fixture for tests that create a line through the linem_ calls and then look at the HLine behind
// its id, so that derived state such as segments, offset, ratio and heights can be checked beside
// what the calls return.
class Lines : public MarkScene {
protected:
    // Dereferences the result of GetLine without a check, so the id must belong to an existing
    // line.
    HLine& Line(int id) { return *static_cast<HLineManager*>(Sim().Scene().lines.Get())->GetLine(id); }
    // Reads a handle through the public call. The check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value, so a failed call is reported and the test
    // goes on.
    Vector2 Handle(int id, int handle) {
        Vector2 at;
        EXPECT_EQ(linem_GetHandlePosition(id, handle, &at.x, &at.y), 1);
        return at;
    }
};

TEST_F(Lines, ANewLineIsADimensionLineLabelledWithItsLengthOnFlatGround) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    ASSERT_EQ(id, 1);
    int type = -1;
    EXPECT_EQ(linem_GetType(id, &type), 1);
    EXPECT_EQ(type, 0);
    EXPECT_DOUBLE_EQ(linem_GetLength(id), 10);
    for (const Vector3& p : Line(id).Segments()) EXPECT_DOUBLE_EQ(p.z, 0.01) << "segments float 0.01 m up";
    for (const Vector3& p : {Line(id).GetA(), Line(id).GetB(), Line(id).GetL()}) EXPECT_DOUBLE_EQ(p.z, 0.01);

    MeasuringRenderer r;
    Sim().Scene().lines->DrawAll(&r);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text, L"10.000 m");
    // The label point (5, 0) moved by (0.25, 0.25) in the line's frame, at the label point's height.
    ExpectVectorNear(r.texts[0].position, Vector3(5.25, 0.25, 0.01), 1e-12, "label");
    ExpectVectorNear(r.texts[0].color, g_theme.GetFontColor(), 0, "label colour");
}

// Dragging the label handle: the handle follows the cursor, and its offset and ratio say where.
struct LabelDrag {
    Vector2 to;
    // The offset is positive to the right of the direction from A to B: on a line along +x, (5,
    // -2) gives 2. Between the ends the ratio is a fraction, 5 / 10 = 0.5. Outside them it counts
    // metres: 3 m before the start gives -3, and 2 m past the end gives 1 + 2 = 3, not 1.2.
    double offset, ratio;
    int segments;
};

class LabelHandle : public Lines, public ::testing::WithParamInterface<LabelDrag> {};

TEST_P(LabelHandle, SetsTheOffsetToTheRightAndTheRatioAlongTheLine) {
    const LabelDrag& c = GetParam();
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Handle 3 is the label handle. The last argument, 0, leaves snapping off, so the cursor
    // position is taken as it is.
    ASSERT_EQ(linem_SetHandlePosition(id, 3, c.to.x, c.to.y, 0), 1);
    EXPECT_NEAR(Line(id).offset, c.offset, 1e-12);
    EXPECT_NEAR(Line(id).ratio, c.ratio, 1e-12);
    ExpectVectorNear(Handle(id, 3), c.to, 1e-12, "the label handle stays under the cursor");
    // Segments() stores two points for each segment, so 14 points make 7 segments.
    EXPECT_EQ(Line(id).Segments().Count() / 2, c.segments);
}

// The first two drags stay between the ends, one on each side of the line. The last two go past an
// end, which adds one segment from the nearer offset point to the label and makes 8 of the usual
// 7.
INSTANTIATE_TEST_SUITE_P(Drags, LabelHandle,
                         ::testing::Values(LabelDrag{{5, -2}, 2, 0.5, 7}, LabelDrag{{5, 2}, -2, 0.5, 7},
                                           LabelDrag{{-3, 1}, -1, -3, 8}, LabelDrag{{12, 0}, 0, 3, 8}));

TEST_F(Lines, ACursorPastTheStartContinuesTheLineToTheLabel) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // One metre to the left of the line gives offset -1, which puts C at (0, 1), and the label
    // lies 3 m before it.
    linem_SetHandlePosition(id, 3, -3, 1, 0);
    const Array<Vector3>& s = Line(id).Segments();
    // The last segment runs from the offset start C to the label point.
    ExpectVectorNear(s[s.Count() - 2], Vector3(0, 1, 0.01), 1e-12, "C");
    ExpectVectorNear(s[s.Count() - 1], Vector3(-3, 1, 0.01), 1e-12, "L");
}

TEST_F(Lines, EachTypeHasItsSegmentsAndTheTypeWrapsModuloFour) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Type 0 has two extension lines, the line and two strokes for each of two arrowheads: 2 + 1 +
    // 4 = 7. Types 1 and 2 have the line and one arrowhead, 1 + 2 = 3, and type 3 has the line
    // alone.
    const int expected[4] = {7, 3, 3, 1};  // extension lines, the line, arrowheads at C and D
    for (int type = 0; type < 4; ++type) {
        ASSERT_EQ(linem_SetType(id, type), 1);
        EXPECT_EQ(Line(id).Segments().Count() / 2, expected[type]) << "type " << type;
    }
    // Negative types must land in 0 to 3 as well. The C++ remainder keeps the sign, -6 % 4 = -2,
    // so a plain % is not enough: -2 + 4 = 2.
    for (auto [set, got] : {std::pair{6, 2}, {-1, 3}, {4, 0}, {-6, 2}}) {
        linem_SetType(id, set);
        // Starts outside the range 0 to 3, so a call that writes nothing cannot pass for a valid
        // type.
        int type = -9;
        linem_GetType(id, &type);
        EXPECT_EQ(type, got) << "SetType " << set;
    }
}

TEST_F(Lines, ArrowheadsPointAtTheirEnds) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Type 2 has its arrowhead at the end D, so the strokes follow directly after the first pair
    // of points.
    linem_SetType(id, 2);
    const Array<Vector3>& s = Line(id).Segments();
    // (C, D), then two strokes ending at D that start 0.3 m back and 0.15 m to either side.
    ExpectVectorNear(s[2], Vector3(9.7, 0.15, 0.01), 1e-12, "left stroke");
    ExpectVectorNear(s[4], Vector3(9.7, -0.15, 0.01), 1e-12, "right stroke");
    ExpectVectorNear(s[3], Vector3(10, 0, 0.01), 1e-12, "tip");
}

TEST_F(Lines, LengthAndOrientationKeepTheEndTheTypeNames) {
    int arrowAtStart = linem_AddLine(-1, 0, 0, 10, 0);
    // Type 1 has its arrowhead at the start, and the start is the fixed point when the length
    // changes.
    linem_SetType(arrowAtStart, 1);
    ASSERT_EQ(linem_SetLength(arrowAtStart, 5), 1);
    ExpectVectorNear(Handle(arrowAtStart, 1), Vector2(0, 0), 0, "the start is kept");
    ExpectVectorNear(Handle(arrowAtStart, 2), Vector2(5, 0), 1e-12, "the end moves");

    int arrowAtEnd = linem_AddLine(-1, 0, 0, 10, 0);
    // Type 2 mirrors this: the end stays at (10, 0) and the start is pulled in to 10 - 5 = 5.
    linem_SetType(arrowAtEnd, 2);
    linem_SetLength(arrowAtEnd, 5);
    ExpectVectorNear(Handle(arrowAtEnd, 1), Vector2(5, 0), 1e-12, "the start moves");
    ExpectVectorNear(Handle(arrowAtEnd, 2), Vector2(10, 0), 0, "the end is kept");

    int plain = linem_AddLine(-1, 0, 0, 0, 10);
    // Type 3 keeps the end too, although it has no arrowheads. The end is (0, 10) and the start
    // lies straight below it, hence the angle of -90 degrees.
    linem_SetType(plain, 3);
    double angle = 0;
    ASSERT_EQ(linem_GetOrientation(plain, &angle), 1);
    EXPECT_DOUBLE_EQ(angle, -M_PI / 2) << "measured from the end towards the start";
    // The length of 10 survives the turn: from the end (0, 10), 10 m along angle 0 leads to (10,
    // 10).
    linem_SetOrientation(plain, 0);
    ExpectVectorNear(Handle(plain, 1), Vector2(10, 10), 1e-12, "the start turns about the end");

    // Coinciding ends give no direction to scale along. The new line has type 0, which keeps the
    // start, so the end goes to 2 + 3 = 5 in x.
    int point = linem_AddLine(-1, 2, 2, 2, 2);
    linem_SetLength(point, 3);
    ExpectVectorNear(Handle(point, 2), Vector2(5, 2), 1e-12, "coinciding ends lay the line along +x");
}

TEST_F(Lines, HandleZeroMovesTheWholeLineAndSnapTurnsAnEnd) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Handle 0 is the start taken as a grip for the whole line: moving it by (1, 1) shifts both
    // ends and leaves length and direction as they were.
    linem_SetHandlePosition(id, 0, 1, 1, 0);
    ExpectVectorNear(Handle(id, 2), Vector2(11, 1), 1e-12, "the end moves along");
    // 10 m from the start at 44 degrees snaps to 45 degrees.
    linem_SetHandlePosition(id, 2, 1 + 10 * std::cos(0.768), 1 + 10 * std::sin(0.768), 1);
    // The distance of 10 m from the moved start (1, 1) is kept and the angle alone is rounded.
    ExpectVectorNear(Handle(id, 2), Vector2(1 + 10 * std::sqrt(0.5), 1 + 10 * std::sqrt(0.5)), 1e-9, "snapped");
    linem_SetHandlePosition(id, 9, 50, 50, 0);
    ExpectVectorNear(Handle(id, 9), Vector2(1, 1), 0, "other handles read the start and move nothing");
}

TEST_F(Lines, ATextReplacesTheDistanceAndOtherTypesShowOnlyATextLabel) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Longer than the limit, so the comparison below shows that the label text is cut to its first
    // 261 characters.
    std::wstring longText(300, L'y');
    linem_SetText(id, longText.c_str());
    const wchar_t* text = nullptr;
    ASSERT_EQ(linem_GetText(id, &text), 1);
    EXPECT_EQ(std::wstring(text), longText.substr(0, 261));
    // A null text removes the label text. Type 0 would then go back to showing its distance, while
    // type 2 has nothing left to show.
    linem_SetText(id, nullptr);
    linem_SetType(id, 2);
    MeasuringRenderer r;
    EXPECT_TRUE(Line(id).GetLabelGeometry(&r, nullptr).IsEmpty()) << "type 2 with no text has no label";
    Sim().Scene().lines->DrawAll(&r);
    EXPECT_TRUE(r.texts.empty());
    ExpectVectorNear(Handle(id, 3), Vector2(0, 0), 0, "type 2's label handle is the start");
}

TEST_F(Lines, PickingFindsHandlesTheLabelAndTheBody) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Puts the dimension line at y = -2, apart from the line between the points, so that hits on
    // the body, the label and the handles can be told apart.
    linem_SetHandlePosition(id, 3, 5, -2, 0);
    ViewCamera camera = TopCamera(5, 0);
    MeasuringRenderer r;
    const HLine& line = Line(id);
    // HitTest works in pixels, so each world point is projected first. It answers 1 for the start,
    // 2 for the end, 3 for the label handle or the label text, 0 for the body and -1 for a miss.
    auto hit = [&](Vector3 p) {
        Vector2 px = PixelOf(camera, p);
        return line.HitTest(&r, px.x, px.y, camera);
    };
    EXPECT_EQ(hit({0, 0, 0}), 1);
    EXPECT_EQ(hit({10, 0, 0}), 2);
    EXPECT_EQ(hit({5, -2, 0}), 3);
    // The label "10.000 m" (8 characters x 0.6 x 0.5 m) stands from (5.25, -1.75) along +x.
    EXPECT_EQ(hit({6.5, -1.5, 0}), 3);
    EXPECT_EQ(hit({2, -1, 0}), 0) << "inside the quadrilateral of the points and the offset points";
    EXPECT_EQ(hit({2, 1, 0}), -1);
    // The rectangle grows from this corner to the right and down the screen, towards smaller y,
    // and so reaches the dimension line at y = -2.
    Vector2 corner = PixelOf(camera, {1.5, -1.5, 0});
    EXPECT_TRUE(line.TestOverlap(&r, corner.x, corner.y, 20, 20, camera)) << "the rectangle holds a stretch of the dimension line";
    Vector2 between = PixelOf(camera, {1.5, 0.5, 0});
    EXPECT_FALSE(line.TestOverlap(&r, between.x, between.y, 20, 20, camera)) << "p0-p1 itself is not drawn";
    Vector2 away = PixelOf(camera, {2, 3, 0});
    EXPECT_FALSE(line.TestOverlap(&r, away.x, away.y, 10, 10, camera));
}

TEST_F(Lines, ExtentsSpanThePointsTheOffsetPointsAndTheLabel) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Offset 2 and a label 2 m past the end give the corner (12, -2), so the box runs from 0 to 12
    // in x and from -2 to 0 in y. No renderer is passed below, and the box ends at the label point
    // without the width of the text. The height stays 0, although the line floats at 0.01.
    linem_SetHandlePosition(id, 3, 12, -2, 0);
    BoundingBox box = Sim().Scene().lines->GetExtents(nullptr, false);
    ExpectVectorNear(box.centre, Vector3(6, -1, 0), 1e-12, "centre");
    ExpectVectorNear(box.size, Vector3(12, 2, 0), 1e-12, "size");
}

TEST_F(Lines, ALineAcrossASlopeIsSplitAtItsOutlineAndLaidOnIt) {
    AddFlatSlope(Sim(), {4, -5}, {6, 5}, 1);
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    // Type 3 has no extension lines or arrowheads, so each pair of points counted here is a piece
    // of the line itself.
    linem_SetType(id, 3);
    const Array<Vector3>& s = Line(id).Segments();
    ASSERT_EQ(s.Count(), 6) << "three pieces: before, over and after the slope";
    for (int i = 0; i < s.Count(); i += 2) {
        // Pieces meet at x = 4 and x = 6 with different heights on either side, so the middle of a
        // piece (2, 5 or 8) decides which height to expect, not its end points.
        double middle = (s[i].x + s[i + 1].x) / 2;
        double expected = middle > 4 && middle < 6 ? 1.01 : 0.01;
        EXPECT_NEAR(s[i].z, expected, 1e-12) << "piece around x = " << middle;
        EXPECT_NEAR(s[i + 1].z, expected, 1e-12) << "piece around x = " << middle;
    }
}

TEST_F(Lines, ASelectedLineShowsItsPointsAndLabelInTheSelectionColour) {
    int id = linem_AddLine(-1, 0, 0, 10, 0);
    linem_Select(id);
    MeasuringRenderer r;
    Sim().Scene().lines->DrawAll(&r);
    ASSERT_EQ(r.points.size(), 3u) << "A, B and L";
    ExpectVectorNear(r.points[2].position, Vector3(5, 0, 0.01), 1e-12, "L");
    ASSERT_EQ(r.texts.size(), 1u);
    ExpectVectorNear(r.texts[0].color, g_theme.GetSelectionColor(), 0, "label colour");
    EXPECT_EQ(int(r.lines.size()), 7) << "every segment drawn";
    Sim().SetPlaying(true);
    // Drops the records of the first draw; otherwise its three points would still be there for the
    // check below.
    r.ClearRecords();
    Sim().Scene().lines->DrawAll(&r);
    EXPECT_TRUE(r.points.empty()) << "no handles while playing";
    // Switches playing off again, so that the state does not outlast this test.
    Sim().SetPlaying(false);
}

}  // namespace
