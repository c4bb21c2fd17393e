// The trackm_ and cameram_ families through the shared library as a host calls them: the neutral value of
// every export, a car that follows a track onto it and beside it within its steering limits, edits of the
// track while the worker evaluates, and scene cameras placed, bound and filmed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "OutPointers.h"
#include "nadrix.h"

namespace {

// Checks the track and camera exports in three ways. A table runs them against no simulation,
// unknown ids and real objects, using sentinel-filled outputs to detect stray writes. The
// Following tests bind a car to a straight track, evaluate synchronously and judge the recorded
// positions and steering. The rest checks stored points, ids and camera frames, and one test edits
// a track while the worker runs, where the stop has to come before the results are read. Tracks
// and cameras number their ids separately.
constexpr int kId = 1;  // the first track and the first camera of a new simulation

struct ExportCase {
    const char* name;
    double neutral;   // without a simulation, or for an unknown id
    double onObject;  // on a new track of three points or a new camera, out-pointers given or not
    // Exports that return nothing are wrapped with a comma expression that yields 0.0, so all rows
    // share this signature; o may be null, which makes the row pass null out-pointers.
    double (*call)(int id, Outs* o);
};

// For adding and lookup -1 is the neutral value, since 0 can be a real id or index.
// trackm_InsertPoint answers its index argument plus one, here 1 to 2. Both GetTraceBody rows give
// -1 on a new object too, because nothing is bound yet.
const ExportCase kExports[] = {
    {"trackm_RemoveTrack", 0, 0, [](int id, Outs*) { return trackm_RemoveTrack(id), 0.0; }},
    {"trackm_Select", 0, 0, [](int id, Outs*) { return trackm_Select(id), 0.0; }},
    {"trackm_Deselect", 0, 0, [](int id, Outs*) { return trackm_Deselect(id), 0.0; }},
    {"trackm_IsSelected", 0, 0, [](int id, Outs*) { return double(trackm_IsSelected(id)); }},
    {"trackm_Enable", 0, 0, [](int id, Outs*) { return trackm_Enable(id), 0.0; }},
    {"trackm_Disable", 0, 0, [](int id, Outs*) { return trackm_Disable(id), 0.0; }},
    {"trackm_SetHandlePosition", 0, 1, [](int id, Outs*) { return double(trackm_SetHandlePosition(id, 1, 3, 4, 0)); }},
    {"trackm_GetHandlePosition", 0, 1,
     [](int id, Outs* o) { return double(trackm_GetHandlePosition(id, 2, D(o, 0), D(o, 1))); }},
    {"trackm_GetPointCount", 0, 3, [](int id, Outs*) { return double(trackm_GetPointCount(id)); }},
    {"trackm_GetPoint", 0, 1, [](int id, Outs* o) { return double(trackm_GetPoint(id, 1, D(o, 0), D(o, 1))); }},
    {"trackm_SetPoint", 0, 1, [](int id, Outs*) { return double(trackm_SetPoint(id, 3, 5, 6)); }},
    {"trackm_InsertPoint", -1, 2, [](int id, Outs*) { return double(trackm_InsertPoint(id, 1, 5, 6)); }},
    {"trackm_RemovePoint", 0, 1, [](int id, Outs*) { return double(trackm_RemovePoint(id, 2)); }},
    {"trackm_SetTraceBody", 0, 0, [](int id, Outs*) { return trackm_SetTraceBody(id, 5), 0.0; }},
    {"trackm_GetTraceBody", -1, -1, [](int id, Outs*) { return double(trackm_GetTraceBody(id)); }},
    {"trackm_SetParams", 0, 0, [](int id, Outs*) { return trackm_SetParams(id, 0.3, 0.5, 1, 2), 0.0; }},
    {"trackm_GetParams", 0, 1,
     [](int id, Outs* o) { return double(trackm_GetParams(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3))); }},
    {"cameram_RemoveCamera", 0, 0, [](int id, Outs*) { return cameram_RemoveCamera(id), 0.0; }},
    {"cameram_SetHandlePosition", 0, 1,
     [](int id, Outs*) { return double(cameram_SetHandlePosition(id, 0, 1, 2, 3)); }},
    {"cameram_GetHandlePosition", 0, 1,
     [](int id, Outs* o) { return double(cameram_GetHandlePosition(id, 0, D(o, 0), D(o, 1), D(o, 2))); }},
    {"cameram_Select", 0, 0, [](int id, Outs*) { return cameram_Select(id), 0.0; }},
    {"cameram_Deselect", 0, 0, [](int id, Outs*) { return cameram_Deselect(id), 0.0; }},
    {"cameram_IsSelected", 0, 0, [](int id, Outs*) { return double(cameram_IsSelected(id)); }},
    {"cameram_Enable", 0, 0, [](int id, Outs*) { return cameram_Enable(id), 0.0; }},
    {"cameram_Disable", 0, 0, [](int id, Outs*) { return cameram_Disable(id), 0.0; }},
    {"cameram_GetAngle", 0, 1, [](int id, Outs* o) { return double(cameram_GetAngle(id, D(o, 0), D(o, 1))); }},
    {"cameram_SetAngle", 0, 0, [](int id, Outs*) { return cameram_SetAngle(id, 1, 0.2, 1), 0.0; }},
    {"cameram_SetTraceBody", 0, 0, [](int id, Outs*) { return cameram_SetTraceBody(id, 666), 0.0; }},
    {"cameram_GetTraceBody", -1, -1, [](int id, Outs*) { return double(cameram_GetTraceBody(id)); }},
    {"cameram_SetType", 0, 0, [](int id, Outs*) { return cameram_SetType(id, 1), 0.0; }},
    {"cameram_GetType", 0, 0, [](int id, Outs*) { return double(cameram_GetType(id)); }},
    {"cameram_SetTime", 0, 0, [](int id, Outs*) { return cameram_SetTime(id, 3), 0.0; }},
    {"cameram_GetTime", 0, 0, [](int id, Outs*) { return cameram_GetTime(id); }},
    {"cameram_SetParams", 0, 0, [](int id, Outs*) { return cameram_SetParams(id, 1, 2, 3, 4, 0.5, 0.1, 1), 0.0; }},
    {"cameram_GetParams", 0, 1,
     [](int id, Outs* o) {
         return double(cameram_GetParams(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3), D(o, 4), D(o, 5), I(o, 0)));
     }},
    {"cameram_SetFilmState", 0, 0, [](int id, Outs*) { return cameram_SetFilmState(id, 1), 0.0; }},
};

class TrackCameraApi : public ::testing::Test {
protected:
    void SetUp() override { sim_New(); }
    void TearDown() override { sim_Delete(); }
};

class EveryTrackAndCameraExport : public TrackCameraApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryTrackAndCameraExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // The fixture's TearDown deletes once more, so a delete without a simulation must be harmless.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(kId, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o));
    EXPECT_EQ(GetParam().call(kId, nullptr), GetParam().neutral);
}

TEST_P(EveryTrackAndCameraExport, ForAnUnknownIdReturnsItsNeutralValueAndWritesNothing) {
    // The new simulation has no tracks or cameras, so even kId is unknown here; -1 asks for a free
    // id when adding but must not match anything in the other calls.
    for (int id : {kId, 77, -1}) {
        Outs o = SentinelOuts();
        EXPECT_EQ(GetParam().call(id, &o), GetParam().neutral) << "id " << id;
        EXPECT_TRUE(Untouched(o)) << "id " << id;
        EXPECT_EQ(GetParam().call(id, nullptr), GetParam().neutral) << "id " << id;
    }
}

TEST_P(EveryTrackAndCameraExport, OnItsObjectAnswersAlsoWithNullOutPointers) {
    ASSERT_EQ(trackm_AddTrack(-1, 0), kId);
    // Setting point 2 on an empty track creates points 0 and 1 as well, which gives the three
    // points the table's onObject values rely on.
    ASSERT_EQ(trackm_SetPoint(kId, 2, 20, 0), 1);
    ASSERT_EQ(cameram_AddCamera(-1, 0, 0), kId);
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(kId, &o), GetParam().onObject);
    const std::string name = GetParam().name;
    // trackm_GetPoint is compared as a whole name because a search would also match
    // trackm_GetPointCount, which writes nothing.
    const bool writes = name.find("GetHandlePosition") != std::string::npos || name == "trackm_GetPoint" ||
                        name.find("GetParams") != std::string::npos || name == "cameram_GetAngle";
    EXPECT_EQ(!Untouched(o), writes) << "the getters with out-pointers write them, nothing else does";
    // The second call meets the object as the first one left it, so the row's values must hold
    // twice. trackm_RemovePoint, for one, removes point 2 of three and then must still accept 2
    // with two points left.
    EXPECT_EQ(GetParam().call(kId, nullptr), GetParam().onObject);
}

// The export names become part of the test names, so they have to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, EveryTrackAndCameraExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackCameraApiWithoutSimulation, AddsNothing) {
    sim_Delete();
    EXPECT_EQ(trackm_AddTrack(-1, 0), -1);
    EXPECT_EQ(cameram_AddCamera(-1, 1, 2), -1);
}

TEST_F(TrackCameraApi, AddingTakesTheWantedIdOrTheNextOne) {
    EXPECT_EQ(trackm_AddTrack(-1, 0), 1);
    EXPECT_EQ(trackm_AddTrack(7, 0), 7);
    // A negative id gives the highest track id plus one, 7 + 1 = 8, and does not fill the gap
    // after 1 as sim_AddBody does.
    EXPECT_EQ(trackm_AddTrack(-5, 0), 8);
    // 0 is a valid wanted id and not a request for a free one.
    EXPECT_EQ(cameram_AddCamera(0, 1, 2), 0);
    EXPECT_EQ(cameram_AddCamera(-1, 1, 2), 1);
    trackm_RemoveTrack(8);
    // With 8 removed the highest id is 7 again, so 8 is handed out a second time.
    EXPECT_EQ(trackm_AddTrack(-1, 0), 8);
}

TEST_F(TrackCameraApi, ATrackReportsWhatWasStored) {
    int id = trackm_AddTrack(-1, 0);
    EXPECT_EQ(trackm_GetPointCount(id), 0);
    EXPECT_EQ(trackm_SetPoint(id, 2, 20, 10), 1);
    ASSERT_EQ(trackm_GetPointCount(id), 3);
    double x = 0, y = 0;
    ASSERT_EQ(trackm_GetPoint(id, 2, &x, &y), 1);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(trackm_SetPoint(id, 1, 10, 5), 1);
    // The limits are stored as given, even those the follower cannot steer by.
    trackm_SetParams(id, -0.5, std::nan(""), 0.25, -1);
    double steer = 0, rate = 0, ahead = 0, offset = 0;
    ASSERT_EQ(trackm_GetParams(id, &steer, &rate, &ahead, &offset), 1);
    EXPECT_EQ(steer, -0.5);
    EXPECT_TRUE(std::isnan(rate));
    EXPECT_EQ(ahead, 0.25);
    EXPECT_EQ(offset, -1);
    // Points that are not finite change nothing.
    EXPECT_EQ(trackm_SetPoint(id, 0, std::nan(""), 1), 0);
    EXPECT_EQ(trackm_InsertPoint(id, 1, 1, INFINITY), -1);
    EXPECT_EQ(trackm_SetHandlePosition(id, 0, -INFINITY, 0, 0), 0);
    // Point 0 came into being at the origin when point 2 was set. The NaN and the infinite handle
    // position were refused as a whole, so their finite parts did not get in either.
    ASSERT_EQ(trackm_GetPoint(id, 0, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(trackm_GetPointCount(id), 3);
    // An insertion at 0 is refused; at 3, the number of points, it is accepted and answers 4.
    EXPECT_EQ(trackm_InsertPoint(id, 0, 1, 1), -1);
    EXPECT_EQ(trackm_InsertPoint(id, 3, 30, 15), 4);
}

// ---- Following a track ----

struct FollowRun {
    // The two limits equal 25 and 40 degrees in radians, the rate being per second. The defaults
    // let a test name just the members it changes.
    double maxSteer = 0.43633231299858244, maxSteerRate = 0.6981317007977318, lateralOffset = 0;
};

// A straight track along y = 0 from x = -20 to 220, followed by the car.
int StraightTrackFor(int car) {
    int track = trackm_AddTrack(-1, 0);
    // Puts the points at x = -20, 100 and 220, so the car at x = 0 starts with track behind it and
    // ahead of it.
    for (int i = 0; i < 3; ++i) trackm_SetPoint(track, i, -20 + 120 * i, 0);
    trackm_SetTraceBody(track, car);
    return track;
}

// A car of type 0 on its wheels at 10 m/s along +x, starting 2 m to the left of the line y = 0.
int CarBesideTheLine() {
    int car = sim_AddCar(-1);
    double cog = 0;
    // The height is read from the car and used as the starting z, so the scene does not depend on
    // the value for this car type.
    car_GetCOGheight(car, &cog);
    body_SetInitialPosition(car, 0, 2, cog);
    body_SetInitialLinearVelocity(car, 10, 0, 0);
    return car;
}

class Following : public TrackCameraApi {
protected:
    // At 10 m/s the car covers about 140 m in 14 s: past the 80 m mark after roughly 8 s, and
    // still short of the track's end at 220 m.
    static constexpr double kStep = 0.005, kMaxTime = 14;

    // Builds the scene and evaluates it to the end before returning, so the checks read finished
    // results. It leaves the car's id in the member that LargestDeviationFrom80m and the tests
    // use.
    int Run(const FollowRun& run) {
        car = CarBesideTheLine();
        int track = StraightTrackFor(car);
        trackm_SetParams(track, run.maxSteer, run.maxSteerRate, 0.5, run.lateralOffset);
        sim_SetIntegrationStep(kStep);
        sim_SetMaxTime(kMaxTime);
        sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
        return track;
    }
    // The largest distance of the car from the line y = offset once it has passed x = 80 m.
    double LargestDeviationFrom80m(double offset) {
        double largest = 0;
        int counted = 0;
        for (int k = 0; k * kStep <= kMaxTime - kStep; ++k) {
            double x = 0, y = 0, z = 0;
            // Times without a recorded position are skipped in the same way as those before 80 m.
            if (body_GetPosition(car, k * kStep, &x, &y, &z) != 1 || x < 80) continue;
            largest = std::max(largest, std::fabs(y - offset));
            ++counted;
        }
        // Without this count a car that never reached 80 m would leave largest at 0 and pass.
        EXPECT_GT(counted, 100) << "the car got past 80 m";
        return largest;
    }

    int car = -1;
};

TEST_F(Following, ACarStartingBesideAStraightTrackRunsOnItFrom80m) {
    Run({});
    EXPECT_LT(LargestDeviationFrom80m(0), 0.05);
}

TEST_F(Following, WithALateralOffsetItRunsThatFarToTheTracksLeft) {
    Run({.lateralOffset = 1});
    // The track runs along +x, so its left is +y and the car has to settle at y = 1, coming from y
    // = 2.
    EXPECT_LT(LargestDeviationFrom80m(1), 0.05);
}

TEST_F(Following, TheSteeringStaysWithinTheTracksLimits) {
    const FollowRun limits{.maxSteer = 0.05, .maxSteerRate = 0.2};
    Run(limits);
    double previous = 0, largest = 0, fastest = 0;
    for (int k = 2; k * kStep <= kMaxTime - kStep; ++k) {
        double angle = 0;
        ASSERT_EQ(car_GetAxleSteering(car, 1, k * kStep, &angle), 1);
        largest = std::max(largest, std::fabs(angle));
        // The first angle read has no predecessor, and comparing it with the initial 0 would not
        // measure one step's change.
        if (k > 2) fastest = std::max(fastest, std::fabs(angle - previous));
        previous = angle;
    }
    // The axle reports the mean of its two wheels' Ackermann angles, within a few parts in a thousand of
    // the car's steering angle at these small angles.
    EXPECT_LE(largest, limits.maxSteer * 1.01);
    EXPECT_GT(largest, limits.maxSteer * 0.9) << "2 m off the track the steering reaches its limit";
    // At 0.2 per second and a step of 0.005 s the angle may change by 0.001 per key, 0.00101 with
    // the margin. The lower bound of 0.0009 makes sure the limit is really reached, so a car that
    // hardly steers does not pass.
    EXPECT_LE(fastest, limits.maxSteerRate * kStep * 1.01);
    EXPECT_GT(fastest, limits.maxSteerRate * kStep * 0.9) << "and turns at its largest rate";
}

TEST_F(Following, LimitsTheCarCannotSteerByLeaveItGoingStraight) {
    // trackm_SetParams stores both values as they are, so it is the follower that has to cope with
    // a negative limit and a NaN rate.
    Run({.maxSteer = -0.3, .maxSteerRate = std::nan("")});
    for (double t : {1.0, 5.0, kMaxTime - kStep}) {
        // The angle starts at 1 so that the exact 0 expected below must have been written by the
        // getter.
        double x = 0, y = 0, z = 0, angle = 1;
        ASSERT_EQ(body_GetPosition(car, t, &x, &y, &z), 1);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << t;
        // The car keeps the 2 m it started with, which shows that it neither steers toward the
        // track nor drifts.
        EXPECT_NEAR(y, 2, 0.05) << t;
        ASSERT_EQ(car_GetAxleSteering(car, 1, t, &angle), 1);
        EXPECT_EQ(angle, 0) << t;
    }
}

// The host edits, disables and removes the track while the worker steps the car along it.
TEST(TrackEditsDuringAnEvaluation, AreSafe) {
    sim_New();
    int car = CarBesideTheLine();
    int track = StraightTrackFor(car);
    sim_SetIntegrationStep(0.001);
    // 30 s at a step of 0.001 is 30000 steps, meant to keep the worker busy through the 40 rounds
    // of edits.
    sim_SetMaxTime(30);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    const double started = sim_EvalStatus();
    for (int round = 0; round < 40; ++round) {
        // The middle point jumps between y = 1 and y = -1, so the path the follower reads changes
        // in each round.
        trackm_SetPoint(track, 1, 50, round % 2 ? 1 : -1);
        trackm_SetParams(track, 0.4, 0.7, 0.5 + 0.01 * round, 0.1 * (round % 3));
        EXPECT_EQ(trackm_InsertPoint(track, 2, 70, 0), 3);
        // One point inserted and one removed, so the track enters the next round with as many
        // points as before and the same indexes stay valid.
        EXPECT_EQ(trackm_RemovePoint(track, 3), 1);
        trackm_SetHandlePosition(track, 0, -20, 0, 0);
        trackm_Disable(track);
        trackm_Enable(track);
        // Every fifth round, starting with round 0, unbinds the track with -1; the next round
        // binds the car again.
        trackm_SetTraceBody(track, round % 5 ? car : -1);
        if (round % 10 == 9) {
            trackm_RemoveTrack(track);
            // The old id is gone after the removal, so the new track's id replaces it for the
            // rounds that follow.
            track = StraightTrackFor(car);
        }
        ::usleep(500);
    }
    EXPECT_GT(sim_EvalStatus(), started) << "the edits left the worker running";
    // The worker is joined before the position is read and the simulation deleted. The read at 0.1
    // s needs the run to have passed its first 100 steps by now.
    sim_EvalStop();
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(body_GetPosition(car, 0.1, &x, &y, &z), 1);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    sim_Delete();
}

// ---- Scene cameras ----

TEST_F(TrackCameraApi, ANewCameraStandsAtItsPointTwoMetresUp) {
    int id = cameram_AddCamera(-1, 3, 4);
    // The angles start at 1, so the zeros expected below have to come from the getter.
    double x = 0, y = 0, z = 0, yaw = 1, pitch = 1;
    ASSERT_EQ(cameram_GetHandlePosition(id, 0, &x, &y, &z), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(z, 2);
    ASSERT_EQ(cameram_GetAngle(id, &yaw, &pitch), 1);
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(cameram_GetTime(id), 0.0);
    EXPECT_EQ(cameram_GetTraceBody(id), -1);
}

TEST_F(TrackCameraApi, ARidingCameraStoresItsPlaceInTheBodysFrame) {
    int body = sim_AddBody(-1);
    body_SetInitialPosition(body, 10, 0, 1);
    // A quarter turn about the vertical axis: the body's own x axis then points along the world's
    // y axis.
    body_SetInitialRotation(body, 0, 0, std::acos(-1.0) / 2, 0);
    int id = cameram_AddCamera(-1, 0, 0);
    cameram_SetTraceBody(id, body);
    cameram_SetType(id, 1);
    double x = 0, y = 0, z = 0;
    // Binding and retyping must convert the stored place and not the visible one, so the camera is
    // still at the world point (0, 0, 2).
    ASSERT_EQ(cameram_GetHandlePosition(id, 0, &x, &y, &z), 1);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, 2, 1e-12) << "re-bound and retyped in place";
    cameram_SetParams(id, 2, -3, 0, 1.5, 0, 0, 1);
    double t = 0, yaw = 0, pitch = 0;
    int type = 0;
    ASSERT_EQ(cameram_GetParams(id, &t, &x, &y, &z, &yaw, &pitch, &type), 1);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(x, -3) << "stored unconverted";
    EXPECT_EQ(type, 1);
    ASSERT_EQ(cameram_GetHandlePosition(id, 0, &x, &y, &z), 1);
    // The stored (-3, 0, 1.5) turns into the world offset (0, -3, 1.5); added to the body at (10,
    // 0, 1) it gives (10, -3, 2.5). The tolerance covers the rounding in the rotation.
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, -3, 1e-12);
    EXPECT_NEAR(z, 2.5, 1e-12);
    cameram_SetHandlePosition(id, 0, 10, 5, 1);
    ASSERT_EQ(cameram_GetParams(id, nullptr, &x, &y, &z, nullptr, nullptr, nullptr), 1);
    // The way back: the world point (10, 5, 1) minus the body's place is (0, 5, 0), which is 5
    // along the body's own x axis.
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
}

}  // namespace
