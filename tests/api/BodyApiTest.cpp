// The body_ family through the shared library, as a host calls it: neutral values for every export
// without a simulation, for unknown ids and with null out-pointers; clamps, automatic EES, snapping,
// the video overlay; and a body set up through body_ alone that falls and flies as the laws of motion say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/OutPointers.h"
#include "nadrix.h"
#include "support/TestMeshes.h"
#include "support/TestConstants.h"

namespace {

// What the getters return for a friction or restitution that has no value of its own. It lies far
// below the ranges the setters clamp to, so it cannot be mistaken for a stored value.
constexpr double kUnset = -1.7e308;
// Radians per degree; the exports take and return radians, while the tests state their angles in
// degrees.
constexpr double kDegree = 3.14159265358979323846 / 180;

// The out-pointers of one call: into the arrays, or all null when the call gets no Outs.
enum class Kind {
    kSetter,      // changes the body; returns nothing (or SetSurface's 1/0)
    kGetter,      // returns 1 or 0 and writes through out-pointers
    kValue,       // returns a double or an Is result, no out-pointers
    kVoidGetter,  // returns nothing and writes through out-pointers
};

// One row of the export table. The result is widened to double and the arguments are fixed inside
// the lambda, so exports with different signatures can be run by the same tests.
struct ExportCase {
    const char* name;
    Kind kind;
    double (*call)(int id, Outs* o);
};
// Lets GoogleTest print the export's name in a failure message instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ExportCase& c) {
    return out << c.name;
}

// SetUp adds it as the second body, so its id is 2.
constexpr int kOther = 2;  // a second body, for the exports that name one

// Every export of the family in the order of its table; setters pass values that differ from a new
// body's, so that a setter wrongly applied shows in the getters.
const ExportCase kExports[] = {
    {"body_SetSurface", Kind::kSetter,
     [](int id, Outs*) { return double(body_SetSurface(id, L"none.ase")); }},
    {"body_SetShape2D", Kind::kSetter, [](int id, Outs*) { return body_SetShape2D(id, L"car.png"), 0.0; }},
    {"body_SetSize", Kind::kSetter, [](int id, Outs*) { return body_SetSize(id, 4, 2, 1.5), 0.0; }},
    {"body_GetSize", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetSize(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetMass", Kind::kSetter, [](int id, Outs*) { return body_SetMass(id, 1300), 0.0; }},
    {"body_GetMass", Kind::kGetter, [](int id, Outs* o) { return double(body_GetMass(id, D(o, 0))); }},
    {"body_GetMassTotal", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetMassTotal(id, D(o, 0))); }},
    {"body_SetInertia", Kind::kSetter,
     [](int id, Outs*) { return body_SetInertia(id, 500, 2000, 2200), 0.0; }},
    {"body_GetInertia", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInertia(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetInertiaTotal", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInertiaTotal(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetInitialPosition", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialPosition(id, 1, 2, 3), 0.0; }},
    {"body_GetInitialPosition", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialPosition(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetPosition", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetPosition(id, 0.5, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetInitialRotation", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialRotation(id, 0, 0, 0.3, 0), 0.0; }},
    {"body_GetInitialRotation", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialRotation(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetRotation", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetRotation(id, 0.5, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetInitialLinearVelocity", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialLinearVelocity(id, 3, 4, 0), 0.0; }},
    {"body_GetInitialLinearVelocity", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialLinearVelocity(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetLinearVelocity", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetLinearVelocity(id, 0.5, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetInitialLinearVelocityDir", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialLinearVelocityDir(id, 0, 1, 0), 0.0; }},
    {"body_GetInitialLinearVelocityDir", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialLinearVelocityDir(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_SetInitialLinearVelocitySize", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialLinearVelocitySize(id, 13.9), 0.0; }},
    {"body_GetInitialLinearVelocitySize", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialLinearVelocitySize(id, D(o, 0))); }},
    {"body_GetLinearVelocitySize", Kind::kValue,
     [](int id, Outs*) { return body_GetLinearVelocitySize(id, 0.5); }},
    {"body_SetInitialLinearVelocityAngle", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialLinearVelocityAngle(id, 1, 0.1), 0.0; }},
    {"body_GetInitialLinearVelocityAngle", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialLinearVelocityAngle(id, D(o, 0), D(o, 1))); }},
    {"body_GetLinearVelocityAngle", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetLinearVelocityAngle(id, 0.5, D(o, 0), D(o, 1))); }},
    {"body_SetInitialAngularVelocity", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialAngularVelocity(id, 0, 0, 0.5), 0.0; }},
    {"body_GetInitialAngularVelocity", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetInitialAngularVelocity(id, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetAngularVelocity", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetAngularVelocity(id, 0.5, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_ToPlane", Kind::kSetter, [](int id, Outs*) { return body_ToPlane(id), 0.0; }},
    {"body_UpdateDependencies", Kind::kSetter,
     [](int id, Outs*) { return body_UpdateDependencies(id, kOther, 1, 1), 0.0; }},
    {"body_Select", Kind::kSetter, [](int id, Outs*) { return body_Select(id), 0.0; }},
    {"body_IsSelected", Kind::kValue, [](int id, Outs*) { return double(body_IsSelected(id)); }},
    {"body_Deselect", Kind::kSetter, [](int id, Outs*) { return body_Deselect(id), 0.0; }},
    {"body_SetColor", Kind::kSetter,
     [](int id, Outs*) { return body_SetColor(id, 0.2, 0.4, 0.6, 0.8), 0.0; }},
    {"body_GetColor", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetColor(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3))); }},
    {"body_GetRadius", Kind::kGetter, [](int id, Outs* o) { return double(body_GetRadius(id, D(o, 0))); }},
    {"body_Disable", Kind::kSetter, [](int id, Outs*) { return body_Disable(id), 0.0; }},
    {"body_IsEnabled", Kind::kValue, [](int id, Outs*) { return double(body_IsEnabled(id)); }},
    {"body_Enable", Kind::kSetter, [](int id, Outs*) { return body_Enable(id), 0.0; }},
    {"body_SetStaticFriction", Kind::kSetter,
     [](int id, Outs*) { return body_SetStaticFriction(id, 0.9), 0.0; }},
    {"body_GetStaticFriction", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetStaticFriction(id, D(o, 0))); }},
    {"body_SetStaticRestitution", Kind::kSetter,
     [](int id, Outs*) { return body_SetStaticRestitution(id, 0.3), 0.0; }},
    {"body_GetStaticRestitution", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetStaticRestitution(id, D(o, 0))); }},
    {"body_SetDynamicFriction", Kind::kSetter,
     [](int id, Outs*) { return body_SetDynamicFriction(id, 0.6), 0.0; }},
    {"body_GetDynamicFriction", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetDynamicFriction(id, D(o, 0))); }},
    {"body_SetDynamicRestitution", Kind::kSetter,
     [](int id, Outs*) { return body_SetDynamicRestitution(id, 0.2), 0.0; }},
    {"body_GetDynamicRestitution", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetDynamicRestitution(id, D(o, 0))); }},
    {"body_GetDistance", Kind::kValue, [](int id, Outs*) { return body_GetDistance(id, 0.5); }},
    {"body_GetAcceleration", Kind::kValue, [](int id, Outs*) { return body_GetAcceleration(id, 0.5); }},
    {"body_GetAccelerationXYZ", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetAccelerationXYZ(id, 0.5, D(o, 0), D(o, 1), D(o, 2))); }},
    {"body_GetInfo", Kind::kGetter,
     [](int id, Outs* o) {
         // In order: position x, y and z, yaw, speed, heading and yaw rate.
         return double(body_GetInfo(id, 0.5, D(o, 0), D(o, 1), D(o, 2), D(o, 3), D(o, 4), D(o, 5), D(o, 6)));
     }},
    {"body_TestOverlap2D", Kind::kValue,
     [](int id, Outs*) { return double(body_TestOverlap2D(id, kOther, 0)); }},
    {"body_SetAnimInfo", Kind::kSetter,
     [](int id, Outs*) { return body_SetAnimInfo(id, L"car A", 1, 1, 0, 1), 0.0; }},
    {"body_GetAnimInfo", Kind::kVoidGetter,
     [](int id, Outs* o) { return body_GetAnimInfo(id, I(o, 0), I(o, 1), I(o, 2)), 0.0; }},
    {"body_SetInitialRotationQ", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialRotationQ(id, 0, 0, 0.6, 0.8), 0.0; }},
    {"body_GetInitialRotationQ", Kind::kGetter,
     [](int id, Outs* o) {
         // Four components; the setter above passes (0, 0, 0.6, 0.8), which has length 1 because
         // 0.36 + 0.64 = 1.
         return double(body_GetInitialRotationQ(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3)));
     }},
    {"body_SetInitialLinearVelocity4", Kind::kSetter,
     [](int id, Outs*) { return body_SetInitialLinearVelocity4(id, 0, 1, 0, 7), 0.0; }},
    {"body_GetInitialLinearVelocity4", Kind::kGetter,
     [](int id, Outs* o) {
         return double(body_GetInitialLinearVelocity4(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3)));
     }},
    {"body_SetAdhesion", Kind::kSetter, [](int id, Outs*) { return body_SetAdhesion(id, 0.5), 0.0; }},
    {"body_GetAdhesion", Kind::kGetter,
     [](int id, Outs* o) { return double(body_GetAdhesion(id, D(o, 0))); }},
    {"body_SetAutoEES", Kind::kSetter, [](int id, Outs*) { return body_SetAutoEES(id, 0, 1), 0.0; }},
    {"body_GetAutoEES", Kind::kGetter, [](int id, Outs* o) { return double(body_GetAutoEES(id, I(o, 0))); }},
    {"body_SetToPlane", Kind::kSetter, [](int id, Outs*) { return body_SetToPlane(id, 0), 0.0; }},
    {"body_GetToPlane", Kind::kGetter, [](int id, Outs* o) { return double(body_GetToPlane(id, I(o, 0))); }},
};

// What every reading export answers for the body, with its out-pointers: a picture of the body.
std::vector<double> Readings(int id) {
    std::vector<double> all;
    for (const ExportCase& c : kExports) {
        // Calling a setter would change the body that is being pictured.
        if (c.kind == Kind::kSetter) continue;
        // Fresh sentinels for each export, so that values written by one call are not taken for
        // results of the next.
        Outs o = SentinelOuts();
        all.push_back(c.call(id, &o));
        // The whole arrays are stored, including slots the export does not write. Two pictures
        // therefore have the same length and can be compared with ==, and a write to a wrong slot
        // shows as well.
        all.insert(all.end(), std::begin(o.d), std::end(o.d));
        all.insert(all.end(), std::begin(o.i), std::end(o.i));
    }
    return all;
}

// Each test starts from a new simulation with bodies 1 and 2 and leaves none behind.
class BodyApi : public ::testing::Test {
protected:
    void SetUp() override {
        sim_New();
        ASSERT_EQ(sim_AddBody(-1), 1);
        // The second body is there for the exports that take two ids; without it they would be
        // tested with an unknown partner.
        ASSERT_EQ(sim_AddBody(-1), kOther);
    }
    void TearDown() override { sim_Delete(); }
};

// Runs each row of kExports against a fresh pair of bodies, so the effect of a setter does not
// reach the next row.
class EveryBodyExport : public BodyApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryBodyExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // The fixture has just made a simulation, so it is removed again here; the sim_Delete in
    // TearDown then runs with none present.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(1, &o), 0.0);
    EXPECT_TRUE(Untouched(o)) << "no out-pointer is written on failure";
}

TEST_P(EveryBodyExport, ForAnUnknownIdReturnsItsNeutralValueAndChangesNoBody) {
    // Taken before the call, so that a setter which falls back to another body when the id is
    // unknown shows as a difference.
    std::vector<double> before = Readings(1);
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(77, &o), 0.0);
    EXPECT_TRUE(Untouched(o)) << "no out-pointer is written on failure";
    EXPECT_EQ(Readings(1), before) << "a call for id 77 left body 1 alone";
}

TEST_P(EveryBodyExport, SkipsNullOutPointersAndAnswersAsWithRealOnes) {
    const ExportCase& c = GetParam();
    Outs o = SentinelOuts();
    // The call with real pointers goes first and the one with nulls second, on the same body. For
    // setters the test asks no more than that both calls return.
    double withOuts = c.call(1, &o);
    double withNulls = c.call(1, nullptr);
    // A getter reports success by 1, and leaving out the pointers must not turn that into a
    // failure.
    if (c.kind == Kind::kGetter) {
        EXPECT_EQ(withOuts, 1.0);
        EXPECT_EQ(withNulls, 1.0);
    }
    // These exports have no out-pointers, so passing null must make no difference to their result.
    if (c.kind == Kind::kValue) {
        EXPECT_EQ(withNulls, withOuts);
    }
    // A getter that returned 1 without storing anything would pass the checks above, so at least
    // one slot must have changed.
    if (c.kind == Kind::kVoidGetter || c.kind == Kind::kGetter) {
        EXPECT_FALSE(Untouched(o)) << "the real out-pointers are written";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryBodyExport, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // which the export names already are.
                             return std::string(info.param.name);
                         });

// A setter with its matching getter, the value to pass and the value to read back. The exports fit
// these function pointer types directly, so no lambdas are needed.
struct ClampCase {
    const char* name;
    void (*set)(int, double);
    int (*get)(int, double*);
    double value, expected;
};
// The case names contain spaces and repeat, so they cannot serve as test names; they are printed
// with the value in failure messages instead.
std::ostream& operator<<(std::ostream& out, const ClampCase& c) {
    return out << c.name << "(" << c.value << ")";
}

class BodyApiClamp : public BodyApi, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(BodyApiClamp, StoresItsValueClampedIntoItsRange) {
    GetParam().set(1, GetParam().value);
    double stored = 0;
    ASSERT_EQ(GetParam().get(1, &stored), 1);
    // Compared exactly: a value inside the range must come back unchanged, and one outside it as
    // the bound itself.
    EXPECT_EQ(stored, GetParam().expected);
}

// The rows cover values below, above and inside the ranges, though not all three for each setter.
// NaN must end at the lower bound, 0.001 for static friction and 0 for dynamic restitution. The
// initial speed has no lower limit at zero: -4 is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Setters, BodyApiClamp,
    ::testing::Values(
        ClampCase{"static friction", body_SetStaticFriction, body_GetStaticFriction, 0, 0.001},
        ClampCase{"static friction", body_SetStaticFriction, body_GetStaticFriction, 25, 20},
        ClampCase{"static friction", body_SetStaticFriction, body_GetStaticFriction, kNaN, 0.001},
        ClampCase{"static friction", body_SetStaticFriction, body_GetStaticFriction, 0.7, 0.7},
        ClampCase{"static restitution", body_SetStaticRestitution, body_GetStaticRestitution, -1, 0},
        ClampCase{"static restitution", body_SetStaticRestitution, body_GetStaticRestitution, 1.5, 1},
        ClampCase{"static restitution", body_SetStaticRestitution, body_GetStaticRestitution, 0.3, 0.3},
        ClampCase{"dynamic friction", body_SetDynamicFriction, body_GetDynamicFriction, -2, 0.001},
        ClampCase{"dynamic friction", body_SetDynamicFriction, body_GetDynamicFriction, 20, 20},
        ClampCase{"dynamic friction", body_SetDynamicFriction, body_GetDynamicFriction, 0.45, 0.45},
        ClampCase{"dynamic restitution", body_SetDynamicRestitution, body_GetDynamicRestitution, 0, 0},
        ClampCase{"dynamic restitution", body_SetDynamicRestitution, body_GetDynamicRestitution, 2, 1},
        ClampCase{"dynamic restitution", body_SetDynamicRestitution, body_GetDynamicRestitution, kNaN, 0},
        ClampCase{"adhesion", body_SetAdhesion, body_GetAdhesion, 0, 0.01},
        ClampCase{"adhesion", body_SetAdhesion, body_GetAdhesion, 30, 20},
        ClampCase{"adhesion", body_SetAdhesion, body_GetAdhesion, 1.1, 1.1},
        ClampCase{"initial speed", body_SetInitialLinearVelocitySize, body_GetInitialLinearVelocitySize, -4,
                  -4}));

TEST_F(BodyApi, ANewBodyHasItsDefaultContactParametersAndFlags) {
    double mu = 0, e = 0, adhesion = 0;
    int autoEES = 0, toPlane = 0;
    body_GetDynamicFriction(1, &mu);
    body_GetDynamicRestitution(1, &e);
    body_GetAdhesion(1, &adhesion);
    body_GetAutoEES(1, &autoEES);
    body_GetToPlane(1, &toPlane);
    // Dynamic friction and restitution start without a value of their own, unlike adhesion, which
    // has a number from the start.
    EXPECT_EQ(mu, kUnset);
    EXPECT_EQ(e, kUnset);
    EXPECT_EQ(adhesion, 0.78);
    EXPECT_EQ(autoEES, 1);
    EXPECT_EQ(toPlane, 1);
    EXPECT_EQ(body_IsEnabled(1), 1);
    // 666 is the id of the ground, which exists without having been added by the fixture.
    EXPECT_EQ(body_IsEnabled(666), 0) << "the ground body is disabled";
    EXPECT_EQ(body_IsSelected(1), 0);
}

TEST_F(BodyApi, AutoEESSetsItsFlagAndAppliesOrUnsetsTheDynamicValuesOnlyWhenAsked) {
    // Both defaults differ from the values set on the body below, so the readings tell which
    // source was used.
    sim_SetDefaultContactFriction(0.6);
    sim_SetDefaultContactRestitution(0.3);
    // Fetches the two dynamic values through the pointers and returns the flag; -1 would show that
    // the flag was not written.
    auto read = [](double* mu, double* e) {
        int on = -1;
        body_GetDynamicFriction(1, mu);
        body_GetDynamicRestitution(1, e);
        body_GetAutoEES(1, &on);
        return on;
    };
    double mu = 0, e = 0;
    body_SetDynamicFriction(1, 0.4);
    body_SetDynamicRestitution(1, 0.2);
    // The third argument asks for the dynamic values to be changed too. With the flag off this
    // unsets them, so the 0.4 and 0.2 just stored are gone.
    body_SetAutoEES(1, 0, 1);
    EXPECT_EQ(read(&mu, &e), 0);
    EXPECT_EQ(mu, kUnset);
    EXPECT_EQ(e, kUnset);
    // Friction alone is set again. The next call switches the flag on without asking for the
    // values, so friction stays at 0.4 and restitution stays unset.
    body_SetDynamicFriction(1, 0.4);
    body_SetAutoEES(1, 1, 0);
    EXPECT_EQ(read(&mu, &e), 1);
    EXPECT_EQ(mu, 0.4) << "without defaults the values are left";
    EXPECT_EQ(e, kUnset);
    // Any nonzero flag counts as on and reads back as 1. This time the values are asked for, so
    // 0.6 replaces the body's own 0.4.
    body_SetAutoEES(1, 7, 1);
    EXPECT_EQ(read(&mu, &e), 1);
    EXPECT_EQ(mu, 0.6) << "the simulation's default contact friction";
    EXPECT_EQ(e, 0.3) << "the simulation's default contact restitution";
}

// The angle passed in, whether snapping is asked for, and the angle expected back, both angles in
// degrees.
struct SnapCase {
    double degrees;
    int snap;
    double expectedDegrees;
};

TEST_F(BodyApi, SnappedInitialRotationsGoToTheNearestMultipleOfTheSnapAngle) {
    // With a step of 15 degrees the turning point between 15 and 30 is 22.5, so 20 goes down to 15
    // and 23 goes up to 30. On the negative side it is -7.5, which sends -8 to -15 and -7 to 0.
    // The last row has snapping off and keeps its 20.
    const SnapCase cases[] = {{20, 1, 15}, {23, 1, 30}, {-8, 1, -15}, {-7, 1, 0}, {44, 1, 45}, {20, 0, 20}};
    for (SnapCase c : cases) {
        for (int axis = 0; axis < 3; ++axis) {
            // The outputs start at 1, so a component that is not written fails the comparison with
            // 0.
            double in[3] = {0, 0, 0}, out[3] = {1, 1, 1};
            in[axis] = c.degrees * kDegree;
            body_SetInitialRotation(1, in[0], in[1], in[2], c.snap);
            ASSERT_EQ(body_GetInitialRotation(1, &out[0], &out[1], &out[2]), 1);
            // The two axes that were not turned are checked as well: they must stay at 0 and not
            // pick up part of the rotation.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(out[k], k == axis ? c.expectedDegrees * kDegree : 0, 1e-12)
                    << c.degrees << " degrees about axis " << axis << ", snap " << c.snap
                    << ", the default 15";
        }
    }
}

TEST_F(BodyApi, TheOverlayNameIsReadToNinetyNineCharactersAndTheFlagsReadBackAsZeroOrOne) {
    // Exactly 99 characters without a terminator: reading one more would be out of bounds.
    auto name = std::make_unique<wchar_t[]>(99);
    // Letters repeating from a to z, with no zero among them, so the reader has to stop by count
    // and not at a terminator.
    for (int k = 0; k < 99; ++k) name[k] = L'a' + k % 26;
    // The flags go in as 5, 0 and -1 and must come back as 1, 0 and 1: any nonzero value, negative
    // ones included, means on.
    body_SetAnimInfo(1, name.get(), 1, 5, 0, -1);
    int flags[3] = {-1, -1, -1};
    body_GetAnimInfo(1, &flags[0], &flags[1], &flags[2]);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    // The flags are the reverse of the first call where it matters: the middle one goes from 0 to
    // 1, which proves that the call took effect despite the null name.
    body_SetAnimInfo(1, nullptr, 1, 0, 1, 0);
    // The middle flag alone is asked for; the null pointers on both sides must be skipped without
    // shifting the result.
    body_GetAnimInfo(1, nullptr, &flags[1], nullptr);
    EXPECT_EQ(flags[1], 1) << "a null name with the name flag changes only the flags";
}

TEST_F(BodyApi, AnUnevaluatedBodyKeepsItsInitialStateAndHasNoAcceleration) {
    body_SetInitialPosition(1, 5, -2, 0.7);
    // The components 8 and 6 give a speed of exactly 10.
    body_SetInitialLinearVelocity(1, 8, 6, 0);
    // Without an evaluation there is no motion to look up, so the same state is expected at each
    // time, and the position does not advance with the velocity.
    for (double t : {0.0, 0.5, 3.0}) {
        double x = 0, y = 0, z = 0, a[3] = {1, 1, 1};
        body_GetPosition(1, t, &x, &y, &z);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, -2);
        EXPECT_EQ(z, 0.7);
        EXPECT_NEAR(body_GetLinearVelocitySize(1, t), 10, 1e-12);
        EXPECT_EQ(body_GetAcceleration(1, t), 0.0) << "constant speed at t = " << t;
        ASSERT_EQ(body_GetAccelerationXYZ(1, t, &a[0], &a[1], &a[2]), 1);
        EXPECT_EQ(a[0], 0.0);
        EXPECT_EQ(a[1], 0.0);
        EXPECT_EQ(a[2], 0.0);
    }
    // The pitch starts at 1, so that the 0 expected for a horizontal velocity has to be written by
    // the call.
    double heading = 0, pitch = 1;
    body_GetLinearVelocityAngle(1, 1.0, &heading, &pitch);
    EXPECT_NEAR(heading, std::atan2(6, 8), 1e-12);
    EXPECT_NEAR(pitch, 0, 1e-12);
}

// A 1200 kg body 100 m above the ground thrown horizontally at 10 m/s, set up through body_ alone and
// evaluated for 2 s.
class ThrownBody : public BodyApi {
protected:
    // From 100 m a fall of 2 s covers about 20 m under normal gravity, so the body stays clear of
    // the ground and its flight is undisturbed.
    static constexpr double kHeight = 100, kSpeed = 10;
    void SetUp() override {
        // The bodies must exist before they can be set up, so the base fixture runs first. The
        // whole setup comes before the evaluation, because the tests read the evaluated motion.
        BodyApi::SetUp();
        body_SetMass(1, 1200);
        body_SetInitialPosition(1, 0, 0, kHeight);
        body_SetInitialLinearVelocity(1, kSpeed, 0, 0);
        sim_SetMaxTime(2);
        sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
        // A status of 1 means the evaluation has reached its end. The check is fatal because a
        // body that was not evaluated answers with its initial state, which would make later
        // failures hard to understand.
        ASSERT_EQ(sim_EvalStatus(), 1.0);
    }
};

TEST_F(ThrownBody, FallsAsHalfGTSquaredAndKeepsItsHorizontalSpeed) {
    // After n steps the summed fall is g h² n (n + 1) / 2, which equals g t² / 2 + g h t / 2. The
    // tolerance of g h t is twice that lead, so it scales with both the time and the step.
    for (double t : {0.25, 0.5, 1.0, 1.5, 2.0}) {
        double x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
        body_GetPosition(1, t, &x, &y, &z);
        body_GetLinearVelocity(1, t, &vx, &vy, &vz);
        // Semi-implicit Euler runs ahead of the exact fall by g h t / 2.
        EXPECT_NEAR(kHeight - z, 0.5 * kGravity * t * t, kGravity * kStep * t) << "t = " << t;
        // The velocity has no such lead: adding the constant g h at each step gives g t up to
        // rounding, hence the much tighter tolerance.
        EXPECT_NEAR(vz, -kGravity * t, 1e-9) << "t = " << t;
        EXPECT_NEAR(x, kSpeed * t, 1e-9);
        EXPECT_NEAR(vx, kSpeed, 1e-12);
        // Nothing acts across the direction of flight, so y stays exactly zero and needs no
        // tolerance.
        EXPECT_EQ(y, 0);
        EXPECT_EQ(vy, 0);
    }
}

TEST_F(ThrownBody, TravelsTheArcLengthOfItsParabola) {
    const double u = kSpeed, g = kGravity;
    for (double t : {0.5, 1.0, 2.0}) {
        double speed = std::hypot(u, g * t);
        // The integral of sqrt(u² + g² t²) over time. For small t both terms approach u t / 2 and
        // add up to u t, the distance at constant speed.
        double arc = 0.5 * t * speed + u * u / (2 * g) * std::asinh(g * t / u);
        // Each step adds the speed at its end, so the sum runs ahead by at most h times the speed gained.
        EXPECT_NEAR(body_GetDistance(1, t), arc, kStep * (speed - u)) << "t = " << t;
    }
}

TEST_F(ThrownBody, AcceleratesAtGDownwardsInItsOwnFrame) {
    // Starting at 1 lets the expected zeros in x and y show that the components were really
    // written.
    double a[3] = {1, 1, 1};
    ASSERT_EQ(body_GetAccelerationXYZ(1, 1.0, &a[0], &a[1], &a[2]), 1);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], 0, 1e-9);
    EXPECT_NEAR(a[2], -kGravity, 1e-9);
    // The scalar acceleration is the change of speed over the last step, not the length of the
    // acceleration vector. With g near 9.81 the speed after 1 s is about 14.0 and grows by about
    // 6.9 m/s², less than g because part of the velocity is horizontal.
    double t = 1.0, speed = std::hypot(kSpeed, kGravity * t),
           before = std::hypot(kSpeed, kGravity * (t - kStep));
    EXPECT_NEAR(body_GetAcceleration(1, t), (speed - before) / kStep, 1e-6)
        << "the change of speed over a step";
}

TEST_F(BodyApi, ARotatedBodyReportsGravityInItsOwnAxes) {
    body_SetMass(1, 1000);
    // After this quarter turn about x, world down is the body's negative y axis. Gravity must
    // therefore appear in a[1] and no longer in a[2].
    body_SetInitialRotation(1, 90 * kDegree, 0, 0, 0);  // body y up, body z towards world -y
    sim_SetMaxTime(0.5);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    double a[3] = {1, 1, 1};
    body_GetAccelerationXYZ(1, 0.25, &a[0], &a[1], &a[2]);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], -kGravity, 1e-9);
    EXPECT_NEAR(a[2], 0, 1e-9);
    // From rest the velocity is parallel to gravity, so here the change of speed equals g in full,
    // unlike for the thrown body.
    EXPECT_NEAR(body_GetAcceleration(1, 0.25), kGravity, 1e-9) << "falling from rest";
}

TEST_F(BodyApi, ASpinningBodyTurnsAtItsYawRate) {
    body_SetMass(1, 1000);
    // Three different moments of inertia, but the spin is about the body's own z axis, a principal
    // axis. Without a torque the rate then stays constant.
    body_SetInertia(1, 400, 1500, 1600);
    // The starting yaw differs from zero, so that a result which forgets it is off by 0.4. Up to t
    // = 2 the yaw reaches 2.4, still below pi, so no wrapping of the angle comes into play.
    body_SetInitialRotation(1, 0, 0, 0.4, 0);
    body_SetInitialAngularVelocity(1, 0, 0, 1.0);
    body_SetInitialLinearVelocity(1, 5, 0, 0);
    sim_SetMaxTime(2);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    for (double t : {0.5, 1.0, 2.0}) {
        double x, y, z, yaw, speed, heading, yawRate, w[3];
        ASSERT_EQ(body_GetInfo(1, t, &x, &y, &z, &yaw, &speed, &heading, &yawRate), 1);
        EXPECT_NEAR(yaw, 0.4 + t, 1e-4) << "t = " << t;
        EXPECT_NEAR(yawRate, 1.0, 1e-9);
        // The speed includes the vertical part gained by falling, not just the 5 m/s along the
        // ground.
        EXPECT_NEAR(speed, std::hypot(5, kGravity * t), 1e-9);
        double vx, vy, vz;
        body_GetLinearVelocity(1, t, &vx, &vy, &vz);
        // The heading follows the velocity, not the nose of the body: the yaw grows with time
        // while the direction of travel stays along world x.
        EXPECT_NEAR(heading, std::atan2(vy, vx), 1e-12);
        EXPECT_NEAR(vx, 5, 1e-9) << "the initial velocity is given in world axes";
        body_GetAngularVelocity(1, t, &w[0], &w[1], &w[2]);
        EXPECT_NEAR(w[0], 0, 1e-9);
        EXPECT_NEAR(w[1], 0, 1e-9);
        EXPECT_NEAR(w[2], 1.0, 1e-9);
    }
}

// Gives both bodies the same box model, 2 by 2 by 2, read from a temporary file, for the tests
// that need a real shape.
class BoxBodies : public BodyApi {
protected:
    void SetUp() override {
        BodyApi::SetUp();
        // The process id in the name keeps test processes that run at the same time from writing
        // to or deleting each other's model.
        model = std::filesystem::temp_directory_path() /
                ("nadrix_body_api_" + std::to_string(::getpid()) + ".ase");
        ASSERT_TRUE(WriteBoxModel(model, 2, 2, 2));
        std::wstring name = model.wstring();
        ASSERT_EQ(body_SetSurface(1, name.c_str()), 1);
        ASSERT_EQ(body_SetSurface(kOther, name.c_str()), 1);
    }
    // Runs even if SetUp stopped at a failed check. Removing a file that does not exist is not an
    // error for std::filesystem::remove, so the base class still gets its turn.
    void TearDown() override {
        std::filesystem::remove(model);
        BodyApi::TearDown();
    }
    std::filesystem::path model;
};

TEST_F(BoxBodies, AModelGivesItsSizeAndRadiusAndAMissingFileLeavesNoSurface) {
    double size[3] = {0, 0, 0}, radius = 0;
    body_GetSize(1, &size[0], &size[1], &size[2]);
    body_GetRadius(1, &radius);
    for (double s : size) EXPECT_NEAR(s, 2, 1e-12);
    // The distance from the centre to a corner of the box: sqrt(1 + 1 + 1).
    EXPECT_NEAR(radius, std::sqrt(3.0), 1e-12);
    // Setting a size afterwards overrides the one that came from the model.
    body_SetSize(1, 4, 2, 1);
    body_GetSize(1, &size[0], &size[1], &size[2]);
    EXPECT_NEAR(size[0], 4, 1e-12);
    EXPECT_NEAR(size[2], 1, 1e-12);
    EXPECT_EQ(body_SetSurface(1, L"/nonexistent/model.ase"), 0);
}

TEST_F(BoxBodies, ToPlaneSetsTheBoxOnTheGroundPlaneOnlyWhenItsSettingIsOn) {
    body_SetSize(1, 4, 2, 1.5);
    body_SetInitialPosition(1, 3, 4, 7);
    // The same call is made with the setting off and then on, so the first reading proves that the
    // setting and not the position decides.
    body_SetToPlane(1, 0);
    body_ToPlane(1);
    double x = 0, y = 0, z = 0;
    body_GetInitialPosition(1, &x, &y, &z);
    EXPECT_EQ(z, 7) << "to-plane is off";
    body_SetToPlane(1, 1);
    body_ToPlane(1);
    body_GetInitialPosition(1, &x, &y, &z);
    // Laying the box down changes its height alone; x and y must come back exactly as set.
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_NEAR(z, 0.75, 1e-9) << "the bottom of the 1.5 m high box on z = 0: the ground has no faces";
}

// Position, yaw in degrees and edge length of the second box, with the answer expected against the
// first one, which keeps its 2 by 2 outline.
struct OverlapCase {
    double x, y, yaw, size;
    int expected;
    const char* what;
};

TEST_F(BoxBodies, TopViewOutlinesOverlapWhenTheyCrossOrOneHoldsTheOther) {
    // The first outline reaches 1 from its centre. Turned by 45 degrees, the second reaches
    // sqrt(2) = 1.414 along x: centred at 2.2 its corner is at 0.786, inside, and centred at 2.5
    // it is at 1.086, outside. Turned by 30 degrees it reaches 1.366 along y, so from 3 it comes
    // down to 1.634 and stays clear.
    const OverlapCase cases[] = {
        {1.5, 0.3, 0, 2, 1, "sides cross"},
        {2.5, 0.3, 0, 2, 0, "apart"},
        {0.3, 0.2, 0, 0.5, 1, "one inside the other"},
        {2.2, 0, 45, 2, 1, "a corner reaches in"},
        {2.5, 0, 45, 2, 0, "the corner stays out"},
        {0, 3, 30, 2, 0, "apart across y"},
    };
    for (const OverlapCase& c : cases) {
        // Size, position and rotation are all set anew in each round, so no case depends on the
        // one before it.
        body_SetSize(kOther, c.size, c.size, c.size);
        body_SetInitialPosition(kOther, c.x, c.y, 0.4);
        body_SetInitialRotation(kOther, 0, 0, c.yaw * kDegree, 0);
        EXPECT_EQ(body_TestOverlap2D(1, kOther, 0), c.expected) << c.what;
        // The answer must not depend on the order of the bodies. This matters most for the small
        // box inside the large one, where no sides cross and each order tests containment the
        // other way.
        EXPECT_EQ(body_TestOverlap2D(kOther, 1, 0), c.expected) << c.what << ", the other way round";
    }
    EXPECT_EQ(body_TestOverlap2D(1, 77, 0), 0) << "no second body";
    EXPECT_EQ(body_TestOverlap2D(1, 666, 0), 0) << "the ground has no box tree";
}

// The other box flies 10 m above, so that the two never touch.
TEST_F(BoxBodies, OutlinesAreTakenAtTheTimeAsked) {
    body_SetInitialPosition(kOther, 6, 0, 10);
    // Moves the box towards the first one at 10 m/s: after 0.5 s its centre has gone from x = 6 to
    // x = 1, so it spans 0 to 2 and overlaps the span from -1 to 1.
    body_SetInitialLinearVelocity(kOther, -10, 0, 0);
    sim_SetMaxTime(1);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    EXPECT_EQ(body_TestOverlap2D(1, kOther, 0.0), 0);
    EXPECT_EQ(body_TestOverlap2D(1, kOther, 0.3), 0) << "4 m away: the edges are 2 m apart";
    EXPECT_EQ(body_TestOverlap2D(1, kOther, 0.5), 1) << "1 m away";
}

// Whether the evaluation gets past the status within the time: a running worker does within two seconds,
// however busy the machine.
bool Advances(double status, int milliseconds = 2000) {
    // Looks every 5 ms and stops as soon as the status has moved: the default allows 400 looks, a
    // limit of 50 ms allows 10. A running worker is therefore noticed quickly, and the full time
    // is spent only when nothing moves.
    for (int k = 0; k < milliseconds / 5 && sim_EvalStatus() <= status; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return sim_EvalStatus() > status;
}

TEST_F(BodyApi, EditingABodyStopsARunningEvaluationAndReadingDoesNot) {
    // A hundred more bodies and 300 s of simulated time make the evaluation long, so that it is
    // still under way when the edit comes.
    for (int k = 0; k < 100; ++k) sim_AddBody(-1);
    sim_SetMaxTime(300);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    double mass = 0;
    // Reading and selecting come while the worker runs; the status must still advance afterwards.
    body_GetMass(1, &mass);
    body_IsSelected(1);
    body_Select(1);
    EXPECT_TRUE(Advances(sim_EvalStatus())) << "reads and the selection leave the worker running";
    body_SetMass(1, 900);
    // Read after the edit has returned. A status below 1 shows that the evaluation was cut short
    // and had not simply finished, which would also have kept the status from advancing.
    double stopped = sim_EvalStatus();
    EXPECT_LT(stopped, 1.0);
    // A short wait is enough here, since the edit is expected to return after the worker has
    // stopped, and no progress is the result hoped for.
    EXPECT_FALSE(Advances(stopped, 50)) << "the edit stopped the worker and waited for it";
}

}  // namespace
