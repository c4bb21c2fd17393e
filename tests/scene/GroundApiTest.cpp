// The polym_ and bmpplane_ exports: failure values without a simulation and for unknown ids, polygons made
// from the screen points and edited through the interface, and their reach into a built terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "scene/GroundHeights.h"
#include "tests/scene/GroundScene.h"
#include "views/ScreenPoints.h"
#include "views/Theme.h"

namespace {

// Calls the exported polygon and bitmap-plane functions the way a host program does and checks
// what they return, store and change. A table pairs calls with the value expected when their
// target is missing, and one loop runs it twice: without a simulation, then with one that lacks
// the id. The remaining tests create objects through the exports and read them back, or look into
// the scene behind them. State travels through two globals, g_simulation and g_screenPoints: the
// fixture drops the first after each test, while a test that fills the second empties it itself.
struct FailureCase {
    const char* name;
    // Lambdas returning int fit too, because std::function converts the result, so integer and
    // floating-point exports share one table. The failure values -1, 0 and 1 are exact as doubles,
    // which allows EXPECT_EQ.
    std::function<double()> call;  // the result, as a double
    double failure;
};

// Out-variables that a failing call must leave alone.
double outD = -7;
// Both variables have namespace scope so that the lambdas in the table can take their addresses
// without capturing. They are not reset between calls: the check after the whole table notices a
// changed value, but not which entry wrote it.
int outI = -7;

// Id 5 must stay unused in the test that runs this table. bmpplane_GetScale is the exception among
// the failure values: it answers 1.0 where the others give 0 or -1.
const FailureCase kFailureCases[] = {
    {"polym_AddPoly", [] { return polym_AddPoly(-1, 0, 1); }, -1},
    {"polym_SetHandlePosition", [] { return polym_SetHandlePosition(5, 0, 1, 1, 0); }, 0},
    {"polym_GetHandlePosition", [] { return polym_GetHandlePosition(5, 0, &outD, &outD); }, 0},
    {"polym_IsSelected", [] { return polym_IsSelected(5); }, 0},
    {"polym_GetPointCount", [] { return polym_GetPointCount(5); }, 0},
    {"polym_GetPoint", [] { return polym_GetPoint(5, 0, &outD, &outD); }, 0},
    {"polym_SetPoint", [] { return polym_SetPoint(5, 0, 1, 1); }, 0},
    {"polym_GetColor", [] { return polym_GetColor(5, &outD, &outD, &outD, &outD); }, 0},
    {"polym_GetParams", [] { return polym_GetParams(5, &outI, &outD, &outD, &outD); }, 0},
    {"polym_GetSlopeParams", [] { return polym_GetSlopeParams(5, &outI, &outD, &outD, &outD); }, 0},
    {"polym_GetFrictionParams", [] { return polym_GetFrictionParams(5, &outI, &outD); }, 0},
    {"bmpplane_AddPlane", [] { return bmpplane_AddPlane(-1, 0, 0, 10, 10, L"a.png"); }, -1},
    {"bmpplane_SetHandlePosition", [] { return bmpplane_SetHandlePosition(5, 0, 1, 1, 0); }, 0},
    {"bmpplane_GetHandlePosition", [] { return bmpplane_GetHandlePosition(5, 0, &outD, &outD); }, 0},
    {"bmpplane_IsSelected", [] { return bmpplane_IsSelected(5); }, 0},
    {"bmpplane_SetOrientation", [] { return bmpplane_SetOrientation(5, 1, 0); }, 0},
    {"bmpplane_GetOrientation", [] { return bmpplane_GetOrientation(5, &outD); }, 0},
    {"bmpplane_GetLength", [] { return bmpplane_GetLength(5, &outD); }, 0},
    {"bmpplane_GetScale", [] { return bmpplane_GetScale(5); }, 1.0},
    {"bmpplane_GetOpacityParams", [] { return bmpplane_GetOpacityParams(5, &outD, &outD, &outD); }, 0},
};

// The exports with no result must leave everything as it was; they run between the others.
void CallTheSetters() {
    // With no result to compare, the evidence is indirect: the calls must not crash, and the table
    // run afterwards must still get the failure values for id 5, so none of them may create it.
    polym_Select(5), polym_Deselect(5), polym_Enable(5), polym_Disable(5), polym_RemovePoly(5);
    polym_SetColor(5, 1, 0, 0, 1), polym_SetParams(5, 1, 1, 1, 1), polym_SetSlopeParams(5, 1, 1, 1, 1);
    polym_SetFrictionParams(5, 1, 0.3);
    bmpplane_Select(5), bmpplane_Deselect(5), bmpplane_Enable(5), bmpplane_Disable(5), bmpplane_RemovePlane(5);
    bmpplane_SetLength(5, 3), bmpplane_SetParams(5, 0, 0, 1, 1, 2, 2, 0.1), bmpplane_SetOpacityParams(5, 1, 0, 1);
}

class GroundExports : public ::testing::Test {
protected:
    // GoogleTest runs this even when an ASSERT ends the test early, so the next test does not
    // start with a leftover simulation.
    void TearDown() override { g_simulation = nullptr; }
};

TEST_F(GroundExports, ReturnTheirFailureValuesBeforeASimulationAndForUnknownIds) {
    for (bool withSimulation : {false, true}) {
        g_simulation = nullptr;
        if (withSimulation) {
            NewSimulation();
            polym_AddPoly(1, 0, 1);  // ids 1 exist; 5 does not
            bmpplane_AddPlane(1, 0, 0, 10, 10, nullptr);
        }
        CallTheSetters();
        for (const FailureCase& c : kFailureCases) {
            // Once a simulation exists the Add calls create an object instead of failing, so they
            // are checked in the first pass only. The match is on the name, so a new entry with
            // "Add" in it is skipped here as well.
            if (withSimulation && std::string(c.name).find("Add") != std::string::npos) continue;
            EXPECT_EQ(c.call(), c.failure) << c.name << (withSimulation ? " for an unknown id" : " before sim_New");
        }
        EXPECT_EQ(outD, -7) << "no out-pointer written";
        EXPECT_EQ(outI, -7);
    }
}

TEST_F(GroundExports, AddAPolygonFromTheScreenPointsLeavingOutTheClosingPoint) {
    NewSimulation();
    // The list is global and outlives a test, so it is emptied before filling and again at the
    // end.
    g_screenPoints.points.SetSize(0);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0), Vector3(0, 0, 0)})
        g_screenPoints.points.Append(p);
    // The fourth point repeats the first. Asked for a closed polygon, the export drops it and
    // keeps 3; the open polygon made next from the same list keeps all 4.
    const int closed = polym_AddPoly(-1, 1, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(polym_GetPointCount(closed), 3);
    // A given id is used as it is, and automatic numbering goes on from it: the next -1 yields 8,
    // not 2.
    const int open = polym_AddPoly(7, 1, 0);
    EXPECT_EQ(open, 7);
    EXPECT_EQ(polym_GetPointCount(open), 4);
    // The screen points still hold four entries here, so the count of 0 shows that a second
    // argument of 0 leaves them unread.
    EXPECT_EQ(polym_AddPoly(-1, 0, 0), 8) << "the next automatic id";
    EXPECT_EQ(polym_GetPointCount(8), 0);
    double x = 0, y = 0;
    EXPECT_EQ(polym_GetPoint(closed, 2, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(polym_GetPoint(closed, 3, &x, &y), 0);
    g_screenPoints.points.SetSize(0);
}

TEST_F(GroundExports, ParamsThroughTheInterface) {
    NewSimulation();
    const int id = polym_AddPoly(-1, 0, 1);
    // Index 1 is accepted right after creation without screen points, and the polygon then counts
    // as having two points.
    EXPECT_EQ(polym_SetPoint(id, 1, 10, 0), 1);
    int closed = -1;
    double width, dash, gap;
    polym_GetParams(id, &closed, &width, &dash, &gap);
    EXPECT_EQ(closed, 0) << "a closed polygon of 2 points is a strip";
    EXPECT_EQ(width, 0.2);
    // The gap of 0.05 lies under its minimum and reads back as 0.1.
    polym_SetParams(id, 0, 1, 1, 0.05);
    polym_GetParams(id, &closed, &width, &dash, &gap);
    EXPECT_EQ(gap, 0.1);
    // NaN compares false with everything, so a range check written the wrong way round would let
    // it through. Each value has to land on its own minimum: 0.01, 0 and 0.1.
    polym_SetParams(id, 0, NAN, NAN, NAN);
    polym_GetParams(id, &closed, &width, &dash, &gap);
    EXPECT_EQ(width, 0.01) << "NaN takes the lower bound";
    EXPECT_EQ(dash, 0);
    EXPECT_EQ(gap, 0.1);
    // With a third point the count no longer forces the polygon open, so the 0 read next can only
    // come from the flag given to polym_SetParams.
    polym_SetPoint(id, 2, 10, 10);
    polym_GetParams(id, &closed, nullptr, nullptr, nullptr);
    EXPECT_EQ(closed, 0) << "the flag was set open";
    double hx = -3, hy = -3;
    // Three points make 4 the handle count plus one. The call reports success there but writes
    // nothing, so hx keeps its -3.
    EXPECT_EQ(polym_GetHandlePosition(id, 4, &hx, &hy), 1) << "handle count + 1";
    EXPECT_EQ(hx, -3);
    EXPECT_EQ(polym_GetHandlePosition(id, 0, nullptr, nullptr), 1);
}

TEST_F(GroundExports, ASlopeSetThroughTheInterfaceLiftsTheGroundAndShowsItsLabel) {
    NewSimulation();
    g_screenPoints.points.SetSize(0);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0), Vector3(0, 10, 0), Vector3(0, 0, 0)})
        g_screenPoints.points.Append(p);
    const int id = polym_AddPoly(-1, 1, 1);
    g_screenPoints.points.SetSize(0);
    polym_SetSlopeParams(id, 1, 0, 0.1, 1);
    Vector3 p(5, 5, 0);
    LayPointsOnGround(g_simulation.Get(), &p, 1);
    // With phi 0 the plane climbs along x from height 1 at x = 0. Five metres on it has gained 5 *
    // tan(0.1) = 0.502, and the fixed lift of 0.01 brings z to about 1.512.
    EXPECT_NEAR(p.z, 1 + 5 * std::tan(0.1) + 0.01, 1e-9);
    // Angles go in as radians and appear in the label as degrees: pi / 2 becomes 90.000 and 0.1
    // becomes 5.730.
    polym_SetSlopeParams(id, 1, kPi / 2, 0.1, 1);
    polym_SetFrictionParams(id, 1, 0.5);
    CapturingRenderer r;
    g_simulation->Scene().polys->DrawAll(&r);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], L"phi: 90.000; psi: 5.730; z: 1.000; \u00b5: 0.500");
    polym_SetSlopeParams(id, 0, 0, 0, 0);
    // The renderer collects texts over all draws, so the old label has to go before index 0 can
    // mean the new one.
    r.texts.clear();
    g_simulation->Scene().polys->DrawAll(&r);
    EXPECT_EQ(r.texts.at(0), L"\u00b5: 0.500");
}

TEST_F(GroundExports, ColourAndFrictionReachABuiltTerrainAtOnce) {
    NewSimulation();
    Simulation& sim = *g_simulation;
    Surface& ground = *sim.GetBody(kGroundBodyId)->surface;
    for (Vector3 v : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(5, 5, 0), Vector3(6, 5, 0),
                      Vector3(5, 6, 0)})
        ground.vertices.Append(SurfaceVertex(v));
    ground.faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    ground.faces.Append(SurfaceFace(3, 4, 5, 0, 0));
    TerrainSurface& terrain = *sim.Scene().terrain.Get();
    terrain.parts.Append(SurfacePart(0, 0, 0, 0, L"poly", 1, 0, {1, 1, 0, 1}, {1, 1, 0, 1}));
    g_screenPoints.points.SetSize(0);
    // This triangle is bounded by x + y = 2. The first ground face, with x + y at most 1, lies
    // inside it; the second, starting at (5, 5), lies outside and must keep its friction unset.
    for (Vector3 p : {Vector3(-1, -1, 0), Vector3(3, -1, 0), Vector3(-1, 3, 0)}) g_screenPoints.points.Append(p);
    const int id = polym_AddPoly(-1, 1, 0);
    g_screenPoints.points.SetSize(0);
    // The list did not repeat its first point, so the polygon was made open to keep all three and
    // is closed here through its flag.
    polym_SetParams(id, 1, 0.2, 0, 1);
    static_cast<Poly*>(sim.Scene().polys->FindObject(id))->terrainPart = 0;  // as the builder records it
    polym_SetColor(id, 0, 0, 1, 1);
    EXPECT_EQ(terrain.parts[0].colorA, Vector4(0, 0, 1, 1));
    polym_SetFrictionParams(id, 1, 0.33);
    EXPECT_EQ(ground.faces[0].friction, 0.33);
    EXPECT_EQ(ground.faces[1].friction, kSurfaceUnset);
    // Switching friction off returns the face to the unset value, even though 0.33 is passed
    // again.
    polym_SetFrictionParams(id, 0, 0.33);
    EXPECT_EQ(ground.faces[0].friction, kSurfaceUnset);
}

TEST_F(GroundExports, BitmapPlanesThroughTheInterface) {
    NewSimulation();
    const int id = bmpplane_AddPlane(-1, 0, 0, 1000, 500, L"site.png");
    double length = 0;
    EXPECT_EQ(bmpplane_GetLength(id, &length), 1);
    EXPECT_NEAR(length, 5, 1e-12);
    EXPECT_EQ(bmpplane_GetLength(id, nullptr), 1);
    // The new scale is 10 / 500 = 0.02, with the 500 given at creation.
    bmpplane_SetLength(id, 10);
    EXPECT_NEAR(bmpplane_GetScale(id), 0.02, 1e-15);
    double x = 0, y = 0;
    bmpplane_GetHandlePosition(id, 0, &x, &y);
    EXPECT_NEAR(x, 2.5, 1e-12);
    bmpplane_GetHandlePosition(id, 1, &x, &y);
    EXPECT_NEAR(x, -2.5, 1e-12);
    EXPECT_EQ(bmpplane_SetOrientation(id, 0.4, 1), 1);
    double angle = 0;
    bmpplane_GetOrientation(id, &angle);
    // The expectation is computed from the theme's step, so it holds for a different step too.
    EXPECT_NEAR(angle, SnapToStep(0.4, g_theme.GetSnapAngle()), 1e-15) << "snapped to the theme's step";
    bmpplane_SetOpacityParams(id, 0.5, 0.1, 0.9);
    double a, lo, hi;
    bmpplane_GetOpacityParams(id, &a, &lo, &hi);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(hi, 0.9);
    bmpplane_SetParams(id, 1, 1, 0, 0, 4, 0, NAN);
    EXPECT_EQ(bmpplane_GetScale(id), 0.001) << "NaN takes the lower bound";
    bmpplane_Select(id);
    EXPECT_EQ(bmpplane_IsSelected(id), 1);
    bmpplane_RemovePlane(id);
    // The last scale read was 0.001, so 1.0 is the failure value for an id that no longer exists.
    EXPECT_EQ(bmpplane_GetScale(id), 1.0);
}

}  // namespace
