// Wheel history: recorded states, their interpolation, the reset for a re-evaluation, the shared wheel
// mesh, and the host reading a running evaluation.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "vehicles/SymbolMesh.h"

namespace {

TEST(WheelState, LerpMixesEveryValue) {
    WheelState a, b;
    a.time = 1;
    b.time = 2;
    b.spinAngle = 10;
    b.mountOffset = {2, 4, 6};
    WheelState m = WheelState::Lerp(a, b, 0.25);
    // A quarter of the way from a to b gives 1 + 0.25 x 1 = 1.25 for the time, 0.25 x 10 = 2.5 for
    // the angle and 0.25 x 4 = 1 for the y offset.
    EXPECT_EQ(m.time, 1.25);
    EXPECT_EQ(m.spinAngle, 2.5);
    EXPECT_EQ(m.mountOffset.y, 1);
    EXPECT_EQ(WheelState::Lerp(a, b, 0).time, 1);
    // A negative fraction is held at 0. Extrapolating by -1 would give time 0 instead of 1.
    EXPECT_EQ(WheelState::Lerp(a, b, -1).time, 1);
}

class History : public ::testing::Test {
protected:
    History() : scene(0.005, 1.0), car(scene.AddCar()), wheel(*car.GetWheel(0)) {
        car.SetInitialLinearVelocity({10, 0, 0});
    }
    // Must stay declared before car and wheel: members are initialised in declaration order, and
    // both references point into this scene.
    CarScene scene;
    Car& car;
    DampedWheel& wheel;
};

TEST_F(History, UnsetTimeGivesTheCurrentFields) {
    wheel.steer = 0.3;
    WheelState s = wheel.GetState(-1.7e308);
    EXPECT_EQ(s.time, 0);
    EXPECT_EQ(s.steer, 0.3);
}

TEST_F(History, ANewWheelHoldsOneClearedState) {
    wheel.steer = 0.3;
    // The steer field holds 0.3, but a lookup at a real time reads the recorded history, which
    // still holds its cleared state.
    EXPECT_EQ(wheel.GetState(0.5).steer, 0);
    EXPECT_EQ(wheel.GetState(0.5).time, 0);
}

TEST_F(History, RecordedStatesAreInterpolatedAndClampedToTheLast) {
    scene.Evaluate();
    // With a step of 0.005 s these are keys 20 and 21, so 0.1025 s lies exactly halfway between
    // them.
    WheelState k20 = wheel.GetState(0.1), k21 = wheel.GetState(0.105);
    EXPECT_NEAR(k20.time, 0.1, 1e-12);
    WheelState mid = wheel.GetState(0.1025);
    EXPECT_NEAR(mid.spinAngle, (k20.spinAngle + k21.spinAngle) / 2, 1e-12);
    EXPECT_NEAR(mid.time, 0.1025, 1e-12);
    WheelState last = wheel.GetState(1.0);
    EXPECT_EQ(wheel.GetState(50.0).time, last.time);
    EXPECT_NEAR(last.time, 1.0, 1e-9);
    // Key 0 repeats key 1: the wheel stands on the ground at time 0.
    EXPECT_EQ(wheel.GetState(0).normalForce, wheel.GetState(0.005).normalForce);
    // Keeps the equality above from passing with two zero forces.
    EXPECT_GT(wheel.GetState(0).normalForce, 0);
}

TEST_F(History, BeforeTimeZeroTheInitialSteerAndOffsetApply) {
    car.SetSteering(0.1, -1, true);
    SteerFront(car, -0.2);
    wheel.initialMountOffset = {0.5, 0, 0};
    scene.Evaluate();
    WheelState before = wheel.GetState(-0.5);
    EXPECT_EQ(before.steer, wheel.initialSteer);
    EXPECT_EQ(before.mountOffset.x, 0.5);
    EXPECT_EQ(wheel.GetState(0.5).steer, wheel.steer);
}

TEST_F(History, ResetInTheFirstKeyClearsTheWheel) {
    BrakeAll(car, 2.0);
    scene.Evaluate();
    ASSERT_GT(wheel.GetTraceCount(), 0);
    // 0.004 s lies before the first step ends at 0.005 s, so there is no earlier recorded step to
    // go back to.
    scene.simulation->Reset(0.004);
    EXPECT_EQ(wheel.normalForce, 0);
    EXPECT_EQ(wheel.spinAngle, 0);
    EXPECT_EQ(wheel.absPhase, 0);
    // The cleared travel is not 0 but the length at which the spring carries nothing, as for a
    // wheel off the ground.
    EXPECT_NEAR(wheel.travel, wheel.staticLoad / wheel.stiffness, 1e-12);
    EXPECT_EQ(wheel.GetTraceCount(), 0);
}

TEST_F(History, ResetLaterRestoresTheKeyBeforeAndCutsTheTrack) {
    BrakeAll(car, 2.0);
    scene.Evaluate();
    // Key 59, the one before the reset time's key 60. It is copied first because the reset changes
    // the wheel.
    WheelState at = wheel.GetState(0.295);
    scene.simulation->Reset(0.3);
    EXPECT_EQ(wheel.normalForce, at.normalForce);
    EXPECT_EQ(wheel.spinAngle, at.spinAngle);
    Array<TracePoint> p;
    wheel.CopyTrace(p);
    for (const TracePoint& point : p) EXPECT_LT(point.time, 0.3);
}

// A re-evaluation from a later key repeats the full run, with the anti-lock phases where they were.
TEST(Reevaluation, RepeatsTheFullRunWithAbs) {
    CarScene scene(0.005, 2.0);
    Car& car = scene.AddCar();
    car.SetABS(1);
    SteerFront(car, 0.1);
    car.SetInitialLinearVelocity({15, 0, 0});
    BrakeAll(car, 1.5);
    scene.Evaluate();
    // Copied before the second run, which records the keys after 1 s again.
    Vector3 full = car.GetState(2.0).position;
    scene.Evaluate(1.0);
    Vector3 again = car.GetState(2.0).position;
    EXPECT_NEAR(Vector3::Distance(full, again), 0, 1e-9);
}

TEST(SharedMesh, ExistsWhileAWheelDoes) {
    // Compared with a starting count rather than 0, since wheels outside this test would be
    // counted too.
    int before = DampedWheel::SharedMeshUsers();
    {
        // The inner block ends the scene's life, and with it that of the car's four wheels, before
        // the count is read again.
        CarScene scene;
        scene.AddCar();
        EXPECT_EQ(DampedWheel::SharedMeshUsers(), before + 4);
        SymbolMesh* mesh = DampedWheel::SharedMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->surface.Get(), nullptr);
        BoundingBox box = mesh->GetBoundingBox();
        EXPECT_NEAR(box.size.x, 2, 1e-9);
        EXPECT_NEAR(box.size.z, 1, 1e-9);
    }
    EXPECT_EQ(DampedWheel::SharedMeshUsers(), before);
    if (before == 0) {
        EXPECT_EQ(DampedWheel::SharedMesh(), nullptr);
    }
}

// The host reads states and the track of a braking car while the worker evaluates it.
TEST(AsyncEvaluation, HostReadsWhileTheWorkerRecords) {
    CarScene scene(0.001, 2.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({20, 0, 0});
    BrakeAll(car, 2.0);
    scene.simulation->EvalAsynchronous(nullptr, 0, nullptr, -1);
    double sum = 0;
    for (int i = 0; i < 200; ++i) {
        // Reads the first 0.2 s of the run, whether or not the worker has got that far.
        sum += car.GetWheel(0)->GetState(0.001 * i).normalForce;
        Array<TracePoint> copy;
        car.GetWheel(1)->CopyTrace(copy);
        sum += copy.Count();
    }
    scene.simulation->StopEval();
    // The sum mainly keeps the reads in use; what matters is that they finish beside the worker.
    EXPECT_GE(sum, 0);
    // Stopping again and editing is safe: the setter waits for nothing.
    car.SetAxleCount(3);
    EXPECT_EQ(car.GetAxleCount(), 3);
}

// A setter during a run stops the evaluation before it frees or rewrites wheels.
TEST(AsyncEvaluation, SettersStopTheEvaluationFirst) {
    // 60 s at 1 ms are 60000 steps, long enough for the setter to arrive while the worker is still
    // busy.
    CarScene scene(0.001, 60.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({20, 0, 0});
    scene.simulation->EvalAsynchronous(nullptr, 0, nullptr, -1);
    car.SetDefault(1, 3);
    double stopped = scene.simulation->GetTime();
    EXPECT_LT(stopped, 60.0);
    car.SetAxleCount(0);
    car.SetCargo(100, 0, 0, 0);
    // An unchanged time shows that no worker went on stepping behind the later setters.
    EXPECT_EQ(scene.simulation->GetTime(), stopped);
}

}  // namespace
