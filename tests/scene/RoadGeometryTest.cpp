// Road geometry: nodes from relative points, arcs and their lengths and radii, reshaping segments, turning
// the road, sampling the edges and centre line, and distances along the centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scene/RoadSampling.h"
#include "support/GeometryExpect.h"
#include "tests/scene/RoadScenes.h"

namespace {

constexpr double kExact = 1e-9;

// Half the sum of the cross products of successive points. The first point must be repeated at the
// end, or the closing side is left out. For (0, 0), (20, 0), (20, 5), (0, 5), (0, 0) the products
// are 0, 100, 100 and 0, giving 100. The absolute value makes the direction of travel irrelevant.
double ShoelaceArea(const Array<Vector2>& closed) {
    double twice = 0;
    for (int i = 1; i < closed.Count(); ++i) twice += Vector2::Cross(closed[i - 1], closed[i]);
    return 0.5 * std::fabs(twice);
}

class RoadGeometry : public RoadScene {};

TEST_F(RoadGeometry, ANewRoadIsOneMetreAlongXWithAFivePointOutlineAndItsRectangle) {
    int id = roadm_AddRoad(-1, 5, 2);
    // Ids in a scene begin at 1.
    ASSERT_EQ(id, 1);
    ASSERT_EQ(roadm_GetPointCount(id), 2);
    ExpectVectorNear(Absolute(id, 0), Vector2(5, 2), kExact, "node 0");
    ExpectVectorNear(Absolute(id, 1), Vector2(6, 2), kExact, "node 1");
    const Road& road = RoadOf(id);
    EXPECT_EQ(road.CentreLine().Count(), 2);
    // The outline runs back along the left edge from the end to the start, then forward along the
    // right edge, and closes on its first point. Two points an edge make 2 * 2 + 1 = 5.
    std::vector<Vector2> expected = {{6, 5}, {5, 5}, {5, -1}, {6, -1}, {6, 5}};
    ASSERT_EQ(road.Outline().Count(), 5);
    for (int i = 0; i < 5; ++i)
        ExpectVectorNear(road.Outline()[i], expected[i], kExact, "outline " + std::to_string(i));
    // The nodes lie at y = 2, and lanes of 3 m on either side reach from -1 to 5.
    ExpectVectorNear(road.RectMin(), Vector2(5, -1), kExact, "rectangle min");
    ExpectVectorNear(road.RectMax(), Vector2(6, 5), kExact, "rectangle max");
    double left = 0, right = 0;
    EXPECT_EQ(roadm_GetLaneWidth(id, &left, &right), 1);
    EXPECT_EQ(left, 3.0);
    EXPECT_EQ(right, 3.0);
}

// (10, 0) then (10, 10) in the frame of heading +x: a quarter circle of radius 10 about (10, 10).
TEST_F(RoadGeometry, ALeftArcHasNegativeRadiusItsArcLengthAndTurnsTheHeading) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    double length = 0, radius = 0;
    EXPECT_EQ(roadm_GetLengthAndRadius(id, 2, &length, &radius), 1);
    // A quarter of the circumference 2 pi * 10.
    EXPECT_NEAR(length, 5 * kPi, kExact);
    EXPECT_NEAR(radius, -10, kExact);
    ExpectVectorNear(Absolute(id, 2), Vector2(20, 10), kExact, "node 2");
    // Segment 3 does not exist yet; the heading it would start with is the one at the end of
    // segment 2.
    ExpectVectorNear(RoadOf(id).GetStartHeading(3), Vector2(0, 1), kExact, "heading at node 2");
    roadm_GetLengthAndRadius(id, 1, &length, &radius);
    EXPECT_NEAR(length, 10, kExact);
    EXPECT_EQ(radius, 0.0) << "segment 1 is always straight";
    // (10, 0) means ten metres straight ahead in the frame of node 2, whose heading is +y, so the
    // node lands at (20, 10) + (0, 10).
    roadm_SetPoint(id, 3, 10, 0);
    ExpectVectorNear(Absolute(id, 3), Vector2(20, 20), kExact, "a straight node after the arc runs along +y");
    // Preset to 7 so that the zeros below must have been written: four nodes have three segments,
    // and asking for the fourth gives length and radius 0.
    length = radius = 7;
    roadm_GetLengthAndRadius(id, 4, &length, &radius);
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(radius, 0.0);
}

TEST_F(RoadGeometry, SetLengthKeepsTheRadiusAndSetRadiusKeepsTheLength) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    // The arc grows from 5 pi, about 15.7 m, to 20 m on the same circle, that is 20 / 10 = 2 rad.
    ASSERT_EQ(roadm_SetLength(id, 2, 20), 1);
    double length = 0, radius = 0;
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    EXPECT_NEAR(length, 20, kExact);
    EXPECT_NEAR(radius, -10, kExact);
    // Two radians of arc about (10, 10).
    ExpectVectorNear(Absolute(id, 2), Vector2(10 + 10 * std::sin(2.0), 20 * std::pow(std::sin(1.0), 2)),
                     kExact, "node 2 after SetLength");

    // Changes a left turn into a right one. The centre moves from (10, 10) to (10, -25), and 20 m
    // on radius 25 turn 20 / 25 = 0.8 rad.
    ASSERT_EQ(roadm_SetRadius(id, 2, 25), 1);
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    EXPECT_NEAR(length, 20, kExact);
    EXPECT_NEAR(radius, 25, kExact) << "a positive radius turns right";
    // 0.8 rad of arc about (10, -25).
    ExpectVectorNear(Absolute(id, 2), Vector2(10 + 25 * std::sin(0.8), -25 + 25 * std::cos(0.8)), kExact,
                     "node 2 after SetRadius");
}

// The bounds of the reshaping operations, each read back as the relative point it leaves.
struct FloorCase {
    const char* name;
    std::vector<Vector2> relative;  // nodes 1, 2, ... of a road from the origin
    // Called with the road's id after the chain is built; makes the one change under test.
    std::function<void(int)> edit;
    int node;
    // The angle is measured from the heading at the node before, positive to the left, and for an
    // arc it is half the angle the arc turns.
    double expectedChord, expectedAngle;  // of the node's relative point
};

// Each FloorCase gets a road of its own, built from its relative points.
class ReshapeFloors : public RoadScene, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(ReshapeFloors, HoldTheSegmentAtItsBounds) {
    const FloorCase& c = GetParam();
    int id = Chain({0, 0}, c.relative);
    c.edit(id);
    Vector2 rel = Relative(id, c.node);
    // Length and direction are compared apart, because holding a chord at its bound changes the
    // length and must leave the direction alone.
    EXPECT_NEAR(Vector2::Length(rel), c.expectedChord, kExact);
    EXPECT_NEAR(std::atan2(rel.y, rel.x), c.expectedAngle, kExact);
}

// A wanted radius 0 on the arc of length 5 pi gives R' = (5 pi + 1.01) / 2 pi turning right; its chord
// comes out below 1.01 and is held there. 100 m on the radius-2 quarter circle uses 4 pi - 1.01.
const double kTightRadius = (5 * kPi + 1.01) / (2 * kPi);
// The tightest radius is about 2.66: the full circle is then 1.01 m longer than the arc. Half the
// turn is 5 pi / (2 * 2.66), about 2.95 rad, and the chord would be about 1.004. On radius 2 the
// longest arc is 4 pi - 1.01, about 11.56 m, and half its turn is 11.56 / 4, about 2.89 rad. An
// infinite length goes to the lower bound, not the upper one.
INSTANTIATE_TEST_SUITE_P(Cases, ReshapeFloors,
                         ::testing::Values(FloorCase{"WantedRadiusZeroIsTheTightestRightArc",
                                                     {{10, 0}, {10, 10}},
                                                     [](int id) { roadm_SetRadius(id, 2, 0); },
                                                     2,
                                                     1.01,
                                                     -5 * kPi / (2 * kTightRadius)},
                                           FloorCase{"RadiusNaNTakesTheLowerBound",
                                                     {{10, 0}, {10, 10}},
                                                     [](int id) { roadm_SetRadius(id, 2, NAN); },
                                                     2,
                                                     1.01,
                                                     -5 * kPi / (2 * kTightRadius)},
                                           FloorCase{"LengthHalfAMetreOnTheFirstSegment",
                                                     {{10, 0}},
                                                     [](int id) { roadm_SetLength(id, 1, 0.5); },
                                                     1,
                                                     1.01,
                                                     0},
                                           FloorCase{"LengthHalfAMetreOnAStraightSegment",
                                                     {{10, 0}, {10, 0}},
                                                     [](int id) { roadm_SetLength(id, 2, 0.5); },
                                                     2,
                                                     1.01,
                                                     0},
                                           FloorCase{"LengthInfinityTakesTheLowerBound",
                                                     {{10, 0}, {10, 0}},
                                                     [](int id) { roadm_SetLength(id, 2, INFINITY); },
                                                     2,
                                                     1.01,
                                                     0},
                                           FloorCase{"LengthHundredOnRadiusTwo",
                                                     {{10, 0}, {2, 2}},
                                                     [](int id) { roadm_SetLength(id, 2, 100); },
                                                     2,
                                                     1.01,
                                                     (4 * kPi - 1.01) / 4},
                                           FloorCase{"SetRadiusOfSegmentOneDoesNothing",
                                                     {{10, 0}},
                                                     [](int id) { roadm_SetRadius(id, 1, 5); },
                                                     1,
                                                     10,
                                                     0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RoadGeometry, TurningAboutNodeZeroTurnsEveryNodeAboutIt) {
    int id = Chain({5, 2}, {{10, 0}, {10, 10}});
    ASSERT_EQ(roadm_SetOrientation(id, kPi / 2, 5, 2), 1);
    ExpectVectorNear(Absolute(id, 0), Vector2(5, 2), kExact, "node 0");
    ExpectVectorNear(Absolute(id, 1), Vector2(5, 12), kExact, "node 1");
    // Node 2 starts at (25, 12), which is (20, 10) from the pivot; a quarter turn makes that (-10,
    // 20), hence (-5, 22).
    ExpectVectorNear(Absolute(id, 2), Vector2(-5, 22), kExact, "node 2");
    double angle = 0;
    EXPECT_EQ(roadm_GetOrientation(id, &angle), 1);
    EXPECT_NEAR(angle, kPi / 2, kExact);
    // About another point the start node moves too.
    roadm_SetOrientation(id, kPi, 0, 0);
    // The angle given is the new orientation, not an amount to add. Going from pi / 2 to pi is a
    // quarter turn, which takes (5, 2) to (-2, 5) about the origin.
    ExpectVectorNear(Absolute(id, 0), Vector2(-2, 5), kExact, "node 0 turned about the origin");
    ExpectVectorNear(Absolute(id, 2), Vector2(-22, -5), kExact, "node 2 turned about the origin");
}

// The sampler against the circle it samples: h = +x at (0, 0) to (10, 10) is the left quarter circle
// about (0, 10).
TEST(RoadSampling, ArcPointsLieOnTheCircleEdgesAtTheOffsetAndPiecesSpanAtMostFourDegrees) {
    const Vector2 centre(0, 10);
    Array<Vector2> middle, left, right;
    // The offset argument counts to the right: -3 is the left edge, on the inside of this left
    // turn at radius 7, and 3 the right edge at radius 13.
    SampleRoadSegment(middle, {1, 0}, {0, 0}, {10, 10}, 0, true);
    SampleRoadSegment(left, {1, 0}, {0, 0}, {10, 10}, -3, true);
    Vector2 heading = SampleRoadSegment(right, {1, 0}, {0, 0}, {10, 10}, 3, true);
    ExpectVectorNear(heading, Vector2(0, 1), kExact, "heading at the end");
    // 90 / 4 = 22.5, so at least 23 pieces are needed. Fatal, because the last point is read next.
    ASSERT_GE(middle.Count(), 23) << "90 degrees in pieces of at most 4";
    // Equal counts let the loop below use one index for the centre line and both edges.
    EXPECT_EQ(left.Count(), middle.Count());
    EXPECT_EQ(right.Count(), middle.Count());
    ExpectVectorNear(middle[middle.Count() - 1], Vector2(10, 10), kExact, "the end point");
    for (int i = 0; i < middle.Count(); ++i) {
        EXPECT_NEAR(Vector2::Distance(middle[i], centre), 10, kExact) << "centre-line point " << i;
        // Each offset is taken across its piece's chord, within 2 degrees of the radius.
        EXPECT_NEAR(Vector2::Distance(left[i], centre), 7, 0.01) << "left edge point " << i;
        EXPECT_NEAR(Vector2::Distance(right[i], centre), 13, 0.01) << "right edge point " << i;
        if (i == 0) continue;
        // The cosine of the angle that one piece spans at the centre. Cosine falls as the angle
        // grows, so at most 4 degrees means at least cos 4 degrees, less a little for rounding.
        double cosine = Vector2::Dot(Vector2::Normalized(middle[i - 1] - centre),
                                     Vector2::Normalized(middle[i] - centre));
        EXPECT_GE(cosine, std::cos(4 * kPi / 180) - 1e-12) << "piece " << i;
    }
}

TEST(RoadSampling, AStraightSegmentGivesItsStartAndOnRequestItsEnd) {
    Array<Vector2> out;
    // The heading has length 2, yet the offset is 2 m and the returned heading has length 1, so
    // its length does not matter. Without the end point only the start is added.
    Vector2 heading = SampleRoadSegment(out, {0, 2}, {1, 1}, {1, 5}, 2, false);
    ASSERT_EQ(out.Count(), 1);
    ExpectVectorNear(out[0], Vector2(3, 1), kExact, "start moved to the right");
    ExpectVectorNear(heading, Vector2(0, 1), kExact, "heading");
    // Adds to the same array: one point from before and two now, so index 2 is the end point.
    SampleRoadSegment(out, {0, 2}, {1, 1}, {1, 5}, -2, true);
    ASSERT_EQ(out.Count(), 3);
    ExpectVectorNear(out[2], Vector2(-1, 5), kExact, "end moved to the left");
}

TEST(RoadSampling, Rotate2DTurnsCounterClockwiseThenMoves) {
    // The order matters: (1, 0) turns to (0, 1) and then moves to (3, 5). Moving first would turn
    // (4, 4) into (-4, 4).
    ExpectVectorNear(Rotate2D({1, 0}, kPi / 2, 3, 4), Vector2(3, 5), kExact);
    ExpectVectorNear(Rotate2D({2, 1}, kPi, 0, 0), Vector2(-2, -1), kExact);
}

TEST_F(RoadGeometry, EdgesHaveEqualCountsAndTheOutlineEnclosesTheLanes) {
    int straight = Chain({0, 0}, {{20, 0}});
    roadm_SetLaneWidth(straight, 2, 3);
    const Road& s = RoadOf(straight);
    // Lanes of 2 m and 3 m over 20 m make 100 square metres.
    EXPECT_NEAR(ShoelaceArea(s.Outline()), (2 + 3) * 20, kExact);
    // A straight start of 10 m, then the quarter circle of radius 10 with lanes of 3 m: 60 + 30 pi.
    int arc = Chain({0, 0}, {{10, 0}, {10, 10}});
    const Road& a = RoadOf(arc);
    // Each edge gives m points and the closing point one more, so the count 2 m + 1 is odd.
    ASSERT_EQ(a.Outline().Count() % 2, 1);
    int m = a.EdgeCount();
    EXPECT_EQ(m, a.CentreLine().Count()) << "each edge has as many points as the centre line";
    // Compared with tolerance 0: the closing point is the first one again, bit for bit or nearly
    // equal to it.
    ExpectVectorNear(a.Outline()[0], a.Outline()[2 * m], 0, "the outline is closed");
    // The straight part is 10 * 6 = 60, and the quarter ring between the radii 7 and 13 is pi / 4
    // * (169 - 49) = 30 pi. The tolerance of a thousandth allows for arcs drawn as chords.
    double expected = 60 + 30 * kPi;
    EXPECT_NEAR(ShoelaceArea(a.Outline()), expected, 0.001 * expected);
}

// Distances from the centre line of the road (0, 0) - (10, 0) - quarter circle to (20, 10) about (10, 10).
struct CentreCase {
    const char* name;
    Vector2 point;
    int segment;
    // Here a positive offset lies to the left of the road, the opposite of the offset that
    // SampleRoadSegment takes. alongRoad adds the lengths of the segments before this one.
    double offset, alongSegment, alongRoad, tolerance;
};

// Runs each CentreCase against the same road, which is built anew for it.
class CentreLineDistance : public RoadScene, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentreLineDistance, GivesTheSegmentTheSignedOffsetAndTheLengthsAlong) {
    const CentreCase& c = GetParam();
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    double distance = NAN;
    int segment = -7;
    ASSERT_EQ(roadm_DistanceToCenter(id, c.point.x, c.point.y, &distance, &segment), 1);
    EXPECT_EQ(segment, c.segment);
    EXPECT_NEAR(distance, c.offset, c.tolerance);
    double offset = NAN, alongSegment = NAN, alongRoad = NAN;
    // Set back so that the second export has to write the segment itself; a value left by the
    // first would hide a missing write.
    segment = -7;
    ASSERT_EQ(roadm_GetSegmentInfo(id, c.point.x, c.point.y, &segment, &offset, &alongSegment, &alongRoad),
              1);
    EXPECT_EQ(segment, c.segment);
    EXPECT_NEAR(offset, c.offset, c.tolerance);
    EXPECT_NEAR(alongSegment, c.alongSegment, c.tolerance);
    EXPECT_NEAR(alongRoad, c.alongRoad, c.tolerance);
}

// On the arc the centre line is a polyline of chords of at most 4 degrees: within 0.01 m of the circle, and
// a point 2 m off it finds its foot on a chord up to 2 tan 2 degrees (0.07 m) from the radial one.
const double kS = std::sqrt(0.5);
// On the arc, 8 m from the centre is 2 m inside the circle and so to the left, 12 m is 2 m to the
// right. The points lie 45 degrees along: 10 * pi / 4 = 2.5 pi on the segment, and 10 m more on
// the road.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentreLineDistance,
    ::testing::Values(
        CentreCase{"LeftOfTheStraight", {4, 2}, 1, 2, 4, 4, kExact},
        CentreCase{"RightOfTheStraight", {7, -1.5}, 1, -1.5, 7, 7, kExact},
        CentreCase{"OnTheStraight", {9, 0}, 1, 0, 9, 9, kExact},
        CentreCase{"LeftOfTheArc", {10 + 8 * kS, 10 - 8 * kS}, 2, 2, 2.5 * kPi, 10 + 2.5 * kPi, 0.07},
        CentreCase{"RightOfTheArc", {10 + 12 * kS, 10 - 12 * kS}, 2, -2, 2.5 * kPi, 10 + 2.5 * kPi, 0.07},
        CentreCase{"OnTheArc", {10 + 10 * kS, 10 - 10 * kS}, 2, 0, 2.5 * kPi, 10 + 2.5 * kPi, 0.01}),
    [](const auto& info) { return info.param.name; });

TEST_F(RoadGeometry, DistanceToCenterWritesMinusOneFirstAndNothingForAnUnknownRoad) {
    int id = Chain({0, 0}, {{10, 0}});
    double distance = 5;
    int segment = 5;
    // The scene holds only this road, so id + 1 names none, and both outputs keep their 5.
    EXPECT_EQ(roadm_DistanceToCenter(id + 1, 1, 1, &distance, &segment), 0);
    EXPECT_EQ(segment, 5);
    EXPECT_EQ(distance, 5.0);
    // The distance pointer may be null; the segment is still found and written.
    EXPECT_EQ(roadm_DistanceToCenter(id, 1, 1, nullptr, &segment), 1);
    EXPECT_EQ(segment, 1);
}

}  // namespace
