// TerrainImprints: the coarse triangulations of roads and polygons, and the outlines each ground group cuts
// out of its triangles or imprints into them.
#include <cmath>

#include "geometry/BoxTests.h"
#include "geometry/Clamp.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygon2D.h"
#include "scene/BmpPlaneManager.h"
#include "scene/PolyManager.h"
#include "scene/RoadManager.h"
#include "scene/RoadNetwork.h"
#include "scene/TerrainInputs.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

namespace {

constexpr double kStripsPerMetre = 0.5;  // about one strip every 2 m
constexpr int kMaxStripsPerSegment = 50;
constexpr double kPartQuadSize = 2.0;
// A passing mark, set and turned back to 0 within ImprintBmpPlanes. It has to differ from kRemoved
// and from the step marks, which count up from 0.
constexpr int32_t kInsidePlane = -2;

// The strips between matching samples of the two edges of a closed outline: the first half runs along
// one edge, the second half back along the other. `emit` gets the corners A, B (along the first edge) and
// C, D (across from them) of each quad.
template <class Emit>
void ForEachStripQuad(const Vector2* p, int n, Emit emit) {
    const int h = n / 2;
    for (int s = 0; s <= h - 2; ++s) {
        // With n = 6, h is 3: s = 0 pairs points 0-1 with 5-4, and s = 1 pairs 1-2 with 4-3. An
        // odd n leaves its last point unused.
        const Vector2 L0 = p[s], L1 = p[s + 1], R0 = p[2 * h - s - 1], R1 = p[2 * h - s - 2];
        const double longest = std::max(Vector2::Distance(L0, L1), Vector2::Distance(R0, R1));
        // The longer side sets one count for both, so the samples stay matched. Sides of 7 m and 9
        // m give trunc(4.5) = 4 strips; under 2 m the clamp lifts 0 to 1, and 120 m is held to 50.
        const int k = int(ClampToRange(std::trunc(kStripsPerMetre * longest), 1, kMaxStripsPerSegment));
        for (int j = 1; j <= k; ++j) {
            // One strip's t1 and the next one's t0 come from the same division, so neighbours
            // share exactly equal corners and no gap opens.
            const double t0 = double(j - 1) / k, t1 = double(j) / k;
            emit(L0 + (L1 - L0) * t0, L0 + (L1 - L0) * t1, R0 + (R1 - R0) * t0, R0 + (R1 - R0) * t1);
        }
    }
}

// Appends the triangle unless it is degenerate (which drops the clockwise ones); a full array drops it.
void AppendProper(Array<TerrainTriangle>& triangles, const Vector2& a, const Vector2& b, const Vector2& c) {
    const TerrainTriangle t(a, b, c);
    if (!t.IsDegenerate()) triangles.Append(t);
}

// RoadManager::Of takes a reference, so a null simulation has to be caught before the call.
const RoadManager* RoadsOf(Simulation* simulation) {
    return simulation ? RoadManager::Of(*simulation) : nullptr;
}

bool PartRect(const Poly& polygon, int k, Vector2* min, Vector2* max) {
    return BoundingRect2D(polygon.partPoints.Data(), polygon.PartStart(k), polygon.partSizes[k], min, max);
}

}  // namespace

bool TerrainSurface::TriangulateRoad(Array<TerrainTriangle>& list, const Road& road) {
    const Array<Vector2>& outline = road.Outline();
    // A strip needs two points on both edges, hence four at least.
    if (outline.Count() <= 3) return false;
    ForEachStripQuad(outline.Data(), outline.Count(),
                     [&](const Vector2& A, const Vector2& B, const Vector2& C, const Vector2& D) {
                         // Counter-clockwise when the returning edge lies left of the first, as
                         // for A (0, 0), B (2, 0), C (0, 3). A quad wound the other way would be
                         // dropped by AppendProper.
                         AppendProper(list, A, B, C);
                         AppendProper(list, C, B, D);
                     });
    return true;
}

// Closed parts are cut out of a base grid of their own, open ones are laid as strips. The closed
// case overwrites this surface's grid bounds and cells, so a caller in the middle of imprinting
// another list has to call SetupGrid for it again.
bool TerrainSurface::TriangulatePolygon(Array<TerrainTriangle>& list, const Poly& polygon) {
    bool triangulated = false;
    for (int k = polygon.partSizes.Count() - 1; k >= 0; --k) {
        const int n = polygon.partSizes[k];
        if (n < 3) continue;
        const Vector2* points = polygon.partPoints.Data() + polygon.PartStart(k);
        if (polygon.closed) {
            Vector2 min, max;
            PartRect(polygon, k, &min, &max);
            // SetupGrid lays its base quads only into an empty list, so the previous part's
            // triangles have to go first.
            scratchTriangles.SetSize(0, false);
            SetupGrid(scratchTriangles, min, max, kPartQuadSize);
            ImprintKeepInside(scratchTriangles, polygon.GetPart(k), min, max);
            // Triangles outside the part come along too, marked kRemoved and not erased, so users
            // of the list have to heed the mark.
            list.AppendArray(scratchTriangles);
            triangulated = true;
        } else if (n >= 4) {
            ForEachStripQuad(points, n, [&](const Vector2& A, const Vector2& B, const Vector2& C, const Vector2& D) {
                // The reverse corner order of TriangulateRoad: here the returning edge is expected
                // right of the first, as for A (0, 0), B (2, 0), C (0, -3).
                AppendProper(list, A, C, B);
                AppendProper(list, C, D, B);
            });
            triangulated = true;
        }
    }
    return triangulated;
}

void TerrainSurface::CutOutRoads(Array<TerrainTriangle>& list, int from) {
    const RoadManager* roads = RoadsOf(simulation);
    if (!roads) return;
    const Array<RefPtr<SceneObject>>& objects = roads->Objects();
    // Roads before `from` are left uncut: 3 spares roads 0 to 2, and a negative value cuts them
    // all.
    for (int r = std::max(from, 0); r < objects.Count(); ++r) {
        const Road* road = static_cast<const Road*>(objects[r].Get());
        if (IsBuildableRoad(road)) ImprintCutOut(list, road->Outline(), road->RectMin(), road->RectMax());
    }
}

void TerrainSurface::CutOutJunctions(Array<TerrainTriangle>& list) {
    const RoadManager* roads = RoadsOf(simulation);
    if (!roads) return;
    for (const RefPtr<RoadJunction>& junction : roads->Junctions())
        if (IsBuildableJunctionArea(junction.Get()))
            ImprintCutOut(list, junction->area, junction->rectMin, junction->rectMax);
}

// Sorts polygons into three kinds and cuts or imprints them by index. A negative plainFrom or
// slopeFrom turns its kind off. With plainFrom -1, slopeFrom 2 and cutSlopes set, slope 1 is
// passed over, slope 2 is cut and plain polygons stay untouched.
void TerrainSurface::ImprintPolygons(Array<TerrainTriangle>& list, int plainFrom, int slopeFrom, bool cutSlopes,
                                     bool imprintFriction) {
    const PolyManager* polys = PolyManager::Of(simulation);
    if (!polys) return;
    const Array<RefPtr<SceneObject>>& objects = polys->Objects();
    for (int i = 0; i < objects.Count(); ++i) {
        const Poly* polygon = static_cast<const Poly*>(objects[i].Get());
        if (!IsBuildablePolygon(polygon)) continue;
        bool cut = false, imprint = false;
        // Slope is tested first, so a polygon with both slope and friction on follows the slope
        // rules and ignores imprintFriction.
        if (polygon->slopeOn) {
            const bool taken = slopeFrom >= 0 && i >= slopeFrom;
            cut = taken && cutSlopes;
            imprint = taken && !cutSlopes;
        } else if (polygon->frictionOn) {
            imprint = imprintFriction;
        } else {
            cut = plainFrom >= 0 && i >= plainFrom;
        }
        if (!cut && !imprint) continue;
        for (int k = polygon->partSizes.Count() - 1; k >= 0; --k) {
            if (polygon->partSizes[k] < 3) continue;
            Vector2 min, max;
            PartRect(*polygon, k, &min, &max);
            // Cutting removes the triangles inside the outline; imprinting only makes triangle
            // edges follow it and removes none for lying inside.
            if (cut)
                ImprintCutOut(list, polygon->GetPart(k), min, max);
            else
                ImprintPolygon(list, polygon->GetPart(k), min, max);
        }
    }
}

void TerrainSurface::ImprintBmpPlanes(Array<TerrainTriangle>& list, bool keepInside) {
    const BmpPlaneManager* planes = BmpPlaneManager::Of(simulation);
    if (!planes) return;
    const Array<RefPtr<SceneObject>>& objects = planes->Objects();
    auto forEachOutline = [&](auto visit) {
        for (const RefPtr<SceneObject>& object : objects) {
            const BmpPlane* plane = static_cast<const BmpPlane*>(object.Get());
            if (!IsBuildablePlane(plane)) continue;
            const Array<Vector2>& outline = plane->GetOutline();
            if (outline.Count() <= 2) continue;
            Vector2 min, max;
            BoundingRect2D(outline.Data(), 0, outline.Count(), &min, &max);
            visit(outline, min, max);
        }
    };
    // All outlines go in before any triangle is marked, because imprinting adds triangles and
    // works with the same marks: it resets those of live triangles and passes over negative ones.
    forEachOutline([&](const Array<Vector2>& outline, const Vector2& min, const Vector2& max) {
        ImprintPolygon(list, outline, min, max);
    });
    if (!keepInside) return;
    forEachOutline([&](const Array<Vector2>& outline, const Vector2& min, const Vector2& max) {
        if (!OverlapRects2D(min, max, gridMin, gridMax)) return;
        // Marking first and removing afterwards keeps the union of the planes. Removing per plane
        // would keep only what lies inside all of them.
        for (TerrainTriangle& t : list) {
            if (!t.IsLive()) continue;
            if (t.IsDegenerate() || PointInPolygon2D(t.centroid, outline.Data(), 0, outline.Count(), 1, true))
                t.mark = kInsidePlane;
        }
    });
    // Whatever no outline claimed is removed, so planes without a usable outline leave nothing of
    // the list.
    for (TerrainTriangle& t : list) t.mark = t.mark == kInsidePlane ? 0 : TerrainTriangle::kRemoved;
}
