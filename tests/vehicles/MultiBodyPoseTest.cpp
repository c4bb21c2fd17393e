// The multibody pose file: the text written, a save and load that gives the posture back, names
// matched without regard to case, disabled and doubled parts, defaults, and a file that cannot be
// opened.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "support/GeometryExpect.h"
#include "vehicles/MultiBodyFiles.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

// Writes poses to a scratch folder, loads them back and compares the positions of the entries and
// the rotations of the parts. Occupant supplies the full figure for the round trip, while other
// tests add a few loose parts, so that a changed position can be put down to the file. Positions
// in the file are in scene units and rotations in degrees, whereas the setters take radians or
// quaternions. Occupant uses EXPECT, since a GoogleTest ASSERT cannot leave a function that
// returns a value; a failed load is reported and the multibody is still returned.
MultiBody* Occupant(Simulation& s) {
    MultiBody* m = s.AddMultiBody();
    EXPECT_TRUE(m->SetDefinition(NX_DATA_DIR L"/multibodies/occupant.def"));
    return m;
}

// The angle of the rotation that takes one quaternion into the other (either sign of either).
double AngleBetween(const Quaternion& a, const Quaternion& b) {
    double dot = std::fabs(Quaternion::Dot(Quaternion::Normalize(a), Quaternion::Normalize(b)));
    return 2 * std::acos(std::min(1.0, dot));
}

TEST(MultiBodyPose, IsWrittenAsKeywordBlocksWithSixDecimals) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    ASSERT_TRUE(m->SetDefinition(folder.Write("figure.def", kTwoPartFigure).c_str()));
    m->SavePose(folder.Path("pose.txt").c_str());
    std::string text = folder.Read("pose.txt");
    // The definition uses lower-case keywords without semicolons, so the upper-case form with
    // semicolons is the writer's own. The expected text stops after the thigh's name; the numbers
    // of the second block are not compared.
    std::string head =
        "*COMMENT \"definition file\";\n\n*BODY\n{\n\t*NAME \"pelvis\";\n\t*POS 0.000000 0.000000 1.000000;\n"
        "\t*ROT 0.000000 0.000000 0.000000;\n}\n\n*BODY\n{\n\t*NAME \"thigh\";\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
}

TEST(MultiBodyPose, SavedAndLoadedGivesThePostureBack) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* posed = Occupant(*s);
    // The posture mixes a turned first part, angles set through joints, and one part turned
    // directly after them, so the file has to carry the result of all three ways of posing.
    posed->SetBodyRotation(0, Quaternion::FromEuler({0.1, -0.2, 0.7}));
    posed->SetJointRotation(1, {0.3, -0.1, 0});   // thoracic
    posed->SetJointRotation(5, {-1.2, 0, 0});     // left elbow
    posed->SetJointRotation(9, {0.4, 0, 0});      // left knee
    posed->SetBodyRotation(4, Quaternion::FromEuler({0.05, 0.6, -0.3}));
    std::wstring path = folder.Path("pose.txt");
    posed->SavePose(path.c_str());

    // The second multibody comes from the same definition and has not been posed, so any agreement
    // with the first must come from the file.
    MultiBody* fresh = Occupant(*s);
    ASSERT_TRUE(fresh->LoadPose(path.c_str()));
    ASSERT_EQ(fresh->GetBodyCount(), posed->GetBodyCount());
    for (int i = 0; i < posed->GetBodyCount(); ++i) {
        EXPECT_LE(AngleBetween(fresh->GetBodyRotation(i), posed->GetBodyRotation(i)), 1e-6) << "part " << i;
        // Six decimals round a coordinate by up to 5e-7, which fits the 1e-6 allowed to a part
        // without a parent. Parts with a parent get ten times that.
        double tolerance = posed->GetEntry(i)->parent < 0 ? 1e-6 : 1e-5;
        ExpectVectorNear(fresh->GetEntry(i)->position, posed->GetEntry(i)->position, tolerance);
    }
}

TEST(MultiBodyPose, NamesMatchWithoutRegardToCaseAndEveryPartOfTheNameTakesTheBlock) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"Box", 1, {0.1, 0.1, 0.1}, 2, {0, 0, 0}, {}, false, 0, {});
    // The names differ in case alone and no joints link the parts, so each of the two must take
    // the position from the block itself.
    m->AddBody(L"box", 1, {0.1, 0.1, 0.1}, 2, {5, 0, 0}, {}, false, 0, {});
    m->AddBody(L"other", 1, {0.1, 0.1, 0.1}, 2, {7, 0, 0}, {}, false, 0, {});
    // The angle is in degrees: 90 here is compared with M_PI / 2 below. The second block is empty,
    // to show what a missing name does.
    std::wstring path = folder.Write("pose.txt", "*body {\n*name BOX\n*pos 1 2 3\n*rot 0 0 90\n}\n*body {\n}\n");
    ASSERT_TRUE(m->LoadPose(path.c_str()));
    for (int i : {0, 1}) {
        ExpectVectorNear(m->GetEntry(i)->position, Vector3(1, 2, 3), 0);
        EXPECT_LE(AngleBetween(m->GetBodyRotation(i), Quaternion::FromEuler({0, 0, M_PI / 2})), 1e-12);
    }
    // A block without a name matches no part.
    ExpectVectorNear(m->GetEntry(2)->position, Vector3(7, 0, 0), 0);
}

TEST(MultiBodyPose, DisabledPartsAreNotWrittenButAFileNamingThemSetsThem) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"kept", 1, {0.1, 0.1, 0.1}, 2, {0, 0, 0}, {}, false, 0, {});
    m->AddBody(L"off", 1, {0.1, 0.1, 0.1}, 2, {1, 0, 0}, {}, false, 0, {});
    // Disabling keeps the part in the list, so index 1 still reaches it after the load.
    m->GetBody(1)->SetDisabled(true);
    m->SavePose(folder.Path("pose.txt").c_str());
    EXPECT_EQ(folder.Read("pose.txt").find("off"), std::string::npos);
    ASSERT_TRUE(m->LoadPose(folder.Write("set.txt", "*body {\n*name off\n}\n").c_str()));
    // A block without "*pos" puts the part at (0, 0, 1).
    ExpectVectorNear(m->GetEntry(1)->position, Vector3(0, 0, 1), 0);
}

TEST(MultiBodyPose, AFileThatCannotBeOpenedIsAFailureAndChangesNothing) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"a", 1, {0.1, 0.1, 0.1}, 2, {0, 0, 2}, {}, false, 0, {});
    m->AddBody(L"b", 1, {0.1, 0.1, 0.1}, 2, {0, 0, 1}, {}, false, 0, {});
    m->AddJoint(L"j", kConstraintPointJoint, 0, 1, {0, 0, 1.5}, false);
    // Read after the joint is added, so nothing but the two failing loads lies between this value
    // and the comparison.
    Vector3 before = m->GetEntry(1)->position;
    EXPECT_FALSE(m->LoadPose(folder.Path("missing.txt").c_str()));
    EXPECT_FALSE(m->LoadPose(nullptr));
    ExpectVectorNear(m->GetEntry(1)->position, before, 0);
}

// A host that switched its numbers to a decimal comma still writes and reads points.
TEST(MultiBodyPose, NumbersAreWrittenAndReadInTheCLocaleWhateverTheProgramsLocale) {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    m->AddBody(L"a", 1, {0.1, 0.1, 0.1}, 2, {0.25, -1.5, 2.125}, {}, false, 0, {});
    // A null locale only asks for the current name. The text is copied because later setlocale
    // calls may overwrite the returned buffer.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and changes nothing when a locale is not installed, so the second is
    // tried if the first is absent. With neither, the test goes on in the locale it had.
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    m->SavePose(folder.Path("pose.txt").c_str());
    // Turning the part by 1 rad means the load has to bring the unrotated pose back, and cannot
    // pass by leaving the part alone.
    m->SetBodyRotation(0, Quaternion::FromEuler({1, 0, 0}));
    bool loaded = m->LoadPose(folder.Path("pose.txt").c_str());
    // The locale belongs to the whole process, so it is restored before the ASSERT, which would
    // leave the test at once on failure and pass the decimal comma on to later tests.
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_NE(folder.Read("pose.txt").find("*POS 0.250000 -1.500000 2.125000;"), std::string::npos);
    // 0.25, -1.5 and 2.125 are exact both in binary and in six decimals, so no tolerance is
    // needed.
    ExpectVectorNear(m->GetEntry(0)->position, Vector3(0.25, -1.5, 2.125), 0);
    EXPECT_LE(AngleBetween(m->GetBodyRotation(0), Quaternion()), 1e-12);
    if (!comma) GTEST_LOG_(INFO) << "no locale with a decimal comma here: checked in the C locale only";
}

}  // namespace

namespace {

// The fixture figure finds its skin beside it; the fixture pose names the thigh in capitals.
TEST(MultiBodyPose, TheFixturePoseTurnsTheFixtureFigure) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = s->AddMultiBody();
    ASSERT_TRUE(m->SetDefinition(NX_FIXTURE_DIR L"/figure.def"));
    // The path is compared in full, which shows that the skin's name was resolved against the
    // definition's folder.
    EXPECT_EQ(std::wstring(m->GetSurfacePath()), NX_FIXTURE_DIR L"/figure.ass");
    EXPECT_NE(m->GetSkin(), nullptr);
    ASSERT_TRUE(m->LoadPose(NX_FIXTURE_DIR L"/figure.pose"));
    // The expected turns are 30 degrees about z for the first part and -45 degrees about y for the
    // second, converted to radians for FromEuler.
    EXPECT_LE(AngleBetween(m->GetBodyRotation(0), Quaternion::FromEuler({0, 0, 30 * M_PI / 180})), 1e-12);
    EXPECT_LE(AngleBetween(m->GetBodyRotation(1), Quaternion::FromEuler({0, -45 * M_PI / 180, 0})), 1e-12);
}

}  // namespace
