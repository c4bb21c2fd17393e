// The paths from the scene: polygon outlines, boundary stretches, road parallels and the derived paths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Polyline2D.h"
#include "geometry/ViewCamera.h"
#include "nadrix.h"
#include "scene/PathBuilder.h"
#include "scene/PolyManager.h"
#include "tests/scene/RoadScenes.h"
#include "views/PathBuffers.h"
#include "views/ScreenPoints.h"
#include "views/SelectWindow.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// Looking straight down at the origin from 20 m in an 800 x 800 window: about 35 pixels per metre.
ViewCamera TopCamera() {
    ViewCamera camera(ViewCamera::kModeTopView);
    // The view spans 2 * 20 * tan(30°) = 23.1 m of ground over 800 pixels, so one pixel is about
    // 0.029 m. The 0.02 m tolerances in the tests below are a little over half of that; changing
    // the eye height, window or angle here means changing them too.
    camera.SetViewport(Viewport(0, 0, 800, 800, 0.001, 10000), 60 * kDeg);
    camera.SetEyeTargetUp(Vector3(0, 0, 20), Vector3(0, 0, 0), Vector3(0, 1, 0));
    return camera;
}

// The transform gives homogeneous coordinates, so x and y become pixels only after the division by
// w. The point is taken at z = 0, the ground plane the paths lie on.
Vector2 PixelOf(const ViewCamera& camera, Vector2 p) {
    Vector4 h = Matrix4::Transform(Vector3(p.x, p.y, 0), camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

// Replaces the content, so a test can seed the kept path again between calls without leftovers
// from the previous build.
void SetPolyline(Array<Vector2>& a, const std::vector<Vector2>& points) {
    a.SetSize(0, false);
    for (const Vector2& p : points) a.Append(p);
}

// A test lays out roads, squares or a kept path, calls Build with a ground point as the cursor,
// and then checks the returned values, the path buffers and the screen points. The buffers are
// members, so successive Build calls in one test see the kept path the previous call left, while
// each test starts with its own empty set.
class ScenePaths : public RoadScene {
protected:
    // The 99s are values no test expects, so an output that the call leaves unwritten shows up as
    // a failure instead of passing as 0 or -1.
    struct Out {
        int result = 0, type = 99;
        double a = 99, b = 99;
    };
    // Turns the ground point into the pixel that shows it, as the builder takes window
    // coordinates. The simulation goes in as a plain pointer from Get(), which lets tests call
    // this after g_simulation.Release() as well.
    Out Build(Vector2 ground, int mode, int keep = 0) {
        const Vector2 pixel = PixelOf(camera, ground);
        Out out;
        out.result = BuildScenePath(g_simulation.Get(), pixel.x, pixel.y, camera, mode, keep, &out.type, &out.a,
                                    &out.b, buffers, screen);
        return out;
    }
    void AddSquare(Vector2 min, Vector2 max) {
        // The cast is unchecked: it relies on the scene's polys object being a PolyManager.
        PolyManager& polys = *static_cast<PolyManager*>(g_simulation->Scene().polys.Get());
        // The first corner is repeated as the fifth point, and the polygon is also added as
        // closed.
        Vector3 outline[5] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0},
                              {min.x, min.y, 0}};
        // A failing ASSERT in a helper returns from the helper only, so the calling test carries
        // on without its square.
        ASSERT_NE(polys.AddPoly(outline, 5, true), nullptr);
    }
    // The screen points are the path at z = 0, and the line vertices the pairs of its segments.
    void ExpectScreenHoldsThePath() const {
        const Array<Vector2>& path = buffers.workingPath;
        // The counts must agree before the loops index both arrays, hence ASSERT and not EXPECT.
        ASSERT_EQ(screen.points.Count(), path.Count());
        for (int i = 0; i < path.Count(); ++i) EXPECT_EQ(screen.points[i], Vector3(path[i].x, path[i].y, 0));
        // At least, not exactly: parallels add further vertices after the segments. An empty path
        // asks for 2 * (0 - 1) = -2 vertices and a single point for 0, so both pass with no lines.
        ASSERT_GE(screen.lineVertices.Count(), 2 * (path.Count() - 1));
        for (int i = 0; i + 1 < path.Count(); ++i) {
            EXPECT_EQ(screen.lineVertices[2 * i], screen.points[i]);
            EXPECT_EQ(screen.lineVertices[2 * i + 1], screen.points[i + 1]);
        }
    }

    ViewCamera camera = TopCamera();
    PathBuffers buffers;
    ScreenPoints screen;
};

TEST_F(ScenePaths, ThePolygonOutlineWinsOverTheRoadUnderIt) {
    Straight({-10, 0}, {10, 0}, 3);
    AddSquare({-2, -2}, {2, 2});
    // The cursor is on the square's upper edge, y = 2, and also on the road, whose edge is at y =
    // 3. Result 1 with type -1 tells the outline from the road parallel, which would give 2 and 0.
    const Out out = Build({0, 2}, 0);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.type, -1);
    EXPECT_EQ(out.a, 0);
    EXPECT_EQ(out.b, 0);
    ASSERT_EQ(buffers.workingPath.Count(), 5) << "the closed outline with its first point again";
    EXPECT_EQ(buffers.workingPath[0], Vector2(-2, -2));
    EXPECT_EQ(buffers.workingPath[4], Vector2(-2, -2));
    ExpectScreenHoldsThePath();
    EXPECT_EQ(screen.lineVertices.Count(), 8);
    EXPECT_EQ(Points(buffers.keptPath), Points(buffers.workingPath));
}

TEST_F(ScenePaths, OverARoadAloneTheParallelThroughTheCursor) {
    const int id = Straight({-10, 0}, {10, 0}, 3);
    // The edges now lie at y = 2 on the left and y = -4 on the right. Each expected b is the
    // distance to the nearer one: 2 - 0 = 2, 2 - 1 = 1 and 4 - 1.5 = 2.5.
    roadm_SetLaneWidth(id, 2, 4);
    struct Case {
        Vector2 cursor;
        double a, b;
    };
    // Pixels are about 3 cm wide: the cursor's ground point lies within that of the wanted one.
    for (const Case& c : {Case{{1, 0}, 0, 2}, Case{{1, 1}, 1, 1}, Case{{-3, -1.5}, -1.5, 2.5}}) {
        SCOPED_TRACE(c.cursor.y);
        const Out out = Build(c.cursor, 0);
        ASSERT_EQ(out.result, 2);
        EXPECT_EQ(out.type, 0);
        EXPECT_NEAR(out.a, c.a, 0.02);
        EXPECT_NEAR(out.b, c.b, 0.02);
        ASSERT_GE(buffers.workingPath.Count(), 2);
        // Compared with the returned a and not with the cursor, because a already holds the
        // pixel's deviation; against a the path can be checked to 1e-9.
        for (const Vector2& p : buffers.workingPath) EXPECT_NEAR(p.y, out.a, 1e-9);
        EXPECT_NEAR(buffers.workingPath[0].x, -10, 1e-9);
        EXPECT_NEAR(buffers.workingPath[buffers.workingPath.Count() - 1].x, 10, 1e-9);
        ExpectScreenHoldsThePath();
    }
    // With the left edge at y = 2, a cursor at y = 6 misses the road. The empty result also
    // replaces the kept path of the last case, although keep is 0.
    EXPECT_EQ(Build({1, 6}, 0).result, 0) << "off the road";
    EXPECT_EQ(buffers.workingPath.Count(), 0);
    EXPECT_EQ(screen.points.Count(), 0);
    EXPECT_EQ(buffers.keptPath.Count(), 0) << "mode 0 always keeps what it built";
}

TEST_F(ScenePaths, TheBoundaryStretchEndsAtTheFirstSharpCornerOnEachSide) {
    // A road bending by 10 degrees at (0, 0): its left edge turns by 10 degrees there (less than 16) and
    // by 90 degrees at the two end caps.
    const double turn = 10 * kDeg;
    Chain({-10, 0}, {{10, 0}, {10 * std::cos(turn), 10 * std::sin(turn)}}, 2);
    const Out out = Build({-5, 2}, 0);
    ASSERT_EQ(out.result, 1);
    EXPECT_EQ(out.type, -1);
    const Array<Vector2>& path = buffers.workingPath;
    ASSERT_GE(path.Count(), 3);
    // The left corners of the two end caps, from the road's own centre line.
    const Array<Vector2>& centre = RoadOf(Roads().Objects()[0]->id).CentreLine();
    const int n = centre.Count();
    // The outer directions come from the first and last segments of the sampled centre line; 2 m
    // along their left normals are the cap corners.
    const Vector2 startLeft = centre[0] + 2 * Vector2::Left(Vector2::Normalized(centre[1] - centre[0]));
    const Vector2 endLeft = centre[n - 1] + 2 * Vector2::Left(Vector2::Normalized(centre[n - 1] - centre[n - 2]));
    std::vector<Vector2> ends = {path[0], path[path.Count() - 1]};
    // The test does not depend on which way the stretch runs: the two ends are ordered by x before
    // they are compared.
    if (ends[0].x > ends[1].x) std::swap(ends[0], ends[1]);
    EXPECT_LT(Vector2::Distance(ends[0], startLeft), 0.1);
    // Edge samples closer than 0.1 m to the last point taken are left out, the cap corner among them.
    EXPECT_LT(Vector2::Distance(ends[1], endLeft), 0.1);
    // Every point lies on the left edge: 2 m left of the sampled centre line.
    for (const Vector2& p : path) {
        double distance = 0;
        // Measuring from each path point to the whole centre line checks the bend as well, where
        // no single straight edge would fit.
        ASSERT_TRUE(NearestPointOnPolyline2D(p, centre.Data(), 0, centre.Count(), nullptr, nullptr, nullptr,
                                             &distance));
        EXPECT_NEAR(distance, 2, 0.005);
    }
    for (int i = 1; i < path.Count(); ++i) EXPECT_GE(Vector2::Distance(path[i - 1], path[i]), 0.1);
    ExpectScreenHoldsThePath();
}

TEST_F(ScenePaths, TheChainOfOneRoadIsItsOutlineEndingAMillimetreFromItsStart) {
    Straight({-10, 0}, {10, 0}, 3);
    RoadManager& roads = Roads();
    // One road alone forms a single junction, so 0 is the only valid index here, and both 7 and -1
    // lie outside the range.
    ASSERT_EQ(roads.Junctions().Count(), 1);
    roads.ChainJunctions(0);
    const Array<Vector2>& chain = roads.Chain();
    ASSERT_GE(chain.Count(), 5);
    // The outline is left open by 0.001 m, so its last point is close to the first but never equal
    // to it.
    EXPECT_NEAR(Vector2::Distance(chain[0], chain[chain.Count() - 1]), 0.001, 1e-12);
    for (int i = 1; i < chain.Count(); ++i) EXPECT_NE(chain[i], chain[i - 1]);
    roads.ChainJunctions(7);
    EXPECT_EQ(roads.Chain().Count(), 0) << "a junction out of range chains nothing";
    roads.ChainJunctions(-1);
    EXPECT_EQ(roads.Chain().Count(), 0);
}

TEST_F(ScenePaths, ParallelsDeriveFromTheKeptPathUnlessKeepIsSet) {
    SetPolyline(buffers.keptPath, {{0, 0}, {10, 0}});
    struct Step {
        double y;
        int keep;
        double a;     // the signed distance from the path kept before the call
        double kept;  // the kept path's y after the call
    };
    // The order of the steps matters. The first three have keep off, so a is measured from y = 0
    // and equals the cursor's y. The fourth stores its path at y = 2, the fifth then gives 3 - 2 =
    // 1 and stores y = 3, and the last gives 1 - 3 = -2. Positive is to the left of the path's
    // direction.
    for (const Step& s : {Step{2, 0, 2, 0}, Step{3, 0, 3, 0}, Step{-1, 0, -1, 0}, Step{2, 1, 2, 2},
                          Step{3, 1, 1, 3}, Step{1, 1, -2, 1}}) {
        SCOPED_TRACE(s.y);
        const Out out = Build({5, s.y}, 1, s.keep);
        ASSERT_EQ(out.result, 1);
        EXPECT_EQ(out.type, 1);
        EXPECT_NEAR(out.a, s.a, 0.02);
        EXPECT_EQ(out.b, 0);
        ASSERT_EQ(buffers.workingPath.Count(), 2);
        EXPECT_NEAR(buffers.workingPath[0].y, s.y, 0.02);
        EXPECT_EQ(buffers.workingPath[0].x, 0);
        EXPECT_EQ(buffers.workingPath[1].x, 10);
        ASSERT_EQ(buffers.keptPath.Count(), 2);
        EXPECT_NEAR(buffers.keptPath[0].y, s.kept, 0.02);
        ExpectScreenHoldsThePath();
        // The two ties from the new path's ends to the kept path's ends follow the segment.
        ASSERT_EQ(screen.lineVertices.Count(), 6);
        // The ties end on the kept path as it is after the call. With keep on, that is the new
        // path itself, so they shrink to nothing.
        EXPECT_EQ(screen.lineVertices[3], Vector3(buffers.keptPath[0].x, buffers.keptPath[0].y, 0));
        EXPECT_EQ(screen.lineVertices[5], Vector3(10, buffers.keptPath[1].y, 0));
    }
}

TEST_F(ScenePaths, BeforeAndAfterTheCursorSplitAtOnePointAndCoverTheKeptPath) {
    const std::vector<Vector2> kept = {{0, 0}, {10, 0}, {10, 10}};
    SetPolyline(buffers.keptPath, kept);
    // The cursor (4, 1) is nearest to (4, 0), which is 4 m along the kept path. Mode 2 gives the
    // part from there on: (4, 0), (10, 0), (10, 10), two segments and so four vertices, without
    // ties.
    const Out after = Build({4, 1}, 2);
    ASSERT_EQ(after.result, 1);
    EXPECT_EQ(after.type, 2);
    EXPECT_NEAR(after.a, 4, 0.02);
    // Copied out, because the next Build fills the same working path again.
    const std::vector<Vector2> second = Points(buffers.workingPath);
    ExpectScreenHoldsThePath();
    EXPECT_EQ(screen.lineVertices.Count(), 4);
    const Out before = Build({4, 1}, 3);
    ASSERT_EQ(before.result, 1);
    EXPECT_EQ(before.type, 3);
    // Exact equality holds since both calls use the same pixel and a kept path that the first call
    // left alone.
    EXPECT_EQ(before.a, after.a);
    const std::vector<Vector2> first = Points(buffers.workingPath);
    ASSERT_EQ(second.size(), 3u);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.back(), second.front()) << "the same split point";
    EXPECT_NEAR(first.back().y, 0, 1e-12);
    EXPECT_EQ(first.front(), kept[0]);
    EXPECT_EQ(second[1], kept[1]);
    EXPECT_EQ(second[2], kept[2]);
    EXPECT_EQ(Points(buffers.keptPath), kept) << "keep off";
    Build({4, 1}, 2, 1);
    EXPECT_EQ(Points(buffers.keptPath), second) << "keep on";
}

TEST_F(ScenePaths, OtherModesAndUnusableInputsBuildNothing) {
    SetPolyline(buffers.keptPath, {{0, 0}, {10, 0}});
    // A leftover point, so that the first pass shows that a refused call empties the screen
    // points.
    screen.points.Append(Vector3(1, 2, 3));
    for (int mode : {4, -1, 1000}) {
        const Out out = Build({5, 1}, mode, 1);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.type, -1);
        EXPECT_EQ(out.a, 0);
        EXPECT_EQ(out.b, 0);
        EXPECT_EQ(screen.points.Count(), 0);
        EXPECT_EQ(screen.lineVertices.Count(), 0);
        EXPECT_EQ(buffers.workingPath.Count(), 0);
        EXPECT_EQ(buffers.keptPath.Count(), 2);
    }
    // Each bad value is tried in x and in y separately, with null outputs, so a refusal must not
    // write through them either.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        for (int mode = 0; mode < 4; ++mode) {
            EXPECT_EQ(BuildScenePath(g_simulation.Get(), bad, 100, camera, mode, 0, nullptr, nullptr, nullptr,
                                     buffers, screen),
                      0);
            EXPECT_EQ(BuildScenePath(g_simulation.Get(), 100, bad, camera, mode, 0, nullptr, nullptr, nullptr,
                                     buffers, screen),
                      0);
        }
    }
    // Unlike a cursor that misses the road in mode 0, unusable coordinates leave the kept path as
    // it was.
    EXPECT_EQ(buffers.keptPath.Count(), 2);
    SetPolyline(buffers.keptPath, {{0, 0}});
    EXPECT_EQ(Build({5, 1}, 1).result, 0) << "a kept path of one point";
    // No simulation: mode 0 finds nothing; the derived modes need only the kept path.
    SetPolyline(buffers.keptPath, {{0, 0}, {10, 0}});
    g_simulation.Release();
    EXPECT_EQ(Build({5, 1}, 0).result, 0);
    EXPECT_EQ(buffers.keptPath.Count(), 2);
    EXPECT_EQ(Build({5, 1}, 1).result, 1);
}

TEST_F(ScenePaths, ParallelsOfParallelsStayWithinTheLimit) {
    // A zigzag: each parallel on the outer side of its corners keeps both ends of every offset segment.
    SetPolyline(buffers.keptPath, {{-8, 0}, {-4, 4}, {0, 0}, {4, 4}, {8, 0}});
    int largest = 0;
    bool refused = false;
    // Keep is on, so each parallel becomes the source of the next and the point count grows. The
    // bound of 40 calls ends the loop even if no call is refused.
    for (int call = 0; call < 40 && !refused; ++call) {
        refused = Build({0, call % 2 ? 1.0 : -1.0}, 1, 1).result == 0;
        largest = std::max(largest, buffers.workingPath.Count());
        EXPECT_LE(buffers.keptPath.Count(), kMaxPathPoints);
    }
    EXPECT_LE(largest, kMaxPathPoints);
    // Without growth the upper limit would hold trivially and the test would prove nothing.
    EXPECT_GT(largest, kMaxPathPoints / 4) << "the paths did grow towards the limit";
    EXPECT_TRUE(refused) << "the call that would pass the limit builds nothing";
}

TEST_F(ScenePaths, TheExportUsesTheChosenViewsCameraAndTheSharedBuffers) {
    Straight({-10, 0}, {10, 0}, 3);
    // The window and the path buffers are globals that outlive this test, so the camera is put
    // back and the buffers are emptied at the end. Only EXPECT checks are used, so a failing one
    // does not skip that.
    const ViewCamera saved = g_wndXY.camera;
    g_wndXY.camera = camera;
    const Vector2 pixel = PixelOf(camera, {2, 1});
    int type = 99;
    double a = 99, b = 99;
    // The third argument, 1, picks the view whose camera was just set; mode and keep follow. The
    // lanes are 3 m wide, so the cursor at y = 1 is 3 - 1 = 2 m from the edge.
    EXPECT_EQ(helpers_BuildPath(pixel.x, pixel.y, 1, 0, 0, &type, &a, &b), 2);
    EXPECT_EQ(type, 0);
    EXPECT_NEAR(a, 1, 0.02);
    EXPECT_NEAR(b, 2, 0.02);
    EXPECT_EQ(g_screenPoints.points.Count(), g_pathBuffers.workingPath.Count());
    EXPECT_GE(g_pathBuffers.keptPath.Count(), 2);
    EXPECT_EQ(helpers_BuildPath(pixel.x, pixel.y, 1, 0, 0, nullptr, nullptr, nullptr), 2) << "null outputs";
    EXPECT_EQ(helpers_BuildPath(pixel.x, pixel.y, 1, 4, 0, &type, &a, &b), 0);
    EXPECT_EQ(g_screenPoints.points.Count(), 0);
    g_simulation.Release();
    EXPECT_EQ(helpers_BuildPath(pixel.x, pixel.y, 1, 0, 0, &type, &a, &b), 0) << "no simulation";
    EXPECT_EQ(type, -1);
    EXPECT_EQ(g_screenPoints.lineVertices.Count(), 0);
    g_wndXY.camera = saved;
    g_pathBuffers.workingPath.SetSize(0, false);
    g_pathBuffers.keptPath.SetSize(0, false);
}

}  // namespace

namespace {

TEST_F(ScenePaths, TheCornerOfACrossingEndsTheStretch) {
    // Two roads crossing at the origin, lanes 3 m: the boundary turns by 90 degrees at (-3, 3).
    MakeX();
    ASSERT_EQ(Build({-10, 3}, 0).result, 1);
    const Array<Vector2>& path = buffers.workingPath;
    ASSERT_GE(path.Count(), 2);
    // Starting values beyond the scene, so the first point replaces both. Taking the extremes of x
    // makes the check independent of the direction in which the stretch runs.
    double lowest = 1e9, highest = -1e9;
    for (const Vector2& p : path) {
        EXPECT_NEAR(p.y, 3, 1e-6) << "only the upper edge of the road along x";
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    EXPECT_NEAR(lowest, -20, 0.01) << "the end cap's corner (the chain may end a millimetre from it)";
    EXPECT_NEAR(highest, -3, 1e-6) << "the crossing's corner";
    ExpectScreenHoldsThePath();
}

}  // namespace
