// Resting contacts and joints through the simulation's step: boxes at rest and sliding on the ground and
// on a fixed body, pendulums on point joints against the period of their inertia, joined bodies in free
// fall against the conservation laws, the islands and resting links of a scene, settled bodies, failed
// islands, and two simulations evaluating at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <tuple>
#include <vector>

#include "geometry/SurfaceGenerators.h"
#include "simulation/Constraint.h"
#include "simulation/SceneBuilders.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"
#include "support/TestConstants.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A body held by point joints: each joins a point of this body's frame to a point of the partner's
// frame, or to a world point without a partner. The simulation holds the partners.
class JointBody : public Body {
public:
    using Body::Body;

    void Join(Body* partner, const Vector3& ownAnchor, const Vector3& partnerAnchor) {
        joints.push_back({partner, ownAnchor, partnerAnchor});
    }
    void AddConstraints(Array<Constraint>& pool) override {
        for (const Joint& j : joints) {
            Constraint c(kConstraintPointJoint);
            c.bodyA = this;
            c.bodyB = j.partner;
            c.anchorA = j.own;
            c.anchorB = j.other;
            pool.Append(c);
        }
    }

private:
    struct Joint {
        Body* partner;
        Vector3 own, other;
    };
    std::vector<Joint> joints;
};

template <class Kind = Body>
Kind* AddBox(Simulation& s, const Vector3& size, double mass, const Vector3& position,
             const Quaternion& orientation = {}, const Vector3& velocity = {}, bool mesh = true) {
    RefPtr<Kind> body(new Kind(&s));
    if (mesh) {
        RefPtr<Surface> surface(CreateBoxSurface(size.x, size.y, size.z, 1, 1, 1, false, nullptr));
        body->SetSurface(surface.Get(), 0.5, 10, nullptr);
    }
    body->massProperties.SetBox(mass, size);
    body->SetInitialRotationQ(orientation);
    body->SetInitialPosition(position);
    body->SetInitialLinearVelocity(velocity);
    if (!s.AddBody(body.Get())) throw std::runtime_error("AddBody");
    return body.Get();
}

// The scene of a new simulation as the C interface makes it: incremental evaluation and the disabled
// ground body; the bodies rest on the ground plane z = 0.
class RestingScene : public ::testing::Test {
protected:
    void SetUp() override {
        NewSimulation();
        s = g_simulation.Get();
    }
    // Bodies that outlive the current simulation would keep it; it goes before the next test.
    void TearDown() override { g_simulation = nullptr; }
    void Evaluate(double maxTime) {
        s->SetMaxTime(maxTime);
        s->EvalSynchronous(nullptr, 0, nullptr, -1);
    }

    Simulation* s = nullptr;
};

Matrix3 RotationOf(const BodyKey& k) {
    return Quaternion::ToMatrix3(k.orientation);
}

// The lowest of the eight corners of a box of the size in the key's pose.
double LowestCorner(const BodyKey& k, const Vector3& size) {
    double lowest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1 ? 0.5 : -0.5) * size.x, (i & 2 ? 0.5 : -0.5) * size.y,
                       (i & 4 ? 0.5 : -0.5) * size.z);
        lowest = std::min(lowest, (k.position + Matrix3::Transform(RotationOf(k), corner)).z);
    }
    return lowest;
}

Vector3 Horizontal(const Vector3& v) {
    return {v.x, v.y, 0};
}

// ---- At rest and sliding ----------------------------------------------------------------------------

struct ReleaseCase {
    Vector3 size;
    double mass;
    double height;  // of the lowest corner at the release, m
    double tilt;    // about the box's x axis, rad
};
class ReleasedBox : public RestingScene, public ::testing::WithParamInterface<ReleaseCase> {};

// A released box bounces by the restitution only and is pushed out of the ground in proportion to its
// penetration, so it settles within a couple of millimetres of the ground and a tilted one rocks a little
// as its corners touch in turn: the bounds hold it to that.
TEST_P(ReleasedBox, SettlesWithItsBottomOnTheGroundAndStaysThere) {
    auto [size, mass, height, tilt] = GetParam();
    Quaternion q = Quaternion::FromEulerAngles(tilt, 0, 0.3);
    Body* box = AddBox(*s, size, mass, {3, -2, 0}, q);
    box->SetInitialPosition({3, -2, height - LowestCorner(box->GetState(0), size)});
    Evaluate(10);
    EXPECT_EQ(s->GetFailedIslandCount(), 0);

    const BodyKey settled = box->GetState(1.0);
    double lowest = 1, highest = -1, fastest = 0, turning = 0, drift = 0;
    for (int k = 200; k <= 2000; ++k) {
        BodyKey key = box->GetState(k * kStep);
        double bottom = LowestCorner(key, size);
        lowest = std::min(lowest, bottom);
        highest = std::max(highest, bottom);
        fastest = std::max(fastest, Vector3::Length(key.linearVelocity));
        turning = std::max(turning, Vector3::Length(key.angularVelocity));
        drift = std::max(drift, Vector3::Length(Horizontal(key.position - settled.position)));
    }
    EXPECT_GT(lowest, -0.002) << "sinks at most 2 mm";
    EXPECT_LT(highest, 0.001) << "rises at most 1 mm";
    EXPECT_LT(fastest, 0.1 + 3 * kGravity * kStep) << "the centre moves no faster than the hop";
    EXPECT_LT(turning, 0.35) << "rad/s";
    EXPECT_LT(drift, 0.005) << "stays where it settled";
    Vector3 up = Matrix3::Transform(RotationOf(box->GetState(10)), {0, 0, 1});
    EXPECT_GT(up.z, std::cos(0.005)) << "lies flat";
}
INSTANTIATE_TEST_SUITE_P(Releases, ReleasedBox,
                         ::testing::Values(ReleaseCase{{1, 1, 1}, 100, 0.01, 0},
                                           ReleaseCase{{2, 1, 0.5}, 500, 0.005, 0.02},
                                           ReleaseCase{{4, 1.8, 1.4}, 1500, 0.02, 0.1}));

struct SlideCase {
    double mu;
};
class SlidingBox : public RestingScene, public ::testing::WithParamInterface<SlideCase> {};

// Coulomb friction: a box sliding at v0 stops after v0^2 / (2 mu g).
TEST_P(SlidingBox, StopsAtTheDistanceOfTheFrictionLaw) {
    double mu = GetParam().mu, v0 = 5;
    Body* box = AddBox(*s, {1, 1, 0.5}, 100, {0, 0, 0.25}, {}, {v0, 0, 0});
    box->SetStaticFriction(mu);
    box->SetAdhesion(20);  // the ground's friction is the smaller of the two
    Evaluate(v0 / (mu * kGravity) + 1);
    BodyKey end = box->GetState(s->GetMaxTime());
    double expected = v0 * v0 / (2 * mu * kGravity);
    EXPECT_NEAR(end.position.x, expected, 0.05 * expected);
    EXPECT_NEAR(end.position.y, 0, 0.01) << "keeps its line";
    BodyKey before = box->GetState(s->GetMaxTime() - 0.5);
    EXPECT_LT(Vector3::Length(Horizontal(end.position - before.position)), 0.005) << "has stopped";
    EXPECT_EQ(s->GetFailedIslandCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Coefficients, SlidingBox,
                         ::testing::Values(SlideCase{0.2}, SlideCase{0.5}, SlideCase{0.8}));

// On a fixed body the friction is the smaller of the sliding box's static friction and the fixed body's
// adhesion.
TEST_F(RestingScene, ABoxSlidingOnAFixedBodyStopsAtTheDistanceOfTheSmallerFriction) {
    Body* slab = AddBox(*s, {40, 6, 1}, 10000, {10, 0, 0.5});
    slab->flags = kBodyFixed;
    slab->SetAdhesion(0.3);
    Body* box = AddBox(*s, {1, 1, 0.5}, 100, {0, 0, 1.25}, {}, {5, 0, 0});
    box->SetStaticFriction(0.9);
    Evaluate(3);
    double expected = 25 / (2 * 0.3 * kGravity);
    BodyKey end = box->GetState(3);
    EXPECT_NEAR(end.position.x, expected, 0.05 * expected);
    EXPECT_NEAR(LowestCorner(end, {1, 1, 0.5}), 1, 0.002) << "on top of the slab";
    BodyKey before = box->GetState(2.5);
    EXPECT_LT(Vector3::Length(Horizontal(end.position - before.position)), 0.005) << "has stopped";
}

// Three boxes stacked on the ground keep their places: each rests on the one below, held along the
// normal of the shallower penetration of each overlapping face pair rather than the sideways normal of
// a side face.
TEST_F(RestingScene, AStackOfThreeBoxesStands) {
    const Vector3 size(1, 1, 1);
    Body* boxes[3];
    for (int i = 0; i < 3; ++i) boxes[i] = AddBox(*s, size, 100, {0, 0, 0.5 + i});
    Evaluate(10);
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k <= 2000; k += 10) {
            BodyKey key = boxes[i]->GetState(k * kStep);
            EXPECT_NEAR(key.position.z, 0.5 + i, 0.005) << "box " << i << " at " << k * kStep << " s";
            EXPECT_LT(Vector3::Length(Horizontal(key.position)), 0.01) << "box " << i;
        }
    }
}

// Scenes whose contacts must all be solved by the pivoting solver itself, never by a fallback: at rest,
// contacts that carry no force sit exactly on the boundary of their range, which the method must step
// across.
// Scenes run this long have come to rest.
constexpr double kSettled = 0.5;  // s

struct HeldScene {
    const char* name;
    bool pile;    // the pile of 30 boxes, else a stack of five cubes
    double step;  // s
    double end;   // s
};
std::ostream& operator<<(std::ostream& out, const HeldScene& c) {
    return out << c.name;
}
class HeldWithoutFallback : public RestingScene, public ::testing::WithParamInterface<HeldScene> {};

// Every island is solved (none failed, none recovered by a fallback), no box sinks more than 3 mm into
// the ground or into what it rests on (a box of the pile lands from 1 cm at 0.44 m/s, 2.2 mm in one 5 ms
// step before its contacts are found), and the boxes come to rest where they were set down (in a run
// long enough to settle). Two boxes of the pile's top layer stand half over the end of the layer below,
// their centres right above its edge: they may tip over it, as they would, so of them it is only asked
// that they stay above the ground.
TEST_P(HeldWithoutFallback, SolvesEveryIslandAndHoldsEveryBox) {
    const HeldScene& c = GetParam();
    struct Placed {
        Body* body;
        Vector3 size;
        double restingLow;          // height of the bottom where the box rests
        std::vector<int> supports;  // the boxes it rests on; none: the ground
        bool onAnEdge;
    };
    std::vector<Placed> boxes;
    if (c.pile) {
        // Three layers of ten 1 x 1 x 0.5 m boxes whose side faces touch, each layer laid like bricks
        // over the one below and released 1 cm above it.
        for (int layer = 0; layer < 3; ++layer)
            for (int i = 0; i < 10; ++i) {
                Vector3 at((i % 5) * 1.0 + (layer % 2 ? 0.5 : 0), (i / 5) * 1.0, 0.26 + layer * 0.51);
                Placed box{AddBox(*s, {1, 1, 0.5}, 100, at), {1, 1, 0.5}, 0.5 * layer, {}, layer == 2 && i % 5 == 0};
                for (int j = 10 * (layer - 1); layer > 0 && j < 10 * layer; ++j)
                    if (std::abs(boxes[j].body->position.x - at.x) < 1 && boxes[j].body->position.y == at.y)
                        box.supports.push_back(j);
                boxes.push_back(box);
            }
    } else {
        for (int i = 0; i < 5; ++i) {
            boxes.push_back({AddBox(*s, {1, 1, 1}, 100, {0, 0, 0.5 + i}), {1, 1, 1}, 1.0 * i, {}, false});
            if (i > 0) boxes.back().supports.push_back(i - 1);
        }
    }
    s->SetIntegrationStep(c.step);
    Evaluate(c.end);
    EXPECT_EQ(s->GetFailedIslandCount(), 0);
    EXPECT_EQ(s->GetRestingContacts().solver.GetRecoveredCount(), 0);
    EXPECT_EQ(s->GetStepFailures().Total(), 0);
    int keys = int(std::lround(c.end / c.step));
    for (size_t n = 0; n < boxes.size(); ++n) {
        const Placed& box = boxes[n];
        double sunk = 0;
        for (int k = 0; k <= keys; ++k) {
            double bottom = LowestCorner(box.body->GetState(k * c.step), box.size), surface = 0;
            if (!box.onAnEdge)
                for (int j : box.supports)
                    surface = std::max(surface, boxes[j].body->GetState(k * c.step).position.z + boxes[j].size.z / 2);
            sunk = std::max(sunk, surface - bottom);
        }
        EXPECT_LT(sunk, 0.003) << "m, box " << n;
        if (box.onAnEdge || c.end < kSettled) continue;
        BodyKey end = box.body->GetState(c.end);
        EXPECT_LT(Vector3::Length(end.linearVelocity), 0.01) << "m/s, box " << n;
        EXPECT_NEAR(LowestCorner(end, box.size), box.restingLow, 0.003) << "box " << n;
    }
}
// The pile is the slowest scene of all; the builds with checks (no NDEBUG) run a shorter part of it,
// which still holds its landing and the steps in which its contacts are first found, but ends before it
// has settled.
#ifdef NDEBUG
constexpr double kPileTime = 0.5;
#else
constexpr double kPileTime = 0.1;
#endif
INSTANTIATE_TEST_SUITE_P(Scenes, HeldWithoutFallback,
                         ::testing::Values(HeldScene{"five_cubes_at_1_ms", false, 0.001, 10},
                                           HeldScene{"five_cubes_at_5_ms", false, 0.005, 10},
                                           HeldScene{"pile_of_30_boxes", true, 0.005, kPileTime}),
                         [](const auto& info) { return std::string(info.param.name); });

// The warm start of the islands changes no result beyond rounding: a stack and a pile of a run that
// starts every island from its last active set follow those of a run that never does, while most islands
// start warm. (Rounding can still decide whether a contact is found at a key as boxes land, which parts
// the runs by micrometres.)
struct WarmScene {
    const char* name;
    bool pile;
    double end;        // s
    double positions, velocities;  // m, m/s: how far the runs may part
};
std::ostream& operator<<(std::ostream& out, const WarmScene& c) {
    return out << c.name;
}
class WarmStartedRun : public ::testing::TestWithParam<WarmScene> {};

TEST_P(WarmStartedRun, FollowsARunThatNeverStartsWarm) {
    const WarmScene& c = GetParam();
    auto build = [&](Simulation& sim, bool warm, std::vector<Body*>& boxes) {
        sim.SetMaxTime(c.end);
        sim.RestingContactPass().solver.SetWarmStart(warm);
        for (int i = 0; i < (c.pile ? 18 : 5); ++i) {
            if (c.pile) {
                // Ten boxes on the ground and eight laid like bricks over them, each on two, their side
                // faces touching.
                bool upper = i >= 10;
                int j = upper ? i - 10 : i, row = upper ? 4 : 5;
                Vector3 at(j % row + (upper ? 0.5 : 0), j / row, upper ? 0.77 : 0.26);
                boxes.push_back(AddBox(sim, {1, 1, 0.5}, 100, at));
            } else {
                double size = i % 2 ? 0.8 : 1.0;
                boxes.push_back(AddBox(sim, {size, size, size}, 100, {0, 0, 0.9 * i + size / 2},
                                       Quaternion::FromEulerAngles(0, 0, 0.3)));
            }
        }
    };
    RefPtr<Simulation> warm(new Simulation()), cold(new Simulation());
    std::vector<Body*> warmBoxes, coldBoxes;
    build(*warm, true, warmBoxes);
    build(*cold, false, coldBoxes);
    warm->EvalSynchronous(nullptr, 0, nullptr, -1);
    cold->EvalSynchronous(nullptr, 0, nullptr, -1);
    const IslandSolver& solver = warm->GetRestingContacts().solver;
    EXPECT_GT(solver.GetWarmStartCount(), solver.GetSolvedCount() * 3 / 4);
    EXPECT_EQ(cold->GetRestingContacts().solver.GetWarmStartCount(), 0);
    EXPECT_EQ(warm->GetFailedIslandCount(), 0);
    double position = 0, velocity = 0;
    for (size_t i = 0; i < warmBoxes.size(); ++i)
        for (int k = 0; k <= warm->GetNumKeys() - 1; ++k) {
            BodyKey a = warmBoxes[i]->GetState(k * kStep), b = coldBoxes[i]->GetState(k * kStep);
            position = std::max(position, Vector3::Length(a.position - b.position));
            velocity = std::max(velocity, Vector3::Length(a.linearVelocity - b.linearVelocity));
        }
    EXPECT_LT(position, c.positions) << "m";
    EXPECT_LT(velocity, c.velocities) << "m/s";
}
INSTANTIATE_TEST_SUITE_P(Scenes, WarmStartedRun,
                         ::testing::Values(WarmScene{"unequal_turned_stack", false, 5, 1e-6, 1e-6},
                                           WarmScene{"two_layers_laid_like_bricks", true, 0.6, 1e-5, 1e-4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box set down on the ground stays still: its contacts hold it whether or not its points approach, and
// ask for no separation beyond the bounce and the push-out of a penetration, so it neither hops nor creeps.
TEST_F(RestingScene, ABoxRestingOnTheGroundStaysStill) {
    const Vector3 size(2, 1, 0.5);
    Body* box = AddBox(*s, size, 500, {1, 2, 0.25});
    Evaluate(10);
    EXPECT_EQ(s->GetFailedIslandCount(), 0);
    double fastest = 0, turning = 0;
    for (int k = 0; k <= 2000; ++k) {
        BodyKey key = box->GetState(k * kStep);
        fastest = std::max(fastest, Vector3::Length(key.linearVelocity));
        turning = std::max(turning, Vector3::Length(key.angularVelocity));
    }
    EXPECT_LT(fastest, 1e-3) << "m/s";
    EXPECT_LT(turning, 1e-3) << "rad/s";
    BodyKey end = box->GetState(10);
    EXPECT_NEAR(LowestCorner(end, size), 0, 0.001) << "on the ground";
    EXPECT_LT(Vector3::Length(Horizontal(end.position - Vector3(1, 2, 0))), 0.001) << "stays in place";
}

struct RampCase {
    double mu;
    double turnDegrees;  // of the ramp about z
};
class RampBox : public RestingScene, public ::testing::WithParamInterface<RampCase> {};

// A box on a fixed ramp of 30 degrees, turned by any angle about z: friction acts against the slip, so
// the box slides down the slope at g (sin theta - mu cos theta) when tan theta > mu and stays where it was
// set down when tan theta < mu.
TEST_P(RampBox, SlidesAtTheAccelerationOfTheFrictionLawOrHolds) {
    auto [mu, degrees] = GetParam();
    const double theta = kPi / 6, turn = degrees * kPi / 180;
    Quaternion q = Quaternion::FromAxisAngle({0, 0, 1}, turn) * Quaternion::FromAxisAngle({0, 1, 0}, theta);
    const Vector3 centre(0, 0, 8);
    Body* ramp = AddBox(*s, {20, 6, 1}, 10000, centre, q);
    ramp->flags = kBodyFixed;
    ramp->SetAdhesion(20);
    Body* box = AddBox(*s, {1, 1, 0.5}, 100, centre + Quaternion::Rotate(q, {-5, 0, 0.75}), q);
    box->SetStaticFriction(mu);
    Evaluate(2);
    EXPECT_EQ(s->GetFailedIslandCount(), 0);

    Vector3 down = Quaternion::Rotate(q, {1, 0, 0});
    Vector3 v1 = box->GetState(0.5).linearVelocity, v2 = box->GetState(1.5).linearVelocity;
    if (std::tan(theta) > mu) {
        double expected = kGravity * (std::sin(theta) - mu * std::cos(theta));
        EXPECT_NEAR(Vector3::Dot(v2 - v1, down), expected, 0.03 * expected) << "m/s^2 down the slope";
        EXPECT_LT(Vector3::Length(v2 - v1 - down * Vector3::Dot(v2 - v1, down)), 0.03 * expected)
            << "slides straight down";
    } else {
        EXPECT_LT(Vector3::Length(box->GetState(2).position - box->GetState(0).position), 0.001)
            << "m, holds";
    }
    Vector3 up = Quaternion::Rotate(q, {0, 0, 1});
    double height = Vector3::Dot(box->GetState(2).position - centre, up);
    EXPECT_GT(height, 0.75 - 0.002) << "stays on the ramp's face";
}
std::vector<RampCase> RampCases() {
    std::vector<RampCase> cases;
    for (double mu : {0.3, 0.8})
        for (double degrees : {0.0, 20.0, 45.0, 70.0, 90.0, 135.0}) cases.push_back({mu, degrees});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Turns, RampBox, ::testing::ValuesIn(RampCases()));

// ---- Joints ----------------------------------------------------------------------------------------

struct PendulumCase {
    Vector3 size;
    double mass;
    double d;        // pivot above the centre of mass, m
    Vector3 axis;    // of the swing
    bool fromFixed;  // hung from a fixed body instead of the world
};
class Pendulum : public RestingScene, public ::testing::WithParamInterface<PendulumCase> {};

// Physical pendulum: T = 2 pi sqrt(I_pivot / (m g d)) for small amplitudes, I_pivot = I_cm + m d^2 about
// the swing axis. The period is measured between the first and the last upward zero crossings of the
// swing angle over 10 s.
TEST_P(Pendulum, SwingsWithThePeriodOfItsInertia) {
    auto [size, mass, d, axis, fromFixed] = GetParam();
    const Vector3 pivot(0, 0, 20);
    const double amplitude = 0.05;
    Quaternion q = Quaternion::FromAxisAngle(axis, amplitude);
    JointBody* body =
        AddBox<JointBody>(*s, size, mass, pivot - Quaternion::Rotate(q, {0, 0, d}), q, {}, false);
    if (fromFixed) {
        Body* beam = AddBox(*s, {1, 1, 1}, 1000, pivot + Vector3(0, 0, 0.5));
        beam->flags = kBodyFixed;
        body->Join(beam, {0, 0, d}, {0, 0, -0.5});
    } else {
        body->Join(nullptr, {0, 0, d}, pivot);
    }
    Evaluate(10);

    Vector3 inertia(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                    size.x * size.x + size.y * size.y);
    double iCentre = mass / 12 * Vector3::Dot(inertia, Vector3(std::fabs(axis.x), std::fabs(axis.y), 0));
    double expected = 2 * kPi * std::sqrt((iCentre + mass * d * d) / (mass * kGravity * d));
    std::vector<double> upward;
    double previous = 0;
    for (int k = 0; k <= 2000; ++k) {
        BodyKey key = body->GetState(k * kStep);
        double angle =
            2 * std::atan2(Vector3::Dot({key.orientation.x, key.orientation.y, key.orientation.z}, axis),
                           key.orientation.w);
        if (k > 0 && previous < 0 && angle >= 0)
            upward.push_back((k - 1 + previous / (previous - angle)) * kStep);
        previous = angle;
        Vector3 anchor = key.position + Quaternion::Rotate(key.orientation, {0, 0, d});
        ASSERT_LT(Vector3::Length(anchor - pivot), 1e-3) << "the joint holds at " << k * kStep << " s";
    }
    ASSERT_GE(upward.size(), 3u);
    double period = (upward.back() - upward.front()) / double(upward.size() - 1);
    EXPECT_NEAR(period, expected, 0.02 * expected);
    EXPECT_EQ(s->GetFailedIslandCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Bodies, Pendulum,
    ::testing::Values(PendulumCase{{0.2, 0.2, 1}, 10, 0.5, {1, 0, 0}, false},  // a rod from its end
                      PendulumCase{{1, 1, 1}, 100, 1.5, {0, 1, 0}, false},     // a cube on a string
                      PendulumCase{{2, 0.1, 1}, 40, 0.3, {1, 0, 0}, true}));   // a plate from a beam

// Two boxes joined at a corner and thrown spinning about the joint's line: the joint's forces are
// internal, so the pair's momentum changes by gravity alone, and its angular momentum about its centre of
// mass, on which gravity exerts no torque, stays.
TEST_F(RestingScene, AJoinedPairInFreeFallKeepsItsMomentaAndItsJoint) {
    const Vector3 size(1, 0.5, 0.5);
    const double ma = 30, mb = 50;
    JointBody* a = AddBox<JointBody>(*s, size, ma, {0, 0, 100}, {}, {2, 0, 5}, false);
    Body* b = AddBox(*s, size, mb, {1, 0.5, 100}, {}, {1.5, 1, 5}, false);
    a->Join(b, {0.5, 0.25, 0}, {-0.5, -0.25, 0});
    for (Body* body : {static_cast<Body*>(a), b}) body->SetInitialAngularVelocity({0, 0, 1});
    Evaluate(3);

    auto totals = [&](double t, Vector3* momentum, Vector3* angular) {
        BodyKey ka = a->GetState(t), kb = b->GetState(t);
        Vector3 centre = (ka.position * ma + kb.position * mb) / (ma + mb);
        *momentum = ka.linearVelocity * ma + kb.linearVelocity * mb;
        *angular = Vector3();
        for (auto [body, key, m] : {std::tuple{static_cast<Body*>(a), ka, ma}, std::tuple{b, kb, mb}}) {
            Matrix3 r = RotationOf(key);
            Matrix3 inertia = r * body->massProperties.inertia * Matrix3::Transposed(r);
            *angular += Vector3::Cross(key.position - centre, key.linearVelocity * m) +
                        Matrix3::Transform(inertia, key.angularVelocity);
        }
    };
    Vector3 p0, l0;
    totals(0, &p0, &l0);
    for (double t : {0.5, 1.0, 2.0, 3.0}) {
        Vector3 p, l;
        totals(t, &p, &l);
        ExpectVectorNear(p, p0 - Vector3(0, 0, (ma + mb) * kGravity * t), 1e-6 * Vector3::Length(p0));
        ExpectVectorNear(l, l0, 0.01 * Vector3::Length(l0));
        BodyKey ka = a->GetState(t), kb = b->GetState(t);
        Vector3 gap = ka.position + Quaternion::Rotate(ka.orientation, {0.5, 0.25, 0}) -
                      (kb.position + Quaternion::Rotate(kb.orientation, {-0.5, -0.25, 0}));
        EXPECT_LT(Vector3::Length(gap), 1e-3) << "the joint holds at " << t << " s";
    }
}

// ---- Islands, links and failures of a scene --------------------------------------------------------

// A chain of three bodies hung from the world, a pair hung from the world and a free body: three
// islands, two of them with records; each joined pair is linked once per key up to the maximum time.
TEST_F(RestingScene, JoinedBodiesFormIslandsAndAreLinkedOncePerKeyUpToTheMaximumTime) {
    const Vector3 size(0.5, 0.5, 0.5);
    JointBody* chain[3];
    for (int i = 0; i < 3; ++i) chain[i] = AddBox<JointBody>(*s, size, 10, {0, 0, 10.0 - i}, {}, {}, false);
    chain[0]->Join(nullptr, {0, 0, 0.5}, {0, 0, 10.5});
    chain[1]->Join(chain[0], {0, 0, 0.5}, {0, 0, -0.5});
    chain[2]->Join(chain[1], {0, 0, 0.5}, {0, 0, -0.5});
    JointBody* d = AddBox<JointBody>(*s, size, 10, {5, 0, 10}, {}, {}, false);
    JointBody* e = AddBox<JointBody>(*s, size, 10, {5, 0, 9}, {}, {}, false);
    d->Join(nullptr, {0, 0, 0.5}, {5, 0, 10.5});
    e->Join(d, {0, 0, 0.5}, {0, 0, -0.5});
    AddBox(*s, size, 10, {10, 0, 10}, {}, {}, false);
    Evaluate(0.1);

    EXPECT_EQ(s->GetRestingContacts().islandCount, 3);
    EXPECT_EQ(s->GetRestingContacts().islandsWithRecords, 2);
    const std::vector<BodyPair> joined = {{chain[0], chain[1]}, {chain[1], chain[2]}, {d, e}};
    ASSERT_EQ(s->RestingLinks().Count(), 3 * 20);
    for (int k = 1; k <= 20; ++k) {
        for (const BodyPair& pair : joined) {
            int found = 0;
            for (const RestingLink& link : s->RestingLinks())
                if (IsPair(link, pair) && std::fabs(link.time - k * kStep) < 1e-12) ++found;
            EXPECT_EQ(found, 1) << "key " << k;
        }
    }
    for (int i = 1; i < s->RestingLinks().Count(); ++i)
        EXPECT_LE(s->RestingLinks()[i - 1].time, s->RestingLinks()[i].time) << "in time order";
    s->Step();
    EXPECT_GT(s->GetTime(), s->GetMaxTime());
    EXPECT_EQ(s->RestingLinks().Count(), 3 * 20) << "no links after the maximum time";
    // The chain hangs straight: each joint holds its anchors together.
    BodyKey lowest = chain[2]->GetState(0.1);
    EXPECT_NEAR(lowest.position.z, 8, 1e-3);
}

// A body held by a joint that is settled while another body is re-evaluated is not integrated, so the
// joint's force must not stay in its accumulators for a later step.
TEST_F(RestingScene, ASettledBodyHeldByAJointKeepsNoForce) {
    JointBody* hung = AddBox<JointBody>(*s, {1, 1, 1}, 50, {0, 0, 9.5}, {}, {}, false);
    hung->Join(nullptr, {0, 0, 0.5}, {0, 0, 10});
    Body* other = AddBox(*s, {1, 1, 1}, 50, {5, 0, 0.5});
    Evaluate(1);
    std::vector<Vector3> before;
    for (int k = 0; k <= 200; ++k) before.push_back(hung->GetState(k * kStep).position);
    other->SetInitialLinearVelocity({1, 0, 0});
    s->EvalSynchronous(nullptr, 0, other, -1);
    EXPECT_GT(other->GetState(1).position.x, 5.05) << "the edited body was re-evaluated";
    EXPECT_EQ(hung->force, Vector3());
    EXPECT_EQ(hung->torque, Vector3());
    for (int k = 0; k <= 200; ++k) EXPECT_EQ(hung->GetState(k * kStep).position, before[k]) << "key " << k;
}

// A joint whose anchor is not a number cannot be solved: its body gets no constraint force (it falls
// freely, and stays a number), every step counts the failure, and the box beside it rests as usual.
TEST_F(RestingScene, AFailedIslandGetsNoForceAndIsCountedWhileTheOthersAreSolved) {
    JointBody* broken = AddBox<JointBody>(*s, {1, 1, 1}, 20, {0, 0, 50}, {}, {}, false);
    broken->Join(nullptr, {0, 0, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0, 50.5});
    Body* box = AddBox(*s, {1, 1, 1}, 100, {3, 0, 0.5});
    Evaluate(1);
    EXPECT_EQ(s->GetFailedIslandCount(), 200);
    for (int n : {1, 100, 200}) {
        BodyKey k = broken->GetState(n * kStep);
        EXPECT_NEAR(k.position.z, 50 - kGravity * kStep * kStep * n * (n + 1) / 2, 1e-9) << "key " << n;
        EXPECT_EQ(k.position.x, 0);
    }
    EXPECT_NEAR(LowestCorner(box->GetState(1), {1, 1, 1}), 0, 0.002);
}

// The pass's lists, workspace and solver belong to their simulation: one evaluating in a worker while
// another evaluates in this thread both give the keys of a run alone.
TEST(RestingContactsPerSimulation, TwoSimulationsEvaluatingAtOnceGiveTheKeysOfARunAlone) {
    auto build = [](Simulation& sim, std::vector<Body*>& bodies) {
        sim.SetIncremental(true);
        sim.SetMaxTime(6);
        for (int i = 0; i < 4; ++i)
            bodies.push_back(AddBox(sim, {1, 1, 0.5}, 100, {3.0 * i, 0, 0.26}, {}, {1.0 + i, 0, 0}));
        JointBody* hung = AddBox<JointBody>(sim, {0.2, 0.2, 1}, 10, {0, 5, 9.5},
                                            Quaternion::FromEulerAngles(0.1, 0, 0), {}, false);
        hung->Join(nullptr, {0, 0, 0.5}, {0, 5, 10});
        bodies.push_back(hung);
    };
    RefPtr<Simulation> alone(new Simulation()), worker(new Simulation()), host(new Simulation());
    std::vector<Body*> aloneBodies, workerBodies, hostBodies;
    build(*alone, aloneBodies);
    build(*worker, workerBodies);
    build(*host, hostBodies);
    alone->EvalSynchronous(nullptr, 0, nullptr, -1);
    worker->EvalAsynchronous(nullptr, 0, nullptr, -1);
    host->EvalSynchronous(nullptr, 0, nullptr, -1);
    while (worker->GetEvalStatus() < 1.0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker->StopEval();
    for (size_t i = 0; i < aloneBodies.size(); ++i) {
        for (int k = 0; k <= 1200; k += 7) {
            BodyKey expected = aloneBodies[i]->GetState(k * kStep);
            ASSERT_TRUE(SameBits(workerBodies[i]->GetState(k * kStep), expected))
                << "body " << i << " key " << k;
            ASSERT_TRUE(SameBits(hostBodies[i]->GetState(k * kStep), expected))
                << "body " << i << " key " << k;
        }
    }
}

}  // namespace
