// The screen points: their line vertices by mode, snapping, their projection into a window (points
// behind the eye left out, segments clipped to the window) and their drawing as the screen path.
#include <cmath>

#include "support/GeometryExpect.h"
#include "tests/views/PaintScenes.h"
#include "scene/BSplinePolyline.h"
#include "views/ScreenPoints.h"

namespace {

// Works on the process-wide g_screenPoints, so each test starts and ends with it emptied. The
// usual path is Add or Set, which rebuild lineVertices, then ProjectPoints or ProjectLines, which
// fill the projected arrays, then the GetProjected calls, which read them by index. The camera
// `top` hangs 30 m above the origin with a 60 degree field, so the origin lands at pixel (160,
// 120) of the 320 x 240 window.
class ScreenPointsTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        g_screenPoints.Clear();
        // Clear leaves the projected arrays alone, so they are emptied by hand. Otherwise a
        // projection made by an earlier test would still be answered.
        g_screenPoints.projectedPoints.SetSize(0, false);
        g_screenPoints.projectedLineEnds.SetSize(0, false);
        top.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
        top.SetEyeTargetUp(Vector3(0, 0, 30), Vector3(0, 0, 0), Vector3(0, 1, 0));
    }
    void TearDown() override {
        g_screenPoints.Clear();
        PaintTest::TearDown();
    }
    // A reference, not a copy: DrawScreenPath and the paint take no points as arguments and must
    // see the ones added here.
    ScreenPoints& s = g_screenPoints;
    ViewCamera top{ViewCamera::kModeTopView};
};

// The expected vertices are given as indices into `points`: {0, 1, 1, 2} stands for the segments
// 0-1 and 1-2, with the shared middle point stored twice.
struct ModeCase {
    const char* name;
    int mode;
    std::vector<Vector3> points;
    std::vector<int> vertices;  // the point each line vertex repeats
};

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LineModes : public ScreenPointsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LineModes, BuildTheLineVerticesFromThePoints) {
    const ModeCase& c = GetParam();
    for (const Vector3& p : c.points) s.Add(p, c.mode, false);
    ASSERT_EQ(s.lineVertices.Count(), int(c.vertices.size()));
    for (size_t k = 0; k < c.vertices.size(); ++k)
        EXPECT_EQ(s.lineVertices[int(k)], c.points[size_t(c.vertices[k])]) << "vertex " << k;
    renderer.ClearRecords();
    DrawScreenPath(&renderer);
    // Two vertices make one line and the division drops a lone one: a single point gives 1 / 2 = 0
    // lines but is still drawn as a point.
    EXPECT_EQ(renderer.CountCalls("DrawLine"), int(c.vertices.size()) / 2);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), int(c.points.size()));
    // Required of the cases without a segment too, so the path's colour has to be set whether or
    // not a line follows.
    ASSERT_FALSE(renderer.lineColors.empty());
    EXPECT_EQ(renderer.lineColors[0], g_theme.GetSelectionColor());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LineModes,
    ::testing::Values(ModeCase{"StraightOnePointIsOneUnpairedVertex", 0, {{1, 2, 0}}, {0}},
                      ModeCase{"StraightThreePointsAreTwoSegments", 0, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {0, 1, 1, 2}},
                      ModeCase{"CurveOfTwoPointsIsTheirSegment", 1, {{0, 0, 0}, {4, 0, 0}}, {0, 1}},
                      ModeCase{"ModeTwoHasNoLines", 2, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three clicked points in curve mode: four B-spline segments of 20 pairs each, from the first point to the
// last, inside the corner they make and in the ground plane.
TEST_F(ScreenPointsTest, ACurveOfThreePointsRunsFromTheFirstToTheLastInsideTheCorner) {
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0)}) s.Add(p, 1, false);
    // Two vertices a pair: 2 x 4 x 20 = 160 stored vertices, which the drawing below turns into 80
    // lines.
    ASSERT_EQ(s.lineVertices.Count(), 2 * 4 * kBSplinePairsPerSegment);
    ExpectVectorNear(s.lineVertices[0], Vector3(0, 0, 0), 1e-12, "first");
    ExpectVectorNear(s.lineVertices[s.lineVertices.Count() - 1], Vector3(10, 10, 0), 1e-12, "last");
    for (const Vector3& v : s.lineVertices) {
        // The slack of 1e-12 allows for rounding in x and y. The height is compared exactly
        // because all three points have z = 0.
        EXPECT_LE(v.x, 10 + 1e-12);
        EXPECT_GE(v.y, -1e-12);
        EXPECT_EQ(v.z, 0);
    }
    // Index 2 x 2 x 20 = 80 is the first vertex of the third segment, the middle of the curve,
    // where it comes near the corner point.
    EXPECT_LT(Vector3::Length(s.lineVertices[2 * 2 * kBSplinePairsPerSegment] - Vector3(10, 0, 0)), 3)
        << "the curve cuts the corner";
    renderer.ClearRecords();
    DrawScreenPath(&renderer);
    EXPECT_EQ(renderer.CountCalls("DrawLine"), 4 * kBSplinePairsPerSegment);
}

TEST_F(ScreenPointsTest, OnePointInModeZeroHasOneStoredVertexAndNoVisibleSegment) {
    EXPECT_EQ(s.Add(Vector3(1, 2, 0), 0, false), 0);
    EXPECT_EQ(s.lineVertices.Count(), 1);
    // A lone vertex has no partner, so no line is counted although the point itself is in view.
    EXPECT_EQ(s.ProjectLines(top), 0);
    EXPECT_EQ(s.ProjectPoints(top), 1);
}

TEST_F(ScreenPointsTest, WithSnapA44DegreePointGoesTo45AtTheSameDistanceAndIndexZeroStaysAsGiven) {
    g_theme.SetSnapAngleDegrees(15);
    const double a = 44 * kPi / 180, r = 10;
    EXPECT_EQ(s.Add(Vector3(1, 1, 0), 0, true), 0);
    EXPECT_EQ(s.points[0], Vector3(1, 1, 0)) << "the first point is never snapped";
    // 44 degrees is nearest to 3 x 15 = 45. The offset from (1, 1) shows that the angle is taken
    // about the previous point and not about the origin.
    EXPECT_EQ(s.Add(Vector3(1 + r * std::cos(a), 1 + r * std::sin(a), 0), 0, true), 1);
    const Vector3 d = s.points[1] - s.points[0];
    EXPECT_NEAR(std::atan2(d.y, d.x), kPi / 4, 1e-9);
    EXPECT_NEAR(Vector3::Length(d), r, 1e-9);
    // Moving the first point leaves the second where it was, still 10 m from the old start (1, 1),
    // even with snap on.
    s.Set(0, Vector3(0.3, 0.2, 0), 0, true);
    EXPECT_EQ(s.points[0], Vector3(0.3, 0.2, 0)) << "index 0 is set unsnapped";
    EXPECT_NEAR(Vector3::Length(s.points[1] - Vector3(1, 1, 0)), r, 1e-9) << "the next point is not adjusted";
    EXPECT_EQ(s.lineVertices[0], Vector3(0.3, 0.2, 0)) << "the lines are rebuilt";
    s.Set(1, Vector3(0.3 + 5 * std::cos(a), 0.2 + 5 * std::sin(a), 0), 0, true);
    const Vector3 e = s.points[1] - s.points[0];
    EXPECT_NEAR(std::atan2(e.y, e.x), kPi / 4, 1e-9) << "a set point is snapped about the one before it";
    // With two points stored, index 2 is one past the end: Set does not append.
    s.Set(2, Vector3(9, 9, 9), 0, false);
    s.Set(-1, Vector3(9, 9, 9), 0, false);
    EXPECT_EQ(s.points.Count(), 2) << "an index out of range changes nothing";
}

TEST_F(ScreenPointsTest, APointBehindTheEyeIsNotCountedAndThoseInViewAreAtTheirPixels) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
    // The eye stands at y = -20 and looks along +y, so a point at y = -30 lies 10 m behind it.
    c.SetEyeTargetUp(Vector3(0, -20, 2), Vector3(0, 0, 2), Vector3(0, 0, 1));
    s.Add(Vector3(0, 0, 2), 0, false);
    s.Add(Vector3(0, -30, 2), 0, false);   // behind the eye
    s.Add(Vector3(1, 10, 1), 0, false);
    ASSERT_EQ(s.ProjectPoints(c), 2);
    double x = 0, y = 0;
    ASSERT_TRUE(s.GetProjectedPoint(0, &x, &y));
    EXPECT_NEAR(x, 160, 1e-6) << "the target at the window's centre";
    EXPECT_NEAR(y, 120, 1e-6);
    const Vector4 h = Matrix4::Transform(Vector3(1, 10, 1), c.GetWindowTransform());
    // Projected indices count only the points kept: the third point added answers at index 1,
    // since the one behind the eye was dropped. A null output is skipped.
    ASSERT_TRUE(s.GetProjectedPoint(1, &x, nullptr));
    EXPECT_NEAR(x, h.x / h.w, 1e-6);
    EXPECT_FALSE(s.GetProjectedPoint(2, &x, &y));
    EXPECT_FALSE(s.GetProjectedPoint(-1, &x, &y));
}

TEST_F(ScreenPointsTest, ASegmentAcrossTheWindowEdgeIsCountedOnceWithItsClippedEnds) {
    // The top camera shows 30 m x tan(30 deg) x 2 = 34.6 m over 240 rows: x = +-23.1 m at the edges.
    s.Add(Vector3(0, 0, 0), 0, false);
    s.Add(Vector3(100, 0, 0), 0, false);
    s.Add(Vector3(200, 0, 0), 0, false);  // wholly outside
    ASSERT_EQ(s.ProjectLines(top), 1);
    double x0, y0, x1, y1;
    ASSERT_TRUE(s.GetProjectedLine(0, &x0, &y0, &x1, &y1));
    EXPECT_NEAR(x0, 160, 1e-6);
    EXPECT_NEAR(y0, 120, 1e-6);
    EXPECT_NEAR(x1, 320, 1e-6) << "cut at the right edge";
    EXPECT_NEAR(y1, 120, 1e-6);
    EXPECT_FALSE(s.GetProjectedLine(1, &x0, &y0, &x1, &y1));
    // The points at 100 and 200 m are in front of the eye but beyond the 23.1 m edge, and points
    // are left out there, not clipped.
    EXPECT_EQ(s.ProjectPoints(top), 1) << "only the first point is in the window";
}

TEST_F(ScreenPointsTest, AfterAClearTheOldProjectionRemainsUntilTheNextCount) {
    s.Add(Vector3(0, 0, 0), 0, false);
    s.Add(Vector3(5, 0, 0), 0, false);
    ASSERT_EQ(s.ProjectPoints(top), 2);
    ASSERT_EQ(s.ProjectLines(top), 1);
    s.Clear();
    EXPECT_EQ(s.points.Count(), 0);
    EXPECT_EQ(s.lineVertices.Count(), 0);
    double x = 0;
    // Clear emptied the points but not the results, so index 1 of the two projected earlier still
    // answers, with null outputs accepted.
    EXPECT_TRUE(s.GetProjectedPoint(1, &x, nullptr));
    EXPECT_TRUE(s.GetProjectedLine(0, nullptr, nullptr, nullptr, nullptr));
    // Projecting again with no points replaces the old result, and index 0 is gone.
    EXPECT_EQ(s.ProjectPoints(top), 0);
    EXPECT_FALSE(s.GetProjectedPoint(0, &x, nullptr));
}

TEST_F(ScreenPointsTest, TheScreenPathIsNotDrawnWithoutAReadyRenderer) {
    s.Add(Vector3(0, 0, 0), 0, false);
    renderer.ready = false;
    renderer.ClearRecords();
    DrawScreenPath(&renderer);
    // A null renderer has to be tolerated as well as one that is not ready.
    DrawScreenPath(nullptr);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 0);
}

TEST_F(ScreenPointsTest, The3DPaintDrawsThePathWithoutDepthTestWhenAsked) {
    s.Add(Vector3(0, 0, 0), 0, false);
    s.Add(Vector3(3, 0, 0), 0, false);
    g_simulation = nullptr;
    renderer.ClearRecords();
    g_wnd3D.OnPaint(window.Handle(), 0, 0, false, nullptr, 0, 0, 0, 0, true);
    // The depth test is off only around the path, and each switch comes after a flush. "line" in
    // the trace is not a DrawLine call: it appears twice while one line is drawn.
    EXPECT_EQ(Trace(), "time camera begin grid F line F depth- line F depth+ end F");
    EXPECT_EQ(renderer.CountCalls("DrawLine"), 1);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 2);
}

}  // namespace
