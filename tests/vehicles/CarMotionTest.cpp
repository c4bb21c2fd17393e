// A car through the real evaluation against the laws it must obey: rest, braking distance, suspension
// periods and the steady circle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CarScene.h"

namespace {

// At rest on flat ground for 5 s: ABS on and off, front wheels straight and steered, brakes off and on.
struct RestCase {
    uint8_t abs;
    double steer, ratio;
};
class RestingCar : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestingCar, StaysWhereItStands) {
    CarScene scene(0.001, 5.0);
    Car& car = scene.AddCar();
    car.SetABS(GetParam().abs);
    SteerFront(car, GetParam().steer);
    BrakeAll(car, GetParam().ratio);
    scene.Evaluate();
    double end = scene.simulation->GetTime();
    ASSERT_NEAR(end, 5.0, 1e-9);
    Vector3 a = car.GetState(0).position, b = car.GetState(end).position;
    EXPECT_LT(Vector3::Distance(a, b), 1e-3);
    EXPECT_LT(std::fabs(Heading(car, end) - Heading(car, 0)), 1e-4);
}
// With cargo the body first sinks and pitches onto its new rest; after that it stays where it settled.
TEST_P(RestingCar, WithCargoStaysWhereItSettled) {
    CarScene scene(0.001, 5.0);
    Car& car = scene.AddCar();
    car.SetCargo(80, 0, 40, 100);
    car.SetABS(GetParam().abs);
    SteerFront(car, GetParam().steer);
    BrakeAll(car, GetParam().ratio);
    scene.Evaluate();
    EXPECT_LT(PlanDistance(car, 1.0, 5.0), 1e-3);
    EXPECT_LT(std::fabs(car.GetState(5.0).position.z - car.GetState(1.0).position.z), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(AbsSteerBrake, RestingCar,
                         ::testing::Values(RestCase{0, 0, 0}, RestCase{0, 0, 1}, RestCase{0, 0.2, 0},
                                           RestCase{0, 0.2, 1}, RestCase{1, 0, 0}, RestCase{1, 0, 1},
                                           RestCase{1, 0.2, 0}, RestCase{1, 0.2, 1}));

// The last key at which the car still moves, and the plan distance it covered until then.
double StoppingDistance(Car& car, CarScene& scene) {
    double step = scene.simulation->GetIntegrationStep();
    int last = scene.simulation->GetKey();
    for (int k = 1; k <= last; ++k) {
        if (Vector3::Length(car.GetState(k * step).linearVelocity) < 0.01) return PlanDistance(car, 0, k * step);
    }
    return -1;
}

struct StopCase {
    double v0, mu;
    uint8_t abs;
};
class LockedWheelStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(LockedWheelStop, StopsWithinThreePercentOfTheFrictionLaw) {
    auto [v0, mu, abs] = GetParam();
    double expected = v0 * v0 / (2 * mu * kGravity);  // the physics, not our code
    CarScene scene(0.002, v0 / (mu * kGravity) + 1.5);
    Car& car = scene.AddCar();
    car.SetAdhesion(mu);
    car.SetABS(abs);
    car.SetInitialLinearVelocity({v0, 0, 0});
    BrakeAll(car, 2.0);
    scene.Evaluate();
    double d = StoppingDistance(car, scene);
    ASSERT_GT(d, 0) << "the car did not stop";
    EXPECT_NEAR(d, expected, 0.03 * expected) << "v0 " << v0 << " mu " << mu << " abs " << int(abs);
}

std::vector<StopCase> StopCases() {
    std::vector<StopCase> cases;
    for (double v0 : {10.0, 20.0, 30.0})
        for (double mu : {0.3, 0.78, 1.0})
            for (uint8_t abs : {0, 1}) cases.push_back({v0, mu, abs});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(SpeedsAndFrictions, LockedWheelStop, ::testing::ValuesIn(StopCases()));

// A ratio below the adhesion on every wheel decelerates at ratio x g, whatever the load transfer.
class PartialBraking : public ::testing::TestWithParam<double> {};

TEST_P(PartialBraking, DeceleratesAtRatioTimesGravity) {
    double z = GetParam();
    CarScene scene(0.002, 2.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({25, 0, 0});
    BrakeAll(car, z);
    scene.Evaluate();
    // Measured after the pitch transient has settled.
    double v1 = car.GetState(0.5).linearVelocity.x, v2 = car.GetState(1.5).linearVelocity.x;
    double deceleration = (v1 - v2) / 1.0;
    EXPECT_NEAR(deceleration, z * kGravity, 0.02 * z * kGravity);
}
INSTANTIATE_TEST_SUITE_P(Ratios, PartialBraking, ::testing::Values(0.2, 0.5, 0.7));

// In drive mode the ratio drives: from standstill the car speeds up at ratio x g, forwards or backwards.
class Driving : public ::testing::TestWithParam<double> {};

TEST_P(Driving, AcceleratesAtRatioTimesGravity) {
    double z = GetParam();
    for (uint8_t backward : {0, 1}) {
        CarScene scene(0.002, 2.0);
        Car& car = scene.AddCar();
        SetWheelModes(car, 0, backward);
        BrakeAll(car, z);
        scene.Evaluate();
        double v1 = car.GetState(0.5).linearVelocity.x, v2 = car.GetState(1.5).linearVelocity.x;
        double expected = (backward ? -1 : 1) * z * kGravity;
        EXPECT_NEAR(v2 - v1, expected, 0.02 * std::fabs(expected)) << "backward " << int(backward);
    }
}
INSTANTIATE_TEST_SUITE_P(Ratios, Driving, ::testing::Values(0.1, 0.3));

// Released 2 cm above its rest height the body oscillates with the damped period of the suspension's
// rates per kg: omega0 = sqrt(k), zeta = c / (2 omega0), half period pi / (omega0 sqrt(1 - zeta^2)).
struct BounceCase {
    int suspension;
    double halfPeriod;
};
class Bounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, CrossesTheRestHeightEveryHalfDampedPeriod) {
    CarScene scene(0.001, 5.0);
    Car& car = scene.AddCar();
    car.SetSuspensionType(GetParam().suspension);
    double rest = car.GetCOGheight();
    car.SetInitialPosition({0, 0, rest + 0.02});
    scene.Evaluate();
    std::vector<double> crossings;
    double step = scene.simulation->GetIntegrationStep();
    double before = car.GetState(0).position.z - rest;
    for (int k = 1; k <= scene.simulation->GetKey() && crossings.size() < 3; ++k) {
        double now = car.GetState(k * step).position.z - rest;
        if ((before > 0) != (now > 0)) crossings.push_back((k - 1 + before / (before - now)) * step);
        before = now;
    }
    ASSERT_GE(crossings.size(), 3u);
    double expected = GetParam().halfPeriod;
    EXPECT_NEAR(crossings[1] - crossings[0], expected, 0.03 * expected);
    EXPECT_NEAR(crossings[2] - crossings[1], expected, 0.03 * expected);
    EXPECT_NEAR(car.GetState(5.0).position.z, rest, 1e-3);
}
INSTANTIATE_TEST_SUITE_P(SuspensionTypes, Bounce,
                         ::testing::Values(BounceCase{1, 0.365}, BounceCase{2, 0.436}, BounceCase{3, 0.479}));

// Least-squares circle through plan points (the algebraic fit): its radius.
double FittedRadius(const std::vector<Vector3>& points) {
    double mx = 0, my = 0;
    for (const Vector3& p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= points.size();
    my /= points.size();
    double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (const Vector3& p : points) {
        double u = p.x - mx, v = p.y - my;
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    double b1 = 0.5 * (suuu + suvv), b2 = 0.5 * (svvv + svuu);
    double det = suu * svv - suv * suv;
    double uc = (b1 * svv - b2 * suv) / det, vc = (suu * b2 - suv * b1) / det;
    return std::sqrt(uc * uc + vc * vc + (suu + svv) / points.size());
}

// Cornering stiffness proportional to the load makes the car steer neutrally: its centre of mass runs on
// the kinematic circle of the rear axle's centre, sqrt((L / tan d)^2 + l2^2) = 50.78 m.
TEST(SteadyCircle, CentreOfMassFollowsTheKinematicRadius) {
    double L = 2.54, l2 = 1.42, delta = 0.05;
    double expected = std::sqrt(std::pow(L / std::tan(delta), 2) + l2 * l2);
    ASSERT_NEAR(expected, 50.78, 0.01);
    CarScene scene(0.002, 20.0);
    Car& car = scene.AddCar();
    car.SetInitialLinearVelocity({10, 0, 0});
    SteerFront(car, delta);
    scene.Evaluate();
    std::vector<Vector3> path;
    for (double t = 4; t <= 20; t += 0.1) path.push_back(car.GetState(t).position);
    EXPECT_NEAR(FittedRadius(path), expected, 0.03 * expected);
}

}  // namespace
