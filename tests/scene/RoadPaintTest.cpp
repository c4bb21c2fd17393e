// Roads in the 3D view's paint: the network's pieces drawn faintly with the ground overlays, the roads'
// selection pass after them, and neither while the recorded motion plays.
#include <gtest/gtest.h>

#include "nadrix.h"
#include "scene/RoadManager.h"
#include "tests/views/PaintScenes.h"

namespace {

int LinesOfAlpha(const RecordingRenderer& r, double alpha) {
    int n = 0;
    for (const RecordingRenderer::Line& line : r.lines) n += line.color.w == alpha;
    return n;
}

TEST_F(PaintTest, DrawsTheRoadNetworkAndTheSelectedRoadsUnlessPlaying) {
    int a = roadm_AddRoad(-1, -20, 0);
    roadm_SetPoint(a, 1, 40, 0);
    int b = roadm_AddRoad(-1, 0, -20);
    roadm_SetPoint(b, 1, 0, 40);
    int pieceSegments = 0;
    for (const RefPtr<RoadJunction>& junction : RoadManager::Of(*sim)->Junctions())
        pieceSegments += junction->piece.Count() - 1;
    Paint();
    EXPECT_EQ(LinesOfAlpha(renderer, 0.25), pieceSegments) << "the network's pieces, faint";
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 0) << "no road is selected";
    renderer.ClearRecords();
    roadm_Select(a);
    Paint();
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 2 + roadm_GetCrossPointCount()) << "nodes and corner handles";
    renderer.ClearRecords();
    Paint(true);
    EXPECT_EQ(LinesOfAlpha(renderer, 0.25), 0);
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 0);
}

}  // namespace
