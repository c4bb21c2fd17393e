// DistributeFG: the lever rule for two supports, static equilibrium for more, coincident supports and
// the degenerate inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "simulation/DistributeFG.h"

namespace {

struct LeverCase {
    double p0, p1, load, at;
};
std::ostream& operator<<(std::ostream& out, const LeverCase& c) {
    return out << "supports " << c.p0 << ", " << c.p1 << ", load " << c.load << " at " << c.at;
}
class TwoSupports : public ::testing::TestWithParam<LeverCase> {};

// With arms a = at - p0 and b = p1 - at the supports carry b / (a + b) and a / (a + b) of the load.
TEST_P(TwoSupports, ShareTheLoadByTheLeverRule) {
    auto [p0, p1, load, at] = GetParam();
    double positions[] = {p0, p1}, out[2] = {};
    DistributeFG(positions, 2, load, at, out);
    double a = at - p0, b = p1 - at;
    EXPECT_NEAR(out[0], load * b / (a + b), 1e-9 * load);
    EXPECT_NEAR(out[1], load * a / (a + b), 1e-9 * load);
}
INSTANTIATE_TEST_SUITE_P(Levers, TwoSupports,
                         ::testing::Values(LeverCase{0, 3, 30, 1}, LeverCase{-1.2, 1.5, 14000, 0},
                                           LeverCase{1.4, 4.1, 9810, 2.0}, LeverCase{0, 2, 5, 1},
                                           LeverCase{0, 3, 30, 0}));

TEST(DistributeFG, TheDocumentedExampleGivesTwentyAndTen) {
    double positions[] = {0, 3}, out[2] = {};
    DistributeFG(positions, 2, 30, 1, out);
    EXPECT_DOUBLE_EQ(out[0], 20);
    EXPECT_DOUBLE_EQ(out[1], 10);
}

// Inside the row of supports the shares are in static equilibrium with the load: they sum to it and
// have no moment about its point of action.
TEST(DistributeFG, AnyRowCarriesTheLoadInEquilibrium) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> gap(0.3, 2.0), share(0.05, 0.95);
    for (int trial = 0; trial < 200; ++trial) {
        int count = 2 + trial % 5;
        std::vector<double> positions(count), out(count, -1);
        positions[0] = -3 + gap(random);
        for (int i = 1; i < count; ++i) positions[i] = positions[i - 1] + gap(random);
        double at = positions[0] + share(random) * (positions[count - 1] - positions[0]);
        // Vehicles list their axles front to rear, so the row is tried in both orders.
        for (bool reversed : {false, true}) {
            if (reversed) std::reverse(positions.begin(), positions.end());
            DistributeFG(positions.data(), count, 1000, at, out.data());
            double sum = 0, moment = 0;
            for (int i = 0; i < count; ++i) {
                EXPECT_GE(out[i], 0) << "support " << i;
                sum += out[i];
                moment += out[i] * (positions[i] - at);
            }
            EXPECT_NEAR(sum, 1000, 1e-9);
            EXPECT_NEAR(moment, 0, 1e-8);
        }
    }
}

TEST(DistributeFG, ALoadBesideAllSupportsActsAtTheirMiddle) {
    double positions[] = {0, 1, 4}, beside[3], middle[3];
    DistributeFG(positions, 3, 60, 10, beside);
    DistributeFG(positions, 3, 60, 2, middle);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(beside[i], middle[i]);
}

// Supports listed front to rear, as vehicles list their axles, with the load right over the rearmost
// one: that support carries all of it, as the lever rule does in the limit.
TEST(DistributeFG, ALoadOverTheLowestSupportRestsOnIt) {
    double positions[] = {2.6, 1.2, -1.4}, out[3];
    DistributeFG(positions, 3, 900, -1.4, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 900);
}

TEST(DistributeFG, OneSupportTakesTheWholeLoad) {
    double positions[] = {2.5}, out[] = {0};
    DistributeFG(positions, 1, 42, -7, out);
    EXPECT_EQ(out[0], 42);
}

// Supports at one position cannot be told apart by a lever: they share the load equally (the split
// would otherwise never end).
TEST(DistributeFG, CoincidentSupportsShareEqually) {
    double two[] = {1.5, 1.5}, three[] = {0, 0, 0}, outTwo[2], outThree[3];
    DistributeFG(two, 2, 10, 1.5, outTwo);
    EXPECT_EQ(outTwo[0], 5);
    EXPECT_EQ(outTwo[1], 5);
    DistributeFG(three, 3, 9, 4, outThree);
    for (double load : outThree) EXPECT_DOUBLE_EQ(load, 3);
}

TEST(DistributeFG, CoincidentSupportsInsideARowShareTheirGroupsLoad) {
    double positions[] = {0, 2, 2}, out[3];
    DistributeFG(positions, 3, 30, 1, out);
    EXPECT_DOUBLE_EQ(out[0], 15);
    EXPECT_DOUBLE_EQ(out[1], 7.5);
    EXPECT_DOUBLE_EQ(out[2], 7.5);
}

TEST(DistributeFG, NoSupportsOrMissingArraysWriteNothing) {
    double positions[] = {0, 1}, out[] = {-1, -1};
    DistributeFG(positions, 0, 10, 0.5, out);
    DistributeFG(nullptr, 2, 10, 0.5, out);
    DistributeFG(positions, 2, 10, 0.5, nullptr);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
}

TEST(DistributeFGrecurse, ARangeOutsideTheSupportsIsLoggedAndWritesNothing) {
    double positions[] = {0, 1}, out[] = {-1, -1};
    DistributeFGrecurse(positions, 2, 10, 0.5, out, 0, 2);
    EXPECT_EQ(KeptLogLines().back().find("... DistributeFGrecurse failed") != std::string::npos, true);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
}

}  // namespace
