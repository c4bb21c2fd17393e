// Picking and navigation of both views: ground points that invert the camera's projection, bodies hit
// where they are drawn, contact markers by the thirds and halves of the contact size, the followed body,
// zoom to extents, and scene objects picked through their kinds' pick operations.
#include "tests/views/PaintScenes.h"
#include "views/Picking.h"

namespace {

// A point that answers picks with fixed codes and records what it was asked.
class PickablePoint : public NamedMark, public PickableObject {
public:
    using NamedMark::NamedMark;
    // The answer encodes which option arrived: insert wins over caret (7 before 8), and 3 means
    // neither was set. Copying the arguments into asked first lets a test check that the view
    // passed on its own renderer, pixel and camera.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions& o) const override {
        asked = {renderer, x, y, camera.eye, o};
        return o.insert ? 7 : o.caret ? 8 : 3;
    }
    // Looks just at the left edge and the width, so a rectangle at x = 10 with width 5 overlaps
    // and one at x = 60 does not, whatever the other arguments are.
    bool TestOverlap(RefAPI*, double x, double, double w, double, const ViewCamera&) const override {
        return x < 50 && w > 0;
    }
    struct Asked {
        RefAPI* renderer;
        double x, y;
        Vector3 eye;
        PickOptions options;
    };
    // Mutable because HitTest is const; it keeps the latest question only, so a test reads it
    // before the next pick.
    mutable Asked asked{};
};

class PickablePointManager : public SceneManager<PickablePoint> {
public:
    explicit PickablePointManager(Simulation* s) : SceneManager(s, L"PickablePointManager") {}
    PickablePoint* Add(std::vector<std::string>* trace) { return AddObject(L"Add", trace, std::string("p")); }
};

// Fixture that gives the top view a known camera on top of what PaintTest prepares. The views are
// globals, so a camera changed here would carry over into later tests if TearDown did not reset
// it.
class Picking : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        g_wndXY.camera.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
        // Looks straight down from 30 m with +y up on the screen. The axis passes through (2, 1,
        // 0), so that point lands in the middle of the 320 x 240 viewport, at pixel (160, 120).
        g_wndXY.camera.SetEyeTargetUp(Vector3(2, 1, 30), Vector3(2, 1, 0), Vector3(0, 1, 0));
    }
    void TearDown() override {
        g_wndXY.camera.Reset();
        PaintTest::TearDown();
    }
    // Projects a world point to window pixels by the camera's own transform, including the
    // division by w. The point has to lie in front of the camera: w must not be zero.
    static Vector2 PixelOf(const ViewCamera& camera, const Vector3& p) {
        const Vector4 h = Matrix4::Transform(p, camera.GetWindowTransform());
        return Vector2(h.x / h.w, h.y / h.w);
    }
};

struct GroundCase {
    const char* name;
    int view;  // 1 the top view, 0 the 3D view
    int mode;
    double z;
};

// Round trip: a known ground point is projected to a pixel, and GetPtAtPlaneXY has to lead back
// from that pixel to the same x and y.
class GroundPoints : public Picking, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundPoints, InvertTheProjectionOfEachGroundPoint) {
    const GroundCase& c = GetParam();
    WndHandling& view = SelectWindow(c.view);
    for (Vector3 p : {Vector3(0, 0, c.z), Vector3(2, 1, c.z), Vector3(-3, 4, c.z), Vector3(6, -2.5, c.z)}) {
        // The top view answers on z = 0 whatever height it is given, so its pixel has to be
        // computed there. With c.z = 5 the point (6, -2.5) is still projected from (6, -2.5, 0).
        const Vector3 ground(p.x, p.y, c.view == 1 ? 0 : c.z);
        const Vector2 pixel = PixelOf(view.camera, ground);
        // Start values far from every expected point, so an output that was left unwritten fails
        // the comparison.
        double x = 1e9, y = 1e9;
        ASSERT_TRUE(view.GetPtAtPlaneXY(pixel.x, pixel.y, &x, &y, c.mode, c.z)) << p.x << ", " << p.y;
        EXPECT_NEAR(x, p.x, 1e-6);
        EXPECT_NEAR(y, p.y, 1e-6);
    }
    EXPECT_TRUE(view.GetPtAtPlaneXY(100, 100, nullptr, nullptr, c.mode, c.z)) << "null outputs are skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Views, GroundPoints,
    ::testing::Values(GroundCase{"TopViewIgnoresModeAndHeight", 1, 0, 5}, GroundCase{"TopViewPlane", 1, 2, -3},
                      GroundCase{"ThreeDPlaneAtHeight", 0, 1, 1.5}, GroundCase{"ThreeDGround", 0, 1, 0},
                      GroundCase{"ThreeDModeZeroOnTheBarePlane", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Picking, ThreeDModeZeroHitsAFixedBodyWhereThePlaneWouldBeFarther) {
    // Centred at z = 1 with a height of 2, the block has its top face at z = 2, the height of the
    // point aimed at below.
    Body& block = AddBox(Vector3(0, 0, 1), {4, 4, 2});
    block.flags |= kBodyFixed;
    const Vector3 top(0.5, -0.5, 2);
    const Vector2 pixel = PixelOf(g_wnd3D.camera, top);
    double x = 0, y = 0;
    ASSERT_TRUE(g_wnd3D.GetPtAtPlaneXY(pixel.x, pixel.y, &x, &y, 0, 0));
    EXPECT_NEAR(x, top.x, 1e-6);
    EXPECT_NEAR(y, top.y, 1e-6);
    // Mode 1 with the same pixel passes through the block to z = 0. The viewing ray is slanted, so
    // it comes down more than a metre away from the point on the top.
    ASSERT_TRUE(g_wnd3D.GetPtAtPlaneXY(pixel.x, pixel.y, &x, &y, 1, 0));
    EXPECT_GT(std::hypot(x - top.x, y - top.y), 1) << "the plane z = 0 lies behind the block's top";
}

TEST_F(Picking, ARayAboveTheHorizonFindsNoPoint) {
    // Eye and target share z = 2, so the view is level. Pixel row 20 looks upwards and its ray
    // never meets z = 0, while row 230 looks down and does.
    g_wnd3D.camera.SetEyeTargetUp(Vector3(0, -20, 2), Vector3(0, 0, 2), Vector3(0, 0, 1));
    double x = 7, y = 7;
    EXPECT_FALSE(g_wnd3D.GetPtAtPlaneXY(160, 20, &x, &y, 1, 0));
    EXPECT_EQ(x, 7) << "outputs untouched";
    EXPECT_TRUE(g_wnd3D.GetPtAtPlaneXY(160, 230, &x, &y, 1, 0)) << "below the horizon the ground is hit";
    g_simulation = nullptr;
    EXPECT_FALSE(g_wnd3D.GetPtAtPlaneXY(160, 230, &x, &y, 1, 0)) << "no simulation";
    EXPECT_FALSE(g_wndXY.GetPtAtPlaneXY(160, 120, &x, &y, 0, 0));
}

TEST_F(Picking, HitBodyFindsABodyAtItsDrawnPixelInBothViews) {
    Body& box = AddBox(Vector3(3, 0, 0.5));
    for (int which : {0, 1}) {
        WndHandling& view = SelectWindow(which);
        // The top view's pixel is taken from z = 0 and the 3D view's from the box centre at z =
        // 0.5; both fall inside the drawn box.
        const Vector2 at = PixelOf(view.camera, Vector3(3, 0, which == 1 ? 0 : 0.5));
        const Vector2 away = PixelOf(view.camera, Vector3(-6, 5, 0));
        EXPECT_GE(view.HitBody(at.x, at.y, box.id), 0) << "view " << which;
        EXPECT_EQ(view.HitBody(away.x, away.y, box.id), -1) << "view " << which;
        EXPECT_EQ(view.HitBody(at.x, at.y, 4242), -1) << "no such body";
    }
}

TEST_F(Picking, NearestKeyOfAMissingBodyIsTheKeyBelowEveryRecordedOne) {
    for (int which : {0, 1}) {
        // A start value that shows whether kind was written at all.
        int kind = 9;
        // sim_GetNumKeysKinematics() is trunc(minimum time / step) - 1, -1 without a pre-phase.
        EXPECT_EQ(SelectWindow(which).NearestKey(160, 120, &kind, 4242, false), -2) << "view " << which;
        EXPECT_EQ(kind, 9) << "untouched: no body was asked";
    }
    g_simulation = nullptr;
    EXPECT_EQ(g_wnd3D.NearestKey(160, 120, nullptr, 1, false), -1) << "no simulation";
}

TEST_F(Picking, HitCollisionIsZeroWithinAThirdOfTheContactSizeOneWithinAHalfElseMinusOne) {
    Body& a = AddBox(Vector3(-1, 0, 0.5));
    Body& b = AddBox(Vector3(1, 0, 0.5));
    EEScontact c(&a, &b, 0.05, 0.04, 0);
    c.position = Vector3(2, 1, 0);
    ASSERT_TRUE(sim->Contacts().AppendDetected(c));
    // The id is taken from the stored contact rather than from the local c, because the lookup by
    // the views goes through the simulation's list.
    const int64_t id = sim->GetContactId(sim->Contacts().Detected()[0]);
    // HitCollision takes the 64-bit id as two 32-bit halves. Going through uint64_t first keeps
    // the shift free of sign extension should the id be negative.
    const uint32_t low = uint32_t(uint64_t(id)), high = uint32_t(uint64_t(id) >> 32);
    g_theme.SetContactSize(6);  // a third 2 m, a half 3 m
    struct Case {
        double dx;
        int expected;
    };
    // The distances straddle both limits: 1.9 and 2.1 lie around the third at 2 m, 2.9 and 3.1
    // around the half at 3 m. For dx = 2.1 the pixel is that of x = 4.1, past the third but within
    // the half, hence 1.
    for (Case k : {Case{0, 0}, Case{1.9, 0}, Case{2.1, 1}, Case{2.9, 1}, Case{3.1, -1}, Case{8, -1}}) {
        const Vector2 at = PixelOf(g_wndXY.camera, Vector3(2 + k.dx, 1, 0));
        EXPECT_EQ(g_wndXY.HitCollision(at.x, at.y, low, high), k.expected) << k.dx << " m from the point";
    }
    const Vector2 at = PixelOf(g_wndXY.camera, Vector3(2, 1, 0));
    EXPECT_EQ(g_wndXY.HitCollision(at.x, at.y, low + 1, high), -1) << "no such contact";
    const Vector2 at3D = PixelOf(g_wnd3D.camera, Vector3(2, 1, 0));
    EXPECT_EQ(g_wnd3D.HitCollision(at3D.x, at3D.y, low, high), 0) << "the marker faces the viewer in 3D";
    int64_t found = 5;
    // Return value and output must agree: a negative key goes with found = -1. The start value 5
    // exposes a negative return that leaves found unwritten.
    EXPECT_EQ(g_wndXY.NearestCollisionKey(160, 120, false, &found) < 0, found == -1);
}

// Ids in this range can also mean a scene camera. While the scene has none, 1005 has to be taken
// as the body with that id.
TEST_F(Picking, SetTraceBody1005FollowsBody1005WithoutSceneCamera5) {
    Body& box = AddBox(Vector3(7, -3, 0.5));
    box.id = 1005;
    g_wnd3D.SetTraceBody(1005);
    EXPECT_EQ(TraceBodyId, 1005);
    // Set through the 3D view and read through the top view: the followed id is shared by both.
    EXPECT_EQ(g_wndXY.GetTraceBody(), 1005);
    sim->SetAnimationTime(0);
    // The followed body takes effect when painting, so the check reads the target of the first
    // camera the renderer received.
    g_wnd3D.OnPaint(window.Handle(), 0, 0, true, nullptr, 0, 0, 0, 0, false);
    ASSERT_FALSE(renderer.cameras.empty());
    EXPECT_NEAR(Vector3::Distance(renderer.cameras[0].target, Vector3(7, -3, 0.5)), 0, 1e-9);
    g_wnd3D.SetTraceBody(77);
    EXPECT_EQ(TraceBodyId, 77) << "stored without a test";
    EXPECT_EQ(g_wnd3D.GetTraceBody(), -1) << "but reported only for something that exists";
    FillSlots();
    g_wnd3D.SetTraceBody(2000);
    EXPECT_EQ(g_wnd3D.GetTraceBody(), 2000) << "the film camera once there are scene cameras";
}

TEST_F(Picking, ZoomExtentsOfAnEmptySceneLeavesTheCameraAndOfABodyMovesIt) {
    const Vector3 eye = g_wnd3D.camera.eye, target = g_wnd3D.camera.target;
    g_wnd3D.CameraZoomExtents(false);
    g_wnd3D.CameraZoomExtents(true);
    EXPECT_EQ(g_wnd3D.camera.eye, eye);
    EXPECT_EQ(g_wnd3D.camera.target, target);
    AddBox(Vector3(40, 40, 0.5));
    g_wnd3D.CameraZoomExtents(true);  // nothing selected: every body counts
    EXPECT_NE(g_wnd3D.camera.eye, eye);
}

TEST_F(Picking, NavigationReachesTheCamera) {
    const Vector3 eye = g_wndXY.camera.eye;
    g_wndXY.CameraScale(2);
    // The factor scales the distance to the target: 30 m above z = 0 becomes 60 m.
    EXPECT_NEAR(g_wndXY.camera.eye.z, 60, 1e-6);
    g_wndXY.CameraMove(160, 120, 10, 0, false);
    EXPECT_NE(g_wndXY.camera.eye.x, eye.x);
    g_wndXY.CameraReset();
    // The reset leads to the view's default pose, not to the one chosen in SetUp.
    EXPECT_EQ(g_wndXY.camera.eye, Vector3(0, 0, 15));
}

TEST_F(Picking, SceneObjectsArePickedThroughTheirKindsPickOperations) {
    auto* points = new PickablePointManager(sim.Get());
    sim->Scene().points = points;
    auto* tracks = new PickablePointManager(sim.Get());
    sim->Scene().tracks = tracks;
    auto* texts = new PickablePointManager(sim.Get());
    sim->Scene().texts = texts;
    // Each manager numbers its own objects, so the point, the track and the text all answer to id
    // 1 below without clashing.
    PickablePoint* p = points->Add(&renderer.calls);
    tracks->Add(&renderer.calls);
    texts->Add(&renderer.calls);
    EXPECT_EQ(g_wnd3D.HitHPoint(12, 34, p->id), 3);
    EXPECT_EQ(p->asked.renderer, &renderer);
    EXPECT_EQ(p->asked.x, 12);
    EXPECT_EQ(p->asked.eye, g_wnd3D.camera.eye) << "the window's camera";
    EXPECT_EQ(g_wndXY.HitHPoint(12, 34, p->id), 3);
    EXPECT_EQ(p->asked.eye, g_wndXY.camera.eye);
    // The last argument of HitHTrack arrives as the insert option, that of HitHText as the caret
    // option; the codes 7 and 8 tell them apart.
    EXPECT_EQ(g_wnd3D.HitHTrack(1, 1, 1, true), 7) << "the insert index";
    EXPECT_EQ(g_wnd3D.HitHTrack(1, 1, 1, false), 3);
    EXPECT_EQ(g_wnd3D.HitHText(1, 1, 1, true), 8) << "with the caret";
    EXPECT_TRUE(g_wnd3D.TestOverlapHPoint(10, 10, 5, 5, 1));
    EXPECT_FALSE(g_wnd3D.TestOverlapHPoint(60, 10, 5, 5, 1));
    EXPECT_EQ(g_wnd3D.HitHPoint(1, 1, 99), -1) << "no such object";
    EXPECT_FALSE(g_wnd3D.TestOverlapHPoint(10, 10, 5, 5, 99));
    // An empty manager slot gives the same answer as an unknown id: -1 for a hit test, false for
    // an overlap.
    EXPECT_EQ(g_wnd3D.HitRoad(1, 1, 1), -1) << "no road manager";
    EXPECT_FALSE(g_wnd3D.TestOverlapPoly(10, 10, 5, 5, 1));
    FillSlots();  // marks that cannot be picked
    EXPECT_EQ(g_wnd3D.HitRoad(1, 1, 1), -1);
    EXPECT_FALSE(g_wnd3D.TestOverlapHSign(10, 10, 5, 5, 1));
    g_simulation = nullptr;
    EXPECT_EQ(g_wnd3D.HitHPoint(12, 34, 1), -1) << "no simulation";
}

}  // namespace
