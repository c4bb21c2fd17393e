// The control sequence: the ramps of an item's state, the items' timing derived from the recorded motion
// through the real step, the edits of the items, and the limits of steering after a track.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "vehicles/TrackSteering.h"

namespace {

// An item that starts at 1 s and steers axle 1 to 0.4 over 1 s and brakes every wheel at 0.6 after 0.2 s;
// the previous item steers 0.2 and brakes at 0.1.
struct RampCase {
    // Serves both as the failure message and, after the clean-up in the name generator below, as
    // part of the test's name, so each case needs a different one.
    const char* name;
    uint8_t brakeMode;
    double steeringTime, brakeLag;
    // Time on the simulation's clock, not since the item's start: 1.5 means 0.5 s into the item.
    double t;
    double angle, ratio;  // expected state of axle 1 and wheel 0
};

CarSeqItem Previous() {
    CarSeqItem p;
    p.axleAngles[0] = 0.2;
    p.wheelRatios[0] = 0.1;
    return p;
}

CarSeqItem Ramped(const RampCase& c) {
    CarSeqItem s;
    s.start = 1.0;
    s.brakeMode = c.brakeMode;
    s.steeringTime = c.steeringTime;
    s.brakeLag = c.brakeLag;
    s.axleAngles[0] = 0.4;
    s.wheelRatios[0] = 0.6;
    return s;
}

class ItemState : public ::testing::TestWithParam<RampCase> {};

TEST_P(ItemState, RampsFromThePreviousItem) {
    const RampCase& c = GetParam();
    CarSeqItem previous = Previous();
    // At t = 1.1 the item has run for 0.1 s. Steering is a tenth of the way, 0.2 + 0.1 x 0.2 =
    // 0.22, and the brake is halfway through its lag, 0.1 + 0.5 x 0.5 = 0.35.
    CarSeqItem state = Ramped(c).StateAt(&previous, c.t);
    EXPECT_NEAR(state.axleAngles[0], c.angle, 1e-12) << c.name;
    EXPECT_NEAR(state.wheelRatios[0], c.ratio, 1e-12) << c.name;
    EXPECT_EQ(state.brakeMode, c.brakeMode) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, ItemState,
    ::testing::Values(RampCase{"halfway at half the steering time", 1, 1.0, 0.2, 1.5, 0.3, 0.6},
                      RampCase{"halfway through the brake lag", 1, 1.0, 0.2, 1.1, 0.22, 0.35},
                      RampCase{"before the start, the previous values", 1, 1.0, 0.2, 0.5, 0.2, 0.1},
                      RampCase{"brake mode 0 applies the ratios at once", 0, 1.0, 0.2, 1.05, 0.21, 0.6},
                      RampCase{"no steering time steers at once", 1, 0.0, 0.2, 1.1, 0.4, 0.35},
                      RampCase{"both ramps done", 1, 1.0, 0.2, 2.5, 0.4, 0.6}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
        // commas are replaced. The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The default steering time is 1 s, so after 0.25 s a quarter of 0.5 is reached, 0.125. A state in
// mid-ramp is a mixture of two items, so its start, duration and distance are unset.
TEST(ItemState, WithoutPreviousItemRampsFromZeroAndDuringARampHasNoTiming) {
    CarSeqItem item;
    item.start = 0;
    item.axleAngles[2] = 0.5;
    CarSeqItem state = item.StateAt(nullptr, 0.25);
    EXPECT_NEAR(state.axleAngles[2], 0.125, 1e-12);
    EXPECT_EQ(state.start, kSeqUnset);
    EXPECT_EQ(state.duration, kSeqUnset);
    EXPECT_EQ(state.distance, kSeqUnset);
}

TEST(ItemState, OnceBothRampsHaveRunItIsTheItemItself) {
    // The item lasts 3 s by time. At t = 4 it has run for 2 s, past both default ramps, and the
    // state then carries the item's own timing and hitch value.
    CarSeqItem item(3.0, true);
    item.start = 2;
    item.hitch = 1;
    CarSeqItem state = item.StateAt(nullptr, 4);
    EXPECT_EQ(state.start, 2);
    EXPECT_EQ(state.duration, 3);
    EXPECT_EQ(state.hitch, 1);
}

// A car rolling at 10 m/s on the flat plane, its sequence evaluated by the real step.
struct RollingCar {
    // `scene` has to be declared before `car`, since the initialiser of `car` calls AddCar on it.
    explicit RollingCar(double maxTime = 4.0) : scene(0.002, maxTime), car(scene.AddCar()) {
        car.SetInitialLinearVelocity({10, 0, 0});
    }
    CarScene scene;
    Car& car;
};

// The start is a result, not an input: it is unset until an evaluation works it out. The last item
// has no successor to end it, so its distance stays open.
TEST(SequenceTiming, AFreshCarHasOneItemThatStartsAtZeroOnceEvaluated) {
    RollingCar r(0.5);
    ASSERT_EQ(r.car.GetSeqCount(), 1);
    EXPECT_EQ(r.car.GetSeqItem(0)->start, kSeqUnset);
    r.scene.Evaluate();
    const CarSeqItem& item = *r.car.GetSeqItem(0);
    EXPECT_EQ(item.start, 0);
    EXPECT_EQ(item.byTime, 1);
    EXPECT_EQ(item.duration, kSeqUnset);
    EXPECT_EQ(item.distance, kSeqUnset) << "the last item's distance stays unset";
}

TEST(SequenceTiming, TimedItemsFollowOneAnotherAndRampTheSteering) {
    RollingCar r;
    r.car.SetSeqLength(0, 1, 1.0, 0);
    ASSERT_EQ(r.car.InsertSeqItem(1), 1);
    r.car.SetSeqLength(1, 1, 2.0, 0);
    // Items and axles are both counted from 0 here, so this steers the front axle in the second
    // item. Its ramp runs from 1.0 to 2.0 s and reaches half of 0.1 at 1.5 s.
    r.car.SetSeqAxleAngle(1, 0, 0.1);
    r.scene.Evaluate();
    EXPECT_NEAR(r.car.GetSeqItem(1)->start, 1.0, 1e-12);
    // Item 0 was not the last one: its distance is what the car covered in it.
    EXPECT_NEAR(r.car.GetSeqItem(0)->distance, r.car.GetState(1.0).distance - r.car.GetState(0).distance, 1e-9);
    CarSeqItem state;
    // Passing -1 as the index lets the time select the item; 1.5 s falls into item 1.
    ASSERT_TRUE(r.car.GetSeqState(-1, 1.5, &state));
    EXPECT_NEAR(state.axleAngles[0], 0.05, 1e-12);
    EXPECT_NEAR(r.car.GetSteering(1.5), 0.05, 2e-3) << "the wheels followed the ramp";
    // The ramp is over by 2.9 s, so this check can be far tighter than the one taken while the
    // angle still changes.
    EXPECT_NEAR(r.car.GetSteering(2.9), 0.1, 1e-9);
}

TEST(SequenceTiming, ADistanceItemEndsWhereItsDistanceIsCovered) {
    RollingCar r;
    r.car.SetSeqLength(0, 0, 0, 20);
    ASSERT_EQ(r.car.InsertSeqItem(1), 1);
    r.car.SetSeqLength(1, 1, 10, 0);
    r.scene.Evaluate();
    double start = r.car.GetSeqItem(1)->start;
    // The car covers about 0.02 m per step at 10 m/s, so the item can only end to within about a
    // step of the 20 m.
    EXPECT_NEAR(r.car.GetState(start).distance, 20, 0.05);
    EXPECT_NEAR(r.car.GetSeqItem(0)->duration, start, 1e-12);
}

TEST(SequenceTiming, ADistanceItemNotCoveredRunsToTheEndAndLaterItemsNeverStart) {
    RollingCar r(2.0);
    r.car.SetSeqLength(0, 0, 0, 1000);
    ASSERT_EQ(r.car.InsertSeqItem(1), 1);
    r.scene.Evaluate();
    // At 10 m/s the car covers about 20 of the 1000 m. The item is then closed one step after the
    // maximum time, at 2.002 s, and the next item's start is put there too.
    double tEnd = 2.0 + 0.002;
    EXPECT_NEAR(r.car.GetSeqItem(0)->duration, tEnd, 1e-12);
    EXPECT_NEAR(r.car.GetSeqItem(1)->start, tEnd, 1e-12);
    EXPECT_EQ(r.car.GetSeqIdFromTime(1.9), 0);
}

TEST(SequenceTiming, AReleasedHitchStaysReleasedThroughLaterItems) {
    RollingCar r(3.0);
    r.car.SetSeqLength(0, 1, 0.5, 0);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(r.car.InsertSeqItem(i), i);
        r.car.SetSeqLength(i, 1, 0.5, 0);
    }
    // Items last 0.5 s each, so item 2 runs from 1.0 to 1.5 s and item 3 follows without a release
    // of its own. The three checks fall into items 1, 2 and 3.
    r.car.SetSeqHitch(2, 1);
    r.scene.simulation->Reset(0);
    // IsHitchReleased takes no time and tells the present state, so the run is stepped by hand.
    // The helper only goes forward and must be called with rising times.
    auto releasedAt = [&](double t) {
        while (r.scene.simulation->GetTime() < t - 1e-9) r.scene.simulation->Step();
        return r.car.IsHitchReleased();
    };
    EXPECT_FALSE(releasedAt(0.8));
    EXPECT_TRUE(releasedAt(1.2)) << "item 2 releases the hitch";
    EXPECT_TRUE(releasedAt(1.8)) << "item 3 keeps it released";
}

// With one item, 1 is the only index for an insertion: 0 would displace the first item and 2 would
// leave a gap. An inserted item has length 0 until it is given one.
TEST(SequenceEdits, ItemZeroStaysAndIndicesOutsideAreRefused) {
    RollingCar r;
    EXPECT_FALSE(r.car.RemoveSeqItem(0));
    EXPECT_EQ(r.car.InsertSeqItem(0), -1);
    EXPECT_EQ(r.car.InsertSeqItem(2), -1);
    EXPECT_EQ(r.car.AddSeqItem(1.0), -1) << "item 0 has not started yet";
    EXPECT_EQ(r.car.InsertSeqItem(1), 1);
    EXPECT_EQ(r.car.GetSeqItem(1)->duration, 0);
    EXPECT_TRUE(r.car.RemoveSeqItem(1));
    EXPECT_EQ(r.car.GetSeqCount(), 1);
}

TEST(SequenceEdits, SplittingAnItemSharesItsLengthAndKeepsItsState) {
    RollingCar r;
    r.car.SetSeqLength(0, 1, 3.0, 0);
    r.car.SetSeqAxleAngle(0, 1, 0.3);
    // Splitting looks for the item running at the given time, so the starts have to be evaluated
    // first; before that AddSeqItem returns -1.
    r.scene.Evaluate();
    // The cut at 0.5 s divides 3.0 into 0.5 and 2.5. The new item takes the angle reached by then,
    // 0.5 x 0.3 = 0.15, as its target.
    ASSERT_EQ(r.car.AddSeqItem(0.5), 1);
    const CarSeqItem& first = *r.car.GetSeqItem(0);
    const CarSeqItem& added = *r.car.GetSeqItem(1);
    EXPECT_NEAR(first.duration, 0.5, 1e-12);
    EXPECT_NEAR(added.start, 0.5, 1e-12);
    EXPECT_NEAR(added.duration, 2.5, 1e-12);
    EXPECT_NEAR(added.axleAngles[1], 0.15, 1e-12) << "the state halfway through the first item's ramp";
}

// Negative ramp times would make the ramp share negative and steer away from the target; a negative
// length would start later items before earlier ones.
TEST(SequenceEdits, RampTimesAndLengthsAreStoredAtLeastZero) {
    RollingCar r;
    r.car.SetSeqSteeringTime(0, -1);
    r.car.SetSeqBrakeLag(0, -0.5);
    r.car.SetSeqLength(0, 0, -2, -20);
    const CarSeqItem& item = *r.car.GetSeqItem(0);
    EXPECT_EQ(item.steeringTime, 0);
    EXPECT_EQ(item.brakeLag, 0);
    EXPECT_EQ(item.duration, 0);
    EXPECT_EQ(item.distance, 0);
}

TEST(SequencePoints, ItemsComeFirstThenTheKinematicSegments) {
    RollingCar r;
    ASSERT_EQ(r.car.InsertSeqItem(1), 1);
    r.car.SetSeqLength(0, 0, 0, 5);
    // The acceleration makes item 1 a braking one, so its point reports the brake lag of 0.3. Item
    // 0 does not brake and reports 0.
    r.car.SetSeqAcceleration(1, 5.0);
    r.car.SetSeqBrakeLag(1, 0.3);
    ASSERT_EQ(r.car.InitKinSequence(), 1);
    EXPECT_EQ(r.car.GetKinPointCount(false), 2);
    // The `true` count adds two points for the single kinematic segment, and their indices
    // continue after those of the items.
    EXPECT_EQ(r.car.GetKinPointCount(true), 2 + 2);
    int type = -1;
    r.car.GetKinPointTime(0, &type);
    EXPECT_EQ(type, 1);
    r.car.GetKinPointTime(1, &type);
    EXPECT_EQ(type, 3) << "after a by-distance item";
    EXPECT_EQ(r.car.GetKinPointValue(0), 0) << "item 0 does not brake";
    EXPECT_EQ(r.car.GetKinPointValue(1), 0.3);
    r.car.GetKinPointTime(2, &type);
    EXPECT_EQ(type, 2) << "the first segment has a duration";
    // An index past the last point gives an unset time and also writes 0 as the type, so nothing
    // from the previous call remains.
    EXPECT_EQ(r.car.GetKinPointTime(9, &type), kSeqUnset);
    EXPECT_EQ(type, 0);
}

struct LimitCase {
    double current, target, maxChange, maxAngle, expected;
};
class TrackLimits : public ::testing::TestWithParam<LimitCase> {};

// The change is limited first and the angle last. From -0.5 one step leads to -0.5034907, which
// the angle limit pulls back to -0.4363323, even though that is more than one permitted change.
// Negative limits act as 0: the angle then stays at 0.1 in one case and becomes 0 in the other.
TEST_P(TrackLimits, ChangeAndAngleStayWithinTheTracksLimits) {
    const LimitCase& c = GetParam();
    EXPECT_NEAR(LimitTrackSteering(c.current, c.target, c.maxChange, c.maxAngle), c.expected, 1e-15);
}

// 40 deg/s at a 5 ms step is 0.0034907 rad per step; 25 deg is 0.4363323 rad.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackLimits,
    ::testing::Values(LimitCase{0, 0.001, 0.0034907, 0.4363323, 0.001},
                      LimitCase{0, 0.2, 0.0034907, 0.4363323, 0.0034907},
                      LimitCase{0, -0.2, 0.0034907, 0.4363323, -0.0034907},
                      LimitCase{0.434, 0.6, 0.0034907, 0.4363323, 0.4363323},
                      LimitCase{-0.5, -0.6, 0.0034907, 0.4363323, -0.4363323},
                      LimitCase{0.1, 0.3, -1, 0.4363323, 0.1}, LimitCase{0.1, 0.3, 1, -1, 0}));

}  // namespace
