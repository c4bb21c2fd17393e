// Road network: the outline crossings, the boundary pieces that no road covers, and the corners where two
// pieces meet, for scenes of one road, an X, a T, roads apart, a disabled road and repeated host ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "support/GeometryExpect.h"
#include "tests/scene/RoadScenes.h"

namespace {

constexpr double kExact = 1e-9;

struct Corner {
    Vector2 point, direction;
};

// A network scene: how it is built, and the corners, pieces and records it must come out with.
struct NetworkCase {
    const char* name;
    std::function<void()> build;
    std::vector<Corner> corners;
    int junctions;
    int records;  // -1: not checked
};

class RoadNetwork : public RoadScene, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(RoadNetwork, HasTheCornersAndPiecesOfTheUnitedOutline) {
    const NetworkCase& c = GetParam();
    c.build();
    const RoadManager& roads = Roads();
    EXPECT_EQ(roads.Junctions().Count(), c.junctions);
    if (c.records >= 0) {
        EXPECT_EQ(roads.Intersections().Count(), c.records);
    }
    ASSERT_EQ(roadm_GetCrossPointCount(), int(c.corners.size()));
    for (const Corner& corner : c.corners) {
        int i = CrossPointAt(corner.point);
        ASSERT_GE(i, 0) << "no cross point at " << Str(corner.point);
        ExpectVectorNear(roads.CrossPoints()[i].direction, Vector2::Normalized(corner.direction), kExact,
                         "direction at " + Str(corner.point));
        double depth = -1;
        roadm_GetCrossPoint(i, nullptr, nullptr, &depth);
        EXPECT_EQ(depth, 0.0) << "a new corner is sharp";
    }
}

void BuildX() {
    RoadScene::MakeX();
}
// Built with ids 7 and 8, then the second given id 7 as a host may do.
void BuildXOfOneId() {
    RoadScene::MakeX(20, 7, 8);
    Road& second = *static_cast<Road*>(RoadScene::Roads().Objects()[1].Get());
    second.id = 7;
    second.Update();
}
void BuildT() {
    RoadScene::Straight({-20, 0}, {20, 0});
    RoadScene::Straight({0, 0}, {0, 20});
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RoadNetwork,
    ::testing::Values(
        NetworkCase{"OneRoad",
                    [] {
                        RoadScene::Straight({0, 0}, {10, 0});
                    },
                    {},
                    1,
                    2},
        // Each outline is cut at four crossings; the edge pieces inside the other road go.
        NetworkCase{"X",
                    BuildX,
                    {{{3, 3}, {1, 1}}, {{-3, 3}, {-1, 1}}, {{-3, -3}, {-1, -1}}, {{3, -3}, {1, -1}}},
                    6,
                    12},
        // Host ids may repeat; the two roads' records must still stay apart.
        NetworkCase{"XOfRoadsWithOneId",
                    BuildXOfOneId,
                    {{{3, 3}, {1, 1}}, {{-3, 3}, {-1, 1}}, {{-3, -3}, {-1, -1}}, {{3, -3}, {1, -1}}},
                    6,
                    12},
        // The side road's end lies inside the main road: its edges meet the main road's near edge.
        NetworkCase{"T", BuildT, {{{3, 3}, {1, 1}}, {{-3, 3}, {-1, 1}}}, 4, 8},
        NetworkCase{"RoadsApart",
                    [] {
                        RoadScene::Straight({0, 0}, {10, 0});
                        RoadScene::Straight({0, 50}, {10, 50});
                    },
                    {},
                    2,
                    4},
        NetworkCase{"ADisabledRoadTakesNoPart", [] { roadm_Disable(RoadScene::MakeX().alongY); }, {}, 1, 2},
        NetworkCase{"ARemovedRoadTakesNoPart", [] { roadm_RemoveRoad(RoadScene::MakeX().alongX); }, {}, 1, 2},
        NetworkCase{"AnEnabledRoadTakesPartAgain",
                    [] {
                        int y = RoadScene::MakeX().alongY;
                        roadm_Disable(y);
                        roadm_Enable(y);
                    },
                    {{{3, 3}, {1, 1}}, {{-3, 3}, {-1, 1}}, {{-3, -3}, {-1, -1}}, {{3, -3}, {1, -1}}},
                    6,
                    12}),
    [](const auto& info) { return info.param.name; });

TEST_F(RoadScene, OneRoadIsOneJunctionOfItsWholeClosedOutline) {
    int id = Straight({0, 0}, {10, 0});
    const RoadManager& roads = Roads();
    ASSERT_EQ(roads.Junctions().Count(), 1);
    std::vector<Vector2> piece = Points(roads.Junctions()[0]->piece);
    EXPECT_EQ(piece.size(), size_t(RoadOf(id).Outline().Count()));
    std::vector<Vector2> outline = Points(RoadOf(id).Outline());
    EXPECT_TRUE(piece == outline);
}

// Every piece of the X lies on the boundary of the united area: its middle has paving on one side only.
TEST_F(RoadScene, ThePiecesOfTheXRunOutsideTheOtherRoad) {
    MakeX();
    for (const RefPtr<RoadJunction>& junction : Roads().Junctions()) {
        const Array<Vector2>& piece = junction->piece;
        for (int i = 1; i < piece.Count(); ++i) {
            Vector2 m = (piece[i - 1] + piece[i]) * 0.5;
            bool insideX = std::fabs(m.y) < 3 - 1e-6 && std::fabs(m.x) < 20 - 1e-6;
            bool insideY = std::fabs(m.x) < 3 - 1e-6 && std::fabs(m.y) < 20 - 1e-6;
            EXPECT_FALSE(insideX || insideY) << "piece segment at " << Str(m) << " lies inside a road";
        }
    }
}

// The record order must be a strict weak ordering for any values, NaN and infinite distances included.
TEST(RoadIntersectionOrder, IsAStrictWeakOrderingForAnyValues) {
    RoadManager manager(nullptr);
    Road* a = manager.AddRoad(0, 0);
    Road* b = manager.AddRoad(0, 0);
    ASSERT_TRUE(a && b);
    b->id = a->id;  // two roads of one id
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             INFINITY,
                             -INFINITY,
                             0.0,
                             -0.0,
                             1.0,
                             1e308};
    std::vector<RoadIntersection> records;
    for (int roadIndex = 0; roadIndex < 2; ++roadIndex)
        for (int segment = 0; segment < 2; ++segment)
            for (double distance : values) {
                RoadIntersection r;
                r.road = roadIndex == 0 ? a : b;
                r.roadIndex = roadIndex;
                r.segment = segment;
                r.distance = distance;
                records.push_back(r);
            }
    auto less = RoadIntersectionBefore;
    auto equivalent = [&](const RoadIntersection& x, const RoadIntersection& y) {
        return !less(x, y) && !less(y, x);
    };
    for (const RoadIntersection& x : records) {
        EXPECT_FALSE(less(x, x));
        for (const RoadIntersection& y : records) {
            if (less(x, y)) {
                EXPECT_FALSE(less(y, x));
            }
            for (const RoadIntersection& z : records) {
                if (less(x, y) && less(y, z)) {
                    EXPECT_TRUE(less(x, z));
                }
                if (equivalent(x, y) && equivalent(y, z)) {
                    EXPECT_TRUE(equivalent(x, z));
                }
            }
        }
    }
    RoadIntersection first, second;
    first.road = a;
    first.roadIndex = 0;
    first.segment = 5;
    second.road = b;
    second.roadIndex = 1;
    second.segment = 0;
    EXPECT_TRUE(less(first, second)) << "roads of one id by their list position before their segments";
}

TEST_F(RoadScene, CrossSectionPointLiesOnTheCentreLineAwayFromNodes) {
    int id = Straight({0, 0}, {20, 0});
    RoadManager& roads = Roads();
    roads.SetCross(id, 5, 2, true);
    EXPECT_EQ(roads.crossRoadId, id);
    ExpectVectorNear(roads.crossPoint, Vector2(5, 0), kExact, "cross-section point");
    ExpectVectorNear(roads.crossDirection, Vector2(1, 0), kExact, "cross direction");
    double x = 0, y = 0;
    EXPECT_TRUE(roads.GetCross(id, &x, &y));
    // Within a metre of a node, or off the road, there is none; the last point is still written.
    roads.SetCross(id, 0.5, 1, true);
    EXPECT_EQ(roads.crossRoadId, -1);
    EXPECT_FALSE(roads.GetCross(id, &x, &y));
    EXPECT_NEAR(x, 0.5, kExact);
    roads.SetCross(id, 5, 10, true);
    EXPECT_EQ(roads.crossRoadId, -1);
    roads.SetCross(id, 5, 1, false);
    EXPECT_EQ(roads.crossRoadId, -1);
}

}  // namespace

namespace {

// Tight arcs that cross each other many times over: the build stops recording crossings at its limit,
// once logged, and every road still gives its pieces.
TEST_F(RoadScene, ATangleOfTightArcsStopsAtTheCrossingLimit) {
    ClearLog();
    std::vector<Vector2> tangle(20, Vector2(-0.5, 0.9));
    tangle[0] = Vector2(10, 0);
    Chain({0, 0}, tangle);
    Straight({100, 0}, {120, 0});
    const RoadManager& roads = Roads();
    EXPECT_LE(roads.Intersections().Count(), 2048 + 4);
    EXPECT_GT(roads.Junctions().Count(), 1);
    int lines = 0;
    for (const std::string& line : KeptLogLines())
        lines += line.find("RoadManager::BuildIntersections stopped at 2048 crossings") != std::string::npos;
    EXPECT_EQ(lines, 1) << "logged once however often the network is rebuilt";
    bool farRoadCounted = false;
    for (const RoadIntersection& record : roads.Intersections()) farRoadCounted |= record.point.x >= 100;
    EXPECT_TRUE(farRoadCounted) << "the ends of a later road are still recorded";
}

}  // namespace
