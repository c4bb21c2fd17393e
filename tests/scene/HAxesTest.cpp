// Axes through axesm_: the handles, the ticks of each arm and their cap, the labels, and picking.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "nadrix.h"
#include "scene/HAxesManager.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"

namespace {

// Drives an axes cross through the axesm_ exports and inspects what it builds: ticks, axis lines,
// labels and pick results. The fixture reaches the object behind an id, so a test can change it
// through the interface and read its lists directly. After axesm_SetParams the tests make a handle
// call, which rebuilds those lists, before reading them. Arms and handles are numbered
// differently: arms 0 to 3 are positive x, negative x, positive y and negative y, whose ends are
// handles 1, 2, 4 and 3.
class Axes : public MarkScene {
protected:
    HAxes& Cross(int id) { return *static_cast<HAxesManager*>(Sim().Scene().axes.Get())->GetAxes(id); }
    Vector2 Handle(int id, int handle) {
        Vector2 at;
        EXPECT_EQ(axesm_GetHandlePosition(id, handle, &at.x, &at.y), 1);
        return at;
    }
    // The ticks of all arms share one list and ArmEnd is the index just past an arm's run, so the
    // count is the distance to the previous arm's end.
    int TicksOfArm(int id, int arm) {
        return Cross(id).ArmEnd(arm) - (arm == 0 ? 0 : Cross(id).ArmEnd(arm - 1));
    }
    std::vector<std::wstring> LabelsDrawn(int id) {
        MeasuringRenderer r;
        Cross(id).Draw(&r, 0);
        std::vector<std::wstring> labels;
        for (const MeasuringRenderer::Text& t : r.texts) labels.push_back(t.text);
        return labels;
    }
};

TEST_F(Axes, AUnitCrossHasItsHandlesAndElevenTicksPerArm) {
    int id = axesm_AddAxes(-1, 0, 0, 1, 0);
    ExpectVectorNear(Handle(id, 1), Vector2(1, 0), 0, "direction point");
    ExpectVectorNear(Handle(id, 2), Vector2(-1, 0), 1e-15, "negative x arm");
    ExpectVectorNear(Handle(id, 3), Vector2(0, -1), 1e-15, "negative y arm");
    ExpectVectorNear(Handle(id, 4), Vector2(0, 1), 1e-15, "positive y arm");
    ExpectVectorNear(Handle(id, 5), Vector2(0, 0), 0, "other numbers read the origin");
    // Tick positions come from adding 0.1 repeatedly. Ten additions give 0.9999999999999999, still
    // below 1, so there is an eleventh tick practically at the arm's end.
    for (int arm = 0; arm < 4; ++arm)
        EXPECT_EQ(TicksOfArm(id, arm), 11) << "s = 0 ... 0.9999999999999999 on arm " << arm;
    // Four arms of 11 ticks make 44, and the four handles bring the list to 48.
    EXPECT_EQ(Cross(id).TickPoints().Count(), 48) << "then the four handles";
    for (const Vector3& p : Cross(id).TickPoints()) EXPECT_DOUBLE_EQ(p.z, 0.01);
    EXPECT_EQ(Cross(id).AxisSegments().Count(), 4);
}

TEST_F(Axes, DraggingAnArmEndTurnsTheCrossAndSetsThatArmsLength) {
    int id = axesm_AddAxes(-1, 0, 0, 2, 0);
    // The positive y arm already points this way, so the cross does not turn and only that arm's
    // length changes, from 1 to 3.
    ASSERT_EQ(axesm_SetHandlePosition(id, 4, 0, 3, 0), 1);
    double a = 0, b = 0, c = 0;
    axesm_GetParams(id, &a, &b, &c);
    EXPECT_DOUBLE_EQ(c, 3);
    ExpectVectorNear(Handle(id, 1), Vector2(2, 0), 1e-15, "P stays");
    // The negative x arm now points down, so positive x points up: its end goes from (2, 0) to (0,
    // 2) and keeps its own length of 2.
    axesm_SetHandlePosition(id, 2, 0, -4, 0);
    ExpectVectorNear(Handle(id, 1), Vector2(0, 2), 1e-15, "turned so that the negative x arm points at the cursor");
    axesm_GetParams(id, &a, &b, &c);
    EXPECT_DOUBLE_EQ(a, 4);
    // The origin gives no direction to turn towards, so the drag is ignored.
    axesm_SetHandlePosition(id, 3, 0, 0, 0);
    ExpectVectorNear(Handle(id, 1), Vector2(0, 2), 1e-15, "a drag onto the origin changes nothing");
    axesm_SetHandlePosition(id, 0, 1, 1, 0);
    ExpectVectorNear(Handle(id, 1), Vector2(1, 3), 1e-15, "handle 0 moves the whole cross");
}

TEST_F(Axes, ANegativeLengthHasNoTicksAndLabelsComeEveryFiveMetres) {
    int id = axesm_AddAxes(-1, 0, 0, 12, 0);
    // The lengths are those of negative x, negative y and positive y, in that order.
    axesm_SetParams(id, 6, -2, 1);
    axesm_SetHandlePosition(id, 5, 0, 0, 0);  // rebuilds the lists
    EXPECT_EQ(TicksOfArm(id, 3), 0);
    ExpectVectorNear(Handle(id, 3), Vector2(0, 2), 1e-15, "the handle lies across the origin");
    EXPECT_EQ(TicksOfArm(id, 0), 121) << "the sum of 120 tenths stays below 12";
    // The arm of 12 carries 5 and 10, the one of 6 carries -5, and the other two are too short for
    // a label.
    EXPECT_EQ(LabelsDrawn(id), (std::vector<std::wstring>{L"5", L"10", L"-5"}));
}

TEST_F(Axes, AnArmOfAnyLengthGetsAtMostTenThousandTicks) {
    int id = axesm_AddAxes(-1, 0, 0, 1, 0);
    // Uncapped, 1e12 metres in steps of 0.1 would need 1e13 ticks and the infinite arm would never
    // finish; the time limit below would catch either.
    axesm_SetParams(id, 1e12, 1, INFINITY);
    auto start = std::chrono::steady_clock::now();
    axesm_SetHandlePosition(id, 5, 0, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(TicksOfArm(id, 1), HAxes::kMaxTicksPerArm);
    EXPECT_EQ(TicksOfArm(id, 2), HAxes::kMaxTicksPerArm);
    const Array<Vector3>& ticks = Cross(id).TickPoints();
    // Ticks start at 0, so the last of 10000 sits at 9999 * 0.1 = 999.9.
    EXPECT_NEAR(ticks[Cross(id).ArmEnd(1) - 1].x, -999.9, 1e-6) << "the last tick 1 km out";
    const Array<Vector3>& lines = Cross(id).AxisSegments();
    EXPECT_EQ(lines[1].x, -1e12) << "the axis line runs the arm's full length";
}

TEST_F(Axes, PickingFindsTheArmEndsThenTheLines) {
    int id = axesm_AddAxes(-1, 0, 0, 2, 0);
    ViewCamera camera = TopCamera();
    auto hit = [&](Vector3 p) {
        Vector2 px = PixelOf(camera, p);
        return Cross(id).HitTest(nullptr, px.x, px.y, camera);
    };
    EXPECT_EQ(hit({2, 0, 0}), 1);
    EXPECT_EQ(hit({-1, 0, 0}), 2);
    EXPECT_EQ(hit({0, -1, 0}), 3);
    EXPECT_EQ(hit({0, 1, 0}), 4);
    // The point lies on the x axis but well away from the ends at 0 and 2, so the line is hit and
    // not a handle.
    EXPECT_EQ(hit({1.3, 0, 0}), 0) << "a hit on a line moves the whole cross";
    EXPECT_EQ(hit({1, 1, 0}), -1);
    BoundingBox box = Sim().Scene().axes->GetExtents(nullptr, false);
    ExpectVectorNear(box.GetMinCorner(), Vector3(-1, -1, 0), 1e-15, "extent min");
    ExpectVectorNear(box.GetMaxCorner(), Vector3(2, 1, 0), 1e-15, "extent max");
}

}  // namespace
