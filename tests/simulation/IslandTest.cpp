// Contact islands: the breadth-first partition of a hand-made pool, and the island solver against the
// velocities its forces give after one step, the friction law, a joint to a fixed body, the row order
// and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "simulation/BoxBodies.h"
#include "simulation/IslandSolver.h"
#include "simulation/RestingContacts.h"
#include "support/TestClock.h"
#include "support/GeometryExpect.h"
#include "support/TestConstants.h"

namespace {

constexpr double kUnbounded = 1.7e308;

Constraint ContactRecord(Body* a, Body* b, const Vector3& point, const Vector3& normal, double mu = 0.5,
                         double restitution = 0.1) {
    Constraint c(kConstraintContact, mu);
    c.bodyA = a;
    c.bodyB = b;
    c.point = point;
    c.normal = normal;
    c.restitution = restitution;
    return c;
}

Constraint PointJoint(Body* a, Body* b, const Vector3& worldAnchor) {
    Constraint c(kConstraintPointJoint);
    c.bodyA = a;
    c.bodyB = b;
    c.SetAnchor(worldAnchor);
    return c;
}

// ---- Partition of a hand-made pool ------------------------------------------------------------------

class IslandPartition : public ::testing::Test {
protected:
    Body* Add(uint32_t flags = kBodyAutoEES) {
        RefPtr<Body> body(new Body(&clock));
        body->flags = flags;
        bodies.Append(body);
        return body.Get();
    }
    void Join(Body* a, Body* b) { lists.pool.Append(ContactRecord(a, b, {}, {0, 0, 1})); }

    // Every island in the order of the seeds, as sets of bodies and of record indices.
    struct Island {
        std::set<Body*> members;
        std::set<int> records;
        Body* first = nullptr;
    };
    std::vector<Island> Partition() {
        std::vector<Island> islands;
        lists.StartIslands(bodies);
        for (RefPtr<Body>& seed : bodies) {
            if (seed->islandMark != 0) continue;
            EXPECT_TRUE(lists.GrowIsland(seed.Get()));
            Island island;
            island.first = lists.islandBodies[0];
            island.members.insert(lists.islandBodies.begin(), lists.islandBodies.end());
            for (Constraint* record : lists.islandRecords)
                island.records.insert(int(record - lists.pool.Data()));
            EXPECT_EQ(island.members.size(), size_t(lists.islandBodies.Count())) << "a body joins once";
            EXPECT_EQ(island.records.size(), size_t(lists.islandRecords.Count())) << "a record joins once";
            islands.push_back(island);
        }
        return islands;
    }

    TestClock clock;
    Array<RefPtr<Body>> bodies;
    RestingContacts lists;
};

TEST_F(IslandPartition, BodiesTouchingTransitivelyFormOneIslandAndSeparatePilesSeparateOnes) {
    Body* a = Add();
    Body* b = Add();
    Body* c = Add();
    Body* d = Add();
    Body* e = Add();
    Body* alone = Add();
    Body* table = Add(kBodyFixed);
    Body* off = Add(kBodyDisabled);
    Body* g = Add();
    Join(c, b);            // 0: the first pile, c - b - a, found from a through b
    Join(nullptr, a);      // 1: a on the ground
    Join(a, b);            // 2
    Join(d, table);        // 3: the second pile stands on the fixed table, which joins nothing
    Join(table, e);        // 4
    Join(e, d);            // 5
    Join(g, off);          // 6: a disabled body is no partner
    Join(a, a);            // 7: a body with itself joins nothing
    Join(table, nullptr);  // 8: names no movable body

    std::vector<Island> islands = Partition();
    ASSERT_EQ(islands.size(), 4u);
    EXPECT_EQ(islands[0].members, (std::set<Body*>{a, b, c}));
    EXPECT_EQ(islands[0].first, a) << "the seed comes first";
    EXPECT_EQ(islands[0].records, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(islands[1].members, (std::set<Body*>{d, e}));
    EXPECT_EQ(islands[1].records, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(islands[2].members, (std::set<Body*>{alone}));
    EXPECT_TRUE(islands[2].records.empty());
    EXPECT_EQ(islands[3].members, (std::set<Body*>{g}));
    EXPECT_TRUE(islands[3].records.empty()) << "the record with the disabled body is dropped";
    EXPECT_EQ(table->islandMark, 1);
    EXPECT_EQ(off->islandMark, 1);
}

TEST_F(IslandPartition, AnIslandWhoseListCannotGrowIsReportedIncomplete) {
    Body* a = Add();
    Body* b = Add();
    Join(a, b);
    lists.StartIslands(bodies);
    lists.islandBodies.SetSize(0, true);
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(lists.GrowIsland(a));
}

// ---- The island solver ------------------------------------------------------------------------------

// Velocity of the material point at p after one step in which the body's force and torque act.
Vector3 VelocityAfterStep(const Body& body, const Vector3& force, const Vector3& torque, const Vector3& p,
                          double h) {
    Vector3 v = body.linearVelocity + force * (h / body.massProperties.mass);
    Vector3 w = body.angularVelocity + Matrix3::Transform(body.inverseWorldInertia, torque) * h;
    return v + Vector3::Cross(w, p - body.position);
}

class IslandSolve : public ::testing::Test {
protected:
    Body& NewBox(const Vector3& size, double mass, const Vector3& position, const Vector3& velocity = {}) {
        RefPtr<Body> body(new Body(&clock));
        MakeBox(*body, size, mass, position, velocity);
        body->force = Vector3(0, 0, -kGravity * mass);
        owned.push_back(body);
        return *body;
    }
    // Contacts at the four bottom corners of a box of the size at its position, into the body below
    // (null: the ground).
    void CornerContacts(Body& top, Body* below, const Vector3& size, double mu = 0.5) {
        for (double sx : {-0.5, 0.5})
            for (double sy : {-0.5, 0.5}) {
                Vector3 p = top.position + Vector3(sx * size.x, sy * size.y, -0.5 * size.z);
                records.push_back(ContactRecord(&top, below, p, {0, 0, 1}, mu));
            }
    }
    IslandOutcome Solve(std::vector<Body*> members) {
        pointers.clear();
        for (Constraint& c : records) pointers.push_back(&c);
        return solver.Solve(members.data(), int(members.size()), pointers.data(), int(pointers.size()),
                            clock);
    }
    // The body's own force and torque plus the constraint force of island body i.
    Vector3 TotalForce(const Body& body, int i) const { return body.force + solver.GetForce(i); }
    Vector3 TotalTorque(const Body& body, int i) const { return body.torque + solver.GetTorque(i); }

    TestClock clock;
    std::vector<RefPtr<Body>> owned;
    std::vector<Constraint> records;
    std::vector<Constraint*> pointers;
    IslandSolver solver;
};

// With the step h and a record's cfm c, a row that holds reaches J v' = h rhs - h c x; the mixing term
// is h c x = 0.005 x 1e-4 x (a few thousand newtons), below 3e-3 m/s.
TEST_F(IslandSolve, EveryContactOfARestingStackHoldsWithoutSeparatingAfterTheStep) {
    const Vector3 size(1, 1, 1);
    Body& bottom = NewBox(size, 100, {0, 0, 0.5});
    Body& middle = NewBox(size, 100, {0, 0, 1.5});
    Body& top = NewBox(size, 100, {0, 0, 2.5});
    CornerContacts(bottom, nullptr, size);
    CornerContacts(middle, &bottom, size);
    CornerContacts(top, &middle, size);
    ASSERT_EQ(Solve({&bottom, &middle, &top}), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetLastRowCount(), 36);
    EXPECT_EQ(solver.GetLastEqualityRowCount(), 0);

    Body* island[] = {&bottom, &middle, &top};
    for (const Constraint& c : records) {
        auto after = [&](const Body* body) {
            if (!body) return Vector3();
            int i = body->islandMark - 1;
            return VelocityAfterStep(*body, TotalForce(*body, i), TotalTorque(*body, i), c.point, clock.step);
        };
        EXPECT_EQ(island[c.bodyA->islandMark - 1], c.bodyA.Get());
        Vector3 relative = after(c.bodyA.Get()) - after(c.bodyB.Get());
        EXPECT_NEAR(Vector3::Dot(relative, c.normal), 0, 3e-3) << "neither apart nor into each other";
        EXPECT_NEAR(relative.x, 0, 1e-9) << "static friction holds";
        EXPECT_NEAR(relative.y, 0, 1e-9);
    }
    // Touching without penetration, no box is pushed up: all stay at rest.
    for (int i = 0; i < 3; ++i) {
        Vector3 v = island[i]->linearVelocity + TotalForce(*island[i], i) * (clock.step / 100);
        EXPECT_NEAR(v.z, 0, 6e-3) << "box " << i;
    }
}

struct SlidingCase {
    double mu;
    double speed;
};
class SlidingContacts : public IslandSolve, public ::testing::WithParamInterface<SlidingCase> {};

// A box sliding along x on four corner contacts: the ground's force on it has a tangential part of mu
// times its normal part, against the motion.
TEST_P(SlidingContacts, TakeMuTimesTheNormalForceAgainstTheMotion) {
    auto [mu, speed] = GetParam();
    const Vector3 size(2, 1, 0.5);
    Body& box = NewBox(size, 500, {0, 0, 0.25}, {speed, 0, -0.2});
    CornerContacts(box, nullptr, size, mu);
    ASSERT_EQ(Solve({&box}), IslandOutcome::Solved);
    Vector3 f = solver.GetForce(0);
    EXPECT_GT(f.z, 0);
    EXPECT_NEAR(f.x, -mu * f.z, 1e-6 * mu * f.z);
    EXPECT_NEAR(f.y, 0, 1e-6 * f.z);
    Vector3 v = box.linearVelocity + TotalForce(box, 0) * (clock.step / 500);
    EXPECT_GT(v.x, 0) << "one step of friction does not reverse the motion";
}
INSTANTIATE_TEST_SUITE_P(Coefficients, SlidingContacts,
                         ::testing::Values(SlidingCase{0.2, 5}, SlidingCase{0.5, 5}, SlidingCase{0.8, 5},
                                           SlidingCase{0.8, 1}));

TEST_F(IslandSolve, AJointToAFixedBodyCarriesTheMovableBodyAloneAndItsRowsComeFirst) {
    Body& beam = NewBox({4, 0.5, 0.5}, 1000, {0, 0, 5});
    beam.flags = kBodyFixed;
    Body& load = NewBox({0.5, 0.5, 1}, 80, {1, 0, 3.5});
    Body& ground = NewBox({1, 1, 1}, 50, {1, 0, 2.5});
    records.push_back(ContactRecord(&ground, nullptr, {1, 0, 2}, {0, 0, 1}));
    records.push_back(PointJoint(&beam, &load, {1, 0, 4.5}));  // straight above the load's centre
    ASSERT_EQ(Solve({&load}), IslandOutcome::Failed) << "the contact names a body outside the island";
    records.erase(records.begin());

    ASSERT_EQ(Solve({&load}), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetLastEqualityRowCount(), 3);
    // The joint holds the load: its force cancels the weight up to the 1 % softness of the force mixing
    // (0.01 / m), with no torque about the centre.
    double weight = 80 * kGravity;
    EXPECT_NEAR(solver.GetForce(0).z, weight, 0.011 * weight);
    EXPECT_NEAR(solver.GetForce(0).x, 0, 1e-9);
    EXPECT_NEAR(solver.GetForce(0).y, 0, 1e-9);
    ExpectVectorNear(solver.GetTorque(0), {0, 0, 0}, 1e-9);

    records.push_back(ContactRecord(&load, nullptr, {1, 0, 3}, {0, 0, 1}));
    ASSERT_EQ(Solve({&load}), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetLastRowCount(), 6);
    EXPECT_EQ(solver.GetLastEqualityRowCount(), 3) << "the joint's rows before the contact's";
}

// An island met again at the next key starts from the active set of its last solve. Its forces are
// those of a solver that never starts warm (the problem has one solution), whether the guess holds
// (the same island again), misses by a few rows (a contact that now separates, friction that now slips)
// or comes from another key (no warm start).
struct WarmCase {
    const char* name;
    double topSpeed;  // m/s along x of the third box at the second key: 0 rests, else slides
    double lift;      // m/s up of the third box at the second key: a large value separates it
    int keyStep;      // keys between the two solves: 1 follows on, 2 does not
    bool warm;        // the second solve starts warm
};
std::ostream& operator<<(std::ostream& out, const WarmCase& c) {
    return out << c.name;
}
class WarmStartedIsland : public IslandSolve, public ::testing::WithParamInterface<WarmCase> {};

TEST_P(WarmStartedIsland, GivesTheForcesOfASolveFromScratch) {
    const WarmCase& c = GetParam();
    const Vector3 size(1, 1, 1);
    Body& bottom = NewBox(size, 100, {0, 0, 0.5});
    Body& middle = NewBox(size, 80, {0.1, 0, 1.5});
    Body& top = NewBox(size, 60, {0.2, 0.1, 2.5});
    Body& lid = NewBox(size, 40, {0.2, 0.1, 3.5});
    CornerContacts(bottom, nullptr, size, 0.6);
    CornerContacts(middle, &bottom, size, 0.4);
    CornerContacts(top, &middle, size, 0.3);
    CornerContacts(lid, &top, size, 0.5);
    records.push_back(PointJoint(&lid, nullptr, {0.2, 0.1, 4.2}));  // equality rows as well
    std::vector<Body*> members{&bottom, &middle, &top, &lid};
    clock.key = 10;
    ASSERT_EQ(Solve(members), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetWarmStartCount(), 0) << "nothing to start from";

    top.linearVelocity = Vector3(c.topSpeed, 0, c.lift);
    clock.key += c.keyStep;
    ASSERT_EQ(Solve(members), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetWarmStartCount(), c.warm ? 1 : 0);

    IslandSolver scratch;
    scratch.SetWarmStart(false);
    ASSERT_EQ(scratch.Solve(members.data(), 4, pointers.data(), int(pointers.size()), clock), IslandOutcome::Solved);
    for (int i = 0; i < 4; ++i) {
        double scale = 1 + Vector3::Length(scratch.GetForce(i));
        ExpectVectorNear(solver.GetForce(i), scratch.GetForce(i), 1e-9 * scale);
        ExpectVectorNear(solver.GetTorque(i), scratch.GetTorque(i), 1e-9 * scale);
    }
}
INSTANTIATE_TEST_SUITE_P(Guesses, WarmStartedIsland,
                         ::testing::Values(WarmCase{"the_same_island_again", 0, 0, 1, true},
                                           WarmCase{"the_top_box_sliding", 3, 0, 1, true},
                                           WarmCase{"the_top_box_lifting_off", 0, 5, 1, true},
                                           WarmCase{"a_key_that_does_not_follow", 0, 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IslandSolve, RecordsWithoutRowsOrAnEmptyIslandGiveNothingToSolve) {
    Body& box = NewBox({1, 1, 1}, 10, {0, 0, 0.5});
    Body& fixed = NewBox({1, 1, 1}, 10, {5, 0, 0.5});
    fixed.flags = kBodyFixed;
    records.push_back(ContactRecord(&fixed, nullptr, {5, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(Solve({&box}), IslandOutcome::NoRows);
    EXPECT_EQ(solver.Solve(nullptr, 0, nullptr, 0, clock), IslandOutcome::NoRows);
    EXPECT_EQ(solver.GetFailedCount(), 0);
    EXPECT_EQ(solver.GetSolvedCount(), 0);
    EXPECT_EQ(solver.GetForce(0), Vector3());
}

// A joint whose anchor is not a number makes rows the solver cannot use: the island gets no force at
// all (never a NaN one), the failure is counted, and the next island is solved as usual.
TEST_F(IslandSolve, AFailedSolveGivesNoForceAndIsCounted) {
    Body& box = NewBox({1, 1, 1}, 10, {0, 0, 5});
    records.push_back(PointJoint(&box, nullptr, {0, 0, 5.5}));
    records.back().anchorB = Vector3(std::numeric_limits<double>::quiet_NaN(), 0, 5.5);
    EXPECT_EQ(Solve({&box}), IslandOutcome::Failed);
    EXPECT_EQ(solver.GetFailedCount(), 1);
    EXPECT_NE(solver.GetLastStatus(), LcpStatus::Solved);
    EXPECT_EQ(solver.GetForce(0), Vector3());
    EXPECT_EQ(solver.GetTorque(0), Vector3());

    records.back().anchorB = Vector3(0, 0, 5.5);
    EXPECT_EQ(Solve({&box}), IslandOutcome::Solved);
    EXPECT_EQ(solver.GetSolvedCount(), 1);
    EXPECT_EQ(solver.GetFailedCount(), 1);
    EXPECT_NEAR(solver.GetForce(0).z, 10 * kGravity, 0.011 * 10 * kGravity);
}

}  // namespace
