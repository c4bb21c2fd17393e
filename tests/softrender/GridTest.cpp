// Ground grid: the spacing follows the ground distance of five pixels at the view centre, the lines fall on
// the pixel columns the projection predicts, every tenth line is major and the axes lie over it.
#include <cmath>

#include "RendererFixture.h"

namespace {

constexpr Vector4 kMinor{1, 0, 0, 1}, kMajor{0, 1, 0, 1}, kAxis{1, 1, 0, 1};
const plat::Color kMinorPixel = plat::Rgb(255, 0, 0), kMajorPixel = plat::Rgb(0, 255, 0),
                  kAxisPixel = plat::Rgb(255, 255, 0);

using Grid = RendererFixture;

// A top view over the origin whose five pixels right of the centre cover `metres` of ground: the top view
// is a perspective straight down, so that ground distance grows in proportion to the eye's height.
ViewCamera TopViewCovering(double metres) {
    ViewCamera probe = RendererFixture::Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    double cx = RendererFixture::kWidth / 2.0, cy = RendererFixture::kHeight / 2.0;
    double atTen = WorldAt(probe, cx + 5, cy + 5).x - WorldAt(probe, cx, cy).x;
    return RendererFixture::Camera(ViewCamera::kModeTopView, {0, 0, 10 * metres / atTen}, {0, 0, 0}, {0, 1, 0});
}

struct SpacingCase {
    const char* name;
    double fivePixels;  // metres of ground under five pixels at the centre
    double spacing;     // the smallest power of ten not below it, at least 0.1
};

class GridSpacing : public RendererFixture, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(GridSpacing, IsTheSmallestPowerOfTenCoveringFivePixels) {
    EXPECT_EQ(renderer->GetGridSize(), 0) << "no grid drawn yet";
    BeginFrame(TopViewCovering(GetParam().fivePixels));
    renderer->DrawGrid(L"grid", Vector2(0, 0), kMinor, kMajor, kAxis);
    renderer->FlushDrawList();
    EXPECT_NEAR(renderer->GetGridSize(), GetParam().spacing, 1e-12 * GetParam().spacing);
}

INSTANTIATE_TEST_SUITE_P(Zooms, GridSpacing,
                         ::testing::Values(SpacingCase{"Metre", 0.37, 1}, SpacingCase{"TenMetres", 3.7, 10},
                                           SpacingCase{"Centimetres", 0.02, 0.1},
                                           SpacingCase{"ExactPower", 1.0 + 1e-9, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, AViewAboveTheHorizonSpacesByOneMetre) {
    BeginFrame(Camera(ViewCamera::kMode3D, {0, 0, 2}, {10, 0, 6}, {0, 0, 1}));
    renderer->DrawGrid(L"grid", Vector2(0, 0), kMinor, kMajor, kAxis);
    renderer->FlushDrawList();
    EXPECT_EQ(renderer->GetGridSize(), 1);
}

// 0.91 m under five pixels gives lines 1 m, about 5.5 pixels, apart; with the grid centre at x = 4.5 both
// the axis (index 0) and the major line of index -10 (x = -5.5) lie in the 64-pixel-wide view.
TEST_F(Grid, LinesFallOnThePredictedColumnsInTheirColours) {
    ViewCamera camera = TopViewCovering(0.91);
    const Vector2 centre(4.5, 0.25);
    BeginFrame(camera);
    renderer->DrawGrid(L"grid", centre, kMinor, kMajor, kAxis);
    renderer->FlushDrawList();
    ASSERT_EQ(renderer->GetGridSize(), 1);

    const Matrix4 toWindow = camera.GetWindowTransform();
    auto column = [&](double x) {
        Vector4 p = Matrix4::Transform(Vector3(x, 0, 0), toWindow);
        return int(p.x / p.w);
    };
    // A row halfway between two horizontal lines (y = 0.25 + j), so that only vertical lines cross it.
    Vector4 mid = Matrix4::Transform(Vector3(0, -0.25, 0), toWindow);
    const int row = int(mid.y / mid.w);

    int lines = 0;
    for (int i = -12; i <= 2; ++i) {
        int x = column(centre.x + i);
        if (x < 0 || x >= kWidth) continue;
        ++lines;
        plat::Color expected = i == 0 ? kAxisPixel : (i % 10 == 0 ? kMajorPixel : kMinorPixel);
        EXPECT_EQ(Pixel(x, row), expected) << "line of index " << i << " at column " << x;
        // The columns halfway to the next line keep the background.
        int between = column(centre.x + i + 0.5);
        if (between >= 0 && between < kWidth) {
            EXPECT_EQ(Pixel(between, row), kBlue) << "between " << i << " and " << i + 1;
        }
    }
    EXPECT_GE(lines, 10) << "the view must show a fair number of lines";
    EXPECT_GE(column(centre.x - 10), 0) << "the major line of index -10 lies in the view";
}

TEST_F(Grid, ATransparentColourHidesItsLines) {
    BeginFrame(TopViewCovering(0.91));
    renderer->DrawGrid(L"grid", Vector2(4.5, 0.25), Vector4(1, 0, 0, 0), kMajor, kAxis);
    renderer->FlushDrawList();
    EXPECT_EQ(CountColor(kMinorPixel), 0);
    EXPECT_GT(CountColor(kMajorPixel), 0);
    EXPECT_GT(CountColor(kAxisPixel), 0);
}

}  // namespace
