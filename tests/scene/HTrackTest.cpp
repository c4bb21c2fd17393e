// HTrack: control points and handles edited, the curve rebuilt by every change, points that are not
// finite refused, the extents, the drawing and what the cursor hits.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/VectorMath.h"
#include "scene/HTrackAccess.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "tests/scene/GroundScene.h"
#include "views/Theme.h"

namespace {

// Each test adds tracks through the manager of a simulation, edits them and reads back control
// points and curve, and the drawing tests pass the same curve on to a recording renderer and to
// hit tests through a camera. Two ways of counting meet here: SetPoint and GetPoint take indices
// from zero, while handles, InsertPoint and RemovePoint count points from one, with handle 0
// standing for the whole track. The curve is a flat list read two entries at a time, the start and
// end of one piece, so neighbouring pieces repeat their shared point.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Where the curve and the points float over ground without slopes.
constexpr double kOverFlatGround = 0.01;

// Drops z, which the track sets from the ground below it, so lists of points can be compared by
// their plan coordinates alone.
std::vector<Vector2> Plan(const HTrack& track) {
    std::vector<Vector2> points;
    for (const Vector3& p : track.ControlPoints()) points.push_back({p.x, p.y});
    return points;
}

// GoogleTest builds a new fixture for each test, so every test has its own simulation and its
// first track gets id 1.
class TrackEditing : public ::testing::Test {
protected:
    // The manager keeps the track and the caller only borrows the reference. The array ends with
    // this call, so a track that kept its address instead of the points would leave later reads
    // dangling.
    HTrack& Track(std::vector<Vector3> list) {
        Array<Vector3> points;
        for (const Vector3& p : list) points.Append(p);
        return *tracks().AddTrack(&points);
    }
    HTrackManager& tracks() { return *TrackManagerOf(sim); }

    Simulation sim;
};

TEST_F(TrackEditing, ANewTrackHasTheDefaultsAndItsCurve) {
    HTrack& track = Track({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(track.id, 1);
    // -1 means that no body follows the track yet.
    EXPECT_EQ(track.GetTraceBody(), -1);
    EXPECT_DOUBLE_EQ(track.GetParams().maxSteer, 25 * kPi / 180);
    EXPECT_DOUBLE_EQ(track.GetParams().maxSteerRate, 40 * kPi / 180);
    EXPECT_EQ(track.GetParams().lookAheadTime, 0.5);
    EXPECT_EQ(track.GetParams().lateralOffset, 0.0);
    // Three points give four spline segments, the end points being repeated, of 20 pieces each: 4
    // * 20 * 2 = 160 entries.
    EXPECT_EQ(track.Curve().Count(), 160);
    EXPECT_EQ(tracks().AddTrack(nullptr)->ControlPoints().Count(), 0);
}

TEST_F(TrackEditing, EveryChangeOfThePointsRebuildsTheCurve) {
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}});
    // Two points make no spline, just one straight piece with its two ends; the segments start
    // with the third point.
    EXPECT_EQ(track.Curve().Count(), 2);
    EXPECT_EQ(track.InsertPoint(2, {20, 0}), 3);
    EXPECT_EQ(track.Curve().Count(), 160);
    EXPECT_TRUE(track.RemovePoint(1));
    EXPECT_EQ(track.Curve().Count(), 2);
    // Point 1 was (0, 0), so the curve now starts at the former second point. The points were
    // given at z = 0, yet the curve lies at the ground clearance.
    ExpectVectorNear(track.Curve()[0], Vector3(10, 0, kOverFlatGround), 0);
    // Index 3 counts from zero and the track has two points, so the list grows to four and index 2
    // is filled on the way. Four points make five segments, hence 5 * 20 * 2 = 200 entries below.
    EXPECT_TRUE(track.SetPoint(3, 4, 5));
    EXPECT_EQ(Plan(track), (std::vector<Vector2>{{10, 0}, {20, 0}, {0, 0}, {4, 5}})) << "grown with zeros";
    EXPECT_EQ(track.Curve().Count(), 200);
    // Handle 1 is the point at index 0, where the curve starts.
    EXPECT_TRUE(track.SetHandlePosition(1, 30, 0, false));
    ExpectVectorNear(track.Curve()[0], Vector3(30, 0, kOverFlatGround), 1e-12);
}

TEST_F(TrackEditing, InsertingTakesIndicesFromOneToTheCount) {
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}});
    // The index names the point after which the new one goes, so 0 is refused and nothing can be
    // put before the first point. The answer is the new point's number counted from one, or -1.
    EXPECT_EQ(track.InsertPoint(0, {5, 5}), -1);
    EXPECT_EQ(track.InsertPoint(3, {5, 5}), -1);
    EXPECT_EQ(track.InsertPoint(1, {5, 5}), 2);
    // The same index 3 was refused above with two points; the insertion in between raised the
    // count to three.
    EXPECT_EQ(track.InsertPoint(3, {20, 0}), 4) << "the count appends after the last point";
    EXPECT_EQ(Plan(track), (std::vector<Vector2>{{0, 0}, {5, 5}, {10, 0}, {20, 0}}));
    EXPECT_FALSE(track.RemovePoint(0));
    // With four points the numbers 1 to 4 can be removed, so 0 and 5 lie just outside on either
    // side.
    EXPECT_FALSE(track.RemovePoint(5));
    EXPECT_EQ(track.ControlPoints().Count(), 4);
}

TEST_F(TrackEditing, HandleZeroMovesTheWholeTrackOntoTheGround) {
    HTrack& track = Track({{1, 1, 0.5}, {4, 5, 0.75}});
    // Handle 0 sits on the first point, and the others move by the same step: from (1, 1) to (11,
    // 21) is (10, 20), which takes (4, 5) to (14, 25). The heights given at the start, 0.5 and
    // 0.75, do not survive.
    EXPECT_TRUE(track.SetHandlePosition(0, 11, 21, false));
    ExpectVectorNear(track.ControlPoints()[0], Vector3(11, 21, kOverFlatGround), 1e-12);
    ExpectVectorNear(track.ControlPoints()[1], Vector3(14, 25, kOverFlatGround), 1e-12);
}

TEST_F(TrackEditing, ASnappedHandleTurnsAboutThePreviousPoint) {
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // 44 degrees from point 1 at 5 m snaps to 45 degrees (theme snap angle 15 degrees). The points stand
    // 0.01 above the ground and the new one is taken at 0: the snap levels it and keeps its distance,
    // so it lands hypot(5, 0.01) m away in the plan.
    const double a = 44 * kPi / 180, d = std::hypot(5, kOverFlatGround), r = std::sqrt(0.5);
    EXPECT_TRUE(track.SetHandlePosition(3, 10 + 5 * std::cos(a), 5 * std::sin(a), true));
    // The small height difference makes d about 5.00001, which shifts each coordinate by some
    // 7e-6. The tolerance of 1e-9 would notice if the plan distance of 5 were kept instead.
    ExpectVectorNear(track.ControlPoints()[2], Vector3(10 + d * r, d * r, kOverFlatGround), 1e-9);
    // The first point turns about the last.
    const Vector3 last = track.ControlPoints()[2];
    // The first point has no predecessor, so the list closes round to the last one. The angle is
    // again 44 degrees, now measured from there.
    EXPECT_TRUE(track.SetHandlePosition(1, last.x + 3 * std::cos(a), last.y + 3 * std::sin(a), true));
    const double d1 = std::hypot(3, kOverFlatGround);
    // Both points already stand at the same clearance, so the expected offset has no z part.
    ExpectVectorNear(track.ControlPoints()[0], last + Vector3(d1 * r, d1 * r, 0), 1e-9);
}

TEST_F(TrackEditing, HandlesTheTrackLacksAreRefused) {
    HTrack& track = Track({{1, 2, 0}, {3, 4, 0}});
    double x = -1, y = -1;
    EXPECT_TRUE(track.GetHandlePosition(0, &x, &y));
    EXPECT_EQ(Vector2(x, y), Vector2(1, 2));
    EXPECT_TRUE(track.GetHandlePosition(2, &x, &y));
    EXPECT_EQ(Vector2(x, y), Vector2(3, 4));
    // A caller may ask only whether the handle exists; null outputs are skipped and the answer
    // stays true.
    EXPECT_TRUE(track.GetHandlePosition(1, nullptr, nullptr));
    x = y = -1;
    EXPECT_FALSE(track.GetHandlePosition(3, &x, &y));
    EXPECT_FALSE(track.GetHandlePosition(-1, &x, &y));
    // The refused calls must leave the outputs as they were, and -1 is no coordinate of this
    // track.
    EXPECT_EQ(Vector2(x, y), Vector2(-1, -1));
    EXPECT_FALSE(track.SetHandlePosition(3, 0, 0, false));
    EXPECT_FALSE(tracks().AddTrack(nullptr)->SetHandlePosition(0, 1, 1, false)) << "no point to move";
    EXPECT_FALSE(track.SetPoint(-1, 0, 0));
    // Indices count from zero, so kMaxPoints itself is the first one beyond the limit.
    EXPECT_FALSE(track.SetPoint(HTrack::kMaxPoints, 0, 0));
    EXPECT_FALSE(track.SetPoint(INT_MAX, 0, 0)) << "no host index asks for gigabytes of points";
    EXPECT_FALSE(track.GetPoint(2, &x, &y));
    EXPECT_EQ(Plan(track), (std::vector<Vector2>{{1, 2}, {3, 4}}));
}

// A point that is not finite would give a curve and a follow point that are not numbers, and a car that
// follows it would turn its whole evaluation into NaN: such edits change nothing.
struct BadPoint {
    double x, y;
};

class NonFinitePoints : public TrackEditing, public ::testing::WithParamInterface<BadPoint> {};

TEST_P(NonFinitePoints, ChangeNothing) {
    const BadPoint& p = GetParam();
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_FALSE(track.SetPoint(1, p.x, p.y));
    // Index 5 would make the track grow. The refusal has to come before the growth, or the
    // comparison below would find added zero points.
    EXPECT_FALSE(track.SetPoint(5, p.x, p.y));
    EXPECT_EQ(track.InsertPoint(1, {p.x, p.y}), -1);
    // Handle 0 is the worst case: its step is added to every point, so one NaN would spread over
    // the whole track.
    for (int handle = 0; handle <= 3; ++handle) EXPECT_FALSE(track.SetHandlePosition(handle, p.x, p.y, false));
    EXPECT_EQ(Plan(track), (std::vector<Vector2>{{0, 0}, {10, 0}, {20, 0}}));
    for (const Vector3& v : track.Curve()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// Each coordinate is bad once with a finite partner, so a check of x alone or y alone fails, and
// so does one that looks for NaN but not for infinity.
INSTANTIATE_TEST_SUITE_P(Values, NonFinitePoints,
                         ::testing::Values(BadPoint{kNaN, 1}, BadPoint{1, kNaN}, BadPoint{kInf, 0},
                                           BadPoint{0, -kInf}));

TEST_F(TrackEditing, TheExtentsAreThePlanRectangleOfThePoints) {
    Vector2 min(9, 9), max(9, 9);
    // A track without points answers with zeros; the 9s show that the outputs were really written.
    tracks().AddTrack(nullptr)->GetExtents(&min, &max);
    EXPECT_EQ(min, Vector2());
    EXPECT_EQ(max, Vector2());
    HTrack& track = Track({{2, -1, 0}, {-3, 4, 0}, {5, 0, 0}});
    track.GetExtents(&min, &max);
    // The corners combine coordinates of different points: x = -3 comes from the second and y = -1
    // from the first.
    EXPECT_EQ(min, Vector2(-3, -1));
    EXPECT_EQ(max, Vector2(5, 4));
    BoundingBox box = tracks().GetExtents(nullptr, false);
    // The centre is ((-3 + 5) / 2, (-1 + 4) / 2) = (1, 1.5) and the size (8, 5). The box is flat
    // at z = 0 although the points float above the ground.
    ExpectVectorNear(box.centre, Vector3(1, 1.5, 0), 0);
    ExpectVectorNear(box.size, Vector3(8, 5, 0), 0);
}

TEST(TrackOnTheGround, OverASlopeTheCurveIsSplitAtItsOutlineAndLiesAtItsHeight) {
    // A slope over (0, 0)-(10, 10) rising along x by tan 0.1 from height 1; the track runs across it.
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, 1);
    Array<Vector3> points;
    for (double x : {-10.0, 5.0, 20.0}) points.Append(Vector3(x, 5, 0));
    HTrack& track = *TrackManagerOf(*scene.simulation)->AddTrack(&points);
    // Only for the control points, which lie clear of the edges: at x = 5 it gives 1 + 5 tan 0.1 +
    // 0.01, about 1.512.
    auto ground = [](const Vector3& p) {
        const bool onSlope = p.x >= 0 && p.x <= 10;
        return (onSlope ? 1 + p.x * std::tan(0.1) : 0) + 0.01;
    };
    int atEdges = 0;
    for (int k = 0; k + 1 < track.Curve().Count(); k += 2) {
        const Vector3 &a = track.Curve()[k], &b = track.Curve()[k + 1];
        // A piece may touch the edge with one end but not reach across it, since a straight line
        // over the step would float above one side and cut into the other.
        ASSERT_TRUE((a.x >= 0) == (b.x >= 0) || a.x == 0 || b.x == 0) << "pair " << k / 2 << " crosses x = 0";
        ASSERT_TRUE((a.x <= 10) == (b.x <= 10) || a.x == 10 || b.x == 10) << "pair " << k / 2 << " crosses x = 10";
        // At an edge the ground has two heights: at x = 0 the piece that arrives ends at 0.01 and
        // the one that leaves starts at 1.01. The end alone cannot tell which applies, so the
        // midpoint decides which surface the piece lies on.
        const Vector3 mid = (a + b) * 0.5;
        const double expectA = mid.x > 0 && mid.x < 10 ? 1 + a.x * std::tan(0.1) + 0.01 : 0.01;
        const double expectB = mid.x > 0 && mid.x < 10 ? 1 + b.x * std::tan(0.1) + 0.01 : 0.01;
        EXPECT_NEAR(a.z, expectA, 1e-9) << "pair " << k / 2;
        EXPECT_NEAR(b.z, expectB, 1e-9) << "pair " << k / 2;
        // Only starts are counted; the piece that ends at an edge would otherwise count the same
        // split twice.
        atEdges += (std::fabs(a.x) < 1e-9) + (std::fabs(a.x - 10) < 1e-9);
    }
    EXPECT_EQ(atEdges, 2) << "one pair starts at each edge of the slope";
    for (const Vector3& p : track.ControlPoints()) EXPECT_NEAR(p.z, ground(p), 1e-9) << p.x;
}

TEST_F(TrackEditing, RemovingAndDisablingGoThroughTheManager) {
    HTrack& first = Track({{0, 0, 0}, {1, 0, 0}});
    Track({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(tracks().SetEnabled(first.id, false));
    EXPECT_EQ(first.enabled, 0);
    EXPECT_EQ(first.Curve().Count(), 2) << "a disabled track keeps its curve";
    EXPECT_TRUE(tracks().SetEnabled(first.id, true));
    // From here on the manager no longer has this track, so first must not be used any more.
    EXPECT_TRUE(tracks().RemoveTrack(1));
    EXPECT_FALSE(tracks().RemoveTrack(1));
    EXPECT_EQ(tracks().GetTrack(1), nullptr);
    // The remaining track keeps its id; removal does not renumber.
    EXPECT_NE(tracks().GetTrack(2), nullptr);
    EXPECT_FALSE(tracks().SetEnabled(1, true));
}

class TrackDrawing : public TrackEditing {
protected:
    RecordingRenderer renderer;
};

TEST_F(TrackDrawing, DrawsEveryPairInTheForegroundColour) {
    HTrack& track = Track({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    tracks().DrawAll(&renderer);
    ASSERT_EQ(renderer.lines.size(), 80u);
    EXPECT_EQ(renderer.lines[0].a, track.Curve()[0]);
    // Line k runs from entry 2k to entry 2k + 1, so the last of the 80 lines ends at entry 159.
    EXPECT_EQ(renderer.lines[79].b, track.Curve()[159]);
    ExpectVectorNear(renderer.lines[0].color, g_theme.GetForegroundColor(), 0);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 0);
}

TEST_F(TrackDrawing, AFollowedTrackTakesTheFollowersColourUnlessSelected) {
    Body* body = sim.AddBody();
    body->SetColor(Vector4(0.1, 0.2, 0.3, 1));
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}});
    track.SetTraceBody(body->id);
    tracks().DrawAll(&renderer);
    // One piece is drawn per call here, and back() picks the newest line whatever was recorded
    // before.
    ExpectVectorNear(renderer.lines.back().color, Vector4(0.1, 0.2, 0.3, 1), 0);
    track.selected = 1;
    tracks().DrawAll(&renderer);
    ExpectVectorNear(renderer.lines.back().color, g_theme.GetSelectionColor(), 0);
    // The first drawing, unselected, adds no point, so both calls come from the second one.
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 2) << "the selected track shows its control points";
}

TEST_F(TrackDrawing, NothingWhilePlaying) {
    Track({{0, 0, 0}, {10, 0, 0}});
    sim.SetPlaying(true);
    tracks().DrawAll(&renderer);
    EXPECT_TRUE(renderer.lines.empty());
}

// A top view over the ground, 1 pixel per 0.1 m around the origin.
ViewCamera TopView() {
    ViewCamera camera(ViewCamera::kModeTopView);
    // From 50 m up, an opening of 60 degrees covers 2 * 50 * tan 30 = 57.7 m over 600 pixels,
    // about 0.096 m each.
    camera.SetViewport(Viewport(0, 0, 800, 600, 0.001, 10000), kPi / 3);
    // The view goes straight down along z, so up has to be another axis; y puts +y at the top of
    // the window.
    camera.SetEyeTargetUp(Vector3(0, 0, 50), Vector3(0, 0, 0), Vector3(0, 1, 0));
    return camera;
}

Vector2 PixelOf(const ViewCamera& camera, const Vector3& world) {
    // The transform is a perspective one, so x and y become pixels only after division by w. The
    // tests pass z = 0 for points that float at 0.01, which at (10, 10) is an error of about 0.02
    // pixels.
    const Vector4 h = Matrix4::Transform(world, camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

TEST_F(TrackDrawing, TheCursorHitsAPointTheCurveOrNothing) {
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const ViewCamera camera = TopView();
    Vector2 p = PixelOf(camera, Vector3(10, 10, 0));
    // The curve ends on this point too, so the answer 3 instead of 0 shows that points take
    // precedence over the curve.
    EXPECT_EQ(track.HitTest(&renderer, p.x, p.y, camera), 3);
    p = PixelOf(camera, Vector3(0, 0, 0));
    EXPECT_EQ(track.HitTest(&renderer, p.x, p.y, camera), 1);
    p = PixelOf(camera, Vector3(10, 0, 0));
    EXPECT_EQ(track.HitTest(&renderer, p.x, p.y, camera), 2) << "a point off the curve is still its handle";
    // Entry 80 starts the third segment at (P1 + 4 P2 + P3) / 6 = (8.33, 1.67), some 24 pixels
    // from the second point and so outside its reach.
    p = PixelOf(camera, track.Curve()[80]);
    EXPECT_EQ(track.HitTest(&renderer, p.x, p.y, camera), 0);
    p = PixelOf(camera, Vector3(2, 6, 0));
    EXPECT_EQ(track.HitTest(&renderer, p.x, p.y, camera), -1);
    EXPECT_TRUE(track.TestOverlap(&renderer, 0, 0, 800, 600, camera));
    p = PixelOf(camera, Vector3(-5, -5, 0));
    // A rectangle of 6 by 6 pixels around (-5, -5), where neither a point nor the curve comes
    // near.
    EXPECT_FALSE(track.TestOverlap(&renderer, p.x - 3, p.y - 3, 6, 6, camera));
}

TEST_F(TrackDrawing, TheInsertIndexFollowsTheNearestPoint) {
    HTrack& track = Track({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const ViewCamera camera = TopView();
    Vector2 p = PixelOf(camera, Vector3(9, 8, 0));
    // (9, 8) is 2.2 m from the third point and 8.1 m from the second. The answer counts from one,
    // as InsertPoint does.
    EXPECT_EQ(track.GetInsertIndex(p.x, p.y, camera), 3);
    p = PixelOf(camera, Vector3(1, -1, 0));
    EXPECT_EQ(track.GetInsertIndex(p.x, p.y, camera), 1);
    // Without points there is no nearest one, and -1 is an index that InsertPoint refuses.
    EXPECT_EQ(tracks().AddTrack(nullptr)->GetInsertIndex(p.x, p.y, camera), -1);
}

}  // namespace
