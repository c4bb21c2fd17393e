// Terrain surface: the ground groups drawn in the theme's road colours, bitmap-plane parts drawn by the
// plane recorded for them in both views, part colours, and the friction of the ground body's faces.
#include <gtest/gtest.h>

#include <string>

#include "geometry/SurfacePart.h"
#include "tests/scene/GroundScene.h"
#include "views/Theme.h"

namespace {

// A unit square of two faces at (x, y), as a part of its own with the name.
void AddSquarePart(Surface& mesh, double x, double y, const wchar_t* name, const Vector4& colour = {1, 1, 1, 1}) {
    // Both counts are taken before anything is appended, so v and f are where this part's own
    // vertices and faces start. On a mesh that already holds one square, v is 4 and f is 2, and
    // the new faces are (4, 5, 6) and (4, 6, 7).
    const int v = mesh.vertices.Count(), f = mesh.faces.Count();
    for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)})
        mesh.vertices.Append(SurfaceVertex(Vector3(x + corner.x, y + corner.y, 0)));
    mesh.faces.Append(SurfaceFace(v, v + 1, v + 2, 0, 0));
    mesh.faces.Append(SurfaceFace(v, v + 2, v + 3, 0, 0));
    mesh.parts.Append(SurfacePart(v, f, 4, 2, name, 1, 0, colour, colour));
}

TEST(TerrainSurfaceDrawing, QueuesEveryPartInTheRoadColoursOfTheTheme) {
    GroundScene s;
    TerrainSurface& terrain = s.Terrain();
    AddSquarePart(terrain, 0, 0, L"Road");
    AddSquarePart(terrain, 1, 0, L"slope");
    AddSquarePart(terrain, 2, 0, L"poly", {1, 0, 0, 1});
    const Vector4 road = g_theme.GetRoadColor();
    RecordingRenderer r;
    terrain.Draw(&r);
    ASSERT_EQ(r.queued.size(), 3u);
    EXPECT_EQ(r.queued[0].part.colorA, road) << "the name compared without regard to case";
    // A slope takes three quarters of each road colour channel, but its alpha is a plain 1 and is
    // not scaled.
    EXPECT_EQ(r.queued[1].part.colorB, Vector4(0.75 * road.x, 0.75 * road.y, 0.75 * road.z, 1));
    EXPECT_EQ(r.queued[2].part.colorA, Vector4(1, 0, 0, 1)) << "other parts keep their build colours";
    EXPECT_EQ(r.queued[0].matrix, Matrix4::Identity());
    // A null renderer must be accepted; the test passes if the call simply returns.
    terrain.Draw(nullptr);
}

TEST(TerrainSurfaceDrawing, RoadsTurnToTheMinorGridColourWhileARoadIsSelectedAndNotPlaying) {
    GroundScene s;
    TerrainSurface& terrain = s.Terrain();
    AddSquarePart(terrain, 0, 0, L"road");
    // A stand-in road manager: the terrain only asks whether any road is selected.
    RefPtr<PolyManager> roads(new PolyManager(s.simulation.Get()));
    s.simulation->Scene().roads = roads.Get();
    // The polygon has no points, since it is there only to carry the selected flag.
    roads->AddPoly(nullptr, 0, false)->selected = 1;
    RecordingRenderer r;
    terrain.Draw(&r);
    // The recorder is kept for both draws and its list grows, so back() is the entry of the latest
    // Draw.
    EXPECT_EQ(r.queued.back().part.colorA, g_theme.GetGridMinorColor());
    s.simulation->SetPlaying(true);
    terrain.Draw(&r);
    EXPECT_EQ(r.queued.back().part.colorA, g_theme.GetRoadColor());
}

// The planes are recorded crosswise: part 0 at x = 0 gets b, though a lies there and was added
// first, and part 1 at x = 5 gets a. A lookup by position or by order of adding would therefore
// show the wrong image.
struct PlaneParts : GroundScene {
    BmpPlane& a = *Planes().AddBmpPlane({0, 0}, 100, 100, L"a.png");
    BmpPlane& b = *Planes().AddBmpPlane({5, 0}, 100, 100, L"b.png");

    PlaneParts() {
        AddSquarePart(Terrain(), 0, 0, L"bmpplane");
        AddSquarePart(Terrain(), 5, 0, L"bmpplane");
        AddSquarePart(Terrain(), 9, 0, L"poly");
        Terrain().SetBmpPlanePart(0, b);
        Terrain().SetBmpPlanePart(1, a);
    }
    // The view must be chosen before Draw, and the list flushed after it, before a test reads the
    // images and textures.
    void Paint(CapturingRenderer& r, bool view3D) {
        r.SetView3D(view3D);
        Terrain().Draw(&r);
        r.FlushDrawList();
    }
};

TEST(TerrainSurfaceBmpPlanes, TopViewDrawsTheRecordedPlanesImage) {
    PlaneParts s;
    CapturingRenderer r;
    s.Paint(r, false);
    // The poly part is the third one queued and does not count among the custom draws.
    ASSERT_EQ(r.customDraws.size(), 2u) << "the two plane parts draw themselves";
    ASSERT_EQ(r.images.size(), 2u);
    EXPECT_EQ(r.images[0].file, L"b.png");
    EXPECT_EQ(r.images[1].file, L"a.png");
    EXPECT_EQ(r.CountCalls("DrawTexturedPart"), 0);
}

TEST(TerrainSurfaceBmpPlanes, TheThreeDViewDrawsTheTexturedPart) {
    PlaneParts s;
    CapturingRenderer r;
    s.Paint(r, true);
    EXPECT_EQ(r.CountCalls("DrawTexturedPart"), 2);
    ASSERT_EQ(r.textures.size(), 2u);
    EXPECT_EQ(r.textures[0], L"b.png");
    EXPECT_TRUE(r.images.empty());
}

TEST(TerrainSurfaceBmpPlanes, APartKeepsItsImageAfterAnotherPlaneIsAddedOrRemoved) {
    PlaneParts s;
    s.Planes().AddBmpPlane({20, 0}, 10, 10, L"c.png");
    CapturingRenderer r;
    s.Paint(r, false);
    ASSERT_EQ(r.images.size(), 2u);
    EXPECT_EQ(r.images[0].file, L"b.png");
    EXPECT_EQ(r.images[1].file, L"a.png");
    // Plane a was added first, so its removal would shift a record kept as an index into the
    // planes. The part of b must still find b.png.
    s.Planes().RemoveObject(s.a.id);
    CapturingRenderer after;
    s.Paint(after, false);
    ASSERT_EQ(after.images.size(), 1u) << "a removed plane leaves the picture";
    EXPECT_EQ(after.images[0].file, L"b.png");
}

TEST(TerrainSurfaceBmpPlanes, NothingIsDrawnWithoutAPlaneRecord) {
    GroundScene s;
    AddSquarePart(s.Terrain(), 0, 0, L"bmpplane");
    // An id of 0 leaves the part without a recorded plane although its name is that of a plane
    // part.
    s.Terrain().parts[0].id = 0;
    CapturingRenderer r;
    r.SetView3D(false);
    s.Terrain().Draw(&r);
    r.FlushDrawList();
    EXPECT_TRUE(r.images.empty());
    // The terrain has one part, so index 3 is out of range, which is reported by false.
    EXPECT_FALSE(s.Terrain().SetBmpPlanePart(3, *s.Planes().AddBmpPlane({0, 0}, 1, 1, L"x.png")));
}

TEST(TerrainSurfaceColours, SetPartColorRecoloursBothColoursOfAnExistingPart) {
    GroundScene s;
    AddSquarePart(s.Terrain(), 0, 0, L"poly");
    s.Terrain().SetPartColor({0, 1, 0, 1}, 0);
    EXPECT_EQ(s.Terrain().parts[0].colorA, Vector4(0, 1, 0, 1));
    EXPECT_EQ(s.Terrain().parts[0].colorB, Vector4(0, 1, 0, 1));
    // Index 1 is one past the only part and -1 lies before it. Both calls must be ignored, so part
    // 0 stays green.
    s.Terrain().SetPartColor({0, 0, 1, 1}, 1);
    s.Terrain().SetPartColor({0, 0, 1, 1}, -1);
    EXPECT_EQ(s.Terrain().parts[0].colorA, Vector4(0, 1, 0, 1));
}

// A ground body whose collision mesh is ten unit squares along x from 0 to 10.
Surface& AddGroundBody(Simulation& sim) {
    Body* ground = sim.AddBody();
    ground->id = kGroundBodyId;
    RefPtr<Surface> mesh(new Surface());
    for (int i = 0; i < 10; ++i) AddSquarePart(*mesh, i, 0, L"ground");
    // The returned reference is taken from the body and not from the local mesh, whose RefPtr ends
    // with this function.
    ground->SetSurface(mesh.Get(), MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr);
    return *ground->surface;
}

TEST(TerrainSurfaceFriction, TheLaterFrictionPolygonWinsAndFacesOutsideStayUnset) {
    GroundScene s;
    Surface& mesh = AddGroundBody(*s.simulation);
    // This rectangle covers squares 0 to 4. It is made as a slope and then has the slope switched
    // off, so that only its friction counts.
    Poly& first = s.AddSlope({0, 0}, {5, 1}, 0, 0, 0);
    first.slopeOn = 0;
    first.frictionOn = 1;
    first.mu = 0.5;
    Poly& later = s.AddPolygon({{3, 0}, {8, 0}, {8, 1}, {3, 1}}, true);
    later.frictionOn = 1;
    later.mu = 0.2;
    Poly& off = s.AddPolygon({{0, 0}, {10, 0}, {10, 1}, {0, 1}}, true);
    off.mu = 0.9;  // friction off: no effect
    s.Terrain().UpdateFriction();
    ASSERT_EQ(mesh.faces.Count(), 20);
    for (int f = 0; f < 20; ++f) {
        // Faces 2i and 2i + 1 make up square i. The first polygon spans x from 0 to 5 and the
        // later one from 3 to 8, so squares 3 and 4 lie in both and take 0.2. Squares 8 and 9 lie
        // only in the polygon whose friction is off and stay unset.
        const int square = f / 2;
        const double expected = square < 3 ? 0.5 : (square < 8 ? 0.2 : kSurfaceUnset);
        EXPECT_EQ(mesh.faces[f].friction, expected) << "face " << f;
    }
    // A second update must not keep old results. Face 8, in square 4, falls back to the first
    // polygon's 0.5, and face 12, in square 6, has no active friction polygon left and becomes
    // unset again.
    later.enabled = 0;
    s.Terrain().UpdateFriction();
    EXPECT_EQ(mesh.faces[8].friction, 0.5);
    EXPECT_EQ(mesh.faces[12].friction, kSurfaceUnset);
}

}  // namespace
