// Spring: Hooke's law with damping along the spring, equal and opposite forces, the elongation clamp,
// fixed, disabled and missing ends.
#include <gtest/gtest.h>

#include "geometry/RefPtr.h"
#include "geometry/VectorMath.h"
#include "simulation/Body.h"
#include "simulation/Spring.h"
#include "support/GeometryExpect.h"
#include "support/SteppedScene.h"
#include "support/TestClock.h"

namespace {

RefPtr<Body> MakeBody(TestClock& clock, double mass, const Vector3& position) {
    RefPtr<Body> body(new Body(&clock));
    body->massProperties.SetBox(mass, {1, 1, 1});
    body->position = position;
    body->UpdateDerivedState();
    return body;
}

struct Pair {
    TestClock clock;
    RefPtr<Body> a = MakeBody(clock, 2, {0, 0, 0});
    RefPtr<Body> b = MakeBody(clock, 3, {1, 2, 2});  // 3 m away along (1, 2, 2) / 3
    Vector3 axis{1.0 / 3, 2.0 / 3, 2.0 / 3};
};

struct HookeCase {
    double k, c, rest, low, high;
    double speedApart;  // relative speed of b away from a along the axis
    double expected;    // pull towards each other, N
};
std::ostream& operator<<(std::ostream& out, const HookeCase& h) {
    return out << "k " << h.k << ", c " << h.c << ", rest " << h.rest << ", range [" << h.low << ", "
               << h.high << "], speed " << h.speedApart;
}
class SpringForce : public ::testing::TestWithParam<HookeCase> {};

// f = c (relative speed along the axis) + k clamp(length - rest, low, high), pulling the ends together.
TEST_P(SpringForce, PullsWithTheClampedElasticPartPlusDamping) {
    HookeCase h = GetParam();
    Pair pair;
    pair.b->linearVelocity = pair.axis * h.speedApart;
    RefPtr<Spring> spring(new Spring(1, pair.a.Get(), pair.b.Get(), {}, {}, h.k, h.c, h.rest, h.low, h.high));
    spring->ApplyForce();
    ExpectVectorNear(pair.a->force, pair.axis * h.expected, 1e-9);
    ExpectVectorNear(pair.b->force, pair.axis * -h.expected, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(
    Springs, SpringForce,
    ::testing::Values(HookeCase{100, 0, 1, -10, 10, 0, 200},   // stretched by 2
                      HookeCase{100, 0, 5, -10, 10, 0, -200},  // compressed by 2: pushes apart
                      HookeCase{100, 10, 3, -10, 10, 4, 40},   // at rest length, only damping
                      HookeCase{100, 10, 1, -10, 10, -1, 190},
                      HookeCase{100, 0, 1, -10, 0.5, 0, 50},     // stretched past the high bound
                      HookeCase{100, 0, 5, -0.5, 10, 0, -50},    // compressed past the low bound
                      HookeCase{100, 10, 1, 0, 0, 2, 20},        // zero range: damping only
                      HookeCase{100, 10, 1, -10, 0.5, 3, 80}));  // damping acts on the unclamped speed

// The forces are equal and opposite along the line of the anchors, so a free pair keeps its momentum
// while it oscillates (gravity alone changes it, by (m_a + m_b) g t), and the torques about any point
// cancel. The pair runs in the simulation's own step.
TEST(Spring, ConservesMomentumWhileItOscillates) {
    SteppedScene scene;
    Body& a = scene.Add();
    Body& b = scene.Add();
    a.massProperties.SetBox(2, {1, 1, 1});
    b.massProperties.SetBox(5, {1, 1, 1});
    a.SetInitialLinearVelocity({0, 1, 0});
    b.SetInitialPosition({2, 0.5, 0});
    RefPtr<Spring> spring(new Spring(1, &a, &b, {0.3, 0.2, 0}, {-0.4, 0, 0.1}, 500, 3, 1, -5, 5));
    ASSERT_TRUE(scene.sim.AddSpring(spring.Get()));
    scene.Reset();
    auto momentum = [&] { return a.linearVelocity * 2 + b.linearVelocity * 5; };
    Vector3 p0 = momentum();
    const int steps = 150;
    for (int k = 0; k < steps; ++k) {
        spring->ApplyForce();
        Vector3 torqueAboutOrigin =
            Vector3::Cross(a.position, a.force) + a.torque + Vector3::Cross(b.position, b.force) + b.torque;
        ExpectVectorNear(a.force + b.force, {}, 1e-9);
        ExpectVectorNear(torqueAboutOrigin, {}, 1e-9);
        for (Body* body : {&a, &b}) {
            body->force.SetZero();
            body->torque.SetZero();
        }
        scene.Step();
    }
    ExpectVectorNear(momentum(), p0 + Vector3(0, 0, -kGravity * 7 * steps * kStep), 1e-9);
    EXPECT_GT(Vector3::Length(a.angularVelocity), 0.01) << "the offset anchors should have turned a";
}

TEST(Spring, AnchorsAreInTheBodyFrames) {
    Pair pair;
    pair.a->orientation = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    pair.a->UpdateDerivedState();
    // A's anchor (0, -1, 0) turned a quarter turn about z lies at (1, 0, 0); b sits 2 m above it.
    pair.b->position = {1, 0, 2};
    RefPtr<Spring> spring(new Spring(1, pair.a.Get(), pair.b.Get(), {0, -1, 0}, {}, 10, 0, 0, -10, 10));
    spring->ApplyForce();
    ExpectVectorNear(pair.a->force, {0, 0, 20}, 1e-12);
    ExpectVectorNear(pair.a->torque, Vector3::Cross({1, 0, 0}, {0, 0, 20}), 1e-12);
}

TEST(Spring, BothAnchorsAtOnePointUseTheUnitXDirection) {
    TestClock clock;
    RefPtr<Body> a = MakeBody(clock, 1, {1, 1, 1}), b = MakeBody(clock, 1, {1, 1, 1});
    RefPtr<Spring> spring(new Spring(1, a.Get(), b.Get(), {}, {}, 10, 0, 2, -1, 1));
    spring->ApplyForce();  // elongation -2, clamped to -1
    ExpectVectorNear(a->force, {-10, 0, 0}, 1e-12);
    ExpectVectorNear(b->force, {10, 0, 0}, 1e-12);
}

TEST(Spring, AFixedEndTakesNoForceAndADisabledEndStopsTheSpring) {
    Pair pair;
    RefPtr<Spring> spring(new Spring(1, pair.a.Get(), pair.b.Get(), {}, {}, 100, 0, 1, -10, 10));
    pair.a->flags |= kBodyFixed;
    spring->ApplyForce();
    EXPECT_EQ(pair.a->force, Vector3());
    ExpectVectorNear(pair.b->force, pair.axis * -200, 1e-9);

    pair.b->force = {};
    pair.a->flags = kBodyDisabled;
    spring->ApplyForce();
    EXPECT_EQ(pair.b->force, Vector3());
}

TEST(Spring, AMissingBodyMakesItsAnchorAWorldPoint) {
    TestClock clock;
    RefPtr<Body> b = MakeBody(clock, 1, {0, 0, -3});
    RefPtr<Spring> spring(new Spring(1, nullptr, b.Get(), {0, 0, 1}, {}, 50, 0, 2, -10, 10));
    spring->ApplyForce();
    ExpectVectorNear(b->force, {0, 0, 100}, 1e-12);
}

TEST(Spring, HoldsItsBodiesUntilItGoes) {
    TestClock clock;
    RefPtr<Body> a = MakeBody(clock, 1, {}), b = MakeBody(clock, 1, {1, 0, 0});
    {
        RefPtr<Spring> spring(new Spring(1, a.Get(), b.Get(), {}, {}, 1, 0, 1, -1, 1));
        EXPECT_EQ(a->GetReferenceCount(), 2u);
        EXPECT_EQ(b->GetReferenceCount(), 2u);
    }
    EXPECT_EQ(a->GetReferenceCount(), 1u);
    EXPECT_EQ(b->GetReferenceCount(), 1u);
}

}  // namespace
