// The 3D view's paint: its layers in order for each kind of scene, the skipped paint, the grey window
// without a renderer, the notes in the window's own text, the camera following, the inset view and the
// text caret.
#include <functional>
#include <mutex>

#include "platform/Timer.h"
#include "tests/views/PaintScenes.h"
#include "tests/views/PluginCases.h"

namespace {

// Evaluates the whole (short) run, so that the paint shows a finished evaluation.
void Finish(Simulation& sim) {
    // The end time must be set before the evaluation, which runs on the calling thread, so the
    // time reached can be checked as soon as it returns.
    sim.SetMaxTime(0.1);
    sim.EvalSynchronous(nullptr, 0, nullptr, -1);
    ASSERT_GE(sim.GetTime(), sim.GetMaxTime());
}

// Two contacts between the first two movable bodies: one that transferred an impulse, one that did not.
void AddContacts(Simulation& sim) {
    // Index 0 is not one of the boxes a test adds, so at least two boxes must have been added
    // before this is called.
    Body* a = sim.Bodies()[1].Get();
    Body* b = sim.Bodies()[2].Get();
    EEScontact transferred(a, b, 0.05, 0.04, 0), idle(a, b, 0.06, 0.05, 1);
    // Only this contact gets an impulse; `idle` differs from it in having none, so the list holds
    // one of each kind.
    transferred.stickImpulse = Vector3(100, 0, 0);
    ASSERT_TRUE(sim.Contacts().AppendDetected(transferred));
    ASSERT_TRUE(sim.Contacts().AppendDetected(idle));
}

// The frame's beginning and end; `scene` stands between them.
std::string Frame(const std::string& scene) {
    // `scene` is either empty or ends with a space, because "end F" is joined straight onto it.
    // The same holds for every layer string passed in through NotPlaying.
    return "time camera begin grid F line " + scene + "end F";
}

// Steps 10 to 16 of a paint that is not playing with the two boxes, `evaluation` as step 11's second
// part (the snapshots and step markers after it leave a line colour and a label for each box).
std::string NotPlaying(const std::string& evaluation) {
    // The two "line text" pairs are the labels of the two boxes, so this string fits only a scene
    // with exactly two. An empty `evaluation` leaves "cameras F" followed directly by the first
    // pair.
    return "scene B F cameras F " + evaluation +
           "line text line text signs F polys polys* F depth- roads polys* bmp* F depth+ points lines axes "
           "tracks texts ";
}

// One scene and the trace expected from it. `setUp` runs after the boxes and the slots are in
// place, so it can finish the run, add contacts between the boxes or change the theme.
struct LayerCase {
    const char* name;
    std::function<void(PaintTest&)> setUp;
    bool playing;
    std::string expected;
};

class PaintLayers : public PaintTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PaintLayers, FollowTheFixedOrderOfCallsAndFlushes) {
    const LayerCase& c = GetParam();
    AddBox(Vector3(-3, 0, 0.5));
    AddBox(Vector3(3, 0, 0.5), {2, 2, 1}, {0, 0, 1, 1});
    FillSlots();
    // The case's own changes come last, and the records are cleared after them, so the object
    // names and calls left by the preparation do not get into the compared trace.
    c.setUp(*this);
    renderer.ClearRecords();
    Paint(c.playing);
    EXPECT_EQ(Trace(), c.expected);
    // The fixture starts LastPaintTime at 12345, so any other value shows that this paint stored
    // its time.
    EXPECT_NE(LastPaintTime.load(), 12345u) << "a finished paint records its time";
}

// The unfinished cases expect the same single "line B F" whether the IP type is left alone or set
// to 7, so the type matters only once the run is finished. In the last case "depth+" moves from
// before the points to after the texts, which keeps the helpers inside the part drawn with the
// depth test off.
INSTANTIATE_TEST_SUITE_P(
    Scenes, PaintLayers,
    ::testing::Values(
        LayerCase{"NoSimulation", [](PaintTest&) { g_simulation = nullptr; }, false, Frame("")},
        LayerCase{"PlayingWithText", [](PaintTest&) {}, true,
                  Frame("scene B F signs F polys polys* F F points lines axes texts ")},
        LayerCase{"PlayingWithoutText", [](PaintTest&) { g_renderState.text = false; }, true,
                  Frame("scene B F signs F ")},
        LayerCase{"Unfinished", [](PaintTest&) {}, false, Frame(NotPlaying("line B F "))},
        LayerCase{"UnfinishedWithEveryIPType", [](PaintTest&) { g_theme.SetIPType(7); }, false,
                  Frame(NotPlaying("line B F "))},
        LayerCase{"FinishedWithoutIPType", [](PaintTest& t) { Finish(*t.sim); }, false,
                  Frame(NotPlaying(""))},
        LayerCase{"FinishedIPType1",
                  [](PaintTest& t) {
                      Finish(*t.sim);
                      // The contacts are appended after the run has finished, so the evaluation
                      // itself cannot add to or change them before the paint.
                      AddContacts(*t.sim);
                      // One colour and one run of queued parts are expected. Trace() folds
                      // neighbouring queued parts into a single "B", so the string does not tell
                      // how many parts the contacts gave.
                      g_theme.SetIPType(1);
                  },
                  false, Frame(NotPlaying("line B F "))},
        LayerCase{"FinishedIPType2",
                  [](PaintTest& t) {
                      Finish(*t.sim);
                      // Type 2 expects four groups of colour, parts and flush. The flush between
                      // them keeps the groups apart in the trace, where parts queued in a row
                      // would merge.
                      g_theme.SetIPType(2);
                  },
                  false, Frame(NotPlaying("line B F line B F line B F line B F "))},
        LayerCase{
            "FinishedIPType4",
            [](PaintTest& t) {
                Finish(*t.sim);
                // Type 4 expects eight such groups for the same two boxes, twice as many as type
                // 2.
                g_theme.SetIPType(4);
            },
            false,
            Frame(NotPlaying("line B F line B F line B F line B F line B F line B F line B F line B F "))},
        LayerCase{"RefreshStopLeavesOutTheEvaluationLayer",
                  [](PaintTest& t) {
                      // Type 7 with an unfinished run would otherwise give "line B F", as in the
                      // case UnfinishedWithEveryIPType, so the empty layer here comes from the
                      // refresh stop alone.
                      t.sim->SetRefreshStop(true);
                      g_theme.SetIPType(7);
                  },
                  false, Frame(NotPlaying(""))},
        LayerCase{
            "HelpersToPlaneTurnTheDepthTestOnAfterTheTexts", [](PaintTest&) { g_theme.SetHelpersToPlane(1); },
            false,
            "time camera begin grid F line scene B F cameras F line B F line text line text signs F polys "
            "polys* F depth- roads polys* bmp* points lines axes tracks texts F depth+ end F"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, UnfinishedEvaluationDrawsTheBodiesAgainInTheForegroundColourAtTheLastComputedTime) {
    Body& box = AddBox(Vector3(0, 0, 0.5));
    const Vector4 foreground(0.2, 0.4, 0.6, 1);
    g_theme.SetForegroundColor(foreground);
    renderer.ClearRecords();
    Paint();
    // The second run of queued parts follows a SetLineColor of the foreground colour.
    int runs = 0, colours = 0;
    // Remembers the previous call, so that a run of AddToDrawList calls is counted once, at its
    // first call.
    std::string last;
    for (const std::string& call : renderer.calls) {
        // Counting the colour calls gives the index of the colour in force: the entry at `colours
        // - 1` is the one set last before the run starts.
        if (call == "SetLineColor") ++colours;
        // `++runs` is evaluated only at the start of a run, because the tests before it stop the
        // expression otherwise. The colour is therefore checked once, when the second run begins.
        if (call == "AddToDrawList" && last != "AddToDrawList" && ++runs == 2) {
            ASSERT_GE(colours, 2);
            EXPECT_EQ(renderer.lineColors[colours - 1], foreground);
        }
        last = call;
    }
    // No slots are filled here, so the queued parts come in just two runs: the bodies themselves
    // and their repetition for the evaluation.
    EXPECT_EQ(runs, 2);
    (void)box;
}

TEST_F(PaintTest, TheNonSoftwareRendererClearsWhiteDrawsTheSkyAndAGreyGrid) {
    // The calls of the "pelgrom" fake are recorded by the fixture's renderer, and those of
    // "pelwick" by a separate local one, so the trace below holds only what the first was told.
    nxfake_SetTarget("pelgrom", &renderer);
    RecordingRenderer pelwick;
    nxfake_SetTarget("pelwick", &pelwick);
    SetPluginDirectory(plat::Utf8ToWide(PluginCaseFolder("pelgrom-ready")));
    // The fixture's renderer is taken away first, so the one used below is what Create chose from
    // the plugin folder.
    g_renderer = nullptr;
    g_wnd3D.Create(window.Handle());
    g_wnd3D.camera.SetEyeTargetUp(Vector3(-20, -20, 15), Vector3(0, 0, 0), Vector3(0, 0, 1));
    ASSERT_FALSE(g_renderer->IsSoftware());
    // A theme colour other than white is needed here: otherwise the white clear checked below
    // could just as well have come from the theme.
    g_theme.SetBackgroundColor(Vector4(0.1, 0.2, 0.3, 1));
    g_simulation = nullptr;
    renderer.ClearRecords();
    Paint();
    // Compared with Frame(""), the sky stands between the frame's beginning and the grid.
    EXPECT_EQ(Trace(), "time camera begin sky grid F line end F");
    ASSERT_EQ(renderer.frameBackgrounds.size(), 1u);
    EXPECT_EQ(renderer.frameBackgrounds[0], Vector4(1, 1, 1, 1));
    ASSERT_EQ(renderer.grids.size(), 1u);
    EXPECT_EQ(renderer.grids[0].minorColor, Vector4(0.9, 0.9, 0.9, 1));
    EXPECT_EQ(renderer.grids[0].majorColor, Vector4(0.8, 0.8, 0.8, 1));
    EXPECT_EQ(renderer.grids[0].axisColor, Vector4(0, 0, 0, 1));
    // The modules are reset before the targets are withdrawn. `pelwick` is a local, so the fake
    // must not keep a pointer to it after the test ends.
    g_swRendererModule.Load(nullptr);
    g_glRendererModule.Load(nullptr);
    nxfake_SetTarget("pelgrom", nullptr);
    nxfake_SetTarget("pelwick", nullptr);
    SetPluginDirectory(L"");
}

TEST_F(PaintTest, TheSoftwareRendererClearsWithTheThemeAndDrawsTheGridInItsColours) {
    g_theme.SetBackgroundColor(Vector4(0.1, 0.2, 0.3, 1));
    // A yellowish minor colour differs from the fixed grey of the other renderer, so the check
    // shows the grid follows the theme.
    g_theme.SetGridMinorColor(Vector4(0.5, 0.5, 0, 1));
    g_simulation = nullptr;
    Paint();
    ASSERT_EQ(renderer.frameBackgrounds.size(), 1u);
    EXPECT_EQ(renderer.frameBackgrounds[0], Vector4(0.1, 0.2, 0.3, 1));
    ASSERT_EQ(renderer.grids.size(), 1u);
    EXPECT_EQ(renderer.grids[0].minorColor, Vector4(0.5, 0.5, 0, 1));
    EXPECT_EQ(renderer.grids[0].axisColor, g_theme.GetForegroundColor());
}

TEST_F(PaintTest, WithAPaintQueuedDrawsNothingAndKeepsTheLastPaintTime) {
    AddBox(Vector3(0, 0, 0.5));
    // With a paint already queued, the direct call below has to return before it touches the
    // renderer or the time.
    window.Invalidate();
    renderer.ClearRecords();
    Paint();
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(LastPaintTime.load(), 12345u);
    EXPECT_TRUE(window.IsPaintQueued()) << "the queued paint stays for the pump";
}

// Counts the pixels of the colour in the box [x0, x1) x [y0, y1) of the window.
int CountPixels(const plat::Window& window, uint32_t rgb, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (window.Pixels().Row(y)[x] & 0xFFFFFFu) == rgb;
    return n;
}

TEST_F(PaintTest, WithoutAReadyRendererTheWindowIsGreyWithAWhiteNoteNearItsCorner) {
    // The renderer stays assigned but reports itself not ready; the case with no renderer at all
    // is the next test.
    renderer.ready = false;
    Paint();
    const int w = window.ClientWidth(), h = window.ClientHeight();
    const int white = CountPixels(window, 0xFFFFFF, 0, 0, w, h);
    EXPECT_GT(white, 30) << "\"3D window is not created\" in white";
    // The same count in the whole window and in rows 20 to 39 from column 20 means that no white
    // pixel lies outside that strip.
    EXPECT_EQ(white, CountPixels(window, 0xFFFFFF, 20, 20, w, 40)) << "the text starts at (20, 20)";
    // Grey and white together make up every pixel, so the text has no blended shades in between.
    EXPECT_EQ(CountPixels(window, 0x808080, 0, 0, w, h) + white, w * h) << "everything else grey";
    // The grey window counts as a finished paint too, although no frame was begun on the renderer.
    EXPECT_NE(LastPaintTime.load(), 12345u);
    EXPECT_EQ(renderer.CountCalls("BeginFrame"), 0);
}

TEST_F(PaintTest, WithoutAnyRendererTheWindowIsGreyToo) {
    g_renderer = nullptr;
    Paint();
    EXPECT_GT(CountPixels(window, 0xFFFFFF, 20, 20, 320, 40), 30);
    // The rows above the note hold nothing but grey: 320 * 20 = 6400 pixels.
    EXPECT_EQ(CountPixels(window, 0x808080, 0, 0, 320, 20), 320 * 20);
}

TEST_F(PaintTest, TheSoftwareNoteIsDrawnInBlackOverThePicture) {
    g_simulation = nullptr;
    // The recording renderer leaves the window's pixels alone: paint them white first.
    for (int y = 0; y < window.ClientHeight(); ++y)
        std::fill(window.Pixels().Row(y), window.Pixels().Row(y) + window.ClientWidth(), 0xFFFFFFFFu);
    Paint();
    const int black = CountPixels(window, 0x000000, 0, 0, 320, 240);
    EXPECT_GT(black, 30) << "\"OpenGL acceleration not supported\" in black";
    // As with the white note, equal counts show that all black pixels lie in the strip starting at
    // (20, 20).
    EXPECT_EQ(black, CountPixels(window, 0x000000, 20, 20, 320, 40));
}

// Following: what the renderer is given while playing, against the window's camera.
struct FollowCase {
    const char* name;
    // -1 follows nothing. 1000 plus an id names a scene camera, so 1005 is camera 5, and 2000
    // names the film camera. If that camera does not exist, the value is tried as a body id, and
    // failing that the window's own camera is used.
    int trace;           // TraceBodyId
    bool withCameras;    // the scene-camera slot holds a manager with camera 5 and no film camera
    bool filmCamera;     // camera 5 is also the film camera
    bool bodyWithTheId;  // a body carries the trace value as its id
    enum { WindowCamera, BodyTarget, SceneCamera } expected;
};

class PaintFollowing : public PaintTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PaintFollowing, MovesOnlyTheTargetForABodyAndLooksOutOfASceneCamera) {
    const FollowCase& c = GetParam();
    Body& box = AddBox(Vector3(6, 4, 0.5));
    // Without this the box keeps the id it was given when added, and the case stands for a body
    // that cannot be found.
    if (c.bodyWithTheId) box.id = c.trace;
    if (c.withCameras) {
        cameras = new PlacedCameraManager(sim.Get());
        sim->Scene().cameras = cameras;
        PlacedCamera* five = cameras->Add(&renderer.calls, CameraPlacement(Vector3(1, 2, 3), kPi / 2));
        // The id is set by hand because the manager numbers its objects itself; the first one
        // added is found under 1 elsewhere in these tests.
        five->id = 5;
        if (c.filmCamera) cameras->film = five;
    }
    TraceBodyId = c.trace;
    // A copy taken before the paint, so that a change to the window's camera during the paint
    // would show.
    const ViewCamera before = g_wnd3D.camera;
    Paint(true);
    ASSERT_FALSE(renderer.cameras.empty());
    const ViewCamera& given = renderer.cameras.front();
    EXPECT_EQ(g_wnd3D.camera.eye, before.eye) << "the window's camera never moves";
    EXPECT_EQ(g_wnd3D.camera.target, before.target);
    switch (c.expected) {
        case FollowCase::WindowCamera:
            EXPECT_EQ(given.eye, before.eye);
            EXPECT_EQ(given.target, before.target);
            EXPECT_EQ(given.up, before.up);
            EXPECT_DOUBLE_EQ(given.fov, before.fov);
            break;
        // Only the target moves to the body's position; the eye stays, so the view turns towards
        // the body without travelling along with it.
        case FollowCase::BodyTarget:
            EXPECT_EQ(given.eye, before.eye);
            EXPECT_EQ(given.up, before.up);
            EXPECT_DOUBLE_EQ(given.fov, before.fov);
            EXPECT_NEAR(given.target.x, 6, 1e-9);
            EXPECT_NEAR(given.target.y, 4, 1e-9);
            EXPECT_NEAR(given.target.z, 0.5, 1e-9);
            break;
        case FollowCase::SceneCamera:
            // At (1, 2, 3) looking along y (heading 90 degrees), up z, 45 degrees.
            EXPECT_NEAR(given.eye.x, 1, 1e-9);
            EXPECT_NEAR(given.eye.y, 2, 1e-9);
            EXPECT_NEAR(given.eye.z, 3, 1e-9);
            // The target lies one unit ahead of the eye: (1, 2, 3) plus (0, 1, 0) is (1, 3, 3).
            EXPECT_NEAR(given.target.x, 1, 1e-9);
            EXPECT_NEAR(given.target.y, 3, 1e-9);
            EXPECT_NEAR(given.target.z, 3, 1e-9);
            // The fixture gives the window's camera kPi / 3, so kPi / 4 shows that the field of
            // view was replaced along with the position.
            EXPECT_NEAR(given.fov, kPi / 4, 1e-12);
            break;
    }
}

// The order of choice shows in pairs: the value 1005 gives the scene camera when camera 5 exists
// and the body when it does not, and 2000 behaves the same way with the film camera.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintFollowing,
    ::testing::Values(
        FollowCase{"NothingFollowed", -1, true, true, false, FollowCase::WindowCamera},
        FollowCase{"ABody", 7, false, false, true, FollowCase::BodyTarget},
        FollowCase{"AMissingBody", 7, false, false, false, FollowCase::WindowCamera},
        FollowCase{"SceneCameraFive", 1005, true, false, false, FollowCase::SceneCamera},
        FollowCase{"TheFilmCamera", 2000, true, true, false, FollowCase::SceneCamera},
        FollowCase{"NoSceneCameraFiveButABody1005", 1005, false, false, true, FollowCase::BodyTarget},
        FollowCase{"NoSceneCameraSixNorABody", 1006, true, false, false, FollowCase::WindowCamera},
        FollowCase{"NoFilmCameraButABody2000", 2000, true, false, true, FollowCase::BodyTarget},
        FollowCase{"NoFilmCameraNorABody", 2000, true, false, false, FollowCase::WindowCamera},
        FollowCase{"NoSceneCamerasAtAllNorABody", 2000, false, false, false, FollowCase::WindowCamera}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, FollowsOnlyWhilePlaying) {
    AddBox(Vector3(6, 4, 0.5)).id = 7;
    TraceBodyId = 7;
    // The body exists and is traced, so only the missing playing flag keeps the target where it
    // was.
    Paint(false);
    ASSERT_FALSE(renderer.cameras.empty());
    EXPECT_EQ(renderer.cameras.front().target, g_wnd3D.camera.target);
}

TEST_F(PaintTest, FollowsABodyToItsStateAtTheLastComputedTime) {
    Body& box = AddBox(Vector3(0, 0, 0.5));
    box.SetInitialLinearVelocity(Vector3(10, 0, 0));
    box.linearVelocity = Vector3(10, 0, 0);
    box.id = 7;
    Finish(*sim);
    // The run reaches at least 0.1 s, so the animation time is the smaller of the two. At 10 m/s
    // the box is then near x = 0.5, while at the end of the run it would be near 1.
    sim->SetAnimationTime(0.05);
    TraceBodyId = 7;
    Paint(true);
    ASSERT_FALSE(renderer.cameras.empty());
    EXPECT_NEAR(renderer.cameras.front().target.x, 0.5, 0.02) << "min(time - step, animation time) = 0.05 s";
}

struct InsetCase {
    double windowHeight;
    bool software;
    double x, y, w, h;  // for a window 640 wide
};

class InsetPlacement : public ::testing::TestWithParam<InsetCase> {};

// The height is the larger of 100 and a quarter of the window, the width 1.333 times that, and the
// margin 5. For a height of 800 this gives 200 by 266.6 at x = 640 - 266.6 - 5 = 368.4. With the
// software renderer y is 5, otherwise 800 - 200 - 5 = 595. Heights of 300 and 100 give quarters of
// 75 and 25, so both are raised to 100.
TEST_P(InsetPlacement, IsAQuarterOfTheHeightAtLeastAHundredInTheRightCorner) {
    const InsetCase& c = GetParam();
    Viewport inset = Wnd3D::InsetViewport(Viewport(0, 0, 640, c.windowHeight, 0.001, 10000), c.software);
    EXPECT_NEAR(inset.x, c.x, 1e-9);
    EXPECT_NEAR(inset.y, c.y, 1e-9);
    EXPECT_NEAR(inset.width, c.w, 1e-9);
    EXPECT_NEAR(inset.height, c.h, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Windows, InsetPlacement,
                         ::testing::Values(InsetCase{300, true, 640 - 133.3 - 5, 5, 133.3, 100},
                                           InsetCase{800, true, 640 - 266.6 - 5, 5, 266.6, 200},
                                           InsetCase{800, false, 640 - 266.6 - 5, 800 - 200 - 5, 266.6, 200},
                                           InsetCase{100, true, 640 - 133.3 - 5, 5, 133.3, 100}));

TEST_F(PaintTest, TheSelectedSceneCameraGetsAnInsetFramedInTheSelectionColourThenTheFrameCameraReturns) {
    AddBox(Vector3(0, 0, 0.5));
    FillSlots();
    // FillSlots adds a single camera, and it has id 1. Selecting it turns its name into "cameras*"
    // in the trace.
    PlacedCamera* shown = static_cast<PlacedCamera*>(cameras->FindObject(1));
    shown->selected = 1;
    renderer.ClearRecords();
    Paint(false);
    // With one box there is one "line text" pair. The selected camera is drawn a second time after
    // the labels, and the inset repeats the scene without the scene cameras, so the camera looked
    // through is not drawn in its own picture.
    EXPECT_EQ(
        Trace(),
        "time camera begin grid F line scene B F cameras* F line B F line text cameras* signs F polys polys* "
        "F depth- roads polys* bmp* F depth+ points lines axes tracks texts "
        // the inset: flush, its camera, its frame, bodies, ground overlays and signs, helpers
        "F camera begin grid B F polys polys* signs F depth+ points lines axes tracks texts F frame "
        // the frame's camera again
        "camera end F");
    // The three cameras are the frame's, the inset's and the frame's again. The last is needed so
    // that whatever follows the inset is drawn with the main view.
    ASSERT_EQ(renderer.cameras.size(), 3u);
    const ViewCamera& inset = renderer.cameras[1];
    EXPECT_NEAR(inset.viewport.height, 100, 1e-9) << "a quarter of 240 is below 100";
    EXPECT_NEAR(inset.viewport.x, 320 - 133.3 - 5, 1e-9);
    // -30 is the y at which FillSlots places the camera, so the inset looks from there and not
    // from the window's eye.
    EXPECT_NEAR(inset.eye.y, -30, 1e-9);
    EXPECT_NEAR(inset.fov, kPi / 4, 1e-12);
    EXPECT_EQ(renderer.cameras[2].eye, g_wnd3D.camera.eye) << "the frame's camera again";
}

TEST_F(PaintTest, NoInsetWhilePlayingOrWithoutASelectedEnabledCamera) {
    AddBox(Vector3(0, 0, 0.5));
    FillSlots();
    PlacedCamera* camera = static_cast<PlacedCamera*>(cameras->FindObject(1));
    camera->selected = 1;
    // Selected but disabled: the first paint is not playing, so the disabled state is the only
    // thing that suppresses the inset.
    camera->enabled = 0;
    Paint(false);
    EXPECT_EQ(renderer.CountCalls("DrawViewportFrame"), 0);
    // Now the camera is selected and enabled, and only the playing flag suppresses it.
    camera->enabled = 1;
    renderer.ClearRecords();
    Paint(true);
    EXPECT_EQ(renderer.CountCalls("DrawViewportFrame"), 0);
}

// The caret: the renderer that measures every character 0.6 wide and 1 high in glyph units.
class MeasuringRenderer : public RecordingRenderer {
public:
    BoundingBox MeasureText3D(const Vector3& position, const Vector3&, double scale, const wchar_t* text,
                              bool, int count, Matrix4* placement, const wchar_t*, bool, bool) override {
        int n = int(std::wcslen(text));
        // A negative count measures the whole string, and one beyond its end is cut to its length.
        if (count >= 0 && count < n) n = count;
        // The rotation is left out of the placement, so text still advances along x at any angle.
        // The caret positions expected below rely on this.
        if (placement) *placement = Matrix4::Scale(scale, scale, scale) * Matrix4::Translation(position);
        // The box runs from 0 to 0.6 * n in x; no characters give a default box, with nothing to
        // advance by.
        return n ? BoundingBox(Vector3(0.3 * n, 0.5, 0), Vector3(0.6 * n, 1, 0)) : BoundingBox();
    }
    void DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color, double scale,
                    const wchar_t* text, bool force, const wchar_t*, bool, bool) override {
        // Kept here instead of in the call list, so these texts can be checked with their
        // arguments but are not counted as calls.
        texts.push_back({position, rotation, color, scale, text, force});
    }
    struct Text {
        Vector3 position, rotation;
        Vector4 color;
        double scale;
        // An own copy of the characters, so the record does not depend on the caller's buffer
        // after the call.
        std::wstring text;
        bool force;
    };
    std::vector<Text> texts;
};

TEST(TextCaretDrawing, StandsAfterTheCharactersBeforeTheCaretOrAtTheNewTextPosition) {
    MeasuringRenderer r;
    TextCaret caret;
    caret.active = true;
    caret.editing = true;
    caret.edited.position = Vector2(10, 20);
    caret.edited.angle = 0.5;
    caret.edited.size = 2;
    caret.edited.text = L"Hello";
    // Only "Hel" stands before the caret, which puts it at 10 + 3 * 0.6 * 2 = 13.6.
    caret.caretIndex = 3;
    caret.size = 0.7;
    DrawTextCaret(&r, caret);
    ASSERT_EQ(r.texts.size(), 1u);
    // Three characters of 0.6 glyph units at scale 2 from (10, 20).
    EXPECT_NEAR(r.texts[0].position.x, 10 + 3 * 0.6 * 2, 1e-9);
    EXPECT_NEAR(r.texts[0].position.y, 20, 1e-9);
    EXPECT_EQ(r.texts[0].text, L"_");
    EXPECT_EQ(r.texts[0].color, g_theme.GetSelectionColor());
    // The caret is drawn at its own size, 0.7, although its position was worked out with the
    // edited text's size of 2.
    EXPECT_DOUBLE_EQ(r.texts[0].scale, 0.7);
    EXPECT_DOUBLE_EQ(r.texts[0].rotation.z, 0.5);
    EXPECT_TRUE(r.texts[0].force);
    EXPECT_EQ(r.CountCalls("FlushDrawList"), 1);

    // The edited text keeps its values, so the second drawing also shows that they are ignored
    // when nothing is being edited: position and angle now come from the caret itself.
    caret.editing = false;
    caret.newTextPosition = Vector2(-4, 7);
    caret.angle = 1.25;
    r.texts.clear();
    DrawTextCaret(&r, caret);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_NEAR(r.texts[0].position.x, -4, 1e-9);
    EXPECT_NEAR(r.texts[0].position.y, 7, 1e-9);
    EXPECT_DOUBLE_EQ(r.texts[0].rotation.z, 1.25);
}

TEST_F(PaintTest, DrawsTheCaretAfterTheTextsWhileTheEditorIsActive) {
    FillSlots();
    g_textCaret.active = true;
    renderer.ClearRecords();
    Paint(false);
    std::string trace = Trace();
    // There are no boxes and hence no labels, so the "text" between the texts' flush and the end
    // of the frame is the caret.
    EXPECT_NE(trace.find("texts F text end"), std::string::npos) << trace;
}

}  // namespace
