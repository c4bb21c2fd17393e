// TerrainSurface: construction, part colours, the planes of the bitmap-plane parts, and the friction of the
// ground body's faces.
#include "scene/TerrainSurface.h"

#include "geometry/Polygon2D.h"
#include "scene/BmpPlane.h"
#include "scene/PolyManager.h"
#include "scene/TerrainInputs.h"
#include "simulation/Simulation.h"

namespace {
constexpr int kArrayReserve = 30;
constexpr int kCellReserve = 10;
}  // namespace

TerrainSurface::TerrainSurface(Simulation* owner) : simulation(owner) {
    candidates.Reserve(kArrayReserve);
    triangles.Reserve(kArrayReserve);
    scratchTriangles.Reserve(kArrayReserve);
    lineList.Reserve(kArrayReserve);
    for (Array<int>& cell : cells) cell.Reserve(kCellReserve);
}

TerrainSurface::~TerrainSurface() = default;

void TerrainSurface::SetPartColor(const Vector4& rgba, int index) {
    if (index < 0 || index >= parts.Count()) return;
    parts[index].colorA = rgba;
    parts[index].colorB = rgba;
}

bool TerrainSurface::SetBmpPlanePart(int index, BmpPlane& plane) {
    if (index < 0 || index >= parts.Count()) return false;
    if (partPlanes.Count() < parts.Count() && !partPlanes.SetSize(parts.Count(), false)) return false;
    partPlanes[index] = &plane;
    parts[index].id = index;
    return true;
}

void TerrainSurface::ClearBmpPlaneParts() {
    partPlanes.SetSize(0, false);
}

void TerrainSurface::UpdateFriction() {
    if (!simulation) return;
    const PolyManager* polys = PolyManager::Of(simulation);
    const Body* ground = simulation->GetBody(kGroundBodyId);
    if (!polys || !ground || !ground->surface) return;
    Surface& mesh = *ground->surface;
    for (SurfaceFace& face : mesh.faces) face.friction = kSurfaceUnset;
    const Array<RefPtr<SceneObject>>& list = polys->Objects();
    for (int i = list.Count() - 1; i >= 0; --i) {
        const Poly* poly = static_cast<const Poly*>(list[i].Get());
        // A polygon the build leaves out (a point that is not finite) has no inside to give its mu to.
        if (!IsBuildablePolygon(poly) || !poly->frictionOn) continue;
        for (int k = poly->partSizes.Count() - 1; k >= 0; --k) {
            if (poly->partSizes[k] < 3) continue;
            for (SurfaceFace& face : mesh.faces) {
                if (face.friction >= 0) continue;
                const Vector3 sum = mesh.vertices[face.a].position + mesh.vertices[face.b].position +
                                    mesh.vertices[face.c].position;
                const Vector2 centroid(sum.x / 3, sum.y / 3);
                if (PointInPolygon2D(centroid, poly->partPoints.Data(), poly->PartStart(k), poly->partSizes[k], 1,
                                     true))
                    face.friction = poly->mu;
            }
        }
    }
}
