// Collision detection: the top-view contact of two boxes, the resting-contact search, and the collision
// pass of the step: conservation laws of a recorded impact, the detect-time delay, the EES limit, manual
// contacts of a pair's order, and the records' life beyond their bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "geometry/SurfaceGenerators.h"
#include "simulation/BoxBodies.h"
#include "simulation/CollisionPair.h"
#include "simulation/ContactId.h"
#include "simulation/Simulation.h"
#include "support/TestClock.h"
#include "support/GeometryExpect.h"
#include "support/TestConstants.h"

namespace {

// Boxes 0.4 m high: the contact point lies at the height of the bottoms lifted by 0.2 m, which is then
// the height of the centres, so a hit along the line of centres is central.
constexpr double kHeight = 0.4;

// A box of the impulse pass (automatic EES off) with its initial state.
Body* AddBox(Simulation& s, const Vector3& size, double mass, const Vector3& position,
             const Vector3& velocity) {
    Body* body = s.AddBody();
    body->flags = 0;
    RefPtr<Surface> surface(CreateBoxSurface(size.x, size.y, size.z, 1, 1, 1, false, nullptr));
    body->SetSurface(surface.Get(), 0.5, 10, nullptr);
    body->massProperties.SetBox(mass, size);
    body->SetInitialPosition(position);
    body->SetInitialLinearVelocity(velocity);
    return body;
}

RefPtr<Simulation> NewScene(double maxTime) {
    RefPtr<Simulation> s(new Simulation());
    s->SetMaxTime(maxTime);
    return s;
}

void Evaluate(Simulation& s) {
    s.EvalSynchronous(nullptr, 0, nullptr, kNoContactId);
}

BodyKey KeyOf(const Body& body, int k) {
    return body.GetState(k * kStep);
}

// ---- The contact of two boxes seen from above ------------------------------------------------------

class TopViewContact : public ::testing::Test {
protected:
    TestClock clock;
    RefPtr<Body> a{new Body(&clock)};
    RefPtr<Body> b{new Body(&clock)};
};

TEST_F(TopViewContact, OfTwoBoxesSideBySideLiesAtTheCentreOfTheirOverlapWithThePlaneAlongTheCrossings) {
    MakeBox(*a, {4, 2, kHeight}, 1000, {0, 0, 1}, {10, 0, 0});
    MakeBox(*b, {2, 2, kHeight}, 1000, {2.8, 0.4, 1});  // overlap x in [1.8, 2], y in [-0.6, 1]
    CollisionPair pair(a.Get(), b.Get());
    ASSERT_TRUE(pair.Overlaps());
    Vector3 point, normal;
    ASSERT_TRUE(pair.ComputeContact(a.Get(), b.Get(), &point, &normal));
    ExpectVectorNear(point, {1.9, 0.2, 1}, 1e-9);
    // Perpendicular to the chord between the outline crossings (2, -0.6) and (1.8, 1).
    EXPECT_NEAR(std::fabs(Vector3::Dot(normal, Vector3::Normalized({1.6, 0.2, 0}))), 1, 1e-12);
    EXPECT_EQ(normal.z, 0);
    EXPECT_TRUE(pair.IsInBothFootprints(point));
    EXPECT_FALSE(pair.IsInBothFootprints({0, 0, 1}));
    EXPECT_FALSE(pair.IsInBothFootprints({2.8, 1.2, 1}));
}

TEST_F(TopViewContact, OfTurnedBoxesHasAHorizontalUnitNormal) {
    MakeBox(*a, {4, 2, 1.5}, 1000, {0, 0, 0.75}, {10, 0, 0}, {}, Quaternion::FromEulerAngles(0, 0, 0.3));
    MakeBox(*b, {4, 2, 1.5}, 1000, {3.2, 1.2, 0.75}, {}, {}, Quaternion::FromEulerAngles(0, 0, -0.6));
    CollisionPair pair(a.Get(), b.Get());
    Vector3 point, normal;
    ASSERT_TRUE(pair.ComputeContact(a.Get(), b.Get(), &point, &normal));
    EXPECT_NEAR(Vector3::Length(normal), 1, 1e-12);
    EXPECT_EQ(normal.z, 0);
    EXPECT_TRUE(pair.IsInBothFootprints(point));
    EXPECT_GT(point.z, 0);
    EXPECT_LT(point.z, 1.5);
}

// A small box wholly inside a large one from above: its outline is pushed along the two bodies' summed
// velocity until it meets the large box's outline, and the plane stands across that push.
TEST_F(TopViewContact, OfABoxWhollyInsideTheOtherComesFromPushingItOutAlongTheMotion) {
    MakeBox(*a, {1, 1, kHeight}, 500, {0.5, 0, 1}, {0, 6, 0});
    MakeBox(*b, {6, 4, kHeight}, 2000, {0, 0, 1}, {0, 2, 0});
    CollisionPair pair(a.Get(), b.Get());
    Vector3 point, normal;
    ASSERT_TRUE(pair.ComputeContact(a.Get(), b.Get(), &point, &normal));
    EXPECT_NEAR(std::fabs(normal.y), 1, 1e-12) << "the plane stands across the motion along +y";
    EXPECT_NEAR(point.x, 0.5, 1e-9) << "the small box's footprint";
    EXPECT_NEAR(point.y, 0, 1e-9);
}

TEST_F(TopViewContact, FailsForBoxesApartAndZeroesItsOutputs) {
    MakeBox(*a, {2, 2, kHeight}, 1000, {0, 0, 1});
    MakeBox(*b, {2, 2, kHeight}, 1000, {5, 0, 1});
    CollisionPair pair(a.Get(), b.Get());
    EXPECT_FALSE(pair.Overlaps());
    Vector3 point(1, 2, 3), normal(1, 2, 3);
    EXPECT_FALSE(pair.ComputeContact(a.Get(), b.Get(), &point, &normal));
    ExpectVectorNear(point, {}, 0);
    ExpectVectorNear(normal, {}, 0);
    EXPECT_EQ(pair.CollectOverlaps(), 0);
    EXPECT_FALSE(CollisionPair(nullptr, b.Get()).ComputeContact(nullptr, nullptr, &point, &normal));
    EXPECT_FALSE(CollisionPair(nullptr, b.Get()).Overlaps());
}

// ---- Resting contacts ------------------------------------------------------------------------------

// A box sinking 1 cm into a fixed floor box: the contacts lie where the faces cross, their normal is the
// floor's up, pointing into the sinking box, and their approach speed is the sinking speed.
TEST(RestingContacts, OfABoxSinkingOntoAFixedBoxPointUpIntoItAtTheSinkingSpeed) {
    TestClock clock;
    RefPtr<Body> box(new Body(&clock)), floor(new Body(&clock));
    MakeBox(*box, {2, 1, 1}, 800, {0, 0, 0.49}, {0, 0, -0.7});
    MakeBox(*floor, {10, 10, 1}, 1e6, {0, 0, -0.5});
    floor->flags |= kBodyFixed;
    CollisionPair pair(box.Get(), floor.Get());
    ASSERT_GT(pair.CollectOverlaps(), 0);
    Array<Constraint> list;
    list.Append(Constraint());  // an earlier record that the search leaves alone
    pair.AddContactConstraints(box.Get(), floor.Get(), list, 1, 0.2, 0.6, 0.9, true);
    ASSERT_GT(list.Count(), 1);
    EXPECT_LE(list.Count() - 1, 30);
    for (int i = 1; i < list.Count(); ++i) {
        const Constraint& c = list[i];
        ExpectVectorNear(c.normal, {0, 0, 1}, 1e-12);
        EXPECT_NEAR(c.point.z, 0, 1e-9) << "on the floor's face";
        EXPECT_LE(std::fabs(c.point.x), 1 + 1e-9);
        EXPECT_LE(std::fabs(c.point.y), 0.5 + 1e-9);
        EXPECT_NEAR(c.approachSpeed, 0.7, 1e-12);
        EXPECT_EQ(c.friction, 0.6) << "the smaller friction";
        EXPECT_EQ(c.restitution, 0.2);
        EXPECT_EQ(c.bodyA.Get(), box.Get());
        EXPECT_EQ(c.bodyB.Get(), floor.Get());
        for (int j = 1; j < i; ++j)
            EXPECT_FALSE(Vector3::LengthSquared(list[j].point - c.point) < 0.01) << "merged within 0.1 m";
    }
}

// A box moving away from the ground it still overlaps keeps its contacts, each along the ground's normal
// with the depth of the overlap: dropped, they would let the box sink in again in the next step, and the
// rows only push, so they do not hold it back.
TEST(RestingContacts, OfABoxMovingAwayStillHoldItsOverlapAlongTheGroundNormal) {
    TestClock clock;
    RefPtr<Body> box(new Body(&clock)), floor(new Body(&clock));
    MakeBox(*box, {2, 1, 1}, 800, {0, 0, 0.49}, {0, 0, 0.7});
    MakeBox(*floor, {10, 10, 1}, 1e6, {0, 0, -0.5});
    floor->flags |= kBodyFixed;
    CollisionPair pair(box.Get(), floor.Get());
    ASSERT_GT(pair.CollectOverlaps(), 0);
    Array<Constraint> list;
    pair.AddContactConstraints(box.Get(), floor.Get(), list, 0, 0.2, 0.6, 0.9, true);
    ASSERT_GT(list.Count(), 0);
    for (const Constraint& c : list) {
        ExpectVectorNear(c.normal, {0, 0, 1}, 1e-12);
        EXPECT_NEAR(c.distance, 0.01, 1e-9) << "the box's bottom is 1 cm into the ground";
    }
}

// A finely meshed box spinning as it sinks through the ground plane: far more crossings than 30, of
// which the four that span the section through the box are kept, one near each of its corners, each
// with the fastest approach of the crossings merged into it.
TEST(RestingContacts, OnThePlaneKeepTheCornersOfTheSectionAndLeaveOutTheExcludedRectangle) {
    TestClock clock;
    RefPtr<Body> box(new Body(&clock));
    MakeBox(*box, {4, 2, 1}, 800, {0, 0, 0.48}, {0, 0, -0.3}, {0, 0, 2}, {}, 12);
    CollisionPair plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, box.Get());
    ASSERT_GT(plane.CollectOverlaps(), 30);
    Array<Constraint> list;
    plane.AddPlaneContactConstraints(box.Get(), list, 0, 0.1, 0.8, nullptr, nullptr);
    ASSERT_EQ(list.Count(), 4);
    bool cornerTaken[4] = {false, false, false, false};
    for (const Constraint& c : list) {
        ExpectVectorNear(c.normal, {0, 0, 1}, 1e-12);
        EXPECT_NEAR(c.point.z, 0, 1e-9);
        EXPECT_FALSE(c.bodyB);
        double speed = Vector3::Length(box->GetPointVelocity(c.point));
        EXPECT_GE(c.approachSpeed, speed - 1e-12);
        EXPECT_LE(c.approachSpeed, speed + 2 * 0.1);
        int corner = (c.point.x > 0 ? 1 : 0) + (c.point.y > 0 ? 2 : 0);
        EXPECT_FALSE(cornerTaken[corner]) << "one contact per corner";
        cornerTaken[corner] = true;
        EXPECT_LT(std::hypot(std::abs(c.point.x) - 2, std::abs(c.point.y) - 1), 0.25)
            << "near a corner of the section";
    }

    Array<Constraint> outside;
    Vector2 low(-10, -10), high(10, 0.2);
    plane.AddPlaneContactConstraints(box.Get(), outside, 0, 0.1, 0.8, &low, &high);
    ASSERT_GT(outside.Count(), 0);
    for (const Constraint& c : outside) EXPECT_GT(c.point.y, 0.2);
}

// ---- The collision pass of the step --------------------------------------------------------------

struct ImpactCase {
    double e, massA, massB, v;
};

class RecordedImpact : public ::testing::TestWithParam<ImpactCase> {};

// Two boxes on the x axis, A running into B at rest, both falling freely under the same gravity.
TEST_P(RecordedImpact, KeepsMomentumAtEveryKeyAndRecordsTheImpulseVelocityChangesAndEES) {
    auto [e, massA, massB, v] = GetParam();
    RefPtr<Simulation> s = NewScene(0.5);
    s->SetDefaultContactRestitution(e);
    Body* a = AddBox(*s, {2, 2, kHeight}, massA, {0, 0, 20}, {v, 0, 0});
    Body* b = AddBox(*s, {2, 2, kHeight}, massB, {3, 0, 20}, {});
    Evaluate(*s);

    ASSERT_EQ(s->Contacts().Detected().Count(), 1);
    const EEScontact& c = s->Contacts().Detected()[0];
    double mu = massA * massB / (massA + massB);
    double g = s->GetGravity(), m = massA + massB;
    for (int k = 0; k < s->GetNumKeys(); ++k) {
        BodyKey ka = KeyOf(*a, k), kb = KeyOf(*b, k);
        Vector3 p = ka.linearVelocity * massA + kb.linearVelocity * massB;
        SCOPED_TRACE(k);
        ExpectVectorNear(p, {massA * v, 0, -m * g * k * kStep}, 1e-7 * massA * v);
    }
    // Impulse (1 + e) mu v_rel on A; the velocities change by J / m; the approach reverses times e.
    ExpectVectorNear(c.impulse, {-(1 + e) * mu * v, 0, 0}, 1e-6 * mu * v);
    ExpectVectorNear(c.stateA.velocityAfter - c.stateA.velocityBefore, c.impulse / massA, 1e-9 * v);
    ExpectVectorNear(c.stateB.velocityAfter - c.stateB.velocityBefore, -c.impulse / massB, 1e-9 * v);
    ExpectVectorNear(c.deltaVelocity, {-e * v, 0, 0}, 1e-9 * v);
    // The energy lost 1/2 mu (1 - e^2) v^2, split between the bodies as their crush depths.
    double lost = a->GetKineticEnergy(c.stateA.velocityBefore, c.stateA.angularBefore) -
                  a->GetKineticEnergy(c.stateA.velocityAfter, c.stateA.angularAfter) +
                  b->GetKineticEnergy(c.stateB.velocityBefore, c.stateB.angularBefore) -
                  b->GetKineticEnergy(c.stateB.velocityAfter, c.stateB.angularAfter);
    EXPECT_NEAR(lost, 0.5 * mu * (1 - e * e) * v * v, 1e-6 * lost);
    ASSERT_GT(c.stateA.crushDepth, 0);
    ASSERT_GT(c.stateB.crushDepth, 0);
    double shareA = 0.5 * massA * c.stateA.ees * c.stateA.ees;
    double shareB = 0.5 * massB * c.stateB.ees * c.stateB.ees;
    EXPECT_NEAR(shareA + shareB, lost, 1e-6 * lost);
    EXPECT_NEAR(shareA / shareB, c.stateA.crushDepth / c.stateB.crushDepth, 1e-9);
    // The recorded keys around the impulse show the same velocity change.
    int k = s->KeyFromTime(c.time);
    ExpectVectorNear(KeyOf(*a, k).linearVelocity - KeyOf(*a, k - 1).linearVelocity,
                     c.impulse / massA + Vector3(0, 0, -g * kStep), 1e-9 * v);
    EXPECT_EQ(c.restitution, e);
    EXPECT_EQ(c.friction, s->GetDefaultContactFriction());
    EXPECT_EQ(c.manual, 0);
}

INSTANTIATE_TEST_SUITE_P(Restitutions, RecordedImpact,
                         ::testing::Values(ImpactCase{0.0, 1000, 1000, 10}, ImpactCase{0.1, 1000, 1000, 10},
                                           ImpactCase{0.5, 1000, 1000, 10}, ImpactCase{0.0, 1500, 700, 12},
                                           ImpactCase{0.1, 1500, 700, 12}, ImpactCase{0.5, 1500, 700, 12}));

struct DelayCase {
    double gap;      // between the facing sides at time 0, m; A closes 0.05 m per key
    int overlapKey;  // the first step at which the boxes overlap (its state is the previous key's)
    int impulseKey;  // the first step at least the detect time later, in double precision
};

class DetectTimeDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DetectTimeDelay, ResolvesTheImpactAtTheFirstStepTheDetectTimeAfterTheFirstOverlap) {
    auto [gap, overlapKey, impulseKey] = GetParam();
    RefPtr<Simulation> s = NewScene(0.5);
    ASSERT_EQ(s->GetDetectTime(), 0.03);
    Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
    Body* b = AddBox(*s, {2, 2, kHeight}, 1000, {2 + gap, 0, 20}, {});
    Evaluate(*s);
    ASSERT_GE(s->Contacts().Detected().Count(), 1);
    const EEScontact& c = s->Contacts().Detected()[0];
    EXPECT_EQ(c.timeDetect, overlapKey * kStep);
    EXPECT_EQ(c.time, impulseKey * kStep);
    EXPECT_EQ(c.depthOfPenetration, 0.03);
    EXPECT_EQ(s->GetContactId(c), (int64_t(a->id) * 1000 + b->id) * 1000000 + overlapKey);
    // A keeps its speed until the impulse.
    EXPECT_EQ(KeyOf(*a, impulseKey - 1).linearVelocity.x, 10);
    EXPECT_LT(KeyOf(*a, impulseKey).linearVelocity.x, 10);
}

INSTANTIATE_TEST_SUITE_P(Keys, DetectTimeDelay,
                         ::testing::Values(DelayCase{0.925, 20, 26}, DelayCase{1.075, 23, 30}));

TEST(DetectTime, OfZeroResolvesAtTheFirstOverlap) {
    RefPtr<Simulation> s = NewScene(0.5);
    s->SetDetectTime(0);
    AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
    AddBox(*s, {2, 2, kHeight}, 1000, {2.925, 0, 20}, {});
    Evaluate(*s);
    ASSERT_EQ(s->Contacts().Detected().Count(), 1);
    EXPECT_EQ(s->Contacts().Detected()[0].time, 20 * kStep);
    EXPECT_EQ(s->Contacts().Detected()[0].timeDetect, 20 * kStep);
    EXPECT_EQ(s->Contacts().Detected()[0].depthOfPenetration, 0);
}

// A plastic impact of equal masses at 10 m/s gives each body an EES of 5 m/s.
TEST(EESLimitInTheStep, RejectsAContactBelowItSoTheBodiesPassThroughAndKeepsOneAboveIt) {
    for (double limit : {5.5, 4.5}) {
        RefPtr<Simulation> s = NewScene(0.6);
        s->SetDefaultContactRestitution(0);
        s->SetEESlimit(limit);
        Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
        Body* b = AddBox(*s, {2, 2, kHeight}, 1000, {3, 0, 20}, {});
        Evaluate(*s);
        int last = s->GetNumKeys() - 1;
        if (limit > 5) {
            EXPECT_EQ(s->Contacts().Detected().Count(), 0);
            EXPECT_EQ(KeyOf(*a, last).linearVelocity.x, 10);
            EXPECT_GT(KeyOf(*a, last).position.x, KeyOf(*b, last).position.x + 2) << "A passed through B";
        } else {
            ASSERT_EQ(s->Contacts().Detected().Count(), 1);
            EXPECT_NEAR(s->Contacts().Detected()[0].stateA.ees, 5, 1e-3);
            EXPECT_NEAR(KeyOf(*a, last).linearVelocity.x, 5, 1e-9);
        }
    }
}

TEST(CollisionPass, SkipsNoCollisionPairsAndBodiesThatTakeNoImpulse) {
    const uint32_t flags[] = {kBodyFixed, kBodyAutoEES, kBodyDisabled, 0};
    for (uint32_t flag : flags) {
        RefPtr<Simulation> s = NewScene(0.5);
        Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
        Body* b = AddBox(*s, {2, 2, kHeight}, 1000, {3, 0, 20}, {});
        b->flags = flag;
        if (flag == 0) s->AddNoCollisionPair({b, a});
        Evaluate(*s);
        EXPECT_EQ(s->Contacts().Detected().Count(), 0) << "flags " << flag;
        // A fixed body and an automatic-EES pair meet in the resting-contact pass instead; a disabled body
        // and a no-collision pair take no part in contacts at all.
        if (flag == kBodyDisabled || flag == 0) {
            EXPECT_EQ(KeyOf(*a, s->GetNumKeys() - 1).linearVelocity.x, 10) << "flags " << flag;
        }
    }
}

// The maximum time 0.1025 s makes the last step 0.105 s; the overlap starts there, with no delay.
TEST(CollisionPass, AppliesButDoesNotRecordAContactAfterTheMaximumTime) {
    RefPtr<Simulation> s = NewScene(0.1025);
    s->SetDetectTime(0);
    s->SetDefaultContactRestitution(0);
    Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
    AddBox(*s, {2, 2, kHeight}, 1000, {2.975, 0, 20}, {});
    Evaluate(*s);
    EXPECT_EQ(s->GetTime(), 21 * kStep);
    EXPECT_EQ(s->Contacts().Detected().Count(), 0);
    EXPECT_NEAR(a->linearVelocity.x, 5, 1e-9) << "the impulse was applied";
}

TEST(CollisionPass, BodiesThatStopOverlappingBeforeTheDelayLoseTheirPendingRecord) {
    RefPtr<Simulation> s = NewScene(0.5);
    // A thin plate sweeps past the corner of another: they overlap for five steps, fewer than the six
    // of the detect time.
    AddBox(*s, {2, 0.1, kHeight}, 1000, {0, 0, 20}, {0, 10, 0});
    AddBox(*s, {2, 0.1, kHeight}, 1000, {1.5, 1, 20}, {});
    s->SetMaxTime(0.4);
    Evaluate(*s);
    EXPECT_EQ(s->Contacts().Detected().Count(), 0);
    EXPECT_EQ(s->Contacts().Pending().Count(), 0);
}

// Removing a body leaves the contact records that name it whole: they hold it.
TEST(ContactRecords, KeepARemovedBodyAliveAndReadable) {
    RefPtr<Simulation> s = NewScene(0.5);
    Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
    AddBox(*s, {2, 2, kHeight}, 1000, {3, 0, 20}, {});
    Evaluate(*s);
    ASSERT_EQ(s->Contacts().Detected().Count(), 1);
    int64_t id = s->GetContactId(s->Contacts().Detected()[0]);
    {
        std::unique_lock lock(s->Contacts().Lock());
        ASSERT_TRUE(s->Contacts().Find(id, true, true));  // a manual copy too
    }
    int idA = a->id;
    EXPECT_TRUE(s->RemoveBody(a));
    EXPECT_EQ(s->GetBody(idA), nullptr);
    std::shared_lock lock(s->Contacts().Lock());
    const EEScontact* c = s->Contacts().Find(id, false, false);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->bodyA->id, idA);
    EXPECT_EQ(s->Contacts().Detected()[0].bodyA->id, idA);
    EXPECT_EQ(s->GetContactId(*c), id);
}

// A body far from the others that takes its time over its forces, so that the worker's run lasts.
class SlowBody : public Body {
public:
    using Body::Body;
    void ComputeForces() override {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        Body::ComputeForces();
    }
};

// Eight pairs collide one after the other while the host reads the contact lists as the collision
// interface does, under the shared lock, pausing between reads as a host does; one pair's manual contact
// is overwritten by the worker.
TEST(ContactRecords, AreReadByTheHostWhileTheWorkerInsertsAndOverwritesThem) {
    RefPtr<Simulation> s = NewScene(1.5);
    std::vector<Body*> bodies;
    for (int i = 0; i < 8; ++i) {
        bodies.push_back(AddBox(*s, {2, 2, kHeight}, 1000, {0, 10.0 * i, 20}, {10, 0, 0}));
        bodies.push_back(AddBox(*s, {2, 2, kHeight}, 1000, {2.5 + i, 10.0 * i, 20}, {}));
    }
    RefPtr<Body> slow(new SlowBody(s.Get()));
    slow->flags = 0;
    ASSERT_TRUE(s->AddBody(slow.Get()));
    int64_t manualId = s->CreateManualContact(bodies[6], bodies[7], 0.1, 0);
    {
        std::unique_lock lock(s->Contacts().Lock());
        EEScontact* manual = s->Contacts().Find(manualId, true, true);
        manual->depthOfPenetration = 0.02;  // as collision_SetDepthOfPenetration sets it
        manual->redetect = 1;
    }
    s->EvalAsynchronous(nullptr, 0, nullptr, kNoContactId);
    bool sawARunInProgress = false;
    double sum = 0;
    while (s->GetTime() < s->GetMaxTime()) {
        {
            std::shared_lock lock(s->Contacts().Lock());
            int count = s->Contacts().Detected().Count();
            if (count < 8) sawARunInProgress = true;
            for (const EEScontact& c : s->Contacts().Detected())
                sum += c.time + c.stateA.ees + double(s->GetContactId(c) % 7);
            for (const EEScontact& c : s->Contacts().Manual()) sum += c.time + c.position.x;
            if (const EEScontact* m = s->Contacts().Find(s->GetContactId(s->Contacts().Manual()[0]), false, true))
                sum += m->time;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    s->StopEval();
    EXPECT_TRUE(sawARunInProgress) << "the host read while the worker was still inserting";
    EXPECT_TRUE(std::isfinite(sum));
    EXPECT_EQ(s->Contacts().Detected().Count(), 8);
    EXPECT_EQ(s->Contacts().Manual()[0].manual, 1) << "the worker applied and overwrote the manual contact";
    for (int i = 1; i < 8; ++i) EXPECT_LE(s->Contacts().Detected()[i - 1].time, s->Contacts().Detected()[i].time);
}

// ---- Manual contacts ----------------------------------------------------------------------------------

// A bounces off B and a spring that only pulls pulls them back: the pair collides again and again.
class RepeatedImpacts : public ::testing::Test {
protected:
    void SetUp() override {
        s = NewScene(2.0);
        s->SetDefaultContactRestitution(0.5);
        a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 20}, {10, 0, 0});
        b = AddBox(*s, {2, 2, kHeight}, 1000, {3, 0, 20}, {});
        s->AddSpring(new Spring(1, a, b, {}, {}, 40000, 0, 3, 0, 100));
        Evaluate(*s);
        ASSERT_GE(s->Contacts().Detected().Count(), 2);
        first = s->Contacts().Detected()[0];
        second = s->Contacts().Detected()[1];
    }
    int64_t IdOf(const EEScontact& c) const { return s->GetContactId(c); }
    // The host's edit through the write lookup, as the collision interface makes it.
    template <class Edit>
    void EditContact(int64_t id, Edit edit) {
        std::unique_lock lock(s->Contacts().Lock());
        EEScontact* c = s->Contacts().Find(id, true, true);
        ASSERT_TRUE(c);
        edit(*c);
    }

    RefPtr<Simulation> s;
    Body* a = nullptr;
    Body* b = nullptr;
    EEScontact first, second;
};

TEST_F(RepeatedImpacts, EditingADetectedContactMakesAManualContactOfItsOrderInThePair) {
    EditContact(IdOf(second), [](EEScontact& c) { c.friction = 0.25; });
    ASSERT_EQ(s->Contacts().Manual().Count(), 1);
    EXPECT_EQ(s->Contacts().Manual()[0].order, 1);
    EXPECT_EQ(IdOf(s->Contacts().Manual()[0]), IdOf(second));
    std::shared_lock lock(s->Contacts().Lock());
    EXPECT_EQ(s->Contacts().Find(IdOf(second), false, false)->friction, 0.25) << "reads show the manual value";
    EXPECT_EQ(s->Contacts().Find(IdOf(first), false, true), nullptr);
}

// Re-evaluated, the first impact is detected as before, and the second takes the manual contact of
// order 1 with the host's restitution, after which that manual contact holds the result.
TEST_F(RepeatedImpacts, AManualContactShapesTheImpactOfItsOrderOnReEvaluation) {
    EditContact(IdOf(second), [](EEScontact& c) {
        c.restitution = 0;
        c.stateA.eesUser = 3.5;
    });
    Evaluate(*s);
    ASSERT_GE(s->Contacts().Detected().Count(), 2);
    const EEScontact& again = s->Contacts().Detected()[0];
    EXPECT_EQ(again.manual, 0);
    EXPECT_EQ(again.restitution, 0.5);
    ExpectVectorNear(again.impulse, first.impulse, 1e-9);
    const EEScontact& shaped = s->Contacts().Detected()[1];
    EXPECT_EQ(shaped.manual, 1);
    EXPECT_EQ(shaped.restitution, 0);
    EXPECT_NEAR(shaped.deltaVelocity.x, 0, 1e-9) << "plastic: the boxes move on together";
    const EEScontact& manual = s->Contacts().Manual()[0];
    EXPECT_EQ(manual.order, 1);
    EXPECT_EQ(manual.manual, 1);
    EXPECT_EQ(manual.time, shaped.time);
    EXPECT_EQ(manual.stateA.eesUser, 3.5) << "the host's EES stays";
    ExpectVectorNear(manual.impulse, shaped.impulse, 0);
}

// Without a manual contact of order 1, the second impact follows the manual contact of order 0: its
// friction and restitution and its plane's elevation, on the detected plane's side.
TEST_F(RepeatedImpacts, ALaterImpactFollowsTheNearestEarlierManualContact) {
    EditContact(IdOf(first), [](EEScontact& c) {
        c.restitution = 0.3;
        c.friction = 0.4;
        c.planeNormal = Vector3::Normalized({-1, 0, 0.2});
    });
    Evaluate(*s);
    ASSERT_GE(s->Contacts().Detected().Count(), 2);
    EXPECT_EQ(s->Contacts().Detected()[0].manual, 1);
    EXPECT_EQ(s->Contacts().Detected()[0].restitution, 0.3);
    const EEScontact& later = s->Contacts().Detected()[1];
    EXPECT_EQ(later.manual, 0);
    EXPECT_EQ(later.restitution, 0.3);
    EXPECT_EQ(later.friction, 0.4);
    double elevation = std::atan2(later.planeNormal.z, std::hypot(later.planeNormal.x, later.planeNormal.y));
    EXPECT_NEAR(elevation, std::atan2(0.2, 1), 1e-9);
    EXPECT_NEAR(std::fabs(later.planeNormal.x), std::cos(elevation), 1e-9);
}

TEST_F(RepeatedImpacts, AManualContactWhosePointLeftTheFootprintsGoesWithTheLaterOnes) {
    EditContact(IdOf(first), [](EEScontact& c) { c.position = {50, 50, 20}; });
    EditContact(IdOf(second), [](EEScontact& c) { c.friction = 0.3; });
    ASSERT_TRUE(s->CreateManualContact(a, b, 0.01, 5) >= 0);
    ASSERT_EQ(s->Contacts().Manual().Count(), 3);
    Evaluate(*s);
    EXPECT_EQ(s->Contacts().Manual().Count(), 0);
    EXPECT_EQ(s->Contacts().Detected()[0].manual, 0);
    ExpectVectorNear(s->Contacts().Detected()[0].impulse, first.impulse, 1e-9);
}

TEST_F(RepeatedImpacts, ADepthOfPenetrationSetByTheHostDelaysTheImpactAndRecomputesThePoint) {
    EditContact(IdOf(first), [](EEScontact& c) {
        c.depthOfPenetration = 0.01;
        c.position = {50, 50, 20};
        c.redetect = 1;
    });
    Evaluate(*s);
    const EEScontact& c = s->Contacts().Detected()[0];
    EXPECT_EQ(c.manual, 1);
    EXPECT_EQ(c.depthOfPenetration, 0.01);
    EXPECT_NEAR(c.time - c.timeDetect, 0.01, 1e-12);
    EXPECT_LT(c.time, first.time) << "a shorter delay than the detect time";
    EXPECT_NEAR(c.position.y, 0, 1e-9) << "recomputed between the bodies";
    EXPECT_GT(c.position.x, 0.5);
    EXPECT_LT(c.position.x, 2.5);
}

TEST(ManualContacts, AreCreatedOncePerIdAndRemovedByIdOrTime) {
    RefPtr<Simulation> s = NewScene(0.5);
    Body* a = AddBox(*s, {2, 2, kHeight}, 1000, {0, 0, 0}, {});
    Body* b = AddBox(*s, {2, 2, kHeight}, 1000, {3, 0, 0}, {});
    int64_t id = s->CreateManualContact(b, a, 0.25, 0);
    EXPECT_EQ(id, (int64_t(a->id) * 1000 + b->id) * 1000000 + 50);
    EXPECT_EQ(s->CreateManualContact(a, b, 0.2526, 2), id) << "the same key: the same contact";
    ASSERT_EQ(s->Contacts().Manual().Count(), 1);
    EXPECT_EQ(s->Contacts().Manual()[0].order, 2);
    EXPECT_EQ(s->Contacts().Manual()[0].timeDetect, 0.2526);
    EXPECT_EQ(s->CreateManualContact(a, b, 0.5, -1), kNoContactId);
    EXPECT_EQ(s->CreateManualContact(a, nullptr, 0.5, 0), kNoContactId);
    int64_t later = s->CreateManualContact(a, b, 0.4, 1);
    EXPECT_NE(later, id);
    EXPECT_FALSE(s->RemoveManualContact(later + 1));
    EXPECT_TRUE(s->RemoveManualContact(later));
    s->CreateManualContact(a, b, 0.4, 1);
    s->RemoveManualContactsFromTime(0.4);
    ASSERT_EQ(s->Contacts().Manual().Count(), 1);
    EXPECT_EQ(s->GetContactId(s->Contacts().Manual()[0]), id);
}

TEST(ContactIds, NameThePairInEitherOrderAndTheKeyOfTheFirstOverlap) {
    EXPECT_EQ(MakeContactId(3, 12, 0.25, 0.005), (3 * 1000 + 12) * int64_t(1000000) + 50);
    EXPECT_EQ(MakeContactId(12, 3, 0.25, 0.005), MakeContactId(3, 12, 0.25, 0.005));
    EXPECT_EQ(MakeContactId(3, 12, 0.25, 0), (3 * 1000 + 12) * int64_t(1000000));
    // Computed in 64 bits: ids of bodies 999 and 998 at key 999999 do not wrap.
    EXPECT_EQ(MakeContactId(999, 998, 999999.5 * 0.005, 0.005), 998999999999);
    EXPECT_EQ(MakeContactId(7, 3, 1.0, 0.005) / 1000000, 3007) << "the pair part";
}

TEST(ContactIds, SurviveTheTripThroughTwo32BitHalves) {
    const int64_t ids[] = {0, 1002000020, 3012000050, 998999999999, int64_t(0x1234) << 32 | 0x80000001u, -1};
    for (int64_t id : ids) {
        int32_t low = int32_t(uint32_t(uint64_t(id) & 0xffffffffu));  // bit 31 set: a negative int
        int32_t high = int32_t(uint32_t(uint64_t(id) >> 32));
        EXPECT_EQ(ContactIdFromHalves(low, high), id) << id;
    }
}

}  // namespace
