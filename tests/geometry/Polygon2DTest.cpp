// Polygons of the ground plane: point in polygon, intersection outlines, centroids.
#include "geometry/Polygon2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/VectorMath.h"

namespace {

// Vectors written into assertion messages.
std::string Str(const Vector2& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Counter-clockwise, with corners that doubles hold exactly, so tests can place points precisely
// on its edges.
const std::vector<Vector2> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The winding number of the closed polygon around p, by summing the angles its edges subtend.
int WindingNumber(const Vector2& p, const std::vector<Vector2>& polygon) {
    double total = 0;
    for (size_t k = 0; k < polygon.size(); ++k) {
        Vector2 a = polygon[k] - p, b = polygon[(k + 1) % polygon.size()] - p;
        // The signed angle from a to b, between -kPi and kPi. It is ambiguous when p lies on the
        // edge, so callers must keep p off the outline.
        total += std::atan2(Vector2::Cross(a, b), Vector2::Dot(a, b));
    }
    // The sum is a whole number of turns apart from rounding error; rounding to nearest keeps
    // 0.9999 turns from becoming 0.
    return int(std::lround(total / (2 * kPi)));
}

double DistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    // Clamping moves a foot beyond either end back to that end. The ends must differ, or this
    // divides by zero.
    double t = std::clamp(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab), 0.0, 1.0);
    return Vector2::Distance(a + ab * t, p);
}

double DistanceToOutline(const Vector2& p, const std::vector<Vector2>& polygon) {
    double d = 1e300;
    for (size_t k = 0; k < polygon.size(); ++k)
        d = std::min(d, DistanceToSegment(p, polygon[k], polygon[(k + 1) % polygon.size()]));
    return d;
}

// The shoelace area, positive for counter-clockwise outlines.
double SignedArea(const Vector2* p, int n) {
    double twice = 0;
    // Adds twice the signed area of each triangle formed by the origin and an edge. For the unit
    // square the terms are 0, 1, 1 and 0, so the result is 2 / 2 = 1.
    for (int k = 0; k < n; ++k) twice += Vector2::Cross(p[k], p[(k + 1) % n]);
    return twice / 2;
}

// Inside-or-on test of a counter-clockwise convex polygon, by its edge half-planes.
bool InsideConvex(const Vector2& p, const std::vector<Vector2>& polygon) {
    // A negative cross product puts p to the right of an edge, which is outside for a
    // counter-clockwise outline; zero, on the edge's line, still passes. A clockwise polygon would
    // have its interior rejected.
    for (size_t k = 0; k < polygon.size(); ++k)
        if (Vector2::Cross(polygon[(k + 1) % polygon.size()] - polygon[k], p - polygon[k]) < 0) return false;
    return true;
}

// A counter-clockwise convex polygon: n points on an ellipse, turned by `turn`.
std::vector<Vector2> ConvexPolygon(Vector2 centre, double rx, double ry, int n, double turn) {
    std::vector<Vector2> p;
    for (int k = 0; k < n; ++k) {
        // The angle rises with k, which makes the outline counter-clockwise for positive radii, as
        // InsideConvex requires. The turn is applied after the scaling, so the ellipse itself is
        // rotated.
        double a = 2 * kPi * k / n;
        Vector2 e(rx * std::cos(a), ry * std::sin(a));
        p.push_back(centre + Vector2(e.x * std::cos(turn) - e.y * std::sin(turn),
                                     e.x * std::sin(turn) + e.y * std::cos(turn)));
    }
    return p;
}

// Writes each edge as its own pair of points, the closing edge included, so a square becomes 8
// points. This is the layout the tests pass with a step of 2.
std::vector<Vector2> AsSegmentList(const std::vector<Vector2>& polygon) {
    std::vector<Vector2> segments;
    for (size_t k = 0; k < polygon.size(); ++k) {
        segments.push_back(polygon[k]);
        segments.push_back(polygon[(k + 1) % polygon.size()]);
    }
    return segments;
}

std::vector<Vector2> ToVector(const Array<Vector2>& a) {
    return std::vector<Vector2>(a.begin(), a.end());
}

// --- point in polygon ---

struct InsideCase {
    const char* name;
    Vector2 p;
    bool inside;
};
std::ostream& operator<<(std::ostream& out, const InsideCase& c) {
    return out << c.name;
}
class PointInUnitSquare : public ::testing::TestWithParam<InsideCase> {};

TEST_P(PointInUnitSquare, FollowsTheHalfOpenRuleWithBothRules) {
    const InsideCase& c = GetParam();
    // The last argument picks the rule: true accepts any nonzero winding, false only an odd one.
    // For a simple outline such as this square both must agree.
    EXPECT_EQ(PointInPolygon2D(c.p, kUnitSquare.data(), 0, 4, 1, false), c.inside);
    EXPECT_EQ(PointInPolygon2D(c.p, kUnitSquare.data(), 0, 4, 1, true), c.inside);
    std::vector<Vector2> segments = AsSegmentList(kUnitSquare);
    EXPECT_EQ(PointInPolygon2D(c.p, segments.data(), 0, 8, 2, false), c.inside) << "as a segment list";
}
// Left and bottom edges belong to the square, right and top edges do not. Squares laid side by
// side therefore claim a point on their shared edge once: (1, 0.5) is outside this one but on the
// left edge of its right neighbour.
INSTANTIATE_TEST_SUITE_P(Cases, PointInUnitSquare,
                         ::testing::Values(InsideCase{"Centre", {0.5, 0.5}, true},
                                           InsideCase{"OnTheLeftEdge", {0, 0.5}, true},
                                           InsideCase{"OnTheRightEdge", {1, 0.5}, false},
                                           InsideCase{"OnTheBottomEdge", {0.5, 0}, true},
                                           InsideCase{"OnTheTopEdge", {0.5, 1}, false},
                                           InsideCase{"Left", {-0.5, 0.5}, false},
                                           InsideCase{"Above", {0.5, 1.5}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointInPolygon, TooFewPointsNullOrNoStepGiveFalse) {
    EXPECT_FALSE(PointInPolygon2D({0.5, 0.1}, kUnitSquare.data(), 0, 2, 1, true));
    EXPECT_FALSE(PointInPolygon2D({0.5, 0.5}, nullptr, 0, 4, 1, true));
    EXPECT_FALSE(PointInPolygon2D({0.5, 0.5}, kUnitSquare.data(), 0, 4, 0, true));
    std::vector<Vector2> segments = AsSegmentList(kUnitSquare);
    // The count is in points, not segments: a triangle needs three segments, hence 6 points, and 5
    // fall short.
    EXPECT_FALSE(PointInPolygon2D({0.5, 0.5}, segments.data(), 0, 5, 2, false)) << "step 2 needs 6 points";
}

TEST(PointInPolygon, ADoublyWoundRegionDependsOnTheRule) {
    // A pentagram: its centre is wound around twice, its tips once.
    std::vector<Vector2> star;
    for (int k = 0; k < 5; ++k) {
        // Each step turns by 144 degrees, skipping one corner of the pentagon, so five steps make
        // 720 degrees, two full turns around the centre.
        double a = kPi / 2 + k * 4 * kPi / 5;
        star.push_back({std::cos(a), std::sin(a)});
    }
    // Winding 2 is even, so the odd rule sees a hole where the nonzero rule sees the inside. The
    // point (0, 0.8) lies in the top tip with winding 1, where both rules accept it.
    EXPECT_FALSE(PointInPolygon2D({0, 0.01}, star.data(), 0, 5, 1, false));
    EXPECT_TRUE(PointInPolygon2D({0, 0.01}, star.data(), 0, 5, 1, true));
    EXPECT_TRUE(PointInPolygon2D({0, 0.8}, star.data(), 0, 5, 1, false));
    EXPECT_TRUE(PointInPolygon2D({0, 0.8}, star.data(), 0, 5, 1, true));
}

TEST(PointInPolygon, AgreesWithTheWindingNumberOnRandomPoints) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int shape = 0; shape < 30; ++shape) {
        // Random (often self-crossing) polygons, stored behind a few unrelated points.
        int n = 3 + shape % 8;
        std::vector<Vector2> polygon;
        for (int k = 0; k < n; ++k) polygon.push_back({u(rng), u(rng)});
        // Three foreign points come first so that the start index 3 matters; reading from 0, or
        // wrapping back to 0 when closing the outline, would pull them into the polygon.
        std::vector<Vector2> buffer = {{9, 9}, {-9, 9}, {9, -9}};
        buffer.insert(buffer.end(), polygon.begin(), polygon.end());
        for (int m = 0; m < 200; ++m) {
            // The factor 1.2 reaches past the square that holds all corners, so some samples are
            // sure to fall outside.
            Vector2 p(1.2 * u(rng), 1.2 * u(rng));
            // This close to an edge, rounding alone could decide the side, and the two methods
            // might differ without either being wrong.
            if (DistanceToOutline(p, polygon) < 1e-9) continue;
            int w = WindingNumber(p, polygon);
            EXPECT_EQ(PointInPolygon2D(p, buffer.data(), 3, n, 1, true), w != 0)
                << Str(p) << " winding " << w;
            // Clockwise loops give negative windings, and -1 % 2 is -1 in C++, so the test is
            // against 0 and not against 1.
            EXPECT_EQ(PointInPolygon2D(p, buffer.data(), 3, n, 1, false), w % 2 != 0)
                << Str(p) << " winding " << w;
        }
    }
}

// --- intersection outlines ---

TEST(IntersectPolygons, TwoOverlappingSquaresGiveTheirCommonSquare) {
    std::vector<Vector2> b = {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
    Array<Vector2> outline, crossings;
    // The common square takes (1, 1) from a, (0.5, 0.5) from b and the crossings (1, 0.5) and
    // (0.5, 1). The flag after the step asks for the outline sorted by angle, without which the
    // shoelace sum would have no meaningful order to follow.
    ASSERT_TRUE(IntersectPolygons2D(kUnitSquare.data(), 4, b.data(), 4, 1, true, outline, {}, crossings));
    ASSERT_EQ(outline.Count(), 4);
    EXPECT_NEAR(std::fabs(SignedArea(outline.Data(), 4)), 0.25, 1e-12);
    EXPECT_NEAR(SignedArea(outline.Data(), 4), 0.25, 1e-12) << "sorted by ascending angle: counter-clockwise";
    std::vector<Vector2> c = ToVector(crossings);
    ASSERT_EQ(c.size(), 2u);
    // The order of the crossings is left open, so each is searched for; the coordinates are exact
    // in binary and can be compared with ==.
    EXPECT_NE(std::find(c.begin(), c.end(), Vector2(1, 0.5)), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), Vector2(0.5, 1)), c.end());
}

TEST(IntersectPolygons, ASquareAndADiamondGiveAnOctagonOfHandComputedArea) {
    // The square [-1, 1]^2 less four corner triangles with legs 0.5: 4 - 4 * 0.125.
    std::vector<Vector2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<Vector2> diamond = {{1.5, 0}, {0, 1.5}, {-1.5, 0}, {0, -1.5}};
    Array<Vector2> outline, crossings;
    ASSERT_TRUE(IntersectPolygons2D(square.data(), 4, diamond.data(), 4, 1, true, outline, {}, crossings));
    // All 8 points are crossings: the square's corner (1, 1) has |x| + |y| = 2, beyond the
    // diamond's 1.5, and the diamond's tips at 1.5 lie beyond the square's side at 1.
    EXPECT_EQ(outline.Count(), 8);
    EXPECT_EQ(crossings.Count(), 8);
    EXPECT_NEAR(SignedArea(outline.Data(), outline.Count()), 3.5, 1e-12);
    Vector2 centroid(9, 9);
    ASSERT_TRUE(PolygonCentroid2D(outline.Data(), outline.Count(), &centroid));
    EXPECT_NEAR(centroid.x, 0, 1e-12);
    EXPECT_NEAR(centroid.y, 0, 1e-12);
}

TEST(IntersectPolygons, TheOutlineAreaMatchesAGridSampleOfTheCommonRegion) {
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> u(-1, 1), r(0.5, 1.5), turn(0, kPi);
    for (int trial = 0; trial < 12; ++trial) {
        auto a = ConvexPolygon({0, 0}, r(rng), r(rng), 3 + trial % 6, turn(rng));
        auto b = ConvexPolygon({u(rng), u(rng)}, r(rng), r(rng), 3 + (trial * 5) % 7, turn(rng));
        Array<Vector2> outline, crossings;
        bool any = IntersectPolygons2D(a.data(), int(a.size()), b.data(), int(b.size()), 1, true, outline, {},
                                       crossings);
        // Polygons that miss each other may give false or too few points to enclose anything; both
        // count as area 0, which the grid then has to confirm.
        double area = any && outline.Count() >= 3 ? SignedArea(outline.Data(), outline.Count()) : 0;
        const int cells = 500;
        // The grid spans -3 to 3. Polygon a is centred on the origin with radii of at most 1.5, so
        // the common region always fits.
        const double lo = -3, size = 6.0 / cells;
        int hits = 0;
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                Vector2 p(lo + (i + 0.5) * size, lo + (j + 0.5) * size);
                hits += InsideConvex(p, a) && InsideConvex(p, b);
            }
        double sampled = hits * size * size;
        // Cells are 0.012 wide and counted whole by their centres, so the sample is only
        // approximate along the border; the bound allows for that.
        EXPECT_NEAR(area, sampled, 0.01) << "trial " << trial;
    }
}

TEST(IntersectPolygons, ManyCrossingsAreAllKept) {
    // Two regular 150-gons turned half a step apart: every edge of one crosses two edges of the other,
    // and no corner lies inside the other polygon.
    const int n = 150;
    auto a = ConvexPolygon({0, 0}, 1, 1, n, 0);
    auto b = ConvexPolygon({0, 0}, 1, 1, n, kPi / n);
    Array<Vector2> outline, crossings;
    ASSERT_TRUE(IntersectPolygons2D(a.data(), n, b.data(), n, 1, true, outline, {}, crossings));
    EXPECT_EQ(crossings.Count(), 2 * n);
    EXPECT_EQ(outline.Count(), 2 * n);
    // Crossings lie on edges, where rounding could put them a hair outside; pulling them slightly
    // towards the common centre makes the half-plane test dependable.
    for (const Vector2& p : outline)
        EXPECT_TRUE(InsideConvex(p * 0.999999, a) && InsideConvex(p * 0.999999, b));
}

TEST(IntersectPolygons, SegmentListsAppendCrossingsBehindTheCallersPoints) {
    auto a = AsSegmentList(kUnitSquare);
    auto b = AsSegmentList({{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}});
    Array<Vector2> outline, crossings;
    // The two arrays are treated differently: the point already in outline must survive, while the
    // one in crossings must be dropped.
    ASSERT_TRUE(outline.Append({7, 7}));
    ASSERT_TRUE(crossings.Append({8, 8}));
    ASSERT_TRUE(IntersectPolygons2D(a.data(), 8, b.data(), 8, 2, false, outline, {}, crossings));
    // In segment-list form the corners (1, 1) and (0.5, 0.5) are not added, although each lies in
    // the common square.
    EXPECT_EQ(outline.Count(), 3) << "the caller's point and the two crossings";
    std::vector<Vector2> o = ToVector(outline);
    EXPECT_NE(std::find(o.begin(), o.end(), Vector2(7, 7)), o.end());
    EXPECT_EQ(crossings.Count(), 2) << "the crossings start empty";
}

TEST(IntersectPolygons, AnOffsetSweepsBToFindWhereItFirstMeetsA) {
    std::vector<Vector2> b = {{2, 0.25}, {3, 0.25}, {3, 0.75}, {2, 0.75}};
    Array<Vector2> outline, crossings;
    // The offset carries b's left corners from x = 2 to 0.5, through a's right side at x = 1,
    // while its right corners stop at 1.5. That leaves two crossings at heights 0.25 and 0.75. The
    // result and the outline still describe b where it stands, hence false and empty.
    EXPECT_FALSE(
        IntersectPolygons2D(kUnitSquare.data(), 4, b.data(), 4, 1, false, outline, {-1.5, 0}, crossings))
        << "the polygons themselves do not meet";
    std::vector<Vector2> c = ToVector(crossings);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NE(std::find(c.begin(), c.end(), Vector2(1, 0.25)), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), Vector2(1, 0.75)), c.end());
    EXPECT_EQ(outline.Count(), 0);
}

TEST(IntersectPolygons, NullPolygonsOrNoStepGiveFalse) {
    Array<Vector2> outline, crossings;
    EXPECT_FALSE(IntersectPolygons2D(nullptr, 4, kUnitSquare.data(), 4, 1, true, outline, {}, crossings));
    EXPECT_FALSE(IntersectPolygons2D(kUnitSquare.data(), 4, nullptr, 4, 1, true, outline, {}, crossings));
    EXPECT_FALSE(
        IntersectPolygons2D(kUnitSquare.data(), 4, kUnitSquare.data(), 4, 0, true, outline, {}, crossings));
}

TEST(IntersectPolygons, FailedGrowthRestoresTheCallersOutline) {
    std::vector<Vector2> b = {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
    Array<Vector2> outline, crossings;
    ASSERT_TRUE(outline.Append({7, 7}));
    // Armed only after the append above, which needs its own allocation to succeed.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(IntersectPolygons2D(kUnitSquare.data(), 4, b.data(), 4, 1, false, outline, {}, crossings));
    // Set back to 0 before the checks, so the forced failure cannot carry over into later tests.
    ArrayStorage::FailNextAllocations(0);
    ASSERT_EQ(outline.Count(), 1);
    EXPECT_EQ(outline[0], Vector2(7, 7));
    EXPECT_EQ(crossings.Count(), 0);
}

TEST(IntersectPolygons, ConcurrentCallsSortTheirOwnOutlines) {
    // Each thread intersects its own pair far from the other's; a sort centre shared between calls would
    // order one thread's outline around the other's centre.
    std::atomic<int> ready{0};
    auto work = [&ready](Vector2 shift, bool* ok) {
        std::vector<Vector2> a = ConvexPolygon(shift, 1, 1, 40, 0.1);
        std::vector<Vector2> b = ConvexPolygon(shift + Vector2(0.3, 0.2), 1, 0.8, 40, 0.7);
        Array<Vector2> outline, crossings;
        // Each thread reports in once its polygons are built and then waits for the other, so the
        // two loops start together and their calls really overlap.
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        for (int n = 0; n < 1000 && *ok; ++n) {
            if (!IntersectPolygons2D(a.data(), 40, b.data(), 40, 1, true, outline, {}, crossings))
                *ok = false;
            Vector2 sum;
            for (const Vector2& p : outline) sum += p;
            Vector2 c = sum * (1.0 / outline.Count());
            // Angles are taken around the mean of the points, which lies inside a convex outline.
            // Sorted output rises from -kPi to kPi and drops back only between the last point and
            // the first, a pair the loop below leaves out.
            auto angle = [&](int k) { return std::atan2(outline[k].y - c.y, outline[k].x - c.x); };
            for (int k = 0; k + 1 < outline.Count(); ++k)
                if (angle(k) > angle(k + 1)) *ok = false;
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread t1(work, Vector2(100, 100), &ok1), t2(work, Vector2(-100, -100), &ok2);
    // Each thread writes only its own flag, without a lock; joining first is what makes reading
    // the flags here well defined.
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

// --- centroids ---

struct CentroidCase {
    const char* name;
    std::vector<Vector2> points;
    Vector2 centroid;
};
std::ostream& operator<<(std::ostream& out, const CentroidCase& c) {
    return out << c.name;
}
class Centroid : public ::testing::TestWithParam<CentroidCase> {};

// The L is three unit squares: (2 (1, 0.5) + (0.5, 1.5)) / 3 = (5/6, 5/6). Its fan from most vertices
// holds triangles of both orientations.
const std::vector<Vector2> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST_P(Centroid, IsTheAreaWeightedCentreFromEveryStartAndBothOrientations) {
    const CentroidCase& c = GetParam();
    int n = int(c.points.size());
    for (int reversed = 0; reversed < 2; ++reversed) {
        std::vector<Vector2> p = c.points;
        if (reversed) std::reverse(p.begin(), p.end());
        for (int start = 0; start < n; ++start) {
            // Rotating before the call still covers each start once: after n turns the points are
            // back in their first order.
            std::rotate(p.begin(), p.begin() + 1, p.end());
            Vector2 centroid(9, 9);
            ASSERT_TRUE(PolygonCentroid2D(p.data(), n, &centroid));
            EXPECT_NEAR(centroid.x, c.centroid.x, 1e-9) << "start " << start << " reversed " << reversed;
            EXPECT_NEAR(centroid.y, c.centroid.y, 1e-9) << "start " << start << " reversed " << reversed;
        }
    }
}
// The far square shows why the sums must be taken relative to a nearby point: products of
// coordinates near 1e6 are about 1e12, where neighbouring doubles are 1.2e-4 apart, far coarser
// than the 1e-9 allowed. For the U, three squares at height 0.5 and two at 1.5 average to 0.9.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Centroid,
    ::testing::Values(CentroidCase{"UnitSquare", kUnitSquare, {0.5, 0.5}},
                      CentroidCase{"RightTriangle", {{0, 0}, {3, 0}, {0, 3}}, {1, 1}},
                      CentroidCase{"LShape", kLShape, {5.0 / 6, 5.0 / 6}},
                      // A U of five unit squares open at the top: columns x 0..1 and 2..3 are two high.
                      CentroidCase{"UShape",
                                   {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
                                   {1.5, (3 * 0.5 + 2 * 1.5) / 5}},
                      CentroidCase{"SquareFarFromTheOrigin",
                                   {{1e6, 1e6}, {1e6 + 2, 1e6}, {1e6 + 2, 1e6 + 2}, {1e6, 1e6 + 2}},
                                   {1e6 + 1, 1e6 + 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Centroid, DegenerateInputGivesFalseAndTheOrigin) {
    const Vector2 line[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    Vector2 centroid(9, 9);
    // With no area there is nothing to divide the weighted sum by, so the call reports false and
    // overwrites the old value with the origin.
    EXPECT_FALSE(PolygonCentroid2D(line, 4, &centroid)) << "collinear points enclose no area";
    EXPECT_EQ(centroid, Vector2());
    centroid = {9, 9};
    EXPECT_FALSE(PolygonCentroid2D(kUnitSquare.data(), 2, &centroid));
    EXPECT_EQ(centroid, Vector2());
    EXPECT_FALSE(PolygonCentroid2D(nullptr, 4, &centroid));
}

}  // namespace
