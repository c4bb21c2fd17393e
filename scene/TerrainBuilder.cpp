// TerrainBuilder: the whole terrain build, group by group, then the ground body's collision mesh and the
// scene laid on the new ground.
#include "geometry/BoundingBox.h"
#include "scene/BmpPlaneManager.h"
#include "scene/DxfStore.h"
#include "scene/PolyManager.h"
#include "scene/RoadManager.h"
#include "scene/RoadNetwork.h"
#include "scene/TerrainInputs.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

constexpr double kBaseQuadSize = 2.0;
constexpr double kOneQuad = 1.7e308;  // a single base quad over the rectangle
constexpr unsigned kGroupUpdate = kUpdateEdges | kUpdateView;

Vector2 Flat(const Vector3& p) {
    return Vector2(p.x, p.y);
}

bool HasFaces(const Surface& surface) {
    return surface.vertices.Count() > 2 && surface.faces.Count() > 0;
}

// The union of the extent boxes of the objects the build takes; the empty box when none adds one.
template <class Kind, class Takes>
BoundingBox ExtentsOf(const SceneManagerBase& manager, Takes takes) {
    ExtentUnion extents;
    for (const RefPtr<SceneObject>& object : manager.Objects()) {
        const Kind* kind = static_cast<const Kind*>(object.Get());
        BoundingBox box;
        if (takes(kind) && kind->GetExtentBox(nullptr, 0, box)) extents.Add(box);
    }
    return extents.all;
}

// The scene helpers stand on the ground's slope heights: each lays itself again, then the kinematic
// sequences are evaluated on the new ground.
void LaySceneOnGround(Simulation& simulation) {
    const SceneManagers& scene = simulation.Scene();
    for (SceneManagerBase* manager : {scene.points.Get(), scene.lines.Get(), scene.axes.Get(), scene.tracks.Get(),
                                      scene.texts.Get(), scene.signs.Get()})
        if (manager) manager->UpdateAll();
    simulation.EvalKinematics();
}

}  // namespace

void TerrainSurface::Build() {
    if (!simulation) return;
    // The worker casts the wheels into the ground mesh and reads its frictions every step.
    simulation->StopEval();
    PolyManager* polys = PolyManager::Of(simulation);
    if (polys)
        for (const RefPtr<SceneObject>& object : polys->Objects())
            static_cast<Poly*>(object.Get())->terrainPart = -1;
    if (RoadManager::Of(*simulation) && polys && simulation->Scene().bmpPlanes) BuildMeshes();
    LaySceneOnGround(*simulation);
}

void TerrainSurface::BuildMeshes() {
    Body* ground = ClearMeshes();
    Surface* groundMesh = ground ? ground->surface.Get() : nullptr;
    BuildBaseGroup();
    BuildRoadGroups();
    BuildJunctionGroups();
    BuildPolygonGroups(groundMesh);
    BuildBmpPlaneGroups(triangles, this);
    BuildDxfFaceGroups(g_dxfStore, this, L"polydxf", false);
    if (HasFaces(*this)) Update(kGroupUpdate, nullptr);
    if (groundMesh) BuildGroundMesh(*ground, *groundMesh);
    UpdateFriction();
}

Body* TerrainSurface::ClearMeshes() {
    simulation->SetTerrainRect(Vector2(), Vector2());
    Clear();
    ClearBmpPlaneParts();
    Body* ground = simulation->GetBody(kGroundBodyId);
    if (!ground) return nullptr;
    ground->flags = kGroundBodyDisabledFlags;
    if (ground->surface) {
        // The tree is rebuilt over the emptied mesh at once, so that no record points at a face that is
        // gone, whoever enables the body meanwhile.
        ground->surface->Clear();
        ground->SetSurface(ground->surface.Get(), MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr);
    }
    return ground;
}

void TerrainSurface::BuildBaseGroup() {
    const BoundingBox planes =
        ExtentsOf<BmpPlane>(*simulation->Scene().bmpPlanes, [](const BmpPlane* p) { return IsBuildablePlane(p); });
    if (planes.IsEmpty()) return;
    triangles.SetSize(0, false);
    SetupGrid(triangles, Flat(planes.GetMinCorner()), Flat(planes.GetMaxCorner()), kBaseQuadSize);
    CutOutRoads(triangles, 0);
    CutOutJunctions(triangles);
    ImprintPolygons(triangles, 0, 0, true, false);
    ImprintBmpPlanes(triangles, true);
    BuildGroupMesh(triangles, this, L"slope", SlopeColor());
}

void TerrainSurface::BuildRoadGroups() {
    const Array<RefPtr<SceneObject>>& roads = RoadManager::Of(*simulation)->Objects();
    for (int r = 0; r < roads.Count(); ++r) {
        const Road* road = static_cast<const Road*>(roads[r].Get());
        if (!IsBuildableRoad(road)) continue;
        triangles.SetSize(0, false);
        if (!TriangulateRoad(triangles, *road)) continue;
        SetupGrid(triangles, road->RectMin(), road->RectMax(), kOneQuad);
        CutOutRoads(triangles, r + 1);
        ImprintPolygons(triangles, 0, 0, false, false);
        ImprintBmpPlanes(triangles, false);
        BuildGroupMesh(triangles, this, L"road", g_theme.GetRoadColor());
    }
}

void TerrainSurface::BuildJunctionGroups() {
    for (const RefPtr<RoadJunction>& junction : RoadManager::Of(*simulation)->Junctions()) {
        if (!IsBuildableJunctionArea(junction.Get())) continue;
        triangles.SetSize(0, false);
        SetupGrid(triangles, junction->rectMin, junction->rectMax, kBaseQuadSize);
        ImprintKeepInside(triangles, junction->area, junction->rectMin, junction->rectMax);
        ImprintPolygons(triangles, 0, 0, false, false);
        ImprintBmpPlanes(triangles, false);
        BuildGroupMesh(triangles, this, L"road", g_theme.GetRoadColor());
    }
}

void TerrainSurface::BuildPolygonGroups(Surface* groundMesh) {
    PolyManager& polys = *PolyManager::Of(simulation);
    for (int i = 0; i < polys.Objects().Count(); ++i) {
        Poly* polygon = polys.PolyAt(i);
        if (!IsBuildablePolygon(polygon)) continue;
        if (polygon->slopeOn) {
            BuildSlopeGroup(*polygon, i);
            BuildSlopeWalls(this, i, L"slope");
            if (groundMesh) BuildSlopeWalls(groundMesh, i, nullptr);
        } else if (!polygon->frictionOn) {
            polygon->terrainPart = BuildPlainGroup(*polygon, i);
        }
    }
}

int TerrainSurface::BuildPlainGroup(const Poly& polygon, int index) {
    triangles.SetSize(0, false);
    if (!TriangulatePolygon(triangles, polygon)) return -1;
    SetupGrid(triangles, polygon.boundsMin, polygon.boundsMax, kOneQuad);
    ImprintPolygons(triangles, index + 1, 0, false, false);
    ImprintBmpPlanes(triangles, false);
    return BuildGroupMesh(triangles, this, L"poly", polygon.color);
}

void TerrainSurface::BuildSlopeGroup(const Poly& polygon, int index) {
    triangles.SetSize(0, false);
    if (!TriangulatePolygon(triangles, polygon)) return;
    SetupGrid(triangles, polygon.boundsMin, polygon.boundsMax, kOneQuad);
    CutOutRoads(triangles, 0);
    CutOutJunctions(triangles);
    ImprintPolygons(triangles, 0, index + 1, true, false);
    ImprintBmpPlanes(triangles, false);
    BuildGroupMesh(triangles, this, L"slope", SlopeColor());
}

// The slope and friction outlines (and the drawing's faces) over a grid of base quads: every face lies in
// one slope plane or on the flat ground, and the friction pass can tell each face's polygon.
void TerrainSurface::BuildGroundMesh(Body& ground, Surface& mesh) {
    const SceneManagerBase& polys = *simulation->Scene().polys;
    BoundingBox extents = ExtentsOf<Poly>(
        polys, [](const Poly* p) { return IsBuildablePolygon(p) && p->HasSlopeOrFriction(); });
    if (!g_dxfStore.bounds.IsEmpty()) extents.Union(g_dxfStore.bounds);
    const Vector2 min = Flat(extents.GetMinCorner()), max = Flat(extents.GetMaxCorner());
    if (!extents.IsEmpty()) {
        triangles.SetSize(0, false);
        SetupGrid(triangles, min, max, kBaseQuadSize);
        ImprintPolygons(triangles, -1, 0, false, true);
        BuildGroupMesh(triangles, &mesh, nullptr, Vector4(0, 0, 0, 0));
    }
    BuildDxfFaceGroups(g_dxfStore, &mesh, nullptr, true);
    if (!HasFaces(mesh)) return;
    mesh.Update(kGroupUpdate, nullptr);
    if (!ground.SetSurface(&mesh, MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr)) return;
    ground.flags = kGroundBodyEnabledFlags;
    simulation->SetTerrainRect(min, max);
}
