// Constraint: row counts per kind, joint angles and limits, and the rows checked against finite
// differences of the positions they constrain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/VectorMath.h"
#include "simulation/BoxBodies.h"
#include "simulation/Constraint.h"
#include "support/TestClock.h"
#include "support/GeometryExpect.h"

namespace {

constexpr double kOpen = 1.7e308;

// The rows of one record for an island of the record's bodies: A in columns 0-5, B in 6-11.
struct Rows {
    int count = 0;
    MatrixView J, rhs, cfm, lo, hi;
    std::vector<int32_t> findex;

    Rows(const Constraint& c, const TestClock& clock) {
        count = c.GetRowCount(nullptr);
        int n = count > 0 ? count : 1;
        J.Allocate(n, 12);
        rhs.Allocate(1, n);
        cfm.Allocate(1, n);
        lo.Allocate(1, n);
        hi.Allocate(1, n);
        lo.Fill(-kOpen);
        hi.Fill(kOpen);
        findex.assign(n, -1);
        written = c.GetRows(&clock, J, rhs, cfm, lo, hi, findex.data(), 0);
    }
    // J v for the velocities of the two bodies (a missing body moves not).
    double Rate(int row, const Body* a, const Body* b) const {
        double sum = 0;
        const Body* bodies[2] = {a, b};
        for (int k = 0; k < 2; ++k) {
            if (!bodies[k]) continue;
            for (int i = 0; i < 3; ++i) {
                sum += J.At(row, 6 * k + i) * bodies[k]->linearVelocity[i];
                sum += J.At(row, 6 * k + 3 + i) * bodies[k]->angularVelocity[i];
            }
        }
        return sum;
    }
    int written = 0;
};

// Moves the body along its velocities for dt (an exact turn for the rotation).
void Advance(Body& body, double dt) {
    body.position += body.linearVelocity * dt;
    double w = Vector3::Length(body.angularVelocity);
    if (w > 0)
        body.orientation =
            Quaternion::Normalize(Quaternion::FromAxisAngle(body.angularVelocity, w * dt) * body.orientation);
    body.UpdateDerivedState();
}

void Turn(Body& body, const Vector3& axis, double angle) {
    body.orientation = Quaternion::Normalize(Quaternion::FromAxisAngle(axis, angle) * body.orientation);
    body.UpdateDerivedState();
}

class ConstraintRows : public ::testing::Test {
protected:
    ConstraintRows() {
        MakeBox(*a, {4, 2, 1.5}, 1200, {0, 0, 0.7}, {3, -1, 0.5}, {0.2, -0.4, 0.9},
                Quaternion::FromEulerAngles(0.1, -0.2, 0.4));
        MakeBox(*b, {1, 1, 1}, 300, {2.6, 0.4, 1.1}, {-2, 0.5, 0.1}, {-0.7, 0.3, 0.2},
                Quaternion::FromEulerAngles(-0.3, 0.2, 1.1));
        a->islandMark = 1;
        b->islandMark = 2;
        clock.step = 0.005;
    }

    // Every row r of the record closes the position error C_r = -rhs_r / k, with k = 5 / h, at the rate
    // J v: the central difference of C_r along the bodies' motion must equal J v.
    void ExpectRowsAreTheRatesOfTheirErrors(const Constraint& c, int expectedRows) {
        Rows rows(c, clock);
        ASSERT_EQ(rows.count, expectedRows);
        ASSERT_EQ(rows.written, expectedRows);
        double k = 5 / clock.step, dt = 1e-6;
        Body* bodies[2] = {c.bodyA.Get(), c.bodyB.Get()};
        auto errors = [&](double direction) {
            for (Body* body : bodies)
                if (body) Advance(*body, direction * dt);
            Rows moved(c, clock);
            std::vector<double> e(expectedRows);
            for (int r = 0; r < expectedRows; ++r) e[r] = -moved.rhs.At(0, r) / k;
            for (Body* body : bodies)
                if (body) Advance(*body, -direction * dt);
            return e;
        };
        std::vector<double> ahead = errors(1), behind = errors(-1);
        for (int r = 0; r < expectedRows; ++r) {
            double rate = (ahead[r] - behind[r]) / (2 * dt);
            EXPECT_NEAR(rows.Rate(r, bodies[0], bodies[1]), rate, 1e-6 * (1 + std::fabs(rate)))
                << "row " << r;
        }
    }

    TestClock clock;
    RefPtr<Body> a{new Body(&clock)};
    RefPtr<Body> b{new Body(&clock)};
};

TEST(Constraint, ADefaultRecordIsAnOpenContactWithoutBodiesAndGivesNoRows) {
    Constraint c;
    EXPECT_EQ(c.type, kConstraintContact);
    EXPECT_FALSE(c.bodyA);
    EXPECT_FALSE(c.bodyB);
    EXPECT_EQ(c.friction, 0.5);
    EXPECT_EQ(c.restitution, 0.1);
    EXPECT_EQ(c.lowLimit0, -kOpen);
    EXPECT_EQ(c.lowLimit1, -kOpen);
    EXPECT_EQ(c.highLimit0, kOpen);
    EXPECT_EQ(c.highLimit1, kOpen);
    int equality = -1;
    EXPECT_EQ(c.GetRowCount(&equality), 0);
    EXPECT_EQ(equality, 0);
}

TEST(Constraint, CopiesHoldTheirOwnReferencesToTheBodies) {
    TestClock clock;
    RefPtr<Body> body(new Body(&clock));
    {
        Constraint c(kConstraintPointJoint);
        c.bodyA = body;
        Constraint copy = c;
        Constraint assigned;
        assigned = copy;
        EXPECT_EQ(body->GetReferenceCount(), 4u);
    }
    EXPECT_EQ(body->GetReferenceCount(), 1u);
}

struct CountCase {
    uint32_t type;
    bool hasA, fixedA, hasB, fixedB;
    double low, high;  // limits on both angles
    double turn;       // B turned about the joint's first axis after set-up, radians
    int rows, equality;
};

class RowCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RowCount, FollowsTheKindTheBodiesAndTheLimitsReached) {
    CountCase k = GetParam();
    TestClock clock;
    RefPtr<Body> a(new Body(&clock)), b(new Body(&clock));
    MakeBox(*a, {1, 1, 1}, 100, {0, 0, 0});
    MakeBox(*b, {1, 1, 1}, 100, {1, 0, 0});
    if (k.fixedA) a->flags |= kBodyFixed;
    if (k.fixedB) b->flags |= kBodyFixed;
    Constraint c(k.type);
    if (k.hasA) c.bodyA = a;
    if (k.hasB) c.bodyB = b;
    c.SetAnchor({0.5, 0, 0});
    if (k.type == kConstraintTwoAxisJoint) c.SetTwoAxes({0, 0, 1}, {0, 1, 0});
    if (k.type == kConstraintOneAxisJoint) c.SetOneAxis({0, 0, 1});
    c.SetBothLimits(k.low, k.high);
    Turn(*b, {0, 0, 1}, k.turn);
    int equality = -1;
    EXPECT_EQ(c.GetRowCount(&equality), k.rows);
    EXPECT_EQ(equality, k.equality);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RowCount,
    ::testing::Values(
        // contact: 3 rows while a body is movable, none between fixed bodies and the world
        CountCase{0, true, false, true, false, -kOpen, kOpen, 0, 3, 0},
        CountCase{0, true, true, true, false, -kOpen, kOpen, 0, 3, 0},
        CountCase{0, true, true, false, false, -kOpen, kOpen, 0, 0, 0},
        CountCase{0, true, true, true, true, -kOpen, kOpen, 0, 0, 0},
        CountCase{0, false, false, false, false, -kOpen, kOpen, 0, 0, 0},
        // point joint: 3 equality rows with any body
        CountCase{1, true, false, false, false, -kOpen, kOpen, 0, 3, 3},
        CountCase{1, false, false, true, false, -kOpen, kOpen, 0, 3, 3},
        CountCase{1, false, false, false, false, -kOpen, kOpen, 0, 0, 0},
        // two-axis joint: 4, plus one per limit reached (B turned about A's axis 0 by 0.5 rad)
        CountCase{2, true, false, true, false, -kOpen, kOpen, 0.5, 4, 4},
        CountCase{2, true, false, true, false, -0.2, 0.2, 0, 4, 4},
        CountCase{2, true, false, true, false, -0.2, 0.2, 0.5, 5, 4},
        CountCase{2, true, false, true, false, -4, 4, 0.5, 4, 4},
        CountCase{2, true, false, true, false, 1, -1, 0.5, 4, 4},
        // one-axis joint: 5, plus one for its limit; none without A
        CountCase{3, true, false, true, false, -kOpen, kOpen, 0.5, 5, 5},
        CountCase{3, true, false, true, false, -0.2, 0.2, 0.5, 6, 5},
        CountCase{3, true, false, true, false, -0.2, 0.2, -0.5, 6, 5},
        CountCase{3, false, false, true, false, -0.2, 0.2, 0.5, 0, 0},
        CountCase{7, true, false, true, false, -kOpen, kOpen, 0, 0, 0}));

TEST(AxisAngle, IsZeroForTheIdentityAndNegativeForATurnAboutTheAxis) {
    Vector3 axis = Vector3::Normalized({1, 2, -0.5});
    EXPECT_EQ(AxisAngle(Quaternion(), axis), 0);
    EXPECT_NEAR(AxisAngle(Quaternion::FromAxisAngle(axis, kPi / 2), axis), -kPi / 2, 1e-12);
    EXPECT_NEAR(AxisAngle(Quaternion::FromAxisAngle(-axis, kPi / 2), axis), kPi / 2, 1e-12);
    EXPECT_NEAR(AxisAngle(Quaternion::FromAxisAngle(axis, 2.5), axis), -2.5, 1e-12);
}

TEST(CrossMatrix, TimesAVectorIsTheCrossProductOrItsNegative) {
    Vector3 v(0.3, -1.2, 2.0), u(-0.7, 0.4, 1.1);
    ExpectVectorNear(Matrix3::Transform(CrossMatrix(v, true), u), Vector3::Cross(v, u), 1e-15);
    ExpectVectorNear(Matrix3::Transform(CrossMatrix(v, false), u), -Vector3::Cross(v, u), 1e-15);
}

TEST_F(ConstraintRows, JointAnglesAreZeroWhereTheAxesWereSetAndFollowATurnOfB) {
    Constraint hinge(kConstraintOneAxisJoint);
    hinge.bodyA = a;
    hinge.bodyB = b;
    Vector3 axis = Vector3::Normalized({0.3, -0.2, 1});
    hinge.SetOneAxis(axis);
    EXPECT_NEAR(hinge.GetOneAxisAngle(), 0, 1e-12);
    Turn(*b, axis, 0.4);
    EXPECT_NEAR(hinge.GetOneAxisAngle(), -0.4, 1e-9) << "a turn of B about +axis reads negative";

    Constraint cross(kConstraintTwoAxisJoint);
    cross.bodyA = a;
    cross.bodyB = b;
    cross.SetTwoAxes({0, 0, 1}, {0, 1, 0});
    double angle0 = 1, angle1 = 1;
    cross.GetTwoAxisAngles(&angle0, &angle1);
    EXPECT_NEAR(angle0, 0, 1e-12);
    EXPECT_NEAR(angle1, 0, 1e-12);
    Turn(*b, {0, 0, 1}, 0.3);
    cross.GetTwoAxisAngles(&angle0, &angle1);
    EXPECT_NEAR(angle0, -0.3, 1e-9);
    EXPECT_NEAR(angle1, 0, 1e-9);
}

TEST_F(ConstraintRows, TheLimitStateNamesTheLimitReachedAndHowFarItIsPassed) {
    Constraint hinge(kConstraintOneAxisJoint);
    hinge.bodyA = a;
    hinge.bodyB = b;
    hinge.SetOneAxis({0, 0, 1});
    hinge.SetLimits(-0.1, 0.2, -kOpen, kOpen);
    double delta = 0;
    EXPECT_EQ(hinge.GetOneAxisLimitState(&delta), 0);
    Turn(*b, {0, 0, 1}, 0.25);  // angle -0.25
    EXPECT_EQ(hinge.GetOneAxisLimitState(&delta), 1);
    EXPECT_NEAR(delta, -0.15, 1e-9);
    Turn(*b, {0, 0, 1}, -0.6);  // angle 0.35
    EXPECT_EQ(hinge.GetOneAxisLimitState(&delta), 2);
    EXPECT_NEAR(delta, 0.15, 1e-9);
}

TEST_F(ConstraintRows, APointJointClosesTheGapBetweenItsAnchors) {
    Constraint c(kConstraintPointJoint);
    c.bodyA = a;
    c.bodyB = b;
    c.SetAnchor({1.8, 0.3, 1.0});
    Rows rows(c, clock);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(rows.rhs.At(0, r), 0, 1e-9) << "no error where it was set";
    b->position += Vector3(0.01, -0.02, 0.03);
    b->UpdateDerivedState();
    Rows moved(c, clock);
    double k = 5 / clock.step;
    ExpectVectorNear({moved.rhs.At(0, 0), moved.rhs.At(0, 1), moved.rhs.At(0, 2)},
                     Vector3(0.01, -0.02, 0.03) * k, 1e-9);
    ExpectRowsAreTheRatesOfTheirErrors(c, 3);
}

TEST_F(ConstraintRows, JointRowsAreTheRatesOfTheirPositionErrors) {
    Constraint cross(kConstraintTwoAxisJoint);
    cross.bodyA = a;
    cross.bodyB = b;
    cross.SetAnchor({1.8, 0.3, 1.0});
    cross.SetTwoAxes(Vector3::Normalized({0.2, 0.1, 1}), Vector3::Normalized({0, 1, -0.1}));
    ExpectRowsAreTheRatesOfTheirErrors(cross, 4);

    Constraint hinge(kConstraintOneAxisJoint);
    hinge.bodyA = a;
    hinge.bodyB = b;
    hinge.SetAnchor({1.8, 0.3, 1.0});
    hinge.SetOneAxis(Vector3::Normalized({0.2, 0.1, 1}));
    ExpectRowsAreTheRatesOfTheirErrors(hinge, 5);
}

TEST_F(ConstraintRows, LimitRowsAreTheRatesOfTheAnglePastTheLimit) {
    Vector3 axis0 = Vector3::Normalized({0.2, 0.1, 1}), axis1 = Vector3::Normalized({0, 1, -0.1});
    Constraint hinge(kConstraintOneAxisJoint);
    hinge.bodyA = a;
    hinge.bodyB = b;
    hinge.SetAnchor({1.8, 0.3, 1.0});
    hinge.SetOneAxis(axis0);
    hinge.SetLimits(-0.2, 0.2, -kOpen, kOpen);
    Turn(*b, axis0, 0.5);
    ExpectRowsAreTheRatesOfTheirErrors(hinge, 6);

    Constraint cross(kConstraintTwoAxisJoint);
    cross.bodyA = a;
    cross.bodyB = b;
    cross.SetAnchor({1.8, 0.3, 1.0});
    axis1 = Vector3::Normalized(axis1 - axis0 * Vector3::Dot(axis0, axis1));
    cross.SetTwoAxes(axis0, axis1);
    cross.SetBothLimits(-0.2, 0.2);
    Turn(*b, axis0, -0.4);  // angle 0 beyond its high limit
    Turn(*b, Matrix3::Transform(b->rotation, cross.axisB),
         0.35);  // B about its own axis: angle 1 below its low limit
    int state = cross.GetTwoAxisLimitState(nullptr, nullptr);
    ASSERT_EQ(state, kLimit0High | kLimit1Low);
    ExpectRowsAreTheRatesOfTheirErrors(cross, 6);
}

TEST_F(ConstraintRows, ALimitRowPushesOnlyBackFromTheLimitUnlessItIsLocked) {
    Constraint hinge(kConstraintOneAxisJoint);
    hinge.bodyA = a;
    hinge.bodyB = b;
    hinge.SetOneAxis({0, 0, 1});
    hinge.SetLimits(-0.1, 0.1, -kOpen, kOpen);
    Turn(*b, {0, 0, 1}, 0.3);  // below the low limit
    Rows low(hinge, clock);
    EXPECT_EQ(low.lo.At(0, 5), 0);
    EXPECT_EQ(low.hi.At(0, 5), kOpen);
    Turn(*b, {0, 0, 1}, -0.6);  // above the high limit
    Rows high(hinge, clock);
    EXPECT_EQ(high.lo.At(0, 5), -kOpen);
    EXPECT_EQ(high.hi.At(0, 5), 0);
    hinge.SetLimits(0.05, 0.05, -kOpen, kOpen);
    Rows locked(hinge, clock);
    EXPECT_EQ(locked.lo.At(0, 5), -kOpen);
    EXPECT_EQ(locked.hi.At(0, 5), kOpen);
}

// A penetrating contact adds a push-out to its bounce: none within the slop of a tenth of a millimetre, a
// fifth of the depth beyond it per step, and at most 0.1 m/s however deep it is.
TEST_F(ConstraintRows, AContactPushesOutItsPenetrationBeyondTheSlopAtABoundedSpeed) {
    Constraint c(kConstraintContact, 0.7);
    c.bodyA = a;
    c.point = {2.0, 0.3, 0.9};
    c.normal = {0, 0, 1};
    c.restitution = 0;
    const struct {
        double depth, push;  // m, m/s
    } cases[] = {{0, 0}, {0.0001, 0}, {0.0011, 0.2 * 0.001 / clock.step}, {0.5, 0.1}};
    for (const auto& k : cases) {
        c.distance = k.depth;
        Rows rows(c, clock);
        ASSERT_EQ(rows.written, 3);
        EXPECT_NEAR(rows.rhs.At(0, 0) * clock.step, k.push, 1e-12) << "depth " << k.depth;
    }
}

// The contact rows give the relative velocity of the two material points at the contact along the
// normal and the two tangents: the central difference of their separation along each direction.
TEST_F(ConstraintRows, ContactRowsAreTheRelativeVelocitiesOfTheMaterialPointsAlongTheirDirections) {
    Constraint c(kConstraintContact, 0.7);
    c.bodyA = a;
    c.bodyB = b;
    c.point = {2.0, 0.3, 0.9};
    c.normal = Vector3::Normalized({-1, 0.2, 0.1});
    c.restitution = 0.3;
    Rows rows(c, clock);
    ASSERT_EQ(rows.written, 3);
    Vector3 n = c.normal;
    Vector3 localA = Matrix3::Transform(a->rotationInverse, c.point - a->position);
    Vector3 localB = Matrix3::Transform(b->rotationInverse, c.point - b->position);
    auto separation = [&](double dt) {
        Advance(*a, dt);
        Advance(*b, dt);
        Vector3 s = a->LocalToWorld(localA) - b->LocalToWorld(localB);
        Advance(*a, -dt);
        Advance(*b, -dt);
        return s;
    };
    double dt = 1e-6;
    Vector3 rate = (separation(dt) - separation(-dt)) / (2 * dt);
    // The contact slides: the first friction row lies along the slip, the second across it.
    Vector3 slip = rate - n * Vector3::Dot(rate, n);
    ASSERT_GT(Vector3::Length(slip), 0.1);
    Vector3 t1 = Vector3::Normalized(slip), t2 = Vector3::Cross(n, t1);
    const Vector3 directions[3] = {n, t1, t2};
    EXPECT_NEAR(rows.Rate(1, a.Get(), b.Get()), Vector3::Length(slip), 1e-6) << "along the slip";
    EXPECT_NEAR(rows.Rate(2, a.Get(), b.Get()), 0, 1e-6) << "across the slip";
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(rows.Rate(r, a.Get(), b.Get()), Vector3::Dot(rate, directions[r]), 1e-6) << "row " << r;

    double vn = Vector3::Dot(rate, n);
    EXPECT_NEAR(rows.rhs.At(0, 0), std::max(-0.3 * vn, 0.0) / clock.step, 1e-6) << "the bounce alone";
    EXPECT_EQ(rows.lo.At(0, 0), 0);
    EXPECT_EQ(rows.hi.At(0, 0), kOpen);
    EXPECT_EQ(rows.findex[0], -1);
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(rows.rhs.At(0, r), 0);
        EXPECT_EQ(rows.lo.At(0, r), -0.7);
        EXPECT_EQ(rows.hi.At(0, r), 0.7);
        EXPECT_EQ(rows.findex[r], 0) << "friction bounded by the normal row";
    }
    // The heavier body sets the force mixing.
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(rows.cfm.At(0, r), 0.01 / 1200, 1e-15);
}

TEST_F(ConstraintRows, AContactWithAFixedBodyWritesOnlyTheMovableBodysColumnsWithTheNormalIntoIt) {
    a->flags |= kBodyFixed;
    a->islandMark = 1;  // fixed bodies carry mark 1 in the island search; they take no columns
    b->islandMark = 1;  // the one island body
    Constraint c(kConstraintContact);
    c.bodyA = a;
    c.bodyB = b;
    c.point = {2.0, 0.3, 0.9};
    c.normal = {-1, 0, 0};  // into A
    Rows rows(c, clock);
    ASSERT_EQ(rows.written, 3);
    // Swapped: B is the solver body and the normal turns to point into B.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows.J.At(0, i), i == 0 ? 1 : 0);
    for (int col = 6; col < 12; ++col) EXPECT_EQ(rows.J.At(0, col), 0);
    EXPECT_NEAR(rows.cfm.At(0, 0), 0.01 / 300, 1e-15);
}

}  // namespace
