// The collision_ family through the shared library, as a host calls it: manual contacts created,
// edited, ordered, selected and removed, the ids they are named by, and the neutral answers without a
// simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

#include "nadrix.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rebuilds the expected id independently of the library. The smaller body id goes first, so the
// argument order does not matter: IdOf(12, 3, 50) gives (3 * 1000 + 12) * 1000000 + 50 =
// 3012000050. The digits stay separate only while the higher body id is below 1000 and the key is
// between 0 and 999999.
int64_t IdOf(int a, int b, int key) {
    // Both are 64-bit so that the products below are too; 3012000050 would already overflow a
    // 32-bit int.
    int64_t low = a < b ? a : b, high = a < b ? b : a;
    return (low * 1000 + high) * 1000000 + key;
}

// A fresh simulation with the bodies 3 and 12 of the id example.
class CollisionApi : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs without both
    // bodies. TearDown still deletes the simulation.
    void SetUp() override {
        sim_New();
        ASSERT_EQ(sim_AddBody(3), 3);
        ASSERT_EQ(sim_AddBody(12), 12);
    }
    void TearDown() override { sim_Delete(); }
};

TEST(CollisionApiWithoutSimulation, GettersGiveTheirNeutralAnswersAndSettersDoNothing) {
    sim_Delete();
    int64_t id = IdOf(3, 12, 50);
    // The sevens are markers: value and order are compared with 7 at the end, which shows that a
    // getter answering 0 leaves its out-parameter untouched.
    double value = 7;
    int order = 7, a = 7, b = 7;
    EXPECT_EQ(collision_GetSelected(), -1);
    EXPECT_EQ(collision_IsSelected(id), 0);
    EXPECT_EQ(collision_GetManualEEScontactCount(), 0);
    EXPECT_EQ(collision_GetEEScontactCount(), 0);
    EXPECT_EQ(collision_GetManualEEScontactID(0), -1);
    EXPECT_EQ(collision_GetEEScontactID(0), -1);
    EXPECT_EQ(collision_GetManualEEScontactOrder(id, &order), 0);
    EXPECT_EQ(collision_GetBodyIDs(id, &a, &b), 0);
    EXPECT_EQ(collision_GetFriction(id, &value), 0);
    EXPECT_EQ(collision_GetStateManual(id), 0);
    EXPECT_EQ(collision_CreateManualEEScontact(3, 12, 0.25, 0), -1);
    collision_SetSelected(id);
    collision_SetFriction(id, 0.3);
    collision_RemoveManualContact(id);
    collision_RemoveManualEESfromTime(0);
    EXPECT_EQ(order, 7);
    EXPECT_EQ(value, 7);
}

TEST_F(CollisionApi, AManualContactIsNamedByItsPairAndTheKeyOfItsFirstOverlap) {
    // The bodies are passed with the larger id first on purpose. The id sorts them, while the
    // record must give them back in the order passed, 12 then 3. Time 0.25 has key 50, as 1200
    // keys over 6 s make 0.005 s per key.
    int64_t id = collision_CreateManualEEScontact(12, 3, 0.25, 0);
    EXPECT_EQ(id, IdOf(3, 12, 50));
    EXPECT_EQ(collision_GetManualEEScontactCount(), 1);
    EXPECT_EQ(collision_GetManualEEScontactID(0), id);
    EXPECT_EQ(collision_GetManualEEScontactID(1), -1);
    EXPECT_EQ(collision_GetManualEEScontactID(-1), -1);
    EXPECT_EQ(collision_GetEEScontactCount(), 0);
    int a = 0, b = 0;
    ASSERT_EQ(collision_GetBodyIDs(id, &a, &b), 1);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 3);
    double t = 0;
    ASSERT_EQ(collision_GetTimeDetect(id, &t), 1);
    EXPECT_EQ(t, 0.25);
    ASSERT_EQ(collision_GetTime(id, &t), 1);
    EXPECT_EQ(t, 0.25);
    EXPECT_EQ(collision_GetBodyIDs(id, nullptr, nullptr), 1) << "null out-pointers are skipped";
    // id + 1 stands for the same pair at key 51, where no contact was created.
    EXPECT_EQ(collision_GetBodyIDs(id + 1, &a, &b), 0);
}

TEST_F(CollisionApi, CreatingTheSameIdAgainOnlyUpdatesItsOrderAndTime) {
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    // 0.2526 / 0.005 is 50.52, which must still fall on key 50. Rounding to the nearest key would
    // give 51 and a second contact. The record keeps the exact time, not the start of its key's
    // interval, as the last check shows.
    EXPECT_EQ(collision_CreateManualEEScontact(3, 12, 0.2526, 4), id);
    EXPECT_EQ(collision_GetManualEEScontactCount(), 1);
    int order = -1;
    ASSERT_EQ(collision_GetManualEEScontactOrder(id, &order), 1);
    EXPECT_EQ(order, 4);
    double t = 0;
    collision_GetTimeDetect(id, &t);
    EXPECT_EQ(t, 0.2526);
}

TEST_F(CollisionApi, CreationFailsForAnUnknownBodyOrANegativeOrder) {
    EXPECT_EQ(collision_CreateManualEEScontact(3, 99, 0.25, 0), -1);
    // A negative order is refused at creation, yet collision_SetManualEEScontactOrder accepts one
    // later; see the test of the order below.
    EXPECT_EQ(collision_CreateManualEEScontact(3, 12, 0.25, -1), -1);
    EXPECT_EQ(collision_GetManualEEScontactCount(), 0);
}

// A contact of a body with itself, or at a time that maps to no key of the run, would be a record no
// detection can match; an infinite time even saturated the key into the digits of the body pair, so
// that the id named other bodies than the record. At the default step and 6 s the keys are 0 to 1200.
struct RefusedContact {
    int idA, idB;
    double t;
    const char* what;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedContact. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedContact& c, std::ostream* os) {
    *os << c.what;
}
// Deriving from CollisionApi keeps its SetUp, so bodies 3 and 12 exist and a refusal cannot come
// from an unknown body.
class CollisionApiRefused : public CollisionApi, public ::testing::WithParamInterface<RefusedContact> {};

TEST_P(CollisionApiRefused, CreationIsRefusedAndLeavesNoRecord) {
    RefusedContact c = GetParam();
    EXPECT_EQ(collision_CreateManualEEScontact(c.idA, c.idB, c.t, 0), -1) << c.what;
    // A return of -1 alone would not show that nothing was stored, so the count is checked as
    // well.
    EXPECT_EQ(collision_GetManualEEScontactCount(), 0) << c.what;
}
// The first two cases use valid times, which leaves the repeated body as the sole reason for
// refusal; the others use a valid pair. At 0.005 s per key, 6.005 s is key 1201, one past the
// last, and -0.01 s is key -2.
INSTANTIATE_TEST_SUITE_P(Inputs, CollisionApiRefused,
                         ::testing::Values(RefusedContact{3, 3, 0.25, "one body twice"},
                                           RefusedContact{12, 12, 0, "one body twice"},
                                           RefusedContact{3, 12, std::nan(""), "a NaN time"},
                                           RefusedContact{3, 12, HUGE_VAL, "an infinite time"},
                                           RefusedContact{3, 12, -HUGE_VAL, "a time of minus infinity"},
                                           RefusedContact{3, 12, -0.01, "a time before 0"},
                                           RefusedContact{3, 12, 6.005, "the key after the last one"},
                                           RefusedContact{3, 12, 1e300, "a time far past the run"}));

TEST_F(CollisionApi, TheFirstAndTheLastKeyOfTheRunTakeAManualContactWhoseIdNamesItsBodies) {
    // The end time 6.0 itself belongs to the run. A time of -1e-13 counts as rounding noise around
    // 0 and gets key 0, unlike the -0.01 refused above.
    const std::pair<double, int> times[] = {{0, 0}, {6.0, 1200}, {-1e-13, 0}};
    for (auto [t, key] : times) {
        int64_t id = collision_CreateManualEEScontact(12, 3, t, 0);
        EXPECT_EQ(id, IdOf(3, 12, key)) << "t = " << t;
        int a = -1, b = -1;
        EXPECT_EQ(collision_GetBodyIDs(id, &a, &b), 1);
        EXPECT_EQ(a, 12);
        EXPECT_EQ(b, 3);
        // The first and third times share key 0 and so the same id. Without this removal the third
        // pass would update the first contact instead of creating one.
        collision_RemoveManualContact(id);
    }
}

TEST_F(CollisionApi, TheOrderOfAnIdWithoutManualContactReadsMinusOne) {
    int order = 5;
    // The call returns 1 although no contact has this id; the missing contact shows in the order
    // of -1. Without a simulation the same call returns 0 and writes nothing.
    EXPECT_EQ(collision_GetManualEEScontactOrder(IdOf(3, 12, 50), &order), 1);
    EXPECT_EQ(order, -1);
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    // -3 also differs from the -1 that stands for no contact, so the check proves that the value
    // was stored.
    collision_SetManualEEScontactOrder(id, -3);
    collision_GetManualEEScontactOrder(id, &order);
    EXPECT_EQ(order, -3);
}

// The values are chosen outside the usual ranges, such as a restitution of -0.4 and a normal of
// length 5, so any clamping or normalising would show up.
TEST_F(CollisionApi, SettersStoreTheHostsValuesAsGivenAndGettersReadThemBack) {
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    collision_SetFriction(id, 2.5);
    collision_SetRestitution(id, -0.4);
    collision_SetDepthOfPenetration(id, 0.012);
    collision_SetPosition(id, 1, -2, 0.5);
    collision_SetPlaneNormal(id, 0, 3, 4);
    collision_SetEESuser(id, 8.5, 11);
    double friction = 0, restitution = 0, delay = 0, x = 0, y = 0, z = 0;
    ASSERT_EQ(collision_GetFriction(id, &friction), 1);
    EXPECT_EQ(friction, 2.5);
    collision_GetRestitution(id, &restitution);
    EXPECT_EQ(restitution, -0.4);
    // The variable delay receives the depth of penetration set above, 0.012.
    collision_GetDepthOfPenetration(id, &delay);
    EXPECT_EQ(delay, 0.012);
    collision_GetPosition(id, &x, &y, &z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(z, 0.5);
    collision_GetPlaneNormal(id, &x, &y, &z);
    EXPECT_EQ(y, 3) << "not normalised";
    EXPECT_EQ(z, 4);
    // The two values of collision_SetEESuser come back in the third and fourth places here, and in
    // places 4 and 9 of the info array below.
    double ees[6];
    ASSERT_EQ(collision_GetEES(id, &ees[0], &ees[1], &ees[2], &ees[3], &ees[4], &ees[5]), 1);
    EXPECT_EQ(ees[2], 8.5);
    EXPECT_EQ(ees[3], 11);
    EXPECT_EQ(ees[0], 0);
    double info[13];
    ASSERT_EQ(collision_GetInfo(id, &info[0], &info[1], &info[2], &info[3], &info[4], &info[5], &info[6],
                                &info[7], &info[8], &info[9], &info[10], &info[11], &info[12]),
              1);
    EXPECT_EQ(info[4], 8.5);
    EXPECT_EQ(info[9], 11);
    // Places 10 to 12 hold the contact's time, restitution and friction, so a change in the
    // parameter order of collision_GetInfo breaks these checks.
    EXPECT_EQ(info[10], 0.25);
    EXPECT_EQ(info[11], -0.4);
    EXPECT_EQ(info[12], 2.5);
    EXPECT_EQ(collision_GetStateManual(id), 0) << "not yet applied by an evaluation";
    // Starting from 1 shows that the getters really write the zeros expected before an evaluation.
    double impulse = 1, speed = 1;
    collision_GetImpulse(id, &impulse);
    collision_GetDeltaVelocity(id, &speed);
    EXPECT_EQ(impulse, 0);
    EXPECT_EQ(speed, 0);
}

// Angles in radians and the unit normal expected for them: x = sin(heading) cos(elevation), y =
// -cos(heading) cos(elevation), z = sin(elevation). Heading 0 therefore points along -y, and
// heading pi/2 along +x.
struct AngleCase {
    double heading, elevation;
    double x, y, z;
};

class PlaneAngle : public CollisionApi, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(PlaneAngle, SetsTheUnitNormalOfHeadingAndElevationAndReadsThemBack) {
    AngleCase k = GetParam();
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    // The last argument 0 leaves the angles unsnapped; the snapping test below passes 1.
    collision_SetPlaneAngle(id, k.heading, k.elevation, 0);
    double x = 0, y = 0, z = 0;
    collision_GetPlaneNormal(id, &x, &y, &z);
    EXPECT_NEAR(x, k.x, 1e-12);
    EXPECT_NEAR(y, k.y, 1e-12);
    EXPECT_NEAR(z, k.z, 1e-12);
    // 9 matches no case, so a getter that wrote nothing would fail the comparison.
    double heading = 9, elevation = 9;
    ASSERT_EQ(collision_GetPlaneAngle(id, &heading, &elevation), 1);
    EXPECT_NEAR(heading, k.heading, 1e-12);
    EXPECT_NEAR(elevation, k.elevation, 1e-12);
}

// Heading pi lies where the angle wraps round, and it must read back as +pi, not -pi. The last
// case has both angles: cos(pi/6) = sqrt(0.75) shortens x, and sin(pi/6) = 0.5 becomes z.
INSTANTIATE_TEST_SUITE_P(Headings, PlaneAngle,
                         ::testing::Values(AngleCase{0, 0, 0, -1, 0}, AngleCase{kPi / 2, 0, 1, 0, 0},
                                           AngleCase{kPi, 0, 0, 1, 0},
                                           AngleCase{-kPi / 4, 0, -std::sqrt(0.5), -std::sqrt(0.5), 0},
                                           AngleCase{kPi / 2, kPi / 6, std::sqrt(0.75), 0, 0.5}));

// The theme's snap angle is 15 degrees by default.
TEST_F(CollisionApi, SnappedPlaneAnglesGoToTheNearestMultipleOfTheSnapAngle) {
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    double snap = 15 * kPi / 180;
    // In degrees the heading is 19.5 and goes down to 15, and the elevation is 6 and goes to 0.
    // Both lie off the midpoint between two multiples, so the test does not fix how ties are
    // rounded.
    collision_SetPlaneAngle(id, 1.3 * snap, 0.4 * snap, 1);
    double heading = 0, elevation = 1;
    collision_GetPlaneAngle(id, &heading, &elevation);
    EXPECT_NEAR(heading, snap, 1e-12);
    EXPECT_NEAR(elevation, 0, 1e-12);
}

TEST_F(CollisionApi, SelectionTakesOnlyAContactThatExists) {
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    collision_SetSelected(id);
    EXPECT_EQ(collision_GetSelected(), id);
    EXPECT_EQ(collision_IsSelected(id), 1);
    EXPECT_EQ(collision_IsSelected(id + 1), 0);
    // Selecting an id without a contact does not keep the old selection but clears it.
    collision_SetSelected(id + 1);
    EXPECT_EQ(collision_GetSelected(), -1);
    // The contact is selected again so that the next call has something to clear; otherwise the -1
    // could be left over from the step before.
    collision_SetSelected(id);
    collision_SetSelected(-5);
    EXPECT_EQ(collision_GetSelected(), -1);
}

TEST_F(CollisionApi, RemovalByTimeTakesContactsFromThatTimeOnAndByIdTheOneNamed) {
    int64_t early = collision_CreateManualEEScontact(3, 12, 0.1, 0);
    int64_t at = collision_CreateManualEEScontact(3, 12, 0.2, 1);
    int64_t late = collision_CreateManualEEScontact(3, 12, 0.3, 2);
    ASSERT_EQ(collision_GetManualEEScontactCount(), 3);
    // The limit is inclusive: the contact at exactly 0.2 goes together with the one at 0.3, and
    // the one at 0.1 stays.
    collision_RemoveManualEESfromTime(0.2);
    ASSERT_EQ(collision_GetManualEEScontactCount(), 1);
    EXPECT_EQ(collision_GetManualEEScontactID(0), early);
    double t = 0;
    EXPECT_EQ(collision_GetTime(at, &t), 0);
    EXPECT_EQ(collision_GetTime(late, &t), 0);
    // This contact is already gone, so the call must leave the remaining one alone.
    collision_RemoveManualContact(late);
    EXPECT_EQ(collision_GetManualEEScontactCount(), 1);
    collision_RemoveManualContact(early);
    EXPECT_EQ(collision_GetManualEEScontactCount(), 0);
}

// The record holds its bodies: removing one leaves the contact readable, with the removed body's id.
TEST_F(CollisionApi, AContactOutlivesTheRemovalOfItsBody) {
    int64_t id = collision_CreateManualEEScontact(3, 12, 0.25, 0);
    sim_RemoveBody(12);
    int a = 0, b = 0;
    ASSERT_EQ(collision_GetBodyIDs(id, &a, &b), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 12);
    // Creation looks its bodies up in the scene, so it fails for the removed body 12, while the
    // older record can still name it.
    EXPECT_EQ(collision_CreateManualEEScontact(3, 12, 0.5, 0), -1) << "the body is gone from the scene";
    // The evaluation runs with a contact whose body has left the scene, and must neither fail on
    // it nor drop the record.
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    EXPECT_EQ(collision_GetBodyIDs(id, &a, &b), 1);
}

}  // namespace
