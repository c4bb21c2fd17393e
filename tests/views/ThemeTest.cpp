// Theme: the documented defaults, the clamps of every bounded setting, unclamped colours, the snap angle
// in degrees, and the process-wide values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/VectorMath.h"
#include "simulation/EvalWorker.h"
#include "support/GeometryExpect.h"
#include "support/TestConstants.h"
#include "views/Theme.h"
#include "views/ViewState.h"

namespace {

// For the settings with a lower bound only: infinity given to IPtime must come back as infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The plain values are compared exactly. The snap angle is read in radians and in degrees, and the
// conversion can round, so those two get a tolerance.
TEST(ThemeDefaults, MatchTheDocumentedValues) {
    Theme t;
    EXPECT_FALSE(t.GetDrawGrid());
    EXPECT_EQ(t.GetIPType(), 0);
    EXPECT_EQ(t.GetIPCriteria(), 0);
    EXPECT_EQ(t.GetIPtime(), 0.1);
    EXPECT_EQ(t.GetIPdistance(), 2.0);
    EXPECT_EQ(t.GetInactiveBodyIntensity(), 0.15);
    EXPECT_EQ(t.GetInactiveContactIntensity(), 0.3);
    EXPECT_EQ(t.GetVisibleTrack(), 0.95);
    EXPECT_EQ(t.GetContactOffset(), 0.2);
    EXPECT_EQ(t.GetContactSize(), 4.0);
    EXPECT_EQ(t.GetFontSize(), 0.5);
    EXPECT_FALSE(t.GetHelpersToPlane());
    EXPECT_NEAR(t.GetSnapAngle(), 15 * kPi / 180, 1e-16);
    EXPECT_NEAR(t.GetSnapAngleDegrees(), 15, 1e-12);
}

TEST(ThemeDefaults, ColoursMatchTheDocumentedValues) {
    Theme t;
    EXPECT_EQ(t.GetBackgroundColor(), Vector4(1, 1, 1, 1));
    EXPECT_EQ(t.GetForegroundColor(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(t.GetGridMinorColor(), Vector4(0.9, 0.9, 0.9, 1));
    EXPECT_EQ(t.GetGridMajorColor(), Vector4(0.8, 0.8, 0.8, 1));
    EXPECT_EQ(t.GetSelectionColor(), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetTraceColor(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(t.GetTireColor(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(t.GetContactPlaneColor(), Vector4(0.5, 0, 0, 1));
    EXPECT_EQ(t.GetFrictionConeColor(), Vector4(0, 0, 1, 1));
    EXPECT_EQ(t.GetRoadColor(), Vector4(0.75, 0.75, 0.75, 1));
    EXPECT_EQ(t.GetFontColor(), Vector4(0, 0, 0, 1));
}

// Pointers to the setter and getter let one test body serve every bounded setting: `value` goes
// in, `stored` must come out.
struct ClampCase {
    const char* name;
    void (Theme::*set)(double);
    double (Theme::*get)() const;
    double value, stored;
};
// The suite has no name generator, so its tests are only numbered. This output, such as
// FontSize(11), tells apart the several cases of one setting in a failure message.
std::ostream& operator<<(std::ostream& out, const ClampCase& c) {
    return out << c.name << "(" << c.value << ")";
}
class ThemeClamps : public ::testing::TestWithParam<ClampCase> {};

// Also run with values inside the range, which must come back unchanged, so a setter that returned
// a bound every time would fail.
TEST_P(ThemeClamps, StoreTheBoundForValuesAtOrBeyondIt) {
    const ClampCase& c = GetParam();
    Theme t;
    (t.*c.set)(c.value);
    EXPECT_EQ((t.*c.get)(), c.stored);
}
// Fills the first three members of a ClampCase from one word: THEME_SETTING(FontSize) gives
// "FontSize", &Theme::SetFontSize and &Theme::GetFontSize, so the label cannot drift from the
// functions tested.
#define THEME_SETTING(name) #name, &Theme::Set##name, &Theme::Get##name
// NaN must end at the lower bound, 0.01 for IPtime and 0 for InactiveContactIntensity. It compares
// false with everything, so the order of the comparisons inside a clamp decides whether it is
// caught or stored. Some settings are bounded on both sides: ContactSize takes 20 to 10 and 0 to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, ThemeClamps,
    ::testing::Values(
        ClampCase{THEME_SETTING(IPtime), 0, 0.01}, ClampCase{THEME_SETTING(IPtime), kNaN, 0.01},
        ClampCase{THEME_SETTING(IPtime), 0.5, 0.5}, ClampCase{THEME_SETTING(IPtime), kInf, kInf},
        ClampCase{THEME_SETTING(IPdistance), 0.5, 0.5}, ClampCase{THEME_SETTING(IPdistance), -3, 0.5},
        ClampCase{THEME_SETTING(IPdistance), 7, 7}, ClampCase{THEME_SETTING(InactiveBodyIntensity), -0.1, 0},
        ClampCase{THEME_SETTING(InactiveBodyIntensity), 1.5, 1},
        ClampCase{THEME_SETTING(InactiveBodyIntensity), 0.4, 0.4},
        ClampCase{THEME_SETTING(InactiveContactIntensity), 2, 1},
        ClampCase{THEME_SETTING(InactiveContactIntensity), kNaN, 0},
        ClampCase{THEME_SETTING(VisibleTrack), -1, 0}, ClampCase{THEME_SETTING(VisibleTrack), 1, 1},
        ClampCase{THEME_SETTING(ContactOffset), -1, 0}, ClampCase{THEME_SETTING(ContactOffset), 0.7, 0.7},
        ClampCase{THEME_SETTING(ContactSize), 20, 10}, ClampCase{THEME_SETTING(ContactSize), 0, 1},
        ClampCase{THEME_SETTING(ContactSize), 2.5, 2.5}, ClampCase{THEME_SETTING(FontSize), 0, 0.01},
        ClampCase{THEME_SETTING(FontSize), 11, 10}, ClampCase{THEME_SETTING(FontSize), 1.25, 1.25}));
#undef THEME_SETTING

// The editing calls' rule: with snap each angle goes to the nearest multiple of the snap angle, without
// it stays as given.
TEST(ThemeSnapAngle, SnapStepRoundsTheEditedAnglesOnlyWhenAsked) {
    Theme t;
    t.SetSnapAngleDegrees(10);
    const Vector3 angles(0.2, -0.3, 1.0);  // 11.5, -17.2 and 57.3 degrees
    // Each component is rounded on its own and to the nearest step, not towards zero: -17.2 is 2.8
    // from -20 and 7.2 from -10, so it goes to -20.
    ExpectVectorNear(SnapToStep(angles, t.SnapStep(true)), Vector3(10, -20, 60) * (kPi / 180), 1e-12);
    // Compared exactly: without snap the angles must pass through untouched, not merely be rounded
    // to a very fine step.
    EXPECT_EQ(SnapToStep(angles, t.SnapStep(false)), angles);
}

TEST(ThemeSnapAngle, IsSetInDegreesClampedToOneToNinety) {
    Theme t;
    t.SetSnapAngleDegrees(45);
    EXPECT_NEAR(t.GetSnapAngleDegrees(), 45, 1e-12);
    EXPECT_NEAR(t.GetSnapAngle(), kPi / 4, 1e-15);
    // Out of range on either side gives the bound, 0.5 to 1 and 120 to 90, and NaN goes to the
    // lower bound as in the other settings. The lower bound keeps the snap step above zero.
    t.SetSnapAngleDegrees(0.5);
    EXPECT_NEAR(t.GetSnapAngleDegrees(), 1, 1e-12);
    t.SetSnapAngleDegrees(120);
    EXPECT_NEAR(t.GetSnapAngleDegrees(), 90, 1e-12);
    t.SetSnapAngleDegrees(kNaN);
    EXPECT_NEAR(t.GetSnapAngleDegrees(), 1, 1e-12);
}

TEST(ThemeColours, AreStoredUnclamped) {
    Theme t;
    // Components above 1 and below 0 come back as given, so code that reads a colour cannot rely
    // on the range 0 to 1.
    t.SetBackgroundColor({2, -1, 0.5, 1});
    EXPECT_EQ(t.GetBackgroundColor(), Vector4(2, -1, 0.5, 1));
    t.SetFrictionConeColor({0.1, 0.2, 0.3, 0.4});
    EXPECT_EQ(t.GetFrictionConeColor(), Vector4(0.1, 0.2, 0.3, 0.4));
}

TEST(ThemeFlags, TakeAnyNonZeroIntAsOn) {
    Theme t;
    // The setters take an int and the getters answer a bool, so a negative number counts as on
    // just like 1.
    t.SetDrawGrid(-5);
    t.SetHelpersToPlane(2);
    EXPECT_TRUE(t.GetDrawGrid());
    EXPECT_TRUE(t.GetHelpersToPlane());
    t.SetDrawGrid(0);
    EXPECT_FALSE(t.GetDrawGrid());
    // Unlike the flags these two keep the integer itself, with no range check: the largest int and
    // a negative number both come back.
    t.SetIPType(0x7fffffff);
    t.SetIPCriteria(-3);
    EXPECT_EQ(t.GetIPType(), 0x7fffffff);
    EXPECT_EQ(t.GetIPCriteria(), -3);
}

TEST(ThemeProcessValues, StartWithTheirDefaults) {
    // These values are shared by the whole process, so the test holds only while whatever ran
    // before it left them alone or put them back.
    EXPECT_EQ(TraceBodyId, -1);
    EXPECT_EQ(LastPaintTime.load(), 0u);
    EXPECT_EQ(g_theme.GetContactSize(), 4.0);
}

}  // namespace
