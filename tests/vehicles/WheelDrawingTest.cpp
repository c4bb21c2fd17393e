// Wheel drawing: the cylinder's placement, shader and culling, the top-view outline, the wheels turned
// before the impact, and the tyre tracks a real run leaves, as lines and as ribbons, also while the worker
// is still appending them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "DrawingScene.h"
#include "support/GeometryExpect.h"
#include "vehicles/SymbolMesh.h"

namespace {

// The wheel centre r above the contact point, in the world.
Vector3 WheelCentre(const Car& car, const DampedWheel& wheel, double t) {
    Quaternion q = car.GetState(t).orientation;
    return ContactPoint(car, wheel, t) + Quaternion::Rotate(q, {0, 0, wheel.radius});
}

// The wheel's axle direction (its left) in the world: the car's y axis turned by the steer.
Vector3 AxleDirection(const Car& car, const DampedWheel& wheel, double t) {
    double d = wheel.GetState(t).steer;
    return Quaternion::Rotate(car.GetState(t).orientation, {-std::sin(d), std::cos(d), 0});
}

class WheelDrawing : public DrawingTest {
protected:
    WheelDrawing() : scene(0.005, 0.3), car(scene.AddCar()) {
        car.SetInitialPosition({1, 2, car.GetCOGheight()});
        car.SetInitialRotation({0, 0, 0.5});
        SteerFront(car, 0.2);
        // Incremental evaluation keeps the valid-until time of the computed motion.
        scene.simulation->SetIncremental(true);
        scene.Evaluate();
    }
    CarScene scene;
    Car& car;
};

TEST_F(WheelDrawing, CylinderCentreSitsRadiusAboveTheContactAndTurnsWithTheSteer) {
    const double t = 0.2;
    for (int i = 0; i < car.GetWheelCount(); ++i) {
        const DampedWheel& wheel = *car.GetWheel(i);
        ClearRecords();
        car.GetWheel(i)->Draw(&renderer, t);
        ASSERT_EQ(renderer.queued.size(), 1u) << "wheel " << i;
        const Matrix4& m = renderer.queued[0].matrix;
        ExpectVectorNear(Matrix4::TransformPoint({0, 0, 0}, m), WheelCentre(car, wheel, t), 1e-9, "centre");
        // The caps of the unit cylinder (z = -1/2 and +1/2) lie w/2 to the wheel's left and right.
        Vector3 across = Matrix4::TransformPoint({0, 0, -0.5}, m) - Matrix4::TransformPoint({0, 0, 0.5}, m);
        ExpectVectorNear(across, AxleDirection(car, wheel, t) * wheel.width, 1e-9, "axle");
        // The control sequence steers the front wheels by the Ackermann rule about the rear axle: wheelbase
        // 2.54 m, track 1.47 m.
        double left = std::atan(2.54 / (2.54 / std::tan(0.2) - 0.735));
        double right = std::atan(2.54 / (2.54 / std::tan(0.2) + 0.735));
        EXPECT_NEAR(wheel.GetState(t).steer, i == 0 ? left : i == 1 ? right : 0, 1e-12);
        EXPECT_STREQ(renderer.queued[0].part.name, L"wheel1");
        EXPECT_EQ(renderer.queued[0].part.faceCount, DampedWheel::SharedMesh()->surface->faces.Count());
    }
}

TEST_F(WheelDrawing, NothingIsQueuedForAWheelOutsideTheView) {
    LookAway();
    for (int i = 0; i < car.GetWheelCount(); ++i) car.GetWheel(i)->Draw(&renderer, 0.2);
    EXPECT_EQ(renderer.QueuedCount(), 0);
    EXPECT_EQ(renderer.CountCalls("IsBoxOutside"), car.GetWheelCount());
}

TEST_F(WheelDrawing, TopViewOutlineHasItsCornersAtRadiusAndHalfWidthAboutTheCentre) {
    const double t = 0.2;
    ASSERT_LT(t, car.validUntil);
    const DampedWheel& wheel = *car.GetWheel(0);
    car.GetWheel(0)->DrawPath(&renderer, t);
    ASSERT_EQ(renderer.lines.size(), 4u);
    Vector3 c = WheelCentre(car, wheel, t);
    Vector3 left = AxleDirection(car, wheel, t);
    Vector3 ahead = Vector3::Cross(left, Quaternion::Rotate(car.GetState(t).orientation, {0, 0, 1}));
    double r = wheel.radius, h = wheel.width / 2;
    Vector3 corners[4] = {c - ahead * r - left * h, c + ahead * r - left * h, c + ahead * r + left * h,
                          c - ahead * r + left * h};
    for (int i = 0; i < 4; ++i) {
        ExpectVectorNear(renderer.lines[i].a, corners[i], 1e-9, "from");
        ExpectVectorNear(renderer.lines[i].b, corners[(i + 1) % 4], 1e-9, "to");
    }
    EXPECT_NEAR(renderer.lines[0].color.w, g_theme.GetTireColor().w * g_theme.GetInactiveBodyIntensity(),
                1e-12);
    ClearRecords();
    car.GetWheel(0)->DrawPath(&renderer, car.validUntil);
    ASSERT_EQ(renderer.lines.size(), 4u);
    EXPECT_NEAR(renderer.lines[0].color.w, g_theme.GetInactiveBodyIntensity() * 0.33, 1e-12);
}

TEST_F(WheelDrawing, CarDrawsEveryWheelAtAKnownPoseWhereTheCameraShowsItsCentre) {
    Look(MakeCamera({-6, -9, 4}, {1, 2, 0.3}));
    CarScene still;
    Car& parked = still.AddCar({1, 2, 0});
    const double heading = 0.7;
    parked.SetInitialRotation({0, 0, heading});
    parked.Draw(&renderer, 0, 0);
    ASSERT_EQ(renderer.queued.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const DampedWheel& wheel = *parked.GetWheel(i);
        const Vector3& m = wheel.mountPoint;
        // Heading only, centre of mass at the centre-of-gravity height: the centre is r above the ground.
        Vector3 centre(1 + m.x * std::cos(heading) - m.y * std::sin(heading),
                       2 + m.x * std::sin(heading) + m.y * std::cos(heading), wheel.radius);
        Vector2 expected = PixelOf(camera, centre);
        Vector2 drawn = PixelOf(camera, Matrix4::TransformPoint({0, 0, 0}, renderer.queued[i].matrix));
        EXPECT_NEAR(drawn.x, expected.x, 0.5) << "wheel " << i;
        EXPECT_NEAR(drawn.y, expected.y, 0.5) << "wheel " << i;
        EXPECT_GT(expected.x, 0);
        EXPECT_LT(expected.x, 800);
    }
}

// Before the impact the front wheels point along the path, each by the Ackermann rule about the middle
// of the rear axle, and the wheels turn by the path length over the radius.
TEST_F(DrawingTest, BeforeTheImpactTheFrontWheelsTurnTowardsTheDirectionOfTravel) {
    CarScene scene;
    Car& car = scene.AddCar();
    const double angle = 0.15, speed = 10;
    car.SetInitialLinearVelocity({speed * std::cos(angle), speed * std::sin(angle), 0});
    const double t = -0.5;
    car.Draw(&renderer, t, 0);
    ASSERT_EQ(renderer.queued.size(), 4u);
    double xRear = car.GetWheel(2)->mountPoint.x;
    for (int i = 0; i < 4; ++i) {
        const DampedWheel& wheel = *car.GetWheel(i);
        double expected = 0;
        if (i < 2) {
            double along = wheel.mountPoint.x - xRear;
            expected = std::atan(along / (along / std::tan(angle) - wheel.mountPoint.y));
        }
        EXPECT_NEAR(wheel.GetState(t).steer, expected, 1e-12) << "wheel " << i;
        const Matrix4& m = renderer.queued[i].matrix;
        Vector3 across = Matrix4::TransformPoint({0, 0, -0.5}, m) - Matrix4::TransformPoint({0, 0, 0.5}, m);
        ExpectVectorNear(across, Vector3(-std::sin(expected), std::cos(expected), 0) * wheel.width, 1e-9);
        // A rim point ahead of the axle at t = 0 has rolled back by the angle speed x t / r.
        double phi = speed * t / wheel.radius;
        Vector3 rim = Matrix4::TransformPoint({1, 0, 0}, m) - Matrix4::TransformPoint({0, 0, 0}, m);
        Vector3 ahead(std::cos(expected), std::sin(expected), 0);
        EXPECT_NEAR(Vector3::Dot(rim, ahead), wheel.radius * std::cos(phi), 1e-9);
        EXPECT_NEAR(rim.z, -wheel.radius * std::sin(phi), 1e-9);
    }
    // Drawing never stops an evaluation or changes the steer the car drives with.
    EXPECT_EQ(car.GetWheel(0)->steer, 0);
}

class WheelShader : public DrawingTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelShader, OnlyTypeSixHasItsOwnShader) {
    renderer.DefineShader({L"wheel1", {1, 0, 0, 1}, {1, 1, 1, 1}, false});
    renderer.DefineShader({L"wheel2", {0, 0, 1, 1}, {1, 1, 1, 1}, false});
    g_theme.SetTireColor({0.5, 0.5, 0.5, 1});
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetCarType(GetParam());
    car.GetWheel(0)->Draw(&renderer, 0);
    ASSERT_EQ(renderer.queued.size(), 1u);
    bool own = GetParam() == 6;
    EXPECT_STREQ(renderer.queued[0].part.name, own ? L"wheel2" : L"wheel1");
    renderer.FlushDrawList();
    ASSERT_FALSE(renderer.meshEdges.empty());
    ExpectVectorNear(renderer.meshEdges[0].color, own ? Vector4(0, 0, 0.5, 1) : Vector4(0.5, 0, 0, 1), 1e-12);
}
INSTANTIATE_TEST_SUITE_P(CarTypes, WheelShader, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

TEST_F(DrawingTest, TrackIsQueuedWithTheKeyOfTheDisplayTime) {
    CarScene scene(0.005, 1.0);
    DampedWheel& wheel = *scene.AddCar().GetWheel(0);
    g_theme.SetTraceColor({0.2, 0.3, 0.4, 1});
    struct Case {
        double t;
        int id;
    };
    scene.Evaluate();
    scene.simulation->SetAnimationTime(0.5);
    for (Case c : {Case{0.25, 50}, Case{0.002, 0}, Case{-1.0, 0}, Case{kUnsetTime, 100}}) {
        ClearRecords();
        wheel.DrawTrack(&renderer, c.t);
        ASSERT_EQ(renderer.queued.size(), 1u);
        const RecordingRenderer::Queued& q = renderer.queued[0];
        EXPECT_EQ(q.mesh, &wheel);
        EXPECT_EQ(q.part.id, c.id) << "t = " << c.t;
        EXPECT_STREQ(q.part.name, L"track");
        ExpectVectorNear(q.part.colorA, Vector4(0.2, 0.3, 0.4, 1), 0);
        EXPECT_TRUE(q.matrix == Matrix4::Identity());
    }
}

// The points of the runs of a track, and the number of runs.
struct Runs {
    int runs = 0;
    int points = 0;
};
Runs CountRuns(const Array<TracePoint>& trace) {
    Runs r;
    bool open = false;
    for (const TracePoint& p : trace) {
        if (p.brk) {
            open = false;
            continue;
        }
        r.points++;
        if (!open) r.runs++;
        open = true;
    }
    return r;
}

// A car braking on locked wheels from 15 m/s on the default adhesion slides to a stop.
class LockedBrakingTrack : public DrawingTest {
protected:
    LockedBrakingTrack() : scene(0.005, 3.0), car(scene.AddCar()) {
        car.SetInitialLinearVelocity({kSpeed, 0, 0});
        BrakeAll(car, 2.0);
        scene.Evaluate();
    }
    static constexpr double kSpeed = 15;
    CarScene scene;
    Car& car;
};

TEST_F(LockedBrakingTrack, EachWheelLeavesOneRunOfLinesFromTheStartOfSlidingToTheStop) {
    renderer.SetView3D(false);
    double stopping = kSpeed * kSpeed / (2 * car.GetAdhesion() * kGravity);
    for (int i = 0; i < car.GetWheelCount(); ++i) {
        DampedWheel& wheel = *car.GetWheel(i);
        Array<TracePoint> trace;
        ASSERT_TRUE(wheel.CopyTrace(trace));
        EXPECT_EQ(CountRuns(trace).runs, 1) << "wheel " << i;
        ASSERT_GT(trace.Count(), 2);
        EXPECT_EQ(trace[trace.Count() - 1].brk, 1) << "the run ends with a break entry";
        ClearRecords();
        wheel.DrawTrack(&renderer, 3.0);
        renderer.FlushDrawList();
        ASSERT_EQ(int(renderer.lines.size()), CountRuns(trace).points - 1);
        double length = 0;
        for (size_t k = 0; k < renderer.lines.size(); ++k) {
            const RecordingRenderer::Line& line = renderer.lines[k];
            EXPECT_NEAR(line.a.z, 0.05, 1e-9);
            EXPECT_NEAR(line.b.z, 0.05, 1e-9);
            if (k > 0) ExpectVectorNear(line.a, renderer.lines[k - 1].b, 0, "lines join");
            length += Vector3::Distance(line.a, line.b);
        }
        EXPECT_LT(PlanDistance(renderer.lines.front().a, ContactPoint(car, wheel, 0)), 0.2);
        EXPECT_LT(PlanDistance(renderer.lines.back().b, ContactPoint(car, wheel, 3.0)), 0.2);
        EXPECT_NEAR(length, stopping, 0.03 * stopping + 0.2) << "the track is the stopping distance";
    }
}

TEST_F(LockedBrakingTrack, In3DTheRunIsARibbonOfTheTyreWidthThatFadesInAndOut) {
    renderer.SetView3D(true);
    renderer.SetSoftware(false);
    DampedWheel& wheel = *car.GetWheel(1);
    wheel.DrawTrack(&renderer, 3.0);
    renderer.FlushDrawList();
    EXPECT_TRUE(renderer.lines.empty());
    Array<TracePoint> trace;
    wheel.CopyTrace(trace);
    ASSERT_EQ(int(renderer.quads.size()), CountRuns(trace).points - 1);
    for (size_t k = 0; k < renderer.quads.size(); ++k) {
        const RecordingRenderer::Quad& q = renderer.quads[k];
        double start = k == 0 ? 0 : 1, end = k + 1 == renderer.quads.size() ? 0 : 1;
        EXPECT_EQ(q.colors[0].w, start);
        EXPECT_EQ(q.colors[1].w, start);
        EXPECT_EQ(q.colors[2].w, end);
        EXPECT_EQ(q.colors[3].w, end);
        EXPECT_NEAR(Vector3::Distance(q.points[2], q.points[3]), wheel.width, 1e-9);
        EXPECT_NEAR((q.points[2].z + q.points[3].z) / 2, 0.05, 1e-9);
        ExpectVectorNear(q.normals[0], Vector3(0, 0, 1), 1e-12);
        if (k > 0) ExpectVectorNear(q.points[0], renderer.quads[k - 1].points[2], 0, "strips join");
    }
    // The software renderer draws lines in its 3D view too.
    ClearRecords();
    renderer.SetSoftware(true);
    wheel.DrawTrack(&renderer, 3.0);
    renderer.FlushDrawList();
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(int(renderer.lines.size()), CountRuns(trace).points - 1);
}

TEST(RollingTrack, ARollingCarLeavesNone) {
    CarScene scene(0.005, 1.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({15, 0, 0});
    scene.Evaluate();
    RecordingRenderer renderer;
    renderer.SetView3D(false);
    car.DrawTracks(&renderer, 1.0);
    renderer.FlushDrawList();
    EXPECT_EQ(renderer.customDraws.size(), 5u) << "four wheels and the pre-impact marks";
    EXPECT_TRUE(renderer.lines.empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car.GetWheel(i)->GetTraceCount(), 0);
}

// While playing, the track of key k ends before min(time of k, current time - step).
struct PlayCase {
    double maxTime, shown;
};
class PlayingTrack : public DrawingTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayingTrack, EndsBeforeTheKeyAndTheLastStep) {
    auto [maxTime, shown] = GetParam();
    CarScene scene(0.005, maxTime);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({20, 0, 0});
    BrakeAll(car, 2.0);
    scene.Evaluate();
    scene.simulation->SetPlaying(true);
    renderer.SetView3D(false);
    DampedWheel& wheel = *car.GetWheel(0);
    wheel.DrawTrack(&renderer, shown);
    renderer.FlushDrawList();
    double end = std::min(scene.simulation->TimeFromKey(scene.simulation->KeyFromTime(shown)),
                          scene.simulation->GetTime() - scene.simulation->GetIntegrationStep());
    Array<TracePoint> trace;
    wheel.CopyTrace(trace);
    int before = 0;
    for (const TracePoint& p : trace)
        if (!p.brk && p.time < end) ++before;
    ASSERT_GT(before, 2);
    EXPECT_EQ(int(renderer.lines.size()), before - 1);
    // Not playing: the whole track.
    ClearRecords();
    scene.simulation->SetPlaying(false);
    wheel.DrawTrack(&renderer, shown);
    renderer.FlushDrawList();
    EXPECT_EQ(int(renderer.lines.size()), CountRuns(trace).points - 1);
}
INSTANTIATE_TEST_SUITE_P(KeysAndEnds, PlayingTrack,
                         ::testing::Values(PlayCase{2.0, 0.6}, PlayCase{2.0, 1.2}, PlayCase{0.8, 5.0},
                                           PlayCase{0.8, 0.8}));

// The host draws the tracks and the wheels while the worker appends track points and wheel states.
TEST(AsyncTrackDrawing, HostDrawsWhileTheWorkerAppends) {
    CarScene scene(0.001, 3.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({20, 0, 0});
    BrakeAll(car, 2.0);
    RecordingRenderer renderer;
    renderer.SetView3D(false);
    scene.simulation->EvalAsynchronous(nullptr, 0, nullptr, -1);
    for (int i = 0; i < 100; ++i) {
        renderer.ClearRecords();
        double t = scene.simulation->GetTime();
        car.Draw(&renderer, t, 0);
        car.DrawTracks(&renderer, t);
        renderer.FlushDrawList();
    }
    scene.simulation->StopEval();
    // What the host sees once the worker has stopped: every run it recorded, drawn whole.
    for (int i = 0; i < car.GetWheelCount(); ++i) {
        renderer.lines.clear();
        car.GetWheel(i)->DrawTrack(&renderer, 3.0);
        renderer.FlushDrawList();
        Array<TracePoint> trace;
        car.GetWheel(i)->CopyTrace(trace);
        Runs r = CountRuns(trace);
        EXPECT_EQ(int(renderer.lines.size()), r.points - r.runs) << "wheel " << i;
    }
}

// Drawing the pre-impact phase turns the wheels it shows, but never stops the evaluation that runs.
TEST(AsyncTrackDrawing, DrawingBeforeTheImpactLetsTheEvaluationRunToItsEnd) {
    CarScene scene(0.001, 1.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({20, 1, 0});
    RecordingRenderer renderer;
    scene.simulation->EvalAsynchronous(nullptr, 0, nullptr, -1);
    for (int i = 0; i < 50; ++i) {
        renderer.ClearRecords();
        car.Draw(&renderer, -0.5, 0);
        renderer.FlushDrawList();
    }
    for (int i = 0; i < 6000 && scene.simulation->GetEvalStatus() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(scene.simulation->GetEvalStatus(), 1);
    scene.simulation->StopEval();
    // The left front wheel by the Ackermann rule: wheelbase 2.54 m, half track 0.735 m.
    double angle = std::atan2(1, 20);
    EXPECT_NEAR(car.GetWheel(0)->GetState(-0.5).steer, std::atan(2.54 / (2.54 / std::tan(angle) - 0.735)),
                1e-12);
}

}  // namespace
