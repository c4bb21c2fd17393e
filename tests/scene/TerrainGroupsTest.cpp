// Terrain groups: the parts a build makes from roads, junction areas, polygons, bitmap planes and the
// imported drawing's faces, their areas against the geometry, the planes' texture coordinates and
// images, and the polygons' terrain parts from one build to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "nadrix.h"
#include "scene/DxfStore.h"
#include "simulation/Body.h"
#include "tests/scene/GroundScene.h"
#include "tests/scene/RoadScenes.h"
#include "tests/scene/TerrainScene.h"

namespace {

const double kT = std::tan(0.1);
const double kCos = std::cos(0.1);
constexpr double kExact = 1e-9;
// Part areas: the grid's slivers thinner than the degenerate-angle limit are left out of a group.
constexpr double kArea = 1e-5;
constexpr uint32_t kGroundEnabled = kBodyFixed | kBodyAutoEES;

// ---- Reading the terrain ----

double PartArea(const Surface& s, const SurfacePart& part) {
    double area = 0;
    for (int f = part.firstFace; f < part.firstFace + part.faceCount; ++f) area += FaceArea(s, s.faces[f]);
    return area;
}

struct PartSummary {
    std::wstring name;
    int faces;
    double area;
};

std::vector<PartSummary> Summarise(const Surface& s) {
    std::vector<PartSummary> parts;
    for (const SurfacePart& p : s.parts) parts.push_back({p.name, p.faceCount, PartArea(s, p)});
    return parts;
}

std::string Describe(const std::vector<PartSummary>& parts) {
    std::string text;
    for (const PartSummary& p : parts)
        text += std::string(p.name.begin(), p.name.end()) + " " + std::to_string(p.area) + " (" +
                std::to_string(p.faces) + " faces); ";
    return text;
}

bool Finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The first vertex that is not finite in position or normal, or -1.
int FirstNonFiniteVertex(const Surface& s) {
    for (int v = 0; v < s.vertices.Count(); ++v)
        if (!Finite(s.vertices[v].position) || !Finite(s.vertices[v].normal)) return v;
    return -1;
}

// ---- Making the scene through the exports ----

// A closed polygon over the rectangle, plain; its id.
int AddRectangle(Vector2 min, Vector2 max) {
    const int id = polym_AddPoly(-1, 0, 1);
    const Vector2 corners[] = {min, {max.x, min.y}, max, {min.x, max.y}};
    for (int k = 0; k < 4; ++k) polym_SetPoint(id, k, corners[k].x, corners[k].y);
    return id;
}
// Rising by tan psi along +x from height z at x = min.x.
int AddSlope(Vector2 min, Vector2 max, double z, double psi = 0.1) {
    const int id = AddRectangle(min, max);
    polym_SetSlopeParams(id, 1, 0, psi, z);
    return id;
}
// An open polyline from a to b as a strip `width` wide, dashed 1 m with gaps of `gap` (0 solid).
int AddStrip(Vector2 a, Vector2 b, double width, double gap) {
    const int id = polym_AddPoly(-1, 0, 0);
    polym_SetPoint(id, 0, a.x, a.y);
    polym_SetPoint(id, 1, b.x, b.y);
    polym_SetParams(id, 0, width, gap > 0 ? 1 : 0, gap > 0 ? gap : 1);
    return id;
}
// An image of width x height pixels at 0.01 m a pixel.
int AddPlane(Vector2 centre, double widthPx, double heightPx, const wchar_t* file) {
    return bmpplane_AddPlane(-1, centre.x, centre.y, widthPx, heightPx, file);
}
// Every corner of the X rounded to the depth.
void RoundTheX(double depth) {
    RoadScene::MakeX();
    roadm_ClearCrossPoints();
    for (Vector2 corner : {Vector2(3, 3), Vector2(-3, 3), Vector2(-3, -3), Vector2(3, -3)})
        roadm_AddCrossPoint(corner.x, corner.y, depth);
    roadm_UpdateCrossPoints();
}

DxfFace Face(Vector3 p0, Vector3 p1, Vector3 p2, int colorNumber, Vector4 color) {
    DxfFace f;
    f.p0 = p0;
    f.p1 = p1;
    f.p2 = p2;
    f.colorNumber = colorNumber;
    f.color = color;
    return f;
}
// Faces of area 2 and 3 in colour 3 and one of area 6 in colour 5, sorted as an import leaves them.
void FillDrawing() {
    g_dxfStore.Clear();
    g_dxfStore.faces.Append(Face({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 3, {0, 1, 0, 1}));
    g_dxfStore.faces.Append(Face({10, 0, 1}, {13, 0, 1}, {10, 2, 1}, 3, {0.5, 0.5, 0.5, 1}));
    g_dxfStore.faces.Append(Face({0, 10, 0}, {4, 10, 0}, {0, 13, 0}, 5, {0, 0, 1, 1}));
    g_dxfStore.bounds = BoundingBox(Vector3(6.5, 6.5, 0.5), Vector3(13, 13, 1));
}

// The road of most scenes: x from -20 to 20, y from -3 to 3 (240 m²).
void RoadAlongX() {
    RoadScene::Straight({-20, 0}, {20, 0});
}

// A fresh simulation for every test; the drawing is module-level and emptied after each.
class TerrainGroupsTest : public RoadScene {
protected:
    void TearDown() override {
        g_dxfStore.Clear();
        RoadScene::TearDown();
    }
};

// ---- The table of scenes ----

// One part, or (with `parts` 0) the run of every following part of the name, whose areas add up.
struct ExpectedPart {
    const wchar_t* name;
    double area;
    double tolerance = kArea;
    int faces = -1;  // not checked when negative
    int parts = 1;
};

// The parts compared run by run with the expected ones, in the order of the build.
void ExpectParts(const std::vector<PartSummary>& parts, const std::vector<ExpectedPart>& expected) {
    size_t k = 0;
    for (size_t e = 0; e < expected.size(); ++e) {
        const ExpectedPart& want = expected[e];
        ASSERT_LT(k, parts.size()) << "expected part " << e << " is missing: " << Describe(parts);
        double area = 0;
        int faces = 0;
        const size_t first = k;
        while (k < parts.size() && parts[k].name == want.name && (want.parts == 0 || k == first)) {
            area += parts[k].area;
            faces += parts[k].faces;
            ++k;
        }
        ASSERT_GT(k, first) << "expected part " << e << " named " << std::string(want.name, want.name + wcslen(want.name))
                            << ": " << Describe(parts);
        EXPECT_NEAR(area, want.area, want.tolerance) << "expected part " << e << ": " << Describe(parts);
        if (want.faces >= 0) {
            EXPECT_EQ(faces, want.faces) << "expected part " << e;
        }
    }
    EXPECT_EQ(k, parts.size()) << "more parts than expected: " << Describe(parts);
}

struct GroupScene {
    const char* name;
    void (*make)();
    std::vector<ExpectedPart> parts;  // in the order of the build
};

// The radius of a right-angle corner rounded to depth 1, and the area between its arc and the corner.
const double kRoundingRadius = 1 / (std::sqrt(2.0) - 1);
const double kRoundingArea = kRoundingRadius * kRoundingRadius * (1 - M_PI / 4);

const GroupScene kScenes[] = {
    {"TheLaterOfTwoCrossingRoadsHoldsTheOverlap",
     [] { RoadScene::MakeX(); },
     {{L"road", 240 - 36}, {L"road", 240}}},
    {"ARoadAlongAnEarlierOneTakesItsShare",
     [] {
         RoadAlongX();
         RoadScene::Straight({10, 2}, {30, 2}, 1);  // x 10..30, y 1..3: 20 m² over the first road
     },
     {{L"road", 240 - 20}, {L"road", 40}}},
    {"APlainPolygonInsideARoadIsCutOutOfIt",
     [] {
         RoadAlongX();
         AddRectangle({0, -1}, {4, 1});
     },
     {{L"road", 240 - 8}, {L"poly", 8}}},
    {"APlainPolygonOverARoadsEdgeKeepsItsWholeArea",
     [] {
         RoadAlongX();
         AddRectangle({0, 2}, {4, 5});
     },
     {{L"road", 240 - 4}, {L"poly", 12}}},
    {"ASlopeIsImprintedIntoARoadAndWalledToTheGround",
     [] {
         RoadAlongX();
         AddSlope({0, -1}, {4, 1}, 1);
     },
     // The slope's own group lies wholly on the road and is cut away; its walls: 2 x 1 at x = 0,
     // 2 x (1 + 4t) at x = 4 and two trapezoids 4 x (1 + 2t).
     {{L"road", 240 - 8 + 8 / kCos}, {L"slope", 12 + 24 * kT}}},
    {"ASlopeBesideARoadHasItsOwnGroupAndWalls",
     [] {
         RoadAlongX();
         AddSlope({0, 10}, {4, 12}, 1);
     },
     {{L"road", 240}, {L"slope", 8 / kCos}, {L"slope", 12 + 24 * kT}}},
    {"RoundedCornersAddRoadPartsOfTheirJunctionAreas",
     [] { RoundTheX(1); },
     // The junction areas of the four corners, each cut into one or two pieces; their arcs are sampled
     // by chords, which leave a little more than the circle's area.
     {{L"road", 240 - 36}, {L"road", 240}, {L"road", 4 * kRoundingArea, 0.01 * kRoundingArea, -1, 0}}},
    {"ABitmapPlaneGetsTheBaseGroundAndACopyOfIt",
     [] { AddPlane({0, 0}, 1000, 500, L"a.png"); },  // x -5..5, y -2.5..2.5
     {{L"slope", 50}, {L"bmpplane", 50}}},
    {"ARoadThroughABitmapPlaneIsCutOutOfTheBaseAndCopiedWithIt",
     [] {
         AddPlane({0, 0}, 1000, 500, L"a.png");
         RoadScene::Straight({-20, 0}, {20, 0}, 1);  // y -1..1: 20 m² inside the plane
     },
     {{L"slope", 50 - 20}, {L"road", 80}, {L"bmpplane", 50}}},
    {"TwoOverlappingBitmapPlanesGetOneCopyEach",
     [] {
         AddPlane({0, 0}, 1000, 500, L"a.png");
         AddPlane({4, 0}, 400, 400, L"b.png");  // x 2..6, y -2..2: 4 m² beyond the first
     },
     {{L"slope", 54}, {L"bmpplane", 50}, {L"bmpplane", 16}}},
    {"ASlopeUnderABitmapPlaneIsCopiedAtItsHeights",
     [] {
         AddPlane({0, 0}, 1000, 500, L"a.png");
         AddSlope({0, -1}, {2, 1}, 1);
     },
     // The walls stand on the slope's outline: their copies have no area in the plane and are dropped.
     {{L"slope", 50 - 4}, {L"slope", 4 / kCos}, {L"slope", 8 + 8 * kT}, {L"bmpplane", 50 - 4 + 4 / kCos}}},
    {"RoadsAndJunctionAreasAreCutOutOfTheBaseUnderAPlane",
     [] {
         RoundTheX(1);
         AddPlane({5, 5}, 600, 600, L"a.png");  // x and y 2..8: the roads cover 6 + 6 - 1 m² of it
     },
     // One rounded corner lies wholly in the plane.
     {{L"slope", 36 - 11 - kRoundingArea, 0.01 * kRoundingArea},
      {L"road", 240 - 36},
      {L"road", 240},
      {L"road", 4 * kRoundingArea, 0.04 * kRoundingArea, -1, 0},
      {L"bmpplane", 36}}},
    {"WithoutABitmapPlaneThereIsNoBaseGroup",
     [] { AddRectangle({0, 0}, {4, 3}); },
     {{L"poly", 12}}},
    {"AnOpenPolygonIsAStripOfItsWidth",
     [] { AddStrip({0, 5}, {10, 5}, 1, 0); },
     {{L"poly", 10}}},
    {"ADashedStripHasTheAreaOfItsDashesInOnePart",
     [] { AddStrip({0, 5}, {10, 5}, 1, 1); },  // dashes at 0, 2, 4, 6 and 8 m, 1 x 1 m each
     {{L"poly", 5}}},
    {"AFrictionPolygonOnARoadAddsNoPart",
     [] {
         RoadAlongX();
         polym_SetFrictionParams(AddRectangle({0, -1}, {4, 1}), 1, 0.3);
     },
     {{L"road", 240}}},
    {"ALaterPlainPolygonIsCutOutOfAnEarlierOne",
     [] {
         AddRectangle({0, 0}, {4, 3});
         AddRectangle({2, 1}, {6, 2});
     },
     {{L"poly", 12 - 2}, {L"poly", 4}}},
    {"APolygonCoveredByALaterOneHasNoPart",
     [] {
         AddRectangle({1, 1}, {2, 2});
         AddRectangle({0, 0}, {4, 3});
     },
     {{L"poly", 12}}},
    {"DrawingFacesMakeOnePartPerColourRun",
     [] { FillDrawing(); },
     {{L"polydxf", 5, kArea, 2}, {L"polydxf", 6, kArea, 1}}},
};

class TerrainGroupScenes : public TerrainGroupsTest, public ::testing::WithParamInterface<GroupScene> {};

TEST_P(TerrainGroupScenes, PartsHaveTheNamesAndAreasOfTheGeometry) {
    const GroupScene& scene = GetParam();
    scene.make();
    helpers_BuildTerrain();
    ExpectParts(Summarise(Terrain()), scene.parts);
    EXPECT_EQ(FirstNonFiniteVertex(Terrain()), -1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TerrainGroupScenes, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<GroupScene>& info) { return info.param.name; });

// ---- Single behaviours ----

TEST_F(TerrainGroupsTest, RoadCornersUnderASlopeTakeItsHeights) {
    RoadAlongX();
    AddSlope({0, -1}, {4, 1}, 1);
    helpers_BuildTerrain();
    const Surface& terrain = Terrain();
    ASSERT_GE(terrain.parts.Count(), 1);
    const SurfacePart& road = terrain.parts[0];
    bool foundSlopeCorner = false, foundFlatCorner = false;
    for (int v = road.firstVertex; v < road.firstVertex + road.vertexCount; ++v) {
        const Vector3 p = terrain.vertices[v].position;
        const bool inSlope = p.x > 1e-9 && p.x < 4 - 1e-9 && std::fabs(p.y) < 1 - 1e-9;
        if (inSlope) {
            EXPECT_NEAR(p.z, 1 + p.x * kT, kExact) << "inside the slope at " << p.x << ", " << p.y;
        }
        if (std::fabs(p.x) > 4 + 1e-9 || std::fabs(p.y) > 1 + 1e-9) {
            EXPECT_EQ(p.z, 0) << "off the slope";
        }
        if (p.x == 4 && p.y == 1 && std::fabs(p.z - (1 + 4 * kT)) < kExact) foundSlopeCorner = true;
        if (p.x == 4 && p.y == 1 && p.z == 0) foundFlatCorner = true;
    }
    EXPECT_TRUE(foundSlopeCorner) << "the slope's corner (4, 1) at 1 + 4 tan 0.1";
    EXPECT_TRUE(foundFlatCorner) << "the flat ground meets it there with a vertex of its own";
}

TEST_F(TerrainGroupsTest, JunctionPartsCoverExactlyTheirRoundingAreas) {
    RoundTheX(1.5);
    helpers_BuildTerrain();
    const Array<RefPtr<RoadJunction>>& junctions = Roads().Junctions();
    std::vector<double> areas;
    for (const RefPtr<RoadJunction>& j : junctions)
        if (j->area.Count() > 2) areas.push_back(std::fabs(SignedArea(j->area.Data(), j->area.Count())));
    ASSERT_GE(areas.size(), 4u) << "every corner's area, some cut in two";
    const std::vector<PartSummary> parts = Summarise(Terrain());
    ASSERT_EQ(parts.size(), 2 + areas.size()) << Describe(parts);
    for (size_t k = 0; k < areas.size(); ++k) {
        EXPECT_EQ(parts[2 + k].name, L"road");
        EXPECT_NEAR(parts[2 + k].area, areas[k], kArea) << "junction " << k;
    }
}

TEST_F(TerrainGroupsTest, BitmapPlaneTextureCoordinatesAreTheImagePointsOfTheVertices) {
    const int id = AddPlane({1, 2}, 800, 400, L"a.png");  // 8 x 4 m
    const double angle = 0.3;
    bmpplane_SetOrientation(id, angle, 0);
    RoadScene::Straight({-20, 2}, {20, 2}, 0.5);
    helpers_BuildTerrain();
    const Surface& terrain = Terrain();
    const SurfacePart* plane = nullptr;
    for (const SurfacePart& p : terrain.parts)
        if (std::wstring(p.name) == L"bmpplane") plane = &p;
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(PartArea(terrain, *plane), 32, kArea) << "the whole image, road and base ground";
    ASSERT_GE(terrain.uvs.Count(), plane->firstVertex + plane->vertexCount);
    for (int v = plane->firstVertex; v < plane->firstVertex + plane->vertexCount; ++v) {
        const Vector3 p = terrain.vertices[v].position;
        // The ground point turned back by the angle about the centre, in image widths and heights.
        const double dx = p.x - 1, dy = p.y - 2;
        const double u = (std::cos(angle) * dx + std::sin(angle) * dy) / 8;
        const double w = (-std::sin(angle) * dx + std::cos(angle) * dy) / 4;
        EXPECT_NEAR(terrain.uvs[v].x, u + 0.5, kExact) << "vertex " << v;
        EXPECT_NEAR(terrain.uvs[v].y, 0.5 - w, kExact) << "vertex " << v;
        EXPECT_GE(terrain.uvs[v].x, -kExact);
        EXPECT_LE(terrain.uvs[v].x, 1 + kExact);
    }
}

// The images the parts of a build draw in the top view, in part order.
std::vector<std::wstring> TopViewImages() {
    CapturingRenderer r;
    r.SetView3D(false);
    Terrain().Draw(&r);
    r.FlushDrawList();
    std::vector<std::wstring> files;
    for (const CapturingRenderer::Image& image : r.images) files.push_back(image.file);
    return files;
}

TEST_F(TerrainGroupsTest, EachPlanePartDrawsItsOwnPlaneUntilTheNextBuild) {
    const int a = AddPlane({0, 0}, 1000, 500, L"a.png");
    AddPlane({4, 0}, 400, 400, L"b.png");
    helpers_BuildTerrain();
    EXPECT_EQ(TopViewImages(), (std::vector<std::wstring>{L"a.png", L"b.png"}));
    CapturingRenderer r3d;
    r3d.SetView3D(true);
    Terrain().Draw(&r3d);
    r3d.FlushDrawList();
    EXPECT_EQ(r3d.textures, (std::vector<std::wstring>{L"a.png", L"b.png"}));
    AddPlane({30, 0}, 100, 100, L"c.png");
    EXPECT_EQ(TopViewImages(), (std::vector<std::wstring>{L"a.png", L"b.png"})) << "a plane added since";
    bmpplane_RemovePlane(a);
    EXPECT_EQ(TopViewImages(), std::vector<std::wstring>{L"b.png"}) << "b is now first in the list";
    helpers_BuildTerrain();
    EXPECT_EQ(TopViewImages(), (std::vector<std::wstring>{L"b.png", L"c.png"}));
}

TEST_F(TerrainGroupsTest, DrawingRunsTakeTheColourOfTheirFirstFace) {
    FillDrawing();
    helpers_BuildTerrain();
    ASSERT_EQ(Terrain().parts.Count(), 2);
    EXPECT_EQ(Terrain().parts[0].colorA, Vector4(0, 1, 0, 1));
    EXPECT_EQ(Terrain().parts[1].colorB, Vector4(0, 0, 1, 1));
    EXPECT_EQ(Ground().flags, kGroundEnabled) << "the drawing's faces are ground";
    const Surface& ground = *Ground().surface;
    double area = 0;
    for (const SurfaceFace& f : ground.faces) area += FaceArea(ground, f);
    // Flat ground over the drawing's bounds grown by 1 mm on every side, and the three faces.
    EXPECT_NEAR(area, 13.002 * 13.002 + 11, 1e-9);
}

// ---- Terrain parts of polygons from one build to the next ----

struct LostGroupCase {
    const char* name;
    void (*change)(int id);
};

const LostGroupCase kLostGroups[] = {
    {"NowSloped", [](int id) { polym_SetSlopeParams(id, 1, 0, 0.1, 1); }},
    {"NowFrictionOnly", [](int id) { polym_SetFrictionParams(id, 1, 0.4); }},
    {"NowDisabled", [](int id) { polym_Disable(id); }},
    {"NowDegenerate", [](int id) { polym_SetPoint(id, 2, 6, 10); }},  // (6, 10) (8, 10) (6, 10) (6, 12)
    {"NowCoveredByALaterPolygon", [](int) { AddRectangle({5, 9}, {9, 13}); }},
};

class PolygonLosesItsGroup : public TerrainGroupsTest, public ::testing::WithParamInterface<LostGroupCase> {};

TEST_P(PolygonLosesItsGroup, ItsTerrainPartIsNoneAndItsColourReachesNoOtherPart) {
    RoadAlongX();
    const int lost = AddRectangle({6, 10}, {8, 12});
    const int other = AddRectangle({12, 10}, {14, 12});
    helpers_BuildTerrain();
    ASSERT_EQ(Polys().GetPoly(lost)->terrainPart, 1);
    ASSERT_EQ(Polys().GetPoly(other)->terrainPart, 2);
    GetParam().change(lost);
    helpers_BuildTerrain();
    EXPECT_EQ(Polys().GetPoly(lost)->terrainPart, -1);
    std::vector<Vector4> before;
    for (const SurfacePart& p : Terrain().parts) before.push_back(p.colorA);
    polym_SetColor(lost, 1, 0, 1, 1);
    for (int k = 0; k < Terrain().parts.Count(); ++k) {
        EXPECT_EQ(Terrain().parts[k].colorA, before[k]) << "part " << k << " " << Describe(Summarise(Terrain()));
        EXPECT_EQ(Terrain().parts[k].colorB, before[k]) << "part " << k;
    }
    const int otherPart = Polys().GetPoly(other)->terrainPart;
    ASSERT_GE(otherPart, 0);
    EXPECT_EQ(std::wstring(Terrain().parts[otherPart].name), L"poly");
    polym_SetColor(other, 0, 1, 1, 1);
    EXPECT_EQ(Terrain().parts[otherPart].colorA, Vector4(0, 1, 1, 1)) << "the other keeps its own part";
}

INSTANTIATE_TEST_SUITE_P(Changes, PolygonLosesItsGroup, ::testing::ValuesIn(kLostGroups),
                         [](const ::testing::TestParamInfo<LostGroupCase>& info) { return info.param.name; });

TEST_F(TerrainGroupsTest, APlainPolygonWhollyCoveredByALaterOneStoresNoPart) {
    const int covered = AddRectangle({1, 1}, {2, 2});
    const int cover = AddRectangle({0, 0}, {4, 3});
    helpers_BuildTerrain();
    EXPECT_EQ(Polys().GetPoly(covered)->terrainPart, -1);
    EXPECT_EQ(Polys().GetPoly(cover)->terrainPart, 0);
    polym_SetColor(covered, 0, 0, 0, 1);
    EXPECT_EQ(Terrain().parts[0].colorA, Vector4(1, 1, 0, 1)) << "the cover keeps the default colour";
}

// ---- Objects with numbers that are not finite ----

// A scene of every kind: a plane at (0, 20) of 4 x 4 m, the road along x with a plain polygon on it,
// and a slope beside it; the broken object is added before the good ones (and lies over them), or after
// them.
void GoodScene(void (*before)(), void (*after)()) {
    if (before) before();
    AddPlane({0, 20}, 400, 400, L"a.png");
    RoadAlongX();
    AddRectangle({0, -1}, {4, 1});
    AddSlope({0, 10}, {4, 12}, 1);
    if (after) after();
}

const std::vector<ExpectedPart> kGoodParts = {
    {L"slope", 16}, {L"road", 232}, {L"poly", 8}, {L"slope", 8 / kCos}, {L"slope", 12 + 24 * kT}, {L"bmpplane", 16}};

// A road over the others whose second outline point is then broken (the road's own checks refuse such
// points, so the outline is reached directly).
void BrokenRoad(double value) {
    const int id = RoadScene::Straight({2, -30}, {2, 30});
    Array<Vector2>& outline = const_cast<Array<Vector2>&>(RoadScene::RoadOf(id).Outline());
    outline[1].x = value;
}

struct BrokenCase {
    const char* name;
    void (*before)();
    void (*after)();
};

const BrokenCase kBroken[] = {
    // Last, as the network is built from the finite outline before it breaks.
    {"RoadWithNaNPoint", nullptr, [] { BrokenRoad(NAN); }},
    {"RoadWithInfinitePoint", nullptr, [] { BrokenRoad(-INFINITY); }},
    {"PolygonWithNaNPoint",
     [] { polym_SetPoint(AddRectangle({-1, -2}, {5, 13}), 2, NAN, 13); }, nullptr},
    {"PolygonWithInfinitePoint",
     [] { polym_SetPoint(AddRectangle({-1, -2}, {5, 13}), 2, INFINITY, 13); }, nullptr},
    {"SlopeWithNaNAngle",
     [] { polym_SetSlopeParams(AddRectangle({-1, 9}, {5, 13}), 1, NAN, 0.1, 0); }, nullptr},
    {"SlopeWithNaNHeight",
     [] { polym_SetSlopeParams(AddRectangle({-1, 9}, {5, 13}), 1, 0, 0.1, NAN); }, nullptr},
    {"SlopeWithInfinitePoint",
     [] {
         const int id = AddSlope({-1, 9}, {5, 13}, 0);
         polym_SetPoint(id, 1, INFINITY, 9);
     },
     nullptr},
    {"FrictionPolygonWithNaNPoint",
     [] {
         const int id = AddRectangle({-1, 9}, {5, 13});
         polym_SetFrictionParams(id, 1, 0.3);
         polym_SetPoint(id, 0, -1, NAN);
     },
     nullptr},
    {"FrictionPolygonWithNaNFriction",
     [] { polym_SetFrictionParams(AddRectangle({-1, 9}, {5, 13}), 1, NAN); }, nullptr},
    {"PlaneWithNaNCentre",
     [] { bmpplane_SetParams(AddPlane({0, 0}, 3000, 3000, L"x.png"), NAN, 0, -1, 0, 1, 0, 0.01); }, nullptr},
    {"PlaneWithInfiniteAngle",
     [] { bmpplane_SetOrientation(AddPlane({0, 0}, 3000, 3000, L"x.png"), INFINITY, 0); }, nullptr},
};

class BrokenObject : public TerrainGroupsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenObject, IsLeftOutAndEverythingElseIsBuilt) {
    GoodScene(GetParam().before, GetParam().after);
    helpers_BuildTerrain();
    ExpectParts(Summarise(Terrain()), kGoodParts);
    EXPECT_EQ(FirstNonFiniteVertex(Terrain()), -1);
    for (const Vector2& uv : Terrain().uvs) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    EXPECT_EQ(FirstNonFiniteVertex(*Ground().surface), -1);
    for (const SurfaceFace& f : Ground().surface->faces)
        EXPECT_EQ(f.friction, kSurfaceUnset) << "no friction polygon is built";
    EXPECT_EQ(Ground().flags, kGroundEnabled) << "the slope is ground";
    EXPECT_TRUE(std::isfinite(g_simulation->GetTerrainRectMin().x) &&
                std::isfinite(g_simulation->GetTerrainRectMax().y));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenObject, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

}  // namespace
