// The imported drawing as ground: its faces become "polydxf" parts of the drawn terrain and faces of the
// ground body's collision mesh, turned up where they were drawn facing down; the drawing outlives sim_New;
// and a build while the worker evaluates stops it before the ground mesh is replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <string>
#include <thread>

#include "nadrix.h"
#include "scene/DxfStore.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "tests/scene/DxfTestFiles.h"
#include "tests/scene/TerrainScene.h"
#include "tests/support/TestMeshes.h"

namespace {

using namespace dxftest;

constexpr uint32_t kGroundOff = kBodyFixed | kBodyAutoEES | kBodyDisabled;
constexpr uint32_t kGroundOn = kBodyFixed | kBodyAutoEES;

class DxfGround : public ::testing::Test {
protected:
    void SetUp() override {
        dxf_Reset();
        NewSimulation();
    }
    void TearDown() override {
        dxf_Reset();
        g_simulation.Release();
    }

    static int DrawnDxfFaces() {
        int faces = 0;
        for (const SurfacePart& part : Terrain().parts)
            if (std::wcscmp(part.name, L"polydxf") == 0) faces += part.faceCount;
        return faces;
    }
    static bool CastDown(double x, double y, Constraint* hit) {
        return g_simulation->RayCastFixedBodies(Vector3(x, y, 100), Vector3(0, 0, -1), hit, false, true);
    }
};

struct RealCase {
    const char* file;
    int faces;
};

class RealDxfGround : public DxfGround, public ::testing::WithParamInterface<RealCase> {};

TEST_P(RealDxfGround, EveryFaceIsDrawnAndTheGroundBodyIsEnabledOverTheDrawing) {
    dxf_Import(Interop(GetParam().file).c_str());
    ASSERT_EQ(g_dxfStore.faces.Count(), GetParam().faces);
    helpers_BuildTerrain();
    EXPECT_EQ(DrawnDxfFaces(), GetParam().faces);
    EXPECT_EQ(Ground().flags, kGroundOn);
    EXPECT_GE(Ground().surface->faces.Count(), GetParam().faces) << "the faces and the flat grid under them";
    const Vector3 low = g_dxfStore.bounds.GetMinCorner(), high = g_dxfStore.bounds.GetMaxCorner();
    EXPECT_NEAR(g_simulation->GetTerrainRectMin().x, std::min(low.x, 0.0), 1e-9);
    EXPECT_NEAR(g_simulation->GetTerrainRectMax().y, std::max(high.y, 0.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Interop, RealDxfGround,
                         ::testing::Values(RealCase{"lineTest.dxf", 3}, RealCase{"PinkEggFromLW.dxf", 528},
                                           RealCase{"wuson.dxf", 3732}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(DxfGround, TheWheelsCastMeetsTheTopOfTheEggWhateverWayItsFacesWereDrawn) {
    dxf_Import(Interop("PinkEggFromLW.dxf").c_str());
    helpers_BuildTerrain();
    Constraint hit;
    ASSERT_TRUE(CastDown(0.1, 0.05, &hit));
    EXPECT_NEAR(100 - hit.distance, 5.0764, 1e-3);
    EXPECT_GT(hit.normal.z, 0.9) << "near the top, the face seen from above";
}

TEST_F(DxfGround, AFaceDrawnFacingDownIsTurnedUpInTheCollisionMeshOnly) {
    ScratchFolder folder;
    // The reader keeps a face as (P0, P2, P1): clockwise seen from above, its normal points down. Tilted,
    // so that it stands above the flat grid the ground mesh lays under the drawing.
    const std::wstring path = folder.Write("down.dxf", Drawing(Face({{0, 0, 0}, {4, 0, 2}, {0, 4, 2}})));
    dxf_Import(path.c_str());
    ASSERT_EQ(g_dxfStore.faces.Count(), 1);
    const DxfFace& face = g_dxfStore.faces[0];
    const Vector3 centroid = (face.p0 + face.p1 + face.p2) * (1.0 / 3);
    ASSERT_GT(centroid.z, 0.5);
    helpers_BuildTerrain();
    const TerrainSurface& drawn = Terrain();
    ASSERT_EQ(DrawnDxfFaces(), 1);
    EXPECT_LT(drawn.faces[drawn.parts[drawn.parts.Count() - 1].firstFace].normal.z, 0) << "drawn as imported";
    Constraint hit;
    ASSERT_TRUE(CastDown(centroid.x, centroid.y, &hit));
    EXPECT_NEAR(100 - hit.distance, centroid.z, 1e-9);
    EXPECT_GT(hit.normal.z, 0);
}

TEST_F(DxfGround, TheDrawingOutlivesSimNewAndAResetThenABuildDisablesTheGround) {
    dxf_Import(Interop("lineTest.dxf").c_str());
    sim_New();
    helpers_BuildTerrain();
    EXPECT_EQ(Ground().flags, kGroundOn);
    EXPECT_EQ(DrawnDxfFaces(), 3);
    dxf_Reset();
    helpers_BuildTerrain();
    EXPECT_EQ(Ground().flags, kGroundOff);
    EXPECT_EQ(DrawnDxfFaces(), 0);
    EXPECT_EQ(Ground().surface->faces.Count(), 0);
}

TEST(TerrainBuildWithoutSimulation, DoesNothing) {
    g_simulation.Release();
    helpers_BuildTerrain();
    EXPECT_FALSE(g_simulation);
}

// The worker casts the wheels and boxes into the ground mesh every step; a build in the host's thread
// replaces that mesh, so it must stop the worker first (the ThreadSanitizer configuration runs this).
TEST(TerrainBuildDuringEvaluation, StopsTheWorkerBeforeReplacingTheGround) {
    NewSimulation();
    Simulation& sim = *g_simulation;
    AddGroundRectangle(sim, {-20, -20}, {20, 20}).SetSlopeParams(true, 0, 0.1, 1);
    const std::filesystem::path model =
        std::filesystem::temp_directory_path() / ("nadrix_terrain_eval_" + std::to_string(::getpid()) + ".ase");
    ASSERT_TRUE(WriteBoxModel(model, 1, 1, 1));
    for (int k = 0; k < 4; ++k) {
        const int box = sim_AddBody(-1);
        body_SetSurface(box, model.wstring().c_str());
        body_SetInitialPosition(box, -10 + 5.0 * k, 0, 4);
    }
    std::filesystem::remove(model);
    sim_SetMaxTime(30);
    helpers_BuildTerrain();
    for (int round = 0; round < 10; ++round) {
        sim.EvalAsynchronous(nullptr, 0, nullptr, -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        helpers_BuildTerrain();
        EXPECT_EQ(sim.GetBody(kGroundBodyId)->flags, kGroundOn);
    }
    Constraint hit;
    ASSERT_TRUE(sim.RayCastFixedBodies(Vector3(0, 0, 100), Vector3(0, 0, -1), &hit, false, true));
    EXPECT_NEAR(100 - hit.distance, 1 + 20 * std::tan(0.1), 1e-9);
    g_simulation.Release();
}

}  // namespace
