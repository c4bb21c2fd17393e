// Multibodies through the real step: a pendulum on a world point joint against the period of the
// physical pendulum, a limited hinge driven past both limits, rest with and without a leader, an
// evaluation that starts after a resting key, and landing a seated part on a car's roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/SurfaceGenerators.h"
#include "support/GeometryExpect.h"
#include "vehicles/Car.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

// Builds small scenes, from a single part to a jointed figure, and checks how they swing, rest,
// fall and land. The pendulum, hinge and falling-figure tests call Reset(0), advance with Step in
// a loop and read the live state as they go. The rest tests either run EvalSynchronous and read
// recorded keys and states, or ask IsAtRest directly. The landing and world-box tests take no step
// and look at the placement alone. Angles handed to the bodies and joints are radians, so degrees
// pass through kDeg.
constexpr double kDeg = M_PI / 180;
constexpr double kGravity = 9.80665;

struct Pendulum {
    RefPtr<Simulation> s;
    MultiBody* m = nullptr;
    Vector3 pivot{0, 0, 2};
};

// A bob of semi-axes 0.05, 0.05, 0.25 m and 5 kg hanging 0.3 m below the pivot, released at 0.1 rad
// about x.
Pendulum MakePendulum() {
    // The part is turned by the same 0.1 rad that displaces its centre, so its long axis points at
    // the pivot. The centre starts at y = 0.3 sin 0.1 = 0.030 m from the pivot, on the positive
    // side, which makes the first crossing of y = 0 a downward one.
    Pendulum p;
    p.s = NewSimulation(0.001, 3);
    p.m = p.s->AddMultiBody();
    double a = 0.1, d = 0.3;
    Vector3 centre = p.pivot + Vector3(0, d * std::sin(a), -d * std::cos(a));
    p.m->AddBody(L"bob", 5, {0.05, 0.05, 0.25}, 2, centre, {a, 0, 0}, false, 0, {});
    // Body id -1 ties the part to the world, so the pivot is a point in world coordinates.
    p.m->AddJoint(L"pivot", kConstraintPointJoint, -1, 0, p.pivot, false);
    p.s->Reset(0);
    return p;
}

TEST(MultiBodyPendulum, SwingsWithThePeriodOfThePhysicalPendulum) {
    Pendulum p = MakePendulum();
    Body* bob = p.m->GetBody(0);
    // I about the pivot = I_cm + m d^2 with I_cm = 0.2 m (b^2 + c^2) of the ellipsoid.
    double m = 5, d = 0.3;
    // With b = 0.05 and c = 0.25 the ellipsoid gives 0.065 kg m^2 about x, and the offset adds 5 *
    // 0.09 = 0.45, so 0.515 in all. Divided by m g d = 14.71 this yields a period of 1.176 s. The
    // formula is for small swings, which is why the release angle is small.
    double inertia = 0.2 * m * (0.05 * 0.05 + 0.25 * 0.25) + m * d * d;
    double expected = 2 * M_PI * std::sqrt(inertia / (m * kGravity * d));
    ASSERT_NEAR(expected, 1.176, 0.001);

    std::vector<double> crossings;
    double farthest = 0;
    double lastY = bob->position.y - p.pivot.y, lastT = 0;
    // The 1e-9 margin keeps rounding in the summed step times from causing one step beyond the
    // end.
    while (p.s->GetTime() < p.s->GetMaxTime() - 1e-9) {
        p.s->Step();
        double y = bob->position.y - p.pivot.y, t = p.s->GetTime();
        farthest = std::max(farthest, std::fabs(Vector3::Length(bob->position - p.pivot) - d));
        // Crossings from positive to non-positive y alone are kept, so neighbours lie a full
        // period apart, not half of one. The time is interpolated within the step: y going from
        // 0.002 to -0.001 over 0.001 s places the crossing two thirds of the way through.
        if (lastY > 0 && y <= 0) crossings.push_back(lastT + (t - lastT) * lastY / (lastY - y));
        lastY = y;
        lastT = t;
    }
    // Two crossings are the least that enclose a period; with fewer, the division below would have
    // no interval to average.
    ASSERT_GE(crossings.size(), 2u);
    double period = (crossings.back() - crossings.front()) / double(crossings.size() - 1);
    EXPECT_NEAR(period, expected, 0.02 * expected);
    EXPECT_LE(farthest, 1e-3) << "the centre stays 0.3 m from the pivot";
}

struct LimitCase {
    double spin;   // rad/s about the hinge axis at the start
    double limit;  // the limit it is driven against, degrees
};

class MultiBodyHingeLimit : public ::testing::TestWithParam<LimitCase> {};

// A part on a vertical hinge to a fixed post, spun against one limit of -30..90 degrees.
TEST_P(MultiBodyHingeLimit, DrivenPastALimitStaysWithinADegreeOfIt) {
    RefPtr<Simulation> s = NewSimulation(0.001, 1.5);
    Body* post = s->AddBody();
    post->flags |= kBodyFixed;
    post->SetSurface(CreateBoxSurface(0.1, 0.1, 0.1, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    post->SetInitialPosition({0, 0, 1});
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"door", 4, {0.25, 0.03, 0.2}, 4, {0.4, 0, 1}, {}, false, 0, {});
    MultiBody::JointParams j;
    j.bodyIdA = post->id;
    j.bodyIdB = m->GetBodyId(0);
    j.type = kConstraintOneAxisJoint;
    // Both anchors name the same world point: the post's centre at (0, 0, 1), and the door's
    // centre at x = 0.4 less 0.4. The joint therefore starts closed, with the angle at zero.
    j.unitAnchorA = {0, 0, 0};
    j.unitAnchorB = {-0.4, 0, 0};
    j.axis0 = j.axis1 = {0, 0, 1};
    j.min0 = -30 * kDeg;
    j.max0 = 90 * kDeg;
    ASSERT_NE(m->AddJoint(j), nullptr);
    s->Reset(0);
    post->position = post->GetInitialPosition();
    post->UpdateDerivedState();
    Body* door = m->GetBody(0);
    door->angularVelocity = {0, 0, GetParam().spin};
    // The centre needs the velocity that belongs to a turn about the hinge: a spin of 4 rad/s at
    // 0.4 m gives 1.6 m/s along y. Without it the door would spin about its own centre and the
    // hinge would have to correct the motion in the first step.
    door->linearVelocity = Vector3::Cross(door->angularVelocity, Vector3(0.4, 0, 0));
    double lowest = 0, highest = 0;
    while (s->GetTime() < s->GetMaxTime() - 1e-9) {
        s->Step();
        double angle = m->GetJointRotation(0).x / kDeg;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    // The first check proves that the door really got to the limit it was driven against. The two
    // after it bound both sides, so a rebound may not break through the opposite limit either.
    double reached = GetParam().limit < 0 ? lowest : highest;
    EXPECT_NEAR(reached, GetParam().limit, 1.0) << "lowest " << lowest << ", highest " << highest;
    EXPECT_GE(lowest, -31.0);
    EXPECT_LE(highest, 91.0);
}

// A quarter turn about +axis reads -90 degrees, so a positive spin runs into the lower limit.
INSTANTIATE_TEST_SUITE_P(BothWays, MultiBodyHingeLimit,
                         ::testing::Values(LimitCase{4, -30}, LimitCase{-4, 90}, LimitCase{9, -30},
                                           LimitCase{-9, 90}));

// A part 1 m above the ground: integrated it falls, left resting it stays.
struct Hanging {
    RefPtr<Simulation> s;
    MultiBody* m = nullptr;
    Body* part = nullptr;
};

// The ball's underside starts 0.9 m above the ground, so in free fall it lands after about 0.43 s.
// The tests that expect falling look at 0.3 s, before that contact.
Hanging MakeHanging(bool incremental) {
    Hanging h;
    h.s = NewSimulation(0.005, 1, incremental);
    h.m = h.s->AddMultiBody();
    h.part = h.m->AddBody(L"ball", 10, {0.1, 0.1, 0.1}, 2, {0, 0, 1}, {}, false, 0, {});
    return h;
}

TEST(MultiBodyRest, AStillMultiBodyWithoutLeaderRestsAndIsNotIntegrated) {
    Hanging h = MakeHanging(true);
    h.s->EvalSynchronous(nullptr, 0, nullptr, -1);
    int last = h.part->GetPublishedKeyCount() - 1;
    ASSERT_EQ(last, h.s->GetNumKeys() - 1) << "keys filled as resting are published";
    // A falling ball would long have hit the ground by 0.9 s, so a height still at 1.0 shows that
    // no gravity was applied.
    EXPECT_NEAR(h.part->GetState(0.9).position.z, 1.0, 1e-12);
    EXPECT_EQ(h.part->KeyAt(last).flag, 1);
    EXPECT_EQ(h.m->KeyAt(last).flag, 1);
}

TEST(MultiBodyRest, WithALeaderItIsIntegrated) {
    Hanging h = MakeHanging(true);
    Car* car = h.s->AddCar();
    car->flags |= kBodyFixed;
    h.m->SetLeader(car);
    h.s->EvalSynchronous(nullptr, 0, nullptr, -1);
    double z = h.part->GetState(0.3).position.z;
    // 0.5 * 9.80665 * 0.3^2 is 0.441 m, so the ball should be near z = 0.559.
    EXPECT_NEAR(z, 1.0 - 0.5 * kGravity * 0.09, 0.02) << "it falls freely";
}

TEST(MultiBodyRest, WithoutIncrementalEvaluationItIsIntegrated) {
    Hanging h = MakeHanging(false);
    h.s->EvalSynchronous(nullptr, 0, nullptr, -1);
    EXPECT_NEAR(h.part->GetState(0.3).position.z, 1.0 - 0.5 * kGravity * 0.09, 0.02);
    // Free fall passes 0.2 m/s after about 0.02 s, or five steps, so this key lies far beyond the
    // resting speed.
    EXPECT_EQ(h.m->KeyAt(50).flag, 0) << "a falling multibody is not at rest";
}

TEST(MultiBodyRest, AnEvaluationStartedAfterARestingKeyKeepsTheRest) {
    Hanging h = MakeHanging(true);
    h.s->EvalSynchronous(nullptr, 0, nullptr, -1);
    // The reset time falls in the middle of the recorded rest, and the second evaluation starts
    // from there with the part as its argument.
    h.s->Reset(0.5);
    EXPECT_GT(h.part->validUntil, h.s->GetMaxTime()) << "the rest goes on from the reset";
    h.s->EvalSynchronous(nullptr, 0.5, h.part, -1);
    EXPECT_NEAR(h.part->GetState(0.95).position.z, 1.0, 1e-12);
    EXPECT_EQ(h.part->KeyAt(190).flag, 1);
}

TEST(MultiBodyRest, WithoutPartsItIsAtRest) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    EXPECT_TRUE(m->IsAtRest());
}

TEST(MultiBodyRest, TheThresholdsPassAtEquality) {
    Hanging h = MakeHanging(false);
    h.part->linearVelocity = {0, 0.2, 0};
    // The spin has a length of about 2.12 rad/s and still counts as rest, so 1.5 is not a limit on
    // the length. It stays unchanged below, leaving the extra 0.0001 m/s as the sole cause of the
    // failure.
    h.part->angularVelocity = {-1.5, 1.5, 0};
    EXPECT_TRUE(h.m->IsAtRest());
    h.part->linearVelocity = {0, 0.2001, 0};
    EXPECT_FALSE(h.m->IsAtRest());
}

TEST(MultiBodyLanding, ASeatedPartLandsOnTheRoofOfACarBelowIt) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    Car* car = s->AddCar();
    car->SetSurface(CreateBoxSurface(1, 1, 1, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    car->SetInitialPosition({10, 0, 0.7});
    BoundingBox carBox;
    carBox.Transformed(car->GetTree()->box, car->GetTransform(0));
    // The roof height comes from the car's own box carried into the world, so the expected landing
    // height follows the surface and placement chosen above.
    double roof = carBox.GetMaxCorner().z;
    ASSERT_GT(roof, 0.7);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"torso", 30, {0.15, 0.1, 0.3}, 2.5, {0, 0, 0.9}, {}, false, 0, {});
    m->AddBody(L"pelvis", 10, {0.15, 0.12, 0.1}, 2, {0, 0, 0.5}, {}, true, 0, {});
    // The joint sits at z = 0.6, where the pelvis top (0.5 + 0.1) meets the torso's underside (0.9
    // - 0.3). The seated part is deliberately the second one added.
    m->AddJoint(L"waist", kConstraintPointJoint, 1, 0, {0, 0, 0.6}, true);
    m->SetInitialPosition({10, 0, 5});
    m->ToPlane();
    s->Reset(0);
    Body* pelvis = m->GetBody(1);
    // Subtracting the semi-axis of 0.1 gives the underside of the pelvis, which must end 25 mm
    // above the roof.
    EXPECT_NEAR(pelvis->GetInitialPosition().z - 0.1, roof + 0.025, 1e-3);
    EXPECT_NEAR(pelvis->GetInitialPosition().x, 10, 1e-9);
}

TEST(MultiBodyLanding, WithNoBodyBelowItOnlyLiesOnTheGround) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"pelvis", 10, {0.15, 0.12, 0.1}, 2, {0, 0, 0}, {}, true, 0, {});
    m->SetInitialPosition({0, 0, 3});
    m->ToPlane();
    // The part's centre is the whole's origin, so its lowest point is 0.1 m below that and the
    // whole comes down from 3 to 0.1.
    EXPECT_NEAR(m->GetInitialPosition().z, 0.1, 1e-3) << "its box rests on the plane z = 0";
}

TEST(MultiBodyWorldBox, BeforeTheImpactIsTheWholesOwnBox) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->SetInitialPosition({5, 0, 0});
    s->Reset(0);
    BoundingBox early = m->GetWorldBox(-0.5), start = m->GetWorldBox(0);
    ExpectVectorNear(early.centre, start.centre, 1e-9);
    // The 0.2 m leaves room for a box whose centre is not exactly at the figure's origin.
    EXPECT_NEAR(start.centre.x, 5, 0.2);
    EXPECT_NEAR(m->GetDisplacement(-0.5, 0), 0, 1e-12);
}

}  // namespace

namespace {

// The world distance between the two anchors of a joint in the current state.
double AnchorGap(const Constraint& c) {
    auto world = [](const Body* body, const Vector3& anchor) {
        // A joint side without a body holds its anchor in world coordinates already, so it is used
        // as it stands.
        return body ? body->position + Quaternion::Rotate(body->orientation, anchor) : anchor;
    };
    return Vector3::Length(world(c.bodyA.Get(), c.anchorA) - world(c.bodyB.Get(), c.anchorB));
}

TEST(MultiBodyFall, AFigureTippedOverFallsOntoTheGroundWithItsJointsTogether) {
    RefPtr<Simulation> s = NewSimulation(0.001, 2);
    MultiBody* m = AddFigure(*s);
    m->SetInitialPosition({0, 0, 0.2});
    m->SetInitialRotation({0, 0.3, 0});
    s->Reset(0);
    double widest = 0;
    while (s->GetTime() < s->GetMaxTime() - 1e-9) {
        s->Step();
        // The widest gap is taken over all joints after each step, so a joint that opens briefly
        // at the impact and closes again still fails the test.
        for (int j = 0; j < m->GetJointCount(); ++j) widest = std::max(widest, AnchorGap(m->GetJoint(j)->constraint));
    }
    EXPECT_LE(widest, 0.01) << "the joints hold while the figure falls and lands";
    for (int i = 0; i < m->GetBodyCount(); ++i) {
        const Body& part = *m->GetBody(i);
        Matrix4 placed = part.GetTransform(s->GetTime());
        for (const SurfaceVertex& v : part.surface->vertices) {
            double z = Matrix4::TransformPoint(v.position, placed).z;
            EXPECT_GT(z, -0.01) << "part " << i << " sinks into the ground";
            // The lower bound allows 1 cm of sinking; this upper one fails a figure that is still
            // standing or has been thrown upwards.
            EXPECT_LT(z, 1.0) << "part " << i << " of a figure lying on the ground";
        }
    }
}

}  // namespace
