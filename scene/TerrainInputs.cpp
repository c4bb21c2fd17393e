// TerrainInputs: the objects the terrain build takes, and the group appends.
#include "scene/TerrainInputs.h"

#include <cmath>

#include "scene/BmpPlane.h"
#include "scene/Poly.h"
#include "scene/Road.h"
#include "scene/RoadNetwork.h"

namespace {

bool IsFinite(const Vector2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsFinite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// True for an empty array, so callers that need points test the count as well.
bool AllFinite(const Array<Vector2>& points) {
    for (const Vector2& p : points)
        if (!IsFinite(p)) return false;
    return true;
}

bool IsBuildableRoad(const Road* road) {
    return road && road->enabled && road->Outline().Count() > 3 && AllFinite(road->Outline()) &&
           IsFinite(road->RectMin()) && IsFinite(road->RectMax());
}

bool IsBuildablePolygon(const Poly* polygon) {
    if (!polygon || !polygon->enabled) return false;
    if (!AllFinite(polygon->partPoints) || !IsFinite(polygon->boundsMin) || !IsFinite(polygon->boundsMax))
        return false;
    // Friction and slope values are tested only while switched on; a bad value that is switched
    // off does not keep the polygon out.
    if (polygon->frictionOn && !std::isfinite(polygon->mu)) return false;
    return !polygon->slopeOn || (IsFinite(polygon->slopeNormal) && IsFinite(polygon->slopeOrigin));
}

bool IsBuildableSlope(const Poly* polygon) {
    return IsBuildablePolygon(polygon) && polygon->slopeOn;
}

// Sets no minimum number of outline points; the plane loops skip outlines of two or fewer
// themselves.
bool IsBuildablePlane(const BmpPlane* plane) {
    return plane && plane->enabled && AllFinite(plane->GetOutline());
}

bool IsBuildableJunctionArea(const RoadJunction* junction) {
    return junction && junction->area.Count() > 2 && AllFinite(junction->area) && IsFinite(junction->rectMin) &&
           IsFinite(junction->rectMax);
}

bool AppendGroupVertex(Surface& target, const Vector3& position, const Vector3& normal) {
    SurfaceVertex vertex(position);
    vertex.normal = normal;
    return target.vertices.Append(vertex);
}

bool AppendGroupFace(Surface& target, int a, int b, int c, const Vector3& normal) {
    SurfaceFace face(a, b, c, 0, 0);
    face.normal = normal;
    return target.faces.Append(face);
}

// Call it once, after the group's last vertex and face. The texture arrays have to be as long as
// the vertex and face arrays were at the start, since entries are appended at the end and matched
// by index.
bool AppendGroupTexturing(Surface& target, const GroupStart& start) {
    for (int v = start.vertexBase; v < target.vertices.Count(); ++v)
        if (!target.uvs.Append(Vector2(0, 0))) return false;
    for (int f = start.faceBase; f < target.faces.Count(); ++f) {
        const SurfaceFace& face = target.faces[f];
        if (!target.uvFaces.Append(SurfaceUVFace(face.a, face.b, face.c))) return false;
    }
    return true;
}

void DropGroup(Surface& target, const GroupStart& start) {
    target.vertices.SetSize(start.vertexBase, false);
    target.faces.SetSize(start.faceBase, false);
    // An append may fail before texturing began, leaving these arrays shorter than the base;
    // setting the size then would lengthen them.
    if (target.uvs.Count() > start.vertexBase) target.uvs.SetSize(start.vertexBase, false);
    if (target.uvFaces.Count() > start.faceBase) target.uvFaces.SetSize(start.faceBase, false);
}

int AppendGroupPart(Surface& target, const GroupStart& start, const wchar_t* name, const Vector4& rgba) {
    const int vertices = target.vertices.Count() - start.vertexBase;
    const int faces = target.faces.Count() - start.faceBase;
    // A group that appended nothing ends here with -1. Vertices and faces already appended stay in
    // the surface; only DropGroup takes them back.
    if (!name || vertices <= 2 || faces < 1) return -1;
    const SurfacePart part(start.vertexBase, start.faceBase, vertices, faces, name, 1, 0, rgba, rgba);
    if (!target.parts.Append(part)) return -1;
    return target.parts.Count() - 1;
}
