// Cars on built ground: the wheels meet the ground body's collision mesh, so a friction polygon sets the
// tyres' adhesion and a slope pulls a free-rolling car down at g sin(psi) while a braked one holds.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "tests/scene/TerrainScene.h"

namespace {

// The ground body as sim_New makes it, filled by the build.
void BuildGround(Simulation& simulation) {
    simulation.AddGroundBody();
    simulation.Scene().terrain.Get()->Build();
}

// The last key at which the car still moves, and the plan distance it covered until then.
double StoppingDistance(Car& car, CarScene& scene) {
    const double step = scene.simulation->GetIntegrationStep();
    for (int k = 1; k <= scene.simulation->GetKey(); ++k)
        if (Vector3::Length(car.GetState(k * step).linearVelocity) < 0.01) return PlanDistance(car, 0, k * step);
    return -1;
}

class LockedWheelsOnAFrictionPatch : public ::testing::TestWithParam<double> {};

TEST_P(LockedWheelsOnAFrictionPatch, StopAsThePatchsFrictionLawSays) {
    const double mu = GetParam(), v0 = 15;
    const double expected = v0 * v0 / (2 * mu * kGravity);  // the physics, not our code
    CarScene scene(0.002, v0 / (mu * kGravity) + 1.5);
    Poly& patch = AddGroundRectangle(*scene.simulation, {-20, -20}, {100, 20});
    patch.frictionOn = 1;
    patch.mu = mu;
    BuildGround(*scene.simulation);
    Car& car = scene.AddCar();
    car.SetAdhesion(0.78);  // the tyres' own value, which the patch replaces
    car.SetInitialLinearVelocity({v0, 0, 0});
    BrakeAll(car, 2.0);
    scene.Evaluate();
    const double d = StoppingDistance(car, scene);
    ASSERT_GT(d, 0) << "the car did not stop";
    EXPECT_NEAR(d, expected, 0.03 * expected) << "mu " << mu;
}

INSTANTIATE_TEST_SUITE_P(Frictions, LockedWheelsOnAFrictionPatch, ::testing::Values(0.3, 1.0));

TEST(CarOnASlope, RollsDownAtGravityTimesTheSineWhenFreeAndHoldsWhenBraked) {
    const double psi = 0.1;
    for (bool braked : {false, true}) {
        CarScene scene(0.001, 4.0);
        // Rising along +x from height 0 at x = -100.
        AddGroundRectangle(*scene.simulation, {-100, -30}, {100, 30}).SetSlopeParams(true, 0, psi, 0);
        BuildGround(*scene.simulation);
        Car& car = scene.AddCar();
        const double ground = (0 + 100) * std::tan(psi);
        car.SetInitialPosition({0, 0, ground + car.GetCOGheight() / std::cos(psi)});
        car.SetInitialRotation({0, -psi, 0});
        if (braked) BrakeAll(car, 2.0);
        scene.Evaluate();
        const Vector3 v1 = car.GetState(1.0).linearVelocity, v3 = car.GetState(3.0).linearVelocity;
        if (braked) {
            EXPECT_LT(Vector3::Length(v3), 0.05) << "tan psi is below the adhesion";
        } else {
            const double along = (Vector3::Length(v3) - Vector3::Length(v1)) / 2.0;
            EXPECT_NEAR(along, kGravity * std::sin(psi), 0.05 * kGravity * std::sin(psi));
            EXPECT_LT(v3.x, 0) << "downhill, towards -x";
            EXPECT_NEAR(v3.z / v3.x, std::tan(psi), 0.01) << "along the slope";
        }
    }
}

}  // namespace
