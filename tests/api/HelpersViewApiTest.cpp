// The screen-point and helpers_AVI_ exports as a host calls them: the stored counts, the projection
// into a created view, index errors, and a recording that the exports start, fill and end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "nadrix.h"
#include "nxplatform.h"
#include "tests/platform/AviFileCheck.h"

namespace {

// Puts the camera of view 1 at height 30 straight above the origin, looking down with +y up, so
// the expected window positions follow from the 200 x 100 window alone. Clearing the points before
// and after a test makes the indices start at 0 whatever ran earlier.
class HelpersView : public ::testing::Test {
protected:
    void SetUp() override {
        sim_New();
        window = nxwindow_Create(200, 100);
        wnd_Create(1, window);
        wnd_Create(0, window);
        wnd_SetCamera(1, 0, 0, 30, 0, 0, 0, 0, 1, 0);
        helpers_ClearScreenPoints();
    }
    // Ends a recording that a failed ASSERT left running, then takes the view away before the
    // window it was created on.
    void TearDown() override {
        helpers_AVI_end();
        helpers_ClearScreenPoints();
        wnd_Destroy(1, window);
        nxwindow_Destroy(window);
        sim_Delete();
    }
    NxWindow* window = nullptr;
};

TEST_F(HelpersView, ScreenPointsAreCountedStoredAndProjectedIntoTheChosenView) {
    // The result is the index of the new point, so three calls give 0, 1 and 2.
    EXPECT_EQ(helpers_AddScreenPoint(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(helpers_AddScreenPoint(5, 0, 0, 0, 0), 1);
    EXPECT_EQ(helpers_AddScreenPoint(5, 5, 0, 0, 0), 2);
    EXPECT_EQ(helpers_GetScreenPointCount(-1), 3);
    EXPECT_EQ(helpers_GetScreenLineCount(-1), 4) << "two segments, each inner point twice";
    // Counting for view 1 also projects the stored points into it; the GetScreenPoint and
    // GetScreenLine calls below read that result. With -1 the call just counts what is stored.
    ASSERT_EQ(helpers_GetScreenPointCount(1), 3);
    double x = 0, y = 0;
    ASSERT_EQ(helpers_GetScreenPoint(0, &x, &y), 1);
    EXPECT_NEAR(x, 100, 1e-6) << "the top view's centre";
    EXPECT_NEAR(y, 50, 1e-6);
    EXPECT_EQ(helpers_GetScreenPoint(3, &x, &y), 0);
    EXPECT_EQ(helpers_GetScreenPoint(0, nullptr, nullptr), 1);
    ASSERT_EQ(helpers_GetScreenLineCount(1), 2);
    double x0, y0, x1 = 0, y1 = 0;
    ASSERT_EQ(helpers_GetScreenLine(1, &x0, &y0, &x1, &y1), 1);
    // Segment 1 runs from (5, 0) to (5, 5). Window y grows downwards, so the northern end has the
    // smaller y.
    EXPECT_LT(y1, y0) << "north is up in the top view";
    EXPECT_EQ(helpers_GetScreenLine(2, &x0, &y0, &x1, &y1), 0);
    helpers_SetScreenPoint(2, 5, -5, 0, 2, 0);
    EXPECT_EQ(helpers_GetScreenLineCount(-1), 0) << "mode 2 has no lines";
    helpers_ClearScreenPoints();
    EXPECT_EQ(helpers_GetScreenPointCount(-1), 0);
    EXPECT_EQ(helpers_GetScreenPoint(0, &x, &y), 1) << "the projection stays until the next count";
}

TEST_F(HelpersView, ARecordingStartsFillsAndEndsThroughTheExports) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nx_helpers_avi_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The frame count comes from the simulated time, so the end time must be set before the
    // recording starts: 1 s / 0.5 x 30 = 60.
    sim_SetMaxTime(1);
    const std::wstring base = (folder / "clip").wstring();
    // 0x1FF is 511, more than a colour byte holds; it must read back as 255.
    helpers_AVI_SetTextColor(0x1FF, 2, 3);
    int r = 0, g = 0, b = 0;
    helpers_AVI_GetTextColor(&r, &g, &b);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    helpers_AVI_GetTextColor(nullptr, nullptr, nullptr);
    const int frames = helpers_AVI_start(window, base.c_str(), 0, 64, 48, 0.5);
    ASSERT_EQ(frames, 60) << "1 s at half speed, 30 frames a second";
    for (int n = 0; n < frames; ++n) ASSERT_EQ(helpers_AVI_frame(window, n, 64, 48), 1) << n;
    // A frame must have the size given at the start, 64 x 48.
    EXPECT_EQ(helpers_AVI_frame(window, 0, 65, 48), 0);
    helpers_AVI_end();
    helpers_AVI_end();
    EXPECT_EQ(helpers_AVI_frame(window, 0, 64, 48), 0) << "ended";
    // The file is read after the recording has ended; the export added ".avi" to the base name.
    // The message with errors[0] is built only when the assertion fails, so an empty list is not
    // indexed.
    AviFile avi = AviFile::Read((folder / "clip.avi").string());
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    EXPECT_EQ(avi.index.size(), 60u);
    EXPECT_EQ(helpers_AVI_start(window, nullptr, 0, 64, 48, 1), 0);
    helpers_AVI_SetFrameRate(7);
    EXPECT_EQ(helpers_AVI_GetFrameRate(), 7);
    helpers_AVI_SetFrameRate(20);
    std::filesystem::remove_all(folder);
}

TEST(HelpersViewNeutral, WithoutSimulationOrViewsTheExportsAnswerTheirNeutralValues) {
    sim_Delete();
    EXPECT_EQ(helpers_AVI_start(nullptr, L"/nonexistent/x", 0, 10, 10, 1), 0);
    EXPECT_EQ(helpers_AVI_frame(nullptr, 0, 10, 10), 0);
    helpers_AVI_end();
    EXPECT_EQ(helpers_GetScreenPoint(-1, nullptr, nullptr), 0);
    EXPECT_EQ(helpers_GetScreenLine(-1, nullptr, nullptr, nullptr, nullptr), 0);
    // Returns nothing to compare: the test passes if the call comes back.
    helpers_SetScreenPoint(5, 0, 0, 0, 0, 0);
}

}  // namespace
