// Signs through signm_: where a sign stands, its plate, sizes and turn, the shared pole mesh, the
// top-view picking table and the drawing in both views.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nadrix.h"
#include "scene/HSignManager.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"
#include "vehicles/SymbolMesh.h"

namespace {

// Fixture for tests that place signs through the signm_ calls and draw them into a
// RecordingRenderer. A test of the 3D view sets a camera first, because whether a sign is drawn
// depends on what that camera sees.
class Signs : public MarkScene {
protected:
    // The renderer's view and projection of a 3D camera at the eye, looking at the target, z up.
    static void LookFrom(RecordingRenderer& r, const Vector3& eye, const Vector3& target) {
        ViewCamera camera(ViewCamera::kMode3D);
        camera.SetEyeTargetUp(eye, target, Vector3(0, 0, 1));
        r.SetViewProjection(camera.GetViewMatrix(), camera.GetProjection());
    }
    // Dereferences the result of GetSign without a check, so the id must belong to an existing
    // sign.
    HSign& Sign(int id) { return *static_cast<HSignManager*>(Sim().Scene().signs.Get())->GetSign(id); }
};

TEST_F(Signs, ANewSignStandsOnFlatGroundWithItsDefaults) {
    int id = signm_AddSign(-1, 2, 3, L"stop.png");
    EXPECT_DOUBLE_EQ(signm_GetZ(id), 0.01);
    Vector3 size;
    EXPECT_EQ(signm_GetSize(id, &size.x, &size.y, &size.z), 1);
    EXPECT_EQ(size, Vector3(1, 1, 3));
    // Starts at a value other than the expected 0, so a call that writes nothing would be noticed.
    double angle = 9;
    EXPECT_EQ(signm_GetOrientation(id, &angle), 1);
    EXPECT_EQ(angle, 0);
    // Handle 1 is accepted but does not move the sign, and reading handle 7 gives its position.
    EXPECT_EQ(signm_SetHandlePosition(id, 1, 9, 9), 1);
    double x = 0, y = 0;
    EXPECT_EQ(signm_GetHandlePosition(id, 7, &x, &y), 1);
    EXPECT_EQ(Vector2(x, y), Vector2(2, 3));
    // An unknown id answers 0, which differs from the 0.01 of a sign on flat ground.
    EXPECT_EQ(signm_GetZ(42), 0.0);
}

TEST_F(Signs, SizesAtOrBelowTwoTenthsAndNaNBecomeTwoTenths) {
    int id = signm_AddSign(-1, 0, 0, nullptr);
    // NaN needs care in the clamp: every ordering comparison with it is false, so a test for "less
    // than 0.2" would let it through.
    signm_SetSize(id, 0.1, std::nan(""), 2.5);
    Vector3 size;
    signm_GetSize(id, &size.x, &size.y, &size.z);
    EXPECT_EQ(size, Vector3(0.2, 0.2, 2.5));
    signm_SetSize(id, -1, 0.2, std::nan(""));
    signm_GetSize(id, &size.x, &size.y, &size.z);
    EXPECT_EQ(size, Vector3(0.2, 0.2, 0.2));
}

TEST_F(Signs, ASnappedTurnIsAMultipleOfTheSnapAngle) {
    int id = signm_AddSign(-1, 0, 0, nullptr);
    // 0.3 rad is about 17.2 degrees, and the nearest multiple of 15 degrees is 15, or 0.2618 rad.
    // With the last argument 0, the angle is kept unrounded.
    EXPECT_EQ(signm_SetOrientation(id, 0.3, 1), 1);
    double angle = 0;
    signm_GetOrientation(id, &angle);
    EXPECT_DOUBLE_EQ(angle, 0.2617993877991494);
    signm_SetOrientation(id, 0.3, 0);
    signm_GetOrientation(id, &angle);
    EXPECT_EQ(angle, 0.3);
}

TEST_F(Signs, ImageNamesAreCutTo259Characters) {
    std::wstring name(400, L'n');
    int id = signm_AddSign(-1, 0, 0, name.c_str());
    EXPECT_EQ(std::wstring(Sign(id).GetShape()), name.substr(0, 259));
    // The same limit has to hold on both ways in, when the sign is added and when its image is
    // changed later.
    signm_SetShape(id, name.c_str());
    EXPECT_EQ(std::wstring(Sign(id).GetShape()), name.substr(0, 259));
    signm_SetShape(id, nullptr);
    EXPECT_EQ(std::wstring(Sign(id).GetShape()), L"");
}

TEST_F(Signs, ThePlateComesBackThroughDrawCustomTwoToThreeMetresUpInFrontOfThePole) {
    int id = signm_AddSign(-1, 2, 3, L"stop.png");
    RecordingRenderer r;
    // The eye stands south of the sign, on the side the plate faces at angle 0.
    LookFrom(r, Vector3(2, -10, 3), Vector3(2, 3, 2));
    Sim().Scene().signs->DrawAll(&r);
    ASSERT_EQ(r.queued.size(), 2u) << "the pole and the plate";
    EXPECT_EQ(std::wstring(r.queued[0].part.name), L"white");
    EXPECT_EQ(std::wstring(r.queued[1].part.name), L"signplane");
    EXPECT_EQ(r.queued[1].part.id, 0);
    // DrawAll only queues the two parts. The plate's quad is recorded when the flush calls back
    // into the sign, which is itself the mesh of that custom draw.
    r.FlushDrawList();
    ASSERT_EQ(r.customDraws.size(), 1u);
    EXPECT_EQ(r.customDraws[0].mesh, &Sign(id));
    ASSERT_EQ(r.quads.size(), 1u);
    const RecordingRenderer::Quad& q = r.quads[0];
    // The corners come as top left, bottom left, top right, bottom right. For a sign at (2, 3)
    // that is 1 m wide and 3 m high, x runs from 1.5 to 2.5, y is 3 - 0.1, and the plate fills the
    // top metre from 2.01 to 3.01.
    const Vector3 expected[4] = {{1.5, 2.9, 3.01}, {1.5, 2.9, 2.01}, {2.5, 2.9, 3.01}, {2.5, 2.9, 2.01}};
    for (int i = 0; i < 4; ++i) {
        ExpectVectorNear(q.points[i], expected[i], 1e-12, "corner " + std::to_string(i));
        ExpectVectorNear(q.normals[i], Vector3(0, -1, 0), 1e-12, "normal");
    }
    ExpectVectorNear(q.uvs[3], Vector2(1, 1), 0, "bottom right texture corner");
    EXPECT_EQ(r.CountCalls("SetTexture"), 1);
}

TEST_F(Signs, AQuarterTurnMovesThePlateToThePolesEast) {
    int id = signm_AddSign(-1, 0, 0, L"a.png");
    signm_SetOrientation(id, M_PI / 2, 0);
    RecordingRenderer r;
    // The eye moves east, to the side the turned plate faces.
    LookFrom(r, Vector3(10, 0, 3), Vector3(0, 0, 2));
    Sim().Scene().signs->DrawAll(&r);
    r.FlushDrawList();
    ASSERT_EQ(r.quads.size(), 1u);
    // The frame's -y turned by 90 degrees is +x.
    ExpectVectorNear(r.quads[0].points[0], Vector3(0.1, -0.5, 3.01), 1e-12, "top left");
}

TEST_F(Signs, TheTopViewDrawsTheImageOverTheFootprintOnlyWithAName) {
    int id = signm_AddSign(-1, 0, 0, L"a.png");
    signm_SetSize(id, 2, 1, 3);
    RecordingRenderer r;
    // The top view draws the image directly instead of queuing meshes, so the draw list must stay
    // empty.
    r.SetView3D(false);
    Sim().Scene().signs->DrawAll(&r);
    EXPECT_EQ(r.CountCalls("DrawImage"), 1);
    EXPECT_EQ(r.QueuedCount(), 0);
    signm_SetShape(id, nullptr);
    // Selecting the sign shows that a sign without an image is still visited by the draw and still
    // gets its box.
    signm_Select(id);
    r.ClearRecords();
    Sim().Scene().signs->DrawAll(&r);
    EXPECT_EQ(r.CountCalls("DrawImage"), 0);
    EXPECT_EQ(r.boxes.size(), 1u) << "only the selection box";
}

struct TopClick {
    // A world position on the ground, turned into pixels before the hit test.
    Vector2 at;
    // The expected answer: 0 for the middle part, 1 for the outer parts of the longer side and -1
    // for a miss.
    int expected;
};

class SignTopViewHit : public Signs, public ::testing::WithParamInterface<TopClick> {};

TEST_P(SignTopViewHit, TheMiddleThirdOfTheLongerSideAnswersZero) {
    int id = signm_AddSign(-1, 0, 0, nullptr);
    // The longer side is x, with 2 m. The border lies a third of that side, 0.667 m, either way
    // from the centre, so 0.6 answers 0 and 0.7 answers 1. The shorter side only decides between
    // hit and miss.
    signm_SetSize(id, 2, 1, 3);
    ViewCamera camera = TopCamera(1, 1);
    Vector2 px = PixelOf(camera, Vector3(GetParam().at.x, GetParam().at.y, 0));
    EXPECT_EQ(Sign(id).HitTest(nullptr, px.x, px.y, camera), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, SignTopViewHit,
                         ::testing::Values(TopClick{{0, 0}, 0}, TopClick{{0.6, 0.4}, 0}, TopClick{{-0.6, -0.4}, 0},
                                           TopClick{{0.7, 0}, 1}, TopClick{{-0.95, 0.3}, 1},
                                           TopClick{{1.1, 0}, -1}, TopClick{{0, 0.6}, -1}));

TEST_F(Signs, ASquareFootprintTestsLocalY) {
    int id = signm_AddSign(-1, 0, 0, nullptr);
    // With equal sides of 1 m the border is 0.333 m, measured along y: (0.1, 0.4) is beyond it,
    // while (0.4, 0.1) is not, although its x is just as large.
    ViewCamera camera = TopCamera(1, 1);
    Vector2 px = PixelOf(camera, Vector3(0.1, 0.4, 0));
    EXPECT_EQ(Sign(id).HitTest(nullptr, px.x, px.y, camera), 1);
    px = PixelOf(camera, Vector3(0.4, 0.1, 0));
    EXPECT_EQ(Sign(id).HitTest(nullptr, px.x, px.y, camera), 0);
}

TEST_F(Signs, OnePoleMeshIsMadeForTheFirstSignAndFreedWithTheLast) {
    // Holds only if every sign made earlier in the process is gone, because the mesh and its user
    // count are shared by all signs.
    EXPECT_EQ(HSign::PoleMesh(), nullptr);
    int first = signm_AddSign(-1, 0, 0, nullptr);
    SymbolMesh* mesh = HSign::PoleMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->surface);
    int second = signm_AddSign(-1, 5, 0, nullptr);
    EXPECT_EQ(HSign::PoleMesh(), mesh);
    EXPECT_EQ(HSign::PoleMeshUsers(), 2);
    // The first sign made the mesh but does not own it: one user is left, so the mesh must outlive
    // that sign.
    signm_RemoveSign(first);
    EXPECT_EQ(HSign::PoleMesh(), mesh);
    signm_RemoveSign(second);
    EXPECT_EQ(HSign::PoleMesh(), nullptr);
    EXPECT_EQ(HSign::PoleMeshUsers(), 0);
    signm_AddSign(-1, 0, 0, nullptr);
    // Releasing the simulation takes the other way out, without signm_RemoveSign, and must bring
    // the user count down as well.
    g_simulation.Release();
    EXPECT_EQ(HSign::PoleMesh(), nullptr) << "the signs of a deleted simulation free it too";
}

TEST_F(Signs, TheExtentIsTheTurnedBoxInSpace) {
    int id = signm_AddSign(-1, 2, 3, nullptr);
    signm_SetSize(id, 2, 1, 3);
    // The quarter turn swaps the footprint's sides: 1 m along x gives 1.5 to 2.5, and 2 m along y
    // gives 2 to 4. The height runs from the ground point, 0.01, to 3.01.
    signm_SetOrientation(id, M_PI / 2, 0);
    BoundingBox box = Sim().Scene().signs->GetExtents(nullptr, false);
    ExpectVectorNear(box.GetMinCorner(), Vector3(1.5, 2, 0.01), 1e-12, "min");
    ExpectVectorNear(box.GetMaxCorner(), Vector3(2.5, 4, 3.01), 1e-12, "max");
    ViewCamera camera = TopCamera(2, 3);
    Vector2 corner = PixelOf(camera, {2.5, 4, 0});
    // A rectangle of 6 pixels centred on the footprint's corner, so it overlaps the box although
    // it is not inside it.
    EXPECT_TRUE(Sign(id).TestOverlap(nullptr, corner.x - 3, corner.y - 3, 6, 6, camera));
    Vector2 away = PixelOf(camera, {5, 5, 0});
    EXPECT_FALSE(Sign(id).TestOverlap(nullptr, away.x, away.y, 6, 6, camera));
}

TEST_F(Signs, ASignOutsideTheViewIsNotDrawnAndASelectedOneGetsItsBox) {
    int id = signm_AddSign(-1, 0, 0, L"a.png");
    RecordingRenderer r;
    LookFrom(r, Vector3(0, -10, 2), Vector3(0, 0, 2));
    signm_SetHandlePosition(id, 0, 0, -50);  // behind the eye
    Sim().Scene().signs->DrawAll(&r);
    EXPECT_EQ(r.QueuedCount(), 0);
    // Checks that the sign is skipped before any drawing state is set, not merely that nothing is
    // queued.
    EXPECT_EQ(r.CountCalls("SetFillColor"), 0);
    signm_SetHandlePosition(id, 0, 0, 0);
    signm_Select(id);
    Sim().Scene().signs->DrawAll(&r);
    EXPECT_EQ(r.QueuedCount(), 2);
    ASSERT_EQ(r.boxes.size(), 1u);
    ExpectVectorNear(r.boxes[0].corners[6], Vector3(0.5, 0.5, 3.01), 1e-12, "top corner of the selection box");
}

}  // namespace
