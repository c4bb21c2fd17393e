// Surface: normals, the edge list, the view flags, merging and vertex splitting of the triangle mesh.
#include "geometry/Surface.h"

#include <algorithm>
#include <atomic>

#include "geometry/Log.h"

namespace {

// Each thread that updates surfaces for a view keeps the projected vertices in its own scratch, grown to
// the largest surface it has seen, so steady frames allocate nothing and the host's drawing never shares
// it with another thread. Only Update touches it: surfaces that a host's globals release while the
// program exits, after the thread's own objects are gone, must not reach it.
thread_local Array<Vector4> projectionScratch;

struct CornerRecord {
    int32_t vertex = 0;
    int32_t corner = 0;  // 3 x face index + corner number
    int32_t key = 0;
};

bool SameEdge(const SurfaceEdge& x, const SurfaceEdge& y) {
    return x.lower == y.lower && x.higher == y.higher;
}

SurfaceEdge MakeEdge(int from, int to, int face, uint32_t featureBit, uint32_t edgeBit) {
    SurfaceEdge e;
    e.lower = std::min(from, to);
    e.higher = std::max(from, to);
    e.face = face;
    e.bits = featureBit | edgeBit | (from > to ? kFaceEdgeReversed : 0u);
    return e;
}

Vector4 PointOnNearPlane(const Vector4& inside, const Vector4& behind) {
    double t = inside.z / (inside.z - behind.z);
    return {inside.x + t * (behind.x - inside.x), inside.y + t * (behind.y - inside.y), 0,
            inside.w + t * (behind.w - inside.w)};
}

void DivideXY(Vector4& p) {
    if (p.w == 0) return;
    p.x /= p.w;
    p.y /= p.w;
}

bool AllOutsideOnePlane(const Vector4& p0, const Vector4& p1, const Vector4& p2) {
    const Vector4* p[3] = {&p0, &p1, &p2};
    auto all = [&](auto outside) { return outside(*p[0]) && outside(*p[1]) && outside(*p[2]); };
    return all([](const Vector4& q) { return q.z < 0; }) || all([](const Vector4& q) { return q.z > q.w; }) ||
           all([](const Vector4& q) { return q.x < -q.w; }) ||
           all([](const Vector4& q) { return q.x > q.w; }) ||
           all([](const Vector4& q) { return q.y < -q.w; }) ||
           all([](const Vector4& q) { return q.y > q.w; });
}

}  // namespace

bool IsFaceCulled(const Vector4& p0, const Vector4& p1, const Vector4& p2) {
    if (AllOutsideOnePlane(p0, p1, p2)) return true;
    Vector4 q[3] = {p0, p1, p2};
    // Rotating keeps the winding; a visible corner exists because not all three lie behind the eye.
    for (int turns = 0; turns < 3 && q[0].z < 0; ++turns) {
        Vector4 first = q[0];
        q[0] = q[1];
        q[1] = q[2];
        q[2] = first;
    }
    if (q[1].z < 0) q[1] = PointOnNearPlane(q[0], q[1]);
    if (q[2].z < 0) q[2] = PointOnNearPlane(q[0], q[2]);
    for (Vector4& p : q) DivideXY(p);
    double turn = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
    return turn < 0;
}

Surface::Surface() = default;

Surface::~Surface() = default;

void Surface::Update(unsigned flags, const Matrix4* view) {
    if (flags & kUpdateFaceNormals) ComputeFaceNormals();
    if (flags & kUpdateVertexNormals) ComputeVertexNormals();
    if (flags & kUpdateEdges) BuildEdges();
    if (flags & kUpdateView) UpdateSilhouette(view);
}

void Surface::DrawCustom(RefAPI*, int, const Matrix4&) {}

void Surface::ComputeFaceNormals() {
    for (SurfaceFace& f : faces) {
        const Vector3& pa = vertices[f.a].position;
        f.normal =
            Vector3::Normalized(Vector3::Cross(vertices[f.b].position - pa, vertices[f.c].position - pa));
    }
}

void Surface::ComputeVertexNormals() {
    for (SurfaceVertex& v : vertices) v.normal.SetZero();
    for (const SurfaceFace& f : faces) {
        vertices[f.a].normal += f.normal;
        vertices[f.b].normal += f.normal;
        vertices[f.c].normal += f.normal;
    }
    for (SurfaceVertex& v : vertices) v.normal = Vector3::Normalized(v.normal);
}

void Surface::BuildEdges() {
    int count = faces.Count();
    // Without room for three entries per face the list is left empty rather than partly stale.
    if (count > INT_MAX / 3 || !edges.SetSize(3 * count, false)) {
        edges.SetSize(0, false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const SurfaceFace& f = faces[i];
        edges[3 * i] = MakeEdge(f.a, f.b, i, f.flags & kFaceFeatureAB, kFaceViewAB);
        edges[3 * i + 1] = MakeEdge(f.b, f.c, i, f.flags & kFaceFeatureBC, kFaceViewBC);
        edges[3 * i + 2] = MakeEdge(f.c, f.a, i, f.flags & kFaceFeatureCA, kFaceViewCA);
    }
    std::sort(edges.begin(), edges.end(), [](const SurfaceEdge& x, const SurfaceEdge& y) {
        return x.lower != y.lower ? x.lower < y.lower : x.higher < y.higher;
    });
}

void Surface::ProjectVertices(Array<Vector4>& projected, const Matrix4& view) const {
    TransformPoints(&vertices.Data()->position, projected.Data(), int(sizeof(SurfaceVertex)),
                    int(sizeof(Vector4)), vertices.Count(), view);
}

void Surface::UpdateSilhouette(const Matrix4* view) {
    if (vertices.Count() < 3 || faces.Count() == 0) return;
    Array<Vector4>& projected = projectionScratch;
    if (!projected.SetSize(vertices.Count(), false)) return;
    ProjectVertices(projected, view ? *view : Matrix4::Identity());
    for (SurfaceFace& f : faces) {
        bool culled = IsFaceCulled(projected[f.a], projected[f.b], projected[f.c]);
        f.StoreFlags((f.flags & kFaceViewIndependent) | (culled ? kFaceCulled : 0u));
    }
    MarkViewEdges();
}

// Walks the runs of entries that share a vertex pair: an edge between a visible and a culled face lies on
// the silhouette, an edge of a single visible face is an open border. The edge list is the one last
// built, so entries of faces that have been removed since are passed over.
void Surface::MarkViewEdges() {
    int count = edges.Count();
    int faceCount = faces.Count();
    auto valid = [&](const SurfaceEdge& e) { return e.face >= 0 && e.face < faceCount; };
    for (int start = 0; start < count;) {
        int end = start + 1;
        while (end < count && SameEdge(edges[end], edges[start])) ++end;
        unsigned mask = 0;
        int entries = 0;
        for (int i = start; i < end; ++i) {
            if (!valid(edges[i])) continue;
            ++entries;
            mask |= (faces[edges[i].face].flags & kFaceCulled) ? 2u : 1u;
        }
        if (mask == 3 || (mask == 1 && entries == 1)) {
            for (int i = start; i < end; ++i) {
                if (!valid(edges[i])) continue;
                SurfaceFace& f = faces[edges[i].face];
                f.StoreFlags(f.flags | edges[i].bits);
            }
        }
        start = end;
    }
}

bool Surface::AppendTransformed(const Surface& other, const Matrix4& transform) {
    // Counts of the other surface are taken first: it may be this surface itself.
    int otherVertices = other.vertices.Count(), otherFaces = other.faces.Count();
    int otherParts = other.parts.Count(), otherUVFaces = other.uvFaces.Count();
    int nV = vertices.Count(), nF = faces.Count(), nP = parts.Count(), nT = uvs.Count(),
        nTF = uvFaces.Count();
    if (!vertices.AppendArray(other.vertices) || !faces.AppendArray(other.faces) ||
        !parts.AppendArray(other.parts) || !uvs.AppendArray(other.uvs) || !uvFaces.AppendArray(other.uvFaces))
        return false;
    for (int i = nV; i < nV + otherVertices; ++i)
        vertices[i].position = Matrix4::TransformPoint(vertices[i].position, transform);
    for (int i = nF; i < nF + otherFaces; ++i) {
        faces[i].a += nV;
        faces[i].b += nV;
        faces[i].c += nV;
    }
    for (int i = nP; i < nP + otherParts; ++i) {
        parts[i].firstVertex += nV;
        parts[i].firstFace += nF;
    }
    for (int i = nTF; i < nTF + otherUVFaces; ++i) {
        uvFaces[i].a += nT;
        uvFaces[i].b += nT;
        uvFaces[i].c += nT;
    }
    return true;
}

void Surface::Add(const Surface& other, const Matrix4& transform) {
    int nV = vertices.Count(), nF = faces.Count(), nP = parts.Count(), nT = uvs.Count(),
        nTF = uvFaces.Count();
    try {
        if (!AppendTransformed(other, transform)) throw std::bad_alloc();
        Update(kUpdateAll, nullptr);
    } catch (...) {
        // Half an append would leave faces pointing at vertices that were never added.
        vertices.SetSize(nV, false);
        faces.SetSize(nF, false);
        parts.SetSize(nP, false);
        uvs.SetSize(nT, false);
        uvFaces.SetSize(nTF, false);
        Log(L"... Surface::Add failed");
    }
}

void Surface::Clear() {
    parts.SetSize(0, false);
    uvFaces.SetSize(0, false);
    faces.SetSize(0, false);
    edges.SetSize(0, false);
    uvs.SetSize(0, false);
    vertices.SetSize(0, false);
}

void Surface::SetFaceKeys(int key) {
    for (SurfaceFace& f : faces) f.key = key;
}

void Surface::SplitVertices(int firstFace) {
    if (firstFace < 0) firstFace = 0;
    int faceCount = faces.Count();
    if (faceCount - firstFace < 2) return;
    Array<CornerRecord> corners;
    if (!corners.SetSize(3 * (faceCount - firstFace), false)) return;
    for (int i = firstFace, r = 0; i < faceCount; ++i)
        for (int k = 0; k < 3; ++k) corners[r++] = {faces[i].Corner(k), 3 * i + k, faces[i].key};
    std::sort(corners.begin(), corners.end(), [](const CornerRecord& x, const CornerRecord& y) {
        return x.vertex != y.vertex ? x.vertex < y.vertex : x.key < y.key;
    });
    // From the end, so that for each vertex the run of the smallest key keeps the original index.
    for (int end = corners.Count(); end > 0;) {
        int start = end - 1;
        while (start > 0 && corners[start - 1].vertex == corners[end - 1].vertex &&
               corners[start - 1].key == corners[end - 1].key)
            --start;
        int vertex = corners[start].vertex;
        if (start > 0 && corners[start - 1].vertex == vertex && vertices.Append(vertices[vertex])) {
            int copy = vertices.Count() - 1;
            for (int r = start; r < end; ++r)
                faces[corners[r].corner / 3].Corner(corners[r].corner % 3) = copy;
        }
        end = start;
    }
}
