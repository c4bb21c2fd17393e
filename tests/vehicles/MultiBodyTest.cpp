// The multibody model and its posture: parts and joints as they are added, refused cycles, joint
// rotations and rescales that keep every joint's anchors together in the world after a reset, sizes and
// masses that stay positive, and the box and height of the whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Log.h"
#include "support/GeometryExpect.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

constexpr double kDeg = M_PI / 180;

// The world position of a joint's anchor on a body's initial pose (a world point for none).
Vector3 InitialAnchor(const Body* body, const Vector3& anchor) {
    if (!body) return anchor;
    return body->GetInitialPosition() + Quaternion::Rotate(body->GetInitialRotationQ(), anchor);
}

// Walks the joints and compares the two anchors of each in the world on the initial poses, so it
// needs a reset but no step. A joint tied to the world has no body on one side, and its anchor
// there is already a world point.
void ExpectAnchorsMeet(const MultiBody& m, double tolerance) {
    for (int j = 0; j < m.GetJointCount(); ++j) {
        const Constraint& c = m.GetJoint(j)->constraint;
        Vector3 a = InitialAnchor(c.bodyA.Get(), c.anchorA);
        Vector3 b = InitialAnchor(c.bodyB.Get(), c.anchorB);
        EXPECT_LE(Vector3::Length(a - b), tolerance) << "joint " << j << " after the posture change";
    }
}

TEST(MultiBodyModel, PartsAreFollowingBodiesOfTheSimulationAndJointsMakeChildren) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    EXPECT_EQ(m->GetType(), 1);
    ASSERT_EQ(m->GetBodyCount(), 5);
    EXPECT_EQ(m->GetJointCount(), 4);
    EXPECT_EQ(m->GetNoContactCount(), 4);
    EXPECT_EQ(s->Bodies().Count(), 5);
    for (int i = 0; i < m->GetBodyCount(); ++i) {
        const Body* part = m->GetBody(i);
        EXPECT_EQ(part->parent, m);
        EXPECT_TRUE(part->flags & kBodyFollowsParent);
        EXPECT_EQ(s->GetBody(m->GetBodyId(i)), part);
    }
    // A joint makes its second part the child of its first, as an index into this multibody. The
    // neck joins 0 and 1, so part 1 has parent 0; the elbow joins 2 and 3, so part 3 has parent 2.
    // The torso is second in no joint and keeps -1.
    EXPECT_EQ(m->GetEntry(0)->parent, -1);
    EXPECT_EQ(m->GetEntry(1)->parent, 0);
    EXPECT_EQ(m->GetEntry(3)->parent, 2);
    EXPECT_TRUE(s->IsNoCollisionPair(m->GetBody(2), m->GetBody(3)));
    // Indices outside the figure have defined answers, a null body, id -1 and a joint that is not
    // enabled, so callers may probe without a range check.
    EXPECT_EQ(m->GetBody(5), nullptr);
    EXPECT_EQ(m->GetBodyId(-1), -1);
    EXPECT_FALSE(m->IsJointEnabled(4));
    EXPECT_EQ(std::wstring(m->GetBodyName(2)), L"upperarm");
}

TEST(MultiBodyModel, AJointToTheWorldKeepsItsWorldAnchorAndBothMissingBodiesAddNothing) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"bob", 5, {0.05, 0.05, 0.25}, 2, {0, 0, 0.7}, {}, false, 0, {});
    // Index -1 stands for the world. The given point is a world position, so it is kept unchanged
    // on the world side and becomes 1 - 0.7 = 0.3 above the centre of the unrotated bob.
    JointEntry* pivot = m->AddJoint(L"pivot", kConstraintPointJoint, -1, 0, {0, 0, 1}, false);
    ASSERT_NE(pivot, nullptr);
    ExpectVectorNear(pivot->constraint.anchorA, Vector3(0, 0, 1), 0);
    ExpectVectorNear(pivot->constraint.anchorB, Vector3(0, 0, 0.3), 1e-12);
    // Part 7 does not exist and -1 is the world, which leaves the joint with no body at all; it
    // has to return null and leave the count at 1.
    EXPECT_EQ(m->AddJoint(L"none", kConstraintPointJoint, -1, 7, {0, 0, 1}, false), nullptr);
    EXPECT_EQ(m->GetJointCount(), 1);
}

// Two joints could make two parts each other's parent; every walk over parents would then run forever.
TEST(MultiBodyCycles, AJointThatClosesACycleIsRefusedAndLogged) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    // Emptied just before the refusals, so that lines logged while the figure was built cannot
    // satisfy the log check below.
    ClearLog();
    EXPECT_EQ(m->AddJoint(L"back", kConstraintPointJoint, 3, 0, {0, 0, 1.3}, false), nullptr)
        << "forearm -> torso closes torso -> upper arm -> forearm";
    EXPECT_EQ(m->AddJoint(L"self", kConstraintPointJoint, 1, 1, {0, 0, 1.9}, false), nullptr);
    EXPECT_EQ(m->GetJointCount(), 4);
    EXPECT_EQ(m->GetEntry(0)->parent, -1) << "the root keeps no parent";
    EXPECT_FALSE(KeptLogLines().empty());
    MultiBody::JointParams p;
    p.bodyIdA = m->GetBodyId(4);
    p.bodyIdB = m->GetBodyId(0);
    EXPECT_EQ(m->AddJoint(p), nullptr) << "the parameter form refuses it too";
    // These calls come after the refusals on purpose: they work on the chain 3 -> 2 -> 0, and a
    // cycle that had slipped in would show as a hang. The dot product of a quaternion with itself
    // is 1 only at unit length.
    m->SetJointRotation(0, {0.2, 0.1, 0});
    Quaternion q = m->GetAbsoluteRotation(3, -1);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0, 1e-12);
}

// Anchors given at unit scale take the body's scale only: a model matrix that also moves the mesh (as a
// car's fits its model to its box) does not move the joint off the body's centre of mass.
TEST(MultiBodyModel, AnchorsByValueTakeTheBodysScaleButNotTheMovementOfItsMesh) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    Body* carried = s->GetBody(m->GetBodyId(0));
    // The host is a body of the simulation but not a part of the multibody, which is why this form
    // of AddJoint names bodies by simulation id and not by part index.
    Body* host = s->AddBody();
    ASSERT_NE(host, nullptr);
    // The scale alone takes the unit anchor (0.5, 0.5, 0.25) to (1, 1.5, 1). Any share of the
    // translation in the result would break the 1e-12 tolerance.
    host->modelMatrix = Matrix4::Scale(2, 3, 4) * Matrix4::Translation(0.7, -0.2, 0.4);
    MultiBody::JointParams p;
    p.bodyIdA = host->id;
    p.bodyIdB = carried->id;
    p.type = kConstraintPointJoint;
    p.unitAnchorA = {0.5, 0.5, 0.25};
    JointEntry* joint = m->AddJoint(p);
    ASSERT_NE(joint, nullptr);
    ExpectVectorNear(joint->constraint.anchorA, Vector3(1, 1.5, 1), 1e-12, "scaled per axis");
    ExpectVectorNear(joint->unitAnchorA, p.unitAnchorA, 0, "read back as given");
    // A zero anchor is unaffected by scale, so here only the translation could move it.
    p.unitAnchorA = Vector3();
    JointEntry* centred = m->AddJoint(p);
    ASSERT_NE(centred, nullptr);
    ExpectVectorNear(centred->constraint.anchorA, Vector3(), 1e-12, "the centre of mass stays where it is");
}

TEST(MultiBodyCycles, ASecondParentOfOneChildIsNoCycle) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    // The elbow already made the upper arm the forearm's parent. The strap replaces it with the
    // thigh, and the chain 3 -> 4 -> 0 still ends at the torso, so it is accepted.
    EXPECT_NE(m->AddJoint(L"strap", kConstraintPointJoint, 4, 3, {0, 0.15, 1.25}, false), nullptr);
    EXPECT_EQ(m->GetEntry(3)->parent, 4) << "the later joint overwrites the parent";
}

// A named change to a fresh figure. The name becomes the suffix of the test's name, so it must be
// unique and hold only letters, digits or underscores; the lambdas must capture nothing to convert
// to the function pointer.
struct PostureCase {
    const char* name;
    void (*change)(MultiBody&);
};

// Joint and part indices differ: joint 1 is the shoulder but part 1 is the head, joint 2 is the
// elbow but part 2 is the upper arm. The cases with several calls check that a later change keeps
// what an earlier one did.
const PostureCase kPostures[] = {
    {"ShoulderRaised", [](MultiBody& m) { m.SetJointRotation(1, {60 * kDeg, 20 * kDeg, 0}); }},
    {"ElbowBent", [](MultiBody& m) { m.SetJointRotation(2, {-80 * kDeg, 0, 0}); }},
    {"ShoulderThenElbow",
     [](MultiBody& m) {
         m.SetJointRotation(1, {-45 * kDeg, 70 * kDeg, 0});
         m.SetJointRotation(2, {30 * kDeg, 0, 0});
     }},
    {"TorsoTurned", [](MultiBody& m) { m.SetBodyRotation(0, Quaternion::FromEulerAngles(0.3, -0.2, 1.1)); }},
    {"HeadScaled", [](MultiBody& m) { m.SetBodyScale(1, {1.3, 0.8, 1.5}); }},
    {"TorsoScaled", [](MultiBody& m) { m.SetBodyScale(0, {1.2, 1.2, 0.7}); }},
    {"UpperArmResized", [](MultiBody& m) { m.SetBodySize(2, {0.06, 0.05, 0.2}); }},
    {"TallerByHeight", [](MultiBody& m) { m.SetHeight(m.GetHeight() * 1.15, true); }},
    {"BentAndScaled",
     [](MultiBody& m) {
         m.SetJointRotation(3, {20 * kDeg, -35 * kDeg, 0});
         m.SetBodyScale(4, {1.1, 1.1, 1.4});
         m.SetJointRotation(1, {90 * kDeg, 0, 0});
         m.SetBodyScale(2, {0.9, 0.9, 1.25});
     }},
};

class MultiBodyPosture : public ::testing::TestWithParam<PostureCase> {};

TEST_P(MultiBodyPosture, EveryJointsAnchorsMeetInTheWorldAfterAReset) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    // The figure is moved and turned away from the origin before the change, so that mixing up
    // world and body coordinates would pull the anchors apart instead of going unnoticed.
    m->SetInitialPosition({3, -2, 0.5});
    m->SetInitialRotation({0.1, -0.05, 0.7});
    GetParam().change(*m);
    s->Reset(0);
    ExpectAnchorsMeet(*m, 1e-9);
}

TEST_P(MultiBodyPosture, RescalingMovesNoRootAndKeepsEveryMass) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    // A copy, not a reference, because the entry is read again after the change. The later
    // comparison has tolerance 0: the root must not drift even by rounding.
    Vector3 root = m->GetEntry(0)->position;
    // Sized for the five parts of AddFigure; a part added there needs this array and both loops to
    // grow.
    double masses[5];
    for (int i = 0; i < 5; ++i) masses[i] = m->GetBodyMass(i);
    GetParam().change(*m);
    ExpectVectorNear(m->GetEntry(0)->position, root, 0);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(m->GetBodyMass(i), masses[i]) << "part " << i;
}

INSTANTIATE_TEST_SUITE_P(Changes, MultiBodyPosture, ::testing::ValuesIn(kPostures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiBodyPosture, ScalingAPartMovesItsChildrenThroughTheScaledAnchors) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->SetBodyScale(2, {1, 1, 2});
    // Twice as long, the upper arm hangs 0.3 (not 0.15) below the shoulder at 1.8 and the elbow sits
    // 0.3 below its centre; the forearm's centre stays 0.14 below the elbow.
    EXPECT_NEAR(m->GetEntry(2)->position.z, 1.5, 1e-12);
    // From the shoulder down: 1.8 - 0.3 - 0.3 - 0.14 = 1.06.
    EXPECT_NEAR(m->GetEntry(3)->position.z, 1.06, 1e-12);
    EXPECT_NEAR(m->GetEntry(0)->position.z, 1.5, 0) << "the root stays";
    ExpectVectorNear(m->GetBodySize(2), Vector3(0.05, 0.05, 0.3), 1e-12);
}

TEST(MultiBodyPosture, JointAnglesReadBackFromTheStateAndAPointJointHasNone) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->SetJointRotation(2, {-0.5, 0, 0});
    s->Reset(0);
    // Joint angles are read from the parts' current state, while SetJointRotation changes the
    // initial pose. The loop copies each initial rotation into the state and refreshes what is
    // derived from it.
    for (int i = 0; i < m->GetBodyCount(); ++i) {
        Body* part = m->GetBody(i);
        part->orientation = part->GetInitialRotationQ();
        part->UpdateDerivedState();
    }
    // Only the size of the angle is checked, so the test does not fix its sign. Joint 0 is a point
    // joint and joint 9 does not exist; both read as zero.
    EXPECT_NEAR(std::fabs(m->GetJointRotation(2).x), 0.5, 1e-9);
    ExpectVectorNear(m->GetJointRotation(0), Vector3(), 0);
    ExpectVectorNear(m->GetJointRotation(9), Vector3(), 0);
}

// The forearm hangs from the disabled upper arm, so neither turning the shoulder nor doubling the
// upper arm may reach it. Its position is copied first and must stay exactly equal.
TEST(MultiBodyPosture, ADisabledChildIsSkippedByForwardKinematics) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->GetBody(2)->flags |= kBodyDisabled;
    Vector3 forearm = m->GetEntry(3)->position;
    m->SetJointRotation(1, {1.0, 0, 0});
    m->SetBodyScale(2, {2, 2, 2});
    ExpectVectorNear(m->GetEntry(3)->position, forearm, 0);
}

struct SizeCase {
    const char* name;
    void (*change)(MultiBody&);
};

// A size or mass at or below 0 would give a singular model matrix or negative inertia.
const SizeCase kBadSizes[] = {
    {"ZeroSize", [](MultiBody& m) { m.SetBodySize(2, {0, 0, 0}); }},
    {"NegativeSize", [](MultiBody& m) { m.SetBodySize(2, {-0.1, -1, -3}); }},
    {"ZeroScale", [](MultiBody& m) { m.SetBodyScale(2, {0, -1, 0}); }},
    {"ZeroMass", [](MultiBody& m) { m.SetBodyMass(2, 0); }},
    {"NegativeMass", [](MultiBody& m) { m.SetBodyMass(2, -4); }},
    {"ZeroTotalMass", [](MultiBody& m) { m.SetTotalMass(0); }},
    {"NegativeTotalMass", [](MultiBody& m) { m.SetTotalMass(-80); }},
    {"ZeroHeightRescaled", [](MultiBody& m) { m.SetHeight(0, true); }},
    {"NegativeHeightRescaled", [](MultiBody& m) { m.SetHeight(-1.8, true); }},
};

class MultiBodyBadSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MultiBodyBadSize, LeavesEveryPartWithAPositiveSizeMassAndInertia) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    GetParam().change(*m);
    // Checks every part and not just part 2, because the total mass and height cases act on the
    // whole figure.
    for (int i = 0; i < m->GetBodyCount(); ++i) {
        Vector3 size = m->GetBodySize(i);
        EXPECT_GT(std::min({size.x, size.y, size.z}), 0) << "part " << i;
        EXPECT_GE(m->GetBodyMass(i), 1e-6) << "part " << i;
        Vector3 inertia = m->GetBody(i)->GetInertia();
        EXPECT_GT(std::min({inertia.x, inertia.y, inertia.z}), 0) << "part " << i;
        EXPECT_NE(Matrix4::Determinant(m->GetBody(i)->modelMatrix), 0) << "part " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, MultiBodyBadSize, ::testing::ValuesIn(kBadSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiBodySize, AZeroAxisKeepsItsSizeWhileTheOthersChange) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->SetBodySize(2, {0.1, 0, 0.3});
    // The given 0 in y is ignored and the old 0.05 stays, while x and z are taken as given.
    ExpectVectorNear(m->GetBodySize(2), Vector3(0.1, 0.05, 0.3), 1e-12);
}

TEST(MultiBodyMass, TheTotalIsSpreadInProportion) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    // The parts weigh 30 + 5 + 3 + 2 + 8 = 48. Doubling the total to 96 doubles each part, so the
    // torso goes from 30 to 60.
    EXPECT_DOUBLE_EQ(m->GetTotalMass(), 48);
    m->SetTotalMass(96);
    EXPECT_DOUBLE_EQ(m->GetTotalMass(), 96);
    EXPECT_DOUBLE_EQ(m->GetBodyMass(0), 60);
}

TEST(MultiBodyHeight, WithAReferenceRescalesAbsolutelyAndWithoutOneFromTheBox) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    double boxHeight = m->GetBoundingBox().size.z;
    // Sizes are half extents: the top of the head is at 1.95 + 0.12 = 2.07 and the bottom of the
    // thigh at 0.98 - 0.22 = 0.76, which gives 1.31. Without a reference height this box height is
    // the height.
    EXPECT_NEAR(boxHeight, (1.95 + 0.12) - (0.98 - 0.22), 1e-9);
    EXPECT_DOUBLE_EQ(m->GetHeight(), boxHeight);
    m->SetRefHeight(1.8);
    m->SetHeight(1.98, true);
    // Repeated on purpose. The factor is 1.98 / 1.8 = 1.1 against the reference, so the head's 0.1
    // becomes 0.11 both times; scaling from the current size would give 0.121.
    m->SetHeight(1.98, true);
    ExpectVectorNear(m->GetBodySize(1), Vector3(0.11, 0.099, 0.132), 1e-12);
    EXPECT_DOUBLE_EQ(m->GetHeight(), 1.98);
}

TEST(MultiBodyBox, IsEmptyWithoutEnabledParts) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    EXPECT_TRUE(m->GetBoundingBox().IsEmpty());
    EXPECT_TRUE(m->GetWorldBox(0.5).IsEmpty());
}

TEST(MultiBodyClear, RemovesThePartsFromTheSimulationAndKeepsTheLeader) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    Car* car = s->AddCar();
    MultiBody* m = AddFigure(*s);
    m->SetLeader(car);
    // The reference keeps the head alive after Clear, so that its parent pointer can still be
    // read.
    RefPtr<Body> kept = m->GetBody(1);
    int springs = s->Springs().Count();
    // Setting the leader built belts for the parts with a belt count; without this check the later
    // count of 0 would prove nothing.
    EXPECT_GT(springs, 0);
    m->Clear();
    EXPECT_EQ(m->GetBodyCount(), 0);
    // The one body left is the car, which is not a part.
    EXPECT_EQ(s->Bodies().Count(), 1);
    EXPECT_EQ(s->Springs().Count(), 0);
    EXPECT_EQ(s->NoCollisionPairs().Count(), 0);
    EXPECT_EQ(m->GetLeader(), car);
    EXPECT_EQ(kept->parent, nullptr) << "a part kept elsewhere no longer points at its multibody";
}

TEST(MultiBodyRemoval, ThroughTheSimulationTakesItsPartsWithIt) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    RefPtr<Body> kept = m->GetBody(0);
    EXPECT_TRUE(s->RemoveMultiBody(m));
    EXPECT_EQ(s->MultiBodies().Count(), 0);
    EXPECT_EQ(s->Bodies().Count(), 0);
    EXPECT_EQ(kept->parent, nullptr);
    // A part normally follows its parent, which is now null, so a state before time 0 has to be
    // found without it. The macro catches only fatal test assertions; a crash would end the whole
    // test program.
    EXPECT_NO_FATAL_FAILURE(kept->GetState(-0.5));
}

}  // namespace
