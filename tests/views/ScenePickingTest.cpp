// Picks of the scene kinds through the top view's window operations, the ones the wnd_ exports call:
// each kind placed at a known ground point answers its own hit code at the pixel the camera shows that
// point at, misses far away, is found by a drag rectangle around it, and a removed id or an empty
// manager answers -1 and false.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "geometry/VectorMath.h"
#include "scene/BmpPlaneManager.h"
#include "scene/HAxesManager.h"
#include "scene/HCameraManager.h"
#include "scene/HLineManager.h"
#include "scene/HPointManager.h"
#include "scene/HSignManager.h"
#include "scene/HTextManager.h"
#include "scene/HTrackManager.h"
#include "scene/PolyManager.h"
#include "scene/RoadManager.h"
#include "simulation/Simulation.h"
#include "tests/support/MeasuringRenderer.h"
#include "views/RendererModule.h"
#include "views/SelectWindow.h"
#include "views/Theme.h"
#include "views/ViewState.h"

namespace {

const Vector2 kAt(5, -3);     // where every object stands
const Vector2 kFar(-12, 10);  // well away from all of them, still in the window

SceneManagers& Scene() {
    return g_simulation->Scene();
}
template <class Manager>
Manager& ManagerOf(const RefPtr<SceneManagerBase>& slot) {
    return *static_cast<Manager*>(slot.Get());
}

struct ScenePickCase {
    const char* name;
    std::function<SceneManagerBase*()> manager;
    std::function<int()> add;  // places the object about kAt; its id
    std::function<int(WndHandling&, double, double, int)> hit;
    std::function<bool(WndHandling&, double, double, double, double, int)> overlap;  // null: no such pick
    Vector2 pickAt;        // ground point of the hit pixel
    int expected;          // the kind's hit code there
    int farExpected = -1;  // its answer at kFar
};
std::ostream& operator<<(std::ostream& out, const ScenePickCase& c) {
    return out << c.name;
}

class ScenePicks : public ::testing::TestWithParam<ScenePickCase> {
protected:
    void SetUp() override {
        g_theme = Theme();
        renderer.ready = true;
        g_renderer = &renderer;
        NewSimulation();
        // About 6.9 pixels a metre: the 3-pixel handle radius is under half a metre on the ground.
        view.camera.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
        view.camera.SetEyeTargetUp(Vector3(2, 1, 30), Vector3(2, 1, 0), Vector3(0, 1, 0));
    }
    void TearDown() override {
        g_simulation = nullptr;
        g_renderer = nullptr;
        view.camera.Reset();
        g_theme = Theme();
    }
    Vector2 PixelOf(const Vector2& ground) const {
        const Vector4 h =
            Matrix4::Transform(Vector3(ground.x, ground.y, 0), view.camera.GetWindowTransform());
        return Vector2(h.x / h.w, h.y / h.w);
    }

    MeasuringRenderer renderer;
    WndHandling& view = SelectWindow(1);
};

TEST_P(ScenePicks, HitAtItsPixelMissedAwayFoundByTheRectangleAndGoneWhenRemoved) {
    const ScenePickCase& c = GetParam();
    const Vector2 at = PixelOf(c.pickAt), far = PixelOf(kFar), centre = PixelOf(kAt);
    EXPECT_EQ(c.hit(view, at.x, at.y, 1), -1) << "the manager is empty";
    if (c.overlap) {
        EXPECT_FALSE(c.overlap(view, centre.x - 45, centre.y - 45, 90, 90, 1)) << "empty manager";
    }

    const int id = c.add();
    ASSERT_GE(id, 0);
    EXPECT_EQ(c.hit(view, at.x, at.y, id), c.expected);
    EXPECT_EQ(c.hit(view, far.x, far.y, id), c.farExpected);
    EXPECT_EQ(c.hit(view, at.x, at.y, id + 1), -1) << "no such id";
    if (c.overlap) {
        EXPECT_TRUE(c.overlap(view, centre.x - 45, centre.y - 45, 90, 90, id)) << "a rectangle around it";
        EXPECT_FALSE(c.overlap(view, far.x - 10, far.y - 10, 20, 20, id)) << "a rectangle far from it";
    }

    ASSERT_TRUE(c.manager()->RemoveObject(id));
    EXPECT_EQ(c.hit(view, at.x, at.y, id), -1) << "removed";
    if (c.overlap) {
        EXPECT_FALSE(c.overlap(view, centre.x - 45, centre.y - 45, 90, 90, id)) << "removed";
    }
}

int AddPolygon() {
    // A closed outline from the host repeats its first point at the end.
    const Vector3 corners[5] = {{kAt.x - 1, kAt.y - 1, 0},
                                {kAt.x + 1, kAt.y - 1, 0},
                                {kAt.x + 1, kAt.y + 1, 0},
                                {kAt.x - 1, kAt.y + 1, 0},
                                {kAt.x - 1, kAt.y - 1, 0}};
    Poly* poly = ManagerOf<PolyManager>(Scene().polys).AddPoly(corners, 5, true);
    return poly ? poly->id : -1;
}

// Three control points on a straight line through kAt: 3 m before it, 1.5 m and 4 m after it.
int AddTrack() {
    Array<Vector3> points;
    for (double dx : {-3.0, 1.5, 4.0}) points.Append(Vector3(kAt.x + dx, kAt.y, 0));
    HTrack* track = ManagerOf<HTrackManager>(Scene().tracks).AddTrack(&points);
    return track ? track->id : -1;
}

// "abc" 1 m high from kAt: the letters at x + 0-0.6, 0.6-1.2 and 1.2-1.8, y + 0-1 with the measuring
// renderer's glyphs.
int AddText() {
    HText* text =
        ManagerOf<HTextManager>(Scene().texts).AddText(kAt, 0, 1, nullptr, false, false, {0, 0, 0, 1});
    if (!text || !text->SetText(L"abc")) return -1;
    return text->id;
}

#define NX_HIT(op) [](WndHandling& w, double x, double y, int id) { return w.op(x, y, id); }
#define NX_OVERLAP(op)                                                            \
    [](WndHandling& w, double x, double y, double width, double height, int id) { \
        return w.op(x, y, width, height, id);                                     \
    }

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScenePicks,
    ::testing::Values(
        // A new road runs 1 m east from kAt with 3 m lanes on either side: picked inside its outline, clear
        // of its two nodes and its edges. Roads have no rectangle pick.
        ScenePickCase{"Road", [] { return Scene().roads.Get(); },
                      [] { return ManagerOf<RoadManager>(Scene().roads).AddRoad(kAt.x, kAt.y)->id; },
                      NX_HIT(HitRoad), nullptr, kAt + Vector2(0.5, 1.5), 0},
        // Inside the 2 x 2 m square, a metre from every corner.
        ScenePickCase{"Polygon", [] { return Scene().polys.Get(); }, AddPolygon, NX_HIT(HitPoly),
                      NX_OVERLAP(TestOverlapPoly), kAt, 0},
        // An image of 1000 x 500 pixels covers 10 x 5 m about its centre; a metre above the centre is the
        // inner part that moves the plane. Planes have no rectangle pick.
        ScenePickCase{"BitmapPlane", [] { return Scene().bmpPlanes.Get(); },
                      [] {
                          return ManagerOf<BmpPlaneManager>(Scene().bmpPlanes)
                              .AddBmpPlane(kAt, 1000, 500, L"site.png")
                              ->id;
                      },
                      NX_HIT(HitBmpPlane), nullptr, kAt + Vector2(0, 1), 0},
        ScenePickCase{"Track", [] { return Scene().tracks.Get(); }, AddTrack,
                      [](WndHandling& w, double x, double y, int id) { return w.HitHTrack(x, y, id, false); },
                      NX_OVERLAP(TestOverlapHTrack), kAt, 0},
        // Inserting at kAt: the nearest control point is the second, 1.5 m away; anywhere on the ground
        // there is a nearest one, at kFar the first.
        ScenePickCase{"TrackInsertIndex", [] { return Scene().tracks.Get(); }, AddTrack,
                      [](WndHandling& w, double x, double y, int id) { return w.HitHTrack(x, y, id, true); },
                      nullptr, kAt, 2, 1},
        // Straight down onto the middle of the camera's symbol. Cameras have no rectangle pick.
        ScenePickCase{
            "SceneCamera", [] { return static_cast<SceneManagerBase*>(Scene().cameras.Get()); },
            [] { return static_cast<HCameraManager&>(*Scene().cameras.Get()).AddCamera(kAt.x, kAt.y)->id; },
            NX_HIT(HitHCamera), nullptr, kAt, 0},
        ScenePickCase{"Point", [] { return Scene().points.Get(); },
                      [] { return ManagerOf<HPointManager>(Scene().points).AddPoint(kAt)->id; },
                      NX_HIT(HitHPoint), NX_OVERLAP(TestOverlapHPoint), kAt, 0},
        // A dimension line 3 m each side of kAt, picked on its body halfway from its start to kAt, clear of
        // the handles and of the label in the middle.
        ScenePickCase{"MeasuringLine", [] { return Scene().lines.Get(); },
                      [] {
                          return ManagerOf<HLineManager>(Scene().lines)
                              .AddLine(kAt - Vector2(3, 0), kAt + Vector2(3, 0))
                              ->id;
                      },
                      NX_HIT(HitHLine), NX_OVERLAP(TestOverlapHLine), kAt - Vector2(1.5, 0), 0},
        // The positive x arm runs from kAt to 2 m east of it; picked on it a metre from the origin.
        ScenePickCase{
            "Axes", [] { return Scene().axes.Get(); },
            [] { return ManagerOf<HAxesManager>(Scene().axes).AddAxes(kAt, kAt + Vector2(2, 0))->id; },
            NX_HIT(HitHAxes), NX_OVERLAP(TestOverlapHAxes), kAt + Vector2(1, 0), 0},
        // On the first letter, left of the angle handle's third: the text itself.
        ScenePickCase{"Text", [] { return Scene().texts.Get(); }, AddText,
                      [](WndHandling& w, double x, double y, int id) { return w.HitHText(x, y, id, false); },
                      NX_OVERLAP(TestOverlapHText), kAt + Vector2(0.5, 0.5), 0},
        // With the caret asked for, a click on the second letter puts the caret before it.
        ScenePickCase{"TextCaret", [] { return Scene().texts.Get(); }, AddText,
                      [](WndHandling& w, double x, double y, int id) { return w.HitHText(x, y, id, true); },
                      nullptr, kAt + Vector2(0.9, 0.5), 1},
        // Straight down onto the pole: the middle third of the sign's longer side.
        ScenePickCase{"Sign", [] { return Scene().signs.Get(); },
                      [] { return ManagerOf<HSignManager>(Scene().signs).AddSign(kAt, nullptr)->id; },
                      NX_HIT(HitHSign), NX_OVERLAP(TestOverlapHSign), kAt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
