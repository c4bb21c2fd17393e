// The car_ and carseq_ families through the shared library as a host calls them: the neutral value of
// every export, the axle and item ranges, and a car that coasts a distance and then brakes by its
// sequence, against the stopping distance of the friction law.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "OutPointers.h"
#include "nadrix.h"

namespace {

// Id that the first sim_AddBody of a new simulation hands out. SetUp asserts it, so the table rows
// can use it as a constant without capturing anything.
constexpr int kPlainBody = 1;
// One g in m/s^2. The tests use it both to command a deceleration and to work out the expected
// ratio or distance, so both sides share the same figure.
constexpr double kGravity = 9.80665;

// One row per export. All other arguments are fixed inside the row's lambda, so the tests can run
// any export with nothing but an id and a set of out slots.
struct ExportCase {
    const char* name;
    double neutral;  // without a simulation, for an unknown id or another body kind
    double onCar;    // on a new car, out-pointers given or not
    double (*call)(int id, Outs* o);
};


// Void setters end in ", 0.0", so their result matches by construction and the row only proves
// that the call returns. Each row runs twice on the same car and must answer alike both times:
// carseq_Insert at 1 gives 1 on a car with one item and again once it has two. carseq_Remove gives
// 0 because item 0 is then the only item, and car_IsLeader gives 0 because a new car does not
// follow the plain body.
const ExportCase kExports[] = {
    {"car_SetDefault", 0, 0, [](int id, Outs*) { return car_SetDefault(id, 1, 2), 0.0; }},
    {"car_SetCarType", 0, 0, [](int id, Outs*) { return car_SetCarType(id, 3), 0.0; }},
    {"car_SetSuspensionType", 0, 0, [](int id, Outs*) { return car_SetSuspensionType(id, 1), 0.0; }},
    {"car_GetType", 0, 1, [](int id, Outs* o) { return double(car_GetType(id, I(o, 0), I(o, 1))); }},
    {"car_SetCargo", 0, 0, [](int id, Outs*) { return car_SetCargo(id, 1, 2, 3, 4), 0.0; }},
    {"car_GetCargo", 0, 1, [](int id, Outs* o) { return double(car_GetCargo(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3))); }},
    {"car_SetCOGheight", 0, 0, [](int id, Outs*) { return car_SetCOGheight(id, 0.5), 0.0; }},
    {"car_GetCOGheight", 0, 1, [](int id, Outs* o) { return double(car_GetCOGheight(id, D(o, 0))); }},
    {"car_SetHeight", 0, 0, [](int id, Outs*) { return car_SetHeight(id, 0.3), 0.0; }},
    {"car_GetHeight", 0, 1, [](int id, Outs* o) { return double(car_GetHeight(id, D(o, 0))); }},
    {"car_SetOverhang", 0, 0, [](int id, Outs*) { return car_SetOverhang(id, 0.9), 0.0; }},
    {"car_GetOverhang", 0, 1, [](int id, Outs* o) { return double(car_GetOverhang(id, D(o, 0))); }},
    {"car_SetAxleCount", 0, 0, [](int id, Outs*) { return car_SetAxleCount(id, 3), 0.0; }},
    {"car_GetAxleCount", 0, 1, [](int id, Outs* o) { return double(car_GetAxleCount(id, I(o, 0))); }},
    {"car_SetAxleWidth", 0, 0, [](int id, Outs*) { return car_SetAxleWidth(id, 1, 1.5), 0.0; }},
    {"car_GetAxleWidth", 0, 1, [](int id, Outs* o) { return double(car_GetAxleWidth(id, 1, D(o, 0))); }},
    {"car_SetAxleBase", 0, 0, [](int id, Outs*) { return car_SetAxleBase(id, 2, 2.6), 0.0; }},
    {"car_GetAxleBase", 0, 1, [](int id, Outs* o) { return double(car_GetAxleBase(id, 2, D(o, 0))); }},
    {"car_SetAxleTire", 0, 0, [](int id, Outs*) { return car_SetAxleTire(id, 1, 0.3, 0.2), 0.0; }},
    {"car_GetAxleTire", 0, 1, [](int id, Outs* o) { return double(car_GetAxleTire(id, 1, D(o, 0), D(o, 1))); }},
    {"car_SetHitchParams", 0, 0, [](int id, Outs*) { return car_SetHitchParams(id, 1, 2, 3, 4, 5), 0.0; }},
    {"car_GetHitchParams", 0, 1,
     [](int id, Outs* o) { return double(car_GetHitchParams(id, D(o, 0), D(o, 1), D(o, 2), D(o, 3), D(o, 4))); }},
    {"car_SetABS", 0, 0, [](int id, Outs*) { return car_SetABS(id, 5), 0.0; }},
    {"car_GetABS", 0, 1, [](int id, Outs* o) { return double(car_GetABS(id, I(o, 0))); }},
    {"car_SetBrakeCharacteristic", 0, 0, [](int id, Outs*) { return car_SetBrakeCharacteristic(id, 1), 0.0; }},
    {"car_GetBrakeCharacteristic", 0, 1, [](int id, Outs* o) { return double(car_GetBrakeCharacteristic(id, I(o, 0))); }},
    {"car_SetLeader", 0, 0, [](int id, Outs*) { return car_SetLeader(id, 0), 0.0; }},
    {"car_GetLeader", 0, 1, [](int id, Outs* o) { return double(car_GetLeader(id, I(o, 0))); }},
    {"car_IsLeader", 0, 0, [](int id, Outs*) { return double(car_IsLeader(id, kPlainBody)); }},
    {"car_GetTrailer", 0, 1, [](int id, Outs* o) { return double(car_GetTrailer(id, I(o, 0))); }},
    {"car_SetAxleMaxSlip", 0, 0, [](int id, Outs*) { return car_SetAxleMaxSlip(id, 1, 1, 0.2), 0.0; }},
    {"car_GetAxleMaxSlip", 0, 1, [](int id, Outs* o) { return double(car_GetAxleMaxSlip(id, 1, 1, D(o, 0))); }},
    {"car_SetAxleSuspension", 0, 0, [](int id, Outs*) { return car_SetAxleSuspension(id, 1, 0, 5e4, 3e3), 0.0; }},
    {"car_GetAxleSuspension", 0, 1,
     [](int id, Outs* o) { return double(car_GetAxleSuspension(id, 1, 0, D(o, 0), D(o, 1))); }},
    {"car_SetSteeredTrailerInitialAngle", 0, 0,
     [](int id, Outs*) { return car_SetSteeredTrailerInitialAngle(id, 0.1), 0.0; }},
    {"car_GetSteeredTrailerInitialAngle", 0, 1,
     [](int id, Outs* o) { return double(car_GetSteeredTrailerInitialAngle(id, D(o, 0))); }},
    {"car_GetHitchPoint", 0, 1, [](int id, Outs* o) { return double(car_GetHitchPoint(id, 0, D(o, 0), D(o, 1), D(o, 2))); }},
    {"car_GetAxleSteering", 0, 1, [](int id, Outs* o) { return double(car_GetAxleSteering(id, 1, 0, D(o, 0))); }},
    {"carseq_GetCount", 0, 1, [](int id, Outs* o) { return double(carseq_GetCount(id, I(o, 0))); }},
    {"carseq_GetIdFromKey", 0, 1, [](int id, Outs* o) { return double(carseq_GetIdFromKey(id, 3, I(o, 0))); }},
    {"carseq_GetIdFromTime", 0, 1, [](int id, Outs* o) { return double(carseq_GetIdFromTime(id, 0.5, I(o, 0))); }},
    {"carseq_Add", -1, -1, [](int id, Outs*) { return double(carseq_Add(id, 0.5)); }},
    {"carseq_Insert", -1, 1, [](int id, Outs*) { return double(carseq_Insert(id, 1)); }},
    {"carseq_Remove", 0, 0, [](int id, Outs*) { return double(carseq_Remove(id, 0)); }},
    {"carseq_GetTime", 0, 1, [](int id, Outs* o) { return double(carseq_GetTime(id, 0, D(o, 0))); }},
    {"carseq_SetAxleSteering", 0, 0, [](int id, Outs*) { return carseq_SetAxleSteering(id, 0, 0, 0.1), 0.0; }},
    {"carseq_GetAxleSteering", 0, 1,
     [](int id, Outs* o) { return double(carseq_GetAxleSteering(id, -1, 0.5, 0, D(o, 0))); }},
    {"carseq_SetSteeringTime", 0, 0, [](int id, Outs*) { return carseq_SetSteeringTime(id, 0, 0.5), 0.0; }},
    {"carseq_GetSteeringTime", 0, 1, [](int id, Outs* o) { return double(carseq_GetSteeringTime(id, 0, D(o, 0))); }},
    {"carseq_SetBrakeLag", 0, 0, [](int id, Outs*) { return carseq_SetBrakeLag(id, 0, 0.1), 0.0; }},
    {"carseq_GetBrakeLag", 0, 1, [](int id, Outs* o) { return double(carseq_GetBrakeLag(id, 0, D(o, 0))); }},
    {"carseq_SetAxleRatio", 0, 0, [](int id, Outs*) { return carseq_SetAxleRatio(id, 0, 1, 1, 0.4), 0.0; }},
    {"carseq_GetAxleRatio", 0, 1,
     [](int id, Outs* o) { return double(carseq_GetAxleRatio(id, 0, 0, 1, 1, D(o, 0))); }},
    {"carseq_SetBrakeMode", 0, 0, [](int id, Outs*) { return carseq_SetBrakeMode(id, 0, 1), 0.0; }},
    {"carseq_GetBrakeMode", 0, 1, [](int id, Outs* o) { return double(carseq_GetBrakeMode(id, 0, 0, I(o, 0))); }},
    {"carseq_SetBackwardMode", 0, 0, [](int id, Outs*) { return carseq_SetBackwardMode(id, 0, 1), 0.0; }},
    {"carseq_GetBackwardMode", 0, 1, [](int id, Outs* o) { return double(carseq_GetBackwardMode(id, 0, 0, I(o, 0))); }},
    {"carseq_SetLength", 0, 0, [](int id, Outs*) { return carseq_SetLength(id, 0, 0, 1, 20), 0.0; }},
    {"carseq_GetLength", 0, 1,
     [](int id, Outs* o) { return double(carseq_GetLength(id, 0, I(o, 0), D(o, 0), D(o, 1))); }},
    {"carseq_SetAcceleration", 0, 0, [](int id, Outs*) { return carseq_SetAcceleration(id, 0, 5), 0.0; }},
    {"carseq_GetAcceleration", 0, 1,
     [](int id, Outs* o) { return double(carseq_GetAcceleration(id, -1, 0.1, D(o, 0))); }},
    {"carseq_SetHitchState", 0, 0, [](int id, Outs*) { return carseq_SetHitchState(id, 0, 1), 0.0; }},
    {"carseq_GetHitchState", 0, 1, [](int id, Outs* o) { return double(carseq_GetHitchState(id, 0, 0, I(o, 0))); }},
};

// Each test starts from a new simulation with one plain body and leaves none behind.
class CarApi : public ::testing::Test {
protected:
    // The id check is an ASSERT because the rows rely on kPlainBody; a fatal failure here keeps
    // gtest from running the test body with a wrong id.
    void SetUp() override {
        sim_New();
        ASSERT_EQ(sim_AddBody(-1), kPlainBody);
    }
    // Runs after every test, including the one that has already called sim_Delete itself, so
    // deleting must also work when no simulation is left.
    void TearDown() override { sim_Delete(); }
};

// Joins the fixture with a table row: gtest builds a new fixture for each pair of test and row, so
// no row sees the cars or edits of another.
class EveryCarExport : public CarApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryCarExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // Removes the simulation SetUp made, so kPlainBody is an id that was valid a moment ago and
    // now belongs to nothing.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(kPlainBody, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o));
}

TEST_P(EveryCarExport, ForAnUnknownIdAPlainBodyOrABarrierReturnsItsNeutralValueAndWritesNothing) {
    int barrier = sim_AddBarrier(-1);
    // Three ways to miss a car: 77 was never handed out, while the other two ids exist but name a
    // different kind of body.
    for (int id : {77, kPlainBody, barrier}) {
        // New slots for each id, so a write made for one id is not reported again for the next.
        Outs o = SentinelOuts();
        EXPECT_EQ(GetParam().call(id, &o), GetParam().neutral) << "id " << id;
        EXPECT_TRUE(Untouched(o)) << "id " << id;
    }
}

TEST_P(EveryCarExport, OnACarAnswersAlsoWithNullOutPointers) {
    int id = sim_AddCar(-1);
    ASSERT_GE(id, 0);
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(id, &o), GetParam().onCar);
    // Second call on the car the first one may have edited, now with no out slots. The answer must
    // not depend on whether the caller wants the values.
    EXPECT_EQ(GetParam().call(id, nullptr), GetParam().onCar);
    // The row's name decides whether output is expected: "_Get" occurs in car_GetType and
    // carseq_GetCount but not in car_IsLeader or carseq_Insert. A new getter row must keep that
    // pattern or its output goes unchecked.
    bool getter = std::string(GetParam().name).find("_Get") != std::string::npos;
    if (getter) {
        EXPECT_FALSE(Untouched(o)) << "a getter writes its values";
    }
}

// The export's name becomes the test's name. That works without cleaning because the names are C
// identifiers, and gtest needs them to be unique.
INSTANTIATE_TEST_SUITE_P(Table, EveryCarExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of range: an axle the car lacks (car_ counts from 1, carseq_ from 0) and an item past the last.
struct RangeCase {
    const char* name;
    // The car exists, so the car_ getters still return 1 for a bad axle. The carseq_ getters
    // return 0, and carseq_Insert returns -1.
    double result;
    bool writesZero;  // the getter writes 0 rather than nothing
    double (*call)(int id, Outs* o);
};

// The rows assume a new car with a single item, number 0. Item 1 is therefore the first one past
// the end for the getters, yet it is the one place where carseq_Insert succeeds, which is why only
// 0 and 2 are listed for it.
const RangeCase kRanges[] = {
    {"car_GetAxleWidth axle 7", 1, true, [](int id, Outs* o) { return double(car_GetAxleWidth(id, 7, D(o, 0))); }},
    {"car_GetAxleBase axle 0", 1, true, [](int id, Outs* o) { return double(car_GetAxleBase(id, 0, D(o, 0))); }},
    {"car_GetAxleMaxSlip axle 3", 1, true,
     [](int id, Outs* o) { return double(car_GetAxleMaxSlip(id, 3, 1, D(o, 0))); }},
    {"car_GetAxleSteering axle 3", 1, true,
     [](int id, Outs* o) { return double(car_GetAxleSteering(id, 3, 0, D(o, 0))); }},
    {"car_GetAxleTire axle 3", 1, false,
     [](int id, Outs* o) { return double(car_GetAxleTire(id, 3, D(o, 0), D(o, 1))); }},
    {"car_GetAxleSuspension axle -1", 1, false,
     [](int id, Outs* o) { return double(car_GetAxleSuspension(id, -1, 1, D(o, 0), D(o, 1))); }},
    {"carseq_GetAxleSteering axle 5", 0, false,
     [](int id, Outs* o) { return double(carseq_GetAxleSteering(id, 0, 0, 5, D(o, 0))); }},
    {"carseq_GetAxleRatio axle -1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetAxleRatio(id, 0, 0, -1, 1, D(o, 0))); }},
    {"carseq_GetTime item 1", 0, false, [](int id, Outs* o) { return double(carseq_GetTime(id, 1, D(o, 0))); }},
    {"carseq_GetTime item -1", 0, false, [](int id, Outs* o) { return double(carseq_GetTime(id, -1, D(o, 0))); }},
    {"carseq_GetLength item 2", 0, false,
     [](int id, Outs* o) { return double(carseq_GetLength(id, 2, I(o, 0), D(o, 0), D(o, 1))); }},
    {"carseq_GetSteeringTime item 1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetSteeringTime(id, 1, D(o, 0))); }},
    {"carseq_GetBrakeLag item 1", 0, false, [](int id, Outs* o) { return double(carseq_GetBrakeLag(id, 1, D(o, 0))); }},
    {"carseq_GetBrakeMode item 1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetBrakeMode(id, 1, 0, I(o, 0))); }},
    {"carseq_GetBackwardMode item 1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetBackwardMode(id, 1, 0, I(o, 0))); }},
    {"carseq_GetAcceleration item 1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetAcceleration(id, 1, 0, D(o, 0))); }},
    {"carseq_GetHitchState item 1", 0, false,
     [](int id, Outs* o) { return double(carseq_GetHitchState(id, 1, 0, I(o, 0))); }},
    {"carseq_Insert item 0", -1, false, [](int id, Outs*) { return double(carseq_Insert(id, 0)); }},
    {"carseq_Insert item 2", -1, false, [](int id, Outs*) { return double(carseq_Insert(id, 2)); }},
    {"carseq_Remove item 1", 0, false, [](int id, Outs*) { return double(carseq_Remove(id, 1)); }},
};

class OutOfRange : public CarApi, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRange, GivesTheNeutralAnswer) {
    int id = sim_AddCar(-1);
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(id, &o), GetParam().result);
    // Only the first double is compared with 0; the sentinel put there beforehand is what shows
    // that the getter wrote it. In the other branch no slot at all may change.
    if (GetParam().writesZero) {
        EXPECT_EQ(o.d[0], 0);
    } else {
        EXPECT_TRUE(Untouched(o));
    }
}

// gtest accepts only letters, digits and underscores in these names, so spaces and minus signs are
// replaced. "carseq_GetTime item -1" becomes carseq_GetTime_item__1 and stays distinct from
// carseq_GetTime_item_1.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRange, ::testing::ValuesIn(kRanges), [](const auto& info) {
    std::string name = info.param.name;
    // Edits the copy in place. The cast matters because std::isalnum is undefined for a negative
    // char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Setters with an axle or an item outside leave every item as it was.
TEST_F(CarApi, SettersOutsideTheRangesChangeNothing) {
    int id = sim_AddCar(-1);
    // Axle 5 is the first index outside the item's range of 0 to 4. The next call has a valid axle
    // but names item 1, which a new car lacks.
    carseq_SetAxleSteering(id, 0, 5, 0.1);
    carseq_SetAxleSteering(id, 1, 0, 0.1);
    carseq_SetAxleRatio(id, 0, 5, 1, 0.4);
    carseq_SetSteeringTime(id, 3, 0.1);
    car_SetAxleWidth(id, 9, 3);
    // No expected value is -1, so a getter that fails to write is caught by the checks below.
    double angle = -1, ratio = -1, steeringTime = -1, width = -1;
    // Reads axle 4, the last valid one, so a steering write that was clamped to the range instead
    // of dropped would show up as 0.1.
    carseq_GetAxleSteering(id, 0, 0, 4, &angle);
    carseq_GetAxleRatio(id, 0, 0, 4, 0, &ratio);
    carseq_GetSteeringTime(id, 0, &steeringTime);
    car_GetAxleWidth(id, 1, &width);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(ratio, 0);
    // The steering time and the axle width are the values a new car starts with.
    EXPECT_EQ(steeringTime, 1.0);
    EXPECT_DOUBLE_EQ(width, 1.47);
}

TEST_F(CarApi, ANewCarBrakesWithLagAndLastsTheWholeRun) {
    int id = sim_AddCar(-1);
    int count = 0, brakeMode = -1, byTime = -1;
    double duration = 0;
    ASSERT_EQ(carseq_GetCount(id, &count), 1);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(carseq_GetBrakeMode(id, 0, 0, &brakeMode), 1);
    EXPECT_EQ(brakeMode, 0) << "the item brakes (the flag is negated)";
    // The last out-pointer is null: a caller may leave out a value it does not want and still get
    // the others.
    ASSERT_EQ(carseq_GetLength(id, 0, &byTime, &duration, nullptr), 1);
    EXPECT_EQ(byTime, 1);
    // Close to the largest double, so no run reaches the end of this item by time.
    EXPECT_EQ(duration, 1.7e308);
    // The only item cannot be removed, so a car keeps at least one and item 0 stays valid for the
    // calls below.
    EXPECT_EQ(carseq_Remove(id, 0), 0);
    // 7 goes in and 1 comes out: the mode is kept as a flag, not as the number given.
    carseq_SetBrakeMode(id, 0, 7);
    carseq_GetBrakeMode(id, 0, 0, &brakeMode);
    EXPECT_EQ(brakeMode, 1);
}

// Two wheels: only ratios 0 and 1 of the item are written.
TEST_F(CarApi, AccelerationOfACarWithOneAxleWritesItsTwoRatios) {
    int id = sim_AddCar(-1);
    car_SetAxleCount(id, 1);
    // Marks a ratio of the second axle, which the car no longer has but the item still stores. It
    // must be set before the acceleration, or an overwrite could not be seen.
    carseq_SetAxleRatio(id, 0, 1, 1, 0.25);
    // The acceleration is turned into a ratio by dividing by g: 0.5 * 9.80665 / 9.80665 = 0.5 for
    // both wheels of axle 0.
    carseq_SetAcceleration(id, 0, 0.5 * kGravity);
    double front = 0, rear = 0, other = 0;
    carseq_GetAxleRatio(id, 0, 0, 0, 1, &front);
    carseq_GetAxleRatio(id, 0, 0, 0, 0, &rear);
    carseq_GetAxleRatio(id, 0, 0, 1, 1, &other);
    EXPECT_DOUBLE_EQ(front, 0.5);
    EXPECT_DOUBLE_EQ(rear, 0.5);
    EXPECT_EQ(other, 0.25);
}

TEST_F(CarApi, LeaderOfAnotherKindIsIgnoredAndNoBodyUncouples) {
    int tractor = sim_AddCar(-1), trailer = sim_AddCar(-1), barrier = sim_AddBarrier(-1);
    // One call sets both directions: the trailer reports its leader and the tractor reports its
    // trailer.
    car_SetLeader(trailer, tractor);
    int leader = 0, back = 0;
    car_GetLeader(trailer, &leader);
    car_GetTrailer(tractor, &back);
    EXPECT_EQ(leader, tractor);
    EXPECT_EQ(back, trailer);
    // The second argument is the supposed leader of the first, so swapping the two ids turns the
    // answer to 0.
    EXPECT_EQ(car_IsLeader(trailer, tractor), 1);
    EXPECT_EQ(car_IsLeader(tractor, trailer), 0);
    car_SetLeader(trailer, barrier);
    car_GetLeader(trailer, &leader);
    EXPECT_EQ(leader, tractor) << "a barrier is no leader";
    // An id without a body clears the coupling, whereas the barrier above, a body of the wrong
    // kind, left it as it was.
    car_SetLeader(trailer, 0);
    car_GetLeader(trailer, &leader);
    EXPECT_EQ(leader, -1) << "no body has id 0";
}

// The worker reads the car's items and wheels every step: an edit that reallocates them or changes what
// the step reads stops a running evaluation first.
struct EditCase {
    const char* name;
    void (*edit)(int id);
};

// The rows count on the two items the test prepares. Setting leader 0 on a car that has none must
// stop the run too.
const EditCase kEdits[] = {
    {"carseq_Insert", [](int id) { carseq_Insert(id, 1); }},
    {"carseq_Add", [](int id) { carseq_Add(id, 0.001); }},
    {"carseq_Remove", [](int id) { carseq_Remove(id, 1); }},
    {"carseq_SetLength", [](int id) { carseq_SetLength(id, 0, 1, 5, 0); }},
    {"carseq_SetAcceleration", [](int id) { carseq_SetAcceleration(id, 0, 3); }},
    {"car_SetAxleCount", [](int id) { car_SetAxleCount(id, 4); }},
    {"car_SetLeader", [](int id) { car_SetLeader(id, 0); }},
};

class EditDuringAnEvaluation : public CarApi, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditDuringAnEvaluation, StopsTheWorkerFirst) {
    int id = sim_AddCar(-1);
    // Adds a second item, because the carseq_Remove row needs one that may be removed.
    carseq_Insert(id, 1);
    body_SetInitialLinearVelocity(id, 10, 0, 0);
    // 20 s in steps of 0.0001 s makes 200000 steps, long enough for the run to be still under way
    // when the edit comes.
    sim_SetIntegrationStep(0.0001);
    sim_SetMaxTime(20);
    sim_EvalAsynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    GetParam().edit(id);
    // Read straight after the edit and again 30 ms later, which gives a worker that was still
    // running time to move the status on.
    double stopped = sim_EvalStatus();
    ::usleep(30000);
    // A status below 1 shows that the edit cut the run short; a run that had already finished
    // would prove nothing.
    EXPECT_LT(stopped, 1.0);
    EXPECT_EQ(sim_EvalStatus(), stopped) << "no step ran after the edit";
}

INSTANTIATE_TEST_SUITE_P(Table, EditDuringAnEvaluation, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A car at 10 m/s coasts 20 m, then brakes at 0.6 g without lag: it stops 20 + v^2 / (2 a) = 28.50 m from
// where it started.
TEST_F(CarApi, CoastsItsDistanceThenBrakesToTheStoppingDistanceOfTheFrictionLaw) {
    int id = sim_AddCar(-1);
    sim_SetIntegrationStep(0.001);
    // Coasting takes about 2 s and braking 10 / 5.884 = 1.70 s, so the car stands still from about
    // 3.7 s and the distance at 5 s is the whole path.
    sim_SetMaxTime(5);
    double cog = 0;
    car_GetCOGheight(id, &cog);
    body_SetInitialPosition(id, 0, 0, cog);
    body_SetInitialLinearVelocity(id, 10, 0, 0);
    // Item 0 ends by distance: the flag 0 selects the 20 m and the duration of 0 is not used.
    carseq_SetLength(id, 0, 0, 0, 20);
    // Has to come before the setters for item 1, since they ignore an item that does not exist.
    ASSERT_EQ(carseq_Insert(id, 1), 1);
    // This item ends by time. Its 10 s outlast the run, so the braking is not cut off by the end
    // of the item.
    carseq_SetLength(id, 1, 1, 10, 0);
    carseq_SetAcceleration(id, 1, 0.6 * kGravity);
    // v^2 / (2 a) assumes full deceleration from the first moment; any lag would lengthen the
    // path.
    carseq_SetBrakeLag(id, 1, 0);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    double start = 0;
    // Item 0 ends by distance, so the start time of item 1 is read only after the run. It should
    // be near 20 / 10 = 2 s.
    ASSERT_EQ(carseq_GetTime(id, 1, &start), 1);
    // At 10 m/s the car covers 0.01 m per step, so the tolerance of 0.1 m allows about ten steps.
    EXPECT_NEAR(body_GetDistance(id, start), 20, 0.1);
    // 100 / (2 * 5.884) = 8.498 m of braking plus the 20 m. The next check ties this formula to
    // the rounded figure, and the simulated distance may differ from it by 3 percent, about 0.85
    // m.
    double expected = 20 + 10.0 * 10.0 / (2 * 0.6 * kGravity);
    EXPECT_NEAR(expected, 28.50, 0.005);
    EXPECT_NEAR(body_GetDistance(id, 5), expected, 0.03 * expected);
    double a = 0;
    // Item -1 asks for whichever item is active at the given time. Half a second after the start
    // of item 1 the car is still braking. The tolerance can be tiny because the value comes from
    // the settings, not from the motion.
    ASSERT_EQ(carseq_GetAcceleration(id, -1, start + 0.5, &a), 1);
    EXPECT_NEAR(a, 0.6 * kGravity, 1e-9) << "the commanded deceleration of the state at that time";
}

}  // namespace
