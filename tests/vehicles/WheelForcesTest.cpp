// Wheel suspension and tyre forces, one step of the real evaluation at a time, against hand-computed
// values; and the tyre track's runs.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "geometry/SurfaceGenerators.h"
#include "vehicles/DampedWheel.h"

namespace {

// One step from the given initial state; the wheels then hold what they computed.
struct OneStep {
    explicit OneStep(double heightAboveRest = 0, const Vector3& velocity = {}) {
        car = &scene.AddCar();
        car->SetInitialPosition({0, 0, car->GetCOGheight() + heightAboveRest});
        car->SetInitialLinearVelocity(velocity);
    }
    DampedWheel& Step(int wheel = 0) {
        scene.StepOnce();
        return *car->GetWheel(wheel);
    }
    CarScene scene{0.001, 1.0};
    Car* car;
};

TEST(Suspension, AtRestCarriesTheStaticLoadWithoutTyreForce) {
    OneStep s;
    for (int i = 0; i < 4; ++i) {
        s.scene.StepOnce();
        const DampedWheel& w = *s.car->GetWheel(i);
        EXPECT_NEAR(w.travel, 0, 1e-12);
        EXPECT_NEAR(w.normalForce, w.staticLoad, 1e-9);
        EXPECT_EQ(w.longitudinalForce, 0);
        EXPECT_EQ(w.lateralForce, 0);
        EXPECT_NEAR(w.friction, 0.78, 1e-12);
    }
}

// Rows of the spring's zones: travel x (positive = extended) from the height above rest.
struct SpringCase {
    const char* name;
    double above;   // centre of mass above its rest height, m
    double vz;      // initial vertical speed, m/s
    double normal;  // expected N in units of L, or -1 for no contact
};
class SpringZones : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringZones, GiveTheNormalForce) {
    const SpringCase& c = GetParam();
    OneStep s(c.above, {0, 0, c.vz});
    const DampedWheel& w = s.Step();
    double load = w.staticLoad;
    if (c.normal < 0) {
        EXPECT_EQ(w.normalForce, 0) << c.name;
        EXPECT_NEAR(w.travel, std::min(load / w.stiffness, w.travelMax), 1e-12) << c.name;
    } else {
        EXPECT_NEAR(w.normalForce / load, c.normal, 1e-9) << c.name;
    }
}

double Rate() {
    return 65.4 / kGravity;  // k / L per metre for suspension type 2
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpringZones,
    ::testing::Values(
        // Extended 2 cm: N = L - k x.
        SpringCase{"extended", 0.02, 0, 1 - Rate() * 0.02},
        // Compressed to travel -0.15 = mid - 0.05: e = mid - 0.1 = -0.2.
        SpringCase{"progressive", -0.15, 0, 1 + Rate() * 0.2},
        // Deep compression: the spring part saturates at 5 L, N at 6 L.
        SpringCase{"six L cap", -0.9, 0, 6},
        // Fast compression: the damper would push N beyond 20 L.
        SpringCase{"twenty L cap", -0.9, -40, 20},
        // Lifted beyond the relaxed length L / k = 0.15 m: no contact.
        SpringCase{"lift-off", 0.3, 0, -1},
        // Ground below the cast range: no contact.
        SpringCase{"out of range", 1.5, 0, -1}));

TEST(Suspension, WithoutStiffnessALiftedWheelHasNoTravel) {
    OneStep s(2.0);
    s.car->SetSuspensionType(0);
    s.car->SetAxleSuspension(1, true, 0.1, 0.1);
    s.car->GetWheel(0)->stiffness = 0;
    EXPECT_EQ(s.Step().travel, 0);
}

// A car rolled by 45 degrees whose down axis meets the vertical side of a fixed wall.
TEST(Suspension, AVerticalFaceCarriesNothing) {
    OneStep s;
    s.car->SetInitialPosition({0, 0, 5});
    s.car->SetInitialRotation({M_PI / 4, 0, 0});
    RefPtr<Body> wall(new Body(s.scene.simulation.Get()));
    wall->SetSurface(CreateBoxSurface(20, 1, 20, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    wall->flags = kBodyFixed;
    wall->SetInitialPosition({0, 1.3, 5});
    s.scene.simulation->AddBody(wall.Get());
    const DampedWheel& w = s.Step(0);
    EXPECT_EQ(w.normalForce, 0);
    EXPECT_NEAR(w.travel, w.staticLoad / w.stiffness, 1e-12);
}

TEST(Spin, FollowsTheRollingSpeed) {
    struct Row {
        uint8_t brake;
        double ratio, share;
    };
    for (Row row : {Row{1, 0.0, 1.0}, Row{1, 0.4, 0.6}, Row{1, 1.5, 0.0}, Row{0, 0.5, 1 / 1.5}}) {
        OneStep s(0, {10, 0, 0});
        SetWheelModes(*s.car, row.brake);
        BrakeAll(*s.car, row.ratio);
        const DampedWheel& w = s.Step();
        EXPECT_NEAR(w.spinRate, 10 * row.share / 0.31, 1e-9) << "ratio " << row.ratio;
    }
}

TEST(Tyre, BrakingWithinTheFrictionCircleIsRatioTimesLoad) {
    OneStep s(0, {10, 0, 0});
    BrakeAll(*s.car, 0.5);
    const DampedWheel& w = s.Step();
    EXPECT_NEAR(w.longitudinalForce, -0.5 * w.normalForce, 1e-9);
    EXPECT_EQ(w.lateralForce, 0);
}

TEST(Tyre, LinearLateralForceBelowTheMaximumSlip) {
    double alpha = 0.05;
    OneStep s(0, {10 * std::cos(alpha), 10 * std::sin(alpha), 0});
    const DampedWheel& w = s.Step(2);
    double q = alpha / (0.78 * w.maxSlip);
    EXPECT_NEAR(w.lateralForce, -q * 0.78 * w.normalForce, 1e-6 * w.normalForce);
}

TEST(Tyre, ALockedWheelSlidesWithTheFrictionLimitAgainstItsVelocity) {
    double alpha = std::atan2(1.0, 10.0);
    OneStep s(0, {10, 1, 0});
    BrakeAll(*s.car, 2.0);
    const DampedWheel& w = s.Step(2);
    double limit = 0.78 * w.normalForce;
    EXPECT_NEAR(std::hypot(w.longitudinalForce, w.lateralForce), limit, 1e-9 * limit);
    EXPECT_NEAR(w.longitudinalForce, -std::cos(alpha) * limit, 1e-9 * limit);
    EXPECT_NEAR(w.lateralForce, -std::sin(alpha) * limit, 1e-9 * limit);
}

TEST(Tyre, RollingBackwardsTheBrakeStillOpposesTheMotion) {
    OneStep s(0, {-5, 0, 0});
    BrakeAll(*s.car, 0.5);
    const DampedWheel& w = s.Step();
    EXPECT_NEAR(w.longitudinalForce, 0.5 * w.normalForce, 1e-9);
}

TEST(Tyre, WithoutMaximumSlipTheLateralForceSaturatesAtOnce) {
    OneStep s(0, {10, 0.01, 0});
    s.car->SetAdhesion(0.5);
    s.car->SetAxleMaxSlip(2, true, 0);
    const DampedWheel& w = s.Step(2);
    EXPECT_NEAR(w.lateralForce, -0.5 * w.normalForce, 1e-9 * w.normalForce);
}

TEST(Tyre, DriveModeStartsFromStandstill) {
    OneStep s;
    SetWheelModes(*s.car, 0);
    BrakeAll(*s.car, 0.3);
    const DampedWheel& w = s.Step();
    EXPECT_NEAR(w.longitudinalForce, 0.3 * w.normalForce, 1e-9);
    SetWheelModes(*s.car, 0, 1);
    EXPECT_NEAR(s.Step().longitudinalForce, -0.3 * w.normalForce, 1e-9);
}

// At standstill the friction limit is 0: no tyre force may act, with ABS in either phase. A parked car
// with steered front wheels and ABS on otherwise gets the full lateral force of its slip angle.
TEST(Tyre, StandstillWithAbsKeepsEveryForceWithinTheZeroLimit) {
    OneStep s;
    s.car->SetABS(1);
    SteerFront(*s.car, 0.2);
    BrakeAll(*s.car, 1.0);
    s.scene.simulation->Reset(0);
    for (int step = 0; step < 2; ++step) {
        s.scene.simulation->Step();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.car->GetWheel(i)->longitudinalForce, 0) << "wheel " << i << " step " << step;
            EXPECT_EQ(s.car->GetWheel(i)->lateralForce, 0) << "wheel " << i << " step " << step;
        }
    }
}

TEST(AcuteAngle, FoldsToTheWheelPlane) {
    EXPECT_NEAR(AcuteAngle(0.3), 0.3, 1e-15);
    EXPECT_NEAR(AcuteAngle(-0.3), 0.3, 1e-15);
    EXPECT_NEAR(AcuteAngle(M_PI - 0.3), 0.3, 1e-15);
    EXPECT_NEAR(AcuteAngle(-M_PI + 0.3), 0.3, 1e-15);
}

// Track points, recorded directly.
class TrackRuns : public ::testing::Test {
protected:
    TrackRuns() : car(scene.AddCar()), wheel(*car.GetWheel(0)) {}
    const Array<TracePoint>& Points() {
        wheel.CopyTrace(copy);
        return copy;
    }
    Array<TracePoint> copy;
    CarScene scene;
    Car& car;
    DampedWheel& wheel;
};

TEST_F(TrackRuns, CloseSlidingPointsAreSkipped) {
    wheel.AddTracePoint({0, 0, 0}, {0, 0, 1}, true, true);
    wheel.AddTracePoint({0.1, 0, 0}, {0, 0, 1}, true, true);
    wheel.AddTracePoint({0.25, 0, 0}, {0, 0, 1}, true, true);
    const Array<TracePoint>& p = Points();
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p[1].point.x, 0.25);
    EXPECT_EQ(p[1].brk, 0);
}

TEST_F(TrackRuns, AContactWithoutSlidingEndsTheRunWithItsPoint) {
    wheel.AddTracePoint({0, 0, 0}, {0, 0, 1}, true, true);
    wheel.AddTracePoint({0.1, 0, 0}, {0, 0, 1}, false, true);
    const Array<TracePoint>& p = Points();
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p[1].point.x, 0.1);
    EXPECT_EQ(p[1].brk, 0);
    EXPECT_EQ(p[2].point.x, 0.1);
    EXPECT_EQ(p[2].brk, 1);
    // A sliding point after a break always starts a new run, however close.
    wheel.AddTracePoint({0.1, 0, 0}, {0, 0, 1}, true, true);
    EXPECT_EQ(Points().Count(), 4);
}

TEST_F(TrackRuns, LeavingTheGroundAppendsOnlyTheBreak) {
    wheel.AddTracePoint({3, 0, 0}, {0, 0, 1}, true, true);
    wheel.ClearContact();
    const Array<TracePoint>& p = Points();
    ASSERT_EQ(p.Count(), 2);
    EXPECT_EQ(p[1].brk, 1);
    EXPECT_EQ(p[1].point.x, 0);
    // Without an open run nothing is appended.
    wheel.ClearContact();
    wheel.AddTracePoint({5, 0, 0}, {0, 0, 1}, false, true);
    EXPECT_EQ(Points().Count(), 2);
}

TEST(TrackRun, ALockedSkidLeavesARunThatEndsWhenTheCarStops) {
    CarScene scene(0.002, 3.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({10, 0, 0});
    BrakeAll(car, 1.5);
    scene.Evaluate();
    Array<TracePoint> p;
    car.GetWheel(0)->CopyTrace(p);
    ASSERT_GE(p.Count(), 10);
    EXPECT_EQ(p[0].brk, 0);
    EXPECT_EQ(p[p.Count() - 1].brk, 1);
    // Within a run the points are at least 0.2 m apart, except the point that ends it.
    for (int i = 1; i + 1 < p.Count(); ++i)
        if (p[i - 1].brk == 0 && p[i].brk == 0 && p[i + 1].brk == 0) {
            EXPECT_GE(Vector3::Distance(p[i].point, p[i - 1].point), 0.2 - 1e-9) << "entry " << i;
        }
}

}  // namespace
