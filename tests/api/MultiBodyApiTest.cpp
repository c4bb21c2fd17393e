// The mbody_ family through the shared library as a host calls it: every export's neutral value without
// a simulation, for other body kinds and for indices outside the lists; names that stay valid; the
// sample occupant's joint limits, pose files and landing on a seat; parts and joints added by value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "nadrix.h"
#include "platform/CodePages.h"
#include "support/TestMeshes.h"

namespace {

// Puts every export of the table through the same questions, then checks single behaviours in
// tests of their own. Each table entry pairs a lambda with the results expected of it, and the
// parameterised suites run that lambda against a record filled with sentinels, so one call shows
// both its answer and whether it wrote. The simulation is state shared behind the C interface: the
// fixture creates it before a test makes any call and deletes it afterwards. Body ids handed out
// by the fixture's adds are what the tests pass on.
constexpr double kDeg = M_PI / 180;
// NX_DATA_DIR has to expand to a string literal, because it is joined with the wide literal beside
// it at translation.
const wchar_t* const kOccupant = NX_DATA_DIR L"/multibodies/occupant.def";

// Room for the most out-pointers an export of the family takes, prefilled so that a write is seen.
struct Outs {
    double d[32];
    int i[4];
    const wchar_t* name;
};
// A whole number, so int(kSentinel) is exact and the same value serves both the double and the int
// slots.
constexpr double kSentinel = 12345.0;
const wchar_t* const kSentinelName = L"sentinel";

// Outs has no initialisers, so every member must be filled here; a member added without a line
// here would be read uninitialised by Untouched.
Outs SentinelOuts() {
    Outs o;
    for (double& d : o.d) d = kSentinel;
    for (int& i : o.i) i = int(kSentinel);
    o.name = kSentinelName;
    return o;
}

// The comparison is exact on purpose: any other value counts as a write, a NaN too, since NaN
// differs from everything.
bool Untouched(const Outs& o) {
    for (double d : o.d)
        if (d != kSentinel) return false;
    for (int i : o.i)
        if (i != int(kSentinel)) return false;
    // Compares the pointer and not the text, so even a name spelled "sentinel" at another address
    // counts as a write.
    return o.name == kSentinelName;
}

// A null record gives null for every slot, which lets one table entry serve both the call with
// out-pointers and the call without them.
double* D(Outs* o, int k) { return o ? &o->d[k] : nullptr; }
int* I(Outs* o, int k) { return o ? &o->i[k] : nullptr; }
const wchar_t** N(Outs* o) { return o ? &o->name : nullptr; }

// The exports take wide paths, so the narrow path is read as UTF-8 and widened.
std::wstring ScratchPath(const char* name) {
    return plat::Utf8ToWide((std::filesystem::temp_directory_path() / name).string());
}

// The body id of the part at the index (-1 when there is none), for the exports that take body ids.
int PartId(int id, int index) {
    // Carries an index outside the list on as body id -1. Entries that use it therefore test an
    // unknown body id when the suites pass index 99.
    return mbody_GetBodyID(id, index);
}

// One row of the table. The lambdas capture nothing and so convert to the plain function pointer
// below. Integer answers are widened to double, which is exact, and exports without a result use
// the comma operator to answer 0.0, so that their neutral and valid values are both 0.
struct ExportCase {
    const char* name;
    double neutral;  // without a simulation, for another body kind, and (when indexed) outside the lists
    double valid;    // on the occupant with index 0 (NAN: not checked)
    bool indexed;    // an index or body id outside the lists gives the neutral value
    double (*call)(int id, int index, Outs* o);  // o may be null: every out-pointer is then null
};

// The name is more than a label: it becomes the test's name, so it must be unique and hold only
// letters, digits and underscores, and its "Get" helps decide whether a write is expected. An
// entry marked as not indexed ignores its index argument.
const ExportCase kExports[] = {
    {"mbody_GetBodyCount", 0, 15, false, [](int id, int, Outs*) { return double(mbody_GetBodyCount(id)); }},
    {"mbody_GetJointCount", 0, 14, false, [](int id, int, Outs*) { return double(mbody_GetJointCount(id)); }},
    {"mbody_GetNoContactCount", 0, 17, false,
     [](int id, int, Outs*) { return double(mbody_GetNoContactCount(id)); }},
    {"mbody_GetBodyID", -1, NAN, true, [](int id, int i, Outs*) { return double(mbody_GetBodyID(id, i)); }},
    {"mbody_GetBodyName", 0, 1, true, [](int id, int i, Outs* o) { return double(mbody_GetBodyName(id, i, N(o))); }},
    {"mbody_GetJointName", 0, 1, true,
     [](int id, int i, Outs* o) { return double(mbody_GetJointName(id, i, N(o))); }},
    {"mbody_GetBodyParams", 0, 1, true,
     [](int id, int i, Outs* o) {
         // Every output has a slot of its own, d[0] to d[22] and i[0] to i[1]. The export takes a
         // body id, so the index goes through PartId first.
         return double(mbody_GetBodyParams(id, PartId(id, i), N(o), D(o, 0), D(o, 1), D(o, 2), D(o, 3), D(o, 4),
                                           D(o, 5), D(o, 6), D(o, 7), D(o, 8), D(o, 9), D(o, 10), D(o, 11),
                                           D(o, 12), D(o, 13), D(o, 14), D(o, 15), D(o, 16), D(o, 17), D(o, 18),
                                           D(o, 19), I(o, 0), I(o, 1), D(o, 20), D(o, 21), D(o, 22)));
     }},
    {"mbody_AddBody", 0, 1, false,
     [](int id, int, Outs*) {
         // The suite on the occupant runs this entry twice, so the second call passes id 900
         // again; only the first answer is compared with the expected 1.
         return double(mbody_AddBody(id, 900, L"extra", 0.1, 0.1, 0.1, 2, 1, 0, 0, 2, 0, 0, 0, 1, 1, 1, 1, 0.5,
                                     0.1, 0.4, 0.1, 0.78, 0, 0, 0, 0, 0));
     }},
    {"mbody_GetJointParams", 0, 1, true,
     [](int id, int i, Outs* o) {
         // Unlike mbody_GetBodyParams this export takes the index itself, so 99 reaches it
         // unchanged.
         return double(mbody_GetJointParams(id, i, N(o), I(o, 0), I(o, 1), I(o, 2), D(o, 0), D(o, 1), D(o, 2),
                                            D(o, 3), D(o, 4), D(o, 5), D(o, 6), D(o, 7), D(o, 8), D(o, 9),
                                            D(o, 10), D(o, 11), D(o, 12), D(o, 13), D(o, 14), D(o, 15), D(o, 16),
                                            D(o, 17), D(o, 18), D(o, 19), D(o, 20), D(o, 21), D(o, 22),
                                            D(o, 23)));
     }},
    {"mbody_AddJoint", 0, 1, false,
     [](int id, int, Outs*) {
         // Joins the first part to body id -1; the expected 1 means that a joint with -1 as its
         // second body is accepted.
         return double(mbody_AddJoint(id, L"extra", PartId(id, 0), -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 1, 0, 0, 0, 1, -1, -1, 1, 1));
     }},
    {"mbody_IsJointEnabled", 0, 1, true, [](int id, int i, Outs*) { return double(mbody_IsJointEnabled(id, i)); }},
    {"mbody_GetNoContactParams", 0, 0, true,
     [](int id, int i, Outs* o) { return mbody_GetNoContactParams(id, i, I(o, 0), I(o, 1)), 0.0; }},
    {"mbody_AddNoContact", 0, 0, false,
     [](int id, int, Outs*) { return mbody_AddNoContact(id, PartId(id, 0), PartId(id, 4)), 0.0; }},
    {"mbody_GetSurfacePath", 0, 1, false,
     [](int id, int, Outs* o) { return double(mbody_GetSurfacePath(id, N(o))); }},
    {"mbody_SetSurfacePath", 0, 0, false,
     [](int id, int, Outs*) { return mbody_SetSurfacePath(id, NX_FIXTURE_DIR L"/figure.ass"), 0.0; }},
    {"mbody_GetOffsetMatrix", 0, 1, true,
     [](int id, int i, Outs* o) { return double(mbody_GetOffsetMatrix(id, PartId(id, i), D(o, 0))); }},
    {"mbody_SetOffsetMatrix", 0, 1, true,
     [](int id, int i, Outs*) {
         // The identity reads the same by rows and by columns, so this entry does not depend on
         // the order of the matrix.
         static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         return double(mbody_SetOffsetMatrix(id, PartId(id, i), identity));
     }},
    {"mbody_GetHeight", 0, NAN, false, [](int id, int, Outs*) { return mbody_GetHeight(id); }},
    {"mbody_SetHeight", 0, 0, false, [](int id, int, Outs*) { return mbody_SetHeight(id, 1.8, 0), 0.0; }},
    {"mbody_GetRefHeight", 0, NAN, false, [](int id, int, Outs*) { return mbody_GetRefHeight(id); }},
    {"mbody_SetRefHeight", 0, 0, false, [](int id, int, Outs*) { return mbody_SetRefHeight(id, 1.8), 0.0; }},
    {"mbody_GetBodySize", 0, 1, true,
     [](int id, int i, Outs* o) { return double(mbody_GetBodySize(id, i, D(o, 0), D(o, 1), D(o, 2))); }},
    {"mbody_SetBodySize", 0, 0, true,
     [](int id, int i, Outs*) { return mbody_SetBodySize(id, i, 0.12, 0.17, 0.1), 0.0; }},
    {"mbody_GetMass", 0, NAN, false, [](int id, int, Outs*) { return mbody_GetMass(id); }},
    {"mbody_SetMass", 0, 0, false, [](int id, int, Outs*) { return mbody_SetMass(id, 77.7), 0.0; }},
    {"mbody_GetBodyMass", 0, 12, true, [](int id, int i, Outs*) { return mbody_GetBodyMass(id, i); }},
    {"mbody_SetBodyMass", 0, 0, true, [](int id, int i, Outs*) { return mbody_SetBodyMass(id, i, 12), 0.0; }},
    {"mbody_GetPosition", 0, 1, false,
     [](int id, int, Outs* o) { return double(mbody_GetPosition(id, 0, D(o, 0), D(o, 1), D(o, 2))); }},
    {"mbody_GetJointRotation", 0, 1, true,
     [](int id, int i, Outs* o) { return double(mbody_GetJointRotation(id, i, D(o, 0), D(o, 1), D(o, 2))); }},
    {"mbody_SetJointRotation", 0, 0, true,
     [](int id, int i, Outs*) { return mbody_SetJointRotation(id, i, 0, 0, 0), 0.0; }},
    {"mbody_GetBodyRotationQ", 0, 1, true,
     [](int id, int i, Outs* o) {
         return double(mbody_GetBodyRotationQ(id, i, D(o, 0), D(o, 1), D(o, 2), D(o, 3)));
     }},
    {"mbody_SetBodyRotationQ", 0, 0, true,
     [](int id, int i, Outs*) { return mbody_SetBodyRotationQ(id, i, 0, 0, 0, 1), 0.0; }},
    {"mbody_GetBodyRotation", 0, 1, true,
     [](int id, int i, Outs* o) { return double(mbody_GetBodyRotation(id, i, D(o, 0), D(o, 1), D(o, 2))); }},
    {"mbody_SetBodyRotation", 0, 0, true,
     [](int id, int i, Outs*) { return mbody_SetBodyRotation(id, i, 0, 0, 0), 0.0; }},
    {"mbody_LoadPose", 0, 0, false,
     [](int id, int, Outs*) { return double(mbody_LoadPose(id, L"/nonexistent/pose.txt")); }},
    {"mbody_SavePose", 0, 0, false,
     [](int id, int, Outs*) { return mbody_SavePose(id, ScratchPath("nadrix-mbody-api-pose.txt").c_str()), 0.0; }},
    {"mbody_SetLeader", 0, 0, false, [](int id, int, Outs*) { return mbody_SetLeader(id, -1), 0.0; }},
    {"mbody_GetLeader", 0, 1, false, [](int id, int, Outs* o) { return double(mbody_GetLeader(id, I(o, 0))); }},
    {"mbody_SetBeltType", 0, 0, false, [](int id, int, Outs*) { return mbody_SetBeltType(id, 3), 0.0; }},
    {"mbody_GetBeltType", 0, 1, false, [](int id, int, Outs* o) { return double(mbody_GetBeltType(id, I(o, 0))); }},
};

// Each test starts from a new simulation with a plain body, a car, a barrier and the occupant.
class MultiBodyApi : public ::testing::Test {
protected:
    // The assertion on 15 parts is needed because sim_AddMultiBody returns an id even when its
    // file cannot be read. Without it, a missing occupant.def would show up as many unrelated
    // failures. When it fails, the test's body is skipped and TearDown still runs.
    void SetUp() override {
        sim_New();
        plain = sim_AddBody(-1);
        car = sim_AddCar(-1);
        barrier = sim_AddBarrier(-1);
        occupant = sim_AddMultiBody(-1, kOccupant);
        ASSERT_EQ(mbody_GetBodyCount(occupant), 15);
    }
    // Also runs after the test that has already deleted the simulation itself, so sim_Delete must
    // accept being called with none.
    void TearDown() override { sim_Delete(); }

    int plain = -1, car = -1, barrier = -1, occupant = -1;
};

// MultiBodyApi already derives from testing::Test, so WithParamInterface adds GetParam without
// bringing in a second Test base.
class EveryMultiBodyExport : public MultiBodyApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryMultiBodyExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // The occupant's id was valid up to this point, so the neutral answer can only come from the
    // missing simulation.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(occupant, 0, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o));
}

TEST_P(EveryMultiBodyExport, ForAnUnknownIdOrAnotherBodyKindReturnsItsNeutralValueAndWritesNothing) {
    // Index 0 exists on the occupant, so a neutral answer here is due to the id alone. The last id
    // belongs to the occupant's own first part: a part is a body, but it is not the multi-body.
    for (int id : {77, plain, car, barrier, mbody_GetBodyID(occupant, 0)}) {
        Outs o = SentinelOuts();
        EXPECT_EQ(GetParam().call(id, 0, &o), GetParam().neutral) << "id " << id;
        EXPECT_TRUE(Untouched(o)) << "id " << id;
    }
}

TEST_P(EveryMultiBodyExport, OnTheOccupantAnswersAlsoWithNullOutPointers) {
    Outs o = SentinelOuts();
    double result = GetParam().call(occupant, 0, &o);
    // NAN marks a result that is not checked; it has to be tested for, because a comparison with
    // NaN would fail for every answer.
    if (!std::isnan(GetParam().valid)) {
        EXPECT_EQ(result, GetParam().valid);
    }
    // Nothing is compared here: the entry passes by returning without dereferencing a null
    // out-pointer.
    GetParam().call(occupant, 0, nullptr);
    // Picks the getters that report success with 1. Those that return the value itself fall out by
    // their number, such as 15 for mbody_GetBodyCount or 12 for mbody_GetBodyMass, and
    // mbody_IsJointEnabled falls out because its name has no "Get". A new entry that matches both
    // conditions must write at least one output.
    bool writes = std::string(GetParam().name).find("Get") != std::string::npos && GetParam().valid == 1;
    if (writes) {
        // Shows that something was written, not that every output was.
        EXPECT_FALSE(Untouched(o)) << "a getter that answers 1 writes its outputs";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryMultiBodyExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies the rows marked as indexed, so an entry joins the suite below by its flag alone.
std::vector<ExportCase> IndexedExports() {
    std::vector<ExportCase> indexed;
    for (const ExportCase& c : kExports)
        if (c.indexed) indexed.push_back(c);
    return indexed;
}

class EveryIndexedMultiBodyExport : public MultiBodyApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryIndexedMultiBodyExport, ForAnIndexOutsideTheListsReturnsItsNeutralValueAndWritesNothing) {
    // One index just below the lists and one past all of them: the occupant has 15 parts, 14
    // joints and 17 pairs without contact.
    for (int index : {-1, 99}) {
        Outs o = SentinelOuts();
        EXPECT_EQ(GetParam().call(occupant, index, &o), GetParam().neutral) << "index " << index;
        EXPECT_TRUE(Untouched(o)) << "index " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryIndexedMultiBodyExport, ::testing::ValuesIn(IndexedExports()),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes names from three exports before it reads any of them. With a buffer shared between
// exports, a later call would have replaced an earlier text.
TEST_F(MultiBodyApi, ANameHandedOutStaysValidUntilItsExportIsCalledAgain) {
    const wchar_t* first = nullptr;
    const wchar_t* joint = nullptr;
    ASSERT_EQ(mbody_GetBodyName(occupant, 0, &first), 1);
    ASSERT_EQ(mbody_GetJointName(occupant, 0, &joint), 1);
    const wchar_t* params = nullptr;
    ASSERT_EQ(mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, 4), &params, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(std::wstring(first), L"pelvis");
    EXPECT_EQ(std::wstring(joint), L"lumbar");
    EXPECT_EQ(std::wstring(params), L"head");
    const wchar_t* second = nullptr;
    // Calls the same export again, which reuses its buffer: from here on first points at "abdomen"
    // as well, while the joint's name is left alone.
    ASSERT_EQ(mbody_GetBodyName(occupant, 1, &second), 1);
    EXPECT_EQ(std::wstring(second), L"abdomen");
    EXPECT_EQ(first, second) << "one buffer per export";
    EXPECT_EQ(std::wstring(joint), L"lumbar");
    EXPECT_EQ(mbody_GetBodyName(occupant, 1, nullptr), 1);
}

TEST_F(MultiBodyApi, TheOccupantsHipBendsFromMinusNinetyToThirtyDegreesAndSwingsSideways) {
    // The ids start at -2 because -1 is itself a possible answer for a body id, so a missing write
    // cannot pass for a result.
    int type = 0, a = -2, b = -2;
    double lo0 = 0, lo1 = 0, hi0 = 0, hi1 = 0;
    // The position in the occupant's joint list. The checks on a and b tie it to parts 0 and 9, so
    // reordering the joints in the definition file fails there first.
    const int hip = 8;
    // The last four outputs are the lower limits of both axes followed by the upper limits of
    // both, not one pair per axis.
    ASSERT_EQ(mbody_GetJointParams(occupant, hip, nullptr, &a, &b, &type, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &lo0, &lo1, &hi0,
                                   &hi1),
              1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(a, mbody_GetBodyID(occupant, 0));
    EXPECT_EQ(b, mbody_GetBodyID(occupant, 9));
    // Limits are in radians: -90 * kDeg is about -1.5708. The tolerance of 1e-15 allows only a few
    // rounding steps at that size.
    EXPECT_NEAR(lo0, -90 * kDeg, 1e-15);
    EXPECT_NEAR(hi0, 30 * kDeg, 1e-15);
    EXPECT_NEAR(lo1, -20 * kDeg, 1e-15);
    EXPECT_NEAR(hi1, 40 * kDeg, 1e-15);
}

TEST_F(MultiBodyApi, APoseSavedAndLoadedGivesThePartsBack) {
    // Moves the occupant away from the pose of its definition file; otherwise a load that changed
    // nothing would pass, since the fresh one is built from the same file.
    mbody_SetBodyRotation(occupant, 0, 0.1, 0.2, 0.3);
    mbody_SetJointRotation(occupant, 9, 0.5, 0, 0);
    body_Disable(mbody_GetBodyID(occupant, 14));
    std::wstring path = ScratchPath("nadrix-mbody-api-roundtrip.txt");
    mbody_SavePose(occupant, path.c_str());
    int fresh = sim_AddMultiBody(-1, kOccupant);
    ASSERT_EQ(mbody_LoadPose(fresh, path.c_str()), 1);
    // Stops before part 14, the one disabled above, whose rotation is not compared.
    for (int i = 0; i < 14; ++i) {
        double q[4], r[4];
        mbody_GetBodyRotationQ(occupant, i, &q[0], &q[1], &q[2], &q[3]);
        mbody_GetBodyRotationQ(fresh, i, &r[0], &r[1], &r[2], &r[3]);
        // q and -q are the same rotation, hence the absolute value. The angle between two
        // rotations is 2 * acos(dot), so the limit of 1e-6 rad asks for a dot product within about
        // 1.25e-13 of 1. Rounding can lift the product slightly above 1, where acos gives NaN and
        // the check would fail, so it is capped.
        double dot = std::fabs(q[0] * r[0] + q[1] * r[1] + q[2] * r[2] + q[3] * r[3]);
        EXPECT_LE(2 * std::acos(std::min(1.0, dot)), 1e-6) << "part " << i;
    }
    double p[3], r[3];
    mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, 0), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        &p[0], &p[1], &p[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    mbody_GetBodyParams(fresh, mbody_GetBodyID(fresh, 0), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        &r[0], &r[1], &r[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Rotations alone would not reveal a shifted figure, so the first part's position is compared
    // too.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], r[k], 1e-6);
    // std::remove takes a narrow path, so the wide one is turned back into UTF-8.
    std::remove(plat::WideToUtf8(path).c_str());
}

TEST_F(MultiBodyApi, AFileThatCannotBeReadAnswersZeroAndAMultiBodyIsStillAdded) {
    EXPECT_EQ(mbody_LoadPose(occupant, L"/nonexistent/pose.txt"), 0);
    // The requested id 40 is returned although the file is missing, so a host has to look at the
    // part count to notice the failure.
    int empty = sim_AddMultiBody(40, L"/nonexistent/figure.def");
    EXPECT_EQ(empty, 40);
    EXPECT_EQ(mbody_GetBodyCount(empty), 0);
}

// Laid on a box seat 0.4 m high, the occupant's pelvis ends 0.025 m above its top.
TEST_F(MultiBodyApi, LaidOnASeatThePelvisEndsJustAboveIt) {
    std::filesystem::path box = std::filesystem::temp_directory_path() / "nadrix-mbody-api-seat.ase";
    ASSERT_TRUE(WriteBoxModel(box, 1, 1, 0.4));
    body_SetSurface(plain, plat::Utf8ToWide(box.string()).c_str());
    // The box is 0.4 m high and its centre is put at 0.2, so it stands on z = 0 with its top at
    // 0.4. Along x it reaches from -0.3 to 0.7, which puts it under the occupant at x = 0.
    body_SetInitialPosition(plain, 0.2, 0, 0.2);
    // The fixture's car and barrier are moved 50 m to either side so that the occupant cannot come
    // to rest on them instead.
    body_SetInitialPosition(car, 50, 0, 0);
    body_SetInitialPosition(barrier, -50, 0, 0);
    // Must come before body_ToPlane, which starts from this position and changes it; the result is
    // read back as the initial position.
    body_SetInitialPosition(occupant, 0, 0, 0.5);
    body_ToPlane(occupant);
    double x = 0, y = 0, z = 0, pz = 0;
    ASSERT_EQ(body_GetInitialPosition(occupant, &x, &y, &z), 1);
    mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, 0), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, &pz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A part's position is relative to the occupant's, so z + pz is the height of the pelvis
    // centre. Taking off 0.1 gives its underside: a centre at 0.525 puts the underside at 0.425,
    // which is 0.025 above the top at 0.4.
    EXPECT_NEAR(z + pz - 0.1, 0.4 + 0.025, 1e-6) << "pelvis underside above the seat's top";
    std::filesystem::remove(box);
}

TEST_F(MultiBodyApi, PartsAndJointsAddedByValueReadBack) {
    // A null path gives a multi-body without parts, so the parts added next get the indices 0 and
    // 1.
    int m = sim_AddMultiBody(-1, nullptr);
    ASSERT_EQ(mbody_AddBody(m, 500, L"a", 0.1, 0.2, 0.3, 2, 4, 0, 0, 1, 0, 0, 0, 1, 1, 2, 1, 0.5, 0.1, 0.4, 0.2, 0.78,
                            1, 2, 0, 0.1, 0),
              1);
    ASSERT_EQ(mbody_AddBody(m, 501, L"b", 0.1, 0.1, 0.1, 2, 1, 0, 0, 0.5, 0, 0, 0, 1, 1, 1, 1, 0.5, 0.1, 0.4, 0.2,
                            0.78, 0, 0, 0, 0, 0),
              1);
    EXPECT_EQ(mbody_GetBodyID(m, 0), 500);
    // Both parts must exist by now, since the joint names them by the body ids the caller chose
    // and not by index.
    ASSERT_EQ(mbody_AddJoint(m, L"j", 500, 501, 3, 0, 0, -0.25, 0, 0, 0.1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1,
                             -0.5, -0.5, 0.5, 0.5),
              1);
    double sy = 0, ay = 0, min0 = 0;
    int seated = 0, belts = 0, type = 0;
    // The outputs follow the order of mbody_AddBody's arguments after the id. The 15th was passed
    // as 2 between two values of 1, so an argument list shifted by one place would read 1 here.
    mbody_GetBodyParams(m, 500, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, &sy, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, &seated, &belts, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(sy, 2);
    EXPECT_EQ(seated, 1);
    EXPECT_EQ(belts, 2);
    // The same holds for joints: counted from behind the type, the 8th value was passed as 1 and
    // the 21st as -0.5.
    mbody_GetJointParams(m, 0, nullptr, nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, &ay, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &min0, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, 3);
    EXPECT_DOUBLE_EQ(ay, 1);
    EXPECT_DOUBLE_EQ(min0, -0.5);
    EXPECT_EQ(mbody_GetJointCount(m), 1);
}

TEST_F(MultiBodyApi, TheLeaderIsACarAndMinusOneRemovesIt) {
    // Starts at a value that is neither the car's id nor the -1 of "no leader", so a getter that
    // wrote nothing would fail the first check.
    int leader = -2;
    mbody_SetLeader(occupant, car);
    ASSERT_EQ(mbody_GetLeader(occupant, &leader), 1);
    EXPECT_EQ(leader, car);
    // Has to follow the car: only with a leader already set can the test tell a refused id from
    // one that clears the leader.
    mbody_SetLeader(occupant, barrier);
    mbody_GetLeader(occupant, &leader);
    EXPECT_EQ(leader, car) << "a barrier is no car: nothing changes";
    mbody_SetLeader(occupant, -1);
    mbody_GetLeader(occupant, &leader);
    EXPECT_EQ(leader, -1);
}

TEST_F(MultiBodyApi, ARotationReadAndWrittenBackStaysAsItWas) {
    // The components must form a unit quaternion: 0.01 + 0.04 + 0.09 = 0.14, which leaves the
    // square root of 0.86, about 0.927, for the last one.
    mbody_SetBodyRotationQ(occupant, 4, 0.1, 0.2, 0.3, std::sqrt(1 - 0.14));
    double x = 0, y = 0, z = 0, q[4], r[4];
    // Read back before the round trip, so the comparison is with what the occupant stores and not
    // with the numbers passed in.
    mbody_GetBodyRotationQ(occupant, 4, &q[0], &q[1], &q[2], &q[3]);
    mbody_GetBodyRotation(occupant, 4, &x, &y, &z);
    mbody_SetBodyRotation(occupant, 4, x, y, z);
    mbody_GetBodyRotationQ(occupant, 4, &r[0], &r[1], &r[2], &r[3]);
    double dot = std::fabs(q[0] * r[0] + q[1] * r[1] + q[2] * r[2] + q[3] * r[3]);
    // The angles themselves are not compared, because different triples can describe one rotation.
    // A product within 1e-12 of 1 means the two rotations differ by less than about 3e-6 rad.
    EXPECT_NEAR(dot, 1, 1e-12);
}

}  // namespace
