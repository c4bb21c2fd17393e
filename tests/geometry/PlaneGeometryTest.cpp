// Plane geometry primitives: crossings, line distance, bounding rectangles, tangent arcs, snapping.
#include "geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/VectorMath.h"

namespace {

// Suits the hand-written cases, whose inputs and answers are small whole or half numbers; the
// tests on random input set looser bounds of their own.
constexpr double kTol = 1e-12;

// The expected point and t are read only when found is true, so the rejected rows just fill them
// with {} and 0.
struct CrossingCase {
    const char* name;
    Vector2 a0, a1, b0, b1;
    bool segmentsOnly;
    bool found;
    Vector2 point;
    double t;
};
std::ostream& operator<<(std::ostream& out, const CrossingCase& c) {
    return out << c.name;
}
class SegmentCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(SegmentCrossing, FindsThePointAndParameterOrRejects) {
    const CrossingCase& c = GetParam();
    // No row expects -7, so a value still at -7 after a rejected call proves that neither output
    // was touched.
    Vector2 point(-7, -7);
    double t = -7;
    ASSERT_EQ(IntersectSegments2D(c.a0, c.a1, c.b0, c.b1, c.segmentsOnly, &point, &t), c.found);
    if (c.found) {
        EXPECT_NEAR(point.x, c.point.x, kTol);
        EXPECT_NEAR(point.y, c.point.y, kTol);
        EXPECT_NEAR(t, c.t, kTol);
    } else {
        EXPECT_EQ(point, Vector2(-7, -7)) << "outputs are written only on success";
        EXPECT_EQ(t, -7);
    }
}
// The ends of a and b are treated differently when segmentsOnly is set: a crossing at t = 0 or t =
// 1 of a counts, while one exactly at either end of b does not. Without the flag t is unbounded,
// so a from x = 0 to 1 meets the line x = 3 at t = 3. Parallel and coincident pairs are rejected
// either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentCrossing,
    ::testing::Values(
        CrossingCase{"CrossInTheMiddle", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, true, {1, 0}, 0.5},
        CrossingCase{"AtTheEndOfBIsRejected", {0, 0}, {2, 0}, {1, -1}, {1, 0}, true, false, {}, 0},
        CrossingCase{"AtTheStartOfBIsRejected", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true, false, {}, 0},
        CrossingCase{"AtTheEndOfAIsAccepted", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, true, {1, 0}, 1},
        CrossingCase{"AtTheStartOfAIsAccepted", {1, 0}, {3, 0}, {1, -1}, {1, 1}, true, true, {1, 0}, 0},
        CrossingCase{"BeyondAAsSegments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, false, {}, 0},
        CrossingCase{"BeyondAAsLines", {0, 0}, {1, 0}, {3, -1}, {3, 1}, false, true, {3, 0}, 3},
        CrossingCase{"OutsideBAsSegments", {0, 0}, {2, 0}, {1, 1}, {1, 2}, true, false, {}, 0},
        CrossingCase{"OutsideBAsLines", {0, 0}, {2, 0}, {1, 1}, {1, 2}, false, true, {1, 0}, 0.5},
        CrossingCase{"Parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, {}, 0},
        CrossingCase{"OverlappingSegments", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true, false, {}, 0},
        CrossingCase{"CoincidentLines", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SegmentCrossing, NullOutputsAreSkipped) {
    EXPECT_TRUE(IntersectSegments2D({0, 0}, {2, 0}, {1, -1}, {1, 1}, true));
}

TEST(SegmentCrossing, TheCrossingLiesOnBothLines) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int n = 0; n < 500; ++n) {
        Vector2 a0(u(rng), u(rng)), a1(u(rng), u(rng)), b0(u(rng), u(rng)), b1(u(rng), u(rng));
        Vector2 x;
        double t;
        if (!IntersectSegments2D(a0, a1, b0, b1, false, &x, &t)) continue;
        // With e at unit length the cross product is the distance of x from line b; unnormalised,
        // it would grow with the length of b and the tolerance would mean something different for
        // each pair.
        Vector2 e = Vector2::Normalized(b1 - b0);
        EXPECT_NEAR(Vector2::Cross(e, x - b0), 0, 1e-8) << "on the line b";
        // Rebuilding the point from t alone checks that the two outputs agree with each other, not
        // just that x lies on b.
        Vector2 onA = a0 + (a1 - a0) * t;
        EXPECT_NEAR(Vector2::Distance(onA, x), 0, 1e-9) << "at parameter t along a";
    }
}

TEST(LineDistance, IsToTheInfiniteLineWithAnUnclampedParameter) {
    Vector2 foot;
    double t = -1;
    // The foot of (3, 1) on the x axis is (3, 0), two lengths past the end of the segment, so the
    // distance is 1. Clamping to the segment would give the foot (1, 0) and a distance of sqrt(5).
    EXPECT_NEAR(PointSegmentDistance2D({3, 1}, {0, 0}, {1, 0}, &foot, &t), 1, kTol);
    EXPECT_NEAR(t, 3, kTol);
    EXPECT_NEAR(foot.x, 3, kTol);
    EXPECT_NEAR(foot.y, 0, kTol);
}

TEST(LineDistance, EqualEndsGiveTheDistanceToThePoint) {
    Vector2 foot(9, 9);
    double t = 9;
    // Equal ends leave no direction to project on; the shared point serves as the foot, t is
    // exactly 0, and the distance is that of a 3-4-5 triangle.
    EXPECT_NEAR(PointSegmentDistance2D({3, 4}, {0, 0}, {0, 0}, &foot, &t), 5, kTol);
    EXPECT_EQ(foot, Vector2(0, 0));
    EXPECT_EQ(t, 0);
}

TEST(LineDistance, TheFootIsPerpendicularAndPythagorasHolds) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int n = 0; n < 200; ++n) {
        Vector2 p(u(rng), u(rng)), a(u(rng), u(rng)), b(u(rng), u(rng));
        Vector2 foot;
        double d = PointSegmentDistance2D(p, a, b, &foot);
        EXPECT_NEAR(Vector2::Dot(Vector2::Normalized(b - a), p - foot), 0, 1e-9);
        double ap = Vector2::Distance(a, p), af = Vector2::Distance(a, foot);
        // a, foot and p form a right triangle with its right angle at the foot, which ties the
        // returned distance to the returned foot.
        EXPECT_NEAR(d * d + af * af, ap * ap, 1e-8);
    }
}

TEST(BoundingRect, CoversTheCountedPointsFromTheStart) {
    const Vector2 points[] = {{100, 100}, {1, 5}, {-2, 3}, {4, -1}, {-100, -100}};
    Vector2 lo, hi;
    // Start 1 and count 3 select (1, 5), (-2, 3) and (4, -1). The points at 100 and -100 on either
    // side would stretch the rectangle if the range slipped by one.
    ASSERT_TRUE(BoundingRect2D(points, 1, 3, &lo, &hi));
    EXPECT_EQ(lo, Vector2(-2, -1));
    EXPECT_EQ(hi, Vector2(4, 5));
    ASSERT_TRUE(BoundingRect2D(points, 2, 1, &lo, &hi));
    EXPECT_EQ(lo, Vector2(-2, 3));
    EXPECT_EQ(hi, Vector2(-2, 3));
}

TEST(BoundingRect, NoPointsGiveFalseAndZeroCorners) {
    const Vector2 points[] = {{1, 1}};
    Vector2 lo(5, 5), hi(5, 5);
    EXPECT_FALSE(BoundingRect2D(nullptr, 0, 3, &lo, &hi));
    EXPECT_EQ(lo, Vector2());
    EXPECT_EQ(hi, Vector2());
    // The corners are refilled because the call before has already zeroed them, which would hide a
    // second call that wrote nothing.
    hi = lo = {5, 5};
    EXPECT_FALSE(BoundingRect2D(points, 0, 0, &lo, &hi));
    EXPECT_EQ(lo, Vector2());
    EXPECT_EQ(hi, Vector2());
}

// The sign of radius holds the turn: negative is counter-clockwise, positive clockwise, and 0
// means a straight chord, whose length is then the plain distance.
struct ArcCase {
    const char* name;
    Vector2 heading, b;
    double maxRadius;
    double radius, length;
};
std::ostream& operator<<(std::ostream& out, const ArcCase& c) {
    return out << c.name;
}
class TangentArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(TangentArc, GivesRadiusAndLength) {
    const ArcCase& c = GetParam();
    double length = -1, radius = -1;
    ArcFromTangent2D(c.heading, {0, 0}, c.b, c.maxRadius, &length, &radius);
    EXPECT_NEAR(radius, c.radius, 1e-12);
    EXPECT_NEAR(length, c.length, 1e-12);
}
// For (-1, 1) the centre is (0, 1) and the radius 1; going counter-clockwise from below the centre
// to its left takes three quarters of a turn, hence 1.5 * kPi. A radius equal to maxRadius already
// counts as straight, giving the chord sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Cases, TangentArc,
    ::testing::Values(ArcCase{"QuarterLeftIsCounterClockwise", {1, 0}, {1, 1}, 1e6, -1, kPi / 2},
                      ArcCase{"QuarterRightIsClockwise", {1, 0}, {1, -1}, 1e6, 1, kPi / 2},
                      ArcCase{"HalfCircleLeft", {1, 0}, {0, 2}, 1e6, -1, kPi},
                      ArcCase{"BehindGoesTheLongWay", {1, 0}, {-1, 1}, 1e6, -1, 1.5 * kPi},
                      ArcCase{"StraightAheadIsAChord", {1, 0}, {2, 0}, 1e6, 0, 2},
                      ArcCase{"RadiusAtTheMaximumIsStraight", {1, 0}, {1, 1}, 1, 0, std::sqrt(2.0)},
                      ArcCase{"RadiusJustBelowTheMaximum", {1, 0}, {1, 1}, 1 + 1e-9, -1, kPi / 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TangentArc, TheArcLeavesAlongTheHeadingAndEndsAtB) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(-10, 10), angle(-kPi, kPi);
    for (int n = 0; n < 300; ++n) {
        double h = angle(rng);
        Vector2 heading(std::cos(h), std::sin(h)), a(u(rng), u(rng)), b(u(rng), u(rng));
        double length, radius;
        ArcFromTangent2D(heading, a, b, 1e9, &length, &radius);
        // Zero would mean the straight fallback, for which the centre computed below does not
        // exist.
        ASSERT_NE(radius, 0);
        double r = std::fabs(radius);
        // Clockwise (positive) arcs have their centre to the right of the heading.
        Vector2 centre = a - Vector2::Left(heading) * radius;
        EXPECT_NEAR(Vector2::Distance(centre, b), r, 1e-7 * r);
        Vector2 ca = a - centre, cb = b - centre;
        double swept = std::atan2(Vector2::Cross(ca, cb), Vector2::Dot(ca, cb));
        // atan2 measures counter-clockwise within half a turn. Flipping it for clockwise arcs
        // makes the direction of travel positive, and a negative rest is an arc longer than half a
        // turn: -90 degrees becomes 270.
        if (radius > 0) swept = -swept;
        if (swept < 0) swept += 2 * kPi;
        EXPECT_NEAR(length, r * swept, 1e-7 * (1 + r));
    }
}

TEST(SnapDirection, TurnsToTheNearestMultipleKeepingTheDistance) {
    const double s = 15 * kPi / 180;
    const Vector2 reference(1, -2);
    // Pairs of degrees, before and after snapping: 23 / 15 = 1.53 rounds to 2 steps, or 30, and -8
    // / 15 = -0.53 rounds to -1 step, or -15. Comparing positions instead of angles keeps 180 and
    // -180 equal.
    const double cases[][2] = {{20, 15}, {23, 30}, {-8, -15}, {-7, 0}, {179, 180}, {-100, -105}};
    for (const auto& c : cases) {
        double from = c[0] * kPi / 180, to = c[1] * kPi / 180;
        Vector2 p = reference + Vector2(std::cos(from), std::sin(from)) * 3;
        Vector2 q = SnapDirection2D(reference, p, s);
        EXPECT_NEAR(Vector2::Distance(q, reference), 3, 1e-12) << c[0];
        EXPECT_NEAR(q.x, reference.x + 3 * std::cos(to), 1e-12) << c[0];
        EXPECT_NEAR(q.y, reference.y + 3 * std::sin(to), 1e-12) << c[0];
    }
}

TEST(SnapDirection, ANonPositiveSnapAngleLeavesThePoint) {
    // Compared exactly: the point has to come back as it was, not rebuilt from an angle and a
    // distance.
    EXPECT_EQ(SnapDirection2D({0, 0}, {1, 2}, 0), Vector2(1, 2));
    EXPECT_EQ(SnapDirection2D({0, 0}, {1, 2}, -0.1), Vector2(1, 2));
}

}  // namespace
