// Triangle tests: separating-axis overlap and the intersection segment against edge-by-edge reference
// answers on seeded random pairs, the tolerance rules, and hand-made edge cases.
#include <gtest/gtest.h>

#include <cstdint>

#include "IntersectionReference.h"
#include "geometry/TriangleTests.h"

namespace {

using reference::Triangle;
using reference::Triangle2;
using reference::Truth;

constexpr double kMargin = 1e-7;

bool Overlap(const Triangle& a, const Triangle& b) {
    return OverlapTriangles(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2]);
}

struct Segment {
    bool hit = false;
    bool coplanar = false;
    Vector3 p0, p1;
    uint32_t flags = 0;
};
Segment Intersect(const Triangle& v, const Triangle& u) {
    Segment s;
    s.hit = IntersectTriangles(v.p[0], v.p[1], v.p[2], u.p[0], u.p[1], u.p[2], &s.p0, &s.p1, &s.coplanar,
                               &s.flags);
    return s;
}

double DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    double s = std::clamp(Vector3::Dot(p - a, ab) / Vector3::LengthSquared(ab), 0.0, 1.0);
    return Vector3::Distance(p, a + ab * s);
}
double DistanceToBoundary(const Vector3& p, const Triangle& t) {
    return std::min({DistanceToSegment(p, t.p[0], t.p[1]), DistanceToSegment(p, t.p[1], t.p[2]),
                     DistanceToSegment(p, t.p[2], t.p[0])});
}

// A pair of random triangles close enough together that about half of them meet.
struct RandomPairs : ::testing::Test {
    reference::Random random{20240611};
    std::pair<Triangle, Triangle> Next() {
        Triangle a = random.WellShaped({0, 0, 0}, 1);
        Triangle b = random.WellShaped(random.Point(0.35), 1);
        return {a, b};
    }
};

TEST_F(RandomPairs, BothTriangleTestsAgreeWithTheEdgeByEdgeReference) {
    int decided = 0, meeting = 0;
    const int kPairs = 5000;
    for (int n = 0; n < kPairs; ++n) {
        auto [a, b] = Next();
        Truth truth = reference::TrianglesMeet(a, b, kMargin);
        if (truth == Truth::Unsure) continue;
        ++decided;
        bool expected = truth == Truth::Yes;
        meeting += expected;
        ASSERT_EQ(Overlap(a, b), expected) << "pair " << n;
        ASSERT_EQ(Overlap(b, a), expected) << "pair " << n << " swapped";
        Segment s = Intersect(a, b);
        ASSERT_EQ(s.hit, expected) << "pair " << n;
        EXPECT_FALSE(s.coplanar);
    }
    EXPECT_GT(decided, kPairs * 99 / 100) << "too many pairs were too close to call";
    EXPECT_GT(meeting, decided / 5);
    EXPECT_LT(meeting, decided * 4 / 5);
}

// The vertex of V alone on its side of U's plane, as a reference for the lone-vertex index.
int LoneVertex(const Triangle& v, const Triangle& u) {
    Vector3 n = reference::UnitNormal(u);
    bool above[3];
    for (int i = 0; i < 3; ++i) above[i] = Vector3::Dot(n, v.p[i] - u.p[0]) > 0;
    if (above[0] == above[1]) return 2;
    return above[0] == above[2] ? 1 : 0;
}

// The crossing of edge (a, b) with the plane of u.
Vector3 PlaneCrossing(const Vector3& a, const Vector3& b, const Triangle& u) {
    Vector3 n = reference::UnitNormal(u);
    double da = Vector3::Dot(n, a - u.p[0]), db = Vector3::Dot(n, b - u.p[0]);
    return a + (b - a) * (da / (da - db));
}

TEST_F(RandomPairs, SegmentSpansTheEdgeCrossingsAndRunsAlongTheFirstTriangle) {
    int checked = 0;
    for (int n = 0; n < 5000; ++n) {
        auto [v, u] = Next();
        // The shared segment's ends are the outermost points where an edge of one triangle crosses
        // the other.
        Vector3 crossings[6];
        int count = 0;
        bool unsure = false;
        for (int pass = 0; pass < 2; ++pass) {
            const Triangle& from = pass == 0 ? v : u;
            const Triangle& into = pass == 0 ? u : v;
            for (int i = 0; i < 3; ++i) {
                Vector3 x;
                Truth t = reference::SegmentMeetsTriangle(from.p[i], from.p[(i + 1) % 3], into, kMargin, &x);
                if (t == Truth::Unsure) unsure = true;
                if (t == Truth::Yes) crossings[count++] = x;
            }
        }
        if (unsure || count == 0) continue;
        Vector3 line = Vector3::Cross(reference::UnitNormal(v), reference::UnitNormal(u));
        const Vector3* first = &crossings[0];
        const Vector3* last = &crossings[0];
        for (int i = 1; i < count; ++i) {
            if (Vector3::Dot(line, crossings[i]) < Vector3::Dot(line, *first)) first = &crossings[i];
            if (Vector3::Dot(line, crossings[i]) > Vector3::Dot(line, *last)) last = &crossings[i];
        }
        Segment s = Intersect(v, u);
        ASSERT_TRUE(s.hit) << "pair " << n;
        int k = LoneVertex(v, u);
        Vector3 a0 = PlaneCrossing(v.p[k], v.p[(k + 1) % 3], u);
        Vector3 a1 = PlaneCrossing(v.p[k], v.p[(k + 2) % 3], u);
        if (Vector3::Dot(line, a1 - a0) < 0) std::swap(first, last);
        EXPECT_LT(Vector3::Distance(s.p0, *first), 1e-9) << "pair " << n << ": point0 starts on A0's side";
        EXPECT_LT(Vector3::Distance(s.p1, *last), 1e-9) << "pair " << n << ": point1 ends on A1's side";

        EXPECT_EQ(s.flags & 3u, static_cast<uint32_t>(k)) << "pair " << n;
        // Bits 4 and 8 say which end comes from U's interval (an edge of U); the other ends lie on
        // edges of V.
        const Triangle& owner0 = (s.flags & kTrianglePoint0OnEdgeOfU) ? u : v;
        const Triangle& owner1 = (s.flags & kTrianglePoint1OnEdgeOfU) ? u : v;
        EXPECT_LT(DistanceToBoundary(s.p0, owner0), 1e-9) << "pair " << n;
        EXPECT_LT(DistanceToBoundary(s.p1, owner1), 1e-9) << "pair " << n;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// Random pairs that share a vertex or an edge exactly: touching counts as overlapping.
TEST_F(RandomPairs, TrianglesSharingAVertexOrAnEdgeOverlap) {
    for (int n = 0; n < 3000; ++n) {
        auto [a, b] = Next();
        b.p[n % 3] = a.p[(n / 3) % 3];
        if (n % 2 == 1) b.p[(n + 1) % 3] = a.p[(n / 3 + 1) % 3];
        ASSERT_TRUE(Overlap(a, b)) << "pair " << n;
        ASSERT_TRUE(Overlap(b, a)) << "pair " << n;
        bool coplanar = false;
        Vector3 p0, p1;
        ASSERT_TRUE(
            IntersectTriangles(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2], &p0, &p1, &coplanar, nullptr))
            << "pair " << n;
    }
}

// Coplanar pairs: the reference is the same edge-by-edge test in the plane's own 2D coordinates.
// On a grid of 1/256 the lifted points and every product the tests form are exact, so the triangles
// are exactly coplanar. Lifted without the grid into a tilted plane they are coplanar only to
// rounding: the snapped plane distances of IntersectTriangles still see them as coplanar, while the
// exact plane test of OverlapTriangles may find them a rounding error apart, so it is not asked.
struct CoplanarCase {
    const char* name;
    Vector3 origin, axisU, axisV;
    bool onGrid;
};
std::ostream& operator<<(std::ostream& out, const CoplanarCase& c) {
    return out << c.name;
}
class CoplanarPairs : public ::testing::TestWithParam<CoplanarCase> {};

TEST_P(CoplanarPairs, CoplanarAnswersAgreeWithTheInPlaneReference) {
    const CoplanarCase& c = GetParam();
    reference::Random random(7);
    auto snap = [&](Triangle2 t) {
        if (c.onGrid) {
            for (Vector2& p : t.p) p = {std::round(p.x * 256) / 256, std::round(p.y * 256) / 256};
        }
        return t;
    };
    auto lift = [&](const Triangle2& t) {
        Triangle out;
        for (int i = 0; i < 3; ++i) out.p[i] = c.origin + c.axisU * t.p[i].x + c.axisV * t.p[i].y;
        return out;
    };
    int decided = 0, meeting = 0;
    for (int n = 0; n < 3000; ++n) {
        Triangle2 a2 = snap(random.WellShaped2D({0, 0}, 1));
        Triangle2 b2 = snap(random.WellShaped2D(random.Point2D(1.2), 1));
        Truth truth = reference::TrianglesMeet2D(a2, b2, kMargin);
        if (truth == Truth::Unsure) continue;
        ++decided;
        bool expected = truth == Truth::Yes;
        meeting += expected;
        Triangle a = lift(a2), b = lift(b2);
        if (c.onGrid) {
            ASSERT_EQ(Overlap(a, b), expected) << "pair " << n;
        }
        Vector3 untouched = {7, 7, 7}, p0 = untouched, p1 = untouched;
        bool coplanar = !expected;
        ASSERT_EQ(
            IntersectTriangles(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2], &p0, &p1, &coplanar, nullptr),
            expected)
            << "pair " << n;
        EXPECT_EQ(coplanar, expected) << "the coplanar result is stored";
        EXPECT_EQ(p0, untouched) << "a coplanar pair writes no segment";
        EXPECT_EQ(p1, untouched);
        EXPECT_FALSE(
            IntersectTriangles(a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2], &p0, &p1, nullptr, nullptr))
            << "without the coplanar out-argument a coplanar pair is no intersection";
        Vector3 n1 = Vector3::Cross(a.p[1] - a.p[0], a.p[2] - a.p[0]);
        ASSERT_EQ(IntersectTrianglesCoplanar(n1, a.p[0], a.p[1], a.p[2], b.p[0], b.p[1], b.p[2]), expected);
    }
    EXPECT_GT(decided, 2800);
    EXPECT_GT(meeting, decided / 4);
    EXPECT_LT(meeting, decided * 3 / 4);
}
INSTANTIATE_TEST_SUITE_P(
    Planes, CoplanarPairs,
    ::testing::Values(CoplanarCase{"ground", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
                      CoplanarCase{"wall", {3, -2, 1}, {0, 0, 1}, {0, 1, 0}, true},
                      // The plane x + 2y + 4z = 1.
                      CoplanarCase{"tilted_on_grid", {1, 0, 0}, {2, -1, 0}, {0, 2, -1}, true},
                      CoplanarCase{"tilted_rounded",
                                   {0.3, -1.7, 2.2},
                                   Vector3::Normalized({1, 2, 3}),
                                   Vector3::Normalized(Vector3::Cross({1, 2, 3}, {-2, 0.5, 1})),
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
    const char* name;
    Triangle a, b;
    bool overlap;
};
std::ostream& operator<<(std::ostream& out, const OverlapCase& c) {
    return out << c.name;
}
class OverlapEdgeCases : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapEdgeCases, BothTestsGiveTheExpectedAnswer) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
    bool coplanar = false;
    EXPECT_EQ(IntersectTriangles(c.a.p[0], c.a.p[1], c.a.p[2], c.b.p[0], c.b.p[1], c.b.p[2], nullptr, nullptr,
                                 &coplanar, nullptr),
              c.overlap);
}
const Triangle kGround = {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};
INSTANTIATE_TEST_SUITE_P(
    Touching, OverlapEdgeCases,
    ::testing::Values(
        OverlapCase{"shared_edge_folded", kGround, {{{0, 0, 0}, {2, 0, 0}, {1, 0, 1}}}, true},
        OverlapCase{"shared_vertex_only", kGround, {{{2, 0, 0}, {3, 1, 1}, {3, -1, 1}}}, true},
        OverlapCase{"vertex_on_the_face", kGround, {{{0.5, 0.5, 0}, {1, 1, 2}, {0, 1, 2}}}, true},
        OverlapCase{"edge_on_the_face", kGround, {{{0.2, 0.5, 0}, {1, 0.5, 0}, {0.5, 0.5, 2}}}, true},
        OverlapCase{"edge_lies_across_the_face", kGround, {{{1, -1, 0}, {1, 3, 0}, {1, 1, 2}}}, true},
        OverlapCase{"edge_touches_edge_at_a_point", kGround, {{{1, -1, 1}, {1, 1, -1}, {1, -1, -1}}}, true},
        OverlapCase{"crossing", kGround, {{{0.5, 0.5, -1}, {0.5, 0.5, 1}, {1, 0.2, 0}}}, true},
        OverlapCase{"parallel_planes_a_millimetre_apart",
                    kGround,
                    {{{0, 0, 1e-3}, {2, 0, 1e-3}, {0, 2, 1e-3}}},
                    false},
        OverlapCase{"coplanar_sharing_an_edge", kGround, {{{2, 0, 0}, {0, 2, 0}, {2, 2, 0}}}, true},
        OverlapCase{"coplanar_sharing_a_vertex", kGround, {{{2, 0, 0}, {3, 0, 0}, {3, 1, 0}}}, true},
        OverlapCase{
            "coplanar_side_by_side_with_a_gap", kGround, {{{2.1, 0, 0}, {4, 0, 0}, {2.1, 2, 0}}}, false},
        OverlapCase{
            "coplanar_one_inside_the_other", kGround, {{{0.2, 0.2, 0}, {0.6, 0.2, 0}, {0.2, 0.6, 0}}}, true},
        OverlapCase{"above_the_face", kGround, {{{0.5, 0.5, 0.1}, {1, 1, 2}, {0, 1, 2}}}, false},
        OverlapCase{
            "plane_crossed_beside_the_triangle", kGround, {{{3, 3, -1}, {3, 3, 1}, {4, 3, 0}}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapTriangles, NormalsWithinTheSquaredSineToleranceAreTestedInThePlaneOnly) {
    // B is tilted about the x axis and crosses A's plane at y = 1.9, beyond A (y <= 1): it does not
    // touch A, but its shadow on A's plane does. Below the tolerance only the in-plane axes are
    // tested, so the pair counts as overlapping; above it the tilted normal separates them.
    Triangle a = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
    auto tilted = [](double sineSquared) {
        double slope = std::tan(std::asin(std::sqrt(sineSquared)));
        auto at = [&](double x, double y) { return Vector3(x, y, (y - 1.9) * slope); };
        return Triangle{{at(0, 0), at(1, 0), at(0.5, 2)}};
    };
    EXPECT_TRUE(Overlap(a, tilted(0.5e-6)));
    EXPECT_FALSE(Overlap(a, tilted(2e-6)));
}

struct PlaneCase {
    const char* name;
    Triangle q;
    bool touches;
};
std::ostream& operator<<(std::ostream& out, const PlaneCase& c) {
    return out << c.name;
}
class TrianglePlane : public ::testing::TestWithParam<PlaneCase> {};

// The plane z = 0 through (0, 0, 0), (2, 0, 0), (0, 2, 0) has the unnormalised normal (0, 0, 4):
// a height h gives the distance 4h, which snaps to 0 below 1e-6.
TEST_P(TrianglePlane, TouchesWhenAVertexIsWithinTheSnapDistance) {
    const PlaneCase& c = GetParam();
    EXPECT_EQ(IntersectTrianglePlane({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, c.q.p[0], c.q.p[1], c.q.p[2]),
              c.touches);
}
INSTANTIATE_TEST_SUITE_P(
    Heights, TrianglePlane,
    ::testing::Values(
        PlaneCase{"all_above", {{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}}, false},
        PlaneCase{"all_below", {{{0, 0, -1}, {1, 0, -2}, {0, 1, -3}}}, false},
        PlaneCase{"crossing", {{{0, 0, 1}, {1, 0, -2}, {0, 1, 3}}}, true},
        PlaneCase{"vertex_within_snap", {{{0, 0, 0.2e-6}, {1, 0, 2}, {0, 1, 3}}}, true},
        PlaneCase{"vertex_beyond_snap", {{{0, 0, 0.3e-6}, {1, 0, 2}, {0, 1, 3}}}, false},
        PlaneCase{"vertex_below_within_snap", {{{0, 0, -0.2e-6}, {1, 0, 2}, {0, 1, 3}}}, true},
        PlaneCase{"far_outside_the_three_points", {{{100, 100, 1}, {101, 100, -1}, {100, 101, 1}}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntervalCase {
    double d[3];
    int lone;
    Vector3 point0, point1;
};
class TriangleIntervals : public ::testing::TestWithParam<IntervalCase> {};

// V = (0, 0, 0), (2, 0, 0), (0, 2, 0) with the projections equal to the x coordinates.
TEST_P(TriangleIntervals, ChoosesTheLoneVertexAndTheCrossingPoints) {
    const IntervalCase& c = GetParam();
    const Vector3 v[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const double p[3] = {0, 2, 0};
    double interval[2];
    Vector3 p0, p1;
    int lone = -1;
    ASSERT_TRUE(ComputeTriangleIntervals(v[0], v[1], v[2], p, c.d, interval, &p0, &p1, &lone));
    EXPECT_EQ(lone, c.lone);
    EXPECT_NEAR(Vector3::Distance(p0, c.point0), 0, 1e-12);
    EXPECT_NEAR(Vector3::Distance(p1, c.point1), 0, 1e-12);
    EXPECT_NEAR(interval[0], c.point0.x, 1e-12);
    EXPECT_NEAR(interval[1], c.point1.x, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(
    Table, TriangleIntervals,
    ::testing::Values(IntervalCase{{1, 1, -1}, 2, {0, 1, 0}, {1, 1, 0}},  // first row: V0, V1 on one side
                      IntervalCase{{1, -3, 1}, 1, {0.5, 1.5, 0}, {0.5, 0, 0}},  // second row
                      IntervalCase{{-1, 1, 1}, 0, {1, 0, 0}, {0, 1, 0}},        // third row
                      IntervalCase{{0, 1, -1}, 1, {1, 1, 0}, {0, 0, 0}},  // fourth row: halfway V1V2, then V0
                      IntervalCase{
                          {0, 0, 2}, 2, {0, 0, 0}, {2, 0, 0}}));  // fifth row: edge V0V1 in the plane

TEST(TriangleIntervals, AllDistancesZeroGiveFalseAndLeaveTheOutputs) {
    const double p[3] = {0, 1, 2}, d[3] = {0, 0, 0};
    double interval[2] = {5, 6};
    Vector3 p0 = {7, 7, 7}, p1 = {8, 8, 8};
    int lone = 9;
    EXPECT_FALSE(ComputeTriangleIntervals({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, p, d, interval, &p0, &p1, &lone));
    EXPECT_EQ(interval[0], 5);
    EXPECT_EQ(interval[1], 6);
    EXPECT_EQ(p0, Vector3(7, 7, 7));
    EXPECT_EQ(p1, Vector3(8, 8, 8));
    EXPECT_EQ(lone, 9);
}

// V lies in z = 0 and U in the plane y = 1, so they meet along y = 1; V's crossing edges meet that
// plane at A0 = (0, 1, 0) and A1 = (3, 1, 0), V2 being the lone vertex.
struct SegmentCase {
    const char* name;
    Triangle v, u;
    Vector3 point0, point1;
    uint32_t flags;
};
std::ostream& operator<<(std::ostream& out, const SegmentCase& c) {
    return out << c.name;
}
class TriangleSegment : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(TriangleSegment, EndsAndFlagsAreAsComputedByHand) {
    const SegmentCase& c = GetParam();
    Segment s = Intersect(c.v, c.u);
    ASSERT_TRUE(s.hit);
    EXPECT_FALSE(s.coplanar);
    EXPECT_NEAR(Vector3::Distance(s.p0, c.point0), 0, 1e-12);
    EXPECT_NEAR(Vector3::Distance(s.p1, c.point1), 0, 1e-12);
    EXPECT_EQ(s.flags, c.flags);
}
const Triangle kV = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
const Triangle kVReversed = {{{4, 0, 0}, {0, 0, 0}, {0, 4, 0}}};
INSTANTIATE_TEST_SUITE_P(
    Hand, TriangleSegment,
    ::testing::Values(
        // U's crossing runs from x = 1.5 to 2.5, inside V: both ends on edges of U.
        SegmentCase{"inside",
                    kV,
                    {{{1, 1, -1}, {3, 1, -1}, {2, 1, 1}}},
                    {1.5, 1, 0},
                    {2.5, 1, 0},
                    2 | 4 | 8 | 0x10 | 0x20},
        // U's crossing runs from x = -0.25 to 1.25: the start is V's A0, the end on an edge of U.
        SegmentCase{"start_on_v",
                    kV,
                    {{{-1, 1, -1}, {2, 1, -1}, {0.5, 1, 1}}},
                    {0, 1, 0},
                    {1.25, 1, 0},
                    2 | 8 | 0x10 | 0x20},
        // The same with V's first two vertices exchanged: A0 = (3, 1, 0), so the segment runs the
        // other way and the end on U is now point0.
        SegmentCase{"reversed_v",
                    kVReversed,
                    {{{-1, 1, -1}, {2, 1, -1}, {0.5, 1, 1}}},
                    {1.25, 1, 0},
                    {0, 1, 0},
                    2 | 4 | 0x10 | 0x20},
        // U's plane x = 0 holds V's edge V2-V0 (dv0 = dv2 = 0, lone vertex V1 by the fourth row) and
        // U reaches past both its ends: the segment is that edge, and neither end is flagged.
        SegmentCase{"edge_of_v_in_the_plane_of_u",
                    kV,
                    {{{0, -1, -1}, {0, 5, -1}, {0, 2, 3}}},
                    {0, 4, 0},
                    {0, 0, 0},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntersectTriangles, CrossingPairsReportNotCoplanar) {
    bool coplanar = true;
    Vector3 p0, p1;
    ASSERT_TRUE(IntersectTriangles(kV.p[0], kV.p[1], kV.p[2], {1, 1, -1}, {3, 1, -1}, {2, 1, 1}, &p0, &p1,
                                   &coplanar, nullptr));
    EXPECT_FALSE(coplanar) << "the caller can tell that a segment was written";
}

// V is a 0.1 mm triangle whose unnormalised normal has length 1e-8, crossing the tilted plane
// z = 0.2 x of the large triangle U inside U. Every vertex of U is then within 1e-6 / 1e-8 = 100 m of
// V's plane, so all of U's distances snap to 0: U counts as lying in V's plane, and the pair is
// handled as coplanar instead of against an interval of U that was never computed.
struct TinyTriangleCase {
    const char* name;
    Vector3 corner;
    bool inside;
};
std::ostream& operator<<(std::ostream& out, const TinyTriangleCase& c) {
    return out << c.name;
}
class TinyTriangleInTheOthersPlane : public ::testing::TestWithParam<TinyTriangleCase> {};

TEST_P(TinyTriangleInTheOthersPlane, IsHandledAsCoplanar) {
    const TinyTriangleCase& c = GetParam();
    const double e = 1e-4;
    Triangle v = {{c.corner, c.corner + Vector3(e, 0, 0), c.corner + Vector3(0, e, 0)}};
    Triangle u = {{{-40, -40, -8}, {60, -40, 12}, {10, 60, 2}}};
    Vector3 untouched = {7, 7, 7}, p0 = untouched, p1 = untouched;
    bool coplanar = !c.inside;
    EXPECT_EQ(
        IntersectTriangles(v.p[0], v.p[1], v.p[2], u.p[0], u.p[1], u.p[2], &p0, &p1, &coplanar, nullptr),
        c.inside);
    EXPECT_EQ(coplanar, c.inside);
    EXPECT_EQ(p0, untouched);
    EXPECT_EQ(p1, untouched);
    EXPECT_FALSE(
        IntersectTriangles(v.p[0], v.p[1], v.p[2], u.p[0], u.p[1], u.p[2], &p0, &p1, nullptr, nullptr));
    EXPECT_EQ(Overlap(v, u), c.inside) << "the exact separating-axis answer";
}
INSTANTIATE_TEST_SUITE_P(
    Corners, TinyTriangleInTheOthersPlane,
    // Each corner sits 1e-5 above U's plane, and V's second vertex 1e-5 below it.
    ::testing::Values(TinyTriangleCase{"far_from_the_origin_inside_u", {10, 10, 2.00001}, true},
                      TinyTriangleCase{"near_the_origin_outside_u", {-60, 0, -11.99999}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntersectTrianglesInterval, GivesTheCrossingsOfTheFirstTriangleNotClippedToTheSecond) {
    Vector3 p0, p1;
    // U is small and lies far from where V crosses its plane y = 1.
    ASSERT_TRUE(IntersectTrianglesInterval(kV.p[0], kV.p[1], kV.p[2], {10, 1, 10}, {11, 1, 10}, {10, 1, 11},
                                           &p0, &p1));
    EXPECT_NEAR(Vector3::Distance(p0, {0, 1, 0}), 0, 1e-12);
    EXPECT_NEAR(Vector3::Distance(p1, {3, 1, 0}), 0, 1e-12);
}

TEST(IntersectTrianglesInterval, IsFalseForATriangleOnOneSideOrInThePlane) {
    Vector3 p0, p1;
    EXPECT_FALSE(
        IntersectTrianglesInterval(kV.p[0], kV.p[1], kV.p[2], {0, 5, 0}, {1, 5, 0}, {0, 5, 1}, &p0, &p1));
    EXPECT_FALSE(
        IntersectTrianglesInterval(kV.p[0], kV.p[1], kV.p[2], {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &p0, &p1));
}

TEST(ProjectTriangle, GivesTheIntervalOfTheUnnormalisedProjections) {
    double lo, hi;
    ProjectTriangle({0, 2, 0}, {1, 3, 0}, {0, -1, 5}, {2, 1, 1}, &lo, &hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 6);
}

}  // namespace
