// Impulse and EES: the collision impulse against the laws of a central impact, restitution at the contact
// point, the friction cone, and the split of the lost energy into energy equivalent speeds.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/BoxBodies.h"
#include "simulation/Impulse.h"
#include "support/TestClock.h"
#include "support/GeometryExpect.h"

namespace {

const Vector3 kCube{2, 2, 2};

Vector3 RelativePointVelocity(const Body& a, const Body& b, const Vector3& p) {
    return a.GetPointVelocity(p) - b.GetPointVelocity(p);
}

// Two cubes of edge 2 on the x axis, A at the origin moving at +v, B at x = 1.9 at rest: their boxes
// overlap in x in [0.9, 1.0]. The contact lies on the line of centres at x = contactX.
struct CentralCase {
    double e, massA, massB, v, contactX;
};

class CentralImpact : public ::testing::TestWithParam<CentralCase> {
protected:
    TestClock clock;
    RefPtr<Body> a{new Body(&clock)};
    RefPtr<Body> b{new Body(&clock)};
};

TEST_P(CentralImpact, ObeysTheLawsOfAStraightImpactAndSplitsTheLostEnergyByCrushDepth) {
    auto [e, massA, massB, v, contactX] = GetParam();
    MakeBox(*a, kCube, massA, {0, 0, 0}, {v, 0, 0});
    MakeBox(*b, kCube, massB, {1.9, 0, 0});
    Vector3 p(contactX, 0, 0);
    double mu = massA * massB / (massA + massB);  // reduced mass
    double energyBefore = KineticEnergy(*a) + KineticEnergy(*b);
    Vector3 momentumBefore = Momentum(*a) + Momentum(*b);

    EEScontact c(a.Get(), b.Get(), 0.1, 0.07, -1);
    c.position = p;
    c.planeNormal = {1, 0, 0};
    c.impulse = ComputeImpulse(*a, b.Get(), p, c.planeNormal, e, 0.5, &c.stickImpulse, true);
    ASSERT_TRUE(EvaluateEES(c, 0, false, false));

    // Impulse (1 + e) mu v_rel on A, against its motion; the sticking impulse is the plastic one times 1 + e.
    ExpectVectorNear(c.impulse, {-(1 + e) * mu * v, 0, 0}, 1e-9);
    ExpectVectorNear(c.stickImpulse, c.impulse, 1e-9);
    // Velocity changes J / m each, momentum kept, the approach speed reversed times e.
    ExpectVectorNear(c.stateA.velocityAfter - c.stateA.velocityBefore, c.impulse / massA, 1e-9);
    ExpectVectorNear(c.stateB.velocityAfter - c.stateB.velocityBefore, -c.impulse / massB, 1e-9);
    ExpectVectorNear(Momentum(*a) + Momentum(*b), momentumBefore, 1e-9);
    ExpectVectorNear(c.deltaVelocity, {-e * v, 0, 0}, 1e-9);
    ExpectVectorNear(a->angularVelocity, {}, 1e-12);

    // Energy lost 1/2 mu (1 - e^2) v^2.
    double lost = energyBefore - (KineticEnergy(*a) + KineticEnergy(*b));
    EXPECT_NEAR(lost, 0.5 * mu * (1 - e * e) * v * v, 1e-6);

    // The contact point lies 1.0 - x inside A and x - 0.9 inside B along the normal.
    EXPECT_NEAR(c.stateA.crushDepth, 1.0 - contactX, 1e-5);
    EXPECT_NEAR(c.stateB.crushDepth, contactX - 0.9, 1e-5);
    // EES: the shares 1/2 m ees^2 add up to the lost energy and stand as the crush depths.
    double shareA = 0.5 * massA * c.stateA.ees * c.stateA.ees;
    double shareB = 0.5 * massB * c.stateB.ees * c.stateB.ees;
    EXPECT_NEAR(shareA + shareB, lost, 1e-6 * (1 + lost));
    EXPECT_NEAR(shareA / shareB, c.stateA.crushDepth / c.stateB.crushDepth, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Restitutions, CentralImpact,
    ::testing::Values(CentralCase{0.0, 1200, 1200, 10, 0.95}, CentralCase{0.1, 1200, 1200, 10, 0.95},
                      CentralCase{0.5, 1200, 1200, 10, 0.95}, CentralCase{0.0, 1500, 900, 14, 0.97},
                      CentralCase{0.1, 1500, 900, 14, 0.93}, CentralCase{0.5, 800, 2400, 7, 0.91}));

TEST(Impulse, EqualMassesAndEqualCrushGiveEqualEESOfTheirShareOfTheLostEnergy) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    MakeBox(*a, kCube, 1000, {0, 0, 0}, {10, 0, 0});
    MakeBox(*b, kCube, 1000, {1.9, 0, 0});
    EEScontact c(a.Get(), b.Get(), 0.1, 0.1, -1);
    c.position = {0.95, 0, 0};
    c.planeNormal = {-1, 0, 0};  // either sign of the plane gives the same depths
    c.impulse = ComputeImpulse(*a, b.Get(), c.position, c.planeNormal, 0, 0.5, nullptr, true);
    ASSERT_TRUE(EvaluateEES(c, 0, false, false));
    // Plastic impact of equal masses at 10 m/s: 25 kJ lost, sqrt(25000 / 1000) = 5 m/s each.
    EXPECT_NEAR(c.stateA.ees, 5, 1e-3);
    EXPECT_NEAR(c.stateB.ees, 5, 1e-3);
}

// An eccentric hit: A's centre lies off the line of the normal through the point, so the point's
// normal speed obeys Newton's law of restitution, while momentum and angular momentum are kept.
TEST(Impulse, AnEccentricFrictionlessHitReversesTheNormalSpeedAtThePointTimesTheRestitution) {
    for (double e : {0.0, 0.3, 1.0}) {
        TestClock clock;
        RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
        MakeBox(*a, {4, 2, 1.5}, 1300, {0, 0.6, 0}, {12, 0, 0}, {0, 0, 0.4});
        MakeBox(*b, {4, 2, 1.5}, 1100, {3.9, -0.5, 0}, {-2, 0, 0});
        Vector3 p(1.95, 0.2, 0), n(1, 0, 0);
        double before = Vector3::Dot(RelativePointVelocity(*a, *b, p), n);
        Vector3 momentum = Momentum(*a) + Momentum(*b);
        Vector3 angular = AngularMomentumAboutOrigin(*a) + AngularMomentumAboutOrigin(*b);
        double energy = KineticEnergy(*a) + KineticEnergy(*b);
        Vector3 j = ComputeImpulse(*a, b.Get(), p, n, e, 0, nullptr, true);
        EXPECT_NEAR(j.y, 0, 1e-9) << "mu = 0 keeps the impulse on the normal";
        EXPECT_NEAR(j.z, 0, 1e-9);
        a->ApplyImpulse(j, p);
        b->ApplyImpulse(-j, p);
        EXPECT_NEAR(Vector3::Dot(RelativePointVelocity(*a, *b, p), n), -e * before, 1e-9) << "e = " << e;
        ExpectVectorNear(Momentum(*a) + Momentum(*b), momentum, 1e-8);
        ExpectVectorNear(AngularMomentumAboutOrigin(*a) + AngularMomentumAboutOrigin(*b), angular, 1e-7);
        double after = KineticEnergy(*a) + KineticEnergy(*b);
        if (e == 1) {
            EXPECT_NEAR(after, energy, 1e-9 * energy) << "a perfectly elastic hit loses nothing";
        } else {
            EXPECT_LT(after, energy);
        }
    }
}

struct ObliqueCase {
    double mu, e;
};

class ObliqueImpact : public ::testing::TestWithParam<ObliqueCase> {};

// A hits B at 30 degrees off the normal; the impulse on A lies in the friction cone around the normal
// that points into A, and the energy never grows.
TEST_P(ObliqueImpact, KeepsTheImpulseInsideTheFrictionCone) {
    auto [mu, e] = GetParam();
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    MakeBox(*a, {4, 2, 1.5}, 1400, {0, 0, 0}, {10 * std::cos(0.5236), 10 * std::sin(0.5236), 0});
    MakeBox(*b, {4, 2, 1.5}, 1000, {3.9, 0.3, 0});
    Vector3 p(1.95, 0.1, 0), n(-1, 0, 0);  // points from the contact into A
    double energy = KineticEnergy(*a) + KineticEnergy(*b);
    Vector3 j = ComputeImpulse(*a, b.Get(), p, n, e, mu, nullptr, true);
    double normal = Vector3::Dot(j, n);
    double tangential = Vector3::Length(j - n * normal);
    EXPECT_GT(normal, 0) << "the impulse pushes A away from B";
    EXPECT_LE(tangential, mu * normal * (1 + 1e-9));
    a->ApplyImpulse(j, p);
    b->ApplyImpulse(-j, p);
    EXPECT_LE(KineticEnergy(*a) + KineticEnergy(*b), energy * (1 + 1e-12));
    EXPECT_LE(Vector3::Dot(RelativePointVelocity(*a, *b, p), -n), 1e-9) << "the bodies no longer approach";
}

INSTANTIATE_TEST_SUITE_P(Frictions, ObliqueImpact,
                         ::testing::Values(ObliqueCase{0.0, 0.1}, ObliqueCase{0.1, 0.1},
                                           ObliqueCase{0.3, 0.0}, ObliqueCase{0.3, 0.5},
                                           ObliqueCase{1.0, 0.1}, ObliqueCase{5.0, 0.0}));

TEST(Impulse, WithLowFrictionTheImpulseLiesOnTheConeAndTheBodiesSlide) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    MakeBox(*a, {4, 2, 1.5}, 1400, {0, 0, 0}, {8, 6, 0});
    MakeBox(*b, {4, 2, 1.5}, 1000, {3.9, 0.3, 0});
    Vector3 p(1.95, 0.1, 0), n(-1, 0, 0);
    Vector3 j = ComputeImpulse(*a, b.Get(), p, n, 0, 0.2, nullptr, true);
    double normal = Vector3::Dot(j, n);
    EXPECT_NEAR(Vector3::Length(j - n * normal), 0.2 * normal, 1e-9 * normal);
    a->ApplyImpulse(j, p);
    b->ApplyImpulse(-j, p);
    Vector3 after = RelativePointVelocity(*a, *b, p);
    EXPECT_NEAR(after.x, 0, 1e-9) << "plastic in the normal direction";
    EXPECT_GT(std::fabs(after.y), 0.1) << "still sliding along the plane";
}

// With friction enough for sticking the impulse is (1 + e) K^-1 u: the whole relative velocity at the
// point, tangential part included, becomes -e times what it was; with e = 0 the points stick.
TEST(Impulse, WithEnoughFrictionTheContactPointsStick) {
    for (double e : {0.0, 0.2}) {
        TestClock clock;
        RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
        MakeBox(*a, {4, 2, 1.5}, 1400, {0, 0, 0}, {10, 3, 0}, {0, 0, 0.5});
        MakeBox(*b, {4, 2, 1.5}, 1000, {3.9, 0.3, 0}, {0, -1, 0});
        Vector3 p(1.95, 0.1, 0.2), n(-1, 0, 0);
        Vector3 before = RelativePointVelocity(*a, *b, p);
        Vector3 stick;
        Vector3 j = ComputeImpulse(*a, b.Get(), p, n, e, 20, &stick, true);
        ExpectVectorNear(j, stick, 1e-9);
        a->ApplyImpulse(j, p);
        b->ApplyImpulse(-j, p);
        ExpectVectorNear(RelativePointVelocity(*a, *b, p), before * -e, 1e-9);
    }
}

TEST(Impulse, AgainstTheWorldOnlyTheBodysOwnMassCounts) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock));
    MakeBox(*a, kCube, 900, {0, 0, 0}, {-6, 0, 0});
    Vector3 j = ComputeImpulse(*a, nullptr, {-1, 0, 0}, {1, 0, 0}, 0.25, 0.5, nullptr, true);
    ExpectVectorNear(j, {1.25 * 900 * 6, 0, 0}, 1e-9);
}

TEST(Impulse, GivesNothingWithoutMassWithoutMotionOrForBodiesMovingApart) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    Vector3 p(0.95, 0, 0), n(1, 0, 0);
    MakeBox(*a, kCube, 1000, {0, 0, 0}, {5, 0, 0});
    MakeBox(*b, kCube, 0, {1.9, 0, 0});
    ExpectVectorNear(ComputeImpulse(*a, b.Get(), p, n, 0.1, 0.5, nullptr, true), {}, 0);
    MakeBox(*b, kCube, -3, {1.9, 0, 0});
    ExpectVectorNear(ComputeImpulse(*a, b.Get(), p, n, 0.1, 0.5, nullptr, true), {}, 0);
    MakeBox(*b, kCube, 1000, {1.9, 0, 0}, {5, 0, 0});
    ExpectVectorNear(ComputeImpulse(*a, b.Get(), p, n, 0.1, 0.5, nullptr, true), {}, 0);
    MakeBox(*a, kCube, 1000, {0, 0, 0}, {-5, 0, 0});
    MakeBox(*b, kCube, 1000, {1.9, 0, 0}, {0, 0, 0});
    ExpectVectorNear(ComputeImpulse(*a, b.Get(), p, n, 0.1, 0.5, nullptr, true), {}, 0);  // moving apart
}

TEST(Impulse, AZeroNormalTakesTheStickingDirection) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    MakeBox(*a, kCube, 1000, {0, 0, 0}, {4, 0, 0});
    MakeBox(*b, kCube, 1000, {1.9, 0, 0});
    ExpectVectorNear(ComputeImpulse(*a, b.Get(), {0.95, 0, 0}, {}, 0, 0.5, nullptr, true), {-2000, 0, 0},
                     1e-9);
}

class EESLimit : public ::testing::Test {
protected:
    void SetUp() override {
        MakeBox(*a, kCube, 1000, {0, 0, 0}, {10, 0, 0});
        MakeBox(*b, kCube, 1000, {1.9, 0, 0});
        c.position = {0.95, 0, 0};
        c.planeNormal = {1, 0, 0};
        c.impulse = ComputeImpulse(*a, b.Get(), c.position, c.planeNormal, 0, 0.5, nullptr, true);
    }
    TestClock clock;
    RefPtr<Body> a{new Body(&clock)};
    RefPtr<Body> b{new Body(&clock)};
    EEScontact c{a.Get(), b.Get(), 0.1, 0.1, -1};
};

// The impact gives both bodies an EES of 5 m/s.
TEST_F(EESLimit, RejectsAContactWhoseEESAreBothBelowItAndLeavesTheVelocities) {
    EXPECT_FALSE(EvaluateEES(c, 5.5, false, false));
    ExpectVectorNear(a->linearVelocity, {10, 0, 0}, 0);
    ExpectVectorNear(b->linearVelocity, {}, 0);
}

TEST_F(EESLimit, KeepsAContactAboveItAndAppliesTheImpulse) {
    EXPECT_TRUE(EvaluateEES(c, 4.5, false, false));
    ExpectVectorNear(a->linearVelocity, {5, 0, 0}, 1e-9);
    ExpectVectorNear(b->linearVelocity, {5, 0, 0}, 1e-9);
}

TEST_F(EESLimit, AManualContactIsAppliedWhateverItsEES) {
    EXPECT_TRUE(EvaluateEES(c, 50, true, false));
    EXPECT_EQ(c.manual, 1);
    ExpectVectorNear(a->linearVelocity, {5, 0, 0}, 1e-9);
}

TEST_F(EESLimit, ATrialFillsTheContactButLeavesTheBodiesAsTheyWere) {
    EXPECT_TRUE(EvaluateEES(c, 0, false, true));
    EXPECT_NEAR(c.stateA.ees, 5, 1e-3);
    ExpectVectorNear(c.stateA.velocityAfter, {5, 0, 0}, 1e-9);
    ExpectVectorNear(a->linearVelocity, {10, 0, 0}, 0);
    ExpectVectorNear(b->linearVelocity, {}, 0);
}

TEST_F(EESLimit, DoesNotApplyWhenAPointOutsideABoxGivesNoCrushDepth) {
    c.position = {1.5, 0, 0};  // inside B only
    EXPECT_TRUE(EvaluateEES(c, 50, false, false));
    EXPECT_EQ(c.stateA.crushDepth, 0);
    EXPECT_EQ(c.stateA.ees, 0);
    EXPECT_EQ(c.stateB.ees, 0);
    ExpectVectorNear(a->linearVelocity, {5, 0, 0}, 1e-9);  // without EES the limit does not apply
}

TEST(EvaluateEES, AContactWithoutBothBodiesIsAcceptedUntouched) {
    TestClock clock;
    RefPtr<Body> a(new Body(&clock));
    MakeBox(*a, kCube, 1000, {0, 0, 0}, {10, 0, 0});
    EEScontact c(a.Get(), nullptr, 0.1, 0.1, -1);
    c.impulse = {-100, 0, 0};
    EXPECT_TRUE(EvaluateEES(c, 0, false, false));
    ExpectVectorNear(a->linearVelocity, {10, 0, 0}, 0);
    ExpectVectorNear(c.stateA.velocityBefore, {}, 0);
}

}  // namespace
