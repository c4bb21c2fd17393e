// Road drawing on the recording renderer: when the roads' pass draws, one road's lines and colours, the
// boundary pieces and the cross point handles, and the views' two passes on the roads' slot.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "tests/scene/RoadScenes.h"
#include "views/Theme.h"

namespace {

// The colours expected under the default theme. Counts are keyed by their text, so a colour must
// match in all four components.
const Vector4 kGridMajor(0.8, 0.8, 0.8, 1), kSelection(1, 0, 0, 1), kForeground(0, 0, 0, 1);

// Lines by colour, as "r,g,b,a" keys.
std::map<std::string, int> LinesByColour(const RecordingRenderer& r) {
    // The tests compare the whole map, so a line in an unexpected colour fails as surely as a
    // wrong count.
    std::map<std::string, int> counts;
    for (const RecordingRenderer::Line& line : r.lines) ++counts[Str(line.color)];
    return counts;
}

// A piece is an open polyline: p points give p - 1 lines. The sum relies on each piece having at
// least one point.
int PieceSegments(const RoadManager& roads) {
    int n = 0;
    for (const RefPtr<RoadJunction>& junction : roads.Junctions()) n += junction->piece.Count() - 1;
    return n;
}

// Starts each test with a new renderer, whose records are empty, and with the default theme,
// because g_theme is global and other tests change it.
class RoadDrawing : public RoadScene {
protected:
    void SetUp() override {
        RoadScene::SetUp();
        g_theme = Theme();
    }
    RecordingRenderer renderer;
};

// One state of the scene: prepare brings it about, and draws says whether the roads' pass then
// records any call at all.
struct PassCase {
    const char* name;
    std::function<void(int)> prepare;  // on the first road of an X
    bool draws;
};

// Runs each PassCase on its own X and its own renderer.
class RoadsPass : public RoadDrawing, public ::testing::WithParamInterface<PassCase> {};

TEST_P(RoadsPass, DrawsOnlyWithASelectedEnabledRoadWhileNotPlaying) {
    const PassCase& c = GetParam();
    Cross x = MakeX();
    c.prepare(x.alongX);
    Roads().DrawRoads(&renderer);
    // Looks at the calls, not only at the lines, so a suppressed pass must leave the renderer
    // entirely alone.
    EXPECT_EQ(!renderer.calls.empty(), c.draws);
}

// Only the second case draws. The last two select the road first and then add one condition, so
// each shows that this condition alone stops the pass.
INSTANTIATE_TEST_SUITE_P(Cases, RoadsPass,
                         ::testing::Values(PassCase{"NothingSelected", [](int) {}, false},
                                           PassCase{"Selected", [](int id) { roadm_Select(id); }, true},
                                           PassCase{"SelectedWhilePlaying",
                                                    [](int id) {
                                                        roadm_Select(id);
                                                        g_simulation->SetPlaying(true);
                                                    },
                                                    false},
                                           PassCase{"SelectedButDisabled",
                                                    [](int id) {
                                                        roadm_Select(id);
                                                        roadm_Disable(id);
                                                    },
                                                    false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RoadDrawing, ARoadDrawsItsOutlineAndWhenSelectedItsNodesAndCentreLine) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    Road& road = RoadOf(id);
    // Called on the road itself, not through the manager's pass, which would draw nothing while no
    // road is selected.
    road.Draw(&renderer, 0);
    // The outline repeats its first point at the end, so its count less one is the number of lines
    // around the road.
    const int outlineSegments = road.Outline().Count() - 1;
    EXPECT_EQ((LinesByColour(renderer)), (std::map<std::string, int>{{Str(kGridMajor), outlineSegments}}));
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 0);
    // The lines are lifted 0.01 above the ground plane.
    for (const RecordingRenderer::Line& line : renderer.lines) EXPECT_EQ(line.a.z, 0.01);

    // The records add up over calls, so the second drawing needs an empty list for its counts and
    // for the index used below.
    renderer.ClearRecords();
    roadm_Select(id);
    road.Draw(&renderer, 0);
    // Of the three nodes only node 1 lies between two segments; it gets a line across the lanes in
    // the outline's colour.
    const int innerNodes = 1, centreSegments = road.CentreLine().Count() - 1;
    EXPECT_EQ((LinesByColour(renderer)),
              (std::map<std::string, int>{{Str(kGridMajor), outlineSegments + innerNodes},
                                          {Str(kSelection), centreSegments}}));
    // One point for each of the road's three nodes.
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 3);
    // The line across the lanes at node 1, where the heading is +x.
    const RecordingRenderer::Line& across = renderer.lines[outlineSegments];
    ExpectVectorNear(across.a, Vector3(10, 3, 0.01), 1e-9, "left end at node 1");
    ExpectVectorNear(across.b, Vector3(10, -3, 0.01), 1e-9, "right end at node 1");
}

TEST_F(RoadDrawing, TheRoadsPassDrawsRoadsPiecesAndCrossPointHandles) {
    Cross x = MakeX();
    roadm_Select(x.alongX);
    const RoadManager& roads = Roads();
    roads.DrawRoads(&renderer);
    const Road& a = RoadOf(x.alongX);
    const Road& b = RoadOf(x.alongY);
    // Both outlines are drawn although only one road is selected. There are no lines across, as
    // the selected road has no inner node.
    int gridMajor = a.Outline().Count() - 1 + b.Outline().Count() - 1;
    // The centre line of the selected road alone, plus one line for each cross point handle.
    int selection = a.CentreLine().Count() - 1 + roadm_GetCrossPointCount();
    EXPECT_EQ((LinesByColour(renderer)), (std::map<std::string, int>{{Str(kGridMajor), gridMajor},
                                                                     {Str(kForeground), PieceSegments(roads)},
                                                                     {Str(kSelection), selection}}));
    // Two nodes of the selected road and one point for each cross point, 2 + 4 = 6.
    EXPECT_EQ(renderer.CountCalls("DrawPoint"), 2 + roadm_GetCrossPointCount());
}

TEST_F(RoadDrawing, TheJunctionPassDrawsThePiecesFaintlyUnlessPlaying) {
    MakeX();
    const RoadManager& roads = Roads();
    // No road is selected here: unlike the roads' pass, this one does not depend on a selection.
    roads.DrawJunctions(&renderer);
    // The same black as in the roads' pass, with a quarter of its opacity.
    Vector4 faint = kForeground;
    faint.w = 0.25;
    EXPECT_EQ((LinesByColour(renderer)), (std::map<std::string, int>{{Str(faint), PieceSegments(roads)}}));
    renderer.ClearRecords();
    g_simulation->SetPlaying(true);
    roads.DrawJunctions(&renderer);
    EXPECT_TRUE(renderer.calls.empty());
    // A null renderer is accepted; the check is that the call returns.
    roads.DrawJunctions(nullptr);
}

TEST_F(RoadDrawing, TheViewsPassesReachTheRoadManagerInItsSlot) {
    Cross x = MakeX();
    roadm_Select(x.alongX);
    // The slot holds the manager by its base type, which is what the two static passes take.
    SceneManagerBase* slot = g_simulation->Scene().roads.Get();
    RoadManager::DrawJunctionsIn(slot, &renderer);
    int junctionLines = int(renderer.lines.size());
    EXPECT_EQ(junctionLines, PieceSegments(Roads()));
    RoadManager::DrawRoadsIn(slot, &renderer);
    // The records are not cleared between the passes. The second pass draws the pieces again and
    // adds outlines, centre line and handles, so the total must exceed twice the first count.
    EXPECT_GT(int(renderer.lines.size()), 2 * junctionLines);
    // An empty slot is accepted by both passes; returning normally is the whole check.
    RoadManager::DrawJunctionsIn(nullptr, &renderer);
    RoadManager::DrawRoadsIn(nullptr, &renderer);
}

TEST_F(RoadDrawing, ExtentsAreTheEnabledRoadsRectangles) {
    Cross x = MakeX();
    BoundingBox box = Roads().GetExtents(nullptr, false);
    ExpectVectorNear(box.centre, Vector3(0, 0, 0), 1e-9, "centre");
    // The roads reach 20 m from the origin each way and are 6 m wide. A 40 by 6 and a 6 by 40
    // rectangle together span 40 by 40.
    ExpectVectorNear(box.size, Vector3(40, 40, 0), 1e-9, "size");
    roadm_Select(x.alongX);
    // The second argument limits the extents to selected roads, which leaves the 40 by 6 rectangle
    // of one road.
    box = Roads().GetExtents(nullptr, true);
    ExpectVectorNear(box.size, Vector3(40, 6, 0), 1e-9, "only the selected road");
}

}  // namespace
