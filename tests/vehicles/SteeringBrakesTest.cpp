// Steering by the Ackermann rule and back, and the brake characteristic's ratios.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"

namespace {

// The steer in effect now, as opposed to initialSteer. The last argument of SetSteering chooses
// between them: false sets this one, true the initial one.
double Steer(const Car& car, int wheel) {
    return car.GetWheel(wheel)->steer;
}

TEST(Ackermann, InnerFrontWheelTurnsMore) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetSteering(0.1, -1, false);
    // The angle set belongs to the middle of the axle. With wheelbase 2.54 and half track 0.735
    // the turning radius there is 2.54 / tan(0.1) = 25.32; the left wheel is on the inside at
    // 24.58, giving 0.1030, and the right one at 26.05, giving 0.0972.
    EXPECT_NEAR(Steer(car, 0), std::atan(2.54 / (2.54 / std::tan(0.1) - 0.735)), 1e-12);
    EXPECT_NEAR(Steer(car, 0), 0.1030, 5e-5);
    EXPECT_NEAR(Steer(car, 1), 0.0972, 5e-5);
    EXPECT_EQ(Steer(car, 2), 0);
    EXPECT_EQ(Steer(car, 3), 0);
    EXPECT_EQ(car.GetWheel(0)->initialSteer, 0);
}

// The angle set for the car and the initial steer expected of the left and right front wheels.
struct SteerCase {
    double angle;
    double left, right;
};
class SteeringAngles : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteeringAngles, GiveTheWheelAngles) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetSteering(GetParam().angle, -1, true);
    EXPECT_NEAR(car.GetWheel(0)->initialSteer, GetParam().left, 5e-5);
    EXPECT_NEAR(car.GetWheel(1)->initialSteer, GetParam().right, 5e-5);
    EXPECT_EQ(car.GetWheel(0)->steer, 0);
}
// A whole turn is dropped, so 2 pi + 0.1 gives the same as 0.1. A negative angle swaps the sides:
// the right wheel is then the inner one and turns more.
INSTANTIATE_TEST_SUITE_P(Angles, SteeringAngles,
                         ::testing::Values(SteerCase{0, 0, 0}, SteerCase{2 * M_PI + 0.1, 0.1030, 0.0972},
                                           SteerCase{-0.1, -0.0972, -0.1030}));

TEST(Steering, OneAxleAtATime) {
    CarScene scene;
    Car& car = scene.AddCar();
    // Axles count from 1 here, while wheels count from 0. The rear axle turns as a whole, with the
    // same angle on both wheels.
    car.SetSteering(0.1, 2, false);
    EXPECT_EQ(Steer(car, 2), 0.1);
    EXPECT_EQ(Steer(car, 3), 0.1);
    EXPECT_EQ(Steer(car, 0), 0);
    // Axle 1 alone still follows the Ackermann rule, so its wheels end on either side of 0.05, and
    // the rear axle keeps its 0.1.
    car.SetSteering(0.05, 1, false);
    EXPECT_GT(Steer(car, 0), 0.05);
    EXPECT_LT(Steer(car, 1), 0.05);
    EXPECT_EQ(Steer(car, 2), 0.1);
}

TEST(Steering, WithoutRearWheelsOnlyWholeAxlesTurn) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAxleBase(1, 5.0);  // both axles ahead of the reference point
    car.SetSteering(0.1, -1, false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Steer(car, i), 0);
    car.SetSteering(0.1, 2, false);
    EXPECT_EQ(Steer(car, 2), 0.1);
}

TEST(Steering, SteeredTrailerTurnsItsFirstAxleAboutItsCentre) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetDefault(4, 2);
    car.SetSteering(0.2, -1, false);
    EXPECT_EQ(Steer(car, 0), 0.2);
    EXPECT_EQ(Steer(car, 1), 0.2);
    // The axle turns as one piece about its centre, so its wheels also move. The point (0, y)
    // turned by 0.2 goes to (-y sin 0.2, y cos 0.2), and the offset is the difference: for y = 1
    // about (-0.199, -0.020).
    double y = car.GetWheel(0)->mountPoint.y;
    EXPECT_NEAR(car.GetWheel(0)->mountOffset.x, y * std::sin(-0.2), 1e-12);
    EXPECT_NEAR(car.GetWheel(0)->mountOffset.y, y * std::cos(-0.2) - y, 1e-12);
    EXPECT_NEAR(car.GetAxleSteering(1, -1.7e308), 0.2, 1e-12);
}

class SteeringReadBack : public ::testing::TestWithParam<double> {};

// The two front wheels hold different angles, so reading back has to undo the Ackermann rule to
// return the one angle that was set.
TEST_P(SteeringReadBack, GivesTheAngleSet) {
    CarScene scene(0.005, 0.1);
    Car& car = scene.AddCar();
    SteerFront(car, GetParam());
    scene.StepOnce();
    double t = scene.simulation->GetTime();
    EXPECT_NEAR(car.GetSteering(t), GetParam(), 1e-12);
    EXPECT_NEAR(car.GetAxleSteering(2, t), 0, 1e-15);
}
INSTANTIATE_TEST_SUITE_P(Angles, SteeringReadBack, ::testing::Values(0.1, -0.1, 0.3, 0.01));

TEST(BrakeCharacteristic, TypeZeroSlopes) {
    CarScene scene;
    Car& car = scene.AddCar();
    EXPECT_NEAR(car.GetBrakeKnee(), 0.5, 1e-15);
    EXPECT_NEAR(car.GetBrakeSlope1(), 0.33465, 5e-6);
    EXPECT_NEAR(car.GetBrakeSlope2(), 0.12205, 5e-6);
}

// The deceleration z as a fraction of gravity, the adhesion mu, and the brake ratios expected on
// the front and rear wheels.
struct RatioCase {
    double z, mu;
    double front, rear;
};
class CharacteristicRatios : public ::testing::TestWithParam<RatioCase> {};

TEST_P(CharacteristicRatios, SplitTheBrakingOverTheAxles) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAdhesion(GetParam().mu);
    car.SetBrakeCharacteristic(1);
    double ratios[10];
    // Fills all ten entries with a value no ratio takes, so the check of entry 4 shows that a
    // two-axle car writes only its four wheels.
    for (double& r : ratios) r = -1;
    car.SetAcceleration(GetParam().z * kGravity, ratios);
    EXPECT_NEAR(ratios[0], GetParam().front, 5e-5);
    EXPECT_NEAR(ratios[1], GetParam().front, 5e-5);
    EXPECT_NEAR(ratios[2], GetParam().rear, 5e-5);
    EXPECT_NEAR(ratios[3], GetParam().rear, 5e-5);
    EXPECT_EQ(ratios[4], -1);
}
// The second case asks for 0.9 on an adhesion of 0.78. The ratios then exceed 1 and are not cut
// off.
INSTANTIATE_TEST_SUITE_P(Decelerations, CharacteristicRatios,
                         ::testing::Values(RatioCase{0.5, 0.78, 0.59507, 0.37946},
                                           RatioCase{0.9, 0.78, 2.62562, 1.05214}));

TEST(BrakeRatios, EqualWithoutTheCharacteristic) {
    CarScene scene;
    Car& car = scene.AddCar();
    double ratios[10] = {};
    car.SetAcceleration(3.0, ratios);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ratios[i], 3.0 / kGravity, 1e-15);
    // A negative value is no braking, so every ratio is 0.
    car.SetAcceleration(-2.0, ratios);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ratios[i], 0);
    car.SetBrakeCharacteristic(1);
    // With three axles the characteristic has no effect even when switched on, and all six wheels
    // get the same ratio again, about 0.306.
    car.SetAxleCount(3);
    car.SetAcceleration(3.0, ratios);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ratios[i], 3.0 / kGravity, 1e-15);
    EXPECT_NEAR(car.IdealRearBraking(0.4), 0.2, 1e-15);
    car.SetAcceleration(3.0, nullptr);
}

TEST(BrakeRatios, FullRatiosDecelerateAtTheAdhesion) {
    CarScene scene;
    Car& car = scene.AddCar();
    double ratios[10];
    for (double& r : ratios) r = 1.0;
    // Ratios of 1 use the full adhesion: 0.78 x 9.80665 = 7.65 m/s2.
    EXPECT_NEAR(car.GetDeceleration(ratios), 0.78 * kGravity, 1e-9);
    EXPECT_EQ(car.GetDeceleration(nullptr), 0);
}

}  // namespace
