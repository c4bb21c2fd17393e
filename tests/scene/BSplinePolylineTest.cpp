// BSplinePolyline: the sampled curve of a control polygon: how many pairs, where it starts and ends, that
// the pairs join up, that it stays inside a corner, and the cases of two, one and no points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/BSplinePolyline.h"
#include "support/GeometryExpect.h"

namespace {

// The control points of a case as the curve takes them.
struct Points {
    explicit Points(const std::vector<Vector3>& list) {
        for (const Vector3& p : list) array.Append(p);
    }
    Array<Vector3> array;
};

void Curve(const std::vector<Vector3>& points, Array<Vector3>* curve) {
    BSplinePolyline(Points(points).array, curve);
}

TEST(BSplineBasis, WeighsLikeTheUniformCubicSpline) {
    // The weights at t = 0 are 1/6, 4/6, 1/6, 0 and at t = 1 they are 0, 1/6, 4/6, 1/6; they sum to 1.
    EXPECT_NEAR(BSplineBasis(0, 6, 0, 0, 0), 1, 1e-15);
    EXPECT_NEAR(BSplineBasis(0, 0, 6, 0, 0), 4, 1e-15);
    EXPECT_NEAR(BSplineBasis(1, 0, 0, 6, 0), 4, 1e-15);
    EXPECT_NEAR(BSplineBasis(1, 0, 0, 0, 6), 1, 1e-15);
    for (double t : {0.0, 0.3, 0.75, 1.0}) EXPECT_NEAR(BSplineBasis(t, 1, 1, 1, 1), 1, 1e-15) << t;
}

struct CurveCase {
    const char* name;
    std::vector<Vector3> points;
    int pairs;
    Vector3 first, last;  // the curve's ends (unused without pairs)
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, HaveTheirPairsAndEnds) {
    const CurveCase& c = GetParam();
    Array<Vector3> curve;
    Curve(c.points, &curve);
    ASSERT_EQ(curve.Count(), 2 * c.pairs);
    if (c.pairs == 0) return;
    ExpectVectorNear(curve[0], c.first, 1e-12, "start");
    ExpectVectorNear(curve[curve.Count() - 1], c.last, 1e-12, "end");
    for (int k = 1; k + 1 < curve.Count(); k += 2)
        EXPECT_EQ(curve[k], curve[k + 1]) << "pair " << k / 2 << " ends where the next one starts";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Curves,
    ::testing::Values(
        // n + 1 segments of 20 pairs; the end points are used three times, so the curve reaches them.
        CurveCase{"ThreeCollinearPoints", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 80, {0, 0, 0}, {10, 0, 0}},
        CurveCase{"FourPoints", {{0, 0, 0}, {4, 2, 0}, {8, -2, 0}, {12, 0, 0}}, 100, {0, 0, 0}, {12, 0, 0}},
        // Thirty points: the size of track the benchmark follows.
        CurveCase{"ThirtyPoints",
                  [] {
                      std::vector<Vector3> p;
                      for (int i = 0; i < 30; ++i) p.push_back({3.0 * i, i % 2 ? 1.0 : 0.0, 0});
                      return p;
                  }(),
                  620, {0, 0, 0}, {87, 1, 0}},
        // Two points are one pair as they are, heights kept; the curve lies at z = 0 otherwise.
        CurveCase{"TwoPointsAsTheyAre", {{1, 2, 3}, {4, 5, 6}}, 1, {1, 2, 3}, {4, 5, 6}},
        CurveCase{"HeightsOfMorePointsAreDropped", {{0, 0, 7}, {5, 0, 7}, {10, 0, 7}}, 80, {0, 0, 0}, {10, 0, 0}},
        CurveCase{"OnePointIsNoCurve", {{1, 1, 0}}, 0, {}, {}}, CurveCase{"NoPoints", {}, 0, {}, {}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(BSplinePolyline, ThreeCollinearPointsStayOnTheirLineInOrder) {
    Array<Vector3> curve;
    Curve({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, &curve);
    for (int i = 0; i < curve.Count(); ++i) {
        EXPECT_NEAR(curve[i].y, 0, 1e-12);
        if (i > 0) {
            EXPECT_GE(curve[i].x, curve[i - 1].x - 1e-12) << "vertex " << i;
        }
    }
}

TEST(BSplinePolyline, ACornerIsCutInsideNotPassedThrough) {
    Array<Vector3> curve;
    Curve({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, &curve);
    ExpectVectorNear(curve[0], Vector3(0, 0, 0), 1e-12, "start");
    ExpectVectorNear(curve[curve.Count() - 1], Vector3(10, 10, 0), 1e-12, "end");
    // Every point lies inside the triangle of the control points (a B-spline stays in their hull), and
    // the curve keeps clear of the corner (10, 0) itself.
    double nearestToCorner = 1e9;
    for (const Vector3& p : curve) {
        EXPECT_GE(p.y, -1e-12);
        EXPECT_LE(p.x, 10 + 1e-12);
        EXPECT_GE(p.x - p.y, -1e-12) << "above the diagonal from (0, 0) to (10, 10)";
        nearestToCorner = std::min(nearestToCorner, std::hypot(p.x - 10, p.y));
    }
    EXPECT_GT(nearestToCorner, 1.0);
}

TEST(BSplinePolyline, AppendsToWhatTheOutputHoldsAndSkipsANullOutput) {
    Array<Vector3> curve;
    curve.Append(Vector3(9, 9, 9));
    Curve({{0, 0, 0}, {1, 0, 0}}, &curve);
    ASSERT_EQ(curve.Count(), 3);
    EXPECT_EQ(curve[0], Vector3(9, 9, 9));
    Curve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, nullptr);
}

}  // namespace
