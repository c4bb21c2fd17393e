// Body: integration against the closed form of the semi-implicit scheme, recorded keys and their
// interpolation, resets, the initial state, impulses and the conservation laws they obey.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "geometry/ArrayStorage.h"
#include "geometry/Log.h"
#include "geometry/VectorMath.h"
#include "simulation/Body.h"
#include "support/GeometryExpect.h"
#include "support/SteppedScene.h"
#include "support/TestClock.h"

namespace {

// Runs bodies through recorded motion and compares the keys and derived quantities with formulas
// worked out beside each test. The usual path is to set the mass and initial state, reset so that
// this state becomes key 0, step so that each step records one more key, and read back with
// GetState, which blends between keys. Tests that need no stepping build a body on a bare clock,
// or on none, and write its state fields directly. They must call UpdateDerivedState after
// changing the orientation, because the rotation and inertia matrices follow from it.
bool AllFinite(const BodyKey& k) {
    const double values[] = {
        k.position.x,        k.position.y,        k.position.z,        k.orientation.x,    k.orientation.y,
        k.orientation.z,     k.orientation.w,     k.linearVelocity.x,  k.linearVelocity.y, k.linearVelocity.z,
        k.angularVelocity.x, k.angularVelocity.y, k.angularVelocity.z, k.distance};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The world inertia is a derived matrix. If the orientation was set by hand, UpdateDerivedState
// has to run first, or the product mixes an old inertia with the new state.
Vector3 AngularMomentum(const Body& b) {
    return Matrix3::Transform(b.worldInertia, b.angularVelocity);
}

// A body ready to run from the next reset: box-like inertia and the given initial state.
void Prepare(Body& body, double mass, const Vector3& position, const Vector3& velocity) {
    // Has to run before the scene's reset, which is what carries the initial state into the
    // current state and key 0.
    body.massProperties.SetBox(mass, {4, 2, 1.5});
    body.SetInitialPosition(position);
    body.SetInitialLinearVelocity(velocity);
}

struct FallCase {
    double step, mass;
    Vector3 x0, v0;
};
// GoogleTest prints a failing case through this operator; without it the parameters would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const FallCase& c) {
    return out << "step " << c.step << ", mass " << c.mass << ", v0 (" << c.v0.x << ", " << c.v0.y << ", "
               << c.v0.z << ")";
}
class FreeFall : public ::testing::TestWithParam<FallCase> {};

// Semi-implicit Euler: v_k = v0 + k g dt and x_k = x0 + dt (v_1 + ... + v_k), so
// x_k = x0 + k dt v0 + g dt^2 k (k + 1) / 2; the distance is the sum of |dt v_i|.
TEST_P(FreeFall, EveryKeyMatchesTheClosedFormOfTheScheme) {
    auto [step, mass, x0, v0] = GetParam();
    const int steps = 400;
    // The scene must last long enough to hold a key for each of the 400 steps. A step of 0.005
    // needs 2 s, while 0.001 and 0.0001 need less than the minimum of 1 s.
    SteppedScene scene(step, std::max(1.0, steps * step));
    Body& body = scene.Add();
    Prepare(body, mass, x0, v0);
    scene.Reset();
    const Vector3 g(0, 0, -kGravity);
    double distance = 0;
    for (int k = 1; k <= steps; ++k) {
        scene.Step();
        Vector3 vk = v0 + g * (k * step);
        // Distance adds up the length of each step and is not the length of the displacement, so a
        // body launched upwards gains distance both rising and falling.
        distance += Vector3::Length(vk * step);
        BodyKey key = body.GetState(k * step);
        ExpectVectorNear(key.linearVelocity, vk, 1e-9);
        // The expected value is that of the scheme, not of the exact parabola. At k = 2 the
        // gravity term is 3 g dt^2, where the exact motion has 2 g dt^2.
        ExpectVectorNear(key.position, x0 + v0 * (k * step) + g * (step * step * k * (k + 1) / 2.0), 1e-9);
        EXPECT_NEAR(key.distance, distance, 1e-9);
        EXPECT_NEAR(key.time, k * step, 1e-12);
        ExpectSameRotation(key.orientation, Quaternion(), 1e-15);
    }
}
INSTANTIATE_TEST_SUITE_P(StepsAndLaunches, FreeFall,
                         ::testing::Values(FallCase{0.005, 1500, {0, 0, 10}, {0, 0, 0}},
                                           FallCase{0.005, 2.5, {3, -4, 0}, {12, 5, 8}},
                                           FallCase{0.001, 80, {0, 0, 0}, {-20, 0, 3}},
                                           FallCase{0.0001, 1, {1, 1, 1}, {0, 30, 0}}));

class NonPositiveMass : public ::testing::TestWithParam<double> {};

// A mass at or below 0 is treated as infinitely heavy, as the impulse and contact code treat it: forces
// do not move it, and its keys stay finite instead of turning into NaN.
TEST_P(NonPositiveMass, IntegratesAsAnInfiniteMass) {
    SteppedScene scene;
    Body& body = scene.Add();
    body.SetInitialLinearVelocity({3, 0, 0});
    body.massProperties.Set(GetParam(), {1, 1, 1}, {});
    scene.Reset();
    body.AddForceAtPoint({100, 50, 0}, {0, 0, 0});
    scene.Step(20);
    BodyKey key = body.GetState(20 * kStep);
    ASSERT_TRUE(AllFinite(key));
    // No fall is expected either: the z components stay 0, so gravity is left out for such a mass
    // just like the applied force.
    ExpectVectorNear(key.linearVelocity, {3, 0, 0}, 1e-12);
    ExpectVectorNear(key.position, {3 * 20 * kStep, 0, 0}, 1e-12);

    body.ApplyImpulse({10, 0, 0}, {0, 1, 0});
    ExpectVectorNear(body.linearVelocity, {3, 0, 0}, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Masses, NonPositiveMass, ::testing::Values(0.0, -5.0));

// Nothing is set between Add and Reset, so the body runs with its default mass of 0, reached here
// without any call that sets it.
TEST(BodyNew, StartsWithMassZeroAndStaysFiniteUnderGravity) {
    SteppedScene scene;
    Body& body = scene.Add();
    scene.Reset();
    scene.Step(10);
    EXPECT_TRUE(AllFinite(body.GetState(10 * kStep)));
}

struct SpinCase {
    Vector3 eulerAngles;  // initial orientation
    Vector3 omegaBody;    // about a principal axis, body frame
};
class PrincipalSpin : public ::testing::TestWithParam<SpinCase> {};

// About a principal axis the gyroscopic torque vanishes, so w stays constant, and each step turns the
// orientation by normalise(q + dt/2 (w, 0) q): a rotation about w by 2 atan(|w| dt / 2).
TEST_P(PrincipalSpin, KeepsItsAngularVelocityAndTurnsByTheSchemesAngle) {
    auto [angles, omegaBody] = GetParam();
    SteppedScene scene(kStep, 3.0);
    Body& body = scene.Add();
    body.massProperties.Set(10, {1, 2, 3}, {});
    body.SetInitialRotation(angles);
    body.SetInitialAngularVelocity(omegaBody);
    scene.Reset();
    Quaternion q0 = Quaternion::FromEuler(angles);
    // The parameter is given in the body frame but keys hold world-frame angular velocity, so it
    // is turned by the initial orientation first.
    Vector3 omegaWorld = Quaternion::Rotate(q0, omegaBody);
    // The atan comes from the normalising: the added vector part has length |w| dt / 2 against a
    // scalar part of 1, and their ratio is the tangent of half the turn. Each step therefore turns
    // slightly less than |w| dt.
    double perStep = 2 * std::atan(Vector3::Length(omegaWorld) * kStep / 2);
    for (int k = 1; k <= 600; ++k) {
        scene.Step();
        BodyKey key = body.GetState(k * kStep);
        ExpectVectorNear(key.angularVelocity, omegaWorld, 1e-9);
        // The turn is multiplied from the left because its axis is given in world coordinates and
        // it acts after the initial orientation.
        ExpectSameRotation(key.orientation, Quaternion::FromAxisAngle(omegaWorld, k * perStep) * q0, 1e-9);
    }
}
INSTANTIATE_TEST_SUITE_P(Axes, PrincipalSpin,
                         ::testing::Values(SpinCase{{0, 0, 0}, {0, 0, 5}},
                                           SpinCase{{0.3, -0.2, 1.1}, {0, 4, 0}},
                                           SpinCase{{-1, 0.5, 0.2}, {-7, 0, 0}}));

// Free rotation about a non-principal axis: the angular momentum I_world w and the energy 1/2 w.I w are
// conserved by the motion (gravity acts at the centre of mass and changes neither); the scheme keeps them
// to first order in the step, so halving the step about halves the drift.
TEST(FreeRotation, ConservesAngularMomentumAndEnergyToFirstOrder) {
    // Runs the same simulated second with the given step and returns the relative drift of
    // momentum and energy. The time span must not depend on the step, or the ratio of two drifts
    // would not show the order of the scheme.
    auto drift = [](double step) {
        SteppedScene scene(step, 1.1);
        Body& body = scene.Add();
        body.massProperties.Set(5, {1, 2, 3}, {});
        body.SetInitialAngularVelocity({1, 0.5, 2});
        scene.Reset();
        Vector3 l0 = AngularMomentum(body);
        // Zero is passed for the linear velocity, so the speed gained by falling stays out of the
        // energy and only the spin is compared.
        double e0 = body.GetKineticEnergy({}, body.angularVelocity);
        scene.Step(int(1.0 / step));
        double l = Vector3::Length(AngularMomentum(body) - l0) / Vector3::Length(l0);
        double e = std::fabs(body.GetKineticEnergy({}, body.angularVelocity) - e0) / e0;
        return std::pair(l, e);
    };
    auto [l1, e1] = drift(0.001);
    auto [l2, e2] = drift(0.0005);
    EXPECT_LT(l1, 2e-3);
    EXPECT_LT(e1, 1e-3);
    // Halving the step gives a ratio near 2 for a first-order scheme. A second-order one would
    // give about 4, well outside the allowed 0.3.
    EXPECT_NEAR(l1 / l2, 2, 0.3) << "momentum drift should be first order in the step";
    EXPECT_NEAR(e1 / e2, 2, 0.3) << "energy drift should be first order in the step";
}

// A run whose keys differ at every step: moving, falling and spinning about z.
struct Recorded {
    // The scene must be declared before the body: members are initialised in order of declaration,
    // and the reference below comes from scene.Add().
    SteppedScene scene;
    Body& body = scene.Add();
    Recorded() {
        body.massProperties.Set(4, {1, 1, 2}, {});
        body.SetInitialPosition({1, 2, 3});
        body.SetInitialLinearVelocity({5, -1, 2});
        body.SetInitialAngularVelocity({0, 0, 3});
        scene.Reset();
        scene.Step(10);
    }
};

TEST(BodyGetState, BetweenKeysInterpolatesLinearlyAndAlongTheShorterArc) {
    Recorded run;
    const double step = kStep;
    // These are the first, an inner and the last of the ten intervals between the recorded keys 0
    // to 10.
    for (int k : {0, 3, 9}) {
        for (double f : {0.25, 0.5, 0.8}) {
            BodyKey a = run.body.GetState(k * step), b = run.body.GetState((k + 1) * step);
            BodyKey s = run.body.GetState((k + f) * step);
            ExpectVectorNear(s.position, a.position * (1 - f) + b.position * f, 1e-9);
            ExpectVectorNear(s.linearVelocity, a.linearVelocity * (1 - f) + b.linearVelocity * f, 1e-9);
            EXPECT_NEAR(s.distance, a.distance * (1 - f) + b.distance * f, 1e-9);
            EXPECT_NEAR(s.time, (k + f) * step, 1e-9);
            // Both keys turn about z only, so the arc between them is the yaw angle run at a steady rate.
            double yawA = 2 * std::atan2(a.orientation.z, a.orientation.w);
            double yawB = 2 * std::atan2(b.orientation.z, b.orientation.w);
            ExpectSameRotation(s.orientation, Quaternion::FromAxisAngle({0, 0, 1}, yawA + f * (yawB - yawA)),
                               1e-9);
        }
    }
}

TEST(BodyGetState, PastTheLastKeyGivesTheLastKeyWithFlagZero) {
    Recorded run;
    BodyKey last = run.body.GetState(10 * kStep);
    // Converting 1e300 or infinity to an integer key index is undefined in C++, so such a time has
    // to be compared with the end of the run before any conversion.
    for (double t : {0.2, 100.0, 1e300, std::numeric_limits<double>::infinity()}) {
        BodyKey s = run.body.GetState(t);
        EXPECT_EQ(s.position, last.position) << "t = " << t;
        EXPECT_EQ(s.time, last.time);
        EXPECT_EQ(s.flag, 0);
    }
}

TEST(BodyGetState, ANaNTimeReadsKeyZero) {
    Recorded run;
    // NaN compares false with everything, so range checks alone may let it slip past. It has to
    // end at key 0, and the zero tolerance asks for exactly that key's position.
    BodyKey s = run.body.GetState(kNaN);
    ExpectVectorNear(s.position, {1, 2, 3}, 0);
}

TEST(BodyGetState, TheUnsetTimeGivesTheCurrentStateAtTimeZero) {
    Recorded run;
    // The current state is changed without recording a key, so (7, 8, 9) can come only from the
    // live fields and not from a stored key.
    run.body.position = {7, 8, 9};
    run.body.linearVelocity = {1, 0, 0};
    for (double t : {-1.7e308, -std::numeric_limits<double>::infinity()}) {
        BodyKey s = run.body.GetState(t);
        EXPECT_EQ(s.position, Vector3(7, 8, 9));
        EXPECT_EQ(s.linearVelocity, Vector3(1, 0, 0));
        EXPECT_EQ(s.time, 0);
    }
}

TEST(BodyGetState, ANewBodyGivesItsInitialStateAtEveryTime) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialPosition({4, 5, 6});
    body.SetInitialLinearVelocity({0, 2, 0});
    // The setters reach key 0 without a reset, and it is the only key a new body has. Times before
    // and after it therefore read the same state, with no extrapolation along the velocity.
    for (double t : {0.0, 0.3, 50.0, -0.5, -1e-9}) {
        BodyKey s = body.GetState(t);
        EXPECT_EQ(s.position, Vector3(4, 5, 6)) << "t = " << t;
        ExpectVectorNear(s.linearVelocity, {0, 2, 0}, 1e-15);
        EXPECT_EQ(s.time, 0);
    }
}

TEST(BodyGetState, AFollowingPartReportsItsParentsMotionBeforeTheImpactAndItsOwnKeyZeroAtZero) {
    TestClock clock;
    Body parent(&clock), part(&clock);
    parent.SetInitialPosition({10, 0, 0});
    parent.SetInitialLinearVelocity({20, 0, 0});
    part.SetInitialPosition({11, 1, 0});
    part.SetInitialLinearVelocity({0, 3, 0});
    part.parent = &parent;
    part.flags |= kBodyFollowsParent;
    // Before time zero the velocity is the parent's, but the position is the part's own initial
    // one and is not carried back. Moving back half a second at 20 m/s would give x = 1 instead of
    // 11.
    BodyKey before = part.GetState(-0.5);
    EXPECT_EQ(before.position, Vector3(11, 1, 0));
    ExpectVectorNear(before.linearVelocity, {20, 0, 0}, 1e-12);
    BodyKey atZero = part.GetState(0);
    ExpectVectorNear(atZero.linearVelocity, {0, 3, 0}, 1e-12);
}

TEST(BodyReset, ToThreeStepsRestoresKeyTwoAndDropsTheLaterKeys) {
    Recorded run;
    const double step = kStep;
    BodyKey kept[3];
    for (int k = 0; k < 3; ++k) kept[k] = run.body.GetState(k * step);
    BodyKey later = run.body.GetState(6 * step);
    // A force left over from the old run would act in the first step of the next one, so the reset
    // has to clear it.
    run.body.force = {1, 2, 3};
    // The key at the reset time itself is to be recorded anew. A reset to 3 steps therefore keeps
    // keys 0 to 2 and puts the body back at key 2.
    run.body.ResetToTime(3 * step);

    EXPECT_EQ(run.body.position, kept[2].position);
    EXPECT_EQ(run.body.linearVelocity, kept[2].linearVelocity);
    EXPECT_EQ(run.body.force, Vector3());
    EXPECT_EQ(run.body.validUntil, 3 * step);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(run.body.GetState(k * step).position, kept[k].position);
    EXPECT_EQ(run.body.GetState(6 * step).position, kept[2].position) << "key 6 belongs to the next run";
    // Makes sure that key 6 really differed from key 2; otherwise the check above would pass even
    // if the later keys had been kept.
    EXPECT_NE(later.position, kept[2].position);

    // Stepping again from key 2 reproduces the dropped keys.
    run.scene.sim.Reset(3 * step);
    ASSERT_EQ(run.scene.sim.GetKey(), 2);
    // Four steps from key 2 lead to key 6, the one saved before the reset.
    run.scene.Step(4);
    EXPECT_EQ(run.body.GetState(6 * step).position, later.position);
}

TEST(BodyReset, ToZeroRestoresKeyZero) {
    Recorded run;
    run.body.ResetToTime(0);
    EXPECT_EQ(run.body.position, Vector3(1, 2, 3));
    EXPECT_EQ(run.body.GetState(0.04).position, Vector3(1, 2, 3));
}

TEST(BodyReset, AFixedBodyKeepsOneKeyAndItsInitialStateAtEveryTime) {
    Recorded run;
    // The flag is set after ten keys were recorded while the body was moving, so the reset must
    // drop all but key 0 even though it goes to a time later than zero.
    run.body.flags |= kBodyFixed;
    run.body.ResetToTime(0.02);
    EXPECT_EQ(run.body.GetPublishedKeyCount(), 1);
    for (double t : {0.0, 0.01, 0.05, 3.0}) EXPECT_EQ(run.body.GetState(t).position, Vector3(1, 2, 3));
}

TEST(BodyReset, AFailedGrowthOfTheKeysIsLoggedAndKeepsTheBody) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialPosition({1, 0, 0});
    // The current position differs from the initial one, so a reset that copied the initial state
    // before it failed would be noticed.
    body.position = {5, 5, 5};
    // The next allocation is made to fail, which hits the reset while it makes room for keys. The
    // failure must end in the log and not in an exception, and the one key already there stays
    // published.
    ArrayStorage::FailNextAllocations(1);
    body.ResetToTime(0);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("... Body::ResetToTime failed"), std::string::npos) << lines.back();
    EXPECT_EQ(body.position, Vector3(5, 5, 5));
    EXPECT_EQ(body.GetPublishedKeyCount(), 1);
}

TEST(BodyRecordKey, NeverOverwritesKeyZeroNorWritesPastTheKeys) {
    TestClock clock;
    // Three keys mean that the valid indices are 0 to 2. RecordKey takes its index from the clock,
    // which the test moves by hand.
    clock.numKeys = 3;
    Body body(&clock);
    body.SetInitialPosition({1, 1, 1});
    body.ResetToTime(0);
    body.position = {9, 9, 9};
    body.RecordKey();  // key 0
    clock.key = 3;
    body.RecordKey();  // past the array
    EXPECT_EQ(body.GetPublishedKeyCount(), 1);
    EXPECT_EQ(body.GetState(0).position, Vector3(1, 1, 1));
}

// The keys of a run are stored chunk by chunk as they are recorded; a chunk that cannot be had ends the
// run at that key.
TEST(BodyRecordKey, AKeyWhoseChunkCannotBeHadIsLoggedAndEndsTheRun) {
    SteppedScene scene(kStep, 15.0);
    Body& body = scene.Add();
    Prepare(body, 10, {0, 0, 0}, {1, 0, 0});
    scene.Reset();
    // Clearing here lets the test demand exactly one log line at the end, whatever was logged
    // before.
    ClearLog();
    const int firstChunk = KeyStore::kChunkKeys;
    // Key 0 is already there, so firstChunk - 1 steps fill the first chunk exactly, and the step
    // after that is the first to need another one.
    EXPECT_NO_THROW(scene.Step(firstChunk - 1)) << "the keys of the first chunk were had at the reset";
    ArrayStorage::FailNextAllocations(1);
    EXPECT_THROW(scene.Step(), std::bad_alloc) << "the run ends at the key that cannot be stored";
    // Sets the number of pending failures back to 0, so that nothing later in the process fails,
    // whether or not the armed failure was used up.
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(body.GetPublishedKeyCount(), firstChunk) << "the key that could not be stored is not published";
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... Body::RecordKey failed"), std::string::npos) << lines[0];
}

// The host reads while the worker records: every state read is a key the worker finished, never an
// unwritten one.
TEST(BodyThreads, TheHostReadsOnlyKeysTheWorkerHasPublished) {
    SteppedScene scene(kStep, 15.0);
    Body& body = scene.Add();
    Prepare(body, 10, {0, 0, 0}, {0, 0, 20});
    scene.Reset();
    const double step = kStep, g = kGravity;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // Key 0 exists before the first step, so numKeys - 1 steps fill the whole run.
        scene.Step(scene.numKeys() - 1);
        done = true;
    });
    int reads = 0, unwritten = 0;
    // The second condition ensures at least one read even if the worker finishes before this loop
    // starts.
    while (!done || reads == 0) {
        // A time far past the end gives the newest published key, so each read looks at the very
        // edge that the worker is moving.
        BodyKey s = body.GetState(1e9);
        int k = int(std::lround(s.time / step));
        // The time and the velocity must belong together: at key k the body has z velocity 20 - k
        // g dt. A key seen before it was fully written would break that relation.
        if (k > 0 && std::fabs(s.linearVelocity.z - (20 - k * g * step)) > 1e-9) ++unwritten;
        ++reads;
    }
    // The worker uses the scene and the flag by reference, so it must have ended before they go
    // out of scope. The final key count is settled only after this.
    worker.join();
    EXPECT_EQ(unwritten, 0) << "of " << reads << " reads";
    EXPECT_EQ(body.GetPublishedKeyCount(), scene.numKeys());
}

TEST(BodyState, PointVelocitiesAndBodyFrameTransformsFollowTheRigidMotion) {
    TestClock clock;
    Body body(&clock);
    body.orientation = Quaternion::FromAxisAngle({0, 0, 1}, kPi / 2);
    // Only the orientation has to be set before this call; position and velocities are used
    // directly and can follow later.
    body.UpdateDerivedState();
    body.position = {1, 0, 0};
    body.linearVelocity = {1, 0, 0};
    body.angularVelocity = {0, 0, 2};
    ExpectVectorNear(body.LocalToWorld({1, 0, 0}), {1, 1, 0}, 1e-15);
    // The quarter turn carries the local x axis to world y, so the arm is (0, 1, 0). Then w x r =
    // (0, 0, 2) x (0, 1, 0) = (-2, 0, 0), and adding the velocity (1, 0, 0) gives (-1, 0, 0).
    ExpectVectorNear(body.LocalPointVelocity({1, 0, 0}), {-1, 0, 0}, 1e-15);
    ExpectVectorNear(body.GetPointVelocity({1, 1, 0}), {-1, 0, 0}, 1e-15);
    // The arm runs from the body's position, (3, 0, 0) - (1, 0, 0) = (2, 0, 0), and not from the
    // origin. Crossed with the force it gives a torque of 20 about z; from the origin it would be
    // 30.
    body.AddForceAtPoint({0, 10, 0}, {3, 0, 0});
    ExpectVectorNear(body.force, {0, 10, 0}, 0);
    ExpectVectorNear(body.torque, {0, 0, 20}, 1e-15);
}

TEST(BodyState, TheDerivedMatricesBelongToTheOrientation) {
    TestClock clock;
    Body body(&clock);
    // The three moments differ, so a mix-up of axes or a missing transpose changes the result.
    body.massProperties.Set(3, {1, 2, 3}, {});
    // The quaternion is normalised because only a unit quaternion gives a pure rotation, for which
    // the transpose and the inverse agree.
    body.orientation = Quaternion::Normalize({0.3, -0.1, 0.5, 0.8});
    body.UpdateDerivedState();
    Vector3 v(0.7, -2, 1.5);
    ExpectVectorNear(Matrix3::Transform(body.rotation, v), Quaternion::Rotate(body.orientation, v), 1e-12);
    ExpectVectorNear(Matrix3::Transform(body.rotationInverse, Matrix3::Transform(body.rotation, v)), v,
                     1e-12);
    ExpectVectorNear(Matrix3::Transform(body.rotationTransposed, Matrix3::Transform(body.rotation, v)), v,
                     1e-12);
    // I_world w = R I (R^T w).
    Vector3 bodyFrame = Matrix3::TransformTransposed(body.rotation, v);
    Vector3 expected = Matrix3::Transform(body.rotation, {bodyFrame.x * 1, bodyFrame.y * 2, bodyFrame.z * 3});
    ExpectVectorNear(Matrix3::Transform(body.worldInertia, v), expected, 1e-12);
    ExpectVectorNear(Matrix3::Transform(body.inverseWorldInertia, expected), v, 1e-12);
}

TEST(BodyEnergy, IsHalfMassSpeedSquaredPlusHalfInertiaSpinSquaredAboutAPrincipalAxis) {
    TestClock clock;
    Body body(&clock);
    body.massProperties.Set(8, {2, 5, 7}, {});
    body.orientation = Quaternion::FromEulerAngles(0.4, 0.2, -1.3);
    body.UpdateDerivedState();
    Vector3 aboutBodyY = Quaternion::Rotate(body.orientation, {0, 3, 0});
    Vector3 v(3, 4, 0);
    // The speed of (3, 4, 0) is 5, so the motion gives 100, and a spin of 3 about the axis with
    // moment 5 gives 22.5, 122.5 in all. Both velocities are passed as arguments; the body's own
    // are left at rest.
    EXPECT_NEAR(body.GetKineticEnergy(v, aboutBodyY), 0.5 * 8 * 25 + 0.5 * 5 * 9, 1e-10);
}

// Equal and opposite impulses at one point change neither the total momentum nor the total angular
// momentum about the origin.
TEST(BodyImpulse, AnOpposedPairConservesMomentumAndAngularMomentum) {
    TestClock clock;
    Body a(&clock), b(&clock);
    a.massProperties.Set(3, {1, 2, 1.5}, {});
    b.massProperties.Set(7, {4, 1, 2}, {});
    a.position = {0, 0, 0};
    b.position = {2, 1, 0.5};
    a.orientation = Quaternion::FromEulerAngles(0.1, 0.7, -0.4);
    b.orientation = Quaternion::FromEulerAngles(-0.9, 0.2, 1.4);
    a.UpdateDerivedState();
    b.UpdateDerivedState();
    a.linearVelocity = {5, 0, 0};
    b.angularVelocity = {0, 1, 0};
    auto momentum = [&] { return a.linearVelocity * 3 + b.linearVelocity * 7; };
    // The total is taken about the world origin: for each body the position crossed with its
    // linear momentum, plus its own spin part. Leaving out the first part would make the impulse
    // seem to create angular momentum.
    auto angular = [&] {
        return Vector3::Cross(a.position, a.linearVelocity * 3) + AngularMomentum(a) +
               Vector3::Cross(b.position, b.linearVelocity * 7) + AngularMomentum(b);
    };
    Vector3 p0 = momentum(), l0 = angular();
    Vector3 j(-4, 2, 1), point(1, 0.4, 0.3);
    a.ApplyImpulse(j, point);
    b.ApplyImpulse(-j, point);
    ExpectVectorNear(momentum(), p0, 1e-12);
    ExpectVectorNear(angular(), l0, 1e-12);
    // Guards against an impulse that does nothing, which would conserve both totals too. The
    // linear change is j / m whatever the point of contact, here (-4/3, 2/3, 1/3).
    ExpectVectorNear(a.linearVelocity, Vector3(5, 0, 0) + j / 3, 1e-12);
}

// [r]x M^T [r]x^T applied to a is r x (M^T (a x r)); for M = m E it is the point-mass inertia
// m (|r|^2 E - r r^T), the parallel-axis term.
TEST(ArmInertia, IsTheCrossProductSandwichAndThePointMassInertia) {
    Vector3 r(0.5, -1.2, 2);
    Matrix3 m(2, 0.3, -0.1, 0.3, 1.5, 0.4, -0.1, 0.4, 3);
    Matrix3 arm = ArmInertiaMatrix(m, r);
    const double* e = m.m;
    double x = r.x, y = r.y, z = r.z;
    EXPECT_NEAR(arm.m[0], e[4] * z * z - (e[5] + e[7]) * y * z + e[8] * y * y, 1e-12);
    EXPECT_NEAR(arm.m[1], e[7] * x * z - e[8] * x * y - e[1] * z * z + e[2] * y * z, 1e-12);
    EXPECT_NEAR(arm.m[2], e[1] * y * z - e[2] * y * y - e[4] * x * z + e[5] * x * y, 1e-12);
    // The entries above cover only the first row. These three vectors are linearly independent, so
    // agreement on all of them settles the whole matrix.
    for (Vector3 a : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0.3, -2, 0.9)})
        ExpectVectorNear(Matrix3::Transform(arm, a),
                         Vector3::Cross(r, Matrix3::TransformTransposed(m, Vector3::Cross(a, r))), 1e-12);

    double mass = 6;
    Matrix3 point = ArmInertiaMatrix(Matrix3(mass, 0, 0, 0, mass, 0, 0, 0, mass), r);
    // For this arm |r|^2 = 0.25 + 1.44 + 4 = 5.69, so the first diagonal entry is 6 * (5.69 -
    // 0.25) = 32.64.
    double rr = Vector3::Dot(r, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(point.m[3 * i + j], mass * ((i == j ? rr : 0) - r[i] * r[j]), 1e-12) << i << j;
}

TEST(BodyInitialState, AVelocityIsStoredInTheInitialFrameAndTurnsWithIt) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialRotation({0, 0, kPi / 2});
    body.SetInitialLinearVelocity({0, 10, 0});
    // The raw value holds a unit direction in the initial frame and the speed in w. Seen from a
    // frame turned by a quarter, world +y is the frame's own +x, so (0, 10, 0) is stored as (1, 0,
    // 0) with 10.
    Vector4 raw = body.GetInitialLinearVelocity4();
    ExpectVectorNear(Vector3(raw.x, raw.y, raw.z), {1, 0, 0}, 1e-12);
    EXPECT_DOUBLE_EQ(raw.w, 10);
    VelocityAngles angles = body.GetInitialLinearVelocityAngle();
    EXPECT_NEAR(angles.heading, kPi / 2, 1e-12);
    EXPECT_NEAR(angles.pitch, 0, 1e-12);

    body.SetInitialRotation({0, 0, kPi});
    // The stored direction is still the frame's +x, which now points along world -x. The velocity
    // has turned with the body without being set again.
    ExpectVectorNear(body.GetInitialLinearVelocity(), {-10, 0, 0}, 1e-12);
    ExpectVectorNear(body.GetState(0).linearVelocity, {-10, 0, 0}, 1e-12);
    // The angles are taken in the world and not relative to the body, which is turned by pi here:
    // heading 0 means world +x. The speed of 10 is kept, so a pitch of 30 degrees gives z = 5.
    body.SetInitialLinearVelocityAngle(0, kPi / 6);
    ExpectVectorNear(body.GetInitialLinearVelocity(), {10 * std::cos(kPi / 6), 0, 5}, 1e-12);
}

TEST(BodyInitialState, AnAngularVelocityIsGivenInTheInitialFrame) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialRotation({0, 0, kPi / 2});
    int updates = clock.minTimeUpdates;
    // Unlike the linear velocity, this one is given in the initial frame already. With the quarter
    // turn, (2, 0, 0) becomes (0, 2, 0) in the world, and turning the frame back below gives (2,
    // 0, 0) again.
    body.SetInitialAngularVelocity({2, 0, 0});
    EXPECT_EQ(clock.minTimeUpdates, updates) << "the angular velocity does not rebuild the sequence";
    ExpectVectorNear(body.GetState(0).angularVelocity, {0, 2, 0}, 1e-12);
    body.SetInitialRotation({0, 0, 0});
    ExpectVectorNear(body.GetState(0).angularVelocity, {2, 0, 0}, 1e-12);
}

TEST(BodyInitialState, AZeroVelocityOrSpeedKeepsTheDirection) {
    TestClock clock;
    Body body(&clock);
    body.SetInitialLinearVelocity({0, 0, 4});
    // A zero vector has no direction, and normalising it would divide by zero. Only the speed
    // becomes 0, and the last direction stays.
    body.SetInitialLinearVelocity({0, 0, 0});
    EXPECT_EQ(body.GetInitialLinearVelocitySize(), 0);
    ExpectVectorNear(body.GetInitialLinearVelocityDir(), {0, 0, 1}, 1e-15);
    // A negative speed is stored as 0, and the direction that came with it is dropped as well, so
    // +z survives and not +y.
    body.SetInitialLinearVelocity4({0, 1, 0, -3});
    EXPECT_EQ(body.GetInitialLinearVelocitySize(), 0);
    ExpectVectorNear(body.GetInitialLinearVelocityDir(), {0, 0, 1}, 1e-15);
    body.SetInitialLinearVelocityDir({0, 0, 0});
    ExpectVectorNear(body.GetInitialLinearVelocityDir(), {0, 0, 1}, 1e-15);
    // The kept direction matters here: a speed set later moves the body along +z again without a
    // new direction.
    body.SetInitialLinearVelocitySize(6);
    ExpectVectorNear(body.GetState(0).linearVelocity, {0, 0, 6}, 1e-15);
}

TEST(BodyInitialState, EverySetterButTheSpinRebuildsTheSequence) {
    TestClock clock;
    Body body(&clock);
    int before = clock.minTimeUpdates;
    body.SetInitialPosition({1, 0, 0});
    body.SetInitialRotation({0, 0, 1});
    body.SetInitialRotationQ({0, 0, 0, 1});
    body.SetInitialLinearVelocity({1, 0, 0});
    body.SetInitialLinearVelocityDir({0, 1, 0});
    body.SetInitialLinearVelocitySize(2);
    body.SetInitialLinearVelocityAngle(0.5, 0);
    body.SetInitialLinearVelocity4({1, 0, 0, 1});
    // Eight setter calls must give exactly eight updates, so a setter that reported twice, for
    // instance by calling another one, would fail as well.
    EXPECT_EQ(clock.minTimeUpdates - before, 8);
}

TEST(BodyInitialState, AQuaternionIsStoredAsGiven) {
    TestClock clock;
    Body body(&clock);
    // The length of 2 must survive: the setter does not normalise, so the getter gives back what
    // the host passed in.
    body.SetInitialRotationQ({0, 0, 2, 0});
    EXPECT_EQ(body.GetInitialRotationQ(), Quaternion(0, 0, 2, 0));
}

// Holds pointers to a setter and its getter, so one test body can check each contact parameter
// with a value and the number expected back.
struct ClampCase {
    const char* name;
    void (Body::*set)(double);
    double (Body::*get)() const;
    double value, stored;
};
std::ostream& operator<<(std::ostream& out, const ClampCase& c) {
    return out << c.name << "(" << c.value << ")";
}
class BodyClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(BodyClamps, StoreTheBoundForValuesAtOrBeyondIt) {
    const ClampCase& c = GetParam();
    Body body(nullptr);
    (body.*c.set)(c.value);
    EXPECT_EQ((body.*c.get)(), c.stored);
}
// The rows show static friction held between 0.001 and 20, static restitution between 0 and 1, and
// adhesion at no less than 0.01. NaN must come out as the lower bound; since it compares false
// with everything, a clamp made of simple comparisons can let it through.
INSTANTIATE_TEST_SUITE_P(
    ContactParameters, BodyClamps,
    ::testing::Values(
        ClampCase{"static friction", &Body::SetStaticFriction, &Body::GetStaticFriction, 0, 0.001},
        ClampCase{"static friction", &Body::SetStaticFriction, &Body::GetStaticFriction, 25, 20},
        ClampCase{"static friction", &Body::SetStaticFriction, &Body::GetStaticFriction, kNaN, 0.001},
        ClampCase{"static friction", &Body::SetStaticFriction, &Body::GetStaticFriction, 0.7, 0.7},
        ClampCase{"static restitution", &Body::SetStaticRestitution, &Body::GetStaticRestitution, -1, 0},
        ClampCase{"static restitution", &Body::SetStaticRestitution, &Body::GetStaticRestitution, 2, 1},
        ClampCase{"dynamic friction", &Body::SetDynamicFriction, &Body::GetDynamicFriction, 30, 20},
        ClampCase{"dynamic restitution", &Body::SetDynamicRestitution, &Body::GetDynamicRestitution, 0.4,
                  0.4},
        ClampCase{"adhesion", &Body::SetAdhesion, &Body::GetAdhesion, 0.001, 0.01},
        ClampCase{"adhesion", &Body::SetAdhesion, &Body::GetAdhesion, 20, 20}));

// The predicates read the flag bits the host and the file formats set: 0x01 fixed, 0x02 automatic EES,
// 0x04 follows its parent, 0x80 disabled.
struct FlagCase {
    uint32_t flags;
    // Movable means neither fixed nor disabled, and own motion also asks that the body does not
    // follow its parent. The order of these members matters, because the cases fill them by
    // position.
    bool fixed, disabled, movable, enabledFixed, followsParent, ownMotion, autoEES;
};
class BodyFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(BodyFlags, PredicatesReadTheBits) {
    const FlagCase& c = GetParam();
    Body body(nullptr);
    body.flags = c.flags;
    EXPECT_EQ(body.IsFixed(), c.fixed);
    EXPECT_EQ(body.IsDisabled(), c.disabled);
    EXPECT_EQ(body.IsEnabled(), !c.disabled);
    EXPECT_EQ(body.IsMovable(), c.movable);
    EXPECT_EQ(body.IsEnabledFixed(), c.enabledFixed);
    EXPECT_EQ(body.FollowsParent(), c.followsParent);
    EXPECT_EQ(body.MovesOnItsOwn(), c.ownMotion);
    EXPECT_EQ(body.HasAutoEES(), c.autoEES);
}
// With 0x04 alone a body is movable but does not move on its own. With 0x87 the body is fixed and
// disabled, yet following and automatic EES still read true, since each looks at its own bit only.
INSTANTIATE_TEST_SUITE_P(Bits, BodyFlags,
                         ::testing::Values(FlagCase{0x00, false, false, true, false, false, true, false},
                                           FlagCase{0x01, true, false, false, true, false, false, false},
                                           FlagCase{0x02, false, false, true, false, false, true, true},
                                           FlagCase{0x04, false, false, true, false, true, false, false},
                                           FlagCase{0x80, false, true, false, false, false, false, false},
                                           FlagCase{0x81, true, true, false, false, false, false, false},
                                           FlagCase{0x87, true, true, false, false, true, false, true}));

TEST(BodyFlagSetters, ChangeOnlyTheirBit) {
    Body body(nullptr);
    // Two other bits are set and the automatic EES bit starts clear, so comparing the whole value
    // shows any bit lost or added by mistake.
    body.flags = kBodyFixed | kBodyFollowsParent;
    body.SetDisabled(true);
    body.SetAutoEES(true);
    EXPECT_EQ(body.flags, kBodyFixed | kBodyFollowsParent | kBodyDisabled | kBodyAutoEES);
    body.SetDisabled(false);
    body.SetAutoEES(false);
    EXPECT_EQ(body.flags, kBodyFixed | kBodyFollowsParent);
}

TEST(BodyDefaults, MatchTheDocumentedValues) {
    Body body(nullptr);
    EXPECT_EQ(body.GetStaticFriction(), 0.5);
    EXPECT_EQ(body.GetStaticRestitution(), 0.05);
    // The dynamic values start at -1.7e308, the number that GetState treats as an unset time, and
    // not at a usable coefficient.
    EXPECT_EQ(body.GetDynamicFriction(), -1.7e308);
    EXPECT_EQ(body.GetDynamicRestitution(), -1.7e308);
    EXPECT_EQ(body.GetAdhesion(), 0.78);
    EXPECT_EQ(body.flags, 0x02u);
    EXPECT_EQ(body.id, -1);
    EXPECT_EQ(body.toPlane, 1);
    EXPECT_EQ(body.GetType(), kBodyTypePlain);
    EXPECT_FALSE(body.IsMultiBody());
    EXPECT_EQ(body.GetMass(), 0);
    // Key 0 exists before any reset, which is what lets GetState answer for a new body.
    EXPECT_EQ(body.GetPublishedKeyCount(), 1);
    ExpectVectorNear(body.GetInitialLinearVelocityDir(), {1, 0, 0}, 0);
}

TEST(BodyInertia, SetInertiaKeepsTheMassAndClearsTheOffset) {
    Body body(nullptr);
    // The offset starts at 0.5 so that clearing it can be seen; with a zero offset the last check
    // would prove nothing.
    body.massProperties.Set(12, {1, 1, 1}, {0.5, 0, 0});
    body.SetInertia({3, 4, 5});
    EXPECT_EQ(body.GetMass(), 12);
    EXPECT_EQ(body.GetInertia(), Vector3(3, 4, 5));
    EXPECT_EQ(body.GetInertiaTotal(), Vector3(3, 4, 5));
    EXPECT_EQ(body.massProperties.centreOffset, Vector3());
}

// Without a model the mesh is the unit box, so the size is the scale of the model matrix.
TEST(BodySize, ScalesTheMeshAndGivesTheBoxInertiaOfTheNewSize) {
    Body body(nullptr);
    // The cast gives the null mesh a type, so that the overload taking a Surface pointer is the
    // one called.
    body.SetSurface(static_cast<Surface*>(nullptr), 0.5, 10, nullptr);
    body.SetMass(12);
    EXPECT_EQ(body.GetInertia(), Vector3(2, 2, 2));
    body.SetSize({1, 2, 3});
    ExpectVectorNear(body.GetSize(), {1, 2, 3}, 1e-12);
    EXPECT_EQ(body.GetMass(), 12);
    // A box has moments m / 12 times the sum of the squares of the two other sides. With m = 12
    // and sides 1, 2 and 3 that is 4 + 9, 1 + 9 and 1 + 4.
    ExpectVectorNear(body.GetInertia(), {13, 10, 5}, 1e-12);
    body.SetMass(24);
    ExpectVectorNear(body.GetInertia(), {26, 20, 10}, 1e-12);
}

TEST(BodySize, WithoutAMeshTheBoxHasNoSize) {
    Body body(nullptr);
    // No surface was set, so there is no extent to work from: the mass is stored all the same, and
    // the inertia stays zero.
    body.SetMass(5);
    EXPECT_EQ(body.GetMass(), 5);
    EXPECT_EQ(body.GetInertia(), Vector3());
}

// A mesh point is scaled by the model matrix, turned by the body's orientation and moved to its position,
// also between keys.
TEST(BodyTransform, PlacesTheMeshAtTheStateOfTheTime) {
    Recorded run;
    run.body.SetSurface(static_cast<Surface*>(nullptr), 0.5, 10, nullptr);
    run.body.SetSize({4, 2, 1});
    for (double t : {0.0, 0.0125, 0.05}) {
        BodyKey state = run.body.GetState(t);
        Matrix4 m = run.body.GetTransform(t);
        for (Vector3 p : {Vector3(0.5, 0.5, 0.5), Vector3(-0.5, 0.2, 0), Vector3(0, 0, 0)}) {
            // The order is scale, turn, move. Scaling after the turn would stretch along world
            // axes and skew a rotated box, and moving before the turn would swing the mesh about
            // the origin.
            Vector3 expected =
                state.position + Quaternion::Rotate(state.orientation, {4 * p.x, 2 * p.y, p.z});
            ExpectVectorNear(Matrix4::TransformPoint(p, m), expected, 1e-12);
        }
    }
}

TEST(BodyName, KeepsTheFirst99Characters) {
    Body body(nullptr);
    std::wstring longName(150, L'n');
    body.SetName(longName.c_str());
    EXPECT_EQ(std::wstring(body.GetName()), std::wstring(99, L'n'));
    // A null name is ignored: the 99 characters stored before stay in place and are not cleared.
    body.SetName(nullptr);
    EXPECT_EQ(std::wstring(body.GetName()).size(), 99u);
}

}  // namespace
