// TerrainGroupMesh: one ground group's live triangles turned into faces of a surface at the heights of the
// slope polygons that own them.
#include <algorithm>
#include <tuple>

#include "geometry/Polygon2D.h"
#include "scene/PolyManager.h"
#include "scene/TerrainInputs.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

constexpr double kSlopeShade = 0.75;

bool SameCorner(const TerrainCorner& a, const TerrainCorner& b) {
    // The normal has to match too, so faces on different planes keep separate vertices along a
    // shared edge.
    return a.position == b.position && a.normal == b.normal;
}

}  // namespace

// Equal positions are further ordered by normal and index, so that the records of one vertex lie
// together and a build always shares the same way.
bool CompareTerrainCorners(const TerrainCorner& a, const TerrainCorner& b) {
    return std::tie(a.position.z, a.position.y, a.position.x, a.normal.z, a.normal.y, a.normal.x, a.index) <
           std::tie(b.position.z, b.position.y, b.position.x, b.normal.z, b.normal.y, b.normal.x, b.index);
}

Vector4 TerrainSurface::SlopeColor() {
    const Vector4 road = g_theme.GetRoadColor();
    return Vector4(kSlopeShade * road.x, kSlopeShade * road.y, kSlopeShade * road.z, 1);
}

// Leaves in each live triangle's mark 0 for flat ground, or i + 1 for the slope polygon i that
// owns it. The polygons are walked from last to first and a mark above i is not replaced, so where
// slopes overlap the later one wins: with polygons 1 and 4 over a triangle, 4 sets the mark to 5,
// and the test 5 <= 1 then keeps 1 out.
void TerrainSurface::AssignSlopeOwners(Array<TerrainTriangle>& list, const Array<RefPtr<SceneObject>>& polygons) {
    for (TerrainTriangle& t : list)
        if (t.IsLive()) t.mark = 0;
    for (int i = polygons.Count() - 1; i >= 0; --i) {
        const Poly* polygon = static_cast<const Poly*>(polygons[i].Get());
        if (!IsBuildableSlope(polygon)) continue;
        for (int k = polygon->partSizes.Count() - 1; k >= 0; --k) {
            const int n = polygon->partSizes[k];
            if (n < 3) continue;
            const int start = polygon->PartStart(k);
            for (TerrainTriangle& t : list)
                if (t.mark >= 0 && t.mark <= i &&
                    PointInPolygon2D(t.centroid, polygon->partPoints.Data(), start, n, 1, true))
                    t.mark = i + 1;
        }
    }
}

int TerrainSurface::BuildGroupMesh(Array<TerrainTriangle>& list, Surface* target, const wchar_t* name,
                                   const Vector4& rgba) {
    const PolyManager* polys = PolyManager::Of(simulation);
    if (!target || !polys) return -1;
    const Array<RefPtr<SceneObject>>& polygons = polys->Objects();
    AssignSlopeOwners(list, polygons);
    const GroupStart start(*target);
    corners.SetSize(0, false);
    // Counts the faces appended, not the triangles walked, so skipped triangles leave no gap in
    // the corner indices.
    int k = 0;
    for (const TerrainTriangle& t : list) {
        if (t.mark < 0 || t.IsDegenerate()) continue;
        Vector3 at[3] = {Vector3(t.c0.x, t.c0.y, 0), Vector3(t.c1.x, t.c1.y, 0), Vector3(t.c2.x, t.c2.y, 0)};
        Vector3 normal(0, 0, 1);
        if (t.mark > 0) {
            const Poly& owner = *static_cast<const Poly*>(polygons[t.mark - 1].Get());
            const Vector3& n = owner.slopeNormal;
            // An upright plane has no single height over a point, so its triangles stay flat at 0.
            if (n.z != 0) {
                // slopeOrigin.z serves as the plane's height at x = y = 0. With normal (-0.6, 0,
                // 0.8) and height 1 there, a corner at x = 4 gets 1 + 2.4 / 0.8 = 4.
                for (Vector3& p : at) p.z = owner.slopeOrigin.z - (n.x * p.x + n.y * p.y) / n.z;
                normal = n;
            }
        }
        if (!AppendGroupFace(*target, 0, 0, 0, normal)) break;
        // The index packs face and corner: face 2, corner 1 is 7, unpacked below as 7 / 3 = 2 and
        // 7 % 3 = 1.
        for (int j = 0; j < 3; ++j) corners.Append(TerrainCorner{at[j], normal, 3 * k + j});
        ++k;
    }
    if (corners.Count() != 3 * k) {  // a record could not be kept: the group is dropped
        DropGroup(*target, start);
        return -1;
    }
    if (corners.Count() > 2) std::sort(corners.begin(), corners.end(), CompareTerrainCorners);
    // Each run of equal corners becomes one vertex, whose number replaces the zeros the faces were
    // appended with: two flat triangles sharing an edge give six records but four vertices.
    for (int run = 0; run < corners.Count();) {
        const int vertex = target->vertices.Count();
        if (!AppendGroupVertex(*target, corners[run].position, corners[run].normal)) {
            DropGroup(*target, start);
            return -1;
        }
        int end = run;
        for (; end < corners.Count() && SameCorner(corners[end], corners[run]); ++end)
            target->faces[start.faceBase + corners[end].index / 3].Corner(corners[end].index % 3) = vertex;
        run = end;
    }
    if (!AppendGroupTexturing(*target, start)) {
        DropGroup(*target, start);
        return -1;
    }
    return AppendGroupPart(*target, start, name, rgba);
}
