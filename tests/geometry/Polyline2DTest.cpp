// Polylines of the ground plane: nearest point, sideways offset, splitting at a point.
#include "geometry/Polyline2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Empties the array first, so a test can refill it. ASSERT_TRUE needs a void function and leaves
// just this helper: after a failed append the calling test runs on with a shorter array.
void Fill(Array<Vector2>& a, std::initializer_list<Vector2> points) {
    a.SetSize(0, false);
    for (const Vector2& p : points) ASSERT_TRUE(a.Append(p));
}

// Projects p on the line through a and b and clamps the parameter to the segment. For p = (2, 1),
// a = (0, 0), b = (1, 0) the raw t is 2, clamped to 1, so the distance is taken from (1, 0) and is
// the square root of 2.
double DistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    double len2 = Vector2::Dot(ab, ab);
    // A segment of zero length would divide 0 by 0; t = 0 measures the distance to a instead.
    double t = len2 == 0 ? 0 : std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0, 1.0);
    return Vector2::Distance(a + ab * t, p);
}

// Unsigned reference distance for the nearest-point and offset tests. Segment i runs from point i
// - 1 to point i; with fewer than two points the start value 1e300 comes back.
double DistanceToPolyline(const Vector2& p, const Vector2* points, int count) {
    double d = 1e300;
    for (int i = 1; i < count; ++i) d = std::min(d, DistanceToSegment(p, points[i - 1], points[i]));
    return d;
}

double PathLength(const Array<Vector2>& a) {
    double length = 0;
    for (int i = 1; i < a.Count(); ++i) length += Vector2::Distance(a[i - 1], a[i]);
    return length;
}

// --- nearest point ---

struct NearestCase {
    const char* name;
    std::vector<Vector2> polyline;
    Vector2 p;
    Vector2 nearest, direction;
    // Index of the point that ends the nearest segment, counted from the polyline's own first
    // point, so the first segment has index 1.
    int index;
    // Signed: positive when p lies to the left of the direction of travel, negative to the right.
    double distance;
};
std::ostream& operator<<(std::ostream& out, const NearestCase& c) {
    return out << c.name;
}
class NearestOnPolyline : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestOnPolyline, ReportsPointDirectionSegmentAndSide) {
    const NearestCase& c = GetParam();
    // Stored behind two unrelated points, so that the start index is honoured.
    std::vector<Vector2> buffer = {{50, 50}, {-50, 50}};
    buffer.insert(buffer.end(), c.polyline.begin(), c.polyline.end());
    Vector2 nearest, direction;
    int index = -1;
    double distance = 0;
    ASSERT_TRUE(NearestPointOnPolyline2D(c.p, buffer.data(), 2, int(c.polyline.size()), &nearest, &direction,
                                         &index, &distance));
    ExpectVectorNear(nearest, c.nearest, 1e-12, "nearest");
    ExpectVectorNear(direction, c.direction, 1e-12, "direction");
    // The reported index counts from the start of the buffer, not from the start index. The case
    // on the second segment expects 2 here and so 4 from the function.
    EXPECT_EQ(index, c.index + 2);
    EXPECT_NEAR(distance, c.distance, 1e-12);
}
const double kR = std::sqrt(0.5);
// In the outer wedge, p = (2, -1) is nearest to the corner (1, 0) itself. The direction expected
// there is the normalised sum of (1, 0) and (0, 1), the index stays with the segment that ends at
// the corner, and the sign is taken against that diagonal, which has p on its right.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestOnPolyline,
    ::testing::Values(
        NearestCase{"LeftOfTheSegmentIsPositive", {{0, 0}, {1, 0}}, {0.5, 1}, {0.5, 0}, {1, 0}, 1, 1},
        NearestCase{"RightOfTheSegmentIsNegative", {{0, 0}, {1, 0}}, {0.5, -1}, {0.5, 0}, {1, 0}, 1, -1},
        NearestCase{"BeyondTheLastPoint", {{0, 0}, {1, 0}}, {2, 1}, {1, 0}, {1, 0}, 1, std::sqrt(2.0)},
        NearestCase{"BeforeTheFirstPoint", {{0, 0}, {1, 0}}, {-1, -1}, {0, 0}, {1, 0}, 1, -std::sqrt(2.0)},
        NearestCase{
            "OuterWedgeOfALeftTurn", {{0, 0}, {1, 0}, {1, 1}}, {2, -1}, {1, 0}, {kR, kR}, 1, -std::sqrt(2.0)},
        NearestCase{"OnTheSecondSegment", {{0, 0}, {1, 0}, {1, 1}}, {0.5, 0.75}, {1, 0.75}, {0, 1}, 2, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NearestOnPolyline, TooFewPointsGiveFalseWithTheStartIndexAndNoDistance) {
    const Vector2 points[] = {{0, 0}, {1, 0}};
    int index = -1;
    double distance = 0;
    EXPECT_FALSE(NearestPointOnPolyline2D({0, 0}, points, 1, 1, nullptr, nullptr, &index, &distance));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(distance, kNoDistance2D);
    // A null point array with a count of 5 must be turned down before it is read, and the index is
    // still set to the start index 3.
    EXPECT_FALSE(NearestPointOnPolyline2D({0, 0}, nullptr, 3, 5, nullptr, nullptr, &index, &distance));
    EXPECT_EQ(index, 3);
}

TEST(NearestOnPolyline, MatchesABruteForceSearchOnRandomPolylines) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int trial = 0; trial < 40; ++trial) {
        // Cycles through 2 to 8 points, so the single segment, the smallest valid polyline, is
        // covered too.
        int n = 2 + trial % 7;
        std::vector<Vector2> line;
        for (int k = 0; k < n; ++k) line.push_back({u(rng), u(rng)});
        for (int m = 0; m < 50; ++m) {
            Vector2 p(u(rng), u(rng)), nearest;
            int index = 0;
            double distance = 0;
            ASSERT_TRUE(NearestPointOnPolyline2D(p, line.data(), 0, n, &nearest, nullptr, &index, &distance));
            double truth = DistanceToPolyline(p, line.data(), n);
            // The function returns a signed distance while the brute-force one has no side, so the
            // magnitudes are compared.
            EXPECT_NEAR(std::fabs(distance), truth, 1e-9);
            EXPECT_NEAR(Vector2::Distance(p, nearest), truth, 1e-9);
            // The index bounds are fatal assertions because line[index - 1] and line[index] are
            // read right after them.
            ASSERT_GE(index, 1);
            ASSERT_LT(index, n);
            EXPECT_NEAR(DistanceToSegment(nearest, line[index - 1], line[index]), 0, 1e-9)
                << "the nearest point lies on the segment ending at the index";
        }
    }
}

// --- offset ---

TEST(OffsetPolyline, APositiveOffsetMovesToTheRight) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}, {1, 0}});
    ASSERT_TRUE(OffsetPolyline2D(in, out, 1));
    ASSERT_EQ(out.Count(), 2);
    ExpectVectorNear(out[0], {0, -1}, 1e-15);
    ExpectVectorNear(out[1], {1, -1}, 1e-15);
}

// The turn is to the left and the offset to the right, so the shifted segments move apart at (2,
// 0). Their ends (2, -1) and (3, 0) both stay and are joined by a straight bevel, not extended to
// a mitre at (3, -1).
TEST(OffsetPolyline, AnOuterCornerKeepsBothSegmentEnds) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}, {2, 0}, {2, 2}});
    ASSERT_TRUE(OffsetPolyline2D(in, out, 1));
    ASSERT_EQ(out.Count(), 4);
    const Vector2 expected[] = {{0, -1}, {2, -1}, {3, 0}, {3, 2}};
    for (int i = 0; i < 4; ++i) ExpectVectorNear(out[i], expected[i], 1e-15);
}

// On the inside of the turn the shifted lines y = 1 and x = 1 cross at (1, 1). That one point
// replaces the two segment ends, which gives three points instead of four.
TEST(OffsetPolyline, AnInnerCornerIsCutAtTheCrossing) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}, {2, 0}, {2, 2}});
    ASSERT_TRUE(OffsetPolyline2D(in, out, -1));
    ASSERT_EQ(out.Count(), 3);
    const Vector2 expected[] = {{0, 1}, {1, 1}, {1, 2}};
    for (int i = 0; i < 3; ++i) ExpectVectorNear(out[i], expected[i], 1e-15);
}

TEST(OffsetPolyline, PointsAreAppendedBehindTheOutput) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}, {1, 0}});
    // Two equal points stand in the output beforehand: dropping duplicates must not reach back
    // into what the caller had stored.
    Fill(out, {{5, 5}, {5, 5}});
    ASSERT_TRUE(OffsetPolyline2D(in, out, 2));
    ASSERT_EQ(out.Count(), 4) << "the caller's points, duplicates included, stay";
    ExpectVectorNear(out[2], {0, -2}, 1e-15);
}

TEST(OffsetPolyline, EveryOffsetPointLiesAtTheOffsetDistance) {
    std::mt19937 rng(32);
    // Headings within 60 degrees of the x axis limit a turn to 120 degrees, so an inner corner
    // shortens a segment by at most tan(60) = 1.73 offsets. Two such ends take 3.46 offsets, less
    // than the minimum length of 4, so no shifted segment vanishes. Widening the headings or
    // shortening the segments breaks this.
    std::uniform_real_distribution<double> heading(-kPi / 3, kPi / 3), length(4, 8), offset(0.2, 1);
    for (int trial = 0; trial < 40; ++trial) {
        double d = offset(rng) * (trial % 2 ? 1 : -1);
        Array<Vector2> in, out;
        Vector2 p;
        ASSERT_TRUE(in.Append(p));
        for (int k = 0; k < 6; ++k) {
            double h = heading(rng);
            p += Vector2(std::cos(h), std::sin(h)) * (length(rng) * std::fabs(d));
            ASSERT_TRUE(in.Append(p));
        }
        ASSERT_TRUE(OffsetPolyline2D(in, out, d));
        // The two ends give one point each and a corner gives one or two, so the output cannot be
        // shorter than the input.
        ASSERT_GE(out.Count(), in.Count());
        for (int i = 0; i < out.Count(); ++i) {
            EXPECT_NEAR(DistanceToPolyline(out[i], in.Data(), in.Count()), std::fabs(d), 1e-9)
                << "trial " << trial << " point " << i;
            if (i > 0) {
                EXPECT_FALSE(out[i] == out[i - 1]) << "no consecutive duplicates";
            }
        }
        // The side: the first offset point lies to the right of the first segment for a positive offset.
        double side = Vector2::Cross(in[1] - in[0], out[0] - in[0]);
        // The macro receives two arguments, side < 0 and d > 0. A negative cross product means
        // right of the first segment, which must go with a positive offset.
        EXPECT_EQ(side<0, d> 0);
    }
}

TEST(OffsetPolyline, FewerThanTwoPointsOrFailedGrowthGiveFalse) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}});
    EXPECT_FALSE(OffsetPolyline2D(in, out, 1));
    EXPECT_EQ(out.Count(), 0);
    Fill(in, {{0, 0}, {1, 0}, {1, 1}});
    Fill(out, {{7, 7}});
    // Armed after both Fill calls, since their appends could otherwise use up the failure meant
    // for the offset.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(OffsetPolyline2D(in, out, 1));
    // Clears a failure that was not used up, so that it cannot hit a later allocation.
    ArrayStorage::FailNextAllocations(0);
    // A failed call must leave the output as the caller had it, without a partly written offset.
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], Vector2(7, 7));
}

// --- split ---

struct SplitCase {
    const char* name;
    Vector2 q;
    // End point of the segment that holds q, the same convention as the index of the nearest-point
    // search.
    int index;
    bool after;
    std::vector<Vector2> expected;
    // Path length from the first point to q, whichever part is asked for. With q = (0.5, 0) the
    // part after it is 2.5 long, yet 0.5 is expected.
    double length;
};
std::ostream& operator<<(std::ostream& out, const SplitCase& c) {
    return out << c.name;
}
class SplitPolyline : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPolyline, AppendsThePartBeforeOrAfterThePoint) {
    const SplitCase& c = GetParam();
    Array<Vector2> in, out;
    Fill(in, {{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    double length = -1;
    ASSERT_TRUE(SplitPolylineAt2D(in, out, c.q, c.index, c.after, &length));
    ASSERT_EQ(out.Count(), int(c.expected.size()));
    for (int i = 0; i < out.Count(); ++i) EXPECT_EQ(out[i], c.expected[i]) << "point " << i;
    EXPECT_NEAR(length, c.length, 1e-15);
}
// Indices outside the polyline are clamped: 0 acts as 1, the first segment, and 9 as 3, the last
// segment of the four-point input.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPolyline,
    ::testing::Values(
        SplitCase{"Before", {1, 0.5}, 2, false, {{0, 0}, {1, 0}, {1, 0.5}}, 1.5},
        SplitCase{"After", {1, 0.5}, 2, true, {{1, 0.5}, {1, 1}, {2, 1}}, 1.5},
        SplitCase{"IndexZeroIsTheFirstSegmentBefore", {0.5, 0}, 0, false, {{0, 0}, {0.5, 0}}, 0.5},
        SplitCase{
            "IndexZeroIsTheFirstSegmentAfter", {0.5, 0}, 0, true, {{0.5, 0}, {1, 0}, {1, 1}, {2, 1}}, 0.5},
        SplitCase{
            "IndexPastTheEndIsTheLastSegment", {1.5, 1}, 9, false, {{0, 0}, {1, 0}, {1, 1}, {1.5, 1}}, 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The split at (3, 1.5) gives 3 + 1.5 = 4.5 before and 2.5 + 4 = 6.5 after, together the 11 of the
// whole input. The point q belongs to both parts, as last and as first point.
TEST(SplitPolyline, BothPartsTogetherRebuildTheInput) {
    Array<Vector2> in, before, after;
    Fill(in, {{0, 0}, {3, 0}, {3, 4}, {-1, 4}});
    Vector2 q(3, 1.5);
    double length = 0;
    ASSERT_TRUE(SplitPolylineAt2D(in, before, q, 2, false, &length));
    ASSERT_TRUE(SplitPolylineAt2D(in, after, q, 2, true));
    EXPECT_NEAR(PathLength(before), length, 1e-12);
    EXPECT_NEAR(PathLength(before) + PathLength(after), PathLength(in), 1e-12);
    EXPECT_EQ(before[before.Count() - 1], after[0]);
}

TEST(SplitPolyline, FewerThanTwoPointsGiveFalse) {
    Array<Vector2> in, out;
    Fill(in, {{0, 0}});
    double length = -1;
    EXPECT_FALSE(SplitPolylineAt2D(in, out, {0, 0}, 1, false, &length));
    // On failure the length keeps the caller's value; it is not set to zero.
    EXPECT_EQ(length, -1);
    EXPECT_EQ(out.Count(), 0);
}

}  // namespace
