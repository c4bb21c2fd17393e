// theme_ and wnd_ background exports: every setting read back through its getter with the clamp rule,
// NaN included; null out-pointers skipped; colours unclamped; the snap angle in degrees; the bounded name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "nadrix.h"
#include "support/TestConstants.h"

namespace {

// Writes appearance settings through theme_ and wnd_ setters and reads them back, mostly from
// tables of function pointers, so a new setting usually needs only a new row. The settings belong
// to the library and not to a simulation, which is why no fixture creates one. Values therefore
// stay set from test to test, and a test has to write what it reads unless it is checking the
// starting state.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A setting is set through its setter and read back through its getter, which also gets a null
// out-pointer; integer settings travel as doubles holding whole numbers.
struct SettingCase {
    const char* name;
    // Takes double for integer settings too, so one table and one test body serve both kinds.
    void (*set)(double);
    double (*read)();
    double value, stored;
};
std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
    return out << c.name << "(" << c.value << ")";
}
class ThemeSettingExports : public ::testing::TestWithParam<SettingCase> {};

// The comparison is exact, so a bound must come back as the very number in the row and not as a
// rounded neighbour.
TEST_P(ThemeSettingExports, StoreTheValueOrItsBoundAndSkipANullOutPointer) {
    const SettingCase& c = GetParam();
    c.set(c.value);
    EXPECT_EQ(c.read(), c.stored) << "set to " << c.value;
}

// Expands to the first three members of a SettingCase; the row adds value and stored. The lambdas
// capture nothing, so they convert to plain function pointers. The -777 is no row's stored value,
// so a getter that writes nothing is caught, and the null call comes last to show that it leaves
// the result already read alone.
#define THEME_VALUE(name)                                 \
    #name, [](double v) { theme_Set##name(v); }, [] {     \
        double r = -777;                                  \
        theme_Get##name(&r);                              \
        theme_Get##name(nullptr);                         \
        return r;                                         \
    }
// The int(v) conversion is undefined for NaN, infinity and values beyond int, so such inputs
// belong only in THEME_VALUE rows.
#define THEME_INT(name)                                   \
    #name, [](double v) { theme_Set##name(int(v)); }, [] { \
        int r = -777;                                     \
        theme_Get##name(&r);                              \
        theme_Get##name(nullptr);                         \
        return double(r);                                 \
    }
// NaN ends at the lower bound: IPtime 0.01, IPdistance 0.5, ContactSize 1. The on/off settings are
// not clamped but turn any nonzero value into 1, so DrawGrid -1 gives 1 where a clamp would give
// 0. IPType and IPCriteria keep whatever they get, as -9 and 42 show.
INSTANTIATE_TEST_SUITE_P(
    ClampRule, ThemeSettingExports,
    ::testing::Values(
        SettingCase{THEME_VALUE(IPtime), 0, 0.01}, SettingCase{THEME_VALUE(IPtime), 0.01, 0.01},
        SettingCase{THEME_VALUE(IPtime), kNaN, 0.01}, SettingCase{THEME_VALUE(IPtime), 0.25, 0.25},
        SettingCase{THEME_VALUE(IPdistance), 0.5, 0.5}, SettingCase{THEME_VALUE(IPdistance), -3, 0.5},
        SettingCase{THEME_VALUE(IPdistance), kNaN, 0.5}, SettingCase{THEME_VALUE(IPdistance), 7, 7},
        SettingCase{THEME_VALUE(InactiveBodyIntensity), -0.1, 0},
        SettingCase{THEME_VALUE(InactiveBodyIntensity), 1.5, 1},
        SettingCase{THEME_VALUE(InactiveBodyIntensity), kNaN, 0},
        SettingCase{THEME_VALUE(InactiveBodyIntensity), 0.4, 0.4},
        SettingCase{THEME_VALUE(InactiveContactIntensity), 2, 1},
        SettingCase{THEME_VALUE(InactiveContactIntensity), kNaN, 0},
        SettingCase{THEME_VALUE(InactiveContactIntensity), 0.6, 0.6},
        SettingCase{THEME_VALUE(VisibleTrack), -1, 0}, SettingCase{THEME_VALUE(VisibleTrack), kInf, 1},
        SettingCase{THEME_VALUE(VisibleTrack), 0.9, 0.9},
        SettingCase{THEME_VALUE(ContactOffset), -1, 0}, SettingCase{THEME_VALUE(ContactOffset), kNaN, 0},
        SettingCase{THEME_VALUE(ContactOffset), 0.7, 0.7},
        SettingCase{THEME_VALUE(ContactSize), 20, 10}, SettingCase{THEME_VALUE(ContactSize), 0, 1},
        SettingCase{THEME_VALUE(ContactSize), kNaN, 1}, SettingCase{THEME_VALUE(ContactSize), 2.5, 2.5},
        SettingCase{THEME_INT(DrawGrid), 5, 1}, SettingCase{THEME_INT(DrawGrid), -1, 1},
        SettingCase{THEME_INT(DrawGrid), 0, 0}, SettingCase{THEME_INT(HelpersToPlane), 7, 1},
        SettingCase{THEME_INT(HelpersToPlane), 0, 0}, SettingCase{THEME_INT(IPType), 6, 6},
        SettingCase{THEME_INT(IPType), -9, -9}, SettingCase{THEME_INT(IPCriteria), 1, 1},
        SettingCase{THEME_INT(IPCriteria), 42, 42}));

struct ColorCase {
    const char* name;
    void (*set)(double, double, double, double);
    void (*get)(double*, double*, double*, double*);
};
std::ostream& operator<<(std::ostream& out, const ColorCase& c) {
    return out << c.name;
}
class ThemeColorExports : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ThemeColorExports, StoreTheComponentsUnclamped) {
    const ColorCase& c = GetParam();
    // 2 and -1 lie outside 0 to 1 and would expose a clamp; four different values expose swapped
    // components.
    c.set(2, -1, 0.5, 1);
    double r = 0, g = 0, b = 0, a = 0;
    c.get(&r, &g, &b, &a);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(a, 1);
}

TEST_P(ThemeColorExports, SkipNullOutPointersOneByOne) {
    const ColorCase& c = GetParam();
    c.set(0.1, 0.2, 0.3, 0.4);
    double g = 0, a = 0;
    // With the first and third pointers null, g and a must still receive their own components, 0.2
    // and 0.4, and not the next ones in line.
    c.get(nullptr, &g, nullptr, &a);
    EXPECT_EQ(g, 0.2);
    EXPECT_EQ(a, 0.4);
    c.get(nullptr, nullptr, nullptr, nullptr);
}

// Takes the addresses of the exports directly, so a name fits only if its setter takes four
// doubles and its getter four pointers to double.
#define THEME_COLOR(name) ColorCase{#name, theme_Set##name, theme_Get##name}
INSTANTIATE_TEST_SUITE_P(
    Colours, ThemeColorExports,
    ::testing::Values(THEME_COLOR(BackgroundColor), THEME_COLOR(ForegroundColor), THEME_COLOR(GridMinorColor),
                      THEME_COLOR(GridMajorColor), THEME_COLOR(SelectionColor), THEME_COLOR(TraceColor),
                      THEME_COLOR(TireColor), THEME_COLOR(ContactPlaneColor),
                      THEME_COLOR(FrictionConeColor), THEME_COLOR(RoadColor), THEME_COLOR(FontColor)));

struct AngleCase {
    double degrees, stored;
};
class ThemeSnapAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ThemeSnapAngle, IsSetAndReadInDegreesWithinOneToNinety) {
    theme_SetSnapAngle(GetParam().degrees);
    // A tolerance instead of equality leaves room for rounding if the angle is kept in another
    // unit than degrees.
    EXPECT_NEAR(theme_GetSnapAngle(), GetParam().stored, 1e-12);
}
// 0.5 rises to 1 and 120 falls to 90; NaN takes the lower bound here as well.
INSTANTIATE_TEST_SUITE_P(Degrees, ThemeSnapAngle,
                         ::testing::Values(AngleCase{45, 45}, AngleCase{0.5, 1}, AngleCase{kNaN, 1},
                                           AngleCase{90, 90}, AngleCase{120, 90}, AngleCase{7.5, 7.5}));

struct FontSizeCase {
    double metres, stored;
};
class ThemeFontSize : public ::testing::TestWithParam<FontSizeCase> {};

TEST_P(ThemeFontSize, IsKeptWithinAHundredthToTenMetres) {
    // 0 and NaN become 0.01 and 11 becomes 10; this getter returns its value instead of filling an
    // out-pointer.
    theme_SetFontSize(GetParam().metres);
    EXPECT_EQ(theme_GetFontSize(), GetParam().stored);
}
INSTANTIATE_TEST_SUITE_P(Metres, ThemeFontSize,
                         ::testing::Values(FontSizeCase{0.3, 0.3}, FontSizeCase{0, 0.01},
                                           FontSizeCase{kNaN, 0.01}, FontSizeCase{11, 10}));

// Checks the starting state, so it holds only while no earlier test in the same process changes
// the render state.
TEST(ThemeRenderState, StartsWithContoursAndTextOnAndSkipsNullOutPointers) {
    // Starting from -1 tells an unwritten output from a real 0 or 1.
    int contours = -1, edges = -1, shadows = -1, text = -1;
    theme_GetRenderState(&contours, &edges, &shadows, &text);
    EXPECT_EQ(contours, 1);
    EXPECT_EQ(edges, 0);
    EXPECT_EQ(shadows, 0);
    EXPECT_EQ(text, 1);
    int onlyText = -1;
    theme_GetRenderState(nullptr, nullptr, nullptr, &onlyText);
    EXPECT_EQ(onlyText, 1);
}

TEST(ThemeSettings, SurviveANewSimulation) {
    theme_SetContactSize(6);
    theme_SetRoadColor(0.1, 0.2, 0.3, 0.4);
    sim_New();
    double size = 0, r = 0;
    theme_GetContactSize(&size);
    theme_GetRoadColor(&r, nullptr, nullptr, nullptr);
    // Both values were read while the new simulation was alive; deleting it before the checks
    // leaves none for other tests.
    sim_Delete();
    EXPECT_EQ(size, 6);
    EXPECT_EQ(r, 0.1);
}

TEST(BackgroundImageExports, KeepTheFirst259CharactersOfALongerName) {
    std::wstring name(300, L'a');
    // The running alphabet makes a shifted or wrongly cut name visible, which 300 equal letters
    // would not: the last kept character, index 258, is a 'y' (258 % 26 = 24).
    for (int i = 0; i < 300; ++i) name[i] = wchar_t(L'a' + i % 26);
    wnd_SetBackground(name.c_str());
    const wchar_t* stored = nullptr;
    ASSERT_EQ(wnd_GetBackground(&stored), 1);
    // Fatal because the pointer is read next. The string stays the library's; the tests never free
    // it.
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::wstring(stored), name.substr(0, 259));
}

TEST(BackgroundImageExports, StoreANameUpToTheRoomAndEmptyItWithNull) {
    // Exactly 259 characters, the longest name that is kept whole.
    std::wstring name(259, L'x');
    wnd_SetBackground(name.c_str());
    const wchar_t* stored = nullptr;
    wnd_GetBackground(&stored);
    EXPECT_EQ(std::wstring(stored), name);
    // The shorter name must end properly, with none of the 259 x's showing behind it.
    wnd_SetBackground(L"sky.png");
    wnd_GetBackground(&stored);
    EXPECT_EQ(std::wstring(stored), L"sky.png");
    wnd_SetBackground(nullptr);
    // Null as a name gives an empty string through a valid pointer, while a null out-pointer makes
    // the getter return 0.
    wnd_GetBackground(&stored);
    EXPECT_EQ(std::wstring(stored), L"");
    EXPECT_EQ(wnd_GetBackground(nullptr), 0);
}

TEST(BackgroundImageExports, ReadBackTheirValuesAndSkipNullOutPointers) {
    wnd_SetBackgroundSize(3.5);
    wnd_SetBackgroundTimeOffset(-0.25);
    wnd_SetBackgroundTimeScale(2);
    wnd_SetBackgroundShow(9);
    wnd_SetBackgroundPosition(4, -6);
    EXPECT_EQ(wnd_GetBackgroundSize(), 3.5);
    EXPECT_EQ(wnd_GetBackgroundTimeOffset(), -0.25);
    EXPECT_EQ(wnd_GetBackgroundTimeScale(), 2);
    EXPECT_EQ(wnd_GetBackgroundShow(), 1);
    double x = 0, y = 0;
    // Each coordinate is fetched alone, so skipping one pointer must not keep the other from being
    // written.
    wnd_GetBackgroundPosition(&x, nullptr);
    wnd_GetBackgroundPosition(nullptr, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, -6);
    wnd_SetBackgroundShow(0);
    EXPECT_EQ(wnd_GetBackgroundShow(), 0);
}

}  // namespace

// C linkage makes the linker look for the plain, unmangled function name.
extern "C" int CheckThemeFromC(void);

TEST(ThemeFromC, ReadsBackAsTheHeaderSays) {
    EXPECT_EQ(CheckThemeFromC(), 1);
}
