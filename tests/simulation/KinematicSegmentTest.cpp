// Kinematic pre-impact sequence: the backward build against the constant-acceleration laws, the bounds,
// the lag phase, curves, heights and orientations of the laid path, and the body's sequence operations.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>

#include "geometry/ArrayStorage.h"
#include "geometry/Vector2.h"
#include "geometry/VectorMath.h"
#include "simulation/Body.h"
#include "simulation/KinematicSegment.h"
#include "support/GeometryExpect.h"
#include "support/TestClock.h"

namespace {

using Segments = Array<KinematicSegment>;

// Upper speed bound the braking tests expect from Build: 200 km/h in m/s, about 55.56. Expected
// values below are worked out from it, so it has to match the bound the built segments stop at.
constexpr double kMaxSpeed = 200 / 3.6;

// ASSERT_TRUE needs a function returning void, and on a failed append it ends only this helper.
// The calling test then goes on with a shorter list.
void Fill(Segments& segments, std::initializer_list<KinematicSegment> list) {
    for (const KinematicSegment& segment : list) ASSERT_TRUE(segments.Append(segment));
}

// Gathers the values Build works out, so that one division by a zero acceleration or a zero speed
// shows up whichever field it lands in.
bool AllFinite(const KinematicSegment& k) {
    const double values[] = {k.startTime, k.startSpeed,  k.startDistance,   k.endTime,
                             k.endSpeed,  k.endDistance, k.duration,        k.speedChange,
                             k.distance,  k.lagTime,     k.accelerationTime};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Drops z, so that circle and heading checks work on the ground plane whatever the height does.
Vector2 Plan(const Vector3& v) {
    return {v.x, v.y};
}

// The yaw of the body's x axis.
double Yaw(const Quaternion& q) {
    // The result lies between -pi and pi, so a difference of two yaws has to go through WrapAngle
    // before it is compared.
    Vector3 x = Quaternion::Rotate(q, Vector3::UnitX());
    return std::atan2(x.y, x.x);
}

// The signed angle that turns a onto b, counter-clockwise positive.
double TurnAngle(const Vector2& a, const Vector2& b) {
    // Cross and dot both scale with the lengths of a and b, so atan2 needs no unit vectors. From
    // (1, 0) to (0, 1) the cross is 1 and the dot 0, which gives +pi/2.
    return std::atan2(Vector2::Cross(a, b), Vector2::Dot(a, b));
}

// The centre of the circle through three points.
Vector2 Circumcentre(const Vector2& a, const Vector2& b, const Vector2& c) {
    // d is four times the signed area of the triangle, so it is zero for three points on a line
    // and the points must come from a real curve. For (1, 0), (0, 1), (-1, 0) it is 4, and both
    // numerators are 0: the centre is the origin.
    double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
            (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

// Reports a missing sample with EXPECT, because ASSERT cannot be used in a function that returns a
// value, and falls back to a default sample so that the empty optional is never read.
KinematicSample At(const Segments& segments, double t) {
    auto sample = KinematicSegment::Evaluate(segments, t);
    EXPECT_TRUE(sample.has_value()) << "t = " << t;
    return sample.value_or(KinematicSample{});
}

// ---- Speeding up and braking given by distance ---------------------------------------------------------

struct ByDistanceCase {
    int type;
    // c is signed: negative for braking, positive for speeding up. The distance covers the full
    // acceleration only; the path of the lag phase comes on top of it.
    double endSpeed, c, distance, lag;
};

// GoogleTest finds this overload by argument type and uses it to describe the case in a failure
// message; without it the struct is printed as raw bytes.
void PrintTo(const ByDistanceCase& p, std::ostream* os) {
    *os << "type " << p.type << ", v1 " << p.endSpeed << ", c " << p.c << ", D " << p.distance << ", lag "
        << p.lag;
}

class AcceleratedByDistance : public ::testing::TestWithParam<ByDistanceCase> {};

// Over the full acceleration v1^2 = v^2 + 2 c d; in the lag phase the acceleration counts with half its
// value, so the same law holds there with c / 2.
TEST_P(AcceleratedByDistance, FollowsTheConstantAccelerationLaws) {
    // The names bind by position in the struct. Four of the five fields are doubles, so reordering
    // them would swap values here without a compile error.
    auto [type, v1, c, d, lag] = GetParam();
    Segments segments;
    Fill(segments, {KinematicSegment(type, kKinLengthByDistance, d, c, lag)});
    // Build gets the speed at the impact and works backwards from time 0 and distance 0, so start
    // times and start distances come out negative or zero.
    KinematicSegment::Build(segments, v1);

    // Speed where the full acceleration begins. For v1 = 10, c = -7.9 and d = 10 it is sqrt(100 +
    // 158) = 16.06 m/s.
    double vFull = std::sqrt(v1 * v1 - 2 * c * d);
    // The lag phase lies before the full acceleration and changes the speed by c / 2 times the
    // lag. With a lag of 0.2 s the example starts at 16.06 + 0.79 = 16.85 m/s.
    double v0 = vFull - 0.5 * c * lag;
    // The same law with c / 2 in place of c, so the factor 2 cancels. In the example (258 - 284) /
    // -7.9 gives 3.29 m, which is the mean speed of 16.46 m/s over 0.2 s.
    double lagDistance = (vFull * vFull - v0 * v0) / c;
    double fullTime = (v1 - vFull) / c;
    const KinematicSegment& k = segments[0];
    EXPECT_NEAR(k.startSpeed, v0, 1e-9);
    EXPECT_NEAR(k.startTime, -(fullTime + lag), 1e-9);
    // The lag distance is added to d rather than taken out of it: the example starts 13.29 m
    // before the impact, not 10 m.
    EXPECT_NEAR(k.startDistance, -(d + lagDistance), 1e-9);
    EXPECT_NEAR(k.speedChange, v1 - v0, 1e-9);
    EXPECT_DOUBLE_EQ(k.endSpeed, v1);
    EXPECT_DOUBLE_EQ(k.lagTime, lag);

    // The speed and path read back where the full acceleration begins and at points inside it.
    for (double t : {-fullTime, -0.7 * fullTime, -0.2 * fullTime, 0.0}) {
        KinematicSample at = At(segments, t);
        // The path coordinate is negative before the impact, so its negation is the distance still
        // to go to the end speed.
        double covered = -at.distance;
        // The tolerance grows with the square of the speed because squared speeds are compared;
        // the 1 keeps it above zero for the case that ends at a standstill.
        EXPECT_NEAR(v1 * v1, at.speed * at.speed + 2 * c * covered, 1e-9 * (1 + v1 * v1)) << "t = " << t;
        EXPECT_NEAR(at.speed, v1 + c * t, 1e-9) << "t = " << t;
    }
    KinematicSample start = At(segments, k.startTime);
    EXPECT_NEAR(start.speed, v0, 1e-9);
    EXPECT_NEAR(start.distance, k.startDistance, 1e-9);
}

// In these cases the start speed stays between 0 and the maximum speed, so the laws hold without
// the bounds cutting in; the bounds have their own tests below. A lag of zero and an end speed of
// zero are both included.
INSTANTIATE_TEST_SUITE_P(Cases, AcceleratedByDistance,
                         ::testing::Values(ByDistanceCase{kKinBraking, 10, -7.9, 10, 0},
                                           ByDistanceCase{kKinBraking, 10, -7.9, 10, 0.2},
                                           ByDistanceCase{kKinBraking, 0, -7, 20, 0.3},
                                           ByDistanceCase{kKinBraking, 25, -4, 40, 0.5},
                                           ByDistanceCase{kKinBraking, 13.9, -9.81 * 0.8, 35, 0.15},
                                           ByDistanceCase{kKinSpeedingUp, 20, 3, 30, 0.2},
                                           ByDistanceCase{kKinSpeedingUp, 15, 2, 10, 0}));

// ---- Speeding up and braking given by duration ---------------------------------------------------------

struct ByDurationCase {
    int type;
    // The duration counts the full acceleration only, so the segment lasts duration plus lag.
    double endSpeed, c, duration, lag;
};

void PrintTo(const ByDurationCase& p, std::ostream* os) {
    *os << "type " << p.type << ", v1 " << p.endSpeed << ", c " << p.c << ", T " << p.duration << ", lag "
        << p.lag;
}

class AcceleratedByDuration : public ::testing::TestWithParam<ByDurationCase> {};

TEST_P(AcceleratedByDuration, AcceleratesForTheWholeDurationAfterTheLag) {
    auto [type, v1, c, duration, lag] = GetParam();
    Segments segments;
    Fill(segments, {KinematicSegment(type, kKinLengthByDuration, duration, c, lag)});
    KinematicSegment::Build(segments, v1);

    // With the duration given, the speed follows directly without a root: 10 + 7.9 x 1.2 = 19.48
    // m/s in the first case, and 20.27 m/s with the lag phase before it.
    double vFull = v1 - c * duration;
    double v0 = vFull - 0.5 * c * lag;
    // From the difference of the squared speeds; for the first case 17.69 m, which equals the mean
    // speed of 14.74 m/s over 1.2 s.
    double fullDistance = (v1 * v1 - vFull * vFull) / (2 * c);
    double lagDistance = (vFull * vFull - v0 * v0) / c;
    const KinematicSegment& k = segments[0];
    EXPECT_NEAR(k.startSpeed, v0, 1e-9);
    EXPECT_NEAR(k.startTime, -(duration + lag), 1e-12);
    // Build fills in the distance although the segment was given by its duration. Like the input
    // distance, it leaves the lag phase out, while startDistance includes it.
    EXPECT_NEAR(k.distance, fullDistance, 1e-9);
    EXPECT_NEAR(k.startDistance, -(fullDistance + lagDistance), 1e-9);
    EXPECT_NEAR(k.accelerationTime, duration, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceleratedByDuration,
                         ::testing::Values(ByDurationCase{kKinBraking, 10, -7.9, 1.2, 0.2},
                                           ByDurationCase{kKinBraking, 0, -6.5, 2, 0},
                                           ByDurationCase{kKinSpeedingUp, 14, 2.5, 3, 0.3}));

// ---- Speeding up and braking given by a speed change ---------------------------------------------------

struct BySpeedChangeCase {
    int type;
    // The speed change is end speed minus start speed, so it carries the sign of c: -5 for braking
    // from 15 to 10 m/s. Unlike distance and duration, it includes what the lag phase contributes.
    double endSpeed, c, speedChange, lag;
};

void PrintTo(const BySpeedChangeCase& p, std::ostream* os) {
    *os << "type " << p.type << ", v1 " << p.endSpeed << ", c " << p.c << ", dv " << p.speedChange << ", lag "
        << p.lag;
}

class AcceleratedBySpeedChange : public ::testing::TestWithParam<BySpeedChangeCase> {};

// A change smaller than the lag phase alone would make happens within a shortened lag phase, and the
// segment still ends on its end speed.
TEST_P(AcceleratedBySpeedChange, ChangesTheSpeedByTheAmountAsked) {
    auto [type, v1, c, dv, lag] = GetParam();
    Segments segments;
    Fill(segments, {KinematicSegment(type, kKinLengthBySpeedChange, dv, c, lag)});
    KinematicSegment::Build(segments, v1);

    // Within the lag the speed changes by c / 2 times the time, so dv is used up after 2 dv / c.
    // For dv = -0.5 and c = -7.9 that is 0.127 s, shorter than the lag of 0.2 s. dv and c have the
    // same sign, which keeps the quotient positive.
    double lagUsed = std::min(lag, 2 * dv / c);
    double v0 = v1 - dv;
    // Built forwards from v0 this time. When the lag is cut short this equals v1, and the full
    // acceleration has neither time nor distance left.
    double vFull = v0 + 0.5 * c * lagUsed;
    double fullTime = (v1 - vFull) / c;
    double fullDistance = (v1 * v1 - vFull * vFull) / (2 * c);
    double lagDistance = (vFull * vFull - v0 * v0) / c;
    const KinematicSegment& k = segments[0];
    EXPECT_NEAR(k.startSpeed, v0, 1e-12);
    EXPECT_NEAR(k.lagTime, lagUsed, 1e-12);
    // If the whole lag were used for a small change, the speed would overshoot v1 and the
    // remaining time would come out negative.
    EXPECT_GE(k.accelerationTime, 0);
    EXPECT_NEAR(k.startTime, -(fullTime + lagUsed), 1e-12);
    EXPECT_NEAR(k.startDistance, -(fullDistance + lagDistance), 1e-9);
    EXPECT_NEAR(At(segments, 0).speed, v1, 1e-12);
    EXPECT_NEAR(At(segments, k.startTime).speed, v0, 1e-12);
}

// The second and the last case ask for less than the lag phase alone would give, so they run the
// shortened lag; the other three use the lag in full.
INSTANTIATE_TEST_SUITE_P(Cases, AcceleratedBySpeedChange,
                         ::testing::Values(BySpeedChangeCase{kKinBraking, 10, -7.9, -5, 0.2},
                                           BySpeedChangeCase{kKinBraking, 10, -7.9, -0.5, 0.2},
                                           BySpeedChangeCase{kKinBraking, 0, -6, -12, 0.4},
                                           BySpeedChangeCase{kKinSpeedingUp, 5, 3, 4, 0.2},
                                           BySpeedChangeCase{kKinSpeedingUp, 5, 3, 0.2, 0.2}));

// A gain in speed on a braking segment, or a loss on a speeding-up one, is replaced by 0 in the
// segment itself. Both segments then collapse onto the impact state, hence the exact comparisons.
TEST(KinematicSegmentBuild, SpeedChangeAgainstTheSegmentsSenseBecomesNoChange) {
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthBySpeedChange, 3, -7.9, 0.2),
                    KinematicSegment(kKinSpeedingUp, kKinLengthBySpeedChange, -3, 2, 0.2)});
    KinematicSegment::Build(segments, 10);
    for (const KinematicSegment& k : segments) {
        EXPECT_EQ(k.speedChange, 0);
        EXPECT_EQ(k.startTime, 0);
        EXPECT_EQ(k.startSpeed, 10);
        EXPECT_EQ(k.startDistance, 0);
    }
}

// ---- Bounds and the lag phase
// ------------------------------------------------------------------------------

// Going backwards a speeding-up segment cannot fall below its minimum speed: the body starts there,
// speeds up to the end speed and covers the rest of the distance at the end speed.
TEST(KinematicSegmentBuild, SpeedingUpFromTheMinimumSpeedCruisesForTheRest) {
    // With these numbers v1^2 - 2 c d is 100 - 600, which has no real root: no start speed would
    // need the whole 100 m for speeding up.
    const double v1 = 10, c = 3, d = 100, lag = 0.2;
    Segments segments;
    Fill(segments, {KinematicSegment(kKinSpeedingUp, kKinLengthByDistance, d, c, lag)});
    KinematicSegment::Build(segments, v1);

    // The lag phase starts from rest and reaches 0.3 m/s. Speeding up to 10 m/s then takes 3.23 s
    // and 16.65 m, which leaves 83.35 m, or 8.34 s, at the end speed.
    double vFull = 0.5 * c * lag;
    double fullTime = (v1 - vFull) / c;
    double fullDistance = (v1 * v1 - vFull * vFull) / (2 * c);
    double cruiseTime = (d - fullDistance) / v1;
    const KinematicSegment& k = segments[0];
    EXPECT_EQ(k.startSpeed, 0);
    EXPECT_NEAR(k.startTime, -(lag + fullTime + cruiseTime), 1e-9);
    // The 100 m hold the full acceleration and the cruise; the path of the lag phase, vFull^2 / c
    // = 0.03 m, comes in front of them.
    EXPECT_NEAR(k.startDistance, -(d + vFull * vFull / c), 1e-9);
    // The cruise lies next to the impact, after the speeding up, so half the cruise time back the
    // body still has its end speed.
    EXPECT_NEAR(At(segments, -0.5 * cruiseTime).speed, v1, 1e-12);
    EXPECT_NEAR(At(segments, k.startTime + lag + 0.5 * fullTime).speed, vFull + c * 0.5 * fullTime, 1e-9);
}

TEST(KinematicSegmentBuild, BrakingFromTheMaximumSpeedCruisesAtTheEndSpeed) {
    // Braking over the whole 500 m would need a start speed of sqrt(100 + 7900) = 89.4 m/s, well
    // above the maximum.
    const double v1 = 10, c = -7.9, d = 500, lag = 0.2;
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthByDistance, d, c, lag)});
    KinematicSegment::Build(segments, v1);

    // Seen forwards: from 55.56 m/s the lag phase leaves 54.77 m/s, full braking to 10 m/s takes
    // 5.67 s and 183.5 m, and the remaining 316.5 m are driven at 10 m/s in 31.65 s.
    double vFull = kMaxSpeed + 0.5 * c * lag;
    double fullTime = (v1 - vFull) / c;
    double fullDistance = (v1 * v1 - vFull * vFull) / (2 * c);
    double lagDistance = (vFull * vFull - kMaxSpeed * kMaxSpeed) / c;
    double cruiseTime = (d - fullDistance) / v1;
    const KinematicSegment& k = segments[0];
    EXPECT_NEAR(k.startSpeed, kMaxSpeed, 1e-12);
    EXPECT_NEAR(k.startTime, -(lag + fullTime + cruiseTime), 1e-9);
    EXPECT_NEAR(k.startDistance, -(d + lagDistance), 1e-9);
}

// At an end speed of 0 the distance beyond what the deceleration from the maximum speed covers cannot be
// driven; the path still meets the end of the segment.
TEST(KinematicSegmentBuild, BrakingToAStopFromTheMaximumSpeedKeepsThePathContinuous) {
    // The cruise that normally fills the rest of the distance would divide by an end speed of
    // zero. The standstill marker behind the braking also makes it a segment that is not the last
    // one.
    const double c = -7.9, lag = 0.2;
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthByDistance, 500, c, lag),
                    KinematicSegment(kKinStandstill, kKinLengthByDuration, 0, 0, 0)});
    KinematicSegment::Build(segments, 0);

    double vFull = kMaxSpeed + 0.5 * c * lag;
    // Only 11.03 m of lag phase and 189.8 m of full braking can be driven, about 201 m of the 500
    // m asked.
    double covered = (vFull * vFull - kMaxSpeed * kMaxSpeed) / c + vFull * vFull / (-2 * c);
    const KinematicSegment& k = segments[0];
    EXPECT_NEAR(k.startDistance, -covered, 1e-9);
    EXPECT_NEAR(k.startTime, -(lag + vFull / -c), 1e-9);
    EXPECT_NEAR(k.endDistance, 0, 1e-12);
    KinematicSample end = k.MotionAt(k.endTime);
    // Evaluating the motion at the segment's end must land on the stored end distance. If the
    // distance that cannot be driven were still counted in the start distance, the path would jump
    // here.
    EXPECT_NEAR(end.distance, k.endDistance, 1e-9);
    EXPECT_NEAR(end.speed, 0, 1e-12);
}

// Already at the bound, the body cannot have been faster before, so neither a lag nor a braking
// phase fits. The 100 m are driven at 55.56 m/s in 1.8 s.
TEST(KinematicSegmentBuild, BrakingThatEndsAtTheMaximumSpeedUsesNoLagAndKeepsTheSpeed) {
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthByDistance, 100, -7.9, 0.2)});
    KinematicSegment::Build(segments, kMaxSpeed);
    const KinematicSegment& k = segments[0];
    EXPECT_EQ(k.lagTime, 0);
    EXPECT_EQ(k.accelerationTime, 0);
    EXPECT_EQ(k.startSpeed, kMaxSpeed);
    EXPECT_NEAR(k.startTime, -100 / kMaxSpeed, 1e-12);
    EXPECT_NEAR(k.startDistance, -100, 1e-12);
}

// The lag phase ends early when the build-up alone reaches the bound.
TEST(KinematicSegmentBuild, LagPhaseStopsAtTheBound) {
    // There is only 0.56 m/s of room up to the maximum speed, less than the 0.79 m/s a full lag of
    // 0.2 s would add.
    const double v1 = 55, c = -7.9;
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthByDuration, 0.5, c, 0.2)});
    KinematicSegment::Build(segments, v1);
    const KinematicSegment& k = segments[0];
    // Time for half the deceleration to cover that room: 2 x 0.556 / 7.9 = 0.141 s.
    double lagUsed = 2 * (kMaxSpeed - v1) / -c;
    EXPECT_NEAR(k.lagTime, lagUsed, 1e-12);
    EXPECT_NEAR(k.startSpeed, kMaxSpeed, 1e-12);
    // The lag phase takes all the room, so nothing is left for the full deceleration. The 0.5 s
    // asked for are kept and driven at the end speed, as the start time and distance below show.
    EXPECT_EQ(k.accelerationTime, 0);
    EXPECT_NEAR(k.startTime, -(0.5 + lagUsed), 1e-12);
    EXPECT_NEAR(k.startDistance, -(0.5 * v1 + (kMaxSpeed * kMaxSpeed - v1 * v1) / -c), 1e-9);
}

// ---- Constant speed, standstill and zero acceleration ---------------------------------------------------

struct ConstantCase {
    int type, kind;
    // The unit of value depends on the kind: seconds for a duration, metres for a distance, m/s
    // for a speed change.
    double value, acceleration, endSpeed;
    double startTime, startDistance;  // expected
};

void PrintTo(const ConstantCase& p, std::ostream* os) {
    *os << "type " << p.type << ", kind " << p.kind << ", value " << p.value << ", c " << p.acceleration
        << ", v1 " << p.endSpeed;
}

class ConstantSpeed : public ::testing::TestWithParam<ConstantCase> {};

// Zero acceleration in a speeding-up or braking segment behaves as constant speed; a speed change it
// can never reach gives a segment of no length.
TEST_P(ConstantSpeed, KeepsTheEndSpeedOverItsLength) {
    ConstantCase p = GetParam();
    Segments segments;
    // A lag of 0.2 s is passed in each case and has to be ignored, since a segment without
    // acceleration has nothing to build up.
    Fill(segments, {KinematicSegment(p.type, p.kind, p.value, p.acceleration, 0.2)});
    KinematicSegment::Build(segments, p.endSpeed);
    const KinematicSegment& k = segments[0];
    // Dividing a distance by a zero speed, or a speed change by a zero acceleration, would leave
    // an infinity or a NaN in one of the fields.
    EXPECT_TRUE(AllFinite(k));
    EXPECT_NEAR(k.startTime, p.startTime, 1e-12);
    EXPECT_NEAR(k.startDistance, p.startDistance, 1e-12);
    EXPECT_EQ(k.startSpeed, p.endSpeed);
    EXPECT_EQ(k.lagTime, 0);
    EXPECT_EQ(k.accelerationTime, 0);
    // One second before the segment, its middle and the impact. The first time shows that the body
    // comes in at the same speed from before the sequence.
    for (double t : {p.startTime - 1, 0.5 * p.startTime, 0.0}) {
        KinematicSample at = At(segments, t);
        EXPECT_EQ(at.speed, p.endSpeed);
        EXPECT_NEAR(at.distance, t * p.endSpeed, 1e-12);
    }
}

// At 12 m/s, 1.5 s give 18 m and 30 m take 2.5 s. The third case has a distance but no speed to
// cover it, so it shrinks to no length, as do the two cases that ask for a speed change.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantSpeed,
    ::testing::Values(ConstantCase{kKinConstantSpeed, kKinLengthByDuration, 1.5, 0, 12, -1.5, -18},
                      ConstantCase{1, kKinLengthByDistance, 30, 0, 12, -2.5, -30},
                      ConstantCase{kKinConstantSpeed, kKinLengthByDistance, 30, 0, 0, 0, 0},
                      ConstantCase{kKinBraking, kKinLengthByDuration, 2, 0, 10, -2, -20},
                      ConstantCase{kKinBraking, kKinLengthByDistance, 30, 0, 10, -3, -30},
                      ConstantCase{kKinBraking, kKinLengthBySpeedChange, -5, 0, 10, 0, 0},
                      ConstantCase{kKinSpeedingUp, kKinLengthByDuration, 2, 0, 10, -2, -20},
                      ConstantCase{kKinSpeedingUp, kKinLengthByDistance, 30, 0, 10, -3, -30},
                      ConstantCase{kKinSpeedingUp, kKinLengthBySpeedChange, 5, 0, 10, 0, 0}));

// Unlike a change against the segment's sense, a change that only lacks an acceleration stays
// stored while the segment has no length. Once an acceleration is set, the next Build uses it: 10
// + 5 = 15 m/s.
TEST(KinematicSegmentBuild, ZeroAccelerationKeepsTheHostsSpeedChange) {
    Segments segments;
    Fill(segments, {KinematicSegment(kKinBraking, kKinLengthBySpeedChange, -5, 0, 0.2)});
    KinematicSegment::Build(segments, 10);
    EXPECT_EQ(segments[0].speedChange, -5);
    segments[0].acceleration = -5;
    KinematicSegment::Build(segments, 10);
    EXPECT_NEAR(segments[0].startSpeed, 15, 1e-12);
}

// The marker is given a distance, an acceleration and a lag, and all three must be without effect.
// Only the two constant seconds on either side count: 2 s at 8 m/s make 16 m.
TEST(KinematicSegmentBuild, StandstillMarkerAddsNoLength) {
    Segments segments;
    Fill(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDuration, 1, 0, 0),
                    KinematicSegment(kKinStandstill, kKinLengthByDistance, 50, -7, 0.2),
                    KinematicSegment(kKinConstantSpeed, kKinLengthByDuration, 1, 0, 0)});
    KinematicSegment::Build(segments, 8);
    EXPECT_EQ(segments[1].startTime, segments[1].endTime);
    EXPECT_EQ(segments[1].startDistance, segments[1].endDistance);
    EXPECT_EQ(segments[1].distance, 0);
    EXPECT_NEAR(segments[0].startTime, -2, 1e-12);
    EXPECT_NEAR(segments[0].startDistance, -16, 1e-12);
}

// ---- A whole sequence ------------------------------------------------------------------------------------

// Every kind of segment in one sequence, lags and bounds included.
void FillMixed(Segments& segments) {
    // Segments are listed in driving order, so the last one ends at the impact and Build reaches
    // it first. With an end speed of 9 m/s, brakeLast begins its full braking at sqrt(81 + 96) =
    // 13.3 m/s and its lag phase at 14.1 m/s, which becomes the end speed of the segment before
    // it.
    KinematicSegment cruiseFast(kKinConstantSpeed, kKinLengthByDistance, 25, 0, 0.2);
    KinematicSegment brakeHard(kKinBraking, kKinLengthByDistance, 18, -7.5, 0.3);
    KinematicSegment speedUp(kKinSpeedingUp, kKinLengthByDuration, 1.1, 2.4, 0.2);
    KinematicSegment brakeSoft(kKinBraking, kKinLengthBySpeedChange, -4, -3, 0.25);
    KinematicSegment mark(kKinStandstill, kKinLengthByDuration, 0, 0, 0);
    KinematicSegment reaction(kKinConstantSpeed, kKinLengthByDuration, 0.8, 0, 0.2);
    KinematicSegment brakeLast(kKinBraking, kKinLengthByDistance, 6, -8, 0.2);
    Fill(segments, {cruiseFast, brakeHard, speedUp, brakeSoft, mark, reaction, brakeLast});
}

TEST(KinematicSequence, EndsAtTheImpactWithTheEndSpeed) {
    Segments segments;
    FillMixed(segments);
    KinematicSegment::Build(segments, 9);
    KinematicSample impact = At(segments, 0);
    EXPECT_EQ(impact.speed, 9);
    EXPECT_NEAR(impact.distance, 0, 1e-12);
    // Times count back from the impact, so the last segment ends at exactly 0 whatever the lengths
    // are.
    EXPECT_EQ(segments[segments.Count() - 1].endTime, 0);
}

TEST(KinematicSequence, SegmentsMeetWithoutJumps) {
    Segments segments;
    FillMixed(segments);
    KinematicSegment::Build(segments, 9);
    for (int i = 0; i + 1 < segments.Count(); ++i) {
        const KinematicSegment& k = segments[i];
        const KinematicSegment& next = segments[i + 1];
        // Neighbours have to share the very same numbers at their border, hence the exact
        // comparisons. The motion evaluated at the segment's end may differ from them by rounding.
        EXPECT_EQ(k.endTime, next.startTime);
        EXPECT_EQ(k.endSpeed, next.startSpeed);
        EXPECT_EQ(k.endDistance, next.startDistance);
        EXPECT_LE(k.startTime, k.endTime);
        KinematicSample end = k.MotionAt(k.endTime);
        EXPECT_NEAR(end.speed, k.endSpeed, 1e-9) << "segment " << i;
        EXPECT_NEAR(end.distance, k.endDistance, 1e-9) << "segment " << i;
    }
}

// Speed is continuous, and the path coordinate is its integral: over each small step the change of s
// matches the trapezoid of the speeds to within the step's curvature error.
TEST(KinematicSequence, PathCoordinateIsTheIntegralOfTheSpeed) {
    Segments segments;
    FillMixed(segments);
    KinematicSegment::Build(segments, 9);
    // The strongest acceleration in FillMixed is the 8 m/s^2 of its last braking. A larger one
    // added there needs a larger limit here.
    const double dt = 1e-3, maxAcceleration = 8;
    // Starts half a second early, so that the passage from the lead-in to the first segment is
    // checked as well.
    double t = segments[0].startTime - 0.5;
    KinematicSample previous = At(segments, t);
    for (t += dt; t <= 0; t += dt) {
        KinematicSample now = At(segments, t);
        EXPECT_LE(std::fabs(now.speed - previous.speed), maxAcceleration * dt + 1e-9) << "t = " << t;
        double trapezoid = 0.5 * (now.speed + previous.speed) * dt;
        // The trapezoid is exact while the acceleration is constant; only a step that contains a
        // change of acceleration deviates. The bound is 8e-6 m per step.
        EXPECT_NEAR(now.distance - previous.distance, trapezoid, maxAcceleration * dt * dt) << "t = " << t;
        previous = now;
    }
}

// Before its first segment the body keeps that segment's start speed, so two seconds earlier it is
// two start speeds further back.
TEST(KinematicSequence, StartsBeforeTheWholeSequenceAtItsStartSpeed) {
    Segments segments;
    FillMixed(segments);
    KinematicSegment::Build(segments, 9);
    const KinematicSegment& first = segments[0];
    KinematicSample before = At(segments, first.startTime - 2);
    EXPECT_EQ(before.speed, first.startSpeed);
    EXPECT_NEAR(before.distance, first.startDistance - 2 * first.startSpeed, 1e-9);
}

// An empty sequence has no motion to give. The impact itself still belongs to the sequence, any
// later time does not, and a NaN must not slip through the comparison.
TEST(KinematicSequence, EvaluatesOnlyTimesUpToTheImpact) {
    Segments segments;
    EXPECT_FALSE(KinematicSegment::Evaluate(segments, -1).has_value());
    Fill(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDuration, 1, 0, 0)});
    KinematicSegment::Build(segments, 5);
    EXPECT_TRUE(KinematicSegment::Evaluate(segments, 0).has_value());
    EXPECT_FALSE(KinematicSegment::Evaluate(segments, 1e-9).has_value());
    EXPECT_FALSE(KinematicSegment::Evaluate(segments, kNaN).has_value());
}

// ---- The laid path ----------------------------------------------------------------------------------------

const Vector3 kImpactPosition{5, 3, 1};
// In radians, and off both axes, so that a swapped or dropped component shows up in the positions.
const double kImpactHeading = 0.5;

Vector3 ImpactDirection() {
    return {std::cos(kImpactHeading), std::sin(kImpactHeading), 0};
}

Quaternion YawRotation(double yaw) {
    return Quaternion::FromAxisAngle(0, 0, 1, yaw);
}

// The speed is passed in apart from the path coordinate, so the velocity takes its size from v and
// not from the speed the sequence was built with. At the impact the body faces its direction of
// travel.
KinematicPose PoseAt(const Segments& segments, double s, double v = 10) {
    return KinematicSegment::EvaluatePose(segments, s, v, kImpactPosition, YawRotation(kImpactHeading),
                                          ImpactDirection());
}

// A segment's height is the absolute z at its start. It has to equal the impact's z for a level
// path; any other value gives a slope.
void FillFlat(Segments& segments, std::initializer_list<KinematicSegment> list) {
    Fill(segments, list);
    for (KinematicSegment& k : segments) k.height = kImpactPosition.z;
}

TEST(KinematicPath, StraightSegmentRunsBackAlongTheDirectionOfTravel) {
    Segments segments;
    FillFlat(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 40, 0, 0)});
    KinematicSegment::Build(segments, 10);
    // The last value lies 15 m before the start of the 40 m segment, where the path goes on
    // straight.
    for (double s : {-1.0, -10.0, -39.9, -40.0, -55.0}) {
        KinematicPose pose = PoseAt(segments, s, 7);
        ExpectVectorNear(pose.position, kImpactPosition + ImpactDirection() * s, 1e-9);
        ExpectVectorNear(pose.velocity, ImpactDirection() * 7, 1e-12);
        ExpectSameRotation(pose.orientation, YawRotation(kImpactHeading), 1e-12);
    }
}

TEST(KinematicPath, AtOrAfterTheImpactIsTheImpactState) {
    Segments segments;
    // Without segments there is no path to follow, so even s = -3 gives the impact position, with
    // the speed that was asked for.
    KinematicPose none = PoseAt(segments, -3, 4);
    ExpectVectorNear(none.position, kImpactPosition, 0);
    ExpectVectorNear(none.velocity, ImpactDirection() * 4, 1e-15);
    FillFlat(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 40, 0, 0)});
    segments[0].radius = 5;
    KinematicSegment::Build(segments, 10);
    // At s = 0 nothing has been driven back yet, so the tight radius must not move or turn the
    // body at all; the zero tolerances demand exact values.
    KinematicPose atImpact = PoseAt(segments, 0, 4);
    ExpectVectorNear(atImpact.position, kImpactPosition, 0);
    ExpectSameRotation(atImpact.orientation, YawRotation(kImpactHeading), 0);
}

class CurvedPath : public ::testing::TestWithParam<double> {};

// Sampled points lie on one circle of the segment's radius, whose centre is on the left of travel for a
// positive radius; the heading turns by the path length over the radius.
TEST_P(CurvedPath, KeepsItsRadiusAndTurnsTheHeadingByLengthOverRadius) {
    double r = GetParam();
    const double length = 30;
    Segments segments;
    FillFlat(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, length, 0, 0)});
    segments[0].radius = r;
    KinematicSegment::Build(segments, 10);

    Vector2 x0 = Plan(kImpactPosition);
    Vector2 u0 = Plan(ImpactDirection());
    // The centre is found from sampled positions alone, independent of the formula under test. The
    // three points lie on less than one full turn even for the smallest radius, 23 m against 47 m,
    // so they stay distinct.
    Vector2 centre = Circumcentre(Plan(PoseAt(segments, -3).position), Plan(PoseAt(segments, -11).position),
                                  Plan(PoseAt(segments, -23).position));
    EXPECT_NEAR(Vector2::Distance(centre, x0), std::fabs(r), 1e-9);
    // The cross product of the direction of travel with the vector to the centre is positive when
    // the centre is on the left.
    EXPECT_EQ(Vector2::Cross(u0, centre - x0) > 0, r > 0) << "centre left of travel for a positive radius";

    for (double d : {0.5, 4.0, 12.0, 25.0, length}) {
        KinematicPose pose = PoseAt(segments, -d);
        EXPECT_NEAR(Vector2::Distance(Plan(pose.position), centre), std::fabs(r), 1e-9) << "d = " << d;
        EXPECT_NEAR(pose.position.z, kImpactPosition.z, 1e-12);
        Vector2 heading = Vector2::Normalized(Plan(pose.velocity));
        // The wrap is needed because the turn can exceed half a circle: 25 m at a radius of 7.5 m
        // are 3.33 rad, which TurnAngle returns as -2.95.
        EXPECT_NEAR(WrapAngle(TurnAngle(heading, u0) - d / r), 0, 1e-9) << "d = " << d;
        EXPECT_NEAR(Vector3::Length(pose.velocity), 10, 1e-12);
        // The body keeps its attitude to the direction of travel.
        EXPECT_NEAR(WrapAngle(Yaw(pose.orientation) - std::atan2(heading.y, heading.x)), 0, 1e-9);
    }
    // Before the curve the body came straight along the tangent at the curve's start.
    KinematicPose start = PoseAt(segments, -length);
    KinematicPose before = PoseAt(segments, -length - 6);
    Vector2 tangent = Vector2::Normalized(Plan(start.velocity));
    Vector2 expected = Plan(start.position) - tangent * 6;
    EXPECT_NEAR(before.position.x, expected.x, 1e-9);
    EXPECT_NEAR(before.position.y, expected.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Radii, CurvedPath, ::testing::Values(20.0, -20.0, 7.5, -7.5, 400.0));

// Over a segment the height runs linearly from the segment's start height to the end height, with
// the path coordinate measured along the slope (a 3-4-5 triangle here).
TEST(KinematicPath, HeightFollowsTheSlopeAndContinuesBeforeTheSequence) {
    Segments segments;
    Fill(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 10, 0, 0)});
    // A rise of 6 m over a path of 10 m leaves 8 m in the plan, so each metre of path is 0.8 m
    // forwards and 0.6 m in height.
    segments[0].height = kImpactPosition.z + 6;
    KinematicSegment::Build(segments, 10);
    Vector3 u = ImpactDirection();
    struct Point {
        double s, horizontal, rise;
    };
    // The last point lies 10 m before the sequence, where the slope carries on: 20 m of path are
    // 16 m in the plan and 12 m of height.
    for (Point p : {Point{-5, 4, 3}, Point{-10, 8, 6}, Point{-20, 16, 12}}) {
        KinematicPose pose = PoseAt(segments, p.s);
        ExpectVectorNear(pose.position, kImpactPosition - u * p.horizontal + Vector3(0, 0, p.rise), 1e-9);
        // The start is higher than the impact, so on its way there the body moves downwards, at 8
        // m/s forwards and 6 m/s down.
        ExpectVectorNear(pose.velocity, (u * 0.8 - Vector3(0, 0, 0.6)) * 10, 1e-9);
    }
}

// A height difference larger than the segment's length is climbed only as far as the path reaches.
TEST(KinematicPath, HeightNeverChangesFasterThanThePath) {
    Segments segments;
    FillFlat(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 3, 0, 0)});
    // 5 m of height cannot fit in 3 m of path. The whole path turns vertical, with no plan
    // movement, and the start ends up 3 m above the impact.
    segments[0].height = kImpactPosition.z + 5;
    KinematicSegment::Build(segments, 10);
    ExpectVectorNear(PoseAt(segments, -1.5).position, kImpactPosition + Vector3(0, 0, 1.5), 1e-12);
    ExpectVectorNear(PoseAt(segments, -3).position, kImpactPosition + Vector3(0, 0, 3), 1e-12);
}

TEST(KinematicPath, OrientationTurnsTowardsTheSegmentsStartRotation) {
    Segments segments;
    FillFlat(segments, {KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 20, 0, 0)});
    // The rotation is relative to the heading and holds in full at the segment's start. From there
    // it fades evenly to nothing at the impact: 0.6 at 20 m, 0.3 at 10 m, 0.15 at 5 m.
    segments[0].rotation = YawRotation(0.6);
    KinematicSegment::Build(segments, 10);
    ExpectSameRotation(PoseAt(segments, -20).orientation, YawRotation(kImpactHeading + 0.6), 1e-9);
    ExpectSameRotation(PoseAt(segments, -10).orientation, YawRotation(kImpactHeading + 0.3), 1e-9);
    ExpectSameRotation(PoseAt(segments, -5).orientation, YawRotation(kImpactHeading + 0.15), 1e-9);
}

// ---- The body's sequence
// ------------------------------------------------------------------------------------

// The default sequence's numbers from the braking laws: 10 m of full braking at gravity x adhesion
// down to the initial speed, the lag phase before it at half the deceleration, and 0.8 s at the start
// speed before that.
struct DefaultSequence {
    // The order of these members matters: the constructor initialises them in this order, and the
    // later ones are computed from the earlier. For 10 m/s and 7.9 m/s^2, vFull is 16.06, v0 is
    // 16.85, fullTime is 0.767 and start is -1.767.
    double v1, c, vFull, v0, fullTime, lagDistance, start;
    DefaultSequence(double endSpeed, double deceleration)
        : v1(endSpeed),
          c(-deceleration),
          vFull(std::sqrt(v1 * v1 - 2 * c * 10)),
          v0(vFull - 0.5 * c * 0.2),
          fullTime((v1 - vFull) / c),
          lagDistance((vFull * vFull - v0 * v0) / c),
          start(-(0.8 + 0.2 + fullTime)) {}
};

class BodySequence : public ::testing::Test {
protected:
    void SetUp() override {
        body.SetInitialPosition(x0);
        // A quarter turn points the body's x axis along +y, the direction of its velocity, so the
        // body faces the way it travels.
        body.SetInitialRotation({0, 0, kPi / 2});
        body.SetInitialLinearVelocity({0, 10, 0});
    }

    // Declared before the body, which holds a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the body.
    TestClock clock;
    Body body{&clock};
    Vector3 x0{10, -4, 0.5};
    Vector3 direction{0, 1, 0};
};

TEST_F(BodySequence, EmptySequenceReadsKeyZeroBeforeTheImpact) {
    // With no sequence, a time before the impact does not extrapolate backwards: position and time
    // are those of key zero, so the time reads 0 and not -2.
    BodyKey before = body.GetState(-2);
    ExpectVectorNear(before.position, x0, 0);
    EXPECT_EQ(before.time, 0);
    EXPECT_EQ(body.GetKinStartTime(), 0);
    // With true the impact counts as a point of its own: one point without segments, three with
    // two segments.
    EXPECT_EQ(body.GetKinPointCount(true), 1);
    EXPECT_EQ(body.GetKinPointCount(false), 0);
}

TEST_F(BodySequence, DefaultSequenceBrakesAtGravityTimesAdhesion) {
    int updates = clock.minTimeUpdates;
    // Makes two segments: 0 is the stretch at constant speed, 1 the braking that ends at the
    // impact.
    ASSERT_EQ(body.InitKinSequence(), 1);
    // A new sequence moves the start of the motion to a negative time, so the simulation has to be
    // told about it.
    EXPECT_GT(clock.minTimeUpdates, updates);
    DefaultSequence expected(10, clock.gravity * 0.78);
    const KinematicSegment* reaction = body.GetKinSegment(0);
    const KinematicSegment* braking = body.GetKinSegment(1);
    ASSERT_TRUE(reaction && braking);
    EXPECT_EQ(braking->endSpeed, 10);
    EXPECT_NEAR(braking->startSpeed, expected.v0, 1e-9);
    EXPECT_NEAR(braking->startTime, -(0.2 + expected.fullTime), 1e-12);
    EXPECT_NEAR(reaction->startSpeed, expected.v0, 1e-9);
    EXPECT_NEAR(reaction->endTime - reaction->startTime, 0.8, 1e-12);
    EXPECT_EQ(reaction->height, x0.z);
    EXPECT_NEAR(body.GetKinStartTime(), expected.start, 1e-12);
    EXPECT_NEAR(braking->MotionAt(0).distance, 0, 1e-12);
}

TEST(BodySequenceWithoutSimulation, DefaultSequenceBrakesAtTheDefaultDeceleration) {
    // With no simulation there is no gravity to take the deceleration from and no step to turn a
    // key into a time, so the braking falls back to 7.9 m/s^2 and the key lookup returns -1.
    Body body(nullptr);
    body.SetInitialLinearVelocity({10, 0, 0});
    ASSERT_EQ(body.InitKinSequence(), 1);
    DefaultSequence expected(10, 7.9);
    EXPECT_NEAR(body.GetKinSegment(1)->startSpeed, expected.v0, 1e-9);
    EXPECT_NEAR(body.GetKinStartTime(), expected.start, 1e-12);
    EXPECT_EQ(body.GetKinIdFromKey(0), -1);
}

// The state before the impact from the braking laws: in full braking, s(t) = v1 t + c t^2 / 2 and
// v(t) = v1 + c t; in the constant stretch the start speed.
TEST_F(BodySequence, StateBeforeTheImpactFollowsTheBrakingLaws) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    DefaultSequence expected(10, clock.gravity * 0.78);
    double c = expected.c;
    // These times have to stay within the full braking, where the two formulas hold. With a
    // gravity near 9.8 it lasts about 0.77 s.
    for (double t : {-1e-9, -0.1, -0.3, -0.6}) {
        BodyKey state = body.GetState(t);
        double s = 10 * t + 0.5 * c * t * t, v = 10 + c * t;
        EXPECT_EQ(state.time, t);
        EXPECT_NEAR(state.distance, s, 1e-9);
        ExpectVectorNear(state.position, x0 + direction * s, 1e-9);
        ExpectVectorNear(state.linearVelocity, direction * v, 1e-9);
        ExpectVectorNear(state.angularVelocity, Vector3(), 0);
        ExpectSameRotation(state.orientation, body.GetInitialRotationQ(), 1e-12);
    }
    double brakingStart = -(0.2 + expected.fullTime);
    for (double t : {brakingStart - 0.1, brakingStart - 0.7, expected.start - 1}) {
        BodyKey state = body.GetState(t);
        // At the start of braking the body is 10 m plus the lag distance before the impact;
        // earlier than that it moves linearly at the start speed. The last time lies a full second
        // before the sequence and must follow the same line.
        double s = -(10 + expected.lagDistance) + (t - brakingStart) * expected.v0;
        EXPECT_NEAR(state.distance, s, 1e-9);
        ExpectVectorNear(state.position, x0 + direction * s, 1e-9);
        ExpectVectorNear(state.linearVelocity, direction * expected.v0, 1e-9);
    }
}

TEST_F(BodySequence, StateIsContinuousAtTheImpact) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    // Within 1e-9 s the body moves only 1e-8 m at 10 m/s, so a tolerance of 1e-7 passes the motion
    // itself but no jump.
    BodyKey before = body.GetState(-1e-9), at = body.GetState(0);
    ExpectVectorNear(before.position, at.position, 1e-7);
    ExpectVectorNear(before.linearVelocity, at.linearVelocity, 1e-7);
    ExpectSameRotation(before.orientation, at.orientation, 1e-12);
}

// Over a curved, sloped, braking sequence the sampled positions are continuous and their differences
// are the sampled velocities integrated (trapezoid rule). Where the slope changes at a segment start
// the direction of travel kinks, so the steps across a start only need to be continuous.
TEST_F(BodySequence, PositionsIntegrateTheVelocities) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    // Inserting at 0 shifts the others: the constant stretch becomes segment 1 and the braking
    // segment 2. The radius of -60 set below therefore goes to the constant stretch.
    ASSERT_EQ(body.InsertKinSegment(0), 0);
    KinematicSegment* curve = body.GetKinSegment(0);
    *curve = KinematicSegment(kKinSpeedingUp, kKinLengthByDistance, 30, 2, 0.2);
    curve->radius = 25;
    curve->height = x0.z + 2;
    body.GetKinSegment(1)->radius = -60;
    // Edited fields take effect on times, speeds and distances only after this call rebuilds the
    // sequence.
    body.EvalKinematics(true);
    const double dt = 1e-3;
    double t = body.GetKinStartTime() - 0.3;
    BodyKey previous = body.GetState(t);
    for (t += dt; t < 0; t += dt) {
        BodyKey now = body.GetState(t);
        Vector3 step = (now.linearVelocity + previous.linearVelocity) * (0.5 * dt);
        // The two ends of the step lie in different segments, so the direction may change abruptly
        // between them and the trapezoid no longer fits closely.
        bool acrossStart = body.GetKinIdFromTime(t) != body.GetKinIdFromTime(t - dt);
        ExpectVectorNear(now.position - previous.position, step, acrossStart ? 1e-3 : 2e-5);
        previous = now;
    }
    // The loop stops up to one step short of the impact, and 1 ms at 10 m/s is 1 cm.
    ExpectVectorNear(previous.position, x0, 1e-2);
}

TEST_F(BodySequence, PointsListTheImpactThenTheSegmentStarts) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    int type = -1;
    // Point 0 is the impact and point i is the start of segment i - 1, so point indices run one
    // ahead of segment indices.
    EXPECT_EQ(body.GetKinPointTime(0, &type), 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(body.GetKinPointTime(1, &type), body.GetKinSegment(0)->startTime);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(body.GetKinPointTime(2, &type), body.GetKinSegment(1)->startTime);
    EXPECT_EQ(type, 3);
    // An index without a point gives this huge time and type 0, at both ends of the range.
    EXPECT_EQ(body.GetKinPointTime(3, &type), 1.7e308);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(body.GetKinPointTime(-1), 1.7e308);
    // The type follows the segment's length kind: giving segment 0 its length by a speed change
    // turns its type from 2 into 0.
    body.GetKinSegment(0)->lengthKind = kKinLengthBySpeedChange;
    body.GetKinPointTime(1, &type);
    EXPECT_EQ(type, 0);

    EXPECT_EQ(body.GetKinPointValue(1), 0);
    // The lag of the braking segment. The constant stretch, the impact and an index past the end
    // all give 0.
    EXPECT_EQ(body.GetKinPointValue(2), 0.2);
    EXPECT_EQ(body.GetKinPointValue(0), 0);
    EXPECT_EQ(body.GetKinPointValue(3), 0);
    EXPECT_EQ(body.GetKinPointCount(true), 3);
}

TEST_F(BodySequence, FindsSegmentsByTimeAndByKey) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    double start0 = body.GetKinSegment(0)->startTime, start1 = body.GetKinSegment(1)->startTime;
    EXPECT_EQ(body.GetKinIdFromTime(start0 - 1), -1);
    // A segment owns its start time, so the border between two segments belongs to the later one.
    // Before the first start there is no segment, and the impact still belongs to the last.
    EXPECT_EQ(body.GetKinIdFromTime(start0), 0);
    EXPECT_EQ(body.GetKinIdFromTime(0.5 * (start0 + start1)), 0);
    EXPECT_EQ(body.GetKinIdFromTime(start1), 1);
    EXPECT_EQ(body.GetKinIdFromTime(0), 1);
    // Truncation towards zero picks the first key at or after the start, which lies inside the
    // segment: with a step of 0.005 s, a start at -0.9673 s gives key -193 at -0.965 s. The small
    // addition absorbs rounding when the start falls on a key.
    int key1 = int(std::trunc((start1 + 1e-12) / clock.step));
    EXPECT_EQ(body.GetKinIdFromKey(key1), 1);
    EXPECT_EQ(body.GetKinIdFromKey(int(std::trunc((start0 + 1e-12) / clock.step))), 0);
    // A key after the impact belongs to no segment.
    EXPECT_EQ(body.GetKinIdFromKey(5), -1);
}

TEST_F(BodySequence, InsertsRemovesAndResetsSegments) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    EXPECT_EQ(body.InsertKinSegment(-1), -1);
    // Positions from 0 to the segment count are valid. With two segments 3 is out of range, while
    // 2 appends.
    EXPECT_EQ(body.InsertKinSegment(3), -1);
    EXPECT_EQ(body.InsertKinSegment(2), 2);
    EXPECT_EQ(body.InsertKinSegment(0), 0);
    // Four segments and the impact: the new one at the front, the constant stretch, the braking,
    // and the new one at the end.
    ASSERT_EQ(body.GetKinPointCount(true), 5);
    const KinematicSegment* inserted = body.GetKinSegment(0);
    EXPECT_EQ(inserted->motionType, kKinConstantSpeed);
    EXPECT_EQ(inserted->lengthKind, kKinLengthByDuration);
    EXPECT_EQ(inserted->duration, 0);
    EXPECT_EQ(inserted->acceleration, 0);
    EXPECT_EQ(inserted->brakeLag, 0);
    EXPECT_EQ(body.GetKinSegment(2)->motionType, kKinBraking);
    EXPECT_EQ(body.GetKinSegment(4), nullptr);
    EXPECT_EQ(body.GetKinSegment(-1), nullptr);

    // Segments of no length change nothing of the motion.
    double start = body.GetKinSegment(1)->startTime;
    // The result must be exactly the old start time, since the inserted segments have a duration
    // of 0.
    body.EvalKinematics(false);
    EXPECT_EQ(body.GetKinStartTime(), start);

    EXPECT_FALSE(body.RemoveKinSegment(4));
    EXPECT_FALSE(body.RemoveKinSegment(-1));
    EXPECT_TRUE(body.RemoveKinSegment(0));
    // Removing the front segment shifts the constant stretch back to index 0.
    EXPECT_EQ(body.GetKinSegment(0)->duration, 0.8);
    body.ResetKinSequence();
    EXPECT_EQ(body.GetKinPointCount(true), 1);
    EXPECT_EQ(body.GetKinStartTime(), 0);
}

TEST_F(BodySequence, EvalKinematicsUpdatesTheSimulationOnlyWhenAsked) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    int updates = clock.minTimeUpdates;
    body.EvalKinematics(false);
    EXPECT_EQ(clock.minTimeUpdates, updates);
    body.EvalKinematics(true);
    EXPECT_EQ(clock.minTimeUpdates, updates + 1);
}

// ---- Splitting -----------------------------------------------------------------------------------------

TEST_F(BodySequence, SplittingAConstantStretchDividesItsDurationExactly) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    const KinematicSegment original = *body.GetKinSegment(0);
    double t = original.startTime + 0.3;
    // Returns the index of the later part, which begins at the split time. The earlier part keeps
    // its index and is shortened to 0.3 s of the 0.8 s.
    ASSERT_EQ(body.AddKinSegment(t), 1);
    EXPECT_NEAR(body.GetKinSegment(0)->duration, 0.3, 1e-12);
    EXPECT_NEAR(body.GetKinSegment(1)->duration, 0.5, 1e-12);
    EXPECT_EQ(body.GetKinSegment(1)->brakeLag, 0);
    body.EvalKinematics(true);
    EXPECT_NEAR(body.GetKinStartTime(), original.startTime, 1e-12);
    EXPECT_NEAR(body.GetKinSegment(1)->startTime, t, 1e-12);
}

// Splitting a braking stretch after its lag phase leaves the reconstructed motion as it was: both
// parts rebuild to the same start time, speed and place.
class SplitBraking : public ::testing::TestWithParam<int> {};

TEST_P(SplitBraking, LeavesTheMotionUnchanged) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialLinearVelocity({10, 0, 0});
    ASSERT_EQ(body.InitKinSequence(), 1);
    KinematicSegment* braking = body.GetKinSegment(1);
    braking->lengthKind = GetParam();
    braking->duration = 0.6;
    body.EvalKinematics(true);
    // A copy, because the split shortens this segment in place and the comparisons below need its
    // old values.
    const KinematicSegment original = *body.GetKinSegment(1);
    // Behind the lag phase and 40 % into the full deceleration, so the earlier part keeps the
    // whole lag.
    double t = original.startTime + original.lagTime + 0.4 * original.accelerationTime;
    KinematicSample atSplit = original.MotionAt(t);

    ASSERT_EQ(body.AddKinSegment(t), 2);
    // The later part begins with the deceleration already at its full value. A second lag would
    // change the speed at the split and with it everything before.
    EXPECT_EQ(body.GetKinSegment(2)->brakeLag, 0);
    body.EvalKinematics(true);
    const KinematicSegment& first = *body.GetKinSegment(1);
    const KinematicSegment& second = *body.GetKinSegment(2);
    EXPECT_NEAR(first.startTime, original.startTime, 1e-9);
    EXPECT_NEAR(first.startSpeed, original.startSpeed, 1e-9);
    EXPECT_NEAR(first.startDistance, original.startDistance, 1e-9);
    EXPECT_NEAR(second.startTime, t, 1e-9);
    EXPECT_NEAR(second.startSpeed, atSplit.speed, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(LengthKinds, SplitBraking,
                         ::testing::Values(kKinLengthByDuration, kKinLengthByDistance));

TEST_F(BodySequence, SplittingBeforeTheSequenceAddsAConstantLeadIn) {
    // An empty sequence has nothing to split, so no segment is added.
    EXPECT_EQ(body.AddKinSegment(-1), -1);
    ASSERT_EQ(body.InitKinSequence(), 1);
    double start = body.GetKinStartTime();
    // The new segment fills the gap between the time asked and the old start, 1.25 s, and comes
    // first.
    ASSERT_EQ(body.AddKinSegment(start - 1.25), 0);
    const KinematicSegment* lead = body.GetKinSegment(0);
    EXPECT_EQ(lead->motionType, kKinConstantSpeed);
    EXPECT_NEAR(lead->duration, 1.25, 1e-12);
    // A new lead-in carries a lag of 0.2 s although it has no acceleration to build up; the start
    // time below shows that the lag adds no time.
    EXPECT_EQ(lead->brakeLag, 0.2);
    body.EvalKinematics(true);
    EXPECT_NEAR(body.GetKinStartTime(), start - 1.25, 1e-12);
    EXPECT_EQ(body.AddKinSegment(kNaN), -1);
}

TEST_F(BodySequence, FailedSplitLeavesTheSequenceAsItWas) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    ASSERT_EQ(body.GetKinPointCount(true), 3);
    // Copies of both segments, since a split shortens one part and adds another. If the shortening
    // came before the allocation, a failure would leave the sequence missing a piece.
    const KinematicSegment reaction = *body.GetKinSegment(0), braking = *body.GetKinSegment(1);
    ArrayStorage::FailNextAllocations(1);
    EXPECT_EQ(body.AddKinSegment(braking.startTime + 0.5), -1);
    // Clears the pending failure, in case the split never allocated, so that it cannot hit a later
    // allocation.
    ArrayStorage::FailNextAllocations(0);
    ASSERT_EQ(body.GetKinPointCount(true), 3);
    EXPECT_EQ(body.GetKinSegment(0)->duration, reaction.duration);
    EXPECT_EQ(body.GetKinSegment(1)->distance, braking.distance);
    EXPECT_EQ(body.GetKinSegment(1)->duration, braking.duration);
}

// ---- Zero acceleration and unusable inputs at the body ---------------------------------------------------

TEST_F(BodySequence, BrakingWithoutDecelerationIsAConstantStretch) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    body.GetKinSegment(1)->acceleration = 0;
    body.EvalKinematics(true);
    // Without a deceleration the 10 m of braking are driven at 10 m/s, which takes 1.0 s; neither
    // a lag nor a gain in speed comes before it.
    EXPECT_NEAR(body.GetKinStartTime(), -(0.8 + 1.0), 1e-12);
    for (double t : {-0.5, -1.2, -3.0}) {
        BodyKey state = body.GetState(t);
        ExpectVectorNear(state.position, x0 + direction * (10 * t), 1e-9);
        ExpectVectorNear(state.linearVelocity, direction * 10, 1e-12);
    }
}

TEST_F(BodySequence, StartTimeStaysANumberForUnusableLengths) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    // A NaN length makes the computed start time a NaN too, and the body reports 0 in its place.
    body.GetKinSegment(0)->duration = kNaN;
    body.EvalKinematics(true);
    EXPECT_EQ(body.GetKinStartTime(), 0);
}

// ---- Placing points ------------------------------------------------------------------------------------

struct PlaceCase {
    int type;
    double acceleration;
    // The point asked for, in the plan. The end of the segment lies at (-10, 0) and is passed
    // heading along +x.
    Vector2 start;
};

void PrintTo(const PlaceCase& p, std::ostream* os) {
    *os << "type " << p.type << ", c " << p.acceleration << ", start (" << p.start.x << ", " << p.start.y
        << ")";
}

class PlaceStart : public ::testing::TestWithParam<PlaceCase> {};

// The start of segment 0 moves onto the point asked while its end (the start of segment 1) and its
// direction there stay: the segment becomes the arc that joins them.
TEST_P(PlaceStart, MovesTheStartOntoThePointAndKeepsTheEnd) {
    PlaceCase p = GetParam();
    TestClock clock;
    Body body(&clock);
    body.SetInitialLinearVelocity({10, 0, 0});
    ASSERT_EQ(body.InsertKinSegment(0), 0);
    ASSERT_EQ(body.InsertKinSegment(1), 1);
    *body.GetKinSegment(0) = KinematicSegment(p.type, kKinLengthByDistance, 30, p.acceleration, 0);
    // One second at 10 m/s puts the start of segment 1, which is the end of segment 0, 10 m before
    // the impact.
    body.GetKinSegment(1)->duration = 1;
    body.EvalKinematics(true);
    Vector3 end = body.GetKinPosition(1);
    ExpectVectorNear(end, {-10, 0, 0}, 1e-12);

    // With false only the plan position is used: the height of 7 is ignored and the start stays at
    // z = 0.
    body.SetKinPosition(0, {p.start.x, p.start.y, 7}, false);
    Vector3 start = body.GetKinPosition(0);
    EXPECT_NEAR(start.x, p.start.x, 1e-7);
    EXPECT_NEAR(start.y, p.start.y, 1e-7);
    EXPECT_NEAR(start.z, 0, 1e-12);
    ExpectVectorNear(body.GetKinPosition(1), end, 1e-12);
    const KinematicSegment* segment = body.GetKinSegment(0);
    // Just before the end, so that the state still comes from segment 0. Its direction there has
    // to match the direction of segment 1.
    BodyKey atEnd = body.GetState(segment->endTime - 1e-9);
    EXPECT_NEAR(atEnd.linearVelocity.y, 0, 1e-6);
    EXPECT_GT(atEnd.linearVelocity.x, 0);
    if (segment->radius != 0) {
        // The arc touches the x direction at its end, so its centre lies at right angles to it,
        // one radius to the left. For a start at (-25, 8) the radius is (15^2 + 8^2) / (2 x 8) =
        // 18.06 m. A radius of 0 means a straight line, as for the start at (-40, 0).
        Vector2 centre = Vector2{end.x, end.y} + Vector2::Left({1, 0}) * segment->radius;
        EXPECT_NEAR(Vector2::Distance(centre, p.start), std::fabs(segment->radius), 1e-7);
    }
}

// Points on the left, on the right, straight behind, and steeply to the side. (10, 10) lies ahead
// of the segment's end and can be joined only by more than half a circle.
INSTANTIATE_TEST_SUITE_P(
    Points, PlaceStart,
    ::testing::Values(PlaceCase{kKinConstantSpeed, 0, {-25, 8}}, PlaceCase{kKinConstantSpeed, 0, {-25, -8}},
                      PlaceCase{kKinConstantSpeed, 0, {-40, 0}}, PlaceCase{kKinConstantSpeed, 0, {-12, -30}},
                      PlaceCase{kKinConstantSpeed, 0, {10, 10}}, PlaceCase{kKinBraking, -6, {-30, 14}},
                      PlaceCase{kKinSpeedingUp, 2, {-18, -5}}));

TEST_F(BodySequence, PlacedStartOnTheLeftCurvesToTheLeft) {
    body.SetInitialRotation({0, 0, 0});
    body.SetInitialLinearVelocity({10, 0, 0});
    body.SetInitialPosition({0, 0, 0});
    ASSERT_EQ(body.InsertKinSegment(0), 0);
    *body.GetKinSegment(0) = KinematicSegment(kKinConstantSpeed, kKinLengthByDistance, 30, 0, 0);
    body.EvalKinematics(true);
    // Arriving at the origin heading +x from a point behind and on the left, the body came in heading
    // to the right of +x and turned left, about a centre on the left: a positive radius.
    body.SetKinPosition(0, {-20, 6, 0}, false);
    // The radius is the squared distance over twice the sideways offset: (20^2 + 6^2) / (2 x 6) =
    // 436 / 12, about 36.3 m.
    EXPECT_NEAR(body.GetKinSegment(0)->radius, 436.0 / 12, 1e-9);
    body.SetKinPosition(0, {-20, -6, 0}, false);
    EXPECT_NEAR(body.GetKinSegment(0)->radius, -436.0 / 12, 1e-9);
}

// The path length of the constant stretch is measured along its new slope, so its plan length shrinks.
TEST_F(BodySequence, PlacingOnlyTheHeightRaisesTheStart) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    Vector3 before = body.GetKinPosition(0);
    double length = body.GetKinSegment(0)->distance;
    // With true only the height is used, so the plan coordinates of 100 must not move the start
    // sideways.
    body.SetKinPosition(0, {100, 100, x0.z + 2.5}, true);
    EXPECT_EQ(body.GetKinSegment(0)->height, x0.z + 2.5);
    Vector3 after = body.GetKinPosition(0);
    EXPECT_NEAR(after.z, x0.z + 2.5, 1e-12);
    // The plan length of the braking part stays, and that of the constant stretch is replaced by
    // the base of the triangle under the slope: 13 m of path with a rise of 2.5 m leave 12.76 m.
    double plan = Vector2::Distance(Plan(before), Plan(x0)) - length + std::sqrt(length * length - 2.5 * 2.5);
    EXPECT_NEAR(Vector2::Distance(Plan(after), Plan(x0)), plan, 1e-9);
    // An index without a segment is ignored when setting a point and gives the zero vector when
    // reading one.
    body.SetKinPosition(5, {1, 1, 1}, true);
    ExpectVectorNear(body.GetKinPosition(5), Vector3(), 0);
    ExpectVectorNear(body.GetKinPosition(-1), Vector3(), 0);
}

// Setting a segment's rotation from the orientation wanted at its start, on a curved path where the
// heading there differs from the impact heading.
TEST_F(BodySequence, RotationGivingReachesTheWantedOrientationAtTheStart) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    body.GetKinSegment(1)->radius = 15;
    body.EvalKinematics(true);
    const Quaternion wanted = Quaternion::FromEulerAngles(0.1, -0.2, 2.4);
    for (int i = 0; i < 2; ++i) {
        KinematicSegment* segment = body.GetKinSegment(i);
        Quaternion now = body.GetState(segment->startTime).orientation;
        // The heading at this start is not known directly. It follows from the present orientation
        // once the segment's present rotation is taken out, and the new rotation is then measured
        // from that heading.
        segment->rotation = KinematicSegment::RotationGiving(wanted, segment->rotation, now);
        ExpectSameRotation(body.GetState(segment->startTime).orientation, wanted, 1e-9);
    }
}

TEST_F(BodySequence, PointPositionIsTheStateAtTheSegmentStart) {
    ASSERT_EQ(body.InitKinSequence(), 1);
    body.GetKinSegment(1)->radius = 30;
    body.EvalKinematics(true);
    for (int i = 0; i < 2; ++i)
        ExpectVectorNear(body.GetKinPosition(i), body.GetState(body.GetKinSegment(i)->startTime).position,
                         1e-9);
}

// The host's edits of one segment: the acceleration's sign chooses the motion, the length flag the
// length kind, and an absolute rotation is stored so that the heading composed with it gives the wanted
// orientation.
TEST(KinematicSegmentEdit, TheAccelerationsSignChoosesTheMotion) {
    // Zero is matched exactly, without a band around it: even -1e-300 counts as braking.
    const struct {
        double c;
        int32_t motion;
    } cases[] = {{2.5, kKinSpeedingUp}, {0, kKinConstantSpeed}, {-3, kKinBraking}, {-1e-300, kKinBraking}};
    for (auto [c, motion] : cases) {
        KinematicSegment s;
        s.SetAcceleration(c);
        EXPECT_EQ(s.motionType, motion) << "c = " << c;
        EXPECT_EQ(s.acceleration, c);
    }
}

TEST(KinematicSegmentEdit, TheLengthFlagChoosesTheLengthKindAndKeepsBothValues) {
    KinematicSegment s;
    // True selects the duration and false the distance. Both numbers are stored either way, so
    // switching the kind later loses neither.
    s.SetLength(false, 1.5, 20);
    EXPECT_EQ(s.lengthKind, kKinLengthByDistance);
    s.SetLength(true, 1.5, 20);
    EXPECT_EQ(s.lengthKind, kKinLengthByDuration);
    EXPECT_EQ(s.duration, 1.5);
    EXPECT_EQ(s.distance, 20);
}

TEST(KinematicSegmentEdit, AnAbsoluteRotationIsStoredRelativeToTheHeading) {
    KinematicSegment s;
    s.rotation = Quaternion::FromEulerAngles(0.1, -0.05, 0.2);
    const Quaternion heading = Quaternion::FromAxisAngle({0, 0, 1}, 0.7);
    const Quaternion wanted = Quaternion::FromEulerAngles(-0.2, 0.3, 1.1);
    // The third argument is the orientation with the old rotation still in it, so the old rotation
    // has to be divided out before the new one is stored.
    s.SetRotation(true, wanted, heading * s.rotation);
    ExpectSameRotation(heading * s.rotation, wanted, 1e-12);

    // With false the angles are stored as given, without regard to the heading. The sign of the
    // result is left open, because a yaw of +pi and of -pi is the same rotation.
    s.SetRotationAngles(false, {0, 0, 3 * kPi}, heading);
    Vector3 angles = Quaternion::ToEuler(s.rotation);
    EXPECT_NEAR(std::fabs(angles.z), kPi, 1e-9) << "three half turns are one half turn";
}

}  // namespace
