// The terrain in the 3D view's paint: queued after BeginScene and before the bodies, in the frame and in
// the inset of a selected scene camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/SurfacePart.h"
#include "scene/TerrainSurface.h"
#include "tests/views/PaintScenes.h"

namespace {

// Puts parts into the scene's terrain by hand, runs one paint and reads what the recording
// renderer kept: the queued meshes and the names of the calls. Order is judged by position in
// those two lists, and the inset by how often the terrain's mesh was queued. The terrain has to be
// filled before Paint, since the checks see only what that paint queued.
class TerrainPaint : public PaintTest {};

// Gives the place of the mesh's first queue entry, or -1 if it was not queued. Callers must rule
// out -1 before comparing, because -1 would count as before everything.
int IndexOfQueued(const RecordingRenderer& r, const Surface* mesh) {
    for (size_t i = 0; i < r.queued.size(); ++i)
        if (r.queued[i].mesh == mesh) return int(i);
    return -1;
}

TEST_F(TerrainPaint, TheTerrainIsQueuedAfterBeginSceneAndBeforeTheBodies) {
    TerrainSurface& terrain = *sim->Scene().terrain.Get();
    terrain.vertices.Append(SurfaceVertex(Vector3(0, 0, 0)));
    terrain.vertices.Append(SurfaceVertex(Vector3(1, 0, 0)));
    terrain.vertices.Append(SurfaceVertex(Vector3(0, 1, 0)));
    terrain.faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    terrain.parts.Append(SurfacePart(0, 0, 3, 1, L"poly", 1, 0, {1, 0, 0, 1}, {1, 0, 0, 1}));
    Body& box = AddBox({0, 0, 0.5});
    Paint();
    const int terrainAt = IndexOfQueued(renderer, &terrain);
    const int boxAt = IndexOfQueued(renderer, box.surface.Get());
    ASSERT_GE(terrainAt, 0) << "the terrain's part is queued";
    ASSERT_GE(boxAt, 0);
    EXPECT_LT(terrainAt, boxAt) << "under the bodies";
    // If BeginScene were missing, begin would equal end(), which is less than no other iterator,
    // so the check below would fail as well.
    const auto begin = std::find(renderer.calls.begin(), renderer.calls.end(), "BeginScene");
    const auto firstQueued = std::find(renderer.calls.begin(), renderer.calls.end(), "AddToDrawList");
    EXPECT_LT(begin, firstQueued);
}

TEST_F(TerrainPaint, TheInsetOfASelectedCameraShowsTheTerrainToo) {
    FillSlots();
    cameras->Objects()[0]->selected = 1;
    TerrainSurface& terrain = *sim->Scene().terrain.Get();
    // A part with no vertices and no faces is enough here, as the test counts queue entries and
    // not triangles.
    terrain.parts.Append(SurfacePart(0, 0, 0, 0, L"poly", 1, 0, {1, 0, 0, 1}, {1, 0, 0, 1}));
    Paint();
    const long count = std::count_if(renderer.queued.begin(), renderer.queued.end(),
                                     [&](const RecordingRenderer::Queued& q) { return q.mesh == &terrain; });
    EXPECT_EQ(count, 2) << "once in the frame, once in the inset";
}

}  // namespace
