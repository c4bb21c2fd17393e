// Simulation step, reset and incremental re-evaluation: the passes against closed forms, the reset
// tables, the records cut by time, dependants reset through contacts and links, and the widening of a
// re-evaluation through springs and mesh overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "simulation/SceneBuilders.h"
#include "simulation/Simulation.h"
#include "support/TestConstants.h"

namespace {

// Copies the keys out of the body, because the next run or reset works on the body's own array and
// a later comparison needs the earlier values.
std::vector<BodyKey> KeysOf(const ProbeBody& body) {
    std::vector<BodyKey> keys;
    for (int k = 0; k < body.keys.Count(); ++k) keys.push_back(body.keys[k]);
    return keys;
}

void ExpectSameKeys(const std::vector<BodyKey>& actual, const std::vector<BodyKey>& expected,
                    const char* what) {
    // The sizes are asserted first so that the loop cannot index past the shorter vector. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_TRUE(SameBits(actual[i], expected[i])) << what << ", key " << i;
}

// The null third argument names no edited body, so the whole scene is evaluated even in
// incremental mode. The incremental tests pass the edited body there.
void RunFull(Simulation& s, double from = 0) {
    s.EvalSynchronous(nullptr, from, nullptr, -1);
}

// The order inside the step matters: velocity first, then position with the new velocity. After
// 200 steps the drop is 200 * 201 / 2 = 20100 g dt^2, where moving by the old velocity would give
// 19900, far outside the tolerance.
TEST(SimulationStep, AFreeBodyFollowsTheSemiImplicitEulerClosedForm) {
    Simulation s;
    s.SetMaxTime(1.0);
    ProbeBody* body = AddProbe(s, {{1, 2, 50}, {10, -4, 0}});
    RunFull(s);
    EXPECT_EQ(s.GetKey(), 200);
    // A step is 0.005 s, so 1.0 s takes 200 steps. Key 0 holds the initial state, which makes 201
    // keys.
    ASSERT_EQ(body->keys.Count(), 201);
    for (int n : {1, 2, 100, 200}) {
        const BodyKey& k = body->keys[n];
        // v_n = -g n dt, and each step moves by the new velocity: z_n = z0 - g dt^2 n (n + 1) / 2.
        EXPECT_NEAR(k.linearVelocity.z, -kGravity * n * kStep, 1e-9) << "key " << n;
        EXPECT_NEAR(k.position.z, 50 - kGravity * kStep * kStep * n * (n + 1) / 2, 1e-9) << "key " << n;
        EXPECT_NEAR(k.position.x, 1 + 10 * n * kStep, 1e-9) << "key " << n;
        EXPECT_NEAR(k.position.y, 2 - 4 * n * kStep, 1e-9) << "key " << n;
        EXPECT_NEAR(k.time, n * kStep, 1e-12);
    }
    EXPECT_EQ(body->integrations, 200);
}

TEST(SimulationStep, FixedAndDisabledBodiesAreNeverIntegrated) {
    Simulation s;
    s.SetMaxTime(0.1);
    ProbeBody* fixed = AddProbe(s, {{0, 0, 5}});
    ProbeBody* disabled = AddProbe(s, {{3, 0, 5}});
    ProbeBody* free = AddProbe(s, {{6, 0, 5}});
    fixed->flags |= kBodyFixed;
    disabled->flags |= kBodyDisabled;
    RunFull(s);
    // The counters do not go below zero, so a zero sum means that neither was raised.
    EXPECT_EQ(fixed->integrations + fixed->forceCalls, 0);
    EXPECT_EQ(disabled->integrations + disabled->forceCalls, 0);
    EXPECT_EQ(free->integrations, 20);
    EXPECT_EQ(fixed->keys.Count(), 1) << "a fixed body keeps only key 0";
    // With key 0 alone, a fixed body still answers for a later time, with its initial state.
    EXPECT_EQ(fixed->GetState(0.05).position.z, 5.0);
}

// The failing body is held; the passes go on for the other one, and every valid-until time is raised.
TEST(SimulationStep, AFailureInTheForcePassStillRaisesTheValidUntilTimes) {
    Simulation s;
    s.SetIncremental(true);
    s.SetMaxTime(0.1);
    ProbeBody* thrower = AddProbe(s, {});
    ProbeBody* other = AddProbe(s, {{5, 0, 0}});
    s.Reset(0);
    // The fault is switched on after the reset, so it strikes in the four steps below and key 0 is
    // already in place.
    thrower->throwInForces = true;
    for (int i = 0; i < 4; ++i) s.Step();
    EXPECT_EQ(s.GetKey(), 4);
    EXPECT_EQ(thrower->integrations, 0) << "the failing body is held";
    EXPECT_EQ(other->integrations, 4) << "the other body is stepped";
    // The valid-until time is the first time without a key: keys 0 to 4 stand, so it is 5 steps,
    // 0.025 s. The held body gets it too, although its integration was skipped.
    EXPECT_DOUBLE_EQ(thrower->validUntil, 5 * kStep);
    EXPECT_DOUBLE_EQ(other->validUntil, 5 * kStep);
}

TEST(SimulationStep, EveryEnabledBodyIsValidUntilTheKeyAfterTheLastAfterAFullRun) {
    Simulation s;
    s.SetIncremental(true);
    s.SetMaxTime(0.5);
    ProbeBody* a = AddProbe(s, {});
    ProbeBody* fixed = AddProbe(s, {{4, 0, 0}});
    ProbeBody* disabled = AddProbe(s, {{8, 0, 0}});
    fixed->flags = kBodyFixed;
    disabled->flags = kBodyDisabled;
    // A value that neither the reset (0) nor the steps (0.505) would write, so finding it again
    // after the run shows that a disabled body is passed over by both.
    disabled->validUntil = 0.25;
    RunFull(s);
    // The last key of 0.5 s is 100, so the time is that of key 101, 0.505 s. The fixed body below
    // gets the same time although it stores a single key.
    EXPECT_DOUBLE_EQ(a->validUntil, 101 * kStep);
    EXPECT_DOUBLE_EQ(fixed->validUntil, 101 * kStep);
    EXPECT_DOUBLE_EQ(disabled->validUntil, 0.25);

    Simulation plain;
    plain.SetMaxTime(0.5);
    ProbeBody* b = AddProbe(plain, {});
    RunFull(plain);
    EXPECT_DOUBLE_EQ(b->validUntil, 0.0) << "without incremental mode only resets set the time";
}

TEST(SimulationStep, MultiBodiesRecordOneKeyPerStepUnlessDisabledOrSettled) {
    Simulation s;
    s.SetMaxTime(0.1);
    // These probes are added through AddMultiBody instead of AddProbe, so their records and resets
    // count what the simulation does with its multibodies.
    RefPtr<ProbeBody> multiBody(new ProbeBody(&s));
    RefPtr<ProbeBody> disabled(new ProbeBody(&s));
    disabled->flags = kBodyDisabled;
    s.AddMultiBody(multiBody.Get());
    s.AddMultiBody(disabled.Get());
    RunFull(s);
    EXPECT_EQ(multiBody->records, 20);
    EXPECT_EQ(multiBody->resets, 1);
    EXPECT_EQ(disabled->records + disabled->resets, 0);

    s.SetIncremental(true);
    multiBody->validUntil = 1.0;
    s.Reset(0.025);
    // A reset brings valid-until times down to its own time, so 1.0 is set again after it. Being
    // beyond the end at 0.1 s, it leaves the multibody settled for all the remaining steps.
    multiBody->validUntil = 1.0;
    int before = multiBody->records;
    while (s.GetTime() < s.GetMaxTime()) s.Step();
    EXPECT_EQ(multiBody->records, before) << "a settled multibody reuses its keys";
}

// A run of two bodies to 6 s, with records planted around 1 s, then reset.
class ResetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        s.SetIncremental(true);
        a = AddProbe(s, {{0, 0, 0}, {3, 0, 0}, {0, 0, 0.5}});
        b = AddProbe(s, {{9, 0, 0}, {-2, 1, 0}});
        c = AddProbe(s, {{30, 0, 0}});
        // No maximum time is set, so the run goes to the default 6 s and ends at key 1200. The
        // reset tests start from there.
        RunFull(s);
        before = KeysOf(*a);
        // The records are planted after the run because a reset to time 0, as at the start of a
        // full run, empties them.
        Plant();
    }
    // The records lie before, exactly at and after 1.0 s, to show on which side a reset at 1.0 s
    // puts its own time. A contact carries its time and then its first overlap: (b, a) has 1.2 and
    // 0.98, so a reset at 1.0 s falls between the two.
    void Plant() {
        s.Contacts().AppendDetected(EEScontact(a, b, 0.5, 0.48, -1));
        s.Contacts().AppendDetected(EEScontact(a, c, 1.0, 1.0, -1));
        s.Contacts().AppendDetected(EEScontact(b, a, 1.2, 0.98, -1));
        s.Contacts().AppendManual(EEScontact(a, b, 1.2, 1.1, 0));
        s.Contacts().AddPending({a, b, 0.7});
        s.Contacts().AddPending({b, c, 0.9});
        s.Contacts().AddPending({c, a, 1.0});
        s.AddRestingLink({a, b, 0.9});
        s.AddRestingLink({a, c, 1.0});
        s.AddRestingLink({b, c, 1.1});
    }
    Simulation s;
    ProbeBody *a, *b, *c;
    std::vector<BodyKey> before;
};

TEST_F(ResetFixture, ResetToOneSecondPutsEveryBodyAtKey199) {
    s.Reset(1.0);
    EXPECT_EQ(s.GetKey(), 199);
    // The simulation stands at key 199, 0.995 s, while the bodies are valid until 1.0 s. The next
    // step writes key 200, the first one that the reset gave up.
    EXPECT_DOUBLE_EQ(s.GetTime(), 0.995);
    EXPECT_EQ(a->position.x, before[199].position.x);
    EXPECT_EQ(a->linearVelocity.z, before[199].linearVelocity.z);
    EXPECT_EQ(a->orientation.z, before[199].orientation.z);
    for (ProbeBody* body : {a, b, c}) EXPECT_DOUBLE_EQ(body->validUntil, 1.0);
    EXPECT_EQ(a->GetPublishedKeyCount(), 200) << "the keys from 1 s on belong to the next run";
}

TEST_F(ResetFixture, ResetCutsTheRecordsFromItsTimeAndMakesALateContactPendingAgain) {
    s.Reset(1.0);
    // The cut includes the reset time itself: the contact at exactly 1.0 goes along with the one
    // at 1.2. The first does not become pending, as its overlap also begins at 1.0 and not before.
    ASSERT_EQ(s.Contacts().Detected().Count(), 1);
    EXPECT_EQ(s.Contacts().Detected()[0].time, 0.5);
    // Pending: (a, b) at 0.7 is replaced by the first overlap 0.98 of the cut contact; (c, a) at 1.0 goes.
    ASSERT_EQ(s.Contacts().Pending().Count(), 2);
    // The order shows how the replacement works: the old (a, b) entry is taken out, which moves
    // (b, c) to the front, and the new one is appended at the end.
    EXPECT_TRUE(IsPair(s.Contacts().Pending()[0], BodyPair{b, c}));
    EXPECT_TRUE(IsPair(s.Contacts().Pending()[1], BodyPair{a, b}));
    EXPECT_EQ(s.Contacts().Pending()[1].firstTouch, 0.98);
    ASSERT_EQ(s.RestingLinks().Count(), 1);
    EXPECT_EQ(s.RestingLinks()[0].time, 0.9);
    EXPECT_EQ(s.Contacts().Manual().Count(), 1) << "a reset never touches the manual contacts";
}

TEST_F(ResetFixture, ResetToZeroEmptiesTheRecordsButKeepsTheirStorageAndTheManualContacts) {
    s.Reset(0);
    EXPECT_EQ(s.GetKey(), 0);
    EXPECT_EQ(s.GetTime(), 0.0);
    EXPECT_EQ(s.Contacts().Detected().Count() + s.Contacts().Pending().Count() + s.RestingLinks().Count(), 0);
    // Emptying sets the counts to zero without giving the memory back, so the next run can append
    // up to 100 records before an array has to grow.
    EXPECT_GE(s.Contacts().Detected().Capacity(), 100);
    EXPECT_GE(s.Contacts().Pending().Capacity(), 100);
    EXPECT_GE(s.RestingLinks().Capacity(), 100);
    EXPECT_EQ(s.Contacts().Manual().Count(), 1);
    EXPECT_EQ(a->position.x, before[0].position.x);
}

struct ResetTimeCase {
    double t;
    int expectedKey;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ResetTime : public ResetFixture, public ::testing::WithParamInterface<ResetTimeCase> {};

TEST_P(ResetTime, GoesToTheKeyBeforeTheEarlierOfTheTimeAndTheCurrentTime) {
    s.Reset(GetParam().t);
    EXPECT_EQ(s.GetKey(), GetParam().expectedKey);
    // The comparison is exact, so the time has to be computed from the key number. Adding up steps
    // would let rounding build up.
    EXPECT_EQ(s.GetTime(), GetParam().expectedKey * kStep);
    EXPECT_EQ(a->position.x, before[GetParam().expectedKey].position.x);
}

// The time is cut to the run's range and taken down to a key, and the reset goes one key further
// back. 0.0123 s lies between keys 2 and 3 and gives 1; 0.005 s is key 1 and gives 0; negative
// times stay at 0. Times past the end, infinity and NaN count as the current time, key 1200, and
// give 1199.
INSTANTIATE_TEST_SUITE_P(Times, ResetTime,
                         ::testing::Values(ResetTimeCase{1.0, 199}, ResetTimeCase{0.0123, 1},
                                           ResetTimeCase{0.005, 0}, ResetTimeCase{-3, 0},
                                           ResetTimeCase{100, 1199}, ResetTimeCase{1e300, 1199},
                                           ResetTimeCase{-1e300, 0},
                                           ResetTimeCase{std::numeric_limits<double>::quiet_NaN(), 1199},
                                           ResetTimeCase{std::numeric_limits<double>::infinity(), 1199}));

TEST(SimulationReset, ATimeBeyondTheCurrentOneResetsToTheCurrentOne) {
    Simulation s;
    AddProbe(s, {});
    RunFull(s);
    s.Reset(1.0);
    // The first reset left the time at 0.995 s, key 199. The later time is cut to that, and the
    // reset again goes to the key before, 198. Repeating a reset therefore steps back once more
    // instead of doing nothing.
    s.Reset(3.0);
    EXPECT_EQ(s.GetKey(), 198) << "the key before 0.995 s";
}

// Bodies a to e evaluated to 2 s, with contacts a-b at 1.2 s (first overlap 1.1), b-d at 1.5 s, c-d at
// 0.5 s, resting links a-c at 1.3 s and 0.5 s, and e apart from all of them.
class ResetBodyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        s.SetIncremental(true);
        s.SetMaxTime(2.0);
        for (int i = 0; i < 5; ++i) body[i] = AddProbe(s, {{10.0 * i, 0, 0}});
        // After this run each body is valid until key 401, 2.005 s. A body that still has that
        // value in a test was not reset.
        RunFull(s);
        auto [a, b, c, d, e] = body;
        // Pairs are planted in both orders, such as (c, a) and (a, c), so a partner has to be
        // found from either side of a record.
        s.Contacts().AppendDetected(EEScontact(c, d, 0.5, 0.45, -1));
        s.Contacts().AppendDetected(EEScontact(a, b, 1.2, 1.1, -1));
        s.Contacts().AppendDetected(EEScontact(d, b, 1.5, 1.45, -1));
        s.AddRestingLink({c, a, 0.5});
        s.AddRestingLink({a, c, 1.3});
        s.Contacts().AddPending({a, e, 0.9});
        s.Contacts().AddPending({e, a, 1.1});
        // The full run resets the bodies as well. Clearing the counters leaves just the resets
        // made by the test.
        for (ProbeBody* p : body) p->resets = 0;
    }
    Simulation s;
    ProbeBody* body[5];
};

TEST_F(ResetBodyFixture, ResetsTheBodyAndEveryDependantFromTheTimeOfTheirContact) {
    auto [a, b, c, d, e] = body;
    EXPECT_TRUE(s.ResetBody(a, 1.0));
    // From a at 1.0 the reset spreads along the records: the contact at 1.2 takes b, the link at
    // 1.3 takes c, and b's contact at 1.5 takes d. The c-d contact at 0.5 is older than c's reset,
    // so it stays and does not pull d further back. A pending overlap makes no dependant, so e
    // keeps 2.005.
    const double expected[] = {1.0, 1.2, 1.3, 1.5, 2.005};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(body[i]->validUntil, expected[i]) << "body " << i;
    EXPECT_EQ(e->resets, 0);
    ASSERT_EQ(s.Contacts().Detected().Count(), 1);
    EXPECT_EQ(s.Contacts().Detected()[0].time, 0.5);
    ASSERT_EQ(s.RestingLinks().Count(), 1);
    EXPECT_EQ(s.RestingLinks()[0].time, 0.5);
    ASSERT_EQ(s.Contacts().Pending().Count(), 1) << "the body's pending record from 1.0 s on goes";
    EXPECT_EQ(s.Contacts().Pending()[0].firstTouch, 0.9);
}

TEST_F(ResetBodyFixture, AContactFirstSeenBeforeTheResetTimeIsPendingAgain) {
    auto [a, b, c, d, e] = body;
    // 1.15 s lies between the first overlap at 1.1 and the contact at 1.2. The contact is cut, but
    // the overlap had begun in the part that is kept, so it has to be pending again or its start
    // would be lost.
    EXPECT_TRUE(s.ResetBody(a, 1.15));
    EXPECT_DOUBLE_EQ(b->validUntil, 1.2);
    int index = IndexOfPair(s.Contacts().Pending(), {a, b}, 0);
    ASSERT_GE(index, 0);
    EXPECT_EQ(s.Contacts().Pending()[index].firstTouch, 1.1);
}

TEST_F(ResetBodyFixture, ABodyWhoseKeysEndAtTheTimeIsNotResetAgain) {
    auto [a, b, c, d, e] = body;
    // With keys ending at the reset time there is nothing to drop, so the call returns false
    // before it touches a record or a dependant.
    a->validUntil = 1.0;
    EXPECT_FALSE(s.ResetBody(a, 1.0));
    EXPECT_EQ(a->resets, 0);
    EXPECT_EQ(s.Contacts().Detected().Count(), 3) << "nothing changed";
    s.ResetBodyFromHost(a, 0);
    EXPECT_EQ(a->resets, 1) << "the host's reset from time 0 always applies";
    EXPECT_DOUBLE_EQ(a->validUntil, 0.0);
}

TEST_F(ResetBodyFixture, NothingIsResetWithoutIncrementalModeOrForADisabledBody) {
    auto [a, b, c, d, e] = body;
    e->flags |= kBodyDisabled;
    EXPECT_FALSE(s.ResetBody(e, 1.0));
    EXPECT_FALSE(s.ResetBody(nullptr, 1.0));
    // Incremental mode is switched off last, so that the two calls above are refused because of
    // the body they were given and not because of the mode.
    s.SetIncremental(false);
    EXPECT_FALSE(s.ResetBody(a, 1.0));
    for (ProbeBody* p : body) EXPECT_EQ(p->resets, 0);
}

TEST_F(ResetBodyFixture, APartIsResetThroughItsParentAndAMultiBodyThroughItsLinks) {
    auto [a, b, c, d, e] = body;
    d->parent = c;
    d->flags |= kBodyFollowsParent;
    EXPECT_TRUE(s.ResetBody(d, 1.4));
    EXPECT_EQ(d->resets, 0);
    EXPECT_DOUBLE_EQ(c->validUntil, 1.4);
    // The d-b contact at 1.5 lies after the reset time and still stays, since the reset was passed
    // on to c. Neither a nor b is pulled in through c: its contact at 0.5 and its links at 0.5 and
    // 1.3 are all before 1.4.
    EXPECT_EQ(s.Contacts().Detected().Count(), 3) << "a part's contacts are left to its parent";

    e->type = 1;
    // The link at 1.7 is later than the reset at 1.6, so b follows from 1.7. Its contacts at 1.2
    // and 1.5 are earlier than that and carry the reset no further.
    s.AddRestingLink({e, b, 1.7});
    EXPECT_TRUE(s.ResetBody(e, 1.6));
    EXPECT_DOUBLE_EQ(e->validUntil, 1.6);
    EXPECT_DOUBLE_EQ(b->validUntil, 1.7) << "the link partner follows from the link's time";
}

// Re-evaluating one body from a time: bodies that do not interact with it keep their keys and are never
// integrated, and the result equals a full run of the changed scene.
TEST(IncrementalEvaluation, AFarBodyKeepsItsKeysAndTheResultEqualsAFullRun) {
    // Both scenes come from one builder and differ in a's speed alone, so any difference in the
    // keys comes from the way they were evaluated.
    auto build = [](Simulation& s, double speedA) {
        s.SetIncremental(true);
        s.SetMaxTime(2.0);
        ProbeBody* a = AddProbe(s, {{0, 0, 0}, {speedA, 0, 0}, {0.1, 0, 0.3}});
        ProbeBody* far = AddProbe(s, {{1000, 0, 0}, {0, 5, 0}, {0, 0.2, 0}});
        return std::pair{a, far};
    };
    Simulation edited;
    auto [a, far] = build(edited, 10);
    RunFull(edited);
    std::vector<BodyKey> farKeys = KeysOf(*far);
    a->SetInitialLinearVelocity({20, 0, 0});
    far->integrations = 0;
    edited.EvalSynchronous(nullptr, 0, a, -1);
    EXPECT_EQ(far->integrations, 0) << "the far body is settled throughout";
    // Only the far body's counter was cleared, so this one holds both runs of 400 steps.
    EXPECT_EQ(a->integrations, 2 * 400);
    ExpectSameKeys(KeysOf(*far), farKeys, "far body");

    Simulation full;
    auto [fullA, fullFar] = build(full, 20);
    RunFull(full);
    // The keys must match bit for bit. A re-evaluation has to do the same arithmetic in the same
    // order as a full run; close values are not enough.
    ExpectSameKeys(KeysOf(*a), KeysOf(*fullA), "edited body against a full run");
    ExpectSameKeys(KeysOf(*far), KeysOf(*fullFar), "far body against a full run");
}

TEST(IncrementalEvaluation, IsFullWhenTheKeysNoLongerFitTheScene) {
    Simulation s;
    s.SetIncremental(true);
    s.SetMaxTime(1.0);
    ProbeBody* a = AddProbe(s, {{0, 0, 0}, {10, 0, 0}});
    ProbeBody* other = AddProbe(s, {{50, 0, 0}});
    RunFull(s);
    ProbeBody* added = AddProbe(s, {{0, 80, 10}});
    other->integrations = 0;
    // The call names a alone, but the new body has no keys to reuse, so the simulation falls back
    // to a full run and integrates the others too.
    s.EvalSynchronous(nullptr, 0, a, -1);
    EXPECT_EQ(other->integrations, 200) << "a body added since the last reset makes the next run full";
    ASSERT_EQ(added->keys.Count(), 201);
    EXPECT_NEAR(added->keys[200].position.z, 10 - kGravity * kStep * kStep * 200 * 201 / 2, 1e-9);

    other->integrations = 0;
    s.EvalSynchronous(nullptr, 0, a, -1);
    EXPECT_EQ(other->integrations, 0) << "now the keys fit again";

    s.SetMaxTime(1.5);
    s.EvalSynchronous(nullptr, 0, a, -1);
    // The counter was not cleared again: the check above found it at 0, so 300 is the whole count
    // of this run, 1.5 s at 0.005 s a step.
    EXPECT_EQ(other->integrations, 300) << "a new maximum time gives every body its new key count";
    EXPECT_EQ(other->keys.Count(), 301);
}

TEST(Propagation, ASpringPullsItsSettledEndIntoTheReevaluationAtTheFirstStep) {
    // The pass without the spring is the control: it shows that b stays settled by itself and that
    // the spring is what pulls it in.
    for (bool withSpring : {true, false}) {
        Simulation s;
        s.SetIncremental(true);
        s.SetMaxTime(2.0);
        ProbeBody* a = AddProbe(s, {{0, 0, 0}, {1, 0, 0}});
        ProbeBody* b = AddProbe(s, {{6, 0, 0}});
        if (withSpring) s.AddSpring(new Spring(1, a, b, {}, {}, 2000, 50, 5, -10, 10));
        RunFull(s);
        std::vector<BodyKey> keysB = KeysOf(*b);
        b->integrations = 0;
        // No reset sets a negative time, so a value other than -1 afterwards proves that b was
        // reset, and tells from when.
        b->lastResetTime = -1;
        s.EvalSynchronous(nullptr, 1.0, a, -1);
        if (withSpring) {
            EXPECT_DOUBLE_EQ(b->lastResetTime, 1.0);
            // The reset at 1.0 s goes back to key 199, so the steps write keys 200 to 400, both
            // included: 201 integrations.
            EXPECT_EQ(b->integrations, 201) << "keys 200 to 400";
            ExpectSameKeys(KeysOf(*b), keysB, "the same scene evaluated again");
        } else {
            EXPECT_EQ(b->integrations, 0);
        }
    }
}

// b slides along x at 10 m/s through c and e standing about 20 m and 30 m ahead (nothing collides here);
// e is a no-collision partner of b, d stands far off. c stands where the boxes first overlap 0.03 m
// within b's 0.05 m steps, clear of the meshes' tolerance.
TEST(Propagation, ASettledBodyIsPulledInFromTheFirstStepAfterTheMeshesOverlap) {
    Simulation s;
    s.SetIncremental(true);
    s.SetMaxTime(3.5);
    Vector3 size{1, 1, 1};
    // High above the ground plane, so that only the bodies meet each other while they fall alike.
    auto* b = AddProbe<MeshProbeBody>(s, {{0, 0, 100}, {10, 0, 0}}, size);
    // b moves 0.05 m a step and the boxes overlap once it has passed 19.27 m, after 385.4 steps.
    // So key 386, at 19.30 m, is the first with an overlap. The margins of 0.03 m there and 0.02 m
    // one key earlier keep the result clear of rounding.
    auto* c = AddProbe<MeshProbeBody>(s, {{20.27, 0.5, 100}}, size);
    auto* d = AddProbe<MeshProbeBody>(s, {{20, 300, 100}}, size);
    auto* e = AddProbe<MeshProbeBody>(s, {{30, 0, 100}}, size);
    // b reaches e's box at about 2.9 s, within the 3.5 s run, so it is this pair and not the
    // distance that keeps e settled. The pair is given as (e, b), the reverse of the body that is
    // re-evaluated.
    s.AddNoCollisionPair({e, b});
    RunFull(s);
    // The unit boxes keep their orientation: they overlap when every coordinate differs by at most 1.
    int first = -1;
    for (int n = 0; n < b->keys.Count() && first < 0; ++n) {
        Vector3 gap = b->keys[n].position - c->keys[n].position;
        if (std::abs(gap.x) <= 1 && std::abs(gap.y) <= 1 && std::abs(gap.z) <= 1) first = n;
    }
    // Also stops the test if no overlap was found, as first would still be -1 and the expected
    // values below would mean nothing.
    ASSERT_GT(first, 300);
    for (ProbeBody* p : std::initializer_list<ProbeBody*>{c, d, e}) p->integrations = 0;

    s.EvalSynchronous(nullptr, 0, b, -1);
    // A step looks for overlaps in the state it starts from. The one at key 386 is seen by the
    // step that writes key 387, so c keeps its keys up to 386.
    EXPECT_DOUBLE_EQ(c->lastResetTime, s.TimeFromKey(first + 1)) << "the overlap is seen at the previous key";
    // Keys 387 to 700 are written anew, 314 of them, which is 700 - 386.
    EXPECT_EQ(c->integrations, 700 - first);
    EXPECT_EQ(d->integrations, 0);
    EXPECT_EQ(e->integrations, 0) << "a no-collision pair does not pull";
}

}  // namespace

namespace {

// Falling from rest, the speed grows by g per second, whatever the body's heading: in the body frame of
// a body turned a quarter about z the change of velocity still points down.
TEST(BodyReadings, AFallingBodysAccelerationIsGravityInEveryFrame) {
    Simulation s;
    s.SetMaxTime(0.5);
    ProbeBody* body = AddProbe(s, {{0, 0, 50}});
    body->SetInitialRotation({0, 0, 1.5707963267948966});
    RunFull(s);
    // This reading is the size of the acceleration and so positive, while the vector below carries
    // the direction, with z negative.
    EXPECT_NEAR(body->GetAcceleration(0.25), kGravity, 1e-9);
    Vector3 a = body->GetBodyFrameAcceleration(0.25);
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, 0, 1e-9);
    EXPECT_NEAR(a.z, -kGravity, 1e-9);
    // The change of speed is taken over a step, whose length comes from the simulation. A body
    // without one reads 0.
    Body unowned(nullptr);
    EXPECT_EQ(unowned.GetAcceleration(0.25), 0) << "no step without a simulation";
}

// Seen from above, boxes overlap when their outlines do, whatever their heights; one inside the other
// overlaps too.
TEST(BodyReadings, TopViewOutlinesOverlapIndependentlyOfHeight) {
    Simulation s;
    Body* a = AddProbe<MeshProbeBody>(s, {{0, 0, 0}}, Vector3(2, 2, 2));
    // The boxes span -1 to 1 and 0.5 to 2.5 along x, so the outlines share half a metre although
    // the bodies are 5 m apart in height. The next box spans 2 to 4 and leaves a gap of 1 m.
    Body* above = AddProbe<MeshProbeBody>(s, {{1.5, 0, 5}}, Vector3(2, 2, 2));
    Body* beside = AddProbe<MeshProbeBody>(s, {{3, 0, 0}}, Vector3(2, 2, 2));
    // No edge of this small outline crosses one of a's, so a test of crossing edges alone would
    // miss it. It is asked from both sides because either body may be the inner one.
    Body* inside = AddProbe<MeshProbeBody>(s, {{0, 0, 0}}, Vector3(0.5, 0.5, 0.5));
    Body* noMesh = AddProbe(s, {});
    EXPECT_TRUE(a->OutlineOverlaps2D(*above, 0));
    EXPECT_FALSE(a->OutlineOverlaps2D(*beside, 0));
    EXPECT_TRUE(a->OutlineOverlaps2D(*inside, 0));
    EXPECT_TRUE(inside->OutlineOverlaps2D(*a, 0));
    // Without a mesh there is no outline, so the answer is false even though both bodies stand at
    // the same place.
    EXPECT_FALSE(a->OutlineOverlaps2D(*noMesh, 0));
}

}  // namespace
