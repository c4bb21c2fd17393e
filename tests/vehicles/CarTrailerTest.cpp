// Trailers and hitches: the leader relation and its cycles, placing a trailer on its leader, the hitch
// joints through the real step (the hitch point stays on the coupling point, the drawbar steers axle 1,
// the pair brakes as one mass), and a released hitch.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Constraint.h"

namespace {

constexpr double kTolerance = 1e-9;

// A tractor of the type at the origin and a trailer of the type 10 m behind it, both on the plane and
// both left where they are put when placed (no model to lay on the ground).
struct Coupled {
    Coupled(int tractorType, int trailerType, double step = 0.002, double maxTime = 6.0)
        : scene(step, maxTime), tractor(scene.AddCar()), trailer(scene.AddCar({-10, 0, 0})) {
        tractor.SetDefault(tractorType, 2);
        trailer.SetDefault(trailerType, 2);
        for (Car* car : {&tractor, &trailer}) {
            car->toPlane = 0;
            car->SetInitialPosition({car->GetInitialPosition().x, 0, car->GetCOGheight()});
        }
        trailer.SetLeader(&tractor);
    }
    void Place() { trailer.UpdateDependencies(&trailer, false, true); }
    CarScene scene;
    Car& tractor;
    Car& trailer;
};

double Distance(const Vector3& a, const Vector3& b) {
    return Vector3::Length(a - b);
}

TEST(Leader, ASecondCarIsNoLeaderOfItsOwnLeaderAndNotOfItself) {
    CarScene scene;
    Car& a = scene.AddCar();
    Car& b = scene.AddCar();
    b.SetLeader(&a);
    a.SetLeader(&b);
    EXPECT_EQ(a.GetLeader(), nullptr) << "no cycles";
    EXPECT_EQ(b.GetLeader(), &a);
    EXPECT_EQ(a.GetTrailer(), &b);
    b.SetLeader(&b);
    EXPECT_EQ(b.GetLeader(), nullptr) << "a car as its own leader uncouples";
}

// A disabled car hides from GetLeader; the cycle through it is refused all the same, so enabling it again
// cannot make IsLeader or the placing recurse forever.
TEST(Leader, ACycleThroughADisabledCarIsRefused) {
    CarScene scene;
    Car& a = scene.AddCar();
    Car& b = scene.AddCar();
    a.SetLeader(&b);
    a.SetDisabled(true);
    b.SetLeader(&a);
    a.SetDisabled(false);
    EXPECT_EQ(b.GetLeader(), nullptr);
    EXPECT_EQ(a.GetLeader(), &b);
    EXPECT_FALSE(b.IsLeader(&a));
    EXPECT_TRUE(a.IsLeader(&b));
    a.UpdateDependencies(&a, true, true);
    b.UpdateDependencies(&b, true, true);
}

TEST(Leader, ADisabledLeaderIsNone) {
    Coupled c(0, 3);
    c.tractor.SetDisabled(true);
    EXPECT_EQ(c.trailer.GetLeader(), nullptr);
    EXPECT_EQ(c.tractor.GetTrailer(), nullptr);
    Array<Constraint> pool;
    c.trailer.AddConstraints(pool);
    EXPECT_EQ(pool.Count(), 0) << "no joint to a disabled leader";
}

TEST(Leader, OnlyASemiTrailerIsKeptFromCollidingWithItsLeader) {
    Coupled semi(5, 2);
    EXPECT_TRUE(semi.scene.simulation->IsNoCollisionPair(&semi.trailer, &semi.tractor));
    Car& other = semi.scene.AddCar({20, 0, 0});
    semi.trailer.SetLeader(&other);
    EXPECT_FALSE(semi.scene.simulation->IsNoCollisionPair(&semi.trailer, &semi.tractor)) << "the old pair goes";
    Coupled centreAxle(0, 3);
    EXPECT_FALSE(centreAxle.scene.simulation->IsNoCollisionPair(&centreAxle.trailer, &centreAxle.tractor));
}

// A leader that leaves the scene is no longer stepped: a trailer still coupled to it would hang on a
// point that never moves.
TEST(Leader, ALeaderRemovedFromTheSceneUncouplesItsTrailer) {
    Coupled c(0, 3);
    const Body* tractor = &c.tractor;
    ASSERT_TRUE(c.scene.simulation->RemoveBody(&c.tractor));
    EXPECT_FALSE(c.trailer.IsCoupledTo(tractor));
    EXPECT_EQ(c.trailer.GetLeader(), nullptr);
}

// The semi-trailer's hitch lies 4.0 m ahead of its reference point, 0.8 m above the ground, and meets
// the tractor 1.0 m in front of the tractor's rear end (x1 + overhang - length = 1.76 + 2.23 - 7.68).
TEST(Placing, ASemiTrailerOnATractorCouplesInFrontOfTheTractorsRearEnd) {
    Coupled c(5, 2);
    c.tractor.SetInitialLinearVelocity({8, 0, 0});
    c.Place();
    Vector3 tractorAt = c.tractor.GetInitialPosition();
    Vector3 coupling = c.trailer.GetCouplingPoint(0);
    Vector3 hitch = c.trailer.GetHitchPoint(0);
    EXPECT_NEAR(coupling.x - tractorAt.x, 1.76 + 2.23 - 7.68 + 1.0, kTolerance);
    EXPECT_NEAR(coupling.z, 0.8, kTolerance);
    EXPECT_NEAR(hitch.x, coupling.x, kTolerance);
    EXPECT_NEAR(hitch.y, coupling.y, kTolerance);
    EXPECT_NEAR(hitch.z, 0.8, kTolerance);
    EXPECT_NEAR(hitch.x - c.trailer.GetInitialPosition().x, 4.0, kTolerance);
    EXPECT_NEAR(c.trailer.GetInitialLinearVelocity().x, 8, kTolerance) << "the leader's speed";
}

TEST(Placing, ASteeredTrailerTurnsItsDrawbarTowardsTheCouplingPoint) {
    Coupled c(0, 4);
    c.trailer.SetInitialPosition({-8, 0.6, c.trailer.GetCOGheight()});
    c.Place();
    EXPECT_NE(c.trailer.GetSteeredTrailerInitialAngle(), 0);
    Vector3 hitch = c.trailer.GetHitchPoint(0, c.trailer.GetSteeredTrailerInitialAngle());
    Vector3 coupling = c.trailer.GetCouplingPoint(0);
    EXPECT_NEAR(hitch.x, coupling.x, 1e-9);
    EXPECT_NEAR(hitch.y, coupling.y, 1e-9);
}

// A coupled pair driving a gentle curve at 10 m/s for 6 s.
struct CurveCase {
    const char* name;
    int trailerType;
};
class HitchOnACurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(HitchOnACurve, KeepsTheHitchPointOnTheCouplingPoint) {
    Coupled c(0, GetParam().trailerType);
    c.tractor.SetInitialLinearVelocity({10, 0, 0});
    SteerFront(c.tractor, 0.05);
    c.Place();
    c.scene.Evaluate();
    ASSERT_NEAR(c.scene.simulation->GetTime(), 6.0, 1e-9);
    double worst = 0;
    for (int k = 1; k <= 60; ++k) {
        double t = 0.1 * k;
        worst = std::max(worst, Distance(c.trailer.GetHitchPoint(t), c.trailer.GetCouplingPoint(t)));
    }
    EXPECT_LT(worst, 0.01) << GetParam().name << ": the largest gap between hitch and coupling point";
    EXPECT_GT(std::fabs(Heading(c.trailer, 6.0)), 0.5) << "the trailer followed the curve";
}

INSTANTIATE_TEST_SUITE_P(Types, HitchOnACurve,
                         ::testing::Values(CurveCase{"centre-axle trailer", 3}, CurveCase{"steered trailer", 4}),
                         [](const auto& info) { return std::string(info.param.trailerType == 3 ? "Type3" : "Type4"); });

TEST(SteeredTrailer, AxleOneFollowsTheDrawbarsYaw) {
    Coupled c(0, 4);
    c.tractor.SetInitialLinearVelocity({10, 0, 0});
    SteerFront(c.tractor, 0.05);
    c.Place();
    c.scene.Evaluate();
    const Body& drawbar = *c.trailer.GetDrawbar();
    double largest = 0;
    for (int k = 1; k <= 60; ++k) {
        double t = 0.1 * k;
        Quaternion relative =
            drawbar.GetState(t).orientation * Quaternion::Conjugate(c.trailer.GetState(t).orientation);
        double yaw = Quaternion::ToEuler(relative).z;
        EXPECT_NEAR(c.trailer.GetAxleSteering(1, t), yaw, 1e-9) << "t " << t;
        largest = std::max(largest, std::fabs(yaw));
    }
    EXPECT_GT(largest, 0.01) << "the drawbar turned in the curve";
}

// The tractor brakes at 0.5 g; the free-rolling trailer is pushed along, so the pair decelerates at
// 0.5 g times the tractor's share of the mass.
TEST(Braking, ATractorWithAFreeRollingTrailerDeceleratesByItsShareOfTheMass) {
    Coupled c(0, 3, 0.002, 3.0);
    c.tractor.SetInitialLinearVelocity({20, 0, 0});
    BrakeAll(c.tractor, 0.5);
    c.Place();
    c.scene.Evaluate();
    double mT = c.tractor.GetMassTotal(), mTr = c.trailer.GetMassTotal();
    double expected = 0.5 * kGravity * mT / (mT + mTr);
    double measured = c.tractor.GetState(1.0).linearVelocity.x - c.tractor.GetState(2.5).linearVelocity.x;
    EXPECT_NEAR(measured / 1.5, expected, 0.03 * expected);
}

TEST(ReleasedHitch, GivesNoJointAndLetsThePairCollide) {
    Coupled c(5, 2);
    c.Place();
    Array<Constraint> pool;
    c.trailer.AddConstraints(pool);
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool[0].type, kConstraintTwoAxisJoint);
    FirstItem(c.trailer).hitch = 1;
    c.scene.StepOnce();
    EXPECT_TRUE(c.trailer.IsHitchReleased());
    pool.SetSize(0);
    c.trailer.AddConstraints(pool);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_FALSE(c.scene.simulation->IsNoCollisionPair(&c.trailer, &c.tractor));
    EXPECT_FALSE(c.scene.simulation->IsNoCollisionPair(&c.tractor, &c.trailer));
}

class ResetOfAPair : public ::testing::TestWithParam<bool> {};

TEST_P(ResetOfAPair, ResettingEitherCarResetsBoth) {
    Coupled c(0, 3, 0.005, 2.0);
    c.scene.simulation->SetIncremental(true);
    c.tractor.SetInitialLinearVelocity({10, 0, 0});
    c.Place();
    c.scene.Evaluate();
    ASSERT_GT(c.tractor.validUntil, 1.5);
    ASSERT_GT(c.trailer.validUntil, 1.5);
    Car& first = GetParam() ? c.tractor : c.trailer;
    EXPECT_TRUE(c.scene.simulation->ResetBody(&first, 1.0));
    EXPECT_LE(c.tractor.validUntil, 1.0);
    EXPECT_LE(c.trailer.validUntil, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Either, ResetOfAPair, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Tractor" : "Trailer"); });

// A coupled trailer is picked as a whole (code 1 wherever the ray hits it), except a steered trailer,
// which is picked like any body.
class TrailerPick : public ::testing::TestWithParam<int> {};

TEST_P(TrailerPick, HitsATrailerAsAWholeUnlessItIsSteered) {
    Coupled c(0, GetParam(), 0.005, 0.1);
    RefPtr<Surface> box(CreateBoxSurface(1, 1, 1, 1, 1, 1, false, nullptr));
    c.trailer.SetSurface(box.Get(), 0.5, 10, nullptr);
    c.Place();
    c.scene.Evaluate();
    c.scene.simulation->SetSelectedKey(1);
    Vector3 middle = c.trailer.GetState(0.005).position;
    int expected = GetParam() == 4 ? 0 : 1;
    EXPECT_EQ(c.scene.simulation->HitBody(middle + Vector3{0, 0, 10}, {0, 0, -1}, &c.trailer), expected);
    c.trailer.SetLeader(nullptr);
    EXPECT_EQ(c.scene.simulation->HitBody(middle + Vector3{0, 0, 10}, {0, 0, -1}, &c.trailer), 0)
        << "uncoupled, the middle of the car";
}

INSTANTIATE_TEST_SUITE_P(Types, TrailerPick, ::testing::Values(2, 3, 4));

}  // namespace
