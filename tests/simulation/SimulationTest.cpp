// Simulation: body ids and look-up, adding and removing with the references released, pair lists,
// manual contacts, the new simulation with its ground body, and the host's key selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/ArrayStorage.h"
#include "geometry/Log.h"
#include "simulation/SceneBuilders.h"
#include "simulation/Simulation.h"
#include "views/ViewState.h"

namespace {

// Adds plain bodies (or multibodies) carrying the given ids.
void AddWithIds(Simulation& s, const std::vector<int>& ids, bool multiBodies) {
    for (int id : ids) {
        RefPtr<Body> body(new ProbeBody(&s));
        // Set before adding, because adding a ready-made body keeps its id, even one that is
        // already taken. The local reference ends with each round, and the simulation's list then
        // holds the body alone.
        body->id = id;
        ASSERT_TRUE(multiBodies ? s.AddMultiBody(body.Get()) : s.AddBody(body.Get()));
    }
}

struct IdCase {
    std::vector<int> bodyIds, multiBodyIds;
    int expected;
};

class NextBodyId : public ::testing::TestWithParam<IdCase> {};

// Ids of bodies and multibodies share one number range: bodies {1} with multibodies {2, 3} give 4.
// Gaps are filled first, so {1, 2, 4} gives 3. Negative ids, zero, duplicates and the order of the
// list must not disturb the search, hence {-5, 0, 2} gives 1 and {1, 1, 2, 2} gives 3.
TEST_P(NextBodyId, IsTheSmallestPositiveIdThatNoBodyOrMultiBodyCarries) {
    Simulation s;
    AddWithIds(s, GetParam().bodyIds, false);
    AddWithIds(s, GetParam().multiBodyIds, true);
    EXPECT_EQ(s.NextBodyId(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ids, NextBodyId,
                         ::testing::Values(IdCase{{}, {}, 1}, IdCase{{kGroundBodyId}, {}, 1},
                                           IdCase{{1, 2, 4}, {}, 3}, IdCase{{1, 2}, {4}, 3},
                                           IdCase{{1}, {2, 3}, 4}, IdCase{{3, 2, 1}, {}, 4},
                                           IdCase{{-5, 0, 2}, {}, 1}, IdCase{{1, 1, 2, 2}, {}, 3},
                                           IdCase{{1, 2, 3, 4, 5}, {7}, 6}));

// Id 5 is carried by two bodies and id 7 by a body and a multibody, so the order of the search
// shows in the result. Only id 9 leads to the multibodies, and an unknown id gives null.
TEST(SimulationLookUp, FindsTheFirstBodyBeforeAnyMultiBody) {
    Simulation s;
    AddWithIds(s, {5, 5, 7}, false);
    AddWithIds(s, {7, 9}, true);
    EXPECT_EQ(s.GetBody(5), s.Bodies()[0].Get()) << "two bodies share id 5: the first in the list wins";
    EXPECT_EQ(s.GetBody(7), s.Bodies()[2].Get()) << "a body wins over a multibody of the same id";
    EXPECT_EQ(s.GetBody(9), s.MultiBodies()[1].Get());
    EXPECT_EQ(s.GetBody(4), nullptr);
}

TEST(SimulationBodies, AddGivesTheNextFreeIdAndTheCallerMayOverwriteIt) {
    Simulation s;
    Body* first = s.AddBody();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    // Moving the first body from 1 to 3 frees 1 and blocks 3. The next ids are therefore 1 and 2,
    // and then 4, which shows that the free id is searched anew at each call and not counted up.
    first->id = 3;
    EXPECT_EQ(s.AddBody()->id, 1);
    EXPECT_EQ(s.AddBody()->id, 2);
    EXPECT_EQ(s.AddBody()->id, 4);
    EXPECT_EQ(first->GetSimulation(), &s);
    EXPECT_EQ(first->flags, kBodyAutoEES) << "a plain body keeps the Body default";
}

TEST(SimulationBodies, AddFailsCleanlyWhenTheListCannotGrow) {
    Simulation s;
    // The log is shared by the whole process, so lines from earlier tests would spoil the exact
    // count below.
    ClearLog();
    // The live counter is shared by all probes, so the checks compare with the count on entry and
    // not with zero.
    int before = ProbeBody::live;
    RefPtr<Body> body(new ProbeBody(&s));
    // Placed directly before the add, after the body has been built, so that the refused
    // allocation is the growth of the body list.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(s.AddBody(body.Get()));
    EXPECT_EQ(s.Bodies().Count(), 0);
    // Drops the caller's reference. Had the failed add kept one of its own, the probe would live
    // on and the count would stay one too high.
    body.Release();
    EXPECT_EQ(ProbeBody::live, before) << "the caller's reference was the only one";
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... Simulation::AddBody failed"), std::string::npos) << lines[0];
}

TEST(SimulationBodies, RemovingReleasesTheBodyAndItsSprings) {
    int before = ProbeBody::live;
    Simulation s;
    Body* a = AddProbe(s, {});
    Body* b = AddProbe(s, {{5, 0, 0}});
    Body* c = AddProbe(s, {{9, 0, 0}});
    // Body a is an end of springs 1 and 3, the latter with no second body, so removing it must
    // take both and leave spring 2. A spring left behind would also keep the body alive, which the
    // live count would show.
    s.AddSpring(new Spring(1, a, b, {}, {}, 100, 1, 5, -1, 1));
    s.AddSpring(new Spring(2, b, c, {}, {}, 100, 1, 4, -1, 1));
    s.AddSpring(new Spring(3, a, nullptr, {}, {}, 100, 1, 1, -1, 1));
    EXPECT_EQ(ProbeBody::live, before + 3);

    // Here the simulation holds the last references to a, so the pointer must not be followed
    // after this call.
    EXPECT_TRUE(s.RemoveBody(a));
    EXPECT_EQ(ProbeBody::live, before + 2) << "neither the list nor a spring keeps the removed body";
    ASSERT_EQ(s.Springs().Count(), 1);
    EXPECT_EQ(s.Springs()[0]->id, 2);
    EXPECT_EQ(s.Bodies().Count(), 2);
    // Built for the same simulation but never added: what counts is the place in the list, not the
    // owner given to the constructor.
    RefPtr<Body> stranger(new ProbeBody(&s));
    EXPECT_FALSE(s.RemoveBody(stranger.Get())) << "a body that is not in the list is not removed";
}

// Removal goes by the body itself and not by its id, otherwise both bodies would disappear.
TEST(SimulationBodies, RemovingOneOfTwoEqualIdsLeavesTheOther) {
    Simulation s;
    AddWithIds(s, {5, 5}, false);
    Body* second = s.Bodies()[1].Get();
    EXPECT_TRUE(s.RemoveBody(s.GetBody(5)));
    EXPECT_EQ(s.GetBody(5), second);
}

// Removing a body does not clear the contacts that name it. The detected and the manual contact
// each hold a reference, so a goes only when both are gone: the reset drops the detected one, and
// clearing the manual list drops the other, leaving b as the only live probe.
TEST(SimulationBodies, ADetectedContactKeepsARemovedBodyAliveUntilAResetDropsIt) {
    int before = ProbeBody::live;
    Simulation s;
    Body* a = AddProbe(s, {});
    Body* b = AddProbe(s, {{5, 0, 0}});
    ASSERT_TRUE(s.Contacts().AppendDetected(EEScontact(a, b, 0.5, 0.48, -1)));
    ASSERT_TRUE(s.Contacts().AppendManual(EEScontact(a, nullptr, 0.5, 0.48, 0)));
    s.RemoveBody(a);
    EXPECT_EQ(ProbeBody::live, before + 2) << "both contacts still hold body a";
    s.Reset(0);
    EXPECT_EQ(ProbeBody::live, before + 2) << "a reset leaves the manual contacts alone";
    s.Contacts().ClearManual();
    EXPECT_EQ(ProbeBody::live, before + 1);
}

TEST(SimulationBodies, DestroyingTheSimulationReleasesEverythingItHolds) {
    int before = ProbeBody::live;
    {
        // The inner scope ends the last reference to the simulation. Every list that can name a
        // body gets an entry first, so one that failed to let go, or a circle of references, would
        // leave the count above its starting value.
        RefPtr<Simulation> s(new Simulation());
        Body* a = AddProbe(*s, {});
        Body* b = AddProbe(*s, {{5, 0, 0}});
        RefPtr<Body> multiBody(new ProbeBody(s.Get()));
        s->AddMultiBody(multiBody.Get());
        // Gives up the local reference, so that only the simulation keeps the multibody when the
        // scope ends.
        multiBody.Release();
        s->AddSpring(new Spring(1, a, b, {}, {}, 100, 1, 5, -1, 1));
        s->Contacts().AppendDetected(EEScontact(a, b, 1, 1, -1));
        s->Contacts().AppendManual(EEScontact(b, a, 1, 1, 0));
        s->AddNoCollisionPair({a, b});
        s->Contacts().AddPending({a, b, 0.9});
        s->AddRestingLink({a, b, 0.8});
        EXPECT_EQ(ProbeBody::live, before + 3);
    }
    EXPECT_EQ(ProbeBody::live, before);
}

// The times serve as labels to tell which record is left. Body a stands first in some records and
// second in others, and must be found in both places, which leaves only the records of b and c:
// 0.3 among the pending contacts and 0.2 among the links.
TEST(SimulationBodies, RemovingABodyDropsThePendingContactsAndRestingLinksThatNameIt) {
    Simulation s;
    Body* a = AddProbe(s, {});
    Body* b = AddProbe(s, {{5, 0, 0}});
    Body* c = AddProbe(s, {{9, 0, 0}});
    s.Contacts().AddPending({a, b, 0.1});
    s.Contacts().AddPending({c, a, 0.2});
    s.Contacts().AddPending({b, c, 0.3});
    s.AddRestingLink({b, a, 0.1});
    s.AddRestingLink({b, c, 0.2});
    s.AddNoCollisionPair({a, c});
    ASSERT_TRUE(s.RemoveBody(a));
    ASSERT_EQ(s.Contacts().Pending().Count(), 1);
    EXPECT_EQ(s.Contacts().Pending()[0].firstTouch, 0.3);
    ASSERT_EQ(s.RestingLinks().Count(), 1);
    EXPECT_EQ(s.RestingLinks()[0].time, 0.2);
    EXPECT_EQ(s.NoCollisionPairs().Count(), 0);
}

TEST(SimulationMultiBodies, RemovingReleasesEveryOccurrence) {
    int before = ProbeBody::live;
    Simulation s;
    RefPtr<Body> multiBody(new ProbeBody(&s));
    s.AddMultiBody(multiBody.Get());
    s.AddMultiBody(multiBody.Get());
    s.AddRestingLink({multiBody.Get(), nullptr, 0.5});
    // The plain pointer names the body after the local reference is given up. It is valid only up
    // to the removal, which frees the body.
    Body* raw = multiBody.Get();
    multiBody.Release();
    // One call takes both entries of the same multibody and the resting link that names it. If one
    // entry remained, the live count would stay one too high.
    EXPECT_TRUE(s.RemoveMultiBody(raw));
    EXPECT_EQ(s.MultiBodies().Count(), 0);
    EXPECT_EQ(s.RestingLinks().Count(), 0);
    EXPECT_EQ(ProbeBody::live, before);
}

TEST(SimulationSprings, RemoveTakesEveryOccurrence) {
    Simulation s;
    RefPtr<Spring> spring(new Spring(1, nullptr, nullptr, {}, {}, 1, 1, 1, 0, 1));
    s.AddSpring(spring.Get());
    s.AddSpring(spring.Get());
    // One reference is the test's own and two belong to the list, which doesn't reject duplicates.
    // After the removal only the test's own is left, and a second removal finds nothing and
    // returns false.
    EXPECT_EQ(spring->GetReferenceCount(), 3u);
    EXPECT_TRUE(s.RemoveSpring(spring.Get()));
    EXPECT_EQ(s.Springs().Count(), 0);
    EXPECT_EQ(spring->GetReferenceCount(), 1u);
    EXPECT_FALSE(s.RemoveSpring(spring.Get()));
}

// A pair has no direction: removing (b, a) takes both records written (a, b) as well as the one
// written (b, a). Only the pair of a and c stays, and it too compares equal in reverse order.
TEST(SimulationPairs, RemovingANoCollisionPairTakesBothOrdersAndEveryDuplicate) {
    Simulation s;
    Body* a = s.AddBody();
    Body* b = s.AddBody();
    Body* c = s.AddBody();
    s.AddNoCollisionPair({a, b});
    s.AddNoCollisionPair({b, a});
    s.AddNoCollisionPair({a, c});
    s.AddNoCollisionPair({a, b});
    EXPECT_TRUE(s.IsNoCollisionPair(b, a));
    EXPECT_TRUE(s.RemoveNoCollisionPair({b, a}));
    ASSERT_EQ(s.NoCollisionPairs().Count(), 1);
    EXPECT_TRUE(IsPair(s.NoCollisionPairs()[0], BodyPair{c, a}));
    EXPECT_FALSE(s.IsNoCollisionPair(a, b));
    EXPECT_FALSE(s.RemoveNoCollisionPair({a, b}));
}

TEST(SimulationPairs, RemovingAListOfPairsTakesEachAndReportsTrue) {
    Simulation s;
    Body* a = s.AddBody();
    Body* b = s.AddBody();
    Body* c = s.AddBody();
    s.AddNoCollisionPair({a, b});
    s.AddNoCollisionPair({b, c});
    s.AddNoCollisionPair({c, a});
    Array<BodyPair> pairs;
    pairs.Append({b, a});
    pairs.Append({a, c});
    // A pair that is not in the list. The call still returns true, so its result doesn't mean that
    // every given pair was found.
    pairs.Append({a, a});
    EXPECT_TRUE(s.RemoveNoCollisionPairs(pairs));
    ASSERT_EQ(s.NoCollisionPairs().Count(), 1);
    EXPECT_TRUE(IsPair(s.NoCollisionPairs()[0], BodyPair{b, c}));
}

TEST(SimulationPairs, IndexAndRemovalStartAtTheGivenRecord) {
    // Made-up addresses are enough because the pairs are only compared. The records must hold
    // plain pointers for this: a counted reference would follow them and crash.
    Body* a = reinterpret_cast<Body*>(0x10);
    Body* b = reinterpret_cast<Body*>(0x20);
    Array<PendingContact> list;
    list.Append({a, b, 0.1});
    list.Append({b, a, 0.2});
    list.Append({a, a, 0.3});
    list.Append({a, b, 0.4});
    // The search starts at the given index and matches either order. From 2 it passes the (a, a)
    // record and finds index 3, and a start equal to the count gives -1 instead of reading past
    // the end.
    EXPECT_EQ(IndexOfPair(list, {b, a}, 0), 0);
    EXPECT_EQ(IndexOfPair(list, {b, a}, 1), 1);
    EXPECT_EQ(IndexOfPair(list, {b, a}, 2), 3);
    EXPECT_EQ(IndexOfPair(list, {b, a}, 4), -1);
    // Removes the matches at indices 1 and 3 and leaves index 0, which also matches but lies
    // before the start. That is why the same call finds nothing the second time.
    EXPECT_TRUE(RemovePair(list, {b, a}, 1));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].firstTouch, 0.1);
    EXPECT_EQ(list[1].firstTouch, 0.3);
    EXPECT_FALSE(RemovePair(list, {b, a}, 1));
}

struct ManualCase {
    int order;
    // When true, the search is for the largest order strictly below the given one, and negative
    // orders don't count; when false, for exactly the given order.
    bool below;
    int expectedIndex;  // into the manual list, -1 for none
};

class FindManualContact : public ::testing::TestWithParam<ManualCase> {};

// The pair (a, b) has manual contacts of orders 0, 2, 5 and a second one of order 2; another pair and a
// negative order stand between them.
TEST_P(FindManualContact, FindsTheOrderOrTheLargestOneBelowIt) {
    Simulation s;
    Body* a = s.AddBody();
    Body* b = s.AddBody();
    Body* c = s.AddBody();
    // The array position is the expected index. Order 3 belongs to (b, c) and order 4 to (c, a),
    // so a search that ignored the pair would return index 1 or 6.
    const std::pair<BodyPair, int> records[] = {{{a, b}, 0}, {{b, c}, 3}, {{b, a}, 2}, {{a, b}, -1},
                                                {{a, b}, 5}, {{b, a}, 2}, {{c, a}, 4}};
    for (const auto& [pair, order] : records)
        s.Contacts().AppendManual(EEScontact(pair.bodyA, pair.bodyB, 1, 1, order));
    EEScontact* found = s.Contacts().FindManual({a, b}, GetParam().order, GetParam().below);
    // The result points into the manual list, so subtracting the start of the list gives its
    // index.
    int index = found ? int(found - s.Contacts().Manual().Data()) : -1;
    EXPECT_EQ(index, GetParam().expectedIndex);
}

// Below 3 the largest order of the pair is 2, and of its two records the first wins, index 2.
// Below 0 only the record of order -1 remains, which is not accepted, although an exact search for
// -1 does find it at index 3.
INSTANTIATE_TEST_SUITE_P(Orders, FindManualContact,
                         ::testing::Values(ManualCase{3, true, 2}, ManualCase{3, false, -1},
                                           ManualCase{2, false, 2}, ManualCase{5, false, 4},
                                           ManualCase{-1, false, 3}, ManualCase{0, true, -1},
                                           ManualCase{1, true, 0}, ManualCase{6, true, 4},
                                           ManualCase{4, false, -1}));

TEST(NewSimulation, HoldsTheFixedDisabledGroundBodyAndEvaluatesIncrementally) {
    // Set to another value first, so that the check for -1 proves the reset.
    TraceBodyId = 12;
    NewSimulation();
    // A second reference, which keeps the simulation alive until the end of the test even after
    // the global one is released.
    RefPtr<Simulation> s = g_simulation;
    ASSERT_TRUE(s);
    EXPECT_EQ(TraceBodyId, -1);
    EXPECT_TRUE(s->IsIncremental());
    ASSERT_EQ(s->Bodies().Count(), 1);
    EXPECT_EQ(s->Bodies()[0]->id, kGroundBodyId);
    EXPECT_EQ(s->Bodies()[0]->flags, kBodyFixed | kBodyAutoEES | kBodyDisabled);
    EXPECT_EQ(s->GetBody(kGroundBodyId), s->Bodies()[0].Get());
    EXPECT_TRUE(s->Bodies()[0]->surface) << "an empty surface, until the terrain is built";
    EXPECT_EQ(s->Bodies()[0]->treeTolerance, 0.5);
    EXPECT_EQ(s->Bodies()[0]->leafSize, 10);
    EXPECT_EQ(s->NextBodyId(), 1);
    g_simulation.Release();
}

TEST(NewSimulation, ReplacesAndReleasesThePreviousOne) {
    NewSimulation();
    Simulation* first = g_simulation.Get();
    // After the local reference is released, the old simulation is the only owner of the probe.
    // The live count dropping by one therefore proves that the old simulation itself was
    // destroyed. Its pointer is afterwards compared but not followed.
    RefPtr<Body> probe(new ProbeBody(first));
    first->AddBody(probe.Get());
    probe.Release();
    int live = ProbeBody::live;
    NewSimulation();
    EXPECT_NE(g_simulation.Get(), first);
    EXPECT_EQ(ProbeBody::live, live - 1) << "the old simulation went with its bodies";
    g_simulation.Release();
    EXPECT_EQ(DisplayTime(), 0.0) << "no simulation, no display time";
}

struct MinTimeCase {
    std::vector<double> starts;           // kinematic starts of free bodies
    std::vector<uint32_t> flags;          // their flags (0 where not given)
    std::vector<double> multiBodyStarts;  // of enabled multibodies
    double step;
    double minTime;
    int numKeysKinematics;
};
// Lets gtest print a readable parameter when a case fails. It has to stand in the namespace of the
// type to be found from inside gtest.
std::ostream& operator<<(std::ostream& out, const MinTimeCase& c) {
    out << "starts";
    for (double t : c.starts) out << " " << t;
    return out << ", step " << c.step;
}

class MinimumTime : public ::testing::TestWithParam<MinTimeCase> {};

TEST_P(MinimumTime, IsTheEarliestKinematicStartOfTheFreeBodiesNeverBelow30Seconds) {
    const MinTimeCase& c = GetParam();
    Simulation s;
    s.SetIntegrationStep(c.step);
    for (size_t i = 0; i < c.starts.size(); ++i) {
        ProbeBody* body = AddProbe(s, {});
        body->kinematicStart = c.starts[i];
        // Bodies without a given entry keep the flags they were created with. The fixed, following
        // and disabled bodies have earlier starts than the free one, so counting any of them would
        // change the result.
        if (i < c.flags.size()) body->flags = c.flags[i];
    }
    for (double start : c.multiBodyStarts) {
        RefPtr<ProbeBody> multiBody(new ProbeBody(&s));
        multiBody->kinematicStart = start;
        s.AddMultiBody(multiBody.Get());
    }
    // Starts set on the bodies have no effect until this call. A start of -2.5 at step 0.005 gives
    // -500 - 1 = -501; -40 is held at -30 and gives -6001; -1.2345 at step 0.001 is cut from
    // -1234.5 to -1234 and gives -1235; a start after 0 leaves 0 and -1.
    s.UpdateMinTime();
    EXPECT_DOUBLE_EQ(s.GetMinTime(), c.minTime);
    EXPECT_EQ(s.GetNumKeysKinematics(), c.numKeysKinematics);
    EXPECT_EQ(s.ComputeNumKeysKinematics(), c.numKeysKinematics);
}

// trunc(minTime / step) - 1: one key below the first key of the pre-phase.
INSTANTIATE_TEST_SUITE_P(
    Starts, MinimumTime,
    ::testing::Values(
        MinTimeCase{{}, {}, {}, 0.005, 0, -1}, MinTimeCase{{-2.5, -40}, {}, {}, 0.005, -30, -6001},
        MinTimeCase{{-2.5, -1}, {}, {}, 0.005, -2.5, -501},
        MinTimeCase{
            {-2.5, -9, -7, -8}, {0, kBodyFixed, kBodyFollowsParent, kBodyDisabled}, {}, 0.005, -2.5, -501},
        MinTimeCase{{-1}, {}, {-4}, 0.005, -4, -801}, MinTimeCase{{-1.2345}, {}, {}, 0.001, -1.2345, -1235},
        MinTimeCase{{3}, {}, {}, 0.005, 0, -1}));

TEST(MinimumTime, EvaluatingEveryKinematicSequenceUpdatesIt) {
    Simulation s;
    ProbeBody* body = AddProbe(s, {});
    body->kinematicStart = -2;
    // Without an argument this covers all bodies; with one body it must still refresh the
    // simulation's minimum, as the second half shows. A start of -2 gives -400 - 1 = -401.
    s.EvalKinematics();
    EXPECT_EQ(s.GetMinTime(), -2.0);
    EXPECT_EQ(s.GetNumKeysKinematics(), -401);
    body->kinematicStart = -3;
    s.EvalKinematics(body);
    EXPECT_EQ(s.GetMinTime(), -3.0) << "the body's own evaluation updates the simulation";
}

// A simulation evaluated to time 1.0 at the default step: key 200, 1201 keys, no pre-phase.
class KeySelection : public ::testing::Test {
protected:
    // The reset to 1.005 leaves the clock one step earlier, at 1.0. The key limits in the tests
    // below depend on this state, and a failed fatal assertion here keeps gtest from running the
    // test body.
    void SetUp() override {
        AddProbe(s, {});
        s.SetIncremental(true);
        s.EvalSynchronous(nullptr, 0, nullptr, -1);
        s.Reset(1.005);
        ASSERT_DOUBLE_EQ(s.GetTime(), 1.0);
        ASSERT_EQ(s.GetNumKeys(), 1201);
        ASSERT_EQ(s.GetNumKeysKinematics(), -1);
    }
    Simulation s;
};

// With the clock at key 200 the highest key that can be selected is 198, two below it, and the
// lowest is -1. Values beyond either end are moved to that end.
TEST_F(KeySelection, SelectedKeysAreClampedIntoTheEvaluatedRangeWithTheUpperEndWinning) {
    const std::pair<int, int> cases[] = {{500, 198}, {198, 198}, {197, 197}, {0, 0}, {-1, -1}, {-7, -1}};
    for (auto [selected, expected] : cases) {
        s.SetSelectedKey(selected);
        EXPECT_EQ(s.GetSelectedKey(), expected) << "selected " << selected;
    }
}

// Below the kinematic keys (numKeysKinematics is -1 here) a hit key reads as no key as well.
TEST_F(KeySelection, HitKeysBeyondTheEvaluatedOnesReadAsNoKey) {
    // Out of range, a hit key is not moved to the limit as a selected key is, but reads as -2: 199
    // gives -2 here, where a selection would give 198.
    const std::pair<int, int> cases[] = {{150, 150}, {198, 198}, {199, -2}, {500, -2},
                                         {-1, -1},   {-9, -2},   {-2, -2}};
    for (auto [hit, expected] : cases) {
        s.SetHitKey(hit);
        EXPECT_EQ(s.GetHitKey(), expected) << "hit " << hit;
    }
}

TEST_F(KeySelection, TheDisplayTimeIsTheHitKeyTheSelectedKeyOrWhilePlayingTheAnimationTime) {
    s.SetSelectedKey(40);
    // A valid hit key would take precedence over the selected key, so it is cleared first to let
    // key 40 show, 0.2 s.
    s.SetHitKey(-2);
    EXPECT_DOUBLE_EQ(s.GetDisplayTime(), 40 * 0.005);
    s.SetHitKey(100);
    EXPECT_DOUBLE_EQ(s.GetDisplayTime(), 100 * 0.005);
    s.SetPlaying(true);
    s.SetAnimationTime(0.5);
    EXPECT_DOUBLE_EQ(s.GetDisplayTime(), 0.5);
    // The last usable key 198 lies at 0.99 s, so 0.996 is past it and the time wraps to the start.
    // The hit key is still 100, so any influence of it while playing would show as 0.5.
    s.SetAnimationTime(0.996);
    EXPECT_DOUBLE_EQ(s.GetDisplayTime(), 0.0) << "past the last key the animation starts again at minTime";
}

TEST_F(KeySelection, AfterTheEndEveryKeyIsEvaluated) {
    // Evaluates on to the end, after which the margin of two keys is gone: 1201 keys make 1200 the
    // last valid one. Selecting 5000 is cut to that, while a hit key of 1201 reads as none.
    s.EvalSynchronous(nullptr, 1.0, nullptr, -1);
    s.SetSelectedKey(5000);
    EXPECT_EQ(s.GetSelectedKey(), 1200);
    s.SetHitKey(1200);
    EXPECT_EQ(s.GetHitKey(), 1200);
    s.SetHitKey(1201);
    EXPECT_EQ(s.GetHitKey(), -2);
}

}  // namespace
