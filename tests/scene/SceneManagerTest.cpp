// Scene managers: ids given, wanted, duplicated and removed; the draw, update and extent passes over the
// enabled objects; failures that end a pass; the lifetime of a removed object; the simulation's slots.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "simulation/Simulation.h"
#include "tests/scene/TestMarks.h"
#include "tests/support/RecordingRenderer.h"

namespace {

// Counts matching lines, not occurrences: a line that holds the text twice adds one. The log keeps
// lines from one test to the next, so a test that counts calls ClearLog first.
int CountLogLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : KeptLogLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// Keeps list order and repeats, so comparing the result also checks where an object stands, not
// only that it is there.
std::vector<int> IdsInList(const SceneManagerBase& manager) {
    std::vector<int> ids;
    for (const RefPtr<SceneObject>& object : manager.Objects()) ids.push_back(object->id);
    return ids;
}

// One host session on an empty manager: marks added with these wanted ids, then removals; what the
// adding calls return, the list's ids after it all, what the next automatic id is, and which object an
// id finds (by its position in the list).
struct IdCase {
    const char* name;
    // A negative entry asks for the automatic id, one above the largest in use; zero and above are
    // taken as they are, even when already in use.
    std::vector<int> wantedIds;
    std::vector<int> removedIds;
    // One entry for each wanted id, -1 where the add failed.
    std::vector<int> expectedReturns;
    std::vector<int> expectedList;
    int expectedNext;
    // The defaults together mean that no lookup is checked. Id 0 can still be looked up by giving
    // an index, as WantedZeroIsUsed does.
    int findId = 0, expectedFoundIndex = -1;
};

class ManagerIds : public ::testing::TestWithParam<IdCase> {};

// Each case runs adds, then removals, then checks. For the wanted ids 5, 5, 9 with 5 removed, the
// adds return 5, 5, 9, the list is left with 5, 9 and the next automatic id is 10.
TEST_P(ManagerIds, FollowTheLargestIdInUseAndTheWantedIds) {
    const IdCase& c = GetParam();
    ClearLog();
    TestMarkManager manager(nullptr);
    std::vector<int> returned;
    for (int wanted : c.wantedIds) returned.push_back(manager.AddMarkForHost(wanted));
    // The result is not checked here, because some cases remove an id that is unknown or already
    // gone.
    for (int id : c.removedIds) manager.RemoveObject(id);
    EXPECT_EQ(returned, c.expectedReturns);
    EXPECT_EQ(IdsInList(manager), c.expectedList);
    // Read after the removals: the next id follows the largest one still in the list, so removing
    // 3 from 1, 2, 3 makes it 3 again. It is -1 while INT_MAX is in use.
    EXPECT_EQ(manager.NextId(), c.expectedNext);
    if (c.expectedFoundIndex >= 0) {
        // Compares addresses, not ids: with two marks of id 5, only this tells the first from the
        // second.
        EXPECT_EQ(manager.Find(c.findId), manager.Objects()[c.expectedFoundIndex].Get());
    } else if (c.findId != 0) {
        EXPECT_EQ(manager.Find(c.findId), nullptr);
    }
}

// In NoIdAboveIntMaxFailsTheAdd the wanted 3 is free and still refused: while INT_MAX is in the
// list there is no next id, and then no add succeeds, whether its id is wanted or automatic.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerIds,
    ::testing::Values(
        IdCase{"FirstIsOne", {-1}, {}, {1}, {1}, 2, 1, 0}, IdCase{"EmptyGivesOne", {}, {}, {}, {}, 1, 1, -1},
        IdCase{"RemovingAMiddleIdKeepsTheNext", {-1, -1, -1}, {2}, {1, 2, 3}, {1, 3}, 4, 3, 1},
        IdCase{"RemovingTheLargestGivesItAgain", {-1, -1, -1}, {3}, {1, 2, 3}, {1, 2}, 3, 3, -1},
        IdCase{"WantedSevenThenEight", {7, -1}, {}, {7, 8}, {7, 8}, 9, 8, 1},
        IdCase{"WantedZeroIsUsed", {0, -1}, {}, {0, 1}, {0, 1}, 2, 0, 0},
        IdCase{"NegativeWantedKeepTheAutomaticId", {-1, -5, -1}, {}, {1, 2, 3}, {1, 2, 3}, 4, 2, 1},
        IdCase{"DuplicatesFindTheFirst", {5, 5}, {}, {5, 5}, {5, 5}, 6, 5, 0},
        IdCase{"RemovingADuplicateTakesTheFirstOnly", {5, 5, 9}, {5}, {5, 5, 9}, {5, 9}, 10, 5, 0},
        IdCase{"RemovingTwiceChangesNothingTheSecondTime", {-1, -1, -1}, {2, 2}, {1, 2, 3}, {1, 3}, 4, 2, -1},
        IdCase{"RemovingAnUnknownIdChangesNothing", {-1, -1}, {42}, {1, 2}, {1, 2}, 3, 42, -1},
        IdCase{"NoIdAboveIntMaxFailsTheAdd", {INT_MAX, -1, 3}, {}, {INT_MAX, -1, -1}, {INT_MAX}, -1, 3, -1},
        IdCase{"BelowIntMaxTheLastIdIsGiven",
               {INT_MAX - 1, -1, -1},
               {},
               {INT_MAX - 1, INT_MAX, -1},
               {INT_MAX - 1, INT_MAX},
               -1,
               INT_MAX,
               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManagerAdding, ThatFindsNoIdLogsTheManagersLineAndAddsNothing) {
    ClearLog();
    TestMarkManager manager(nullptr);
    // One add with the largest int uses up the automatic ids at once; the next add has nowhere to
    // go.
    ASSERT_EQ(manager.AddMarkForHost(INT_MAX), INT_MAX);
    // The failure shows as null here, where AddMarkForHost returns -1 for it.
    EXPECT_EQ(manager.AddMark(), nullptr);
    EXPECT_EQ(CountLogLines("... TestMarkManager::AddMark failed"), 1);
    EXPECT_EQ(manager.Objects().Count(), 1);
    // Drops the expected failure line so that later tests do not find it in the log.
    ClearLog();
}

TEST(ManagerAdding, AnObjectIsHeldByTheListAloneAndKnowsItsManager) {
    TestMarkManager manager(nullptr);
    TestMark* mark = manager.AddMark();
    ASSERT_NE(mark, nullptr);
    // The returned raw pointer holds no reference of its own; the single one counted is the
    // list's. The pointer is therefore good only while the mark stays in the list, unless a RefPtr
    // is taken.
    EXPECT_EQ(mark->GetReferenceCount(), 1u);
    EXPECT_EQ(mark->manager, &manager);
    EXPECT_EQ(mark->enabled, 1);
    EXPECT_EQ(mark->selected, 0);
}

TEST(ManagerRemoving, DestroysTheObjectAfterTheListLetItGoNotBefore) {
    TestMarkManager manager(nullptr);
    TestMark* mark = manager.AddMark();
    // Gets one entry per destruction, so comparing it with {0} checks two things: the mark died
    // once, and the list no longer contained it at that moment.
    std::vector<int> listCountsAtDestruction;
    mark->onDestroyed = [&](int) { listCountsAtDestruction.push_back(manager.Objects().Count()); };
    // The id is read before the call; afterwards the mark is gone and the pointer must not be
    // used.
    ASSERT_TRUE(manager.RemoveObject(mark->id));
    EXPECT_EQ(listCountsAtDestruction, std::vector<int>{0}) << "destroyed once, with the list already empty";
}

TEST(ManagerRemoving, KeepsAnObjectSomeoneElseHoldsDisabled) {
    TestMarkManager manager(nullptr);
    // Takes a second reference beside the list's, so the removal below brings the count from 2 to
    // 1 and not to 0.
    RefPtr<TestMark> held(manager.AddMark());
    int destroyed = 0;
    held->onDestroyed = [&](int) { ++destroyed; };
    manager.RemoveObject(held->id);
    EXPECT_EQ(destroyed, 0);
    // Removal disables the object as well as unlisting it, so a holder can tell that it is no
    // longer part of the scene.
    EXPECT_EQ(held->enabled, 0);
    EXPECT_EQ(held->GetReferenceCount(), 1u);
    // Gives up the last reference, which runs the destruction callback at once.
    held.Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(ManagerDestruction, DestroysEveryObjectItAloneHolds) {
    // Declared outside the block because the callbacks write to it while the manager is being
    // destroyed at the block's end.
    int destroyed = 0;
    {
        TestMarkManager manager(nullptr);
        for (int i = 0; i < 3; ++i) manager.AddMark()->onDestroyed = [&](int) { ++destroyed; };
    }
    EXPECT_EQ(destroyed, 3);
}

// The passes over four marks: which are drawn (in list order), updated and measured.
struct PassCase {
    const char* name;
    // Indexed by position, 0 to 3, while the ids below run from 1 to 4. Each list needs four
    // entries, since the test reads all four.
    std::vector<bool> enabled, selected, throws;
    bool onlySelected;
    bool expectedFailure;
    std::vector<int> expectedDrawnIds;
    // Built from centre and size, not from two corners: the rectangle (0,0)-(2,5) is written as
    // centre (1, 2.5, 0) and size (2, 5, 0).
    BoundingBox expectedExtents;
};

class ManagerPasses : public ::testing::TestWithParam<PassCase> {};

// Marks 1..4 over the rectangles (0,0)-(2,1), (4,4)-(4,4) (a single point), (-2,-1)-(0,0), (1,3)-(1,5).
TEST_P(ManagerPasses, VisitTheEnabledObjectsInOrderUntilTheFirstFailure) {
    const PassCase& c = GetParam();
    ClearLog();
    TestMarkManager manager(nullptr);
    const Vector2 mins[] = {{0, 0}, {4, 4}, {-2, -1}, {1, 3}}, maxs[] = {{2, 1}, {4, 4}, {0, 0}, {1, 5}};
    // A new manager numbers the marks 1 to 4 in this order, which lets the drawn ids be worked out
    // from the array index.
    for (int i = 0; i < 4; ++i) {
        TestMark* mark = manager.AddMark(mins[i], maxs[i]);
        mark->enabled = c.enabled[i];
        mark->selected = c.selected[i];
        // The flag also ends the update and extent passes, not drawing alone.
        mark->throwsOnDraw = c.throws[i];
    }
    RecordingRenderer renderer;
    if (c.onlySelected)
        manager.DrawSelected(&renderer);
    else
        manager.DrawAll(&renderer);
    // Each recorded line is traced back to its mark by its start corner and end height. The four
    // start corners differ, so a line can match one mark at most, and the result keeps the order
    // of drawing.
    std::vector<int> drawn;
    for (const RecordingRenderer::Line& line : renderer.lines)
        for (int i = 0; i < 4; ++i)
            if (line.a.x == mins[i].x && line.a.y == mins[i].y && line.b.y == maxs[i].y)
                drawn.push_back(i + 1);
    EXPECT_EQ(drawn, c.expectedDrawnIds);
    // Measuring is a pass of its own with the same stop: when mark 3 throws, mark 4 is not merged
    // either, and with the point of mark 2 skipped only (0,0)-(2,1) remains.
    EXPECT_EQ(manager.GetExtents(&renderer, c.onlySelected), c.expectedExtents);
    // Only whether there were failures is compared, since the draw pass and the extent pass can
    // each add to the count.
    EXPECT_EQ(manager.GetPassFailureCount() > 0, c.expectedFailure);
    EXPECT_LE(CountLogLines("TestMarkManager::"), 1) << "a failing pass is logged once";
    ClearLog();
}

// Four equal flags, one for each mark.
const std::vector<bool> kAll(4, true), kNone(4, false);

// Two of the boxes worked out: without mark 3 the union is (0,0)-(2,5), so the centre is (1, 2.5)
// and the size (2, 5). With marks 2 and 3 selected, the point adds nothing and (-2,-1)-(0,0) gives
// centre (-1, -0.5) and size (2, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerPasses,
    ::testing::Values(
        // Union of (0,0)-(2,1), (-2,-1)-(0,0) and (1,3)-(1,5): (-2,-1)-(2,5); the point is skipped.
        PassCase{"AllEnabled",
                 kAll,
                 kNone,
                 kNone,
                 false,
                 false,
                 {1, 2, 3, 4},
                 BoundingBox(Vector3(0, 2, 0), Vector3(4, 6, 0))},
        PassCase{"DisabledAreNeitherDrawnNorMeasured",
                 {true, true, false, true},
                 kNone,
                 kNone,
                 false,
                 false,
                 {1, 2, 4},
                 BoundingBox(Vector3(1, 2.5, 0), Vector3(2, 5, 0))},
        PassCase{"OnlyTheSelected",
                 kAll,
                 {false, true, true, false},
                 kNone,
                 true,
                 false,
                 {2, 3},
                 BoundingBox(Vector3(-1, -0.5, 0), Vector3(2, 1, 0))},
        PassCase{"SelectedButDisabled",
                 {true, true, false, true},
                 {false, false, true, false},
                 kNone,
                 true,
                 false,
                 {},
                 BoundingBox()},
        PassCase{"OnlyPointsGiveTheZeroBox",
                 {false, true, false, false},
                 kNone,
                 kNone,
                 false,
                 false,
                 {2},
                 BoundingBox()},
        PassCase{"AFailureEndsThePassForTheObjectsBehind",
                 kAll,
                 kNone,
                 {false, false, true, false},
                 false,
                 true,
                 {1, 2},
                 BoundingBox(Vector3(1, 0.5, 0), Vector3(2, 1, 0))},
        PassCase{"ADisabledFailingObjectIsNotReached",
                 {true, true, false, true},
                 kNone,
                 {false, false, true, false},
                 false,
                 false,
                 {1, 2, 4},
                 BoundingBox(Vector3(1, 2.5, 0), Vector3(2, 5, 0))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManagerPasses, UpdateAllUpdatesTheEnabledUntilTheFirstFailure) {
    TestMarkManager manager(nullptr);
    TestMark* a = manager.AddMark();
    TestMark* b = manager.AddMark();
    TestMark* c = manager.AddMark();
    TestMark* d = manager.AddMark();
    // The walk passes over a disabled mark and goes on, unlike a failing one, which ends it.
    b->enabled = 0;
    manager.UpdateAll();
    EXPECT_EQ(a->updates + b->updates + c->updates + d->updates, 3);
    EXPECT_EQ(b->updates, 0);
    c->throwsOnDraw = true;
    manager.UpdateAll();
    // Mark 1 stands before the failing one, so it gets its second update.
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(d->updates, 1) << "the failure of mark 3 ends the walk before mark 4";
    ClearLog();
}

TEST(ManagerPasses, DrawNothingWithoutARenderer) {
    TestMarkManager manager(nullptr);
    // A mark that throws when reached makes the check strict: a failure count of 0 shows that the
    // passes never got to it.
    manager.AddMark()->throwsOnDraw = true;
    manager.DrawAll(nullptr);
    manager.DrawSelected(nullptr);
    EXPECT_EQ(manager.GetPassFailureCount(), 0);
}

struct PlayingCase {
    const char* name;
    // The first flag hides the pass over all objects, the second the pass over the selected ones;
    // both act only while the simulation plays.
    PlayingRules rules;
    bool playing;
    int expectedAll, expectedSelected;
};

class ManagerWhilePlaying : public ::testing::TestWithParam<PlayingCase> {};

TEST_P(ManagerWhilePlaying, HidesOnlyThePassesItsRulesName) {
    const PlayingCase& c = GetParam();
    // Declared before the manager, which is given a plain pointer to it, so that it is destroyed
    // after the manager.
    RefPtr<Simulation> simulation(new Simulation());
    simulation->SetPlaying(c.playing);
    TestMarkManager manager(simulation.Get(), c.rules);
    // Enabled and selected, the mark gives one line in either pass unless a rule hides that pass.
    manager.AddMark()->selected = 1;
    // Separate renderers keep the lines of the two passes apart.
    RecordingRenderer all, selected;
    manager.DrawAll(&all);
    manager.DrawSelected(&selected);
    EXPECT_EQ(int(all.lines.size()), c.expectedAll);
    EXPECT_EQ(int(selected.lines.size()), c.expectedSelected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManagerWhilePlaying,
                         ::testing::Values(PlayingCase{"NoRulesPlaying", {false, false}, true, 1, 1},
                                           PlayingCase{"SelectedHiddenPlaying", {false, true}, true, 1, 0},
                                           PlayingCase{"BothHiddenPlaying", {true, true}, true, 0, 0},
                                           PlayingCase{"BothHiddenNotPlaying", {true, true}, false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulationSlots, StartNullOrEmptyAndPassesSkipTheNullOnes) {
    RefPtr<Simulation> simulation(new Simulation());
    int slots = 0;
    simulation->Scene().ForEach([&](const SceneManagerBase* manager) {
        if (manager) {
            EXPECT_EQ(manager->Objects().Count(), 0) << "a manager starts with an empty list";
        }
        // Counts null slots too, so the total is the number of slots and not of managers. A slot
        // added to the scene changes the number expected below.
        ++slots;
    });
    EXPECT_EQ(slots, 10);
    EXPECT_TRUE(simulation->GetExtents(nullptr, false, 0).IsEmpty());
}

TEST(SimulationExtents, MergeTheManagersBoxesAndIgnoreAZeroOne) {
    RefPtr<Simulation> simulation(new Simulation());
    auto* points = new TestMarkManager(simulation.Get());
    auto* lines = new TestMarkManager(simulation.Get());
    // From here the slot holds the manager, and the test does not delete it.
    simulation->Scene().points = points;
    simulation->Scene().lines = lines;
    points->AddMark({-3, 1}, {-1, 2});
    lines->AddMark({5, 5}, {5, 5});  // a single point: the lines add nothing
    lines->AddMark({2, 0}, {4, 6})->selected = 1;
    BoundingBox all = simulation->GetExtents(nullptr, false, 0);
    // The union of (-3,1)-(-1,2) and (2,0)-(4,6) is (-3,0)-(4,6): centre (0.5, 3), size (7, 6).
    // Had the point at (5,5) counted, the width would be 8.
    EXPECT_EQ(all, BoundingBox(Vector3(0.5, 3, 0), Vector3(7, 6, 0)));
    BoundingBox selected = simulation->GetExtents(nullptr, true, 0);
    // Only the selected mark (2,0)-(4,6) is left; the points manager has nothing selected and adds
    // no box.
    EXPECT_EQ(selected, BoundingBox(Vector3(3, 3, 0), Vector3(2, 6, 0)));
}

TEST(SimulationSlots, AreReleasedWithTheSimulation) {
    int destroyed = 0;
    {
        RefPtr<Simulation> simulation(new Simulation());
        auto* signs = new TestMarkManager(simulation.Get());
        simulation->Scene().signs = signs;
        // The mark's end stands for the manager's: the list holds the only reference, so the mark
        // dies when the slot lets the manager go.
        signs->AddMark()->onDestroyed = [&](int) { ++destroyed; };
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
