// Ground polygons: areas and strips, dashes and their floors, strip outlines and their joints, the slope
// plane, handles, hit tests, extents and paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"
#include "tests/scene/GroundScene.h"
#include "tests/support/GeometryExpect.h"
#include "views/Theme.h"

namespace {

// The absolute value makes the result independent of whether the part's outline runs clockwise or
// counterclockwise.
double PartArea(const Poly& poly, int index) {
    const Array<Vector2>& part = poly.GetPart(index);
    return std::fabs(SignedArea(part.Data(), part.Count()));
}

// Where a dash part starts along the x axis: the smallest x of its outline.
double PartStartX(const Poly& poly, int index) {
    // Needs a part with at least one point. An index out of range gives an empty part, so callers
    // check the part count first.
    const Array<Vector2>& part = poly.GetPart(index);
    double x = part[0].x;
    for (const Vector2& p : part) x = std::min(x, p.x);
    return x;
}

struct DashCase {
    const char* name;
    double length, dash, gap;
    std::vector<double> expectedStarts;  // in storage order
};

class DashedStrips : public ::testing::TestWithParam<DashCase> {};

// Parts start at every multiple of dash + gap that lies below the length. For 10 m with a period
// of 2 m those are 0, 2, 4, 6 and 8, since 10 is no longer below 10. Index 0 holds the last of
// them, so the expected lists run downwards.
TEST_P(DashedStrips, HaveOnePartPerPeriodStartBelowTheLengthStoredFromTheLast) {
    const DashCase& c = GetParam();
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {c.length, 0}}, false);
    poly.SetParams(false, 0.2, c.dash, c.gap);
    ASSERT_EQ(poly.GetPartCount(), int(c.expectedStarts.size()));
    // The sizes array has to stay in step with the number of parts, one entry for each.
    ASSERT_EQ(poly.partSizes.Count(), int(c.expectedStarts.size()));
    for (int i = 0; i < poly.GetPartCount(); ++i)
        EXPECT_NEAR(PartStartX(poly, i), c.expectedStarts[i], 1e-12) << "part " << i;
}

// A remainder is enough for a part: at 9 m the start at 8 still counts. In the floor case the
// second period ends exactly at 2.6, so no third part starts there. The last argument names each
// case in the test output, and googletest needs those names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DashedStrips,
    ::testing::Values(DashCase{"TenMetresDashOneGapOne", 10, 1, 1, {8, 6, 4, 2, 0}},
                      DashCase{"EightMetres", 8, 1, 1, {6, 4, 2, 0}},
                      DashCase{"RemainderStartsAPart", 9, 1, 1, {8, 6, 4, 2, 0}},
                      // dash 0.1 acts as 0.3: the period is 1.3
                      DashCase{"DashFloor", 2.6, 0.1, 1, {1.3, 0}},
                      DashCase{"DashZeroIsSolid", 10, 0, 1, {0}},
                      DashCase{"ShorterThanOnePeriodIsOnePart", 1.5, 1, 1, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolyDashes, ADashOfOneMetreSpansOneMetreOfTheLine) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {10, 0}}, false);
    poly.SetParams(false, 0.2, 1, 1);
    // Part 4 in storage order is the first dash, x in [0, 1], 0.2 wide.
    EXPECT_NEAR(PartArea(poly, 4), 1 * 0.2, 1e-12);
}

TEST(PolyDashes, ADashRunningPastACornerFollowsTheBend) {
    GroundScene scene;
    // 1.5 m then a bend: the first dash of 2 m ends 0.5 m up the second leg.
    Poly& poly = scene.AddPolygon({{0, 0}, {1.5, 0}, {1.5, 5}}, false);
    poly.SetParams(false, 0.2, 2, 1);
    // The line is 1.5 + 5 = 6.5 m long and the period is 3 m. Storage runs from the last dash, so
    // the first one is part 2.
    ASSERT_EQ(poly.GetPartCount(), 3);  // starts at 0, 3, 6 below 6.5
    // Emptied before the part is read, so the outline checked below cannot come from what the
    // manager's line still held.
    scene.Polys().partLine.SetSize(0, false);
    const Array<Vector2>& first = poly.GetPart(2);
    double maxY = -1;
    for (const Vector2& p : first) maxY = std::max(maxY, p.y);
    // Of the 2 m dash, 1.5 m are used up before the corner, which leaves 0.5 m on the vertical
    // leg.
    EXPECT_NEAR(maxY, 0.5, 1e-12);
}

TEST(PolyDashes, AHugeOrNaNLengthGivesABoundedNumberOfParts) {
    GroundScene scene;
    Poly& huge = scene.AddPolygon({{0, 0}, {1e300, 0}}, false);
    // The period is 0.3 + 0.1 = 0.4 m, the shortest that the dash floor and the lower bound of the
    // gap allow. The count for 1e300 m would not fit an int, so it has to be limited before it is
    // used as one.
    huge.SetParams(false, 0.2, 0.3, 0.1);
    EXPECT_EQ(huge.GetPartCount(), Poly::kMaxParts);
    Poly& nan = scene.AddPolygon({{0, 0}, {NAN, 0}}, false);
    nan.SetParams(false, 0.2, 1, 1);
    // A NaN length gives no usable count, and the polygon falls back to a single part.
    EXPECT_EQ(nan.GetPartCount(), 1);
}

TEST(PolyParams, ClampAndNaNTakesTheLowerBound) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {10, 0}}, false);
    struct Case {
        double width, dash, gap, expectedWidth, expectedDash, expectedGap;
    } cases[] = {
        {1, 1, 0.05, 1, 1, 0.1},       // gap 0.05 is stored as 0.1
        {0, -1, 0, 0.01, 0, 0.1},      // at or below the lower bounds
        {31, 11, 12, 30, 10, 10},      // at or above the upper bounds
        {NAN, NAN, NAN, 0.01, 0, 0.1}, // NaN is neither: it takes the lower bound
    };
    // All rows go through the same polygon, so each also shows that nothing of the previous row's
    // values remains. The comparison is exact because a stored value is either the input or a
    // bound.
    for (const Case& c : cases) {
        poly.SetParams(false, c.width, c.dash, c.gap);
        EXPECT_EQ(poly.width, c.expectedWidth);
        EXPECT_EQ(poly.dash, c.expectedDash);
        EXPECT_EQ(poly.gap, c.expectedGap);
    }
}

// An area needs three points. With two, the closed flag does not turn the polygon into an area,
// and the strip covers the segment once, not there and back: 5 * 0.2 = 1.
TEST(PolyParts, AClosedTriangleIsOneAreaAndAClosedSegmentAStrip) {
    GroundScene scene;
    Poly& triangle = scene.AddPolygon({{0, 0}, {4, 0}, {0, 3}}, true);
    EXPECT_TRUE(triangle.IsArea());
    ASSERT_EQ(triangle.GetPartCount(), 1);
    EXPECT_NEAR(PartArea(triangle, 0), 6, 1e-12);
    Poly& segment = scene.AddPolygon({{0, 0}, {5, 0}}, true);
    EXPECT_FALSE(segment.IsArea());
    ASSERT_EQ(segment.GetPartCount(), 1);
    EXPECT_NEAR(PartArea(segment, 0), 5 * 0.2, 1e-12) << "a strip 0.2 wide around the segment";
}

// The line runs from (1, 1) to (4, 5), a 3-4-5 triangle, so its length is exactly 5 and the area
// 10. Being oblique, it also checks that the width is measured across the line and not along an
// axis.
TEST(PolyParts, AStraightStripHasAreaWidthTimesLength) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{1, 1}, {4, 5}}, false);
    poly.SetParams(false, 2, 0, 1);
    EXPECT_NEAR(PartArea(poly, 0), 2 * 5, 1e-12);
}

TEST(PolyParts, AnLBendJoinsTheInnerSideAndBevelsTheOuterCorner) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {10, 0}, {10, 10}}, false);
    // The outer corner would be (10.5, -0.5); the bevel cuts from (10, -0.5) to (10.5, 0) and
    // removes 0.5 * 0.5 / 2 = 0.125. That leaves 19.875.
    poly.SetParams(false, 1, 0, 1);
    // Two rectangles 10.5 x 1 and 1 x 9.5, less the bevelled corner triangle of legs 0.5.
    EXPECT_NEAR(PartArea(poly, 0), 10.5 + 9.5 - 0.125, 1e-12);
}

TEST(PolyParts, OutOfRangePartIsEmpty) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {4, 0}, {0, 3}}, true);
    // Index 1 is the first one past the single part of an area.
    EXPECT_EQ(poly.GetPart(1).Count(), 0);
    EXPECT_EQ(poly.GetPart(-1).Count(), 0);
}

struct SlopeCase {
    const char* name;
    double psi;
    double expectedAt0, expectedAt10;
};

class SlopePlanes : public ::testing::TestWithParam<SlopeCase> {};

// With phi = 0 the height is 1 + x * tan(psi), whatever y is. The reference point stays at x = 0
// for a falling slope too, where the height at x = 10 is 1 - 1.0033 = -0.0033; it does not move to
// the lower or higher end.
TEST_P(SlopePlanes, StandAtZOnTheRearmostPointAlongPhi) {
    const SlopeCase& c = GetParam();
    GroundScene scene;
    Poly& poly = scene.AddSlope({0, 0}, {10, 4}, 0, c.psi, 1);
    EXPECT_NEAR(poly.HeightAt(0, 2), c.expectedAt0, 1e-12);
    EXPECT_NEAR(poly.HeightAt(10, 2), c.expectedAt10, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlopePlanes,
                         ::testing::Values(SlopeCase{"Flat", 0, 1, 1},
                                           SlopeCase{"Rising", 0.1, 1, 1 + 10 * std::tan(0.1)},
                                           SlopeCase{"Falling", -0.1, 1, 1 - 10 * std::tan(0.1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolyHandles, MovePointsAndTheWholePolygon) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {4, 0}, {0, 3}}, true);
    // Handle n moves outline point n - 1, while handle 0 stands for the whole polygon. The
    // triangle then has legs 6 and 3, so its area is 9.
    poly.SetHandlePosition(2, 6, 0, false);
    EXPECT_EQ(poly.outline[1], Vector2(6, 0));
    EXPECT_NEAR(PartArea(poly, 0), 9, 1e-12) << "the part follows the point";
    // Handle 0 puts the first point on the target and shifts the others by the same amount: (6, 0)
    // becomes (16, 10) and (0, 3) becomes (10, 13). The bounds have to follow as well.
    poly.SetHandlePosition(0, 10, 10, false);
    EXPECT_EQ(poly.outline[0], Vector2(10, 10));
    EXPECT_EQ(poly.outline[1], Vector2(16, 10));
    EXPECT_EQ(poly.boundsMin, Vector2(10, 10));
    double x = -1, y = -1;
    poly.GetHandlePosition(4, &x, &y);  // count + 1: nothing written
    EXPECT_EQ(x, -1);
    poly.GetHandlePosition(3, &x, &y);
    EXPECT_EQ(Vector2(x, y), Vector2(10, 13));
    // A handle number beyond the points changes nothing, as the next check shows.
    poly.SetHandlePosition(9, 1, 1, false);
    EXPECT_EQ(poly.outline[0], Vector2(10, 10));
}

TEST(PolyHandles, SnapTheDirectionFromThePrecedingPoint) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {4, 0}, {0, 3}}, false);
    // From point 1 at (4, 0), (9, 0.2) is snapped onto the x axis at the same distance.
    poly.SetHandlePosition(3, 9, 0.2, true);
    // The offset (5, 0.2) is about 2.3 degrees off the axis. Snapping turns it but keeps its
    // length of 5.004, so the point lands at x = 9.004 and not at 9.
    ExpectVectorNear(poly.outline[2], Vector2(4 + std::hypot(5, 0.2), 0), 1e-9);
}

TEST(PolyHandles, HandleZeroOnAnEmptyPolygonRunsTheUpdate) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({}, false);
    // There is no first point to measure a shift from, so the outline must stay empty; even so,
    // one part exists after the update.
    poly.SetHandlePosition(0, 3, 3, false);
    EXPECT_EQ(poly.outline.Count(), 0);
    EXPECT_EQ(poly.GetPartCount(), 1);
    double x = -1;
    // Either output may be null, and without a point the other one is left untouched.
    poly.GetHandlePosition(0, &x, nullptr);
    EXPECT_EQ(x, -1);
}

TEST(PolyPoints, SettingPastTheEndGrowsWithZeros) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({}, false);
    // Index 5 on an empty outline makes six points: five zeros and the one that was set.
    EXPECT_TRUE(poly.SetPoint(5, 2, 3));
    ASSERT_EQ(poly.outline.Count(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(poly.outline[i], Vector2(0, 0));
    EXPECT_EQ(poly.outline[5], Vector2(2, 3));
    EXPECT_FALSE(poly.SetPoint(-1, 0, 0));
    EXPECT_FALSE(poly.SetPoint(Poly::kMaxPoints, 0, 0));
    EXPECT_FALSE(poly.SetPoint(INT_MAX, 0, 0)) << "no host index asks for gigabytes of points";
    // The refused calls must not have grown the outline before they failed.
    EXPECT_EQ(poly.outline.Count(), 6);
    EXPECT_TRUE(poly.SetPoint(Poly::kMaxPoints - 1, 1, 1));
    EXPECT_EQ(poly.outline.Count(), Poly::kMaxPoints);
}

// A top view looking down on the origin from 15 m: the window centre is the ground origin.
ViewCamera TopCamera() {
    ViewCamera camera(ViewCamera::kModeTopView);
    camera.SetViewport(Viewport(0, 0, 800, 600, 0.1, 1000), kPi / 3);
    camera.Reset();
    return camera;
}

// The window point of a ground point.
Vector2 WindowPoint(const ViewCamera& camera, const Vector3& p) {
    Vector4 h = Matrix4::Transform(p, camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

TEST(PolyHitTest, AnswersTheHandleThenTheInsideThenNothing) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, true);
    const ViewCamera camera = TopCamera();
    const Vector2 corner = WindowPoint(camera, Vector3(2, 2, 0));
    // The corner (2, 2) is outline[2], hence handle 3. It wins over the inside, which answers 0,
    // the number of the handle that moves the whole polygon; a miss is -1.
    EXPECT_EQ(poly.HitTest(nullptr, corner.x, corner.y, camera), 3);
    const Vector2 inside = WindowPoint(camera, Vector3(0.5, 0.3, 0));
    EXPECT_EQ(poly.HitTest(nullptr, inside.x, inside.y, camera), 0);
    const Vector2 outside = WindowPoint(camera, Vector3(3, 0, 0));
    EXPECT_EQ(poly.HitTest(nullptr, outside.x, outside.y, camera), -1);
    // A 6 x 6 pixel rectangle centred on the corner. The one below starts 50 pixels further right
    // than a point that is already 1 m outside the polygon.
    EXPECT_TRUE(poly.TestOverlap(nullptr, corner.x - 3, corner.y - 3, 6, 6, camera));
    EXPECT_FALSE(poly.TestOverlap(nullptr, outside.x + 50, outside.y - 3, 6, 6, camera));
}

TEST(PolyManagerPaths, TakeTheLastPolygonUnderTheSquareClosedBack) {
    GroundScene scene;
    scene.AddPolygon({{-2, -2}, {2, -2}, {2, 2}}, true);
    Poly& later = scene.AddPolygon({{-2, -2}, {0, 3}}, false);
    const ViewCamera camera = TopCamera();
    Array<Vector2> path;
    const Vector2 shared = WindowPoint(camera, Vector3(-2, -2, 0));
    // Both polygons have a point at (-2, -2), so only their order decides which one is taken.
    ASSERT_TRUE(scene.Polys().BuildPath(shared.x, shared.y, camera, path));
    EXPECT_EQ(path.Count(), 2) << "the later, open polygon";
    // A disabled polygon is passed over, which brings up the one below it.
    later.enabled = 0;
    ASSERT_TRUE(scene.Polys().BuildPath(shared.x, shared.y, camera, path));
    ASSERT_EQ(path.Count(), 4) << "the closed one, with its first point again";
    EXPECT_EQ(path[3], path[0]);
    // Pixel (5, 5) is in the window's corner, about 11 m left of the origin and far from both
    // polygons. The path of the previous call must be cleared, not kept.
    EXPECT_FALSE(scene.Polys().BuildPath(5, 5, camera, path));
    EXPECT_EQ(path.Count(), 0);
}

TEST(PolyManagerExtents, SkipPolygonsWithoutSlopeOrFrictionWhenAsked) {
    GroundScene scene;
    scene.AddPolygon({{0, 0}, {2, 0}, {2, 2}}, true);
    scene.AddSlope({5, 5}, {6, 7}, 0, 0, 0);
    // The box is given as centre and size: the union runs from (0, 0) to (6, 7), so its centre is
    // (3, 3.5). With the second flag set only the slope from (5, 5) to (6, 7) counts.
    EXPECT_EQ(scene.Polys().GetExtents(false, false), BoundingBox(Vector3(3, 3.5, 0), Vector3(6, 7, 0)));
    EXPECT_EQ(scene.Polys().GetExtents(false, true), BoundingBox(Vector3(5.5, 6, 0), Vector3(1, 2, 0)));
}

}  // namespace

namespace {

TEST(PolyDrawing, PartsFaintUnlessSelectedOrSlopedAndTheSelectionShowsHandlesAndTheLiftedParts) {
    GroundScene scene;
    Poly& poly = scene.AddPolygon({{0, 0}, {10, 0}, {10, 10}}, true);
    CapturingRenderer r;
    poly.Draw(&r, 0);
    ASSERT_EQ(r.lines.size(), 3u) << "one closed loop";
    EXPECT_NEAR(r.lines[0].color.w, 0.25 * g_theme.GetForegroundColor().w, 1e-12);
    EXPECT_EQ(r.lines[0].a.z, 0.01);
    EXPECT_TRUE(r.texts.empty()) << "no label without slope or friction";
    r.ClearRecords();
    poly.selected = 1;
    poly.SetSlopeParams(true, 0, 0.1, 2);
    poly.Draw(&r, 0);
    // The part, the part lifted onto the slope, and the outline in the selection colour.
    ASSERT_EQ(r.lines.size(), 9u);
    EXPECT_NEAR(r.lines[4].a.z, 2 + 10 * std::tan(0.1), 1e-12) << "the lifted loop's second corner at x = 10";
    EXPECT_EQ(r.lines[8].color, g_theme.GetSelectionColor());
    EXPECT_EQ(r.CountCalls("DrawPoint"), 3);
    ASSERT_EQ(r.texts.size(), 1u);
    r.ClearRecords();
    // The labels are emptied separately, so the one counted after the next draw can only come from
    // that draw.
    r.texts.clear();
    scene.simulation->SetPlaying(true);
    poly.Draw(&r, 0);
    EXPECT_TRUE(r.lines.empty()) << "only the label while playing";
    EXPECT_EQ(r.texts.size(), 1u);
}

}  // namespace

namespace {

TEST(PolyManagerPasses, TheSelectionPassIsHiddenWhilePlayingAndDrawAllShowsTheLabels) {
    GroundScene scene;
    Poly& poly = scene.AddSlope({0, 0}, {2, 2}, 0, 0, 0);
    poly.selected = 1;
    scene.simulation->SetPlaying(true);
    CapturingRenderer r;
    scene.Polys().DrawSelected(&r);
    EXPECT_TRUE(r.texts.empty());
    // The records are not cleared between the passes, so a total of one label means that DrawAll
    // alone drew it.
    scene.Polys().DrawAll(&r);
    EXPECT_EQ(r.texts.size(), 1u);
}

}  // namespace
