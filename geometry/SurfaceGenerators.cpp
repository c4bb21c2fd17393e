// Surface generators: box, truncated cone and superellipsoid meshes in their fixed vertex and face order.
#include "geometry/SurfaceGenerators.h"

#include <cmath>

#include "geometry/VectorMath.h"

namespace {

// Appends to a cleared target and remembers whether every append succeeded; a mesh that could not be
// built whole is emptied, so that no face points at a vertex that is missing.
class MeshBuilder {
public:
    MeshBuilder(Surface* target, bool edges_) : s(target ? target : new Surface), edges(edges_) {
        s->Clear();
    }

    int VertexCount() const { return s->vertices.Count(); }
    int UVCount() const { return s->uvs.Count(); }
    void Vertex(const Vector3& p) { ok = s->vertices.Append(SurfaceVertex(p)) && ok; }
    void UV(double u, double v) { ok = s->uvs.Append(Vector2(u, v)) && ok; }
    // A face with its feature-edge flags (kept only when edges are asked for) and its texture face.
    void Face(int a, int b, int c, uint32_t featureFlags, int ta, int tb, int tc) {
        ok = s->faces.Append(SurfaceFace(a, b, c, edges ? featureFlags : 0u, 0)) && ok;
        ok = s->uvFaces.Append(SurfaceUVFace(ta, tb, tc)) && ok;
    }

    Surface* Finish() {
        ok = s->parts.Append(SurfacePart(0, 0, s->vertices.Count(), s->faces.Count(), L"default", 1, 0,
                                         Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1))) &&
             ok;
        if (!ok) s->Clear();
        s->Update(kUpdateAll, nullptr);
        return s;
    }

private:
    Surface* s;
    bool edges;
    bool ok = true;
};

constexpr uint32_t kEdgesABandBC = kFaceFeatureAB | kFaceFeatureBC;
constexpr uint32_t kEdgesBCandCA = kFaceFeatureBC | kFaceFeatureCA;

int AtLeastOne(int n) {
    return n < 1 ? 1 : n;
}

// One side of the box: the grid between corners A and B over the outer axis (p) and the inner axis (q);
// (sAxis, tAxis) are the axes whose factors give the texture coordinates.
struct BoxSide {
    int cornerA, cornerB;
    Vector2 uvA, uvB;
    int outer, inner;
    int sAxis, tAxis;
};

// Sides z = +hz, x = +hx, z = -hz, x = -hx, y = +hy, y = -hy, in generation order.
constexpr BoxSide kBoxSides[6] = {
    {0, 2, {0, 0}, {1, 1}, 1, 0, 0, 1}, {1, 6, {1, 0}, {0, 1}, 1, 2, 1, 2},
    {5, 7, {0, 0}, {1, 1}, 1, 0, 0, 1}, {4, 3, {1, 0}, {0, 1}, 1, 2, 1, 2},
    {2, 7, {1, 1}, {0, 0}, 0, 2, 0, 2}, {0, 5, {0, 0}, {1, 1}, 0, 2, 0, 2},
};

Vector3 BoxCorner(int corner, const Vector3& half) {
    static constexpr int kSigns[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                         {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    return {kSigns[corner][0] * half.x, kSigns[corner][1] * half.y, kSigns[corner][2] * half.z};
}

void AddBoxSide(MeshBuilder& mesh, const BoxSide& side, const Vector3& half, const int (&cells)[3]) {
    Vector3 a = BoxCorner(side.cornerA, half), b = BoxCorner(side.cornerB, half);
    int np = cells[side.outer], nq = cells[side.inner];
    int base = mesh.VertexCount();
    auto v = [&](int p, int q) { return base + p * (nq + 1) + q; };
    for (int p = 0; p <= np; ++p) {
        for (int q = 0; q <= nq; ++q) {
            Vector3 f;
            f[side.outer] = double(p) / np;
            f[side.inner] = double(q) / nq;
            mesh.Vertex({a.x + (b.x - a.x) * f.x, a.y + (b.y - a.y) * f.y, a.z + (b.z - a.z) * f.z});
            mesh.UV(side.uvA.x + (side.uvB.x - side.uvA.x) * f[side.sAxis],
                    side.uvA.y + (side.uvB.y - side.uvA.y) * f[side.tAxis]);
            if (p == np || q == nq) continue;
            // Texture indices equal vertex indices: every vertex has its own texture coordinate.
            mesh.Face(v(p, q), v(p, q + 1), v(p + 1, q + 1), kEdgesABandBC, v(p, q), v(p, q + 1),
                      v(p + 1, q + 1));
            mesh.Face(v(p, q), v(p + 1, q + 1), v(p + 1, q), kEdgesBCandCA, v(p, q), v(p + 1, q + 1),
                      v(p + 1, q));
        }
    }
}

void AddConeSide(MeshBuilder& mesh, double r1, double r2, double h, int segments, int rings) {
    auto V = [&](int i, int j) { return i * segments + j; };
    auto T = [&](int i, int j) { return i * (segments + 1) + j; };
    for (int i = 0; i <= rings; ++i) {
        double r = r2 + (r1 - r2) * i / rings;
        double z = i * h / rings - h / 2;
        double v = double(i) / rings;
        for (int j = 0; j < segments; ++j) {
            double angle = 2 * kPi * j / segments;
            int jn = (j + 1) % segments;
            mesh.Vertex({r * std::cos(angle), r * std::sin(angle), z});
            mesh.UV(double(j) / segments, v);
            if (i == rings) continue;
            mesh.Face(V(i, j), V(i + 1, jn), V(i + 1, j), kEdgesBCandCA, T(i, j), T(i + 1, j + 1),
                      T(i + 1, j));
            mesh.Face(V(i, j), V(i, jn), V(i + 1, jn), kEdgesABandBC, T(i, j), T(i, j + 1), T(i + 1, j + 1));
        }
        mesh.UV(1, v);
    }
}

// A fan of its own vertices: the centre, then the rim. The centre corner of fan triangle j takes
// (j / segments, vCentre) and the rim corners (j / segments, 1 - vCentre) and ((j + 1) / segments, ...).
void AddConeCap(MeshBuilder& mesh, double r, double z, int segments, bool top) {
    int c = mesh.VertexCount(), u0 = mesh.UVCount();
    double vCentre = top ? 0 : 1;
    mesh.Vertex({0, 0, z});
    for (int j = 0; j < segments; ++j) {
        double angle = 2 * kPi * j / segments;
        int jn = (j + 1) % segments;
        mesh.Vertex({r * std::cos(angle), r * std::sin(angle), z});
        mesh.UV(double(j) / segments, vCentre);
        int rim = u0 + segments + 1 + j;
        if (top)
            mesh.Face(c, c + 1 + j, c + 1 + jn, kFaceFeatureBC, u0 + j, rim, rim + 1);
        else
            mesh.Face(c, c + 1 + jn, c + 1 + j, kFaceFeatureBC, u0 + j, rim + 1, rim);
    }
    mesh.UV(1, vCentre);
    for (int j = 0; j <= segments; ++j) mesh.UV(double(j) / segments, 1 - vCentre);
}

// x^p keeping the sign of x.
double SignedPower(double x, double p) {
    return x >= 0 ? std::pow(x, p) : -std::pow(-x, p);
}

void AddEllipsoidVertex(MeshBuilder& mesh, const Vector3& axes, double p, int i, int j, int ns, int nr) {
    if (i == 0) {
        if (j == 0) mesh.Vertex({0, 0, -axes.z});
    } else if (i == nr) {
        if (j == ns - 1) mesh.Vertex({0, 0, axes.z});
    } else {
        double phi = kPi * i / nr - kPi / 2, theta = 2 * kPi * j / ns;
        double ring = SignedPower(std::cos(phi), p);
        mesh.Vertex({axes.x * ring * SignedPower(std::cos(theta), p),
                     axes.y * ring * SignedPower(std::sin(theta), p),
                     axes.z * SignedPower(std::sin(phi), p)});
    }
}

}  // namespace

Surface* CreateBoxSurface(double sx, double sy, double sz, int nx, int ny, int nz, bool edges,
                          Surface* target) {
    MeshBuilder mesh(target, edges);
    Vector3 half(sx / 2, sy / 2, sz / 2);
    const int cells[3] = {AtLeastOne(nx), AtLeastOne(ny), AtLeastOne(nz)};
    for (const BoxSide& side : kBoxSides) AddBoxSide(mesh, side, half, cells);
    return mesh.Finish();
}

Surface* CreateConeSurface(double r1, double r2, double h, int segments, int rings, bool capTop,
                           bool capBottom, bool edges, Surface* target) {
    MeshBuilder mesh(target, edges);
    segments = AtLeastOne(segments);
    rings = AtLeastOne(rings);
    AddConeSide(mesh, r1, r2, h, segments, rings);
    if (capBottom) AddConeCap(mesh, r2, -h / 2, segments, false);
    if (capTop) AddConeCap(mesh, r1, h / 2, segments, true);
    return mesh.Finish();
}

Surface* CreateEllipsoidSurface(double a, double b, double c, double e, int ns, int nr, bool edges,
                                Surface* target) {
    MeshBuilder mesh(target, edges);
    ns = AtLeastOne(ns);
    nr = AtLeastOne(nr);
    double p = 2 / e;
    int south = 0, north = 1 + (nr - 1) * ns;
    auto V = [&](int i, int j) { return 1 + (i - 1) * ns + j; };
    auto T = [&](int i, int j) { return i * (ns + 1) + j; };
    for (int i = 0; i <= nr; ++i) {
        for (int j = 0; j < ns; ++j) {
            int jn = (j + 1) % ns;
            AddEllipsoidVertex(mesh, Vector3(a, b, c), p, i, j, ns, nr);
            mesh.UV(double(j) / ns, double(i) / nr);
            if (i < nr - 1)
                mesh.Face(i == 0 ? south : V(i, j), V(i + 1, jn), V(i + 1, j), kEdgesBCandCA, T(i, j),
                          T(i + 1, j + 1), T(i + 1, j));
            if (i > 0 && i < nr)
                mesh.Face(V(i, j), V(i, jn), i < nr - 1 ? V(i + 1, jn) : north, kEdgesABandBC, T(i, j),
                          T(i, j + 1), T(i + 1, j + 1));
        }
        mesh.UV(1, double(i) / nr);
    }
    return mesh.Finish();
}
