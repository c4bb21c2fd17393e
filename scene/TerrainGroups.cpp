// TerrainGroups: the slope walls, the bitmap-plane copies of the built ground, and the imported drawing's
// faces, each appended to a surface as the group meshes are.
#include "geometry/BoxTests.h"
#include "geometry/Polygon2D.h"
#include "geometry/SegmentLists.h"
#include "scene/BmpPlaneManager.h"
#include "scene/DxfStore.h"
#include "scene/GroundHeights.h"
#include "scene/PolyManager.h"
#include "scene/TerrainInputs.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

namespace {

constexpr double kSideProbe = 0.001;  // metres left of an edge's midpoint

const Vector4 kPlaneTint(1, 1, 1, 1);

// Appends the part's edges as flat segments; true when the part runs counter-clockwise, told by how many
// edges have the polygon on their left (always false for a strip's polyline).
bool AppendPartEdges(const Poly& polygon, int part, Array<Vector3>& lines) {
    const int n = polygon.partSizes[part];
    const int start = polygon.PartStart(part);
    const Vector2* p = polygon.partPoints.Data() + start;
    int leftInside = 0;
    for (int k = 0; k < n; ++k) {
        // The modulo joins the last point back to the first, for strips too: four points append
        // the edges 0-1, 1-2, 2-3 and 3-0, eight entries.
        const Vector2 a = p[k], b = p[(k + 1) % n];
        lines.Append(Vector3(a.x, a.y, 0));
        lines.Append(Vector3(b.x, b.y, 0));
        if (!polygon.closed) continue;
        // Left of a direction (x, y) is (-y, x). On a counter-clockwise square the bottom edge (0,
        // 0)-(4, 0) is probed at (2, 0.001), which is inside and counts.
        const Vector2 d = Vector2::Normalized(b - a);
        const Vector2 probe = (a + b) * 0.5 + Vector2(-d.y, d.x) * kSideProbe;
        if (PointInPolygon2D(probe, polygon.partPoints.Data(), start, n, 1, true)) ++leftInside;
    }
    // A majority decides, so a stray probe at a narrow corner does not turn the answer. For n = 3
    // the integer half is 1, so two edges must agree.
    return polygon.closed && leftInside > n / 2;
}

void LiftOntoSlope(const Poly& polygon, Array<Vector3>& lines) {
    const Vector3& n = polygon.slopeNormal;
    // Solves the plane equation for z, with slopeOrigin.z as the height at x = y = 0. Normal (-1,
    // 0, 2) and origin height 3 give 3 + 4 / 2 = 5 at x = 4. A vertical plane has no single height
    // there, so its points go to 0.
    for (Vector3& p : lines) p.z = n.z != 0 ? polygon.slopeOrigin.z - (n.x * p.x + n.y * p.y) / n.z : 0;
}

// Splits the outline's segments where the ground below changes and drops those a later slope covers;
// false when nothing is left.
bool TrimAgainstOtherSlopes(const Array<RefPtr<SceneObject>>& polygons, int index, Array<Vector3>& lines) {
    const Poly& own = *static_cast<const Poly*>(polygons[index].Get());
    for (int j = 0; j < polygons.Count(); ++j) {
        const Poly* other = static_cast<const Poly*>(polygons[j].Get());
        if (j == index || !IsBuildableSlope(other) ||
            !OverlapRects2D(own.boundsMin, own.boundsMax, other->boundsMin, other->boundsMax))
            continue;
        // List order is stacking order: slopes before `index` are ground under this one. Wall
        // bottoms are found at segment ends only, so a segment has to end where it meets such a
        // slope's plane or outline.
        if (j < index) SplitSegmentsAtPlane(lines, other->slopeNormal, other->slopeOrigin);
        for (int k = other->partSizes.Count() - 1; k >= 0; --k) {
            if (other->partSizes[k] < 3) continue;
            if (j > index) {
                RemoveSegmentsInPolygon(other->GetPart(k), lines);
                if (lines.Count() < 2) return false;
            } else {
                SplitSegmentsAtPolygon(other->GetPart(k), lines);
            }
        }
    }
    return true;
}

// One wall quad: top edge A-B, C under B, D under A; nothing where it has no height or no width.
bool AppendWall(Surface& target, const Vector3& A, const Vector3& B, const Vector3& C, const Vector3& D,
                bool counterClockwise) {
    if (A.x == B.x && A.y == B.y) return true;
    // Only a wall flat at both ends is skipped. With height at one end the quad is still appended,
    // and one of its triangles collapses to a line.
    if (A.z == D.z && B.z == C.z) return true;
    // Adding both triangles' cross products lets a collapsed one contribute zero, so the normal
    // stays defined when one end has no height.
    Vector3 normal = Vector3::Normalized(Vector3::Cross(B - A, C - A) + Vector3::Cross(C - A, D - A));
    // For A (0, 0, 1), B (1, 0, 1) and C, D below them the normal is (0, 1, 0), left of A-B. That
    // is the inner side of a counter-clockwise outline, so it is turned outwards, and the faces
    // below are wound to match.
    if (counterClockwise) normal = normal * -1.0;
    const int v = target.vertices.Count();
    for (const Vector3* p : {&A, &B, &C, &D})
        if (!AppendGroupVertex(target, *p, normal)) return false;
    if (counterClockwise)
        return AppendGroupFace(target, v, v + 2, v + 1, normal) && AppendGroupFace(target, v, v + 3, v + 2, normal);
    return AppendGroupFace(target, v, v + 1, v + 2, normal) && AppendGroupFace(target, v, v + 2, v + 3, normal);
}

}  // namespace

// Builds the wall tops in lineList, trims them, then hangs quads from them. The result tells
// whether outline segments were left; with a null target it only answers that and appends nothing.
bool TerrainSurface::BuildSlopeWalls(Surface* target, int index, const wchar_t* name) {
    lineList.SetSize(0, false);
    const PolyManager* polys = PolyManager::Of(simulation);
    if (!polys || index < 0 || index >= polys->Objects().Count()) return false;
    const Array<RefPtr<SceneObject>>& polygons = polys->Objects();
    const Poly* polygon = static_cast<const Poly*>(polygons[index].Get());
    if (!IsBuildableSlope(polygon)) return false;
    bool counterClockwise = false;
    // Counting down ends at part 0, whose direction then orients the walls of the whole polygon.
    for (int k = polygon->partSizes.Count() - 1; k >= 0; --k)
        counterClockwise = AppendPartEdges(*polygon, k, lineList);
    LiftOntoSlope(*polygon, lineList);
    // Splits at ground level, so that no wall changes from above to below zero within its length:
    // a segment from z = -1 to z = 3 is cut at a quarter. It has to follow the lift, as all
    // heights are 0 before it.
    SplitSegmentsAtPlane(lineList, Vector3(0, 0, 1), Vector3());
    if (!TrimAgainstOtherSlopes(polygons, index, lineList)) return false;
    if (lineList.Count() > 1 && target) {
        // Taken before the list is doubled: entries 0 to h - 1 stay the tops, and entry h + k
        // becomes the bottom under top k.
        const int h = lineList.Count();
        if (!lineList.AppendArray(lineList)) return false;
        LayPointsOnLowerPolygons(polygons, index, lineList.Data() + h, h);
        const GroupStart start(*target);
        bool appended = true;
        // k is the second point of a pair. With h = 4 the walls take entries 0, 1, 5, 4 and then
        // 2, 3, 7, 6.
        for (int k = 1; k < h && appended; k += 2)
            appended = AppendWall(*target, lineList[k - 1], lineList[k], lineList[h + k], lineList[h + k - 1],
                                  counterClockwise);
        if (!appended || !AppendGroupTexturing(*target, start)) {
            DropGroup(*target, start);
        } else {
            AppendGroupPart(*target, start, name, SlopeColor());
        }
    }
    return lineList.Count() > 1;
}

void TerrainSurface::BuildBmpPlaneGroups(Array<TerrainTriangle>& list, Surface* target) {
    BmpPlaneManager* planes = BmpPlaneManager::Of(simulation);
    if (!target || !planes) return;
    // Fixed before the loop, so a plane copies built ground only and not the faces appended for
    // the planes before it.
    const int builtFaces = target->faces.Count();
    for (int q = 0; q < planes->Objects().Count(); ++q) {
        BmpPlane* plane = planes->PlaneAt(q);
        if (!IsBuildablePlane(plane)) continue;
        const Array<Vector2>& outline = plane->GetOutline();
        if (outline.Count() <= 2) continue;
        list.SetSize(0, false);
        for (int f = 0; f < builtFaces; ++f) {
            const SurfaceFace& face = target->faces[f];
            const Vector3& a = target->vertices[face.a].position;
            const Vector3& b = target->vertices[face.b].position;
            const Vector3& c = target->vertices[face.c].position;
            const Vector2 centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
            // The centroid takes or leaves the face as a whole; faces crossing the outline are not
            // cut here.
            if (PointInPolygon2D(centroid, outline.Data(), 0, outline.Count(), 1, true))
                list.Append(TerrainTriangle(Vector2(a.x, a.y), Vector2(b.x, b.y), Vector2(c.x, c.y)));
        }
        const int part = BuildGroupMesh(list, target, L"bmpplane", kPlaneTint);
        if (part < 0 || part >= target->parts.Count()) continue;
        if (target == this) SetBmpPlanePart(part, *plane);
        const SurfacePart& built = target->parts[part];
        for (int v = built.firstVertex; v < built.firstVertex + built.vertexCount && v < target->uvs.Count(); ++v) {
            const Vector3& p = target->vertices[v].position;
            const Vector2 image = plane->GroundToImage(p.x, p.y);
            // Moves the origin from the image centre to a corner and flips the second axis: (0, 0)
            // becomes (0.5, 0.5), and (-0.5, 0.5) becomes (0, 0).
            target->uvs[v] = Vector2(image.x + 0.5, 0.5 - image.y);
        }
    }
}

// Makes one part per run of neighbouring faces with the same colour number. Colours 1, 1, 7, 1
// give three parts, since the last 1 is not joined to the first run.
void BuildDxfFaceGroups(const DxfStore& drawing, Surface* target, const wchar_t* name, bool faceUp) {
    if (!target) return;
    const Array<DxfFace>& faces = drawing.faces;
    for (int run = 0; run < faces.Count();) {
        const GroupStart start(*target);
        int end = run;
        bool appended = true;
        // The first face matches itself, so a run advances by at least one and the outer loop
        // ends. After a failed append the walk goes on without appending, to find where the next
        // run starts.
        for (; end < faces.Count() && faces[end].colorNumber == faces[run].colorNumber; ++end) {
            const DxfFace& face = faces[end];
            Vector3 p1 = face.p1, p2 = face.p2;
            Vector3 normal = Vector3::Normalized(Vector3::Cross(p1 - face.p0, p2 - face.p0));
            // Swapping two corners reverses the winding, so it still agrees with the negated
            // normal. Vertical faces, with normal.z at 0, keep their order.
            if (faceUp && normal.z < 0) {
                std::swap(p1, p2);
                normal = normal * -1.0;
            }
            const int v = target->vertices.Count();
            appended = appended && AppendGroupVertex(*target, face.p0, normal) &&
                       AppendGroupVertex(*target, p1, normal) && AppendGroupVertex(*target, p2, normal) &&
                       AppendGroupFace(*target, v, v + 1, v + 2, normal);
        }
        if (!appended || !AppendGroupTexturing(*target, start))
            DropGroup(*target, start);
        else
            AppendGroupPart(*target, start, name, faces[run].color);
        run = end;
    }
}
