// The 3D view painted by the software renderer pelwick into an in-memory window: the bodies cover the
// pixels their projection predicts, in the colours the shader file gives them, over the theme background.
#include <set>

#include "platform/CodePages.h"
#include "tests/softrender/ScreenHull.h"
#include "tests/views/PaintScenes.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000, kWhite = 0xFFFFFF;
// The theme's grid colours 0.9 and 0.8 grey, each component x 255 truncated.
constexpr uint32_t kGridMinor = 0xE5E5E5, kGridMajor = 0xCCCCCC;

class PelwickPaint : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        g_renderer = nullptr;
        SetPluginDirectory(plat::Utf8ToWide(NX_PELWICK_DIR));
        g_wnd3D.Create(window.Handle());
        ASSERT_TRUE(IsRendererReady(g_renderer)) << "pelwick beside the tests, with its shader file";
        g_wnd3D.camera.SetEyeTargetUp(Vector3(0, -14, 16), Vector3(0, 0, 0), Vector3(0, 0, 1));
    }
    void TearDown() override {
        g_wndXY.Destroy(window.Handle());
        SetPluginDirectory(L"");
        PaintTest::TearDown();
    }

    uint32_t Pixel(int x, int y) const { return window.Pixels().Row(y)[x] & 0xFFFFFFu; }

    // The hull of a box's corners on the window.
    ScreenHull Hull(const Vector3& centre, const Vector3& size) const {
        std::vector<Vector3> corners;
        for (double x : {-0.5, 0.5})
            for (double y : {-0.5, 0.5})
                for (double z : {-0.5, 0.5})
                    corners.push_back(centre + Vector3(x * size.x, y * size.y, z * size.z));
        return ScreenHull(corners, g_wnd3D.camera.GetWindowTransform());
    }
};

// The strongest of the three components (red, green or blue) of a pixel.
uint32_t Hue(uint32_t p) {
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > g && r > b ? kRed : b > r && b > g ? kBlue : g > r && g > b ? 0x00FF00u : 0u;
}

// The default shader fills a body's faces white and draws their edges black; the paint then outlines each
// body in its own colour, full or faded (its snapshots). Everything else shows the theme background and
// the ground grid (its axes in the foreground colour), which stays under the bodies.
TEST_F(PelwickPaint, TwoBoxesCoverTheirProjectedHullsFilledAsTheShaderFileSaysOverTheBackground) {
    const Vector3 size(2, 2, 1), redAt(-3, 0, 0.5), blueAt(3, 1, 0.5);
    g_theme.SetBackgroundColor(Vector4(0.7, 0.8, 1, 1));
    const uint32_t background = 0xB2CCFF;  // each component x 255, truncated
    AddBox(redAt, size, {1, 0, 0, 1});
    AddBox(blueAt, size, {0, 0, 1, 1});
    Paint();
    const ScreenHull red = Hull(redAt, size), blue = Hull(blueAt, size);
    int inside[2] = {0, 0}, filled[2] = {0, 0}, marked[2] = {0, 0}, outside = 0, outsideBackground = 0,
        outsideGrid = 0;
    // The rows of the software note at the top are left out.
    for (int y = 45; y < window.ClientHeight(); ++y)
        for (int x = 0; x < window.ClientWidth(); ++x) {
            const double d[2] = {red.SignedDistance(x + 0.5, y + 0.5), blue.SignedDistance(x + 0.5, y + 0.5)};
            const uint32_t own[2] = {kRed, kBlue};
            const uint32_t p = Pixel(x, y);
            for (int k = 0; k < 2; ++k)
                if (d[k] >= 1.5) {
                    ++inside[k];
                    filled[k] += p == kWhite;
                    EXPECT_TRUE(p != background && p != kGridMinor && p != kGridMajor)
                        << "pixel (" << x << ", " << y << ") of box " << k << " shows the ground or the grid";
                    marked[k] += p != kWhite && p != kBlack && Hue(p) == own[k];
                }
            if (d[0] <= -1.5 && d[1] <= -1.5) {
                ++outside;
                outsideBackground += p == background;
                outsideGrid += p == kGridMinor || p == kGridMajor;
                EXPECT_TRUE(p == background || p == kGridMinor || p == kGridMajor || p == kBlack)
                    << "pixel (" << x << ", " << y << ") outside both boxes: " << std::hex << p;
            }
        }
    for (int k = 0; k < 2; ++k) {
        EXPECT_GT(inside[k], 150) << "box " << k << " covers a fair area";
        EXPECT_GT(filled[k], inside[k] / 2) << "box " << k << " is mostly filled, its lines one pixel wide";
        EXPECT_GT(marked[k], 10) << "box " << k << " is outlined in its own colour";
    }
    EXPECT_GT(outsideBackground, outside / 2) << "the rest shows the theme background";
    EXPECT_GT(outsideGrid, 500) << "and the ground grid, in its minor and major colours";
}

TEST_F(PelwickPaint, TheSoftwareNoteIsBlackOverThePictureNearTheTopLeft) {
    g_simulation = nullptr;
    g_theme.SetBackgroundColor(Vector4(0, 1, 0, 1));
    Paint();
    int black = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < window.ClientWidth(); ++x) black += Pixel(x, y) == kBlack;
    EXPECT_GT(black, 30);
    int green = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < window.ClientWidth(); ++x) green += Pixel(x, y) == 0x00FF00u;
    EXPECT_GT(green, window.ClientWidth() * 45 / 3) << "the theme background around the note";
}

}  // namespace
