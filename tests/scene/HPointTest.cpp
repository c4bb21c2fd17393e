// Points through pointm_: the label, the ground height, the one handle, drawing and picking.
#include <gtest/gtest.h>

#include <string>

#include "nadrix.h"
#include "scene/HPointManager.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"

namespace {

// Fixture for tests that place points through the pointm_ calls and read the ground position from
// the HPoint behind the id.
class Points : public MarkScene {
protected:
    // Dereferences the result of GetPoint without a check, so the id must belong to an existing
    // point.
    HPoint& Point(int id) { return *static_cast<HPointManager*>(Sim().Scene().points.Get())->GetPoint(id); }
};

TEST_F(Points, ANewPointIsLabelledTextAndFloatsAboveFlatGround) {
    int id = pointm_AddPoint(-1, 3, 4);
    const wchar_t* text = nullptr;
    ASSERT_EQ(pointm_GetText(id, &text), 1);
    EXPECT_EQ(std::wstring(text), L"text");
    ExpectVectorNear(Point(id).groundPoint, Vector3(3, 4, 0.01), 0, "ground point");
}

TEST_F(Points, OnlyHandleZeroMovesThePoint) {
    int id = pointm_AddPoint(-1, 3, 4);
    // The call succeeds for a handle number the point does not use but moves nothing; reading such
    // a handle, 7 below, gives the point's own position.
    EXPECT_EQ(pointm_SetHandlePosition(id, 1, 8, 8), 1);
    double x = 0, y = 0;
    EXPECT_EQ(pointm_GetHandlePosition(id, 7, &x, &y), 1);
    EXPECT_EQ(Vector2(x, y), Vector2(3, 4));
    // Moving also has to compute the ground height again, which is why the whole ground point is
    // compared and not just x and y.
    pointm_SetHandlePosition(id, 0, -1, 2);
    ExpectVectorNear(Point(id).groundPoint, Vector3(-1, 2, 0.01), 0, "moved and laid again");
}

TEST_F(Points, DrawsItsMarkerAndItsLabelNorthEastOfIt) {
    int id = pointm_AddPoint(-1, 3, 4);
    pointm_Select(id);
    MeasuringRenderer r;
    Sim().Scene().points->DrawAll(&r);
    ASSERT_EQ(r.points.size(), 1u);
    ExpectVectorNear(r.points[0].color, g_theme.GetSelectionColor(), 0, "selected marker");
    ASSERT_EQ(r.texts.size(), 1u);
    // The label starts 0.25 m east and 0.25 m north of the marker, at the marker's height: 3 +
    // 0.25 and 4 + 0.25.
    ExpectVectorNear(r.texts[0].position, Vector3(3.25, 4.25, 0.01), 1e-12, "label");
    EXPECT_EQ(r.texts[0].scale, g_theme.GetFontSize());

    // The point stays selected, so this second draw shows that playing overrides the selection:
    // the marker goes and the label falls back to the font colour.
    r.ClearRecords();
    Sim().SetPlaying(true);
    Sim().Scene().points->DrawAll(&r);
    EXPECT_TRUE(r.points.empty()) << "no marker while playing";
    ASSERT_EQ(r.texts.size(), 1u);
    ExpectVectorNear(r.texts[0].color, g_theme.GetFontColor(), 0, "the font colour while playing");
    Sim().SetPlaying(false);
}

TEST_F(Points, TheMarkerAndTheLabelAnswerZero) {
    int id = pointm_AddPoint(-1, 0, 0);
    ViewCamera camera = TopCamera();
    MeasuringRenderer r;
    // Projects a world point to pixels for HitTest, which answers 0 for the marker and the label
    // alike, since a point has a single handle.
    auto hit = [&](Vector3 p) {
        Vector2 px = PixelOf(camera, p);
        return Point(id).HitTest(&r, px.x, px.y, camera);
    };
    EXPECT_EQ(hit({0, 0, 0}), 0);
    // "text": 4 x 0.6 x 0.5 m long, 0.5 m high, from (0.25, 0.25).
    EXPECT_EQ(hit({1.3, 0.4, 0}), 0);
    // The label box runs in x from 0.25 to 0.25 + 1.2 = 1.45, so 1.3 is inside and 1.6 is beyond
    // it.
    EXPECT_EQ(hit({1.6, 0.4, 0}), -1);
    EXPECT_EQ(hit({-1, -1, 0}), -1);
    pointm_SetText(id, nullptr);
    EXPECT_EQ(hit({1.3, 0.4, 0}), -1) << "an empty label has no box";
    EXPECT_EQ(hit({0, 0, 0}), 0);
}

TEST_F(Points, APointOnASlopeStandsOneCentimetreAboveIt) {
    AddFlatSlope(Sim(), {0, 0}, {10, 10}, 2);
    int inside = pointm_AddPoint(-1, 5, 5);
    // Lies outside the slope's outline, which ends at x = 10, and so gets the height of flat
    // ground plus 0.01.
    int outside = pointm_AddPoint(-1, 15, 5);
    EXPECT_DOUBLE_EQ(Point(inside).groundPoint.z, 2.01);
    EXPECT_DOUBLE_EQ(Point(outside).groundPoint.z, 0.01);
    pointm_SetHandlePosition(outside, 0, 1, 1);
    EXPECT_DOUBLE_EQ(Point(outside).groundPoint.z, 2.01) << "moved onto the slope";
}

TEST_F(Points, UpdateAllLaysThePointsOnASlopeThatCameLater) {
    int id = pointm_AddPoint(-1, 5, 5);
    // The order matters: both points are laid on flat ground and one is disabled before the slope
    // exists, so UpdateAll alone can lift the other to 2.01.
    pointm_Disable(id);
    int other = pointm_AddPoint(-1, 6, 6);
    AddFlatSlope(Sim(), {0, 0}, {10, 10}, 2);
    Sim().Scene().points->UpdateAll();
    EXPECT_DOUBLE_EQ(Point(other).groundPoint.z, 2.01);
    EXPECT_DOUBLE_EQ(Point(id).groundPoint.z, 0.01) << "a disabled point is left alone";
}

TEST_F(Points, HelpersToPlaneDrawsMarkerAndLabelAtHeightZero) {
    AddFlatSlope(Sim(), {0, 0}, {10, 10}, 2);
    pointm_AddPoint(-1, 5, 5);
    // Without this setting the point at (5, 5) would be drawn at its ground height of 2.01.
    g_theme.SetHelpersToPlane(true);
    MeasuringRenderer r;
    Sim().Scene().points->DrawAll(&r);
    ASSERT_EQ(r.points.size(), 1u);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.points[0].position.z, 0);
    EXPECT_EQ(r.texts[0].position.z, 0);
}

}  // namespace
