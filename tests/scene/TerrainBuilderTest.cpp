// The terrain build on a slope polygon: the ground body's collision mesh meets casts at the slope's
// heights with its normal and friction, the later slope wins, walls close the step to the ground, and the
// ground body is enabled only when it has faces.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "nadrix.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "tests/scene/TerrainScene.h"
#include "tests/support/TestMeshes.h"

namespace {

// The rise per metre of a slope at the default angle of 0.1 rad, about 0.1003. A slope that starts
// at x = 0 with height z has the height z + x * kT.
const double kT = std::tan(0.1);

class TerrainBuild : public ::testing::Test {
protected:
    // The exports work on the global simulation, so each test needs its own before it adds a
    // polygon or builds.
    void SetUp() override { NewSimulation(); }
    void TearDown() override { g_simulation.Release(); }

    static Poly& AddRectangle(Vector2 min, Vector2 max) { return AddGroundRectangle(*g_simulation, min, max); }
    // The slope of the examples: rising by tan 0.1 along +x from height z at x = min.x.
    static Poly& AddSlope(Vector2 min, Vector2 max, double z, double psi = 0.1) {
        Poly& p = AddRectangle(min, max);
        // With psi = 0 the polygon is a level platform at height z, which keeps wall areas simple
        // in the tests below.
        p.SetSlopeParams(true, 0, psi, z);
        return p;
    }
    // A culled cast straight down from 100 m onto the fixed bodies (the ground plane outside the terrain).
    static bool CastDown(double x, double y, Constraint* hit) {
        return g_simulation->RayCastFixedBodies(Vector3(x, y, 100), Vector3(0, 0, -1), hit, false, true);
    }
    // The cast starts 100 m up and goes straight down, so the height is 100 less the distance. A
    // miss is recorded as a failure without ending the test, and the number returned then means
    // nothing.
    static double HeightAt(double x, double y) {
        Constraint hit;
        EXPECT_TRUE(CastDown(x, y, &hit)) << x << ", " << y;
        return 100 - hit.distance;
    }
    // The summed area of the faces of the ground body's mesh whose normal is horizontal.
    static double WallArea() {
        // Walls are the only upright faces, so a normal without a z part picks them out from the
        // slopes and the flat ground.
        const Surface& mesh = *Ground().surface;
        double area = 0;
        for (const SurfaceFace& f : mesh.faces)
            if (std::fabs(f.normal.z) <= 1e-12) area += FaceArea(mesh, f);
        return area;
    }
};

TEST_F(TerrainBuild, ACastOnTheSlopeMeetsItsPlaneNormalAndFriction) {
    Poly& slope = AddSlope({0, 0}, {10, 10}, 1);
    // Friction is set before the build, which copies it into the collision mesh.
    slope.frictionOn = 1;
    slope.mu = 0.3;
    helpers_BuildTerrain();
    Constraint hit;
    ASSERT_TRUE(CastDown(2, 5, &hit));
    EXPECT_NEAR(100 - hit.distance, 1 + 2 * kT, 1e-9);
    // The surface rises along +x, so its upward normal leans back towards -x.
    EXPECT_NEAR(hit.normal.x, -std::sin(0.1), 1e-9);
    EXPECT_NEAR(hit.normal.y, 0, 1e-9);
    EXPECT_NEAR(hit.normal.z, std::cos(0.1), 1e-9);
    EXPECT_NEAR(hit.friction, 0.3, 1e-9);
    EXPECT_NEAR(HeightAt(20, 20), 0, 1e-12) << "outside the terrain rectangle: the plane z = 0";
}

TEST_F(TerrainBuild, ALaterSlopeWinsWhereItCoversAnEarlierOne) {
    AddSlope({0, 0}, {10, 10}, 1);
    AddSlope({4, 4}, {6, 6}, 2, 0);
    helpers_BuildTerrain();
    // The earlier slope would give 1 + 5 tan 0.1, about 1.50, here; the other two points lie
    // outside the inner square and still show it.
    EXPECT_NEAR(HeightAt(5, 5), 2, 1e-9);
    EXPECT_NEAR(HeightAt(2, 5), 1 + 2 * kT, 1e-9);
    EXPECT_NEAR(HeightAt(7, 5), 1 + 7 * kT, 1e-9);
}

TEST_F(TerrainBuild, ToPlaneStandsABoxOnTheSlopeTiltedWithIt) {
    AddSlope({0, 0}, {10, 10}, 1);
    helpers_BuildTerrain();
    const int box = sim_AddBody(-1);
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::filesystem::path model =
        std::filesystem::temp_directory_path() / ("nadrix_terrain_box_" + std::to_string(::getpid()) + ".ase");
    ASSERT_TRUE(WriteBoxModel(model, 0.2, 0.2, 0.2));
    ASSERT_EQ(body_SetSurface(box, model.wstring().c_str()), 1);
    // The model has been read by now, so the file is no longer needed.
    std::filesystem::remove(model);
    // Starts well above the slope, so the height checked below can only come from the drop onto
    // it.
    body_SetInitialPosition(box, 2, 5, 3);
    body_SetToPlane(box, 1);
    body_ToPlane(box);
    double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
    body_GetInitialPosition(box, &x, &y, &z);
    body_GetInitialRotation(box, &a, &b, &c);
    // Half the box's height, 0.1, is measured along the tilted normal; straight up, that is 0.1 /
    // cos 0.1.
    EXPECT_NEAR(z, 1.30117, 2e-3) << "1 + 2 tan 0.1 + 0.1 / cos 0.1";
    EXPECT_NEAR(b, -0.1, 1e-6) << "pitched with the slope";
}

TEST_F(TerrainBuild, WallsCloseTheStepFromTheSlopeToTheGround) {
    AddSlope({0, 0}, {10, 10}, 1);
    helpers_BuildTerrain();
    // The wall at x = 0 has 10 x 1 m², the one at x = 10 has 10 x (1 + 10 tan 0.1), and each side
    // has 10 x (1 + 5 tan 0.1); together 40 + 200 tan 0.1, about 60.07.
    EXPECT_NEAR(WallArea(), 40 + 200 * kT, 1e-9 * (40 + 200 * kT)) << "two sides, two trapezoids";
    Constraint hit;
    // At z = 0.5 the ray runs below the slope's lowest edge, which is at 1, so it has to meet the
    // wall.
    ASSERT_TRUE(g_simulation->RayCastFixedBodies(Vector3(-5, 5, 0.5), Vector3(1, 0, 0), &hit, false, true))
        << "the wall at x = 0 faces away from the polygon";
    EXPECT_NEAR(hit.distance, 5, 1e-9);
    EXPECT_NEAR(hit.normal.x, -1, 1e-9);
    EXPECT_FALSE(g_simulation->RayCastFixedBodies(Vector3(5, 5, 0.5), Vector3(-1, 0, 0), nullptr, false, true))
        << "seen from inside, the wall's back is culled";
}

TEST_F(TerrainBuild, APolygonUnderALaterOneHasNoWalls) {
    AddSlope({2, 2}, {4, 4}, 1, 0);
    AddSlope({0, 0}, {10, 10}, 3, 0);
    helpers_BuildTerrain();
    // The covered square would have added four 2 x 1 walls, 8 m² more, if it had kept its own.
    EXPECT_NEAR(WallArea(), 40 * 3, 1e-9) << "only the outer slope's four 10 x 3 walls";
    EXPECT_FALSE(Terrain().BuildSlopeWalls(nullptr, 0, nullptr));
}

TEST_F(TerrainBuild, WallsOverAnEarlierSlopeEndOnItsPlane) {
    AddSlope({0, 0}, {10, 10}, 1, 0);
    AddSlope({4, 4}, {6, 6}, 3, 0);
    helpers_BuildTerrain();
    // Outer: four 10 x 1 walls; inner: four 2 m walls from 3 down to 1.
    EXPECT_NEAR(WallArea(), 40 + 4 * 2 * 2, 1e-9);
}

TEST_F(TerrainBuild, TheGroundBodyStaysDisabledWithoutASlopeFrictionOrImportedFace) {
    AddRectangle({0, 0}, {10, 10});  // a plain polygon: drawn, not ground
    helpers_BuildTerrain();
    // Compares the whole set of flags, so a stray extra one fails as well.
    EXPECT_EQ(Ground().flags, kBodyFixed | kBodyAutoEES | kBodyDisabled);
    EXPECT_EQ(Ground().surface->faces.Count(), 0);
    EXPECT_TRUE(g_simulation->GetTerrainRectMin() == Vector2());
    EXPECT_TRUE(g_simulation->GetTerrainRectMax() == Vector2());
    // Overrides the build's choice, so that the cast below really asks the empty mesh.
    body_Enable(kGroundBodyId);
    EXPECT_NEAR(HeightAt(5, 5), 0, 1e-12) << "an enabled ground body with no faces casts into an empty tree";
}

TEST_F(TerrainBuild, AFrictionPolygonEnablesTheGroundAndSetsTheRectangle) {
    Poly& patch = AddRectangle({-3, 1}, {7, 4});
    patch.frictionOn = 1;
    patch.mu = 0.2;
    helpers_BuildTerrain();
    EXPECT_EQ(Ground().flags, kBodyFixed | kBodyAutoEES);
    // The rectangle takes its corners from the friction polygon; no slope is needed to set it.
    EXPECT_NEAR(g_simulation->GetTerrainRectMin().x, -3, 1e-12);
    EXPECT_NEAR(g_simulation->GetTerrainRectMax().y, 4, 1e-12);
    Constraint inside, outside;
    ASSERT_TRUE(CastDown(0, 2, &inside));
    EXPECT_NEAR(inside.friction, 0.2, 1e-12);
    // Friction alone does not raise the ground: the patch lies at height 0.
    EXPECT_NEAR(100 - inside.distance, 0, 1e-12);
    // Removing every slope and friction disables the ground again.
    patch.frictionOn = 0;
    // Changing the polygon does not touch the body; its flags follow at the next build.
    helpers_BuildTerrain();
    EXPECT_EQ(Ground().flags, kBodyFixed | kBodyAutoEES | kBodyDisabled);
}

TEST_F(TerrainBuild, AGroundBodyEnabledAfterItsFacesWentMeetsOnlyThePlane) {
    Poly& slope = AddSlope({0, 0}, {10, 10}, 1);
    helpers_BuildTerrain();
    ASSERT_NEAR(HeightAt(5, 5), 1 + 5 * kT, 1e-9);
    slope.enabled = 0;
    helpers_BuildTerrain();
    // The body is switched on by hand because the build has just disabled it. Faces or a search
    // tree left from the first build would show as a height of about 1.50.
    body_Enable(kGroundBodyId);
    EXPECT_NEAR(HeightAt(5, 5), 0, 1e-12) << "nothing is left of the slope";
}

TEST_F(TerrainBuild, BuildsRepeatExactly) {
    AddSlope({0, 0}, {10, 10}, 1);
    AddSlope({4, 4}, {6, 6}, 2, 0);
    AddRectangle({-5, -5}, {3, 2});
    // Flattens the drawn terrain and the collision mesh into one list of numbers, so that a single
    // comparison covers vertices, faces, part counts and their order.
    auto snapshot = [] {
        std::vector<double> values;
        for (const Surface* s : {static_cast<const Surface*>(&Terrain()), static_cast<const Surface*>(Ground().surface.Get())}) {
            for (const SurfaceVertex& v : s->vertices)
                values.insert(values.end(), {v.position.x, v.position.y, v.position.z, v.normal.z});
            for (const SurfaceFace& f : s->faces) values.insert(values.end(), {double(f.a), double(f.b), double(f.c)});
            values.push_back(s->parts.Count());
        }
        return values;
    };
    helpers_BuildTerrain();
    const std::vector<double> first = snapshot();
    helpers_BuildTerrain();
    // Compared without a tolerance: the second build must give the same numbers in the same order,
    // with nothing carried over from the first.
    EXPECT_EQ(snapshot(), first);
    // Makes sure that the comparison is not between two nearly empty lists.
    EXPECT_GT(first.size(), 100u);
}

}  // namespace
