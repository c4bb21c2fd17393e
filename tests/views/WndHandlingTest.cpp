// View windows: destruction of the top view, the six buffers, the log file, the selector rule, resizing,
// the display toggles, the grid size, the default font, the purge of a new simulation and the slot order.
#include "tests/views/PluginCases.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "geometry/VectorMath.h"
#include "platform/Files.h"
#include "simulation/Simulation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualSlots.h"
#include "views/PathBuffers.h"
#include "views/ScreenPoints.h"

namespace {

// The six screen-point and path buffers' capacities.
std::vector<int> BufferCapacities() {
    // Capacity is read and not Count, so memory still held by a buffer without elements shows up
    // as well.
    return {g_screenPoints.points.Capacity(),          g_screenPoints.lineVertices.Capacity(),
            g_screenPoints.projectedPoints.Capacity(), g_screenPoints.projectedLineEnds.Capacity(),
            g_pathBuffers.workingPath.Capacity(),      g_pathBuffers.keptPath.Capacity()};
}

using TopViewDestroy = PluginHostTest;

// Both views are created but only the top view is destroyed, so that one call has to end both
// renderers. The counts of 1 rule out a second Shutdown, and the IsMapped checks show that the
// libraries have left the process and not just that the pointers were cleared.
TEST_F(TopViewDestroy, ShutsEachRendererDownOnceAndUnloadsBoth) {
    UseCase("pelgrom-ready");
    g_wnd3D.Create(W3D());
    g_wndXY.Create(WXY());
    g_wndXY.Destroy(WXY());
    EXPECT_EQ(pelwick.CountCalls("Shutdown"), 1);
    EXPECT_EQ(pelgrom.CountCalls("Shutdown"), 1);
    EXPECT_EQ(g_swRendererModule.module, nullptr);
    EXPECT_EQ(g_glRendererModule.module, nullptr);
    EXPECT_EQ(g_swRendererModule.api, nullptr);
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_FALSE(IsMapped(ResolvedPlugin("pelgrom-ready", "libpelwick.so")));
    EXPECT_FALSE(IsMapped(ResolvedPlugin("pelgrom-ready", "libpelgrom.so")));
}

// Here the one loaded renderer is also the current one, so a destroy that shut down both without
// comparing them would give a count of 2.
TEST_F(TopViewDestroy, ShutsPelwickDownOnceWhenItIsTheCurrentRenderer) {
    UseCase("pelwick-only");
    g_wndXY.Create(WXY());
    g_wndXY.Destroy(WXY());
    EXPECT_EQ(pelwick.CountCalls("Shutdown"), 1);
    EXPECT_EQ(g_renderer, nullptr);
}

// The call goes through the WndHandling reference that SelectWindow(0) returns, so virtual
// dispatch has to pick the 3D view's Destroy. The renderers serve both windows and must stay ready
// for the top view.
TEST_F(TopViewDestroy, OfThe3DViewChangesNothing) {
    UseCase("pelgrom-ready");
    g_wnd3D.Create(W3D());
    SelectWindow(0).Destroy(W3D());
    EXPECT_EQ(pelwick.CountCalls("Shutdown") + pelgrom.CountCalls("Shutdown"), 0);
    EXPECT_TRUE(IsRendererReady(g_renderer));
}

// Create promises a minimum, so a buffer may hold more than 100, while after Destroy the capacity
// must be exactly 0.
TEST_F(TopViewDestroy, ReservesAHundredElementsInEveryBufferOnCreateAndFreesThemAfter) {
    UseCase("pelwick-only");
    g_wndXY.Create(WXY());
    for (int capacity : BufferCapacities()) EXPECT_GE(capacity, 100);
    g_wndXY.Destroy(WXY());
    for (int capacity : BufferCapacities()) EXPECT_EQ(capacity, 0);
    EXPECT_EQ(g_screenPoints.points.Count(), 0);
}

TEST_F(TopViewDestroy, KeepsTheElementsOfALargerBufferOnCreate) {
    UseCase("pelwick-only");
    // The buffer is enlarged before Create, and index 149 lies past the 100 elements that Create
    // reserves. A create that set the size to 100 instead of only reserving would lose this
    // element.
    ASSERT_TRUE(g_screenPoints.points.SetSize(150));
    g_screenPoints.points[149] = Vector3(1, 2, 3);
    g_wndXY.Create(WXY());
    EXPECT_EQ(g_screenPoints.points.Count(), 150);
    EXPECT_EQ(g_screenPoints.points[149], Vector3(1, 2, 3));
    g_wndXY.Destroy(WXY());
    EXPECT_EQ(g_screenPoints.points.Capacity(), 0);
}

// Runs in a copy of this program in a folder of its own, started by the test below.
TEST_F(TopViewDestroy, InAChildWritesTheLog) {
    // The variable is set only by the parent test, so an ordinary run of all tests skips this one.
    if (!std::getenv("NX_LOG_CHILD")) GTEST_SKIP() << "runs only inside the child process of the log test";
    UseCase("empty");
    g_wndXY.Create(WXY());
    Log(L"... marker of the log file test %d", 4711);
    g_wndXY.Destroy(WXY());
    EXPECT_TRUE(KeptLogLines().empty()) << "the kept lines went to the file";
}

// The log is expected beside the running program, so the program is copied into a fresh folder and
// the copy runs just the child test there. This keeps the file apart from other runs and lets the
// whole log be read after the child has ended.
TEST(TopViewLog, IsWrittenBesideTheProgramWithItsDateHeader) {
    std::filesystem::path folder = FreshTemporaryFolder("log");
    std::filesystem::path program = folder / CurrentProgram().filename();
    std::filesystem::copy_file(CurrentProgram(), program);
    int exit = RunTestsInChild(program, "TopViewDestroy.InAChildWritesTheLog", folder, {"NX_LOG_CHILD=1"});
    std::ifstream file(folder / "nadrix.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The folder goes before the first check, because a failing ASSERT_GE returns from the test at
    // once and would leave it behind.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(exit, 0);
    // Four lines are the three of the header and at least one entry. It is an ASSERT because the
    // checks below index lines[0] to lines[2].
    ASSERT_GE(lines.size(), 4u) << "nadrix.log beside the program";
    EXPECT_EQ(lines[0], "----------------");
    // With a start position of 0, rfind can match only at the beginning of the line, so this is a
    // test for the prefix.
    EXPECT_EQ(lines[1].rfind("date: ", 0), 0u);
    EXPECT_EQ(lines[2], "----------------");
    // Both texts must occur exactly once: 0 would mean that a line was lost on its way to the
    // file, 2 that it was written twice.
    int markers = 0, missing = 0;
    for (const std::string& line : lines) {
        if (line.find("marker of the log file test 4711") != std::string::npos) ++markers;
        if (line.find("... DLL loading failed: pelgrom.dll") != std::string::npos) ++missing;
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(missing, 1);
}

// The top view shuts the renderer down and the 3D view starts it again, so either window's Create
// can do the work. The Init count of 2 is one for each Create.
TEST_F(TopViewDestroy, ANewCreateBringsTheRendererBack) {
    UseCase("pelwick-only");
    g_wndXY.Create(WXY());
    g_wndXY.Destroy(WXY());
    EXPECT_FALSE(IsRendererReady(g_renderer));
    g_wnd3D.Create(W3D());
    EXPECT_TRUE(IsRendererReady(g_renderer));
    EXPECT_EQ(pelwick.CountCalls("Init"), 2);
}

TEST(SelectWindow, OneIsTheTopViewAndEveryOtherValueThe3DView) {
    // The cast turns the derived pointer into a base pointer, so both sides of the comparison have
    // the same type.
    EXPECT_EQ(&SelectWindow(1), static_cast<WndHandling*>(&g_wndXY));
    for (int which : {0, 2, -1, 1000}) EXPECT_EQ(&SelectWindow(which), static_cast<WndHandling*>(&g_wnd3D)) << which;
    EXPECT_EQ(g_wndXY.camera.mode, ViewCamera::kModeTopView);
    EXPECT_EQ(g_wnd3D.camera.mode, ViewCamera::kMode3D);
}

using ViewSize = PluginHostTest;

// Neither a plug-in case nor Create comes first, so OnSize has to return before it touches the
// camera or queues a paint.
TEST_F(ViewSize, BeforeCreateOnSizeDoesNothing) {
    Viewport before = g_wnd3D.camera.viewport;
    g_wnd3D.OnSize(W3D());
    EXPECT_EQ(g_wnd3D.camera.viewport.width, before.width);
    EXPECT_EQ(g_wnd3D.camera.viewport.height, before.height);
    EXPECT_FALSE(window3D.IsPaintQueued());
}

TEST_F(ViewSize, CreateFitsTheViewportAndOnSizeFollowsTheClientWithSixtyDegrees) {
    UseCase("pelwick-only");
    g_wnd3D.Create(W3D());
    // This is a reference into the camera, so the checks after OnSize read the new values without
    // fetching the viewport again.
    const Viewport& v = g_wnd3D.camera.viewport;
    EXPECT_EQ(v.width, 640);
    EXPECT_EQ(v.height, 480);
    EXPECT_FALSE(window3D.IsPaintQueued()) << "creating queues no paint";

    // A 10 by 10 viewport and an angle of 0.5 are put in first, so the checks below pass only if
    // OnSize replaces both.
    g_wnd3D.camera.SetViewport(Viewport(0, 0, 10, 10, 1, 2), 0.5);
    window3D.Resize(800, 600);
    g_wnd3D.OnSize(W3D());
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.width, 800);
    EXPECT_EQ(v.height, 600);
    EXPECT_DOUBLE_EQ(v.near, 0.001);
    // The viewport keeps the near distance and a depth, so the far distance is their sum: 0.001 +
    // 9999.999 = 10000.
    EXPECT_DOUBLE_EQ(v.near + v.depth, 10000);
    EXPECT_DOUBLE_EQ(g_wnd3D.camera.fov, kPi / 3);
    EXPECT_TRUE(window3D.IsPaintQueued());
}

// Ties one view operation to the flag it flips and to the renderer call that must follow. The
// pointers to members let one test body run for each toggle and on either window.
struct ToggleCase {
    const char* name;
    void (WndHandling::*turn)(NxWindow*);
    bool RenderState::*toggle;
    const char* rendererCall;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ToggleCase& c) {
    return out << c.name;
}
// The plain TEST_F cases below share this fixture, but they must not call GetParam(), which is
// valid only in a TEST_P.
class ViewToggles : public PluginHostTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ViewToggles, BeforeAViewLeaveTheToggleAlone) {
    const ToggleCase& c = GetParam();
    bool before = g_renderState.*c.toggle;
    (g_wnd3D.*c.turn)(W3D());
    EXPECT_EQ(g_renderState.*c.toggle, before);
    EXPECT_FALSE(window3D.IsPaintQueued());
}

// The 3D view is created but the top view is turned: the flag is shared by both views, while the
// paint is queued on the window passed in. Comparing with the value before keeps the test
// independent of the flag's default, and the second turn must bring that value back.
TEST_P(ViewToggles, AfterAViewFlipReachTheRendererAndQueueAPaint) {
    const ToggleCase& c = GetParam();
    UseCase("pelgrom-ready");
    g_wnd3D.Create(W3D());
    bool before = g_renderState.*c.toggle;
    (g_wndXY.*c.turn)(WXY());
    EXPECT_EQ(g_renderState.*c.toggle, !before);
    EXPECT_EQ(pelgrom.CountCalls(c.rendererCall), 1) << "the current renderer takes the new value";
    EXPECT_EQ(pelwick.CountCalls(c.rendererCall), 0);
    EXPECT_TRUE(windowXY.IsPaintQueued());
    (g_wndXY.*c.turn)(WXY());
    EXPECT_EQ(g_renderState.*c.toggle, before);
}
INSTANTIATE_TEST_SUITE_P(
    Toggles, ViewToggles,
    ::testing::Values(ToggleCase{"contours", &WndHandling::TurnContours, &RenderState::contours, "SetContours"},
                      ToggleCase{"edges", &WndHandling::TurnEdges, &RenderState::edges, "SetShowAllEdges"},
                      ToggleCase{"shadows", &WndHandling::TurnShadows, &RenderState::shadows, "SetShadows"},
                      ToggleCase{"text", &WndHandling::TurnText, &RenderState::text, "SetTextAlways"}));

// One flip must leave text off and all edges on in the renderer. Passing the values from before
// the flip would give the opposite of each.
TEST_F(ViewToggles, TheTextToggleReachesTheRendererAsItsNewValue) {
    UseCase("pelwick-only");
    g_wnd3D.Create(W3D());
    g_wnd3D.TurnText(W3D());
    EXPECT_FALSE(pelwick.textAlways);
    g_wnd3D.TurnEdges(W3D());
    EXPECT_TRUE(pelwick.showAllEdges);
}

// The first Invert runs without a renderer and must not queue a paint. The count of 1 at the end
// belongs to the second call alone.
TEST_F(ViewToggles, InvertReachesAReadyRendererAndQueuesAPaint) {
    g_wnd3D.Invert(W3D());
    EXPECT_FALSE(window3D.IsPaintQueued());
    UseCase("pelwick-only");
    g_wnd3D.Create(W3D());
    g_wnd3D.Invert(W3D());
    EXPECT_EQ(pelwick.CountCalls("Invert"), 1);
    EXPECT_TRUE(window3D.IsPaintQueued());
}

// The fallback 1.0 and the recording renderer's 0.0 differ, so the result tells which of the two
// answered.
TEST_F(ViewToggles, TheGridSizeIsOneWithoutARendererAndTheRenderersOtherwise) {
    EXPECT_EQ(g_wnd3D.GetGridSize(), 1.0);
    UseCase("pelwick-only");
    g_wnd3D.Create(W3D());
    EXPECT_EQ(g_wnd3D.GetGridSize(), 0.0) << "the recording renderer's spacing before any grid";
    EXPECT_EQ(pelwick.CountCalls("GetGridSize"), 1);
}

struct FontCase {
    const char* folder;
    int pelwickCalls, pelgromCalls;
};
class DefaultFont : public PluginHostTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(DefaultFont, ReachesPelwickAndTheCurrentRendererOnlyWhenThatIsAnother) {
    UseCase(GetParam().folder);
    g_wnd3D.Create(W3D());
    g_wndXY.SetDefaultFont(L"DejaVu Sans", true, false);
    EXPECT_EQ(pelwick.CountCalls("SelectFont"), GetParam().pelwickCalls);
    EXPECT_EQ(pelgrom.CountCalls("SelectFont"), GetParam().pelgromCalls);
}
// With "pelwick-only" pelwick is also the current renderer and must get the font once, not twice.
// With "pelgrom-ready" both get it, with "pelgrom-alone" only the current one, and with "empty"
// the call has to pass without any renderer.
INSTANTIATE_TEST_SUITE_P(Plugins, DefaultFont,
                         ::testing::Values(FontCase{"pelwick-only", 1, 0}, FontCase{"pelgrom-ready", 1, 1},
                                           FontCase{"pelgrom-alone", 0, 1}, FontCase{"empty", 0, 0}));

TEST(NewSimulation, PurgesTheImagesOfAReadyCurrentRendererOnly) {
    RecordingRenderer recording;
    g_renderer = &recording;
    NewSimulation();
    EXPECT_EQ(recording.CountCalls("PurgeImages"), 0) << "not ready";
    recording.ready = true;
    NewSimulation();
    EXPECT_EQ(recording.CountCalls("PurgeImages"), 1);
    // The pointer is cleared before the local renderer goes out of scope, and the next call shows
    // that a null renderer is accepted.
    g_renderer = nullptr;
    NewSimulation();
    g_simulation.Release();
}

// A virtual function added by a derived class takes the first slot after the inherited ones, so
// the slot of Extra equals the number of slots in WndHandling.
struct OneMore : WndHandling {
    virtual void Extra();
};

// Under the Itanium C++ ABI a virtual destructor takes two slots, which would shift each operation
// declared after it.
static_assert(!std::has_virtual_destructor_v<WndHandling>, "a destructor would take slots of its own");

TEST(WndHandlingLayout, OperationsStandInTheirFixedSlots) {
    // The order of this list is the rule under test: entry i must stand in slot i. A new virtual
    // function declared before OnPaint, for example, would move OnPaint from 3 to 4 and break
    // callers built against the old order.
    const std::ptrdiff_t slots[] = {
        SlotOf(&WndHandling::InitRenderer),      SlotOf(&WndHandling::Create),
        SlotOf(&WndHandling::Destroy),           SlotOf(&WndHandling::OnPaint),
        SlotOf(&WndHandling::OnSize),            SlotOf(&WndHandling::CameraMove),
        SlotOf(&WndHandling::CameraRotate),      SlotOf(&WndHandling::CameraZoom),
        SlotOf(&WndHandling::CameraZoomWindow),  SlotOf(&WndHandling::CameraZoomExtents),
        SlotOf(&WndHandling::CameraScale),       SlotOf(&WndHandling::HitBody),
        SlotOf(&WndHandling::NearestKey),        SlotOf(&WndHandling::HitCollision),
        SlotOf(&WndHandling::NearestCollisionKey), SlotOf(&WndHandling::GetPtAtPlaneXY),
        SlotOf(&WndHandling::Invert),            SlotOf(&WndHandling::TurnContours),
        SlotOf(&WndHandling::TurnEdges),         SlotOf(&WndHandling::TurnShadows),
        SlotOf(&WndHandling::TurnText),          SlotOf(&WndHandling::GetGridSize),
        SlotOf(&WndHandling::CameraReset),       SlotOf(&WndHandling::SetCamera),
        SlotOf(&WndHandling::GetCamera),         SlotOf(&WndHandling::HitRoad),
        SlotOf(&WndHandling::HitPoly),           SlotOf(&WndHandling::HitBmpPlane),
        SlotOf(&WndHandling::HitHPoint),         SlotOf(&WndHandling::HitHLine),
        SlotOf(&WndHandling::HitHAxes),          SlotOf(&WndHandling::HitHSign),
        SlotOf(&WndHandling::HitHTrack),         SlotOf(&WndHandling::HitHText),
        SlotOf(&WndHandling::HitHCamera),        SlotOf(&WndHandling::TestOverlapPoly),
        SlotOf(&WndHandling::TestOverlapHPoint), SlotOf(&WndHandling::TestOverlapHLine),
        SlotOf(&WndHandling::TestOverlapHAxes),  SlotOf(&WndHandling::TestOverlapHTrack),
        SlotOf(&WndHandling::TestOverlapHText),  SlotOf(&WndHandling::TestOverlapHSign),
        SlotOf(&WndHandling::SetTraceBody),      SlotOf(&WndHandling::GetTraceBody),
        SlotOf(&WndHandling::SetDefaultFont),
    };
    ASSERT_EQ(std::size(slots), 45u);
    for (std::ptrdiff_t i = 0; i < 45; ++i) EXPECT_EQ(slots[i], i) << "operation " << i;
    // The listed operations fill slots 0 to 44, so Extra must land on 45. An operation appended to
    // the class but not to the list would push it to 46.
    EXPECT_EQ(SlotOf(&OneMore::Extra), 45) << "exactly 45 slots";
}

}  // namespace
