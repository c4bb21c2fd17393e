// The multibody definition file: the two-part figure, a table of lexical cases, appending a second
// file, the skin named by the file, the sample occupant, and what a file that cannot be opened or a
// read that fails leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "geometry/ArrayStorage.h"
#include "geometry/SurfaceGenerators.h"
#include "support/GeometryExpect.h"
#include "vehicles/MultiBodyFiles.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

// Writes small definition and skin files into a scratch folder, reads them into a multibody of a
// fresh simulation and checks the parts, joints, skin and heights that result. Most tests go
// through Load, which returns the simulation, the multibody and the outcome of the read together;
// the lexical and path tests run one body over a table of cases. Joint placement is judged by a
// single measure, the gap between a joint's two anchors in the multibody frame. Several tests load
// something valid first, so that a later failure can be seen either to leave it alone or to clear
// it.
constexpr double kDeg = M_PI / 180;

// Puts a joint anchor into the multibody frame, turning it by the part's absolute rotation and
// adding the part's position. A negative entry stands for the world, whose anchor is already in
// that frame and is returned unchanged.
Vector3 WorldAnchor(const MultiBody& m, int entry, const Vector3& anchor) {
    if (entry < 0) return anchor;
    return m.GetEntry(entry)->position + Quaternion::Rotate(m.GetAbsoluteRotation(entry, -1), anchor);
}

// The largest distance between the two anchors of any joint, in the multibody frame.
double LargestAnchorGap(const MultiBody& m) {
    // Without joints the result stays 0 and would pass any limit, so the tests that use this also
    // check the joint count.
    double gap = 0;
    for (int j = 0; j < m.GetJointCount(); ++j) {
        const Constraint& c = m.GetJoint(j)->constraint;
        Vector3 a = WorldAnchor(m, m.FindEntry(c.bodyA.Get()), c.anchorA);
        Vector3 b = WorldAnchor(m, m.FindEntry(c.bodyB.Get()), c.anchorB);
        gap = std::max(gap, Vector3::Length(a - b));
    }
    return gap;
}

// The multibody is a plain pointer owned by the simulation; s must stay alive as long as m is
// used, which is why the two travel together.
struct Loaded {
    RefPtr<Simulation> s;
    MultiBody* m = nullptr;
    bool read = false;
};

// Does not assert on the outcome itself: read carries it back, and a test that depends on success
// checks it. The scratch folder belongs to the caller.
Loaded Load(const ScratchFolder& folder, const std::string& text) {
    Loaded l;
    l.s = NewSimulation(0.005, 1);
    l.m = l.s->AddMultiBody();
    l.read = l.m->SetDefinition(folder.Write("figure.def", text).c_str());
    return l;
}

TEST(MultiBodyDefinition, TheTwoPartFigureGivesASeatedPelvisAndAOneAxisHipWithItsLimits) {
    ScratchFolder folder;
    Loaded l = Load(folder, kTwoPartFigure);
    ASSERT_TRUE(l.read);
    ASSERT_EQ(l.m->GetBodyCount(), 2);
    ASSERT_EQ(l.m->GetJointCount(), 1);
    MultiBody::PartParams pelvis;
    // Parts are asked for by body id, not by their index in the file, hence the GetBodyId around
    // the index. The joint's two ends below are compared by id as well.
    ASSERT_TRUE(l.m->GetBodyParams(l.m->GetBodyId(0), pelvis));
    EXPECT_EQ(std::wstring(pelvis.name), L"pelvis");
    EXPECT_DOUBLE_EQ(pelvis.mass, 20);
    ExpectVectorNear(pelvis.semiAxes, Vector3(0.15, 0.1, 0.1), 0);
    EXPECT_DOUBLE_EQ(pelvis.exponent, 2);
    EXPECT_TRUE(pelvis.sit);
    ExpectVectorNear(pelvis.position, Vector3(0, 0, 1), 0);
    // An ellipsoid of exponent 2 has the inertia of a solid ellipsoid: m (b^2 + c^2) / 5.
    EXPECT_NEAR(l.m->GetBody(0)->GetInertia().x, 20 * (0.01 + 0.01) / 5, 1e-12);

    MultiBody::JointParams hip;
    ASSERT_TRUE(l.m->GetJointParams(0, hip));
    EXPECT_EQ(hip.type, kConstraintOneAxisJoint);
    EXPECT_EQ(hip.bodyIdA, l.m->GetBodyId(0));
    EXPECT_EQ(hip.bodyIdB, l.m->GetBodyId(1));
    // A one-axis joint reports the same limits in both pairs. The expected values are in radians:
    // -30 and 90 degrees become about -0.524 and 1.571.
    for (double low : {hip.min0, hip.min1}) EXPECT_NEAR(low, -30 * kDeg, 1e-15);
    for (double high : {hip.max0, hip.max1}) EXPECT_NEAR(high, 90 * kDeg, 1e-15);
    EXPECT_EQ(l.m->GetEntry(1)->parent, 0);
    EXPECT_LE(LargestAnchorGap(*l.m), 1e-12);
    // The box runs from the pelvis's underside (0.9) to the thigh's top (1.12 + 0.06).
    EXPECT_NEAR(l.m->GetRefHeight(), 1.18 - 0.9, 1e-9);
    // After a first read the height equals the reference height of 0.28, so the figure starts
    // unscaled.
    EXPECT_NEAR(l.m->GetHeight(), l.m->GetRefHeight(), 0);
}

// One definition text with the checks to run on the multibody it gives. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits or underscores.
struct LexicalCase {
    const char* name;
    const char* text;
    std::function<void(const MultiBody&)> expect;
};

// The semi-axes of a part whose block gives no size; a size with fewer than three values keeps the
// rest of these.
const Vector3 kDefaultSize(0.2, 0.2, 0.2);

// Several texts mix a statement to be ignored with valid ones, so the counts also show that
// reading goes on afterwards. In the cycle case the first joint names only body 5, which does not
// exist, the second joins 0 to 1 and is kept, and the third would join 1 back to 0: one joint
// remains.
const LexicalCase kLexicalCases[] = {
    {"BodyFollowedByAnotherTokenIsDroppedWithIt", "*body x {\n*name a\n}\n",
     [](const MultiBody& m) { EXPECT_EQ(m.GetBodyCount(), 0); }},
    {"BraceOnALaterLineOpensTheBlockWithDefaults", "*body\n\n# a comment line\n{\n}\n",
     [](const MultiBody& m) {
         // The count is asserted first because the checks below index part 0, which would not
         // exist if the block had been dropped.
         ASSERT_EQ(m.GetBodyCount(), 1);
         EXPECT_DOUBLE_EQ(m.GetBodyMass(0), 8);
         ExpectVectorNear(m.GetBodySize(0), kDefaultSize, 0);
         EXPECT_DOUBLE_EQ(m.GetEntry(0)->exponent, 2);
         ExpectVectorNear(m.GetEntry(0)->position, Vector3(0, 0, 1), 0);
         EXPECT_DOUBLE_EQ(m.GetBody(0)->GetStaticFriction(), 0.8);
         EXPECT_DOUBLE_EQ(m.GetBody(0)->GetDynamicFriction(), 0.2);
         EXPECT_FALSE(m.GetEntry(0)->sit);
     }},
    {"SizeWithOneValueChangesOnlyTheFirstSemiAxis", "*body {\n*size 0.3\n}\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetBodyCount(), 1);
         ExpectVectorNear(m.GetBodySize(0), Vector3(0.3, 0.2, 0.2), 0);
         EXPECT_DOUBLE_EQ(m.GetEntry(0)->exponent, 2);
     }},
    {"BeltWithOneValueAsksForTwoBeltsAtTheCentre", "*body {\n*belt 2\n}\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetBodyCount(), 1);
         EXPECT_EQ(m.GetEntry(0)->beltCount, 2);
         ExpectVectorNear(m.GetEntry(0)->beltAnchor, Vector3(), 0);
     }},
    {"JointToTheWorldPinsTheChildsAnchorToItsPoint",
     "*body {\n*pos 0 0 1\n}\n*joint {\n*body0 -1\n*body1 0\n*pos 0 0 2\n*rot 0 90 0\n}\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetJointCount(), 1);
         // Body index -1 in the file means the world, seen here as a null body in the constraint
         // and as parent -1 in the child's entry.
         EXPECT_EQ(m.GetJoint(0)->constraint.bodyA.Get(), nullptr);
         EXPECT_EQ(m.GetEntry(0)->parent, -1);
         // Turned a quarter about y, the anchor 1 m above the centre lies 1 m along x: the centre moves
         // to (-1, 0, 2).
         ExpectVectorNear(m.GetEntry(0)->position, Vector3(-1, 0, 2), 1e-12);
         EXPECT_LE(LargestAnchorGap(m), 1e-12);
     }},
    {"KeywordsMatchInAnyCase", "*BODY {\n*Name Big\n*MASS 3\n*SiT\n}\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetBodyCount(), 1);
         EXPECT_EQ(std::wstring(m.GetBodyName(0)), L"Big");
         EXPECT_DOUBLE_EQ(m.GetBodyMass(0), 3);
         EXPECT_TRUE(m.GetEntry(0)->sit);
     }},
    {"CommentsAndSemicolonsEndStatements", "*body { *name \"a b\"; *mass 3 # 9\n*sr 0.5 ; *dr 0.3 }\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetBodyCount(), 1);
         // Quotes keep the blank inside the name. The # hides the 9 up to the line's end only, so
         // the statements on the next line still count, and the closing brace may share their
         // line.
         EXPECT_EQ(std::wstring(m.GetBodyName(0)), L"a b");
         EXPECT_DOUBLE_EQ(m.GetBodyMass(0), 3);
         EXPECT_DOUBLE_EQ(m.GetBody(0)->GetStaticRestitution(), 0.5);
         EXPECT_DOUBLE_EQ(m.GetBody(0)->GetDynamicRestitution(), 0.3);
     }},
    {"ExtraValuesAndUnknownStatementsAreSkipped", "*body {\n*mass 3 4 5\n*colour red\n}\n*whatever 1 2\n",
     [](const MultiBody& m) {
         ASSERT_EQ(m.GetBodyCount(), 1);
         EXPECT_DOUBLE_EQ(m.GetBodyMass(0), 3);
     }},
    {"TheEndOfTheFileInsideABlockDropsIt", "*body {\n}\n*body {\n*name cut\n",
     [](const MultiBody& m) { EXPECT_EQ(m.GetBodyCount(), 1); }},
    {"NoContactPairsOutOfRangeAreIgnored", "*body {\n}\n*body {\n}\n*nocontact 0 1\n*nocontact 0 2\n",
     [](const MultiBody& m) {
         // With two parts the valid indices are 0 and 1, so the pair 0 2 is left out and one pair
         // remains.
         ASSERT_EQ(m.GetNoContactCount(), 1);
         // Starting both at -2 makes it visible if the call fails to fill them in.
         int a = -2, b = -2;
         m.GetNoContactPair(0, &a, &b);
         EXPECT_EQ(a, m.GetBodyId(0));
         EXPECT_EQ(b, m.GetBodyId(1));
     }},
    {"AJointWithNeitherBodyOrOneClosingACycleIsNotAdded",
     "*body {\n}\n*body {\n}\n*joint {\n*body0 5\n}\n*joint {\n*body0 0\n*body1 1\n}\n"
     "*joint {\n*body0 1\n*body1 0\n}\n",
     [](const MultiBody& m) { EXPECT_EQ(m.GetJointCount(), 1); }},
    {"ATwoAxisJointTakesBothPairsOfLimits",
     "*body {\n}\n*body {\n*pos 0 0 1.5\n}\n*joint {\n*type 2\n*body0 0\n*body1 1\n*pos 0 0 1.25\n"
     "*axis0 0 1 0\n*axis1 1 0 0\n*limit0 -10 20\n*limit1 -30\n}\n",
     [](const MultiBody& m) {
         MultiBody::JointParams j;
         ASSERT_TRUE(m.GetJointParams(0, j));
         EXPECT_EQ(j.type, kConstraintTwoAxisJoint);
         EXPECT_NEAR(j.min0, -10 * kDeg, 1e-15);
         EXPECT_NEAR(j.max0, 20 * kDeg, 1e-15);
         EXPECT_NEAR(j.min1, -30 * kDeg, 1e-15);
         // Compared exactly: the open limit must not go through the conversion from degrees, which
         // would shrink 1.7e308 to about 3e306.
         EXPECT_EQ(j.max1, 1.7e308) << "a limit not given stays open";
         ExpectVectorNear(j.axis0, Vector3(0, 1, 0), 1e-12);
     }},
};

class DefinitionLexicalCases : public ::testing::TestWithParam<LexicalCase> {};

TEST_P(DefinitionLexicalCases, ReadAsTheFileMeans) {
    ScratchFolder folder;
    Loaded l = Load(folder, GetParam().text);
    // Every text in the table must read successfully, even those with broken blocks or refused
    // joints: such statements are skipped and do not fail the file.
    ASSERT_TRUE(l.read);
    GetParam().expect(*l.m);
}
INSTANTIATE_TEST_SUITE_P(Files, DefinitionLexicalCases, ::testing::ValuesIn(kLexicalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiBodyDefinition, ASecondFileAppendsWithBodyIndicesFromTheMultiBodysFirstPart) {
    ScratchFolder folder;
    Loaded l = Load(folder, kTwoPartFigure);
    // The indices in this file continue from the first one: the thigh is 1 and the new hand is 2.
    // If counting restarted for each file, the hand would be 0 and index 2 would name nothing.
    std::wstring second = folder.Write("arm.def",
                                       "*body {\n*name hand\n*pos 0.5 0 1.12\n*size 0.05 0.05 0.05\n}\n"
                                       "*joint {\n*name wrist\n*body0 1\n*body1 2\n*pos 0.42 0 1.12\n}\n");
    ASSERT_TRUE(l.m->SetDefinition(second.c_str()));
    ASSERT_EQ(l.m->GetBodyCount(), 3);
    ASSERT_EQ(l.m->GetJointCount(), 2);
    EXPECT_EQ(l.m->GetEntry(2)->parent, 1) << "body 1 is the first file's thigh";
    EXPECT_EQ(l.m->GetJoint(1)->constraint.bodyA.Get(), l.m->GetBody(1));
    // The parts are bodies of the simulation too, so the appended hand must show up there as the
    // third.
    EXPECT_EQ(l.s->Bodies().Count(), 3);
    EXPECT_LE(LargestAnchorGap(*l.m), 1e-12);
}

TEST(MultiBodyDefinition, AFileThatCannotBeOpenedIsAFailureAndChangesNothing) {
    ScratchFolder folder;
    Loaded l = Load(folder, kTwoPartFigure);
    // Both heights are set to values that the figure does not give by itself (0.28), so a failed
    // call that still reset them would be noticed.
    l.m->SetRefHeight(3);
    l.m->SetHeight(2.5, false);
    EXPECT_FALSE(l.m->SetDefinition(folder.Path("missing.def").c_str()));
    EXPECT_FALSE(l.m->SetDefinition(nullptr));
    EXPECT_EQ(l.m->GetBodyCount(), 2);
    EXPECT_DOUBLE_EQ(l.m->GetRefHeight(), 3);
    EXPECT_DOUBLE_EQ(l.m->GetHeight(), 2.5);
}

// A read that fails part-way takes back only what it added: the parts of the earlier file stay in the
// multibody and the simulation, and the skin path it had set is restored.
TEST(MultiBodyDefinition, AFailedReadTakesBackOnlyWhatItAdded) {
    ScratchFolder folder;
    Loaded l = Load(folder, kTwoPartFigure);
    // Taken before the failing read, to compare with afterwards.
    double height = l.m->GetRefHeight();
    std::wstring failing = folder.Write("more.def",
                                        "*surface " NX_FIXTURE_DIR "/figure.ass\n*body {\n*name extra\n}\n");
    // The count is far above what this small file needs, so the failure does not depend on which
    // allocation comes first. It is set back to 0 straight after the read, as it would otherwise
    // reach the allocations of later code.
    ArrayStorage::FailNextAllocations(1000);
    EXPECT_FALSE(l.m->SetDefinition(failing.c_str()));
    ArrayStorage::FailNextAllocations(0);
    ASSERT_EQ(l.m->GetBodyCount(), 2);
    EXPECT_EQ(l.m->GetJointCount(), 1);
    EXPECT_EQ(l.s->Bodies().Count(), 2);
    // The surviving part must still be found under its own id, not merely be counted.
    EXPECT_EQ(l.s->GetBody(l.m->GetBodyId(1)), l.m->GetBody(1));
    EXPECT_EQ(l.m->GetRefHeight(), height);
    EXPECT_EQ(std::wstring(l.m->GetSurfacePath()), L"");
    EXPECT_EQ(l.m->GetSkin(), nullptr);
}

// The name is tried as given before the definition's folder, so the first half relies on there
// being no figure.ass in the working directory.
TEST(MultiBodyDefinition, TheSkinIsNamedAsGivenWhenItExistsElseBesideTheFile) {
    ScratchFolder folder;
    std::ifstream in(NX_FIXTURE_DIR "/figure.ass", std::ios::binary);
    folder.Write("skins/figure.ass", std::string(std::istreambuf_iterator<char>(in), {}));
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* beside = s->AddMultiBody();
    ASSERT_TRUE(beside->SetDefinition(folder.Write("skins/a.def", "*body {\n}\n*SURFACE figure.ass\n").c_str()));
    EXPECT_EQ(std::wstring(beside->GetSurfacePath()), folder.Path("skins/figure.ass"));
    EXPECT_NE(beside->GetSkin(), nullptr);
    MultiBody* given = s->AddMultiBody();
    // The path is quoted because a scratch folder's path may contain blanks. The definition b.def
    // lies one folder above the skin, so looking for a bare figure.ass beside it would not find
    // the file.
    std::string absolute = "*body {\n}\n*surface \"" + folder.root.string() + "/skins/figure.ass\"\n";
    ASSERT_TRUE(given->SetDefinition(folder.Write("b.def", absolute).c_str()));
    EXPECT_EQ(std::wstring(given->GetSurfacePath()), folder.Path("skins/figure.ass"));
}

TEST(MultiBodyDefinition, ASkinPathThatDoesNotFitItsFieldIsRefused) {
    ScratchFolder folder;
    // An over-long path is refused whole, since a cut one would name another file. The read still
    // succeeds and keeps the part; only the skin is missing.
    std::string name(300, 'n');
    Loaded l = Load(folder, "*body {\n}\n*surface " + name + ".ass\n");
    ASSERT_TRUE(l.read);
    EXPECT_EQ(std::wstring(l.m->GetSurfacePath()), L"");
    EXPECT_EQ(l.m->GetSkin(), nullptr);
    EXPECT_EQ(l.m->GetBodyCount(), 1);
}

TEST(MultiBodyDefinition, ANameLongerThanItsFieldIsCut) {
    ScratchFolder folder;
    Loaded l = Load(folder, "*body {\n*name " + std::string(400, 'q') + "\n}\n");
    ASSERT_EQ(l.m->GetBodyCount(), 1);
    // Unlike a skin path, a name is merely a label and may be shortened: of the 400 characters the
    // first 259 remain.
    EXPECT_EQ(std::wstring(l.m->GetBodyName(0)), std::wstring(259, L'q'));
}

TEST(SampleOccupant, LoadsWithEveryJointsAnchorsTogether) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    ASSERT_TRUE(m->SetDefinition(NX_DATA_DIR L"/multibodies/occupant.def"));
    EXPECT_EQ(m->GetBodyCount(), 15);
    // One joint fewer than parts is what a single tree needs: every part but the root hangs on one
    // parent.
    EXPECT_EQ(m->GetJointCount(), 14);
    EXPECT_LE(LargestAnchorGap(*m), 1e-9);
    ASSERT_NE(m->GetSkin(), nullptr) << "the skin beside the file";
    EXPECT_EQ(m->GetSkin()->parts.Count(), 15);
    EXPECT_EQ(m->GetSkin()->boneIds.Count(), 15);
    EXPECT_NEAR(m->GetTotalMass(), 77.7, 1e-9);
    int seated = 0, belts = 0;
    for (int i = 0; i < m->GetBodyCount(); ++i) {
        // The seated flag adds as 0 or 1, while a part may contribute more than one belt.
        seated += m->GetEntry(i)->sit;
        belts += m->GetEntry(i)->beltCount;
    }
    EXPECT_EQ(seated, 3) << "the pelvis and both thighs";
    EXPECT_EQ(belts, 3) << "a lap belt each side and a shoulder belt";
    for (int j = 0; j < m->GetJointCount(); ++j) {
        MultiBody::JointParams p;
        ASSERT_TRUE(m->GetJointParams(j, p));
        // Point joints are left out of the limit check. For the others the pose in the file counts
        // as angle zero, so a range without zero would start the joint outside its limits.
        if (p.type == kConstraintPointJoint) continue;
        EXPECT_LT(p.min0, 0) << "joint " << j << " can bend both ways from its pose";
        EXPECT_GE(p.max0, 0) << "joint " << j;
    }
}

// Laid on a box, the pelvis (the lowest seated part under its centre) ends 0.025 m above it.
TEST(SampleOccupant, LandsItsPelvisJustAboveABoxBelowIt) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    Body* seat = s->AddBody();
    seat->SetSurface(CreateBoxSurface(1, 1, 1, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    // The box is 0.4 high with its centre at 0.2, so its top lies at 0.4. In x it spans -0.3 to
    // 0.7 and so still lies below the multibody's origin.
    seat->SetSize({1, 1, 0.4});
    seat->SetInitialPosition({0.2, 0, 0.2});
    MultiBody* m = s->AddMultiBody();
    ASSERT_TRUE(m->SetDefinition(NX_DATA_DIR L"/multibodies/occupant.def"));
    m->SetInitialPosition({0, 0, 0.5});
    // The seat and the parts must be in place before this call, which moves the multibody's
    // initial position; the parts' own positions are relative to it.
    m->ToPlane();
    // Part 0 is the pelvis and 0.1 its vertical semi-axis, so this is its lowest point, expected
    // at 0.425.
    double pelvisBottom = m->GetInitialPosition().z + m->GetEntry(0)->position.z - 0.1;
    EXPECT_NEAR(pelvisBottom, 0.4 + 0.025, 1e-6);
}

}  // namespace

namespace {

// A file name for the copied skin and whether it should load. The content is the same in every
// case, so only the name can change the outcome.
struct SkinPathCase {
    const char* name;
    std::string file;  // where the fixture skin is copied, in the scratch folder
    bool loads;
};

const SkinPathCase kSkinPaths[] = {
    {"AnAssFileInAFolderNamedLikeAZrsFile", "x.zrs/figure.ass", true},
    {"AnExtensionInCapitals", "FIGURE.ASS", true},
    {"AZrsNameBeforeTheRealExtension", "figure.zrs.ass", true},
    {"AnAssNameBeforeAnotherExtension", "figure.ass.txt", false},
    {"NoExtension", "figure", false},
};

class SkinPaths : public ::testing::TestWithParam<SkinPathCase> {};

// The reader is chosen by the file's own extension, wherever else ".ass" or ".zrs" occurs in the path.
TEST_P(SkinPaths, ChooseTheReaderByTheFilesExtension) {
    ScratchFolder folder;
    std::ifstream in(NX_FIXTURE_DIR "/figure.ass", std::ios::binary);
    std::wstring path = folder.Write(GetParam().file, std::string(std::istreambuf_iterator<char>(in), {}));
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    // A good skin is loaded first, so the failing cases show that the earlier skin and path are
    // cleared and not just never set.
    ASSERT_TRUE(m->SetSurface(NX_FIXTURE_DIR L"/figure.ass"));
    EXPECT_EQ(m->SetSurface(path.c_str()), GetParam().loads);
    EXPECT_EQ(m->GetSkin() != nullptr, GetParam().loads);
    EXPECT_EQ(std::wstring(m->GetSurfacePath()), GetParam().loads ? path : L"")
        << "a path that is not read leaves no skin and no path";
}
INSTANTIATE_TEST_SUITE_P(Files, SkinPaths, ::testing::ValuesIn(kSkinPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MultiBodySkin, APathThatDoesNotFitTheFieldIsRefused) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    ASSERT_TRUE(m->SetSurface(NX_FIXTURE_DIR L"/figure.ass"));
    std::wstring longPath = L"/" + std::wstring(300, L'd') + L"/figure.ass";
    // The refusal also drops the skin loaded above. The last load then shows that neither this
    // failure nor the null path keeps the multibody from taking a new skin.
    EXPECT_FALSE(m->SetSurface(longPath.c_str()));
    EXPECT_EQ(m->GetSkin(), nullptr);
    EXPECT_EQ(std::wstring(m->GetSurfacePath()), L"");
    EXPECT_FALSE(m->SetSurface(nullptr));
    EXPECT_TRUE(m->SetSurface(NX_FIXTURE_DIR L"/cube.zrs")) << "the binary skinned form";
    EXPECT_EQ(m->GetSkin()->boneIds.Count(), 2);
}

}  // namespace
