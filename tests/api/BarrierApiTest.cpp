// The barrier_ family and the sim_ exports that add and remove barriers and multibodies, through the
// shared library as a host calls them: neutral values for every export, a new barrier as the body_
// exports see it, the clamps, and a barrier laid on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OutPointers.h"
#include "nadrix.h"

namespace {

// The id that the first sim_AddBody(-1) gives in a new simulation; SetUp asserts it.
constexpr int kPlainBody = 1;

// One row of the export table. Wrapping each export in the same signature lets one test body run
// them all; setters return nothing, so their wrappers use the comma operator to yield 0.0.
struct ExportCase {
    const char* name;
    double neutral;                   // without a simulation, for an unknown id or another body kind
    double (*call)(int id, Outs* o);  // o may be null: every out-pointer is then null
};

const ExportCase kExports[] = {
    {"barrier_SetDefault", 0, [](int id, Outs*) { return barrier_SetDefault(id), 0.0; }},
    {"barrier_SetLevel", 0, [](int id, Outs*) { return barrier_SetLevel(id, 7), 0.0; }},
    {"barrier_GetLevel", 0, [](int id, Outs* o) { return double(barrier_GetLevel(id, D(o, 0))); }},
    {"barrier_SetCOGheight", 0, [](int id, Outs*) { return barrier_SetCOGheight(id, 0.25), 0.0; }},
    {"barrier_GetCOGheight", 0, [](int id, Outs* o) { return double(barrier_GetCOGheight(id, D(o, 0))); }},
};

// Each test starts from a new simulation with one plain body and leaves none behind.
class BarrierApi : public ::testing::Test {
protected:
    void SetUp() override {
        sim_New();
        // A fatal check, because the tests count on this id being taken: the next free one is then
        // 2.
        ASSERT_EQ(sim_AddBody(-1), kPlainBody);
    }
    void TearDown() override { sim_Delete(); }
};

class EveryBarrierExport : public BarrierApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryBarrierExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // TearDown calls sim_Delete again after this, so the export has to accept a call when there is
    // no simulation.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(kPlainBody, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o));
}

TEST_P(EveryBarrierExport, ForAnUnknownIdOrAPlainBodyReturnsItsNeutralValueAndWritesNothing) {
    // 77 was not added, while kPlainBody exists but is of another kind; both must be refused in
    // the same way.
    for (int id : {77, kPlainBody}) {
        Outs o = SentinelOuts();
        EXPECT_EQ(GetParam().call(id, &o), GetParam().neutral) << "id " << id;
        EXPECT_TRUE(Untouched(o)) << "id " << id;
    }
}

TEST_P(EveryBarrierExport, OnABarrierAnswersOneAlsoWithNullOutPointers) {
    int id = sim_AddBarrier(-1);
    ASSERT_GE(id, 0);
    // The kind of export is read from its name, so a new row must have Get in its name exactly
    // when it answers 1 and writes a value.
    bool getter = std::string(GetParam().name).find("Get") != std::string::npos;
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(id, &o), getter ? 1.0 : 0.0);
    EXPECT_EQ(GetParam().call(id, nullptr), getter ? 1.0 : 0.0);
    if (getter) {
        EXPECT_FALSE(Untouched(o));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryBarrierExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimAddersWithoutSimulation, ReturnMinusOneAndRemovingDoesNothing) {
    // This test has no fixture, so it removes any simulation itself before checking the answers.
    sim_Delete();
    EXPECT_EQ(sim_AddBarrier(-1), -1);
    EXPECT_EQ(sim_AddBarrier(5), -1);
    EXPECT_EQ(sim_AddMultiBody(-1, nullptr), -1);
    EXPECT_EQ(sim_AddMultiBody(5, L"figure.def"), -1);
    sim_RemoveMultiBody(5);
}

TEST_F(BarrierApi, AMultiBodyTakesAnIdAndIsRemovedOnlyByItsOwnExport) {
    // The ids in order: the plain body has 1, this multibody gets 2, and 30 is taken on request.
    // The barrier then gets 3, not 31, because the lowest free id is used.
    int multiBody = sim_AddMultiBody(-1, nullptr);
    EXPECT_EQ(multiBody, 2);
    EXPECT_EQ(sim_AddMultiBody(30, nullptr), 30);
    int barrier = sim_AddBarrier(-1);
    EXPECT_EQ(barrier, 3) << "bodies and multibodies share one id space";
    // Both calls name ids of another kind and must leave them alone. The barrier is read back
    // below, and the next body gets 4 because 1, 2 and 3 are still taken.
    sim_RemoveMultiBody(barrier);
    sim_RemoveMultiBody(kPlainBody);
    double level = 0;
    EXPECT_EQ(barrier_GetLevel(barrier, &level), 1) << "a barrier is no multibody";
    EXPECT_EQ(sim_AddBody(-1), 4);
    sim_RemoveMultiBody(multiBody);
    EXPECT_EQ(sim_AddBody(-1), multiBody) << "the removed multibody's id is free again";
}

// A definition file that cannot be read still leaves the new, empty multibody and its id.
TEST_F(BarrierApi, AMultiBodyWithADefinitionFileIsAddedWhateverTheReadingGives) {
    EXPECT_EQ(sim_AddMultiBody(12, L"no/such/figure.def"), 12);
}

TEST_F(BarrierApi, AddingTakesTheNextFreeIdOrTheWantedOne) {
    EXPECT_EQ(sim_AddBarrier(-1), 2);
    // A free id can be requested directly, even when it leaves a gap after the ids in use.
    EXPECT_EQ(sim_AddBarrier(40), 40);
    double level = 0;
    EXPECT_EQ(barrier_GetLevel(40, &level), 1);
}

TEST_F(BarrierApi, ANewBarrierIsTheUnitBlockOf100KilogramsWithNoFlagSet) {
    int id = sim_AddBarrier(-1);
    double mass = 0, x = 0, y = 0, z = 0, level = 0, cog = 0;
    ASSERT_EQ(body_GetMass(id, &mass), 1);
    ASSERT_EQ(body_GetSize(id, &x, &y, &z), 1);
    ASSERT_EQ(barrier_GetLevel(id, &level), 1);
    ASSERT_EQ(barrier_GetCOGheight(id, &cog), 1);
    EXPECT_DOUBLE_EQ(mass, 100);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_DOUBLE_EQ(z, 1);
    EXPECT_DOUBLE_EQ(level, 30);
    // Half of the unit height, so the centre of gravity starts in the middle of the block.
    EXPECT_DOUBLE_EQ(cog, 0.5);
    // Starts at -1 so that a flag which was not written cannot pass for 0.
    int autoEES = -1;
    ASSERT_EQ(body_GetAutoEES(id, &autoEES), 1);
    EXPECT_EQ(autoEES, 0) << "a barrier starts with no flag set";
}

TEST_F(BarrierApi, SettersClampAndTheBodyExportsReachTheBarrier) {
    int id = sim_AddBarrier(-1);
    // Each value lies outside its range except the sizes 2 and 3: the level is raised to 2, and
    // the zero or negative mass, size and height of the centre of gravity become 1e-6. The y and z
    // sizes show that clamping one component leaves the others alone.
    barrier_SetLevel(id, 1.5);
    barrier_SetCOGheight(id, -1);
    body_SetMass(id, 0);
    body_SetSize(id, 0, 2, 3);
    double level = 0, cog = 0, mass = 0, x = 0, y = 0, z = 0;
    barrier_GetLevel(id, &level);
    barrier_GetCOGheight(id, &cog);
    body_GetMass(id, &mass);
    body_GetSize(id, &x, &y, &z);
    EXPECT_DOUBLE_EQ(level, 2);
    EXPECT_DOUBLE_EQ(cog, 1e-6);
    EXPECT_DOUBLE_EQ(mass, 1e-6);
    EXPECT_DOUBLE_EQ(x, 1e-6);
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_DOUBLE_EQ(z, 3);
    // The defaults bring back the level and also the mass, which was set through a body_ export.
    barrier_SetDefault(id);
    barrier_GetLevel(id, &level);
    body_GetMass(id, &mass);
    EXPECT_DOUBLE_EQ(level, 30);
    EXPECT_DOUBLE_EQ(mass, 100);
}

TEST_F(BarrierApi, LaidOnTheGroundStandsOnItsUnderside) {
    int id = sim_AddBarrier(-1);
    body_SetSize(id, 3, 1, 1.2);
    // The height of the centre of gravity is deliberately not half of the 1.2 height. On the
    // ground the position must then be at z = 0.4; 0.6 would mean that the middle of the block had
    // been used.
    barrier_SetCOGheight(id, 0.4);
    // Starts well above the ground, so that the final height has to come from body_ToPlane.
    body_SetInitialPosition(id, 2, 3, 7);
    body_ToPlane(id);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(body_GetInitialPosition(id, &x, &y, &z), 1);
    EXPECT_NEAR(z, 0.4, 1e-3);
}

}  // namespace
