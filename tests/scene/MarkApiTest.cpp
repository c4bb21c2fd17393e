// The five scene-mark families at the C interface: every export gives its failure value before sim_New,
// for an unknown id, and writes no out-pointer then; getters skip null out-pointers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nadrix.h"
#include "simulation/Simulation.h"
#include "tests/scene/MarkScene.h"

namespace {

// A table wraps the exports in one common signature, so a single loop can call them all with the
// same id and the same out-pointers and compare the result with the failure value in the row. The
// loop runs without a simulation, in an empty scene and beside objects with other ids, and a
// second loop picks the getters out of the table by name and calls them with null pointers. The
// functions that add objects have another failure value and are checked directly. All exports work
// on one global simulation, so each test depends on the state it starts from.
constexpr double kSentinel = -123.25;

// One export called on `id` with every out-pointer set to `out` (or null), its result as a double.
struct ExportCase {
    // Also decides what runs: the null-pointer test takes the rows whose name contains "Get", so a
    // row has to carry the exact name of its export.
    std::string name;
    // An export with several outputs of one type gets the same address for all of them. That is
    // enough to notice a write, but not to tell which output was written. Exports without outputs
    // ignore the pointers.
    std::function<double(int id, double* d, int* i, const wchar_t** s)> call;
    double failure;  // what it answers without a simulation or such an object
};

// Exports that return nothing report 0.
template <class F>
std::function<double(int, double*, int*, const wchar_t**)> Void(F f) {
    // f is captured by value because the wrapper stays in a static table long after the lambda
    // passed in has ended; a reference would dangle.
    return [f](int id, double* d, int* i, const wchar_t** s) {
        f(id, d, i, s);
        // The constant equals the failure value in the rows, so for these exports the comparison
        // always holds. What remains tested is that the call returns and writes nothing.
        return 0.0;
    };
}

const std::vector<ExportCase>& Cases() {
    // Built on the first call and kept for the rest of the run, so the reference stays valid and
    // all tests share the rows. A new getter must answer 1 on success and accept null outputs; one
    // that returns its value directly has to join the exceptions in GettersSkipNullOutPointers.
    // Rows that remove objects are harmless to the other rows as long as the loop over the whole
    // table uses an id that no object has.
    static const std::vector<ExportCase> cases = {
        {"pointm_SetHandlePosition", [](int id, double*, int*, const wchar_t**) { return double(pointm_SetHandlePosition(id, 0, 1, 1)); }, 0},
        {"pointm_GetHandlePosition", [](int id, double* d, int*, const wchar_t**) { return double(pointm_GetHandlePosition(id, 0, d, d)); }, 0},
        {"pointm_Select", Void([](int id, double*, int*, const wchar_t**) { pointm_Select(id); }), 0},
        {"pointm_Deselect", Void([](int id, double*, int*, const wchar_t**) { pointm_Deselect(id); }), 0},
        {"pointm_IsSelected", [](int id, double*, int*, const wchar_t**) { return double(pointm_IsSelected(id)); }, 0},
        {"pointm_Enable", Void([](int id, double*, int*, const wchar_t**) { pointm_Enable(id); }), 0},
        {"pointm_Disable", Void([](int id, double*, int*, const wchar_t**) { pointm_Disable(id); }), 0},
        {"pointm_SetText", [](int id, double*, int*, const wchar_t**) { return double(pointm_SetText(id, L"x")); }, 0},
        {"pointm_GetText", [](int id, double*, int*, const wchar_t** s) { return double(pointm_GetText(id, s)); }, 0},
        {"pointm_RemovePoint", Void([](int id, double*, int*, const wchar_t**) { pointm_RemovePoint(id); }), 0},
        {"linem_SetHandlePosition", [](int id, double*, int*, const wchar_t**) { return double(linem_SetHandlePosition(id, 0, 1, 1, 1)); }, 0},
        {"linem_GetHandlePosition", [](int id, double* d, int*, const wchar_t**) { return double(linem_GetHandlePosition(id, 3, d, d)); }, 0},
        {"linem_Select", Void([](int id, double*, int*, const wchar_t**) { linem_Select(id); }), 0},
        {"linem_Deselect", Void([](int id, double*, int*, const wchar_t**) { linem_Deselect(id); }), 0},
        {"linem_IsSelected", [](int id, double*, int*, const wchar_t**) { return double(linem_IsSelected(id)); }, 0},
        {"linem_Enable", Void([](int id, double*, int*, const wchar_t**) { linem_Enable(id); }), 0},
        {"linem_Disable", Void([](int id, double*, int*, const wchar_t**) { linem_Disable(id); }), 0},
        {"linem_SetText", [](int id, double*, int*, const wchar_t**) { return double(linem_SetText(id, L"x")); }, 0},
        {"linem_GetText", [](int id, double*, int*, const wchar_t** s) { return double(linem_GetText(id, s)); }, 0},
        {"linem_GetLength", [](int id, double*, int*, const wchar_t**) { return linem_GetLength(id); }, 0},
        {"linem_SetLength", [](int id, double*, int*, const wchar_t**) { return double(linem_SetLength(id, 2)); }, 0},
        {"linem_SetType", [](int id, double*, int*, const wchar_t**) { return double(linem_SetType(id, 1)); }, 0},
        {"linem_GetType", [](int id, double*, int* i, const wchar_t**) { return double(linem_GetType(id, i)); }, 0},
        {"linem_SetOrientation", [](int id, double*, int*, const wchar_t**) { return double(linem_SetOrientation(id, 1)); }, 0},
        {"linem_GetOrientation", [](int id, double* d, int*, const wchar_t**) { return double(linem_GetOrientation(id, d)); }, 0},
        {"linem_RemoveLine", Void([](int id, double*, int*, const wchar_t**) { linem_RemoveLine(id); }), 0},
        {"axesm_SetHandlePosition", [](int id, double*, int*, const wchar_t**) { return double(axesm_SetHandlePosition(id, 4, 1, 1, 1)); }, 0},
        {"axesm_GetHandlePosition", [](int id, double* d, int*, const wchar_t**) { return double(axesm_GetHandlePosition(id, 2, d, d)); }, 0},
        {"axesm_Select", Void([](int id, double*, int*, const wchar_t**) { axesm_Select(id); }), 0},
        {"axesm_Deselect", Void([](int id, double*, int*, const wchar_t**) { axesm_Deselect(id); }), 0},
        {"axesm_IsSelected", [](int id, double*, int*, const wchar_t**) { return double(axesm_IsSelected(id)); }, 0},
        {"axesm_Enable", Void([](int id, double*, int*, const wchar_t**) { axesm_Enable(id); }), 0},
        {"axesm_Disable", Void([](int id, double*, int*, const wchar_t**) { axesm_Disable(id); }), 0},
        {"axesm_SetParams", Void([](int id, double*, int*, const wchar_t**) { axesm_SetParams(id, 2, 2, 2); }), 0},
        {"axesm_GetParams", [](int id, double* d, int*, const wchar_t**) { return double(axesm_GetParams(id, d, d, d)); }, 0},
        {"axesm_RemoveAxes", Void([](int id, double*, int*, const wchar_t**) { axesm_RemoveAxes(id); }), 0},
        {"textm_SetHandlePosition", [](int id, double*, int*, const wchar_t**) { return double(textm_SetHandlePosition(id, 1, 1, 1, 1)); }, 0},
        {"textm_GetHandlePosition", [](int id, double* d, int*, const wchar_t**) { return double(textm_GetHandlePosition(id, 2, d, d)); }, 0},
        {"textm_Select", Void([](int id, double*, int*, const wchar_t**) { textm_Select(id); }), 0},
        {"textm_Deselect", Void([](int id, double*, int*, const wchar_t**) { textm_Deselect(id); }), 0},
        {"textm_IsSelected", [](int id, double*, int*, const wchar_t**) { return double(textm_IsSelected(id)); }, 0},
        {"textm_Enable", Void([](int id, double*, int*, const wchar_t**) { textm_Enable(id); }), 0},
        {"textm_Disable", Void([](int id, double*, int*, const wchar_t**) { textm_Disable(id); }), 0},
        {"textm_SetText", [](int id, double*, int*, const wchar_t**) { return double(textm_SetText(id, L"x")); }, 0},
        {"textm_SetColor", Void([](int id, double*, int*, const wchar_t**) { textm_SetColor(id, 1, 0, 0, 1); }), 0},
        {"textm_GetColor", [](int id, double* d, int*, const wchar_t**) { return double(textm_GetColor(id, d, d, d, d)); }, 0},
        {"textm_SetSize", Void([](int id, double*, int*, const wchar_t**) { textm_SetSize(id, 2); }), 0},
        {"textm_GetSize", [](int id, double* d, int*, const wchar_t**) { return double(textm_GetSize(id, d)); }, 0},
        {"textm_SetFont", Void([](int id, double*, int*, const wchar_t**) { textm_SetFont(id, L"Arial", 1, 1); }), 0},
        {"textm_GetFont", [](int id, double*, int* i, const wchar_t** s) { return double(textm_GetFont(id, s, i, i)); }, 0},
        {"textm_SetOrientation", Void([](int id, double*, int*, const wchar_t**) { textm_SetOrientation(id, 1); }), 0},
        {"textm_GetOrientation", [](int id, double* d, int*, const wchar_t**) { return double(textm_GetOrientation(id, d)); }, 0},
        {"textm_SelectEditorObject", [](int id, double*, int*, const wchar_t**) { return double(textm_SelectEditorObject(id)); }, 0},
        {"textm_RemoveText", Void([](int id, double*, int*, const wchar_t**) { textm_RemoveText(id); }), 0},
        {"signm_SetHandlePosition", [](int id, double*, int*, const wchar_t**) { return double(signm_SetHandlePosition(id, 0, 1, 1)); }, 0},
        {"signm_GetHandlePosition", [](int id, double* d, int*, const wchar_t**) { return double(signm_GetHandlePosition(id, 0, d, d)); }, 0},
        {"signm_GetZ", [](int id, double*, int*, const wchar_t**) { return signm_GetZ(id); }, 0},
        {"signm_Select", Void([](int id, double*, int*, const wchar_t**) { signm_Select(id); }), 0},
        {"signm_Deselect", Void([](int id, double*, int*, const wchar_t**) { signm_Deselect(id); }), 0},
        {"signm_IsSelected", [](int id, double*, int*, const wchar_t**) { return double(signm_IsSelected(id)); }, 0},
        {"signm_Enable", Void([](int id, double*, int*, const wchar_t**) { signm_Enable(id); }), 0},
        {"signm_Disable", Void([](int id, double*, int*, const wchar_t**) { signm_Disable(id); }), 0},
        {"signm_SetOrientation", [](int id, double*, int*, const wchar_t**) { return double(signm_SetOrientation(id, 1, 1)); }, 0},
        {"signm_GetOrientation", [](int id, double* d, int*, const wchar_t**) { return double(signm_GetOrientation(id, d)); }, 0},
        {"signm_SetSize", Void([](int id, double*, int*, const wchar_t**) { signm_SetSize(id, 1, 1, 1); }), 0},
        {"signm_GetSize", [](int id, double* d, int*, const wchar_t**) { return double(signm_GetSize(id, d, d, d)); }, 0},
        {"signm_SetShape", Void([](int id, double*, int*, const wchar_t**) { signm_SetShape(id, L"x.png"); }), 0},
        {"signm_RemoveSign", Void([](int id, double*, int*, const wchar_t**) { signm_RemoveSign(id); }), 0},
    };
    return cases;
}

// Every call answers its failure value and leaves the out-pointers alone.
void ExpectAllFail(int id, const char* situation) {
    for (const ExportCase& c : Cases()) {
        // Set anew for each export, so a stray write is reported for the export that made it and
        // not for the ones after it.
        double d = kSentinel;
        int i = 77;
        const wchar_t* s = L"untouched";
        // The address is kept for the comparison below, which is between pointers and not texts: a
        // getter that stored a pointer to an equal text would be noticed too.
        const wchar_t* untouched = s;
        // EXPECT rather than ASSERT lets the loop go on, so one run lists every export that
        // misbehaves, with its name and the situation.
        EXPECT_EQ(c.call(id, &d, &i, &s), c.failure) << c.name << " " << situation;
        EXPECT_EQ(d, kSentinel) << c.name << " writes no double " << situation;
        EXPECT_EQ(i, 77) << c.name << " writes no int " << situation;
        EXPECT_EQ(s, untouched) << c.name << " writes no text " << situation;
    }
}

int AddOneOfEach() {
    // The id -1 asks for the next free one. The families count separately, so in an empty scene
    // all five answer 1 and a single id serves every row of the table.
    int ids[5] = {pointm_AddPoint(-1, 0, 0), linem_AddLine(-1, 0, 0, 1, 0), axesm_AddAxes(-1, 0, 0, 1, 0),
                  textm_AddText(-1, 0, 0, 0), signm_AddSign(-1, 0, 0, nullptr)};
    // Holds only if no object was added before. A mismatch is reported but the function still
    // returns 1, so later failures in the same test may just follow from this one.
    for (int id : ids) EXPECT_EQ(id, 1);
    return 1;
}

TEST(MarkExports, FailBeforeANewSimulation) {
    // The simulation is global, and an earlier test in the same process may have left one behind;
    // without this the test would depend on the order of the tests.
    g_simulation.Release();
    ExpectAllFail(1, "before sim_New");
    // Adding fails with -1 and not with 0 as the rows of the table do, because 0 is an id that an
    // object can have.
    EXPECT_EQ(pointm_AddPoint(-1, 0, 0), -1);
    EXPECT_EQ(linem_AddLine(-1, 0, 0, 1, 0), -1);
    EXPECT_EQ(axesm_AddAxes(-1, 0, 0, 1, 0), -1);
    EXPECT_EQ(textm_AddText(-1, 0, 0, 0), -1);
    EXPECT_EQ(signm_AddSign(-1, 0, 0, L"a.png"), -1);
    EXPECT_EQ(textm_Init(1, 3, 0, 0), 0) << "no simulation: a new text at the click";
    // Ends the text tool even though its start was refused, so no later test begins with it half
    // open.
    textm_Done();
}

// GoogleTest wants the same fixture class for all tests of a suite, so the tests that need a scene
// cannot share the name MarkExports with the plain TEST above.
class MarkExportsOnAScene : public MarkScene {};

// The two passes fail for different reasons. In the first the families are empty; in the second
// each holds an object with id 1, so a lookup that took whatever object it found would answer for
// id 5 and be caught.
TEST_F(MarkExportsOnAScene, FailForAnUnknownIdWithOrWithoutObjectsOfTheKind) {
    ExpectAllFail(5, "in an empty scene");
    AddOneOfEach();
    ExpectAllFail(5, "beside objects of the kind");
}

TEST_F(MarkExportsOnAScene, GettersSkipNullOutPointers) {
    int id = AddOneOfEach();
    for (const ExportCase& c : Cases()) {
        // signm_GetZ and linem_GetLength return the measured value itself and have no out-pointer,
        // so their result is no success flag. The setters and the other rows are skipped because
        // null pointers mean nothing to them, and running the rows that remove objects would take
        // id 1 away from the getters that follow.
        if (c.name.find("Get") == std::string::npos || c.name == "signm_GetZ" || c.name == "linem_GetLength")
            continue;
        // The object exists, so the answer must be 1: a null output leaves out the write but does
        // not turn the call into a failure.
        EXPECT_EQ(c.call(id, nullptr, nullptr, nullptr), 1) << c.name;
    }
}

TEST_F(MarkExportsOnAScene, WantedIdsReplaceTheGivenOnes) {
    EXPECT_EQ(pointm_AddPoint(7, 0, 0), 7);
    // The next free id continues after the wanted one: 7 is taken, so -1 gives 8 and not 1.
    EXPECT_EQ(pointm_AddPoint(-1, 0, 0), 8);
    // Only a negative id here asks for a free one; 0 is kept as given. Code that took 0 for "no
    // id" would hand out another number or miss the sign in the calls below.
    EXPECT_EQ(signm_AddSign(0, 0, 0, nullptr), 0);
    signm_Select(0);
    // Checked before the removal, since 0 is also the answer for an unknown id: only the change
    // from 1 to 0 shows that the sign was there and is gone.
    EXPECT_EQ(signm_IsSelected(0), 1);
    signm_RemoveSign(0);
    EXPECT_EQ(signm_IsSelected(0), 0);
}

}  // namespace
