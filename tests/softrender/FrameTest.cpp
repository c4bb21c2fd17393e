// Frames: clearing the viewport, copying into the window the frame is for, drawing into a caller's
// canvas at its resolution, reading pixels back and the viewport frame.
#include <cstring>

#include "RendererFixture.h"

namespace {

// Drives the software renderer through frames and checks the pixels in the back buffer, in the
// windows and in a canvas supplied by the caller. A frame sets the camera, begins with a clear
// colour and draws, and its pixels reach a window only through EndFrame, which is given the handle
// to copy into. Several tests skip, repeat or cross these steps to pin what happens then. Clears
// and draws use different colours, so a pixel's colour tells which step wrote it.
constexpr Vector4 kRed{1, 0, 0, 1};
const plat::Color kRedPixel = plat::Rgb(255, 0, 0);

using Frame = RendererFixture;

// The mask drops the top byte of the stored pixel, so the comparison with a plat::Rgb value rests
// on red, green and blue alone.
uint32_t WindowPixel(const plat::Window& w, int x, int y) { return w.Pixels().Row(y)[x] & 0xFFFFFFu; }

TEST_F(Frame, BeginFrameClearsOnlyTheViewport) {
    // The whole view is red first, so a pixel that the smaller blue clear misses still shows red.
    BeginFrame(TopCamera(), kRed);
    // The viewport starts at (10, 8) and is 30 by 20, so it holds columns 10 to 39 and rows 8 to
    // 27; column 40 is the first one outside.
    BeginFrame(Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 10, 8, 30, 20));
    EXPECT_EQ(Count([&](int x, int y) { return Pixel(x, y) == kBlue; }), 30 * 20);
    EXPECT_EQ(Pixel(10, 8), kBlue);
    EXPECT_EQ(Pixel(39, 27), kBlue);
    EXPECT_EQ(Pixel(40, 27), kRedPixel) << "the right edge of the viewport is not cleared";
    EXPECT_EQ(Pixel(9, 8), kRedPixel);
}

TEST_F(Frame, EndFrameCopiesTheBackBufferIntoTheWindow) {
    BeginFrame(TopCamera(), kRed);
    EXPECT_EQ(WindowPixel(window, 5, 5), 0u) << "nothing reaches the window before EndFrame";
    renderer->EndFrame(window.Handle());
    EXPECT_EQ(WindowPixel(window, 5, 5), kRedPixel);
    EXPECT_EQ(WindowPixel(window, kWidth - 1, kHeight - 1), kRedPixel);
}

TEST_F(Frame, EndFrameWithoutBeginFrameCopiesNothing) {
    renderer->SetCamera(TopCamera());
    renderer->EndFrame(window.Handle());
    EXPECT_EQ(window.Pixels().Row(0)[0], 0u);
}

// A paint that fails before EndFrame, or a video frame (which never ends its frame), leaves a window
// context held; the next frame for another window must still reach that other window.
TEST_F(Frame, AFrameForAnotherWindowReachesThatWindow) {
    plat::Window other;
    ASSERT_TRUE(other.Resize(kWidth, kHeight));
    BeginFrame(TopCamera(), kRed);  // never ended
    renderer->SetCamera(TopCamera());
    renderer->BeginFrame(other.Handle(), Vector4(0, 1, 0, 1));
    renderer->EndFrame(other.Handle());
    EXPECT_EQ(WindowPixel(other, 3, 3), plat::Rgb(0, 255, 0));
    EXPECT_EQ(window.Pixels().Row(3)[3], 0u) << "the first window stays untouched";
}

TEST_F(Frame, EndFrameCopiesIntoTheWindowItIsGiven) {
    plat::Window other;
    ASSERT_TRUE(other.Resize(8, 8));
    BeginFrame(TopCamera(), kRed);
    renderer->EndFrame(other.Handle());
    // The window is 8 by 8, smaller than the back buffer, so (7, 7) is its last pixel and the copy
    // has to reach its far corner.
    EXPECT_EQ(WindowPixel(other, 7, 7), kRedPixel);
    EXPECT_EQ(window.Pixels().Row(3)[3], 0u);
}

TEST_F(Frame, AnInsetFrameKeepsTheWindowContext) {
    BeginFrame(TopCamera(), kRed);
    // A second BeginFrame with no EndFrame between adds to the same back buffer, so the single
    // EndFrame below delivers both the inset and the red around it.
    BeginFrame(Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 0, 0, 8, 8));
    renderer->EndFrame(window.Handle());
    EXPECT_EQ(WindowPixel(window, 2, 2), plat::Rgb(0, 0, 255));
    EXPECT_EQ(WindowPixel(window, 20, 20), kRedPixel);
}

TEST_F(Frame, ReadPixelsStoresTheBottomRowFirstAndNothingBeyond) {
    BeginFrame(TopCamera());
    plat::Dc& dc = *renderer->Target();
    dc.FillRect({0, 0, 1, 1}, plat::Brush::Solid(plat::Rgb(1, 2, 3)));
    dc.FillRect({1, 0, 2, 1}, plat::Brush::Solid(plat::Rgb(4, 5, 6)));
    dc.FillRect({0, 1, 1, 2}, plat::Brush::Solid(plat::Rgb(7, 8, 9)));
    dc.FillRect({1, 1, 2, 2}, plat::Brush::Solid(plat::Rgb(10, 11, 12)));
    uint8_t buffer[16];
    // The filler shows where writing stops: 2 × 2 pixels of three bytes take 12, so the last four
    // must stay 0xAB. Rows are packed without padding, as the upper row starts at byte 6.
    std::memset(buffer, 0xAB, sizeof buffer);
    renderer->ReadPixels(buffer, 2, 2);
    const uint8_t expected[16] = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 0xAB, 0xAB, 0xAB, 0xAB};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer[i], expected[i]) << "byte " << i;
    renderer->ReadPixels(nullptr, 2, 2);  // does nothing
}

TEST_F(Frame, ReadPixelsWithoutATargetLeavesTheBuffer) {
    auto fresh = std::make_unique<SoftwareRenderer>();
    uint8_t buffer[3] = {9, 9, 9};
    fresh->ReadPixels(buffer, 1, 1);
    EXPECT_EQ(buffer[0], 9);
}

TEST_F(Frame, OnA300DpiCanvasAScreenPointIsDrawnThreeTimesAsFar) {
    std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(400, 200, 300);
    ViewCamera camera = Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 0, 0, 128, 64);
    renderer->SetCamera(camera);
    // The white given here is not painted on the canvas: the pixels around the point are expected
    // to stay black.
    renderer->BeginFrameOnDC(canvas->Handle(), Vector4(1, 1, 1, 1));
    renderer->DrawPoint(WorldAt(camera, 100, 50), kRed);
    EXPECT_EQ(canvas->GetPixel(300, 150), kRedPixel);
    // The point's square runs from screen (97, 47) to (103, 53), that is device 291 to 309.
    EXPECT_EQ(canvas->GetPixel(292, 148), kRedPixel);
    EXPECT_EQ(canvas->GetPixel(289, 150), plat::Rgb(0, 0, 0));
    EXPECT_EQ(canvas->GetPixel(310, 150), plat::Rgb(0, 0, 0));
    EXPECT_EQ(canvas->GetPixel(100, 50), plat::Rgb(0, 0, 0)) << "nothing at the unscaled place";

    // Beginning a frame on the window again must also end the canvas's scale of three.
    BeginFrame(camera);
    renderer->DrawPoint(WorldAt(camera, 30, 20), kRed);
    EXPECT_EQ(Pixel(30, 20), kRedPixel) << "the back buffer takes screen points as they are";
    // The square reaches 3 pixels either way with its far edges left out: columns 27 to 32 and
    // rows 17 to 22, 6 × 6 = 36.
    EXPECT_EQ(Count([&](int x, int y) { return Pixel(x, y) == kRedPixel; }), 36);
}

TEST_F(Frame, APointOnTheViewportEdgeIsDrawnAndOneOutsideIsNot) {
    ViewCamera camera = Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 0, 0, 40, 40);
    BeginFrame(camera);
    Vector3 edge = WorldAt(camera, 40, 20), outside = WorldAt(camera, 41, 30);
    renderer->DrawPoint(edge + Vector3(-1e-9, 0, 0), kRed);  // on the edge within rounding
    // If this point were merely clipped, its square from column 38 would still colour (39, 30), so
    // the check below proves that the whole point is dropped. The other point's square ends at row
    // 22 and cannot disturb it.
    renderer->DrawPoint(outside, kRed);
    EXPECT_EQ(Pixel(39, 20), kRedPixel);
    EXPECT_NE(Pixel(39, 30), kRedPixel);
}

TEST_F(Frame, ViewportFrameOutlinesTheViewport) {
    ViewCamera camera = Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 4, 4, 10, 6);
    BeginFrame(camera);
    renderer->DrawViewportFrame(Vector4(1, 0, 0, 0));  // alpha is not read
    // The closed outline (4, 4) to (14, 10): 2 × (10 + 6) pixels.
    EXPECT_EQ(Count([&](int x, int y) { return Pixel(x, y) == kRedPixel; }), 32);
    // The viewport's own pixels end at (13, 9), so the right and bottom sides of the outline lie
    // one pixel beyond the cleared area.
    EXPECT_EQ(Pixel(14, 10), kRedPixel);
    EXPECT_EQ(Pixel(5, 5), kBlue);
}

TEST_F(Frame, DrawingWithoutAFrameDrawsNothing) {
    auto fresh = std::make_unique<SoftwareRenderer>();
    fresh->SetCamera(TopCamera());
    fresh->DrawLine({0, 0, 0}, {1, 1, 0});
    fresh->DrawPoint({0, 0, 0}, kRed);
    // The line waits in the draw list until this flush, which must empty the list even though
    // there is nothing to draw into.
    fresh->FlushDrawList();
    EXPECT_EQ(fresh->BufferedVertexCount(), 0) << "buffered primitives without a target are dropped";
    EXPECT_EQ(fresh->Target(), nullptr);
}

TEST_F(Frame, ShutdownEndsReadinessAndDropsTheTarget) {
    BeginFrame(TopCamera());
    renderer->Shutdown(nullptr);
    EXPECT_FALSE(renderer->IsReady());
    EXPECT_EQ(renderer->Target(), nullptr);
    renderer->DrawPoint({0, 0, 0}, kRed);  // nothing to draw into
}

TEST_F(Frame, IsView3DFollowsTheCameraMode) {
    EXPECT_TRUE(renderer->IsView3D());
    // The mode changes with SetCamera itself; no BeginFrame is needed before IsView3D reports it.
    renderer->SetCamera(TopCamera());
    EXPECT_FALSE(renderer->IsView3D());
    renderer->SetCamera(Camera(ViewCamera::kMode3D, {-5, -5, 5}, {0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(renderer->IsView3D());
}

}  // namespace
