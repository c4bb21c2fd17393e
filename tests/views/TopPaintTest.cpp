// The top view's paint: its calls in order into its window, into a caller's canvas (through pelwick,
// on white, without tracks or caret), while playing, without a ready renderer and without a window;
// the grid only with DrawGrid; and the pixels pelwick paints where the top camera puts a body, also on
// a 300-dpi canvas.
#include "nxplatform.h"
#include "platform/CodePages.h"
#include "platform/Dc.h"
#include "tests/softrender/ScreenHull.h"
#include "tests/views/PaintScenes.h"
#include "tests/views/PluginCases.h"
#include "views/ScreenPoints.h"

namespace {

// Written as 0xRRGGBB. Pixels are masked with 0xFFFFFF before they are compared with it, so their
// top byte plays no part.
constexpr uint32_t kRed = 0xFF0000;  // the boxes' colour

// Gives the global top window a known camera and the recording renderer the same view. Tests build
// a scene, paint, and compare the recorder's trace with the expected order of layers. The base
// fixture's 12345 in LastPaintTime serves as a marker: it survives exactly when a paint did not
// stamp the time.
class TopPaint : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        g_wndXY.camera.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
        g_wndXY.camera.SetEyeTargetUp(Vector3(0, 0, 30), Vector3(0, 0, 0), Vector3(0, 1, 0));
        // Taken after both camera calls above, because the matrices have to describe the view the
        // window will paint with.
        renderer.SetViewProjection(g_wndXY.camera.GetViewMatrix(), g_wndXY.camera.GetProjection());
    }
    void TearDown() override {
        // The window and the screen points are globals that outlive the fixture, so the camera and
        // the path are reset for the next test.
        g_wndXY.camera.Reset();
        g_screenPoints.Clear();
        PaintTest::TearDown();
    }
    // Without a canvas the paint goes into the window. The four numbers before `path` are the
    // target rectangle on a canvas, here the size of the window.
    void PaintTop(bool playing = false, NxCanvas* dc = nullptr, bool path = false) {
        g_wndXY.OnPaint(window.Handle(), 0, 0, playing, dc, 0, 0, 320, 240, path);
    }
    void Scene() {
        AddBox(Vector3(-3, 0, 0.5));
        AddBox(Vector3(3, 0, 0.5), {2, 2, 1}, {0, 0, 1, 1});
        FillSlots();
        // Comes last, so that calls made while the scene is filled do not show up in the trace of
        // the paint.
        renderer.ClearRecords();
    }
};

// Every scene object's pass after a flush, the scene cameras' selection pass after one more.
const std::string kObjects =
    "F roads F bmp* F polys polys* polys* F points F lines F axes F tracks F signs F texts F cameras F ";

TEST_F(TopPaint, IntoItsWindowDrawsTheLayersInTheirOrder) {
    Scene();
    PaintTop();
    // Snapshots below the bodies (their outline colour), the extras, the bodies, the bodies at the last
    // computed time (the run is unfinished), the step markers' labels, then the objects; the polygons'
    // pass of all and their selection pass.
    EXPECT_EQ(Trace(), "time camera begin scene F line F F line B F line B F line text line text " + kObjects +
                           "end F");
    EXPECT_NE(LastPaintTime.load(), 12345u);
    ASSERT_EQ(renderer.frameBackgrounds.size(), 1u);
    EXPECT_EQ(renderer.frameBackgrounds[0], g_theme.GetBackgroundColor());
    ASSERT_FALSE(renderer.cameras.empty());
    EXPECT_EQ(renderer.cameras[0].eye, g_wndXY.camera.eye) << "the window camera, never following";
    // The step labels are texts as well, so the caret is found as exactly one more than this
    // count, not as the only text.
    const int texts = renderer.CountCalls("DrawText3D");
    g_textCaret.active = true;
    renderer.ClearRecords();
    PaintTop();
    EXPECT_EQ(renderer.CountCalls("DrawText3D"), texts + 1) << "the caret in the window";
    renderer.ClearRecords();
    PaintTop(true);
    // Compared with zero, not with the count above, so the step markers' labels have to be absent
    // as well.
    EXPECT_EQ(renderer.CountCalls("DrawText3D"), 0) << "no caret while playing";
}

TEST_F(TopPaint, WhilePlayingDrawsTheBodiesAndEveryObjectButNoEvaluationLayers) {
    Scene();
    g_renderState.text = false;
    PaintTop(true);
    // Roads, tracks, the selected bitmap planes and the scene cameras leave themselves out while
    // playing, by their managers' own rules; the paint still runs every pass.
    EXPECT_EQ(Trace(), "time camera begin scene F F line B F F F F polys polys* F points F lines F axes F F signs F "
                       "texts F F end F");
    // The playing flag handed to the paint and the simulation's own state must agree afterwards.
    EXPECT_TRUE(sim->IsPlaying());
}

TEST_F(TopPaint, TheGridOnlyWithDrawGridAndTheScreenPathWhenAsked) {
    // Without a simulation the trace holds only the frame, the grid and the path, so the place of
    // each is plain.
    g_simulation = nullptr;
    renderer.ClearRecords();
    PaintTop(false, nullptr, true);
    EXPECT_EQ(Trace(), "time camera begin F line F end F") << "no grid; the path between two flushes";
    EXPECT_EQ(renderer.CountCalls("DrawGrid"), 0);
    g_theme.SetDrawGrid(1);
    g_screenPoints.Add(Vector3(0, 0, 0), 0, false);
    g_screenPoints.Add(Vector3(4, 0, 0), 0, false);
    renderer.ClearRecords();
    PaintTop(false, nullptr, true);
    // The grid is drawn first and flushed before the path, which puts the path over it.
    EXPECT_EQ(Trace(), "time camera begin grid F F line F end F");
    EXPECT_EQ(renderer.CountCalls("DrawLine"), 1);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 2);
}

TEST_F(TopPaint, IntoACallersCanvasUsesPelwickOnWhiteWithoutTracksOrCaretEvenWhenPelgromIsCurrent) {
    // Each fake plugin is given its own recorder: the fixture's stands for pelgrom and a second
    // one for pelwick. Which recorder holds a call then shows which plugin was used.
    nxfake_SetTarget("pelgrom", &renderer);
    RecordingRenderer pelwick;
    pelwick.SetViewProjection(g_wndXY.camera.GetViewMatrix(), g_wndXY.camera.GetProjection());
    nxfake_SetTarget("pelwick", &pelwick);
    SetPluginDirectory(plat::Utf8ToWide(PluginCaseFolder("pelgrom-ready")));
    // Cleared so that Create has to pick the renderer from the plugin folder; the assertion after
    // it confirms that the pick was pelgrom.
    g_renderer = nullptr;
    g_wndXY.Create(window.Handle());
    ASSERT_EQ(g_renderer, g_glRendererModule.api) << "pelgrom is current";
    // Set again after Create, to the same view whose matrices pelwick's recorder was given above.
    g_wndXY.camera.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
    g_wndXY.camera.SetEyeTargetUp(Vector3(0, 0, 30), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Scene();
    pelwick.ClearRecords();
    g_textCaret.active = true;
    g_theme.SetBackgroundColor(Vector4(0.1, 0.2, 0.3, 1));
    std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(400, 300, 96);
    // Asks for a 300 x 200 area at (5, 6) of a 400 x 300 canvas, so a viewport taken from the
    // window or from the whole canvas would be noticed below.
    g_wndXY.OnPaint(window.Handle(), 0, 0, false, canvas->Handle(), 5, 6, 300, 200, true);
    // The scene objects leave their names in the first recorder's list; pelgrom itself draws nothing.
    EXPECT_EQ(Trace(), "roads bmp* polys polys* polys* points lines axes signs texts cameras")
        << "every object but the tracks";
    // Calls whose names begin with "Is" are left out, so the list starts with the first call that
    // sets up the frame, however often the state is queried before it.
    std::vector<std::string> calls;
    for (const std::string& call : pelwick.calls)
        if (call.compare(0, 2, "Is") != 0) calls.push_back(call);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetBackgroundTime");
    EXPECT_EQ(calls[1], "BeginFrameOnDC");
    EXPECT_EQ(calls[2], "SetCamera");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FlushFrame"), 1);
    EXPECT_TRUE(pelwick.frameBackgrounds.empty()) << "no window frame (the canvas's white: the pixel test)";
    const Viewport& v = pelwick.cameras[0].viewport;
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 6);
    EXPECT_EQ(v.width, 300);
    EXPECT_EQ(v.height, 200);
    // Counted with the caret active. The second paint has it off and must give the same number,
    // which shows that the caret added nothing the first time.
    const int texts = pelwick.CountCalls("DrawText3D");
    g_textCaret.active = false;
    pelwick.ClearRecords();
    g_wndXY.OnPaint(window.Handle(), 0, 0, false, canvas->Handle(), 5, 6, 300, 200, true);
    EXPECT_EQ(pelwick.CountCalls("DrawText3D"), texts) << "no caret on a canvas";
    EXPECT_EQ(pelwick.CountCalls("EndFrame"), 0);
    EXPECT_EQ(pelwick.CountCalls("DrawPoint"), 0) << "no screen path on a canvas";
    // The modules are reset and the fakes' targets cleared before the test returns: `pelwick` is a
    // local, and a target left set would point at a destroyed recorder. The empty plugin folder
    // keeps later tests from finding this one.
    g_swRendererModule.Load(nullptr);
    g_glRendererModule.Load(nullptr);
    nxfake_SetTarget("pelgrom", nullptr);
    nxfake_SetTarget("pelwick", nullptr);
    SetPluginDirectory(L"");
}

TEST_F(TopPaint, WithoutAReadyRendererTheWindowIsGreyAndACanvasAloneGetsNothing) {
    renderer.ready = false;
    renderer.ClearRecords();
    PaintTop();
    int grey = 0, white = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = window.Pixels().Row(y)[x] & 0xFFFFFF;
            grey += p == 0x808080;
            // White counts only where the message may stand, rows 20 to 39 from column 20 on.
            // Since grey and white together must make up all 320 x 240 pixels, any other colour or
            // a stray white pixel fails the test.
            white += p == 0xFFFFFF && y >= 20 && y < 40 && x >= 20;
        }
    EXPECT_GT(white, 30) << "\"2D window is not created\" in white from (20, 20)";
    EXPECT_EQ(grey + white, 320 * 240);
    EXPECT_NE(LastPaintTime.load(), 12345u);
    // The window paint above stamped the time even without a renderer, so the marker is put back
    // to see whether the canvas paint does so too.
    LastPaintTime = 12345;
    std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(50, 50, 96);
    g_wndXY.OnPaint(nullptr, 0, 0, false, canvas->Handle(), 0, 0, 50, 50, false);
    // Zero is the value of an untouched pixel on a new canvas, so even a plain background fill
    // would show.
    EXPECT_EQ(canvas->GetPixel(25, 25), 0u) << "nothing drawn";
    EXPECT_EQ(LastPaintTime.load(), 12345u);
    EXPECT_EQ(Trace(), "");
}

TEST_F(TopPaint, WithoutWindowOrCanvasNothingHappensAndAQueuedPaintSkipsTheFrame) {
    renderer.ClearRecords();
    g_wndXY.OnPaint(nullptr, 0, 0, false, nullptr, 0, 0, 10, 10, true);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(LastPaintTime.load(), 12345u);
    // Leaves a paint pending for the window, and OnPaint then returns before it calls the renderer
    // or stamps the time.
    window.Invalidate();
    PaintTop();
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(LastPaintTime.load(), 12345u);
}

// Swaps the recorder for the real pelwick plugin, so these tests look at painted pixels instead of
// recorded calls. Hull predicts from the camera where a body should appear, and Cover counts how
// far the picture agrees.
class TopPelwickPaint : public TopPaint {
protected:
    void SetUp() override {
        TopPaint::SetUp();
        // Create must load the plugin from the folder set next, so the fixture's recorder is taken
        // away first. The eye is set only after Create.
        g_renderer = nullptr;
        SetPluginDirectory(plat::Utf8ToWide(NX_PELWICK_DIR));
        g_wndXY.Create(window.Handle());
        ASSERT_TRUE(IsRendererReady(g_renderer));
        g_wndXY.camera.SetEyeTargetUp(Vector3(0, 0, 30), Vector3(0, 0, 0), Vector3(0, 1, 0));
    }
    void TearDown() override {
        // The window's renderer is released while the plugin folder is still set, and before the
        // base fixture takes the window down.
        g_wndXY.Destroy(window.Handle());
        SetPluginDirectory(L"");
        TopPaint::TearDown();
    }
    // The box's outline from above on the window of the camera, scaled by `scale` pixels a unit.
    ScreenHull Hull(const ViewCamera& camera, const Vector3& centre, const Vector3& size, double scale) const {
        // Four corners at the height of the centre, not the eight of the box. For a centre of (4,
        // 2, 0.5) and a size of (4, 2, 1) they are x = 2 and 6, y = 1 and 3, all at z = 0.5.
        std::vector<Vector3> corners;
        for (double x : {-0.5, 0.5})
            for (double y : {-0.5, 0.5}) corners.push_back(centre + Vector3(x * size.x, y * size.y, 0));
        // The scale is applied after the window transform, so it stretches pixels about the
        // window's top left corner and leaves the perspective alone.
        return ScreenHull(corners, camera.GetWindowTransform() * Matrix4::Scale(scale, scale, 1));
    }
    // Counts the pixels well inside and well outside the hull that have the body's colour (the top view
    // fills a body in its colour) and, outside, the white of a canvas.
    struct Coverage {
        int inside = 0, insideBody = 0, outside = 0, outsideBody = 0, outsideWhite = 0;
    };
    // The pixel source is passed in as a function, so the same count serves the window's rows and
    // a canvas.
    template <class PixelAt>
    static Coverage Cover(const ScreenHull& hull, int w, int h, PixelAt pixel) {
        Coverage c;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Measured from the middle of the pixel; the distance is positive inside the
                // outline and negative outside.
                const double d = hull.SignedDistance(x + 0.5, y + 0.5);
                const uint32_t p = pixel(x, y) & 0xFFFFFF;
                // Pixels within 2 of the outline count on neither side, so edge lines and rounding
                // there cannot decide the result.
                if (d >= 2) ++c.inside, c.insideBody += p == kRed;
                if (d <= -2) ++c.outside, c.outsideBody += p == kRed, c.outsideWhite += p == 0xFFFFFF;
            }
        return c;
    }
};

TEST_F(TopPelwickPaint, ABoxBodyCoversThePixelsTheTopCameraPredicts) {
    g_theme.SetBackgroundColor(Vector4(0.5, 0.6, 0.7, 1));
    const Vector3 at(4, 2, 0.5), size(4, 2, 1);
    AddBox(at, size);
    PaintTop();
    const ScreenHull hull = Hull(g_wndXY.camera, at, size, 1);
    Coverage c = Cover(hull, 320, 240, [&](int x, int y) { return window.Pixels().Row(y)[x]; });
    // At 29.5 m below the eye a metre is 120 / (29.5 x tan 30) = 7.05 pixels, so the box is about
    // 28 x 14. Less the 2-pixel border that is 24 x 10, about 240 pixels, enough for the
    // percentage below to mean something.
    EXPECT_GT(c.inside, 200);
    EXPECT_GT(c.insideBody, c.inside * 8 / 10) << "the body's colour fills its outline, crossed by its lines";
    EXPECT_EQ(c.outsideBody, 0) << "and nothing beyond it";
    // 0xE5 is 229, the whole part of 0.9 x 255: the default colour of the minor grid lines.
    int grid = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) grid += (window.Pixels().Row(y)[x] & 0xFFFFFF) == 0xE5E5E5;
    EXPECT_EQ(grid, 0) << "DrawGrid is off";
}

TEST_F(TopPelwickPaint, OnA300DpiCanvasTheBodyLandsAtThreePixelsAUnit) {
    const Vector3 at(4, 2, 0.5), size(4, 2, 1);
    AddBox(at, size);
    // Neither white nor red, so a background fill on the canvas would show up in the count of
    // white pixels.
    g_theme.SetBackgroundColor(Vector4(0.5, 0.6, 0.7, 1));
    std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(960, 720, 300);
    // A new canvas is not white by itself, so the paper is painted first, as a host would do.
    canvas->FillRect({0, 0, 960, 720}, plat::Brush::Solid(plat::Rgb(255, 255, 255)));
    g_wndXY.OnPaint(nullptr, 0, 0, false, canvas->Handle(), 0, 0, 320, 240, false);
    // A copy, so the window's own camera stays as it is. Its viewport is the 320 x 240 units
    // passed to the paint; 960 / 320 = 3 gives the scale of the outline.
    ViewCamera c = g_wndXY.camera;
    c.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
    const ScreenHull hull = Hull(c, at, size, 3);
    Coverage cover = Cover(hull, 960, 720, [&](int x, int y) { return canvas->GetPixel(x, y); });
    // Three pixels a unit in both directions make 3 x 3 = 9 times the pixels of the window test.
    EXPECT_GT(cover.inside, 9 * 200);
    EXPECT_GT(cover.insideBody, cover.inside * 8 / 10);
    EXPECT_EQ(cover.outsideBody, 0);
    // Every outside pixel has to be white, not just most of them, so a single one painted in
    // another colour fails.
    EXPECT_EQ(cover.outsideWhite, cover.outside) << "the host's white paper is left as it was, never the theme's "
                                                    "background";
}

}  // namespace
