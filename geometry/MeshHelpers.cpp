// Mesh helpers shared by the model readers and the skinned mesh.
#include "geometry/MeshHelpers.h"

#include <algorithm>
#include <cwchar>

namespace {

// Brings the indices of a newly read surface into range and flags faces that take no part in
// contacts. ClampMeshIndices first empties face lists that have nothing to point at, because
// clamping to an empty list would give the index -1. Only then does it clamp faces, texture faces
// and part ranges.
int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

void ClampFaces(Surface& s) {
    int last = s.vertices.Count() - 1;
    for (SurfaceFace& f : s.faces) {
        f.a = Clamp(f.a, 0, last);
        f.b = Clamp(f.b, 0, last);
        f.c = Clamp(f.c, 0, last);
    }
}

void ClampUVFaces(Surface& s) {
    int last = s.uvs.Count() - 1;
    for (SurfaceUVFace& f : s.uvFaces) {
        f.a = Clamp(f.a, 0, last);
        f.b = Clamp(f.b, 0, last);
        f.c = Clamp(f.c, 0, last);
    }
}

void ClampParts(Surface& s) {
    int nV = s.vertices.Count(), nF = s.faces.Count();
    for (SurfacePart& p : s.parts) {
        p.firstVertex = Clamp(p.firstVertex, 0, nV);
        p.firstFace = Clamp(p.firstFace, 0, nF);
        // The start is clamped before the count, which depends on it: with 100 vertices, start 90
        // and count 30 become 90 and 10, and start 120 becomes 100 with count 0.
        p.vertexCount = Clamp(p.vertexCount, 0, nV - p.firstVertex);
        p.faceCount = Clamp(p.faceCount, 0, nF - p.firstFace);
    }
}

}  // namespace

void ClampMeshIndices(Surface& surface) {
    if (surface.vertices.Count() == 0) {
        surface.faces.SetSize(0, false);
        surface.uvFaces.SetSize(0, false);
    }
    if (surface.uvs.Count() == 0) surface.uvFaces.SetSize(0, false);
    ClampFaces(surface);
    ClampUVFaces(surface);
    ClampParts(surface);
}

void MarkNoContactFaces(Array<SurfaceFace>& faces, int start, int end, const wchar_t* name) {
    if (!name || !name[0]) return;
    end = std::min(end, faces.Count());
    start = std::max(start, 0);
    if (!std::wcsstr(name, L"#nc")) return;
    // An empty or reversed range marks nothing; other flags on the faces are kept.
    for (int i = start; i < end; ++i) faces[i].flags |= kFaceNoContact;
}
