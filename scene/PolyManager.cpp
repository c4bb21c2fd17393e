// PolyManager: adding polygons, their extents with the slope-or-friction filter, and paths from them.
#include "scene/PolyManager.h"

#include "geometry/ViewCamera.h"
#include "simulation/Simulation.h"

namespace {
// Holds the operations that span a simulation's polygons: finding the manager, adding a polygon,
// uniting extents and turning a picked outline into a path. The constructor also reserves room in
// the working arrays, and Poly::Draw later fills liftedPoints. Loops over the objects allow for
// empty slots and skip disabled polygons.
constexpr int kWorkingReserve = 10;
constexpr double kPickHalf = 3;  // pixels around the window point
}  // namespace

PolyManager* PolyManager::Of(const Simulation* simulation) {
    return simulation ? static_cast<PolyManager*>(simulation->Scene().polys.Get()) : nullptr;
}

PolyManager::PolyManager(Simulation* simulation)
    : SceneManager(simulation, L"PolyManager", PlayingRules{false, true}) {
    partLine.Reserve(kWorkingReserve);
    partOutline.Reserve(kWorkingReserve);
    stripPoints.Reserve(kWorkingReserve);
    liftedPoints.Reserve(kWorkingReserve);
}

Poly* PolyManager::AddPoly(const Vector3* points, int count, bool closed) {
    return AddObject(L"AddPoly", points, count, closed);
}

BoundingBox PolyManager::GetExtents(bool onlySelected, bool onlySlopeOrFriction) const {
    ExtentUnion extents;
    for (const RefPtr<SceneObject>& object : Objects()) {
        const Poly* poly = static_cast<const Poly*>(object.Get());
        if (!poly || !poly->enabled || (onlySelected && !poly->selected)) continue;
        if (onlySlopeOrFriction && !poly->HasSlopeOrFriction()) continue;
        BoundingBox box;
        // A polygon that reports no box is left out, so it cannot distort the union.
        if (poly->GetExtentBox(nullptr, 0, box)) extents.Add(box);
    }
    return extents.all;
}

bool PolyManager::BuildPath(double x, double y, const ViewCamera& camera, Array<Vector2>& path) const {
    // Emptied first so that a search without a match does not leave an earlier path behind.
    path.SetSize(0, false);
    // Runs backwards so that the polygon latest in the list wins where several outlines cross the
    // square.
    for (int i = Objects().Count() - 1; i >= 0; --i) {
        const Poly* poly = PolyAt(i);
        if (!poly || !poly->enabled) continue;
        const Array<Vector2>& outline = poly->outline;
        // For a point at (100, 50) the square starts at (97, 47) and is 6 pixels wide and high.
        if (!camera.PolylineInRect2D(x - kPickHalf, y - kPickHalf, 2 * kPickHalf, 2 * kPickHalf, outline.Data(),
                                     outline.Count(), poly->closed != 0))
            continue;
        if (!path.Assign(outline)) return false;
        // A path carries no closed flag, so the first point is repeated: four outline points
        // become five.
        if (poly->closed && outline.Count() > 0 && !path.Append(outline[0])) return false;
        return true;
    }
    return false;
}
