// HTrackManager::GetFollowPoint: the look-ahead radius, the crossing most nearly ahead, the nearest
// midpoint beside the track, the nearer of two tracks, the lateral offset, and the limits the follower
// gets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scene/HTrackAccess.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

class TrackFollowing : public ::testing::Test {
protected:
    // A straight track of three collinear points from a to b, followed by the body of the id.
    HTrack& StraightTrack(Vector2 a, Vector2 b, int followerId) {
        Array<Vector3> points;
        points.Append(Vector3(a.x, a.y, 0));
        points.Append(Vector3((a.x + b.x) / 2, (a.y + b.y) / 2, 0));
        points.Append(Vector3(b.x, b.y, 0));
        HTrack* track = tracks().AddTrack(&points);
        track->SetTraceBody(followerId);
        return *track;
    }
    // A body moving along x at the speed.
    int Follower(double speed) {
        Body* body = sim.AddBody();
        body->SetInitialLinearVelocity(Vector3(speed, 0, 0));
        return body->id;
    }
    HTrackManager& tracks() { return *TrackManagerOf(sim); }

    Simulation sim;
};

TEST_F(TrackFollowing, TheSimulationHandsOutItsTrackManagerToTheCars) {
    ASSERT_NE(TrackManagerOf(sim), nullptr);
    EXPECT_EQ(sim.GetTrackManager(), static_cast<const FollowPointSource*>(TrackManagerOf(sim)));
}

struct RadiusCase {
    double speed, lookAhead, radius;
};

class LookAheadRadius : public TrackFollowing, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(LookAheadRadius, IsSpeedTimesLookAheadAndAtLeastOneMetre) {
    const RadiusCase& c = GetParam();
    HTrack& track = StraightTrack({-50, 0}, {50, 0}, Follower(c.speed));
    TrackParams params;
    params.lookAheadTime = c.lookAhead;
    track.SetParams(params);
    EXPECT_NEAR(track.LookAheadRadius(), c.radius, 1e-12);
    // The crossing straight ahead lies on the circle of that radius.
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), track.GetTraceBody(), &out));
    ExpectVectorNear(out.point, Vector3(c.radius, 0, 0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LookAheadRadius,
                         ::testing::Values(RadiusCase{0, 0.5, 1}, RadiusCase{20, 0.5, 10}, RadiusCase{1.5, 0.5, 1},
                                           RadiusCase{4, 0.5, 2},
                                           RadiusCase{20, std::numeric_limits<double>::infinity(), 1},
                                           RadiusCase{20, std::nan(""), 1}));

TEST_F(TrackFollowing, AFollowerThatIsNotInTheSceneLooksOneMetreAhead) {
    HTrack& track = StraightTrack({-50, 0}, {50, 0}, 77);
    EXPECT_EQ(track.LookAheadRadius(), 1.0);
}

TEST_F(TrackFollowing, BesideTheTrackTheNearestMidpointIsTaken) {
    // The follower at the origin, the track 10 m to its left: no crossing of the 1 m circle. The curve
    // point nearest to the follower is (0, 10), where the segments (P0, P0, P1, P2) and (P0, P1, P2, P2)
    // join (x of P0, P1, P2: -50, 0, 50). The pair that ends there starts at t = 0.95 of the first:
    // x = (0.05^3 (-50) + (3 0.95^3 - 6 0.95^2 + 4)(-50) + 0.95^3 50) / 6 = -14.99375 / 6, so its
    // midpoint lies 14.99375 / 12 m from the join (the next pair's, by symmetry, as far on the other side).
    StraightTrack({-50, 10}, {50, 10}, 5);
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), 5, &out));
    EXPECT_NEAR(out.point.y, 10, 1e-9);
    EXPECT_NEAR(std::fabs(out.point.x), 14.99375 / 12, 1e-9);
}

struct CrossingCase {
    const char* name;
    Vector2 from, to;  // the track's direction decides which crossing is met first
};

class Crossings : public TrackFollowing, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(Crossings, TheOneMostNearlyAheadWins) {
    // A line at y = sin 5 degrees crosses the unit circle at bearings 5 and 175 degrees.
    const CrossingCase& c = GetParam();
    StraightTrack(c.from, c.to, 3);
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), 3, &out));
    ExpectVectorNear(out.point, Vector3(std::cos(5 * kDegree), std::sin(5 * kDegree), 0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Crossings,
                         ::testing::Values(CrossingCase{"AheadFirst", {20, std::sin(5 * kDegree)}, {-20, std::sin(5 * kDegree)}},
                                           CrossingCase{"BehindFirst", {-20, std::sin(5 * kDegree)}, {20, std::sin(5 * kDegree)}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackFollowing, TheAnswerIsInTheFollowersFrame) {
    // Heading +y from (3, 4): the track along x = 3 is crossed straight ahead at (3, 5).
    StraightTrack({3, -50}, {3, 50}, 9);
    const Matrix4 frame = Matrix4::RotationZ(90 * kDegree) * Matrix4::Translation(3, 4, 0);
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(frame, 9, &out));
    ExpectVectorNear(out.point, Vector3(1, 0, 0), 1e-9);
}

TEST_F(TrackFollowing, OfTwoTracksTheNearerPointWinsDisabledOrNot) {
    StraightTrack({-50, 5}, {50, 5}, 4);
    HTrack& nearer = StraightTrack({-50, 3}, {50, 3}, 4);
    Vector3 point;
    EXPECT_EQ(tracks().FindFollowTrack(Matrix4(), 4, &point), &nearer);
    EXPECT_NEAR(point.y, 3, 1e-9);
    ASSERT_TRUE(tracks().SetEnabled(nearer.id, false));
    EXPECT_EQ(tracks().FindFollowTrack(Matrix4(), 4, &point), &nearer);
    EXPECT_NEAR(point.y, 3, 1e-9);
}

TEST_F(TrackFollowing, TheLateralOffsetShiftsThePointToTheLeft) {
    HTrack& track = StraightTrack({-50, 0}, {50, 0}, Follower(20));
    TrackParams params;
    params.lateralOffset = 2;
    track.SetParams(params);
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), track.GetTraceBody(), &out));
    ExpectVectorNear(out.point, Vector3(10, 2, 0), 1e-9);
}

TEST_F(TrackFollowing, NothingToFollowGivesNoPoint) {
    FollowPoint out;
    out.point = Vector3(7, 7, 7);
    EXPECT_FALSE(tracks().GetFollowPoint(Matrix4(), 1, &out)) << "no track";
    StraightTrack({0, 0}, {10, 0}, 1);
    EXPECT_FALSE(tracks().GetFollowPoint(Matrix4(), 2, &out)) << "a track for another body";
    Array<Vector3> one;
    one.Append(Vector3(1, 1, 0));
    tracks().AddTrack(&one)->SetTraceBody(2);
    EXPECT_FALSE(tracks().GetFollowPoint(Matrix4(), 2, &out)) << "a track without curve";
    EXPECT_EQ(out.point, Vector3(7, 7, 7));
    Vector3 point(7, 7, 7);
    EXPECT_EQ(tracks().FindFollowTrack(Matrix4(), 2, &point), nullptr);
    EXPECT_EQ(point, Vector3()) << "no track gives the origin";
}

struct LimitCase {
    double stored, handedOut;
};

class SteeringLimits : public TrackFollowing, public ::testing::WithParamInterface<LimitCase> {};

// The car clamps to [-limit, limit]: a negative or missing limit would make that range reversed or
// empty, so the follower gets 0 while the track keeps what the host stored.
TEST_P(SteeringLimits, ThatCannotBoundARangeAreHandedOutAsZero) {
    const LimitCase& c = GetParam();
    HTrack& track = StraightTrack({-50, 0}, {50, 0}, 6);
    track.SetParams({c.stored, c.stored, 0.5, 0});
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), 6, &out));
    EXPECT_EQ(out.maxSteer, c.handedOut);
    EXPECT_EQ(out.maxSteerRate, c.handedOut);
    if (std::isnan(c.stored))
        EXPECT_TRUE(std::isnan(track.GetParams().maxSteer));
    else
        EXPECT_EQ(track.GetParams().maxSteer, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Limits, SteeringLimits,
                         ::testing::Values(LimitCase{0.3, 0.3}, LimitCase{0, 0}, LimitCase{-0.2, 0},
                                           LimitCase{std::nan(""), 0},
                                           LimitCase{std::numeric_limits<double>::infinity(),
                                                     std::numeric_limits<double>::infinity()}));

TEST_F(TrackFollowing, ANonFiniteOffsetCountsAsNone) {
    HTrack& track = StraightTrack({-50, 0}, {50, 0}, 8);
    track.SetParams({0.4, 0.7, 0.5, std::nan("")});
    FollowPoint out;
    ASSERT_TRUE(tracks().GetFollowPoint(Matrix4(), 8, &out));
    ExpectVectorNear(out.point, Vector3(1, 0, 0), 1e-9);
}

}  // namespace
