// Slope planes over polygons, lifted points, and line lists split at planes and polygons.
#include "geometry/SegmentLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Checks slope planes, point lifting and the in-place splitting or trimming of segment lists. A
// list is an array of 3D points read in consecutive pairs, two endpoints per segment, so a correct
// cut adds two points. The list tests load their input through Fill, run one operation on it and
// compare what the same array then holds. The polygon tests share one unit square, and a
// separately computed clipping length serves as the reference for random segments.
template <class T>
void Fill(Array<T>& a, std::initializer_list<T> values) {
    a.SetSize(0, true);
    for (const T& v : values) ASSERT_TRUE(a.Append(v));
}

void ExpectList(const Array<Vector3>& actual, const std::vector<Vector3>& expected, double tol) {
    // The fatal count check leaves this helper before the loop could index past the end of
    // expected.
    ASSERT_EQ(actual.Count(), int(expected.size()));
    for (int i = 0; i < actual.Count(); ++i) ExpectVectorNear(actual[i], expected[i], tol);
}

// A 2D point inside a larger record, as the scene objects store their outlines.
struct Record {
    Vector2 point;
    int tag;
};

// --- slope planes ---

struct SlopeCase {
    double phi, psi, z;
};
class SlopePlane : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopePlane, RisesAtTheSlopeAlongPhiAndPutsTheExtremePointAtZ) {
    auto [phi, psi, z] = GetParam();
    std::vector<Record> outline = {{{3, 1}, 1}, {{7, 2}, 2}, {{6, 6}, 3}, {{2, 5}, 4}};
    Vector3 normal, origin;
    // The stride is the size of the whole record, so the step from point to point skips the tag
    // between them.
    SlopePlaneFromAngles(&outline[0].point, sizeof(Record), 4, phi, psi, z, &normal, &origin);
    EXPECT_NEAR(Vector3::Length(normal), 1, 1e-15);
    // acos gives only the size of the tilt, never its sign, hence the fabs around psi.
    EXPECT_NEAR(std::acos(normal.z), std::fabs(psi), 1e-12) << "tilted from the vertical by the slope";
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    std::vector<Vector3> lifted(4);
    LiftPointsToPlane(&outline[0].point, lifted.data(), sizeof(Record), sizeof(Vector3), 4, normal, origin);
    double lowest = 1e300, highest = -1e300;
    for (const Vector3& p : lifted) {
        lowest = std::min(lowest, p.z);
        highest = std::max(highest, p.z);
    }
    // The outline's low end sits at z for an upward slope and its high end for a downward one:
    // with psi = -0.15 and z = 4 the highest lifted point is at 4.
    EXPECT_NEAR(psi >= 0 ? lowest : highest, z, 1e-12);
    // Between two points the height changes by tan(psi) per metre along phi.
    Vector2 along(std::cos(phi), std::sin(phi));
    // With phi = 0 and psi = 0.1 the run is 6 - 3 = 3, so the height must differ by 3 tan(0.1),
    // about 0.301.
    double run = Vector2::Dot(outline[2].point - outline[0].point, along);
    EXPECT_NEAR(lifted[2].z - lifted[0].z, run * std::tan(psi), 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Angles, SlopePlane,
                         ::testing::Values(SlopeCase{0, 0, 2}, SlopeCase{0, 0.1, 2},
                                           SlopeCase{kPi / 2, 0.2, -1}, SlopeCase{2.5, -0.15, 4},
                                           SlopeCase{-1, 0.3, 0}));

TEST(SlopePlane, NoPointsPutTheOriginAtZ) {
    Vector3 normal, origin;
    // A null outline counts as having no points, even though the count passed here is 3.
    SlopePlaneFromAngles(nullptr, sizeof(Vector2), 3, 0, 0.2, 1.5, &normal, &origin);
    EXPECT_EQ(origin, Vector3(0, 0, 1.5));
}

TEST(LiftPoints, MovesByTheOriginAndTakesThePlaneHeight) {
    const Vector2 in[] = {{1, 2}, {-3, 0.5}};
    Vector3 out[2];
    LiftPointsToPlane(in, out, sizeof(Vector2), sizeof(Vector3), 2, {1, 0, 1}, {10, 20, 3});
    // The height is solved before the shift in x and y: for (1, 2) it is 3 - 1 * 1 / 1 = 2, and
    // for (-3, 0.5) it is 3 + 3 = 6.
    ExpectVectorNear(out[0], {11, 22, 2}, 1e-15);
    ExpectVectorNear(out[1], {7, 20.5, 6}, 1e-15);
    // normal.z is 0 here, so solving the plane equation for the height would divide by zero.
    LiftPointsToPlane(in, out, sizeof(Vector2), sizeof(Vector3), 2, {1, 0, 0}, {0, 0, 3});
    // A vertical plane keeps the origin height.
    ExpectVectorNear(out[1], {-3, 0.5, 3}, 1e-15);
}

TEST(LiftPoints, WritesOnlyThePointsOfAStridedOutput) {
    struct Out {
        Vector3 p;
        double tag;
    } out[2] = {{{}, 7}, {{}, 8}};
    const Vector2 in[] = {{1, 2}, {3, 4}};
    // Ignoring the output stride would put the second point over out[0].tag, which directly
    // follows the first.
    LiftPointsToPlane(in, &out[0].p, sizeof(Vector2), sizeof(Out), 2, {0, 0, 1}, {0, 0, 5});
    ExpectVectorNear(out[1].p, {3, 4, 5}, 0);
    EXPECT_EQ(out[0].tag, 7);
    EXPECT_EQ(out[1].tag, 8);
}

// --- splitting at a plane ---

TEST(SplitAtPlane, ASegmentThroughThePlaneBecomesTwo) {
    Array<Vector3> lines;
    Fill(lines, {Vector3(0, 0, -1), Vector3(0, 0, 1)});
    ASSERT_TRUE(SplitSegmentsAtPlane(lines, {0, 0, 1}, {0, 0, 0}));
    // The crossing appears twice, as the end of one piece and the start of the next, which keeps
    // the list in pairs.
    ExpectList(lines, {{0, 0, -1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, 1e-15);
}

TEST(SplitAtPlane, TouchingOrOneSidedSegmentsStay) {
    Array<Vector3> lines;
    Fill(lines, {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 2), Vector3(1, 0, 3)});
    ASSERT_TRUE(SplitSegmentsAtPlane(lines, {0, 0, 1}, {0, 0, 0}));
    EXPECT_EQ(lines.Count(), 4);
}

TEST(SplitAtPlane, CrossingsLieOnATiltedPlaneAndKeepTheOrder) {
    // The plane z = 1 - x / 2 through (0, 0, 1).
    const Vector3 n(0.5, 0, 1), o(0, 0, 1);
    Array<Vector3> lines;
    Fill(lines, {Vector3(0, 0, 5), Vector3(1, 0, 6), Vector3(0, 0, 0), Vector3(4, 2, 2), Vector3(-2, 0, 0),
                 Vector3(-2, 0, 3)});
    ASSERT_TRUE(SplitSegmentsAtPlane(lines, n, o));
    // The offsets 0.5x + z - 1 of the three pairs are 4 and 5.5, -1 and 3, -2 and 1. Two pairs
    // change sign and gain two points each: 6 + 2 * 2 = 10.
    ASSERT_EQ(lines.Count(), 10) << "only the middle segments cross";
    ExpectVectorNear(lines[0], {0, 0, 5}, 0);
    ExpectVectorNear(lines[1], {1, 0, 6}, 0);
    // (0, 0, 0) + s (4, 2, 2) meets z = 1 - x / 2 where 2s = 1 - 2s.
    ExpectVectorNear(lines[3], {1, 0.5, 0.5}, 1e-15);
    // Compared without a tolerance, since both pieces must share the very same point.
    EXPECT_EQ(lines[3], lines[4]);
    ExpectVectorNear(lines[5], {4, 2, 2}, 0);
    ExpectVectorNear(lines[7], {-2, 0, 2}, 1e-15);
    EXPECT_EQ(lines[7], lines[8]);
}

TEST(SplitAtPlane, FailedGrowthKeepsWholeSegments) {
    Array<Vector3> lines;
    ASSERT_TRUE(lines.SetSize(4));
    lines[0] = {0, 0, -1};
    lines[1] = {0, 0, 1};
    lines[2] = {1, 0, -1};
    lines[3] = {1, 0, 1};
    // With no spare capacity the first split has to allocate; otherwise the forced failure might
    // not be reached.
    ASSERT_EQ(lines.Capacity(), 4);
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(SplitSegmentsAtPlane(lines, {0, 0, 1}, {0, 0, 0}));
    // The failure counter outlives this test, so it is reset before other code allocates.
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(lines.Count(), 4);
    // An end already overwritten by the crossing (0, 0, 0) would mean the segment was cut before
    // the growth succeeded.
    EXPECT_EQ(lines[1], Vector3(0, 0, 1));
}

// --- splitting and trimming at a polygon ---

Array<Vector2>* UnitSquare() {
    // Filled on the first call and then shared by the tests, so no caller may change it.
    static Array<Vector2> square;
    if (square.Count() == 0)
        for (Vector2 p : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) square.Append(p);
    return &square;
}

TEST(SplitAtPolygon, ASegmentAcrossTheSquareIsSplitAtBothEdgesWithInterpolatedHeights) {
    Array<Vector3> lines;
    Fill(lines, {Vector3(-1, 0.5, 0), Vector3(2, 0.5, 3)});
    ASSERT_TRUE(SplitSegmentsAtPolygon(*UnitSquare(), lines));
    // x runs from -1 to 2 and meets the edges at 1/3 and 2/3 of the way, where z, running from 0
    // to 3, is 1 and 2.
    ExpectList(lines, {{-1, 0.5, 0}, {0, 0.5, 1}, {0, 0.5, 1}, {1, 0.5, 2}, {1, 0.5, 2}, {2, 0.5, 3}}, 1e-15);
}

TEST(SplitAtPolygon, ASegmentStartingOnAnEdgeIsNotSplitThere) {
    Array<Vector3> lines;
    // The start lies on the edge x = 1; a cut there would add a piece of zero length.
    Fill(lines, {Vector3(1, 0.5, 0), Vector3(2, 0.5, 0)});
    ASSERT_TRUE(SplitSegmentsAtPolygon(*UnitSquare(), lines));
    EXPECT_EQ(lines.Count(), 2);
}

TEST(RemoveInPolygon, KeepsThePiecesOutside) {
    Array<Vector3> lines;
    Fill(lines, {Vector3(-1, 0.5, 0), Vector3(2, 0.5, 3), Vector3(0.2, 0.2, 0), Vector3(0.8, 0.7, 0)});
    EXPECT_TRUE(RemoveSegmentsInPolygon(*UnitSquare(), lines));
    ExpectList(lines, {{-1, 0.5, 0}, {0, 0.5, 1}, {1, 0.5, 2}, {2, 0.5, 3}}, 1e-15);
}

TEST(RemoveInPolygon, AListWhollyInsideEndsEmpty) {
    Array<Vector3> lines;
    Fill(lines, {Vector3(0.2, 0.2, 0), Vector3(0.8, 0.7, 0)});
    EXPECT_FALSE(RemoveSegmentsInPolygon(*UnitSquare(), lines));
    EXPECT_EQ(lines.Count(), 0);
}

// The length of segment (a, b) inside the square [0, 1]^2, by clipping its parameter range per axis.
double LengthInsideUnitSquare(const Vector2& a, const Vector2& b) {
    // For (-1, 0.5) to (2, 0.5) the x axis narrows the range to 1/3..2/3 and y sets no limit,
    // giving 1/3 * 3 = 1.
    double t0 = 0, t1 = 1;
    const double from[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
    for (int k = 0; k < 2; ++k) {
        // A segment parallel to this axis has no crossing to divide for: it is either outside the
        // slab altogether or not limited by it.
        if (delta[k] == 0) {
            if (from[k] < 0 || from[k] > 1) return 0;
            continue;
        }
        double s0 = (0 - from[k]) / delta[k], s1 = (1 - from[k]) / delta[k];
        // A negative delta swaps s0 and s1, so min and max pick out the entry and the exit.
        t0 = std::max(t0, std::min(s0, s1));
        t1 = std::min(t1, std::max(s0, s1));
    }
    return t1 > t0 ? (t1 - t0) * Vector2::Distance(a, b) : 0;
}

TEST(RemoveInPolygon, WhatRemainsIsExactlyThePartOutsideOnItsOwnLine) {
    // The fixed seed repeats the same trials on each run, so a reported trial number can be found
    // again.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(-1, 2), h(-3, 3);
    for (int trial = 0; trial < 200; ++trial) {
        Vector3 a(u(rng), u(rng), h(rng)), b(u(rng), u(rng), h(rng));
        Vector2 a2(a.x, a.y), b2(b.x, b.y);
        double outside = Vector2::Distance(a2, b2) - LengthInsideUnitSquare(a2, b2);
        Array<Vector3> lines;
        Fill(lines, {a, b});
        bool kept = RemoveSegmentsInPolygon(*UnitSquare(), lines);
        EXPECT_EQ(kept, lines.Count() > 1);
        double remaining = 0;
        for (int i = 0; i + 1 < lines.Count(); i += 2) {
            remaining += std::hypot(lines[i + 1].x - lines[i].x, lines[i + 1].y - lines[i].y);
            for (int k = i; k <= i + 1; ++k) {
                // Every point stays on the original 3D segment.
                double f = Vector2::Distance({lines[k].x, lines[k].y}, a2) / Vector2::Distance(a2, b2);
                EXPECT_NEAR(lines[k].z, a.z + (b.z - a.z) * f, 1e-9);
            }
        }
        EXPECT_NEAR(remaining, outside, 1e-9) << "trial " << trial;
    }
}

}  // namespace
