// Ground heights: points and segments laid on the slope planes of the ground polygons, the later slope
// winning, the nearest lower one below a polygon, and the heights outside every slope.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/SurfacePart.h"
#include "scene/GroundHeights.h"
#include "tests/scene/GroundScene.h"

namespace {

// Checks how heights are taken from slope polygons and written into the z of the points passed in.
// Each test builds its own GroundScene, adds slopes in a chosen order and lays points either on
// the ground, which adds a lift of 0.01, or on the polygons below a list index, which adds none.
// The order of the AddSlope calls is part of each case, because the position in the list decides
// which slope wins. Expected heights follow from the plane: at psi = 0.1 it climbs kT per metre.
const double kT = std::tan(0.1);

TEST(LayPointsOnGround, PutsAPointOnItsSlopePlusOneCentimetre) {
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, 1);
    // The z of 99 is no input to the result; it must be overwritten, not added to.
    Vector3 p(5, 5, 99);
    LayPointsOnGround(scene.simulation.Get(), &p, 1);
    EXPECT_NEAR(p.z, 1 + 5 * kT + 0.01, 1e-9) << "z at x = 0, rising by tan psi per metre along phi";
}

// Two overlapping slopes over x in [0, 10]: the first flat at 1, the second flat at 3 over x in [5, 10].
struct OverlapCase {
    const char* name;
    double x;
    // onGround contains the 0.01 lift of LayPointsOnGround; belowSecond is the bare plane height
    // from LayPointsOnLowerPolygons.
    double onGround, belowSecond;
};

class OverlappingSlopes : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlappingSlopes, TheLaterWinsOnTheGroundAndTheNearestEarlierBelow) {
    const OverlapCase& c = GetParam();
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0, 1);
    scene.AddSlope({5, 0}, {10, 10}, 0, 0, 3);
    // Being last and covering the whole first square, this slope would win with 7.01 if its
    // disabled state were ignored.
    scene.AddSlope({0, 0}, {10, 10}, 0, 0, 7).enabled = 0;  // disabled: stands nowhere
    Vector3 p(c.x, 5, 0);
    LayPointsOnGround(scene.simulation.Get(), &p, 1);
    EXPECT_NEAR(p.z, c.onGround, 1e-12);
    // The second end is only 0.1 further on, so in each case both ends stay on the same side of
    // the edges at x = 5 and x = 10.
    Vector3 segment[2] = {{c.x, 5, 0}, {c.x + 0.1, 5, 0}};
    // Index 2 is the disabled polygon, so polygons 1 and 0 are candidates. At x = 7 polygon 1
    // gives 3, at x = 2 only polygon 0 remains and gives 1, and at x = 20 the height is 0.
    LayPointsOnLowerPolygons(scene.Polys().Objects(), 2, segment, 2);
    EXPECT_NEAR(segment[0].z, c.belowSecond, 1e-12);
    EXPECT_NEAR(segment[1].z, c.belowSecond, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlappingSlopes,
                         ::testing::Values(OverlapCase{"InBoth", 7, 3.01, 3}, OverlapCase{"InTheFirstOnly", 2, 1.01, 1},
                                           OverlapCase{"OutsideAll", 20, 0.01, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayPointsOnLowerPolygons, ReadsOnlyThePolygonsBelowTheIndex) {
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0, 1);
    scene.AddSlope({0, 0}, {10, 10}, 0, 0, 3);
    Vector3 segment[2] = {{4, 4, 0}, {5, 5, 0}};
    LayPointsOnLowerPolygons(scene.Polys().Objects(), 1, segment, 2);
    EXPECT_NEAR(segment[0].z, 1, 1e-12) << "polygon 0, not polygon 1 itself";
    // The call before left z at 1, so the 0 shows that a search without a find resets the height
    // instead of leaving it.
    LayPointsOnLowerPolygons(scene.Polys().Objects(), 0, segment, 2);
    EXPECT_EQ(segment[0].z, 0) << "nothing below the first";
    for (int index : {-1, 2}) {
        LayPointsOnLowerPolygons(scene.Polys().Objects(), index, segment, 2);
        EXPECT_EQ(segment[1].z, 0) << "an index outside the list";
    }
}

TEST(LayPointsOnLowerPolygons, SkipsLowerPolygonsWhoseBoundsMissTheUpperOnes) {
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0, 1);
    scene.AddSlope({20, 20}, {30, 30}, 0, 0, 3);
    Vector3 segment[2] = {{4, 4, 0}, {5, 5, 0}};
    // The segment lies inside polygon 0, yet gets 0 and not 1: the bounds of polygon 0 do not meet
    // those of polygon 1, so it is left out before any point is looked at.
    LayPointsOnLowerPolygons(scene.Polys().Objects(), 1, segment, 2);
    EXPECT_EQ(segment[0].z, 0);
}

TEST(LayPointsOnGround, IgnoresPolygonsWithTheSlopeOffAndSkipsWithoutAManager) {
    GroundScene scene;
    Poly& flat = scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, 1);
    flat.SetSlopeParams(false, 0, 0.1, 1);
    Vector3 p(5, 5, 42);
    LayPointsOnGround(scene.simulation.Get(), &p, 1);
    // With its slope off the polygon no longer counts, and the point gets the base height 0 plus
    // the lift. Without a simulation, below, z is not written at all.
    EXPECT_EQ(p.z, 0.01);
    p.z = 42;
    LayPointsOnGround(nullptr, &p, 1);
    EXPECT_EQ(p.z, 42) << "nothing without a simulation";
}

TEST(LayPolylineOnGround, SplitsSegmentsAtSlopeOutlinesAndLaysEachPieceOnItsOwnGround) {
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, 1);
    Array<Vector3> line;
    line.Append(Vector3(-5, 5, 0));
    line.Append(Vector3(5, 5, 0));
    LayPolylineOnGround(scene.simulation.Get(), line);
    // The result holds both ends of each piece: x from -5 to 0, then from 0 to 5. The crossing
    // appears twice because its height differs by piece, 0.01 outside and 1.01 on the slope.
    ASSERT_EQ(line.Count(), 4) << "split where the slope's left edge x = 0 crosses it";
    EXPECT_EQ(line[0].x, -5);
    EXPECT_NEAR(line[1].x, 0, 1e-12);
    EXPECT_NEAR(line[2].x, 0, 1e-12);
    EXPECT_EQ(line[0].z, 0.01) << "the piece outside the slope";
    EXPECT_EQ(line[1].z, 0.01);
    EXPECT_NEAR(line[2].z, 1.01, 1e-12) << "the piece on the slope, at its own height at each end";
    EXPECT_NEAR(line[3].z, 1 + 5 * kT + 0.01, 1e-12);
}

TEST(GroundHeights, AVerticalPlaneNormalGivesTheReferenceHeight) {
    GroundScene scene;
    Poly& wall = scene.AddSlope({0, 0}, {10, 10}, 0, 0, 2);
    // A horizontal normal has z = 0, so solving the plane equation for z would divide by zero. The
    // height of slopeOrigin stands in, giving 2 + 0.01.
    wall.slopeNormal = Vector3(1, 0, 0);
    wall.slopeOrigin = Vector3(0, 0, 2);
    Vector3 p(3, 3, 0);
    LayPointsOnGround(scene.simulation.Get(), &p, 1);
    EXPECT_NEAR(p.z, 2.01, 1e-12);
}

}  // namespace

namespace {

TEST(LayPointsOnGround, ASlopeWhosePlaneIsNotFiniteCarriesNothing) {
    GroundScene scene;
    scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, 1);
    // Added later over the same square, this slope would win by order and spread its NaN, so it
    // has to be passed over in favour of the first.
    scene.AddSlope({0, 0}, {10, 10}, 0, 0.1, NAN);
    Vector3 p(5, 5, 99);
    LayPointsOnGround(scene.simulation.Get(), &p, 1);
    EXPECT_NEAR(p.z, 1 + 5 * kT + 0.01, 1e-9) << "on the earlier slope, not NaN";
    Array<Vector3> segment;
    segment.Append(Vector3(4, 5, 0));
    segment.Append(Vector3(6, 5, 0));
    LayPolylineOnGround(scene.simulation.Get(), segment);
    for (const Vector3& q : segment) EXPECT_TRUE(std::isfinite(q.z));
}

}  // namespace
