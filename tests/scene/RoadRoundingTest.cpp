// Rounding of network corners: two tangent arcs meeting on the bisector at the chosen depth, the depths
// the host gives and their survival over road edits, the targets that keep a corner sharp, and the
// deepest rounding that fits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/GeometryExpect.h"
#include "tests/scene/RoadScenes.h"

namespace {

constexpr double kExact = 1e-9;
const double kSin45 = std::sqrt(0.5);

// Whether some junction piece passes through the point (as one of its points).
bool APieceHolds(const RoadManager& roads, const Vector2& p, double tolerance) {
    for (const RefPtr<RoadJunction>& junction : roads.Junctions())
        for (const Vector2& q : junction->piece)
            if (Vector2::Distance(p, q) < tolerance) return true;
    return false;
}

class RightAngleCorner : public RoadScene, public ::testing::WithParamInterface<double> {};

// The corner (3, 3) of the X between the edge y = 3 running to +x and the edge x = 3 running to +y.
TEST_P(RightAngleCorner, HasTwoEqualRadiiAndTangentPointsOneRadiusFromTheCorner) {
    const double w = GetParam();
    MakeX();
    ASSERT_EQ(roadm_ClearCrossPoints(), 1);
    ASSERT_EQ(roadm_AddCrossPoint(3.2, 3.1, w), 0);
    // The other corners lie within 10 m: each takes the nearest wish.
    ASSERT_EQ(roadm_AddCrossPoint(-3, 3, 0), 1);
    ASSERT_EQ(roadm_AddCrossPoint(-3, -3, 0), 2);
    ASSERT_EQ(roadm_AddCrossPoint(3, -3, 0), 3);
    ASSERT_EQ(roadm_UpdateCrossPoints(), 1);
    int i = CrossPointAt({3, 3});
    ASSERT_GE(i, 0);
    double depth = 0, r1 = 0, r2 = 0;
    roadm_GetCrossPoint(i, nullptr, nullptr, &depth);
    EXPECT_NEAR(depth, w, kExact);
    ASSERT_EQ(roadm_GetCrossPointInfo(i + 1, &r1, &r2), 1);
    const double r = w * kSin45 / (1 - kSin45);
    EXPECT_NEAR(r1, r, 1e-6);
    EXPECT_NEAR(r2, r, 1e-6);
    const RoadManager& roads = Roads();
    Vector2 middle = Vector2(3, 3) + w * Vector2(kSin45, kSin45);
    EXPECT_TRUE(APieceHolds(roads, middle, 1e-9)) << "the rounded boundary passes the middle point";
    EXPECT_TRUE(APieceHolds(roads, {3 + r, 3}, 1e-9)) << "tangent point on y = 3";
    EXPECT_TRUE(APieceHolds(roads, {3, 3 + r}, 1e-9)) << "tangent point on x = 3";
    // The other corners stay sharp.
    for (Vector2 other : {Vector2(-3, 3), Vector2(-3, -3), Vector2(3, -3)}) {
        roadm_GetCrossPoint(CrossPointAt(other), nullptr, nullptr, &depth);
        EXPECT_EQ(depth, 0.0) << Str(other);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, RightAngleCorner, ::testing::Values(0.5, 1.0, 2.0, 4.0));

TEST_F(RoadScene, HostDepthsComeBackAndSurviveAnUnrelatedRoadEdit) {
    Cross x = MakeX();
    struct Wish {
        Vector2 corner;
        double depth;
    };
    const std::vector<Wish> wishes = {{{3, 3}, 2}, {{-3, 3}, 1}, {{-3, -3}, 0.5}, {{3, -3}, 0}};
    roadm_ClearCrossPoints();
    for (const Wish& wish : wishes) roadm_AddCrossPoint(wish.corner.x + 0.5, wish.corner.y - 0.5, wish.depth);
    roadm_UpdateCrossPoints();
    auto expectDepths = [&](const char* when) {
        ASSERT_EQ(roadm_GetCrossPointCount(), 4) << when;
        for (const Wish& wish : wishes) {
            double depth = -1;
            ASSERT_EQ(roadm_GetCrossPoint(CrossPointAt(wish.corner), nullptr, nullptr, &depth), 1);
            EXPECT_NEAR(depth, wish.depth, kExact) << when << " at " << Str(wish.corner);
        }
    };
    expectDepths("after UpdateCrossPoints");
    int far = Straight({100, 100}, {120, 100});
    expectDepths("after adding a road far away");
    roadm_SetHandlePosition(far, 2, 130, 105, 0);
    expectDepths("after dragging that road's node");
    roadm_SetLaneWidth(x.alongX, 3, 3);
    expectDepths("after an edit of a road of the corners");
}

// Lanes of 6 m: the corners stand 12 m apart, so one wish reaches one corner.
TEST_F(RoadScene, OneWishNearACornerRoundsThatCornerOnly) {
    MakeX(20, -1, -1, 6);
    roadm_ClearCrossPoints();
    EXPECT_EQ(roadm_AddCrossPoint(6.5, 5, 2), 0);
    roadm_UpdateCrossPoints();
    ASSERT_EQ(roadm_GetCrossPointCount(), 4);
    for (Vector2 corner : {Vector2(6, 6), Vector2(-6, 6), Vector2(-6, -6), Vector2(6, -6)}) {
        double depth = -1;
        ASSERT_EQ(roadm_GetCrossPoint(CrossPointAt(corner), nullptr, nullptr, &depth), 1);
        EXPECT_NEAR(depth, corner == Vector2(6, 6) ? 2 : 0, kExact) << Str(corner);
    }
}

// A wish given before any road exists waits for the next update; the next road change replaces the
// wishes by the corners as they are.
TEST_F(RoadScene, AWishBeforeAnyRoadWaitsForTheNextUpdate) {
    EXPECT_EQ(roadm_AddCrossPoint(6, 6, 1.5), 0);
    Straight({-20, 0}, {20, 0}, 6);
    Straight({0, -20}, {0, 20}, 6);
    double depth = -1;
    roadm_GetCrossPoint(CrossPointAt({6, 6}), nullptr, nullptr, &depth);
    EXPECT_EQ(depth, 0.0) << "the road changes replaced the wish before the corner existed";
    EXPECT_EQ(roadm_AddCrossPoint(6, 6, 1.5), 4);
    roadm_UpdateCrossPoints();
    roadm_GetCrossPoint(CrossPointAt({6, 6}), nullptr, nullptr, &depth);
    EXPECT_NEAR(depth, 1.5, kExact);
}

struct TargetCase {
    const char* name;
    Vector2 target;  // relative to the corner (3, 3), whose bisector is (1, 1) / sqrt 2
    double expectedDepth;
};

class CornerTargets : public RoadScene, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CornerTargets, GiveTheProjectedDepthOrKeepTheCornerSharp) {
    const TargetCase& c = GetParam();
    MakeX();
    RoadManager& roads = Roads();
    int i = CrossPointAt({3, 3});
    ASSERT_GE(i, 0);
    RoadCrossPoint& cross = const_cast<RoadCrossPoint&>(roads.CrossPoints()[i]);
    // Rounded first, so that a corner left sharp must also lose its radii.
    ASSERT_NEAR(roads.RoundCorner(cross, Vector2(3, 3) + Vector2(kSin45, kSin45)), 1, kExact);
    ASSERT_GT(cross.radius1, 0);
    for (const RefPtr<RoadJunction>& junction : roads.Junctions()) junction->ResetRounding();
    EXPECT_NEAR(roads.RoundCorner(cross, Vector2(3, 3) + c.target), c.expectedDepth, kExact);
    if (c.expectedDepth == 0) {
        EXPECT_EQ(cross.radius1, 0.0);
        EXPECT_EQ(cross.radius2, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CornerTargets,
                         ::testing::Values(TargetCase{"OnTheBisector", {kSin45 * 2, kSin45 * 2}, 2},
                                           TargetCase{"OffTheBisectorProjects", {3, 1}, 4 * kSin45},
                                           TargetCase{"WithinFiveCentimetres", {0.03, 0.03}, 0},
                                           TargetCase{"BehindTheCorner", {-1, -1}, 0},
                                           TargetCase{"AcrossTheBisector", {1, -1}, 0},
                                           TargetCase{"NotANumber", {NAN, 1}, 0}),
                         [](const auto& info) { return info.param.name; });

// Roads of 10 m crossing: from (3, 3) each edge runs 2 m to the road's end cap, a 90-degree bend.
TEST_F(RoadScene, AWishTooDeepForShortPiecesGivesTheDeepestThatFits) {
    MakeX(5);
    roadm_ClearCrossPoints();
    roadm_AddCrossPoint(3, 3, 2);
    roadm_UpdateCrossPoints();
    double depth = 0, r1 = 0, r2 = 0;
    int i = CrossPointAt({3, 3});
    roadm_GetCrossPoint(i, nullptr, nullptr, &depth);
    // The tangent point at the far end of a 2 m piece at 45 degrees to the bisector.
    const double deepest = 2 * (1 - kSin45) / kSin45;
    EXPECT_NEAR(depth, deepest, 1e-9);
    roadm_GetCrossPointInfo(i + 1, &r1, &r2);
    EXPECT_NEAR(r1, 2, 1e-6);
    EXPECT_NEAR(r2, 2, 1e-6);
}

TEST_F(RoadScene, DraggingACrossPointHandleReroundsThatCornerOnly) {
    Cross x = MakeX();
    roadm_Select(x.alongX);
    int i = CrossPointAt({-3, 3});
    int n = roadm_GetPointCount(x.alongX);
    int handle = n + 4 + i + 1;
    Vector2 target = Vector2(-3, 3) + 1.5 * Vector2(-kSin45, kSin45);
    ASSERT_EQ(roadm_SetHandlePosition(x.alongX, handle, target.x, target.y, 0), 1);
    double depth = 0, hx = 0, hy = 0;
    roadm_GetCrossPoint(i, nullptr, nullptr, &depth);
    EXPECT_NEAR(depth, 1.5, kExact);
    ASSERT_EQ(roadm_GetHandlePosition(x.alongX, handle, &hx, &hy), 1);
    ExpectVectorNear(Vector2(hx, hy), target, kExact, "the handle lies on the rounded boundary");
    for (int k = 0; k < roadm_GetCrossPointCount(); ++k) {
        if (k == i) continue;
        roadm_GetCrossPoint(k, nullptr, nullptr, &depth);
        EXPECT_EQ(depth, 0.0);
    }
    // The area that the rounding adds is found by the hit test of any road (handle n + 4).
    int withArea = 0;
    for (const RefPtr<RoadJunction>& junction : Roads().Junctions()) withArea += junction->area.Count() > 2;
    EXPECT_EQ(withArea, 2) << "one rounded side on each road";
}

}  // namespace
