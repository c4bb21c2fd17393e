// GroundHeights: points and segments laid on the slope planes of the ground polygons.
#include "scene/GroundHeights.h"

#include "geometry/BoxTests.h"
#include "geometry/Polygon2D.h"
#include "geometry/SegmentLists.h"
#include "geometry/SurfacePart.h"
#include "scene/PolyManager.h"
#include "scene/TerrainInputs.h"
#include "simulation/Simulation.h"

namespace {

// Metres of lift that LayPointsOnGround and LayPolylineOnGround add to every height, bare ground
// included; LayPointsOnLowerPolygons adds none.
constexpr double kAboveGround = 0.01;

// A slope whose plane or outline is not finite carries nothing: it would give NaN heights.
bool IsSlope(const Poly* poly) {
    return IsBuildableSlope(poly);
}

bool PartHolds(const Poly& poly, int part, const Vector2& p) {
    return PointInPolygon2D(p, poly.partPoints.Data(), poly.PartStart(part), poly.partSizes[part], 1, true);
}

// Calls visit(poly, part) for the slope polygons from the last to the first and their parts with more
// than two points from the last to the first.
template <class Visit>
void ForSlopePartsFromTheLast(const Array<RefPtr<SceneObject>>& polygons, int below, Visit visit) {
    // Visitors fill only points that are still unset, so the order decides overlaps: the polygon
    // with the highest index below `below` wins. With below = 3 the visits go 2, 1, 0.
    for (int i = below - 1; i >= 0; --i) {
        const Poly* poly = static_cast<const Poly*>(polygons[i].Get());
        if (!IsSlope(poly)) continue;
        for (int k = poly->partSizes.Count() - 1; k >= 0; --k)
            if (poly->partSizes[k] > 2) visit(*poly, k);
    }
}

void SetAllUnset(Vector3* points, int count) {
    // The incoming z is lost here; from now on the marker value, compared exactly, means that no
    // polygon has claimed the point.
    for (int i = 0; i < count; ++i) points[i].z = kSurfaceUnset;
}

void SetUnsetTo(Vector3* points, int count, double z) {
    for (int i = 0; i < count; ++i)
        if (points[i].z == kSurfaceUnset) points[i].z = z;
}

// Both points of every segment whose second point is unset and whose midpoint lies in the part.
void LaySegmentsOnPart(const Poly& poly, int part, Vector3* points, int count, double offset) {
    // Points pair up as (0, 1), (2, 3) and so on; with an odd count the last point is never laid
    // and ends at the caller's fallback height.
    for (int k = 1; k < count; k += 2) {
        if (points[k].z != kSurfaceUnset) continue;
        // The midpoint decides for the whole segment, so both ends take their heights from one
        // plane even where an end lies on an outline shared by two polygons or outside the part.
        const Vector2 mid((points[k - 1].x + points[k].x) / 2, (points[k - 1].y + points[k].y) / 2);
        if (!PartHolds(poly, part, mid)) continue;
        points[k - 1].z = poly.HeightAt(points[k - 1].x, points[k - 1].y) + offset;
        points[k].z = poly.HeightAt(points[k].x, points[k].y) + offset;
    }
}

}  // namespace

void LayPointsOnGround(const Simulation* simulation, Vector3* points, int count) {
    const PolyManager* polys = PolyManager::Of(simulation);
    if (!polys || !points) return;
    const Array<RefPtr<SceneObject>>& list = polys->Objects();
    SetAllUnset(points, count);
    ForSlopePartsFromTheLast(list, list.Count(), [&](const Poly& poly, int part) {
        for (int i = 0; i < count; ++i) {
            Vector3& p = points[i];
            if (p.z == kSurfaceUnset && PartHolds(poly, part, Vector2(p.x, p.y)))
                p.z = poly.HeightAt(p.x, p.y) + kAboveGround;
        }
    });
    SetUnsetTo(points, count, kAboveGround);
}

void LayPolylineOnGround(const Simulation* simulation, Array<Vector3>& lineList) {
    const PolyManager* polys = PolyManager::Of(simulation);
    // Without a polygon manager the list keeps its points and heights as they came.
    if (!polys) return;
    const Array<RefPtr<SceneObject>>& list = polys->Objects();
    // Cutting at every outline comes first, so that no segment straddles an edge and the midpoint
    // test holds for its whole length. The order of the polygons does not decide heights here.
    for (int i = 0; i < list.Count(); ++i) {
        const Poly* poly = static_cast<const Poly*>(list[i].Get());
        if (!IsSlope(poly)) continue;
        for (int k = poly->partSizes.Count() - 1; k >= 0; --k)
            if (poly->partSizes[k] > 2) SplitSegmentsAtPolygon(poly->GetPart(k), lineList);
    }
    // Splitting may have added points and moved the storage, so data and count are read afresh,
    // and the new points are marked too.
    SetAllUnset(lineList.Data(), lineList.Count());
    ForSlopePartsFromTheLast(list, list.Count(), [&](const Poly& poly, int part) {
        LaySegmentsOnPart(poly, part, lineList.Data(), lineList.Count(), kAboveGround);
    });
    SetUnsetTo(lineList.Data(), lineList.Count(), kAboveGround);
}

void LayPointsOnLowerPolygons(const Array<RefPtr<SceneObject>>& polygons, int index, Vector3* points, int count) {
    if (!points || count <= 0) return;
    SetAllUnset(points, count);
    // Without a valid upper polygon there is nothing to lie beneath, and all points go to height
    // 0.
    if (index < 0 || index >= polygons.Count() || !polygons[index]) {
        SetUnsetTo(points, count, 0);
        return;
    }
    const Poly& upper = *static_cast<const Poly*>(polygons[index].Get());
    // Passing `index` as the bound leaves out the upper polygon itself and all after it. Segments
    // are not cut here, so one that crosses an outline follows its midpoint.
    ForSlopePartsFromTheLast(polygons, index, [&](const Poly& poly, int part) {
        if (!OverlapRects2D(poly.boundsMin, poly.boundsMax, upper.boundsMin, upper.boundsMax)) return;
        LaySegmentsOnPart(poly, part, points, count, 0);
    });
    SetUnsetTo(points, count, 0);
}
