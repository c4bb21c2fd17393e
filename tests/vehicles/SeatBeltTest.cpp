// Seat belts: how many belts each belt type gives a part of each belt count and where they are
// anchored, belts of zero length in the initial states they were made from, rebuilding on a new type,
// and a part hanging in its belt by the spring's static sag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/GeometryExpect.h"
#include "vehicles/Car.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

constexpr double kGravity = 9.80665;
const Vector3 kAnchor{0.1, 0.15, 0.2};

struct Belted {
    RefPtr<Simulation> s;
    MultiBody* m = nullptr;
    Car* car = nullptr;
};

// A car held still (fixed, as if of unbounded mass) and a one-part multibody beside it with the given
// belt count.
Belted MakeBelted(int beltCount, double step = 0.005, double maxTime = 1, const Vector3& anchor = kAnchor) {
    Belted b;
    b.s = NewSimulation(step, maxTime);
    b.car = b.s->AddCar();
    b.car->flags |= kBodyFixed;
    b.car->SetInitialPosition({1, 2, 0.5});
    b.car->SetInitialRotation({0, 0, 0.3});
    b.m = b.s->AddMultiBody();
    b.m->AddBody(L"pelvis", 50, {0.15, 0.12, 0.1}, 2, {1.2, 2.1, 2}, {0.1, 0, -0.4}, false, beltCount, anchor);
    return b;
}

Vector3 WorldAnchor(const Body* body, const Vector3& anchor) {
    return body->GetInitialPosition() + Quaternion::Rotate(body->GetInitialRotationQ(), anchor);
}

struct BeltCase {
    int type;
    int counts[3];  // belts for belt counts 1, 2 and 3
    bool mirrored;  // the first belt's anchor mirrored in y
};

const BeltCase kBeltCases[] = {
    {0, {0, 0, 0}, false}, {1, {1, 1, 1}, false}, {2, {0, 2, 2}, false},
    {3, {1, 2, 2}, false}, {7, {1, 2, 2}, true},
};

class SeatBelts : public ::testing::TestWithParam<BeltCase> {};

TEST_P(SeatBelts, GiveTheCountOfTheTypeWithMirroredAnchorsOfZeroLength) {
    const BeltCase& c = GetParam();
    for (int count = 1; count <= 3; ++count) {
        Belted b = MakeBelted(count);
        b.m->SetBeltType(c.type);
        b.m->SetLeader(b.car);
        ASSERT_EQ(b.m->GetBeltCount(), c.counts[count - 1]) << "belt count " << count;
        EXPECT_EQ(b.s->Springs().Count(), c.counts[count - 1]);
        for (int j = 0; j < b.m->GetBeltCount(); ++j) {
            const Spring* belt = b.m->GetBelt(j);
            double y = ((j == 0) == c.mirrored) ? -kAnchor.y : kAnchor.y;
            ExpectVectorNear(belt->anchorB, Vector3(kAnchor.x, y, kAnchor.z), 0);
            EXPECT_EQ(belt->bodyA.Get(), b.car);
            EXPECT_DOUBLE_EQ(belt->stiffness, 16250);
            EXPECT_DOUBLE_EQ(belt->damping, 1625);
            EXPECT_LE(Vector3::Length(WorldAnchor(b.car, belt->anchorA) - WorldAnchor(b.m->GetBody(0), belt->anchorB)),
                      1e-12)
                << "a new belt has zero length";
            b.s->Reset(0);
            EXPECT_LE(Vector3::Length(WorldAnchor(b.car, belt->anchorA) - WorldAnchor(b.m->GetBody(0), belt->anchorB)),
                      1e-9)
                << "and still after a reset";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SeatBelts, ::testing::ValuesIn(kBeltCases),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST(SeatBeltLeader, SetTwiceBuildsTheBeltsOnceAndNoneRemovesThem) {
    Belted b = MakeBelted(2);
    b.m->SetLeader(b.car);
    const Spring* first = b.m->GetBelt(0);
    b.m->SetLeader(b.car);
    EXPECT_EQ(b.m->GetBelt(0), first);
    EXPECT_EQ(b.s->Springs().Count(), 2);
    b.m->SetLeader(nullptr);
    EXPECT_EQ(b.m->GetBeltCount(), 0);
    EXPECT_EQ(b.s->Springs().Count(), 0);
}

TEST(SeatBeltLeader, ANewTypeRebuildsTheBeltsAndWithoutLeaderIsOnlyStored) {
    Belted b = MakeBelted(2);
    b.m->SetBeltType(1);
    EXPECT_EQ(b.m->GetBeltCount(), 0);
    b.m->SetLeader(b.car);
    EXPECT_EQ(b.m->GetBeltCount(), 1);
    b.m->SetBeltType(3);
    EXPECT_EQ(b.m->GetBeltCount(), 2);
    EXPECT_EQ(b.s->Springs().Count(), 2);
    EXPECT_EQ(b.m->GetLeader(), b.car);
}

// The belt holds the part as a spring of 16250 N/m: at rest it hangs m g / k = 3.02 cm below its anchor.
// Tied at its centre of mass the part does not swing, and the belt's damping settles it within 2 s.
TEST(SeatBeltSag, APartHangsByTheStaticElongationOfItsBelt) {
    Belted b = MakeBelted(1, 0.001, 2, Vector3());
    b.m->SetLeader(b.car);
    b.s->Reset(0);
    Vector3 anchor = WorldAnchor(b.car, b.m->GetBelt(0)->anchorA);
    while (b.s->GetTime() < b.s->GetMaxTime() - 1e-9) b.s->Step();
    Body* part = b.m->GetBody(0);
    Vector3 held = part->position + Quaternion::Rotate(part->orientation, b.m->GetBelt(0)->anchorB);
    double sag = anchor.z - held.z;
    double expected = 50 * kGravity / 16250;
    ASSERT_NEAR(expected, 0.0302, 0.0001);
    EXPECT_NEAR(sag, expected, 0.03 * expected);
}

}  // namespace
