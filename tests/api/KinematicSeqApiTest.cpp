// The kinematicseq_ family through the shared library, as a host calls it: neutral values for every
// export without a simulation, for unknown ids, for indices outside the sequence and with null
// out-pointers; braking, speeding-up and constant segments against the laws of motion; curves, the
// impact state, rotations, splitting, and placing a start on the ground.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "api/OutPointers.h"
#include "nadrix.h"
#include "support/TestMeshes.h"
#include "support/TestConstants.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr double kDefaultAdhesion = 0.78;
// The sequence covers the time before the impact at 0, so its final state is read a nanosecond
// earlier. At 10 m/s that moves the body by 1e-8 m, well inside the 1e-6 tolerances.
constexpr double kJustBeforeImpact = -1e-9;

// The out-pointers of one call: into the arrays, or all null when the call gets no Outs.
enum class Kind {
    kSetter,  // changes the body, returns nothing
    kAction,  // changes the body and returns an int
    kGetter,  // returns 1 or 0 and writes through out-pointers
};

struct ExportCase {
    const char* name;
    Kind kind;
    int neutral;   // the result without a simulation or body
    bool indexed;  // takes a segment index
    // Used only for rows with indexed set. It is 1 for GetPosition and GetZ, which succeed outside
    // the sequence and answer 0.
    int outside;   // the result for an index past the end of the sequence
    // Rows without an index ignore the second argument. A null o makes all out-pointers of the
    // call null.
    double (*call)(int id, int index, Outs* o);
};
std::ostream& operator<<(std::ostream& out, const ExportCase& c) {
    return out << c.name;
}

// Every export of the family; the setters pass values that differ from the default sequence's, so that
// a setter wrongly applied shows in the getters.
const ExportCase kExports[] = {
    {"GetCount", Kind::kGetter, 0, false, 0,
     [](int id, int, Outs* o) { return double(kinematicseq_GetCount(id, I(o, 0))); }},
    {"Init", Kind::kAction, -1, false, 0, [](int id, int, Outs*) { return double(kinematicseq_Init(id)); }},
    {"Reset", Kind::kSetter, 0, false, 0, [](int id, int, Outs*) { return kinematicseq_Reset(id), 0.0; }},
    {"GetIdFromKey", Kind::kGetter, 0, false, 0,
     [](int id, int, Outs* o) { return double(kinematicseq_GetIdFromKey(id, -50, I(o, 0))); }},
    {"GetIdFromTime", Kind::kGetter, 0, false, 0,
     [](int id, int, Outs* o) { return double(kinematicseq_GetIdFromTime(id, -0.1, I(o, 0))); }},
    {"Add", Kind::kAction, -1, false, 0,
     [](int id, int, Outs*) { return double(kinematicseq_Add(id, -0.3)); }},
    {"Insert", Kind::kAction, -1, true, -1,
     [](int id, int index, Outs*) { return double(kinematicseq_Insert(id, index)); }},
    {"Remove", Kind::kAction, 0, true, 0,
     [](int id, int index, Outs*) { return double(kinematicseq_Remove(id, index)); }},
    {"GetTime", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) { return double(kinematicseq_GetTime(id, index, D(o, 0))); }},
    {"SetLength", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetLength(id, index, 0, 1.5, 12), 0.0; }},
    {"GetLength", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         return double(kinematicseq_GetLength(id, index, I(o, 0), D(o, 0), D(o, 1)));
     }},
    {"SetBrakeLag", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetBrakeLag(id, index, 0.35), 0.0; }},
    {"GetBrakeLag", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) { return double(kinematicseq_GetBrakeLag(id, index, D(o, 0))); }},
    {"SetAcceleration", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetAcceleration(id, index, -5.5), 0.0; }},
    {"GetAcceleration", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         // An index of 0 or more names the segment itself. The time -0.1 lies inside the sequence,
         // yet index 3 must still fail.
         return double(kinematicseq_GetAcceleration(id, index, -0.1, D(o, 0)));
     }},
    {"SetMinMaxVelocity", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetMinMaxVelocity(id, index, 1, 40), 0.0; }},
    {"GetMinMaxVelocity", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         return double(kinematicseq_GetMinMaxVelocity(id, index, -0.1, D(o, 0), D(o, 1)));
     }},
    {"SetRadius", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetRadius(id, index, 30), 0.0; }},
    {"GetRadius", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) { return double(kinematicseq_GetRadius(id, index, D(o, 0))); }},
    {"SetPosition", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetPosition(id, index, -12, 3), 0.0; }},
    {"GetPosition", Kind::kGetter, 0, true, 1,
     [](int id, int index, Outs* o) {
         // Outside the sequence this succeeds and writes 0, which is why the row has 1 as its last
         // number.
         return double(kinematicseq_GetPosition(id, index, D(o, 0), D(o, 1)));
     }},
    {"SetZ", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetZ(id, index, 0.5), 0.0; }},
    {"GetZ", Kind::kGetter, 0, true, 1,
     [](int id, int index, Outs* o) { return double(kinematicseq_GetZ(id, index, D(o, 0))); }},
    {"SetRotation", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetRotation(id, index, 0, 0.1, 0.2, 0.3, 0), 0.0; }},
    {"SetRotationAbsolute", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetRotation(id, index, 1, 0, 0, 1.2, 1), 0.0; }},
    {"GetRotation", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         // The argument after the index chooses the kind of angles: 0 for relative, 1 for
         // absolute. Both kinds have their own rows, as they take different paths to the result.
         return double(kinematicseq_GetRotation(id, index, 0, D(o, 0), D(o, 1), D(o, 2)));
     }},
    {"GetRotationAbsolute", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         return double(kinematicseq_GetRotation(id, index, 1, D(o, 0), D(o, 1), D(o, 2)));
     }},
    {"SetRotationQ", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetRotationQ(id, index, 0, 0, 0, 0.6, 0.8), 0.0; }},
    {"SetRotationQAbsolute", Kind::kSetter, 0, true, 0,
     [](int id, int index, Outs*) { return kinematicseq_SetRotationQ(id, index, 1, 0.6, 0, 0, 0.8), 0.0; }},
    {"GetRotationQ", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         // The setter rows pass unit quaternions, 0.6^2 + 0.8^2 = 1, so reading them back does not
         // depend on normalising.
         return double(kinematicseq_GetRotationQ(id, index, 0, D(o, 0), D(o, 1), D(o, 2), D(o, 3)));
     }},
    {"GetRotationQAbsolute", Kind::kGetter, 0, true, 0,
     [](int id, int index, Outs* o) {
         return double(kinematicseq_GetRotationQ(id, index, 1, D(o, 0), D(o, 1), D(o, 2), D(o, 3)));
     }},
};

// What every getter answers for both segments of the body: a picture of its sequence.
std::vector<double> Readings(int id) {
    // Two pictures are compared with ==, so a change in the last bit of one reading is enough to
    // fail. Setters and actions are skipped because they would alter the body being pictured.
    std::vector<double> all;
    for (const ExportCase& c : kExports) {
        if (c.kind != Kind::kGetter) continue;
        for (int index : {0, 1}) {
            // Fresh sentinels for each call: a slot the getter does not write then holds the same
            // value in both pictures and not a leftover of the getter before.
            Outs o = SentinelOuts();
            all.push_back(c.call(id, index, &o));
            all.insert(all.end(), std::begin(o.d), std::end(o.d));
            all.insert(all.end(), std::begin(o.i), std::end(o.i));
        }
    }
    return all;
}

// Each test starts from a new simulation with body 1 moving along +x at 10 m/s on the default sequence,
// and leaves no simulation behind.
class KinematicSeqApi : public ::testing::Test {
protected:
    // The tests use id 1 literally, so the id is asserted here. The velocity comes before Init,
    // because the sequence is built back from the state at the impact.
    void SetUp() override {
        sim_New();
        ASSERT_EQ(sim_AddBody(-1), 1);
        body_SetInitialLinearVelocity(1, 10, 0, 0);
        ASSERT_EQ(kinematicseq_Init(1), 1);
    }
    // May run without a simulation, since one of the tests deletes it itself.
    void TearDown() override { sim_Delete(); }

    static int Count(int id) {
        // Stays -1 when the call fails, which tells a failure from an empty sequence.
        int count = -1;
        kinematicseq_GetCount(id, &count);
        return count;
    }
};

// Takes the parameter through WithParamInterface, because the fixture already derives from Test
// and TestWithParam would bring in a second Test base.
class EveryKinematicSeqExport : public KinematicSeqApi, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(EveryKinematicSeqExport, WithoutSimulationReturnsItsNeutralValueAndWritesNothing) {
    // The fixture has just made a simulation with a filled sequence; index 0 would be valid in it,
    // so the neutral value below can come only from the missing simulation.
    sim_Delete();
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(1, 0, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o)) << "no out-pointer is written on failure";
}

TEST_P(EveryKinematicSeqExport, ForAnUnknownIdReturnsItsNeutralValueAndChangesNoBody) {
    // Id 77 was never added. The picture of body 1 catches a setter that falls back to some
    // existing body.
    std::vector<double> before = Readings(1);
    Outs o = SentinelOuts();
    EXPECT_EQ(GetParam().call(77, 0, &o), GetParam().neutral);
    EXPECT_TRUE(Untouched(o)) << "no out-pointer is written on failure";
    EXPECT_EQ(Readings(1), before) << "a call for id 77 left body 1 alone";
}

INSTANTIATE_TEST_SUITE_P(Table, EveryKinematicSeqExport, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                             // GoogleTest wants unique names of letters and digits, so two rows
                             // for the same export need different names.
                             return std::string(info.param.name);
                         });

// The exports of the table that pass the test.
template <class Predicate>
std::vector<ExportCase> Select(Predicate keep) {
    // Keeps the order of the table and copies the rows, so the result stands on its own.
    std::vector<ExportCase> chosen;
    for (const ExportCase& c : kExports)
        if (keep(c)) chosen.push_back(c);
    return chosen;
}

// Shares the fixture but not the tests of its base: a TEST_P belongs to the suite it names, so the
// two tests above do not run again for this class.
class IndexedKinematicSeqExport : public EveryKinematicSeqExport {};

TEST_P(IndexedKinematicSeqExport, ForAnIndexPastTheSequenceChangesNothing) {
    const ExportCase& c = GetParam();
    std::vector<double> before = Readings(1);
    Outs o = SentinelOuts();
    // The sequence has segments 0 and 1. Insert accepts an index equal to the count, as Insert at
    // 0 on an empty sequence shows elsewhere, so 3 is used: it lies beyond the append position
    // too.
    EXPECT_EQ(c.call(1, 3, &o), c.outside);
    if (c.outside == 0) {
        EXPECT_TRUE(Untouched(o)) << "a failing getter writes nothing";
    }
    // GetPosition and GetZ both write their first value to d[0], so one check serves both.
    if (c.kind == Kind::kGetter && c.outside == 1) {
        EXPECT_EQ(o.d[0], 0) << "the position outside is 0";
    }
    EXPECT_EQ(Readings(1), before);
}

INSTANTIATE_TEST_SUITE_P(Table, IndexedKinematicSeqExport,
                         ::testing::ValuesIn(Select([](const ExportCase& c) { return c.indexed; })),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                             return std::string(info.param.name);
                         });

// A suite of its own, so that it can be instantiated with the getters alone.
class KinematicSeqGetter : public EveryKinematicSeqExport {};

TEST_P(KinematicSeqGetter, SkipsNullOutPointersAndAnswersAsWithRealOnes) {
    Outs o = SentinelOuts();
    // Segment 1 exists, so success is expected from each getter. The call with null pointers must
    // give the same 1 and not take a missing pointer for a failure.
    EXPECT_EQ(GetParam().call(1, 1, &o), 1);
    EXPECT_EQ(GetParam().call(1, 1, nullptr), 1);
    EXPECT_FALSE(Untouched(o)) << "the real out-pointers are written";
}

INSTANTIATE_TEST_SUITE_P(Table, KinematicSeqGetter, ::testing::ValuesIn(Select([](const ExportCase& c) {
                             return c.kind == Kind::kGetter;
                         })),
                         [](const ::testing::TestParamInfo<ExportCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KinematicSeqApi, ANewBodyHasNoSegmentsAndInitGivesTheDefaultTwo) {
    // Body 2 is added but not initialised, while body 1 was initialised by the fixture.
    ASSERT_EQ(sim_AddBody(-1), 2);
    EXPECT_EQ(Count(2), 0);
    EXPECT_EQ(Count(1), 2);
    int byTime = -1;
    // The starting values cannot be valid answers, so a getter that reports success without
    // writing is noticed.
    double duration = -1, distance = -1, lag = -1, c = 0;
    // Segment 0 is the reaction, fixed by its time of 0.8 s; segment 1 is the braking, fixed by
    // its distance of 10 m. The flag says which of the two numbers rules.
    ASSERT_EQ(kinematicseq_GetLength(1, 0, &byTime, &duration, &distance), 1);
    EXPECT_EQ(byTime, 1);
    EXPECT_EQ(duration, 0.8);
    ASSERT_EQ(kinematicseq_GetLength(1, 1, &byTime, &duration, &distance), 1);
    EXPECT_EQ(byTime, 0);
    EXPECT_EQ(distance, 10);
    kinematicseq_GetBrakeLag(1, 1, &lag);
    EXPECT_EQ(lag, 0.2);
    kinematicseq_GetAcceleration(1, 1, 0, &c);
    EXPECT_NEAR(c, -kGravity * kDefaultAdhesion, 1e-12) << "braking at gravity times the adhesion";
}

// The sequence ends in the state the host set for the impact: the position and the velocity just before
// time 0 are the initial ones, and the path coordinate reaches 0.
TEST_F(KinematicSeqApi, TheSequenceEndsAtTheImpactPositionAndVelocity) {
    body_SetInitialPosition(1, 12, -4, 0.7);
    body_SetInitialLinearVelocity(1, 6, 8, 0);
    // Init runs again because the state at the impact has changed since the fixture called it. The
    // velocity (6, 8) has size 10 and points off the axes, so mixed-up components would show.
    ASSERT_EQ(kinematicseq_Init(1), 1);
    double p[3], v[3];
    ASSERT_EQ(body_GetPosition(1, kJustBeforeImpact, &p[0], &p[1], &p[2]), 1);
    ASSERT_EQ(body_GetLinearVelocity(1, kJustBeforeImpact, &v[0], &v[1], &v[2]), 1);
    EXPECT_NEAR(p[0], 12, 1e-6);
    EXPECT_NEAR(p[1], -4, 1e-6);
    EXPECT_NEAR(p[2], 0.7, 1e-9);
    EXPECT_NEAR(v[0], 6, 1e-6);
    EXPECT_NEAR(v[1], 8, 1e-6);
    EXPECT_NEAR(v[2], 0, 1e-9);
    EXPECT_NEAR(body_GetDistance(1, kJustBeforeImpact), 0, 1e-6);
    double t0 = 0;
    kinematicseq_GetTime(1, 0, &t0);
    // The reaction alone takes 0.8 s, and the braking time comes on top of it.
    EXPECT_LT(t0, -0.8) << "the sequence starts before the impact";
    EXPECT_NEAR(sim_GetMinTime(), t0, 1e-12) << "the simulation starts with the sequence";
}

// One segment given by distance: from its start the body first accelerates with half of c during the
// brake lag, then with c, and reaches the impact speed after the distance D (the lag phase not counted).
struct LawCase {
    // endSpeed is the speed at time 0. c is signed: negative brakes, positive speeds up. The case
    // must satisfy endSpeed^2 >= 2 c D, or no real speed at the start of the distance exists; 20,
    // 3 and 30 give 400 against 180.
    double endSpeed, c, distance, lag;
};
std::ostream& operator<<(std::ostream& out, const LawCase& c) {
    return out << "v1 " << c.endSpeed << " c " << c.c << " D " << c.distance << " lag " << c.lag;
}

class SegmentMotionLaw : public KinematicSeqApi, public ::testing::WithParamInterface<LawCase> {
protected:
    void SetUp() override {
        KinematicSeqApi::SetUp();
        const LawCase& k = GetParam();
        // Removes the two default segments, so that the inserted one is the whole sequence and
        // starts at index 0.
        kinematicseq_Reset(1);
        body_SetInitialLinearVelocity(1, k.endSpeed, 0, 0);
        ASSERT_EQ(kinematicseq_Insert(1, 0), 0);
        // The flag 0 makes the distance rule; the duration of 0 is then not used.
        kinematicseq_SetLength(1, 0, 0, 0, k.distance);
        kinematicseq_SetAcceleration(1, 0, k.c);
        kinematicseq_SetBrakeLag(1, 0, k.lag);
        // The setters change the description of the segment; this call brings the motion that the
        // test samples up to date with it.
        sim_EvalKinematics(1);
    }
};

TEST_P(SegmentMotionLaw, FollowsTheKinematicLawsFromItsStartToTheImpact) {
    const LawCase& k = GetParam();
    double v1 = k.endSpeed, c = k.c;
    // v1^2 = vL^2 + 2 c D for the speed vL at the end of the lag phase.
    double vL = std::sqrt(v1 * v1 - 2 * c * k.distance);
    // At constant speed there is no build-up of braking, so the lag takes no time. The duration
    // below also needs its own form, because (v1 - vL) / c would divide by zero: 18 m / 12 m/s =
    // 1.5 s.
    double lag = c == 0 ? 0 : k.lag;
    // For v1 = 10, c = -7, D = 20 and lag 0.3: vL = sqrt(100 + 280) = 19.49, v0 = 19.49 + 1.05 =
    // 20.54, and the time at full braking is 9.49 / 7 = 1.36 s. The segment then starts at about
    // -1.66 s.
    double v0 = vL - 0.5 * c * lag;
    double fullTime = c == 0 ? k.distance / v1 : (v1 - vL) / c;
    // This is v0 x lag + 0.5 x (c / 2) x lag^2 with the lag factored out. In the same example
    // (20.54 - 0.53) x 0.3 = 6.0 m, so the body covers 26.0 m in all.
    double lagDistance = (v0 + 0.25 * c * lag) * lag;

    double t0 = 0;
    ASSERT_EQ(kinematicseq_GetTime(1, 0, &t0), 1);
    EXPECT_NEAR(t0, -(lag + fullTime), 1e-9);
    EXPECT_NEAR(body_GetLinearVelocitySize(1, t0), v0, 1e-9);
    // The path coordinate is negative before the impact and reaches 0 there; with its sign turned
    // it is the distance still to go.
    EXPECT_NEAR(-body_GetDistance(1, t0), k.distance + lagDistance, 1e-9);
    // Without a lag all three times fall on t0 and check the starting speed again.
    for (double f : {0.25, 0.5, 1.0}) {
        double tau = f * lag;
        EXPECT_NEAR(body_GetLinearVelocitySize(1, t0 + tau), v0 + 0.5 * c * tau, 1e-9)
            << "half the acceleration during the lag, tau = " << tau;
    }
    // The fractions keep away from the ends of the phase, where rounding could put the sample in
    // the neighbouring one.
    for (double f : {0.1, 0.5, 0.9}) {
        double t = t0 + lag + f * fullTime;
        double v = body_GetLinearVelocitySize(1, t);
        double d = -body_GetDistance(1, t);  // still to go until the impact
        EXPECT_NEAR(v * v, v1 * v1 - 2 * c * d, 1e-7) << "v^2 = v1^2 - 2 c d at t = " << t;
        double x = 0;
        body_GetPosition(1, t, &x, nullptr, nullptr);
        // No initial position is set, so the impact lies at the origin and travel is along +x.
        EXPECT_NEAR(x, -d, 1e-9) << "the path runs straight back against the direction of travel";
    }
    EXPECT_NEAR(body_GetLinearVelocitySize(1, kJustBeforeImpact), v1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentMotionLaw,
                         ::testing::Values(LawCase{10, -7, 20, 0.3},   // braking
                                           LawCase{0, -7.5, 15, 0.2},  // braking to a stop at the impact
                                           LawCase{25, -4, 40, 0.5},   // long braking
                                           LawCase{20, 3, 30, 0.4},    // speeding up
                                           LawCase{12, 0, 18, 0.3}));  // constant speed, no lag

TEST_F(KinematicSeqApi, AnAccelerationReadAtATimeBeforeTheSequenceFindsNoSegment) {
    // 99 is no acceleration of this sequence; if it is still there after the failing call, nothing
    // was written.
    double t0 = 0, c = 99;
    kinematicseq_GetTime(1, 0, &t0);
    // With index -1 the time chooses the segment.
    EXPECT_EQ(kinematicseq_GetAcceleration(1, -1, -0.01, &c), 1);
    EXPECT_NEAR(c, -kGravity * kDefaultAdhesion, 1e-12) << "the braking segment holds the last moments";
    EXPECT_EQ(kinematicseq_GetAcceleration(1, -1, t0 + 0.01, &c), 1);
    EXPECT_EQ(c, 0) << "the reaction segment comes first";
    c = 99;
    EXPECT_EQ(kinematicseq_GetAcceleration(1, -1, t0 - 1, &c), 0);
    EXPECT_EQ(c, 99);
    int index = 5;
    // Outside the sequence the index written is -1, which replaces the 5.
    kinematicseq_GetIdFromTime(1, t0 - 1, &index);
    EXPECT_EQ(index, -1);
    double t1 = 0;
    kinematicseq_GetTime(1, 1, &t1);
    // The key at which two segments meet belongs to the later one, so the start of segment 1 gives
    // 1 and not 0.
    kinematicseq_GetIdFromKey(1, sim_KeyFromTime(t1), &index);
    EXPECT_EQ(index, 1);
}

// A constant-speed stretch along a circle: every point lies on the circle of the radius around a centre
// to the left of travel for a positive radius (to the right for a negative one), and the velocity is its
// tangent, turning the way the radius says.
class CurvedSegment : public KinematicSeqApi, public ::testing::WithParamInterface<double> {};

TEST_P(CurvedSegment, KeepsItsRadiusAlongTheWholeSegment) {
    double r = GetParam(), speed = 12;
    body_SetInitialPosition(1, 5, -3, 0);
    body_SetInitialLinearVelocity(1, 0, speed, 0);
    kinematicseq_Reset(1);
    ASSERT_EQ(kinematicseq_Insert(1, 0), 0);
    // Given by time: 2 s at 12 m/s is an arc of 24 m.
    kinematicseq_SetLength(1, 0, 1, 2.0, 0);
    kinematicseq_SetRadius(1, 0, r);
    sim_EvalKinematics(1);
    double stored = 0;
    kinematicseq_GetRadius(1, 0, &stored);
    EXPECT_EQ(stored, r);
    // For r = 25 the centre is (-20, -3); for r = -40 it is (45, -3), on the right of travel. The
    // signed r covers both sides without a case.
    double cx = 5 - r, cy = -3;  // left of +y is -x
    for (double t : {-2.0, -1.3, -0.5, -0.05}) {
        double x, y, z, vx, vy, vz;
        body_GetPosition(1, t, &x, &y, &z);
        body_GetLinearVelocity(1, t, &vx, &vy, &vz);
        EXPECT_NEAR(std::hypot(x - cx, y - cy), std::abs(r), 1e-9) << "t = " << t;
        EXPECT_NEAR(std::hypot(vx, vy), speed, 1e-9);
        EXPECT_NEAR((x - cx) * vx + (y - cy) * vy, 0, 1e-7) << "the velocity is tangent to the circle";
        // The cross product of the radius vector and the velocity is positive for a
        // counter-clockwise turn. Its sign must match that of r, so the product with r is positive
        // for both directions.
        double turn = (x - cx) * vy - (y - cy) * vx;
        EXPECT_GT(turn * r, 0) << "counter-clockwise around the centre for a positive radius";
        // The chord is measured from the impact point (5, -3). For r = 25 at t = -0.5 the angle is
        // 6 / 25 = 0.24 rad and the chord 50 x sin(0.12) = 5.99 m.
        double chord = std::hypot(x - 5, y + 3), angle = speed * -t / std::abs(r);
        EXPECT_NEAR(chord, 2 * std::abs(r) * std::sin(angle / 2), 1e-9) << "arc length = speed x time";
    }
}

// The radius of 8 turns furthest, 24 / 8 = 3 rad, which is still below the full circle up to which
// the chord formula holds.
INSTANTIATE_TEST_SUITE_P(Radii, CurvedSegment, ::testing::Values(25.0, -40.0, 8.0));

TEST_F(KinematicSeqApi, SplittingASegmentLeavesTheMotionAsItWas) {
    double t0 = 0;
    kinematicseq_GetTime(1, 0, &t0);
    std::vector<double> times;
    // t0 is negative, so 0.95 lies near the start of the sequence and 0.05 near the impact; the
    // samples fall on both sides of the cut.
    for (double f : {0.05, 0.2, 0.45, 0.7, 0.95}) times.push_back(t0 * f);
    // Reads the motion afresh at each call: five speeds followed by five path coordinates, at the
    // same times before and after the split.
    auto speeds = [&] {
        std::vector<double> v;
        for (double t : times) v.push_back(body_GetLinearVelocitySize(1, t));
        for (double t : times) v.push_back(body_GetDistance(1, t));
        return v;
    };
    std::vector<double> before = speeds();
    // The result is the index of the later part. Cutting 0.3 s after the start divides the 0.8 s
    // into 0.3 and 0.5.
    ASSERT_EQ(kinematicseq_Add(1, t0 + 0.3), 1) << "inside the reaction segment";
    sim_EvalKinematics(1);
    EXPECT_EQ(Count(1), 3);
    double first = 0, second = 0, lag = -1;
    kinematicseq_GetLength(1, 0, nullptr, &first, nullptr);
    kinematicseq_GetLength(1, 1, nullptr, &second, nullptr);
    kinematicseq_GetBrakeLag(1, 1, &lag);
    EXPECT_NEAR(first, 0.3, 1e-12);
    EXPECT_NEAR(second, 0.5, 1e-12);
    // The later part gets no lag of its own.
    EXPECT_EQ(lag, 0);
    std::vector<double> after = speeds();
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-9) << k;
    EXPECT_EQ(kinematicseq_Remove(1, 1), 1);
    EXPECT_EQ(Count(1), 2);
}

TEST_F(KinematicSeqApi, ARelativeRotationIsStoredWithItsAnglesWrapped) {
    kinematicseq_SetRotation(1, 0, 0, 0, 0, 4, 0);
    double a = 9, b = 9, c = 9;
    ASSERT_EQ(kinematicseq_GetRotation(1, 0, 0, &a, &b, &c), 1);
    EXPECT_NEAR(a, 0, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
    // 4 rad is more than pi, so a full turn is taken off: 4 - 6.283 = -2.283.
    EXPECT_NEAR(c, 4 - 2 * kPi, 1e-12);
}

TEST_F(KinematicSeqApi, SnappedAnglesGoToTheNearestFifteenDegrees) {
    double a, b, c;
    // 20 degrees is 5 from 15 and 10 from 30, so it goes down; 23 is 8 from 15 and 7 from 30, so
    // it goes up. The last argument switches the snapping on.
    kinematicseq_SetRotation(1, 0, 0, 0, 0, 20 * kDegree, 1);
    kinematicseq_GetRotation(1, 0, 0, &a, &b, &c);
    EXPECT_NEAR(c, 15 * kDegree, 1e-12);
    kinematicseq_SetRotation(1, 0, 0, 0, 0, 23 * kDegree, 1);
    kinematicseq_GetRotation(1, 0, 0, &a, &b, &c);
    EXPECT_NEAR(c, 30 * kDegree, 1e-12);
}

TEST_F(KinematicSeqApi, ARelativeQuaternionIsStoredAsGiven) {
    // The quaternion has length 2, so this also shows that a relative one is not normalised when
    // stored.
    kinematicseq_SetRotationQ(1, 1, 0, 0, 0, 2, 0);
    double q[4];
    ASSERT_EQ(kinematicseq_GetRotationQ(1, 1, 0, &q[0], &q[1], &q[2], &q[3]), 1);
    EXPECT_EQ(q[2], 2);
    EXPECT_EQ(q[3], 0);
}

// An absolute orientation is the body's world orientation at the segment's start: set, it reads back the
// same and the body then has it, on a path heading off the axes.
TEST_F(KinematicSeqApi, AnAbsoluteRotationIsTheBodysOrientationAtTheSegmentStart) {
    body_SetInitialLinearVelocity(1, 6, 8, 0);
    kinematicseq_SetRadius(1, 0, 15);
    ASSERT_EQ(kinematicseq_Init(1), 1);
    kinematicseq_SetRadius(1, 1, 30);
    // The path must be current before an absolute orientation is set. With a heading off the axes
    // and a curve, an orientation mistaken for one relative to the path would read back
    // differently.
    sim_EvalKinematics(1);
    // The angles stay inside one turn and away from a right angle in the middle one, so the
    // rotation has a single set of angles to read back.
    const double wanted[3] = {0.1, -0.2, 2.5};
    for (int i : {0, 1}) {
        kinematicseq_SetRotation(1, i, 1, wanted[0], wanted[1], wanted[2], 0);
        double got[3], t = 0, state[3];
        ASSERT_EQ(kinematicseq_GetRotation(1, i, 1, &got[0], &got[1], &got[2]), 1);
        kinematicseq_GetTime(1, i, &t);
        // Read with no evaluation in between, so setting the rotation must itself bring the motion
        // up to date.
        body_GetRotation(1, t, &state[0], &state[1], &state[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], wanted[k], 1e-9) << "segment " << i << " angle " << k;
            EXPECT_NEAR(state[k], wanted[k], 1e-9) << "segment " << i << " angle " << k;
        }
    }
    const double q[4] = {0, 0.6, 0, 0.8};
    kinematicseq_SetRotationQ(1, 0, 1, q[0], q[1], q[2], q[3]);
    double got[4];
    kinematicseq_GetRotationQ(1, 0, 1, &got[0], &got[1], &got[2], &got[3]);
    double dot = 0;
    for (int k = 0; k < 4; ++k) dot += got[k] * q[k];
    // q and -q are the same rotation, so the dot product of the two unit quaternions may be 1 or
    // -1.
    EXPECT_NEAR(std::abs(dot), 1, 1e-12) << "the same rotation";
}

TEST_F(KinematicSeqApi, ThePositionOfNoSegmentIsTheOrigin) {
    // Both start at 7 to show that the zeros are really written.
    double x = 7, y = 7;
    EXPECT_EQ(kinematicseq_GetPosition(1, -1, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The braking segment of the default sequence is given by distance, so placing its start changes the
// distance: with the brake lag on top, the segment then starts exactly at the point, and the impact
// position stays.
class BrakingStartPlacement : public KinematicSeqApi,
                              public ::testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(BrakingStartPlacement, PutsTheStartOnThePointWithTheBrakeLagCounted) {
    auto [px, py] = GetParam();
    // Moves the impact away from the origin, so that a start placed relative to it and one placed
    // in world coordinates differ.
    body_SetInitialPosition(1, 30, 0, 0);
    ASSERT_EQ(kinematicseq_Init(1), 1);
    // Must renew the motion itself, as the position is read back without an evaluation. For the
    // point (3, 1) the start lies sqrt(27^2 + 1) = 27.02 m from the impact, lag included.
    kinematicseq_SetPosition(1, 1, px, py);
    double x = 0, y = 0, ix = 0, iy = 0;
    ASSERT_EQ(kinematicseq_GetPosition(1, 1, &x, &y), 1);
    EXPECT_NEAR(x, px, 1e-6);
    EXPECT_NEAR(y, py, 1e-6);
    body_GetPosition(1, kJustBeforeImpact, &ix, &iy, nullptr);
    EXPECT_NEAR(ix, 30, 1e-6);
    EXPECT_NEAR(iy, 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Points, BrakingStartPlacement,
                         ::testing::Values(std::pair{3.0, 1.0}, std::pair{0.0, 0.0}, std::pair{10.0, 5.0},
                                           std::pair{-20.0, 0.0}, std::pair{25.0, -2.0}));

TEST_F(KinematicSeqApi, SetZGivesTheSegmentStartItsHeight) {
    // Sets the height at the start of segment 0 alone; the end of the sequence keeps the impact
    // height, here the default 0.
    kinematicseq_SetZ(1, 0, 1.25);
    double z = 0, t0 = 0, bodyZ = 0;
    ASSERT_EQ(kinematicseq_GetZ(1, 0, &z), 1);
    EXPECT_NEAR(z, 1.25, 1e-12);
    kinematicseq_GetTime(1, 0, &t0);
    body_GetPosition(1, t0, nullptr, nullptr, &bodyZ);
    EXPECT_NEAR(bodyZ, 1.25, 1e-12);
    body_GetPosition(1, kJustBeforeImpact, nullptr, nullptr, &bodyZ);
    EXPECT_NEAR(bodyZ, 0, 1e-9) << "the impact height stays";
}

// The ground body, enabled, is a platform 20 x 20 m whose top lies 1.5 m above the ground plane; body 1
// is a box 4 x 2 x 1.6 m, so its reference point stands 0.8 m above whatever carries it.
constexpr double kPlatformTop = 1.5;
// Half the box height, so a box standing on the platform has its reference point at 1.5 + 0.8 =
// 2.3 m.
constexpr double kHalfHeight = 0.8;

struct PlacementCase {
    const char* name;
    // 0 places the start of the reaction, 1 the start of the braking.
    int segment;
    double x, y;
    bool platformEnabled;
    double expectedZ;
};
std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.name;
}

// Gives the ground body 666 and body 1 the same box model and scales each to its own size. The
// ground stays disabled here, because each case decides whether the platform takes part.
class GroundPlacement : public KinematicSeqApi, public ::testing::WithParamInterface<PlacementCase> {
protected:
    void SetUp() override {
        KinematicSeqApi::SetUp();
        model = std::filesystem::temp_directory_path() /
                ("nadrix_kinematicseq_api_" + std::to_string(::getpid()) + ".ase");
        ASSERT_TRUE(WriteBoxModel(model, 2, 2, 2));
        std::wstring name = model.wstring();
        ASSERT_EQ(body_SetSurface(666, name.c_str()), 1);
        // The box is centred on height 0, so a height of 3 m puts its top at 1.5 m.
        body_SetSize(666, 20, 20, 2 * kPlatformTop);
        ASSERT_EQ(body_SetSurface(1, name.c_str()), 1);
        body_SetSize(1, 4, 2, 2 * kHalfHeight);
        // x = 30 lies outside the platform, which reaches from -10 to 10, so at the impact the box
        // stands on the ground plane at 0.8 m.
        body_SetInitialPosition(1, 30, 0, kHalfHeight);
        ASSERT_EQ(kinematicseq_Init(1), 1);
    }
    void TearDown() override {
        // Does no harm if SetUp failed before writing the model: removing a file that does not
        // exist just returns false.
        std::filesystem::remove(model);
        KinematicSeqApi::TearDown();
    }
    std::filesystem::path model;
};

TEST_P(GroundPlacement, PutsTheSegmentStartOnTheGroundBelowIt) {
    const PlacementCase& c = GetParam();
    // Has to come before the placement, which looks up the ground's height at the moment it is
    // called.
    if (c.platformEnabled) body_Enable(666);
    // 5 differs from both expected heights, 0.8 and 2.3, so a placement that leaves the height
    // alone fails in every case.
    kinematicseq_SetZ(1, c.segment, 5);  // replaced by the ground's height
    kinematicseq_SetPosition(1, c.segment, c.x, c.y);
    double z = 0, t = 0, bodyZ = 0;
    ASSERT_EQ(kinematicseq_GetZ(1, c.segment, &z), 1);
    EXPECT_NEAR(z, c.expectedZ, 1e-9);
    kinematicseq_GetTime(1, c.segment, &t);
    body_GetPosition(1, t, nullptr, nullptr, &bodyZ);
    EXPECT_NEAR(bodyZ, c.expectedZ, 1e-9) << "the body stands there at the segment's start";
    // The start lies 1.5 m higher than the impact. For the point (3, 1) the level distance is
    // 27.02 m and the sloping one sqrt(730 + 2.25) = 27.06 m; using the level one would miss the
    // point by centimetres.
    if (c.segment == 1) {
        double x = 0, y = 0;
        kinematicseq_GetPosition(1, 1, &x, &y);
        EXPECT_NEAR(x, c.x, 1e-6) << "the braking distance is measured along the slope";
        EXPECT_NEAR(y, c.y, 1e-6);
    }
    body_GetPosition(1, kJustBeforeImpact, nullptr, nullptr, &bodyZ);
    EXPECT_NEAR(bodyZ, kHalfHeight, 1e-9) << "the impact position stays";
}

// The corner case (9, -9) is just inside the edges at 10, and x = -25 is well outside them. The
// disabled platform uses the same point as the first case, so only the switch can account for the
// lower height.
INSTANTIATE_TEST_SUITE_P(
    Points, GroundPlacement,
    ::testing::Values(PlacementCase{"OnThePlatform", 0, 0, 2, true, kPlatformTop + kHalfHeight},
                      PlacementCase{"NearThePlatformCorner", 0, 9, -9, true, kPlatformTop + kHalfHeight},
                      PlacementCase{"BesideThePlatform", 0, -25, 2, true, kHalfHeight},
                      PlacementCase{"OnADisabledPlatform", 0, 0, 2, false, kHalfHeight},
                      PlacementCase{"BrakingStartOnThePlatform", 1, 3, 1, true, kPlatformTop + kHalfHeight}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
