// Road editing: dragging handles, splitting and welding nodes, and the order of the hit test on a top
// view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Matrix4.h"
#include "geometry/ViewCamera.h"
#include "scene/RoadSampling.h"
#include "support/GeometryExpect.h"
#include "tests/scene/RoadScenes.h"
#include "views/ScreenPoints.h"
#include "views/Theme.h"

namespace {

// Room for rounding in sines, cosines and roots; the compared positions are a few tens of metres
// at most.
constexpr double kExact = 1e-9;

void ExpectNodes(int id, const std::vector<Vector2>& expected, const std::string& what) {
    std::vector<Vector2> nodes = RoadScene::Nodes(id);
    // Ends this helper before the loop can index past the shorter list. The calling test carries
    // on, since a fatal assertion returns only from the function it is in.
    ASSERT_EQ(nodes.size(), expected.size()) << what;
    for (size_t k = 0; k < nodes.size(); ++k)
        ExpectVectorNear(nodes[k], expected[k], kExact, what + ", node " + std::to_string(k));
}

class RoadEditing : public RoadScene {};

TEST_F(RoadEditing, DraggingTheSecondNodeKeepsItAMetreAheadAtLeast) {
    int id = roadm_AddRoad(-1, 0, 0);
    // Handle numbers run one ahead of the nodes: handle 2 is node 1, while handles 0 and 1 both
    // stand at node 0.
    EXPECT_EQ(roadm_SetHandlePosition(id, 2, 0.5, 0, 0), 1);
    ExpectNodes(id, {{0, 0}, {1, 0}}, "dragged to half a metre");
    roadm_SetHandlePosition(id, 2, 10, 0, 0);
    ExpectNodes(id, {{0, 0}, {10, 0}}, "dragged to 10 m");
    // With snap the direction from node 0 is rounded to the theme's 15 degrees, the distance kept.
    roadm_SetHandlePosition(id, 2, 10, 1, 1);
    // (10, 1) lies at 5.7 degrees, which rounds to 0 in steps of 15. The distance sqrt(101) stays,
    // so the node ends slightly beyond x = 10.
    ExpectNodes(id, {{0, 0}, {std::sqrt(101.0), 0}}, "dragged with snap");
    // (10, 9) lies at 42 degrees and rounds to 45, so both coordinates become sqrt(181) / sqrt(2),
    // about 9.51.
    g_theme.SetSnapAngleDegrees(45);
    roadm_SetHandlePosition(id, 2, 10, 9, 1);
    ExpectNodes(id, {{0, 0}, {std::sqrt(181.0 / 2), std::sqrt(181.0 / 2)}}, "snapped to 45 degrees");
    // The theme is global and outlives this test, so the snap angle is put back.
    g_theme = Theme();
}

TEST_F(RoadEditing, DraggingANodeCarriesTheRestOfTheRoadAlongItsNewHeading) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    // Segment 1 now points along atan2(5, 10), about 26.6 degrees, instead of +x.
    roadm_SetHandlePosition(id, 2, 10, 5, 0);
    Vector2 node1(10, 5);
    // Node 2 is stored as (10, 10) relative to the heading at node 1. The expected position is
    // therefore that point turned by the new heading and moved to the new node 1.
    ExpectNodes(id, {{0, 0}, node1, Rotate2D({10, 10}, std::atan2(5, 10), node1.x, node1.y)},
                "node 1 dragged");
    double length = 0, radius = 0;
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    EXPECT_NEAR(radius, -10, kExact) << "segment 2 keeps its shape";
    EXPECT_NEAR(length, 5 * kPi, kExact);
    // Handle 1 and handle 0 move the whole road.
    roadm_SetHandlePosition(id, 1, 3, 4, 0);
    // Dragging handle 1 puts node 0 at (3, 4). The step from node 0 to node 1 must stay (10, 5),
    // which shows a shift without a turn.
    std::vector<Vector2> moved = Nodes(id);
    ExpectVectorNear(moved[0], Vector2(3, 4), kExact, "handle 1");
    ExpectVectorNear(moved[1] - moved[0], node1, kExact, "node 1 follows handle 1");
    roadm_SetHandlePosition(id, 0, -1, 2, 0);
    std::vector<Vector2> again = Nodes(id);
    // Handle 0 goes from (3, 4) to (-1, 2), so each node must shift by (-4, -2).
    for (size_t k = 0; k < again.size(); ++k)
        ExpectVectorNear(again[k] - moved[k], Vector2(-4, -2), kExact,
                         "handle 0 moves node " + std::to_string(k));
}

TEST_F(RoadEditing, SplitInsertsTwoNodesAMetreApartAndUnsplitRemovesThem) {
    int id = Chain({0, 0}, {{10, 0}});
    // Index k addresses the segment that ends at node k - 1, and the result is k + 1. The new
    // nodes are (4, 0) and (5, 0); the remaining 10 - 4 = 6 m follow the second one, so the road
    // ends at 11 and has grown by a metre.
    EXPECT_EQ(roadm_Split(id, 2, 4, 0), 3);
    ExpectNodes(id, {{0, 0}, {4, 0}, {5, 0}, {11, 0}}, "split at (4, 0)");
    // Removes both new nodes and joins 4 m and 6 m again, which brings back the end at 10.
    EXPECT_EQ(roadm_Unsplit(id, 2), 1);
    ExpectNodes(id, {{0, 0}, {10, 0}}, "unsplit");
    // Two nodes have a single segment, so 2 is the only valid index; 1 and 3 are refused.
    EXPECT_EQ(roadm_Split(id, 1, 4, 0), -1);
    EXPECT_EQ(roadm_Split(id, 3, 4, 0), -1);
    EXPECT_EQ(roadm_Unsplit(id, 2), 1) << "out of range: nothing, and 1";
    ExpectNodes(id, {{0, 0}, {10, 0}}, "nothing unsplit on two nodes");
}

TEST_F(RoadEditing, SplitOnAnArcKeepsTheArcUpToThePoint) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    // The arc runs about (10, 10) from (10, 0) to (20, 10). This is its middle, 45 degrees along,
    // about (17.07, 2.93).
    Vector2 onArc(10 + 10 * std::sqrt(0.5), 10 - 10 * std::sqrt(0.5));
    EXPECT_EQ(roadm_Split(id, 3, onArc.x, onArc.y), 4);
    ASSERT_EQ(roadm_GetPointCount(id), 5);
    double length = 0, radius = 0;
    ExpectVectorNear(Absolute(id, 2), onArc, kExact, "the first new node");
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    EXPECT_NEAR(radius, -10, kExact) << "the first half of the arc";
    // Half of the quarter circle's 5 pi.
    EXPECT_NEAR(length, 2.5 * kPi, kExact);
    roadm_GetLengthAndRadius(id, 3, &length, &radius);
    EXPECT_NEAR(length, 1, kExact) << "a one-metre straight piece follows the point";
    EXPECT_EQ(radius, 0.0);
}

TEST_F(RoadEditing, WeldJoinsTwoSegmentsAndUnweldInsertsANode) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    // With three nodes, index 3 would join the last segment to one that does not exist; the call
    // still returns 1.
    EXPECT_EQ(roadm_Weld(id, 3), 1) << "k = n does nothing";
    ASSERT_EQ(roadm_GetPointCount(id), 3);
    // Removes node 1. The old node 2 keeps its relative point (10, 10), but now starts from the
    // origin with heading +x, so it moves from (20, 10) to (10, 10).
    EXPECT_EQ(roadm_Weld(id, 2), 1);
    ExpectNodes(id, {{0, 0}, {10, 10}}, "welded: node 2's relative point now read in world axes");

    int other = Chain({0, 0}, {{10, 0}, {10, 10}});
    // The new node goes in before the former node 1, at (5, 1).
    EXPECT_EQ(roadm_Unweld(other, 2, 5, 1), 1);
    // The former node 1 keeps its relative point (10, 0), now read along the heading at the new node.
    const double heading = std::atan2(1, 5);
    Vector2 node2 = Rotate2D({10, 0}, heading, 5, 1);
    // The same heading serves both later nodes, because the segment between them is straight and
    // does not turn it.
    ExpectNodes(other, {{0, 0}, {5, 1}, node2, Rotate2D({10, 10}, heading, node2.x, node2.y)}, "unwelded");
    EXPECT_EQ(roadm_Unweld(other, 9, 5, 1), 1) << "out of range";
    EXPECT_EQ(roadm_GetPointCount(other), 4);
}

TEST_F(RoadEditing, HandlePositionsOfTheCrossSectionExistOnlyOnItsRoad) {
    int id = Straight({0, 0}, {20, 0}, 2);
    roadm_SetLaneWidth(id, 2, 4);
    int other = Straight({0, 30}, {20, 30});
    // The point given is (8, 1), one metre off the centre line; what is kept is its foot (8, 0),
    // as the handles below show.
    ASSERT_EQ(roadm_SetCross(id, 8, 1, 1), 1);
    int n = roadm_GetPointCount(id);
    struct Expected {
        int handle;
        Vector2 position;
    };
    // The cross section's three handles follow the node handles: the point itself, then the left
    // edge 2 m up and the right edge 4 m down, from the lane widths 2 and 4.
    for (Expected e : {Expected{0, {0, 0}}, Expected{1, {0, 0}}, Expected{2, {20, 0}},
                       Expected{n + 1, {8, 0}}, Expected{n + 2, {8, 2}}, Expected{n + 3, {8, -4}}}) {
        // NaN is near nothing, so an output left unwritten fails the comparison.
        double x = NAN, y = NAN;
        EXPECT_EQ(roadm_GetHandlePosition(id, e.handle, &x, &y), 1);
        ExpectVectorNear(Vector2(x, y), e.position, kExact, "handle " + std::to_string(e.handle));
    }
    for (int handle : {n + 1, n + 4, n + 5, -1}) {
        double x = 77, y = 77;
        // Returns 1 because the road exists, yet writes nothing. The result alone does not tell
        // whether the coordinates are good, so a caller has to preset them.
        EXPECT_EQ(roadm_GetHandlePosition(other, handle, &x, &y), 1);
        EXPECT_EQ(x, 77.0) << "handle " << handle << " of a road without the cross-section point";
        EXPECT_EQ(y, 77.0);
    }
    int segment = 0;
    double x = 0, y = 0;
    EXPECT_EQ(roadm_GetCrossInfo(id, &segment, &x, &y), 1);
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(roadm_GetCrossInfo(other, &segment, &x, &y), 0);
    int onRoad = 7;
    // There is a single cross-section point, shared by all roads. GetCross hands it out for either
    // road and tells through onRoad whether it belongs to the one asked, while GetCrossInfo
    // returns 0 for the other road.
    EXPECT_EQ(roadm_GetCross(other, &x, &y, &onRoad), 1);
    EXPECT_EQ(onRoad, 0);
    ExpectVectorNear(Vector2(x, y), Vector2(8, 0), kExact, "the point of another road is still written");
}

TEST_F(RoadEditing, BuildCrossScreenLinesGivesTheLineAcrossBothLanesOfASelectedRoad) {
    int id = Straight({0, 0}, {20, 0});
    roadm_SetLaneWidth(id, 2, 4);
    roadm_SetCross(id, 8, 1, 1);
    // A leftover point, so that the next call can be seen to empty the list.
    ASSERT_TRUE(g_screenPoints.points.Append(Vector3(1, 2, 3)));
    roadm_BuildCrossScreenLines();
    EXPECT_EQ(g_screenPoints.points.Count(), 0) << "not selected: only emptied";
    EXPECT_EQ(g_screenPoints.lineVertices.Count(), 0);
    roadm_Select(id);
    roadm_BuildCrossScreenLines();
    ASSERT_EQ(g_screenPoints.lineVertices.Count(), 2);
    // The line spans both lanes at the foot (8, 0): 2 m to the left and 4 m to the right of a road
    // heading +x.
    ExpectVectorNear(g_screenPoints.lineVertices[0], Vector3(8, 2, 0), kExact, "left end");
    ExpectVectorNear(g_screenPoints.lineVertices[1], Vector3(8, -4, 0), kExact, "right end");
    ASSERT_EQ(g_screenPoints.points.Count(), 1);
    ExpectVectorNear(g_screenPoints.points[0], Vector3(8, 0, 0), kExact, "the point");
    // The lists are global, so they are emptied again for later tests.
    g_screenPoints.points.SetSize(0);
    g_screenPoints.lineVertices.SetSize(0);
}

// A top view 400 pixels square looking down on the X from 60 m: about 3.5 pixels per metre.
class RoadHitTest : public RoadScene {
protected:
    void SetUp() override {
        RoadScene::SetUp();
        camera.SetViewport(Viewport(0, 0, 400, 400, 0.001, 10000), kPi / 3);
        // Up is +y, so the view looks straight down with the world's x and y as its axes.
        camera.SetEyeTargetUp({0, 0, 60}, {0, 0, 0}, {0, 1, 0});
    }
    Vector2 Pixel(const Vector2& p) const {
        Vector4 h = Matrix4::Transform(Vector3(p.x, p.y, 0), camera.GetWindowTransform());
        // The window transform gives homogeneous coordinates; only after dividing by w are they
        // pixels.
        return {h.x / h.w, h.y / h.w};
    }
    int Hit(int id, const Vector2& p) const {
        Vector2 pixel = Pixel(p);
        // The result is -1 off the road, 0 on its body and a positive handle number otherwise.
        return RoadOf(id).HitTest(nullptr, pixel.x, pixel.y, camera);
    }
    ViewCamera camera{ViewCamera::kModeTopView};
};

TEST_F(RoadHitTest, FindsHandlesBeforeTheBodyInTheirOrder) {
    Cross x = MakeX();
    // (10, 0.5) has its foot at (10, 0), where the table expects handle n + 1.
    roadm_SetCross(x.alongX, 10, 0.5, 1);
    const int n = roadm_GetPointCount(x.alongX);
    struct HitCase {
        const char* what;
        Vector2 point;
        int expected;
    };
    // With n = 2 the numbers are 1 and 2 for the nodes, 3 for the cross-section point, 4 and 5 for
    // the left and right edge. (3, 3) lies on the left edge of the road along x and on the right
    // edge of the other, so each road answers with its own edge.
    const HitCase unselected[] = {
        {"node 1", {20, 0}, 2},
        {"node 0", {-20, 0}, 1},
        {"left edge", {12, 3}, n + 2},
        {"right edge", {12, -3}, n + 3},
        {"cross-section point", {10, 0}, n + 1},
        {"inside the outline", {15, 1}, 0},
        {"off the road", {15, 10}, -1},
        {"corner, not selected: the right edge of the crossing road comes first", {3, 3}, n + 2},
    };
    // Has to run before the selection below, which changes the answer at (3, 3).
    for (const HitCase& c : unselected) EXPECT_EQ(Hit(x.alongX, c.point), c.expected) << c.what;
    roadm_Select(x.alongX);
    // Looked up by position, so the test does not depend on the order in which the corners were
    // found.
    int corner = CrossPointAt({3, 3});
    EXPECT_EQ(Hit(x.alongX, {3, 3}), n + 4 + corner + 1)
        << "a selected road's cross point handles come first";
    EXPECT_EQ(Hit(x.alongY, {3, 3}), n + 3) << "only the selected road offers the cross point handles";
}

TEST_F(RoadHitTest, APointInARoundingAreaAnswersTheRoundingHandle) {
    Cross x = MakeX();
    // Replaces the four corners of the X with a single one, so no other rounding area can answer.
    roadm_ClearCrossPoints();
    roadm_AddCrossPoint(3, 3, 2);
    roadm_UpdateCrossPoints();
    const int n = roadm_GetPointCount(x.alongY);
    // Between the sharp corner and the arcs, beside the bisector (the two sides' areas meet on it).
    Vector2 inArea(3.7, 3.6);
    EXPECT_EQ(Hit(x.alongY, inArea), n + 4);
    EXPECT_EQ(Hit(x.alongX, inArea), n + 4) << "any road finds the network's rounding areas";
    // This is about (6.54, 6.54), outside the 3 m lanes of both roads as well, so no edge or body
    // answers either.
    EXPECT_EQ(Hit(x.alongY, Vector2(3, 3) + 5.0 * Vector2::Normalized({1, 1})), -1) << "beyond the arcs";
}

}  // namespace
