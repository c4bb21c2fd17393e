// Surface generators: counts and orders of the box, cone and superellipsoid, closed outward-facing meshes
// and their volumes against the analytic ones.
#include "geometry/SurfaceGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "geometry/RefPtr.h"
#include "geometry/VectorMath.h"

namespace {

double SignedPower(double x, double p) {
    return x < 0 ? -std::pow(-x, p) : std::pow(x, p);
}

// Volume enclosed by a closed, consistently wound mesh (divergence theorem over tetrahedra to the origin).
double EnclosedVolume(const Surface& s) {
    double v = 0;
    for (const SurfaceFace& f : s.faces)
        v += Vector3::Dot(s.vertices[f.a].position,
                          Vector3::Cross(s.vertices[f.b].position, s.vertices[f.c].position)) /
             6;
    return v;
}

// Vertex ids after merging vertices that lie at the same place (the sides and caps have their own).
std::vector<int> WeldedIds(const Surface& s) {
    std::vector<int> ids(s.vertices.Count());
    for (int i = 0; i < s.vertices.Count(); ++i) {
        ids[i] = i;
        for (int j = 0; j < i; ++j)
            if (Vector3::Distance(s.vertices[i].position, s.vertices[j].position) < 1e-9) {
                ids[i] = ids[j];
                break;
            }
    }
    return ids;
}

// A closed surface without holes: every welded edge is used exactly once in each direction.
void ExpectClosedAndConsistentlyWound(const Surface& s) {
    std::vector<int> ids = WeldedIds(s);
    std::map<std::pair<int, int>, int> directed;
    for (const SurfaceFace& f : s.faces) {
        // Degenerate faces (a cone's top ring of radius 0) carry no edge.
        if (ids[f.a] == ids[f.b] || ids[f.b] == ids[f.c] || ids[f.c] == ids[f.a]) continue;
        for (int k = 0; k < 3; ++k) ++directed[{ids[f.Corner(k)], ids[f.Corner((k + 1) % 3)]}];
    }
    for (const auto& [edge, uses] : directed) {
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second;
        auto reverse = directed.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != directed.end() && reverse->second == 1)
            << "edge " << edge.first << "-" << edge.second << " has no opposite";
    }
}

// Every shape here is convex and holds the origin, so an outward normal points away from the origin.
void ExpectOutwardUnitNormals(const Surface& s) {
    for (int i = 0; i < s.faces.Count(); ++i) {
        const SurfaceFace& f = s.faces[i];
        Vector3 centroid =
            (s.vertices[f.a].position + s.vertices[f.b].position + s.vertices[f.c].position) / 3;
        EXPECT_GT(Vector3::Dot(f.normal, centroid), 0) << "face " << i;
        EXPECT_NEAR(Vector3::Length(f.normal), 1, 1e-12) << "face " << i;
    }
}

struct ShapeCase {
    std::string name;
    std::function<Surface*(Surface*)> make;
    int vertices, faces, uvs;
    double volume;      // the analytic volume of the smooth shape
    double tolerance;   // relative tessellation error allowed against it
    bool inscribed;     // vertices on the true surface of a convex shape: the mesh holds less volume
    double polyhedron;  // the exact volume of the mesh when known in closed form, else 0
};
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
    return out << c.name;
}

// Expected counts, as a side or ring of the shape contributes them.
int BoxVertices(int nx, int ny, int nz) {
    return 2 * ((nx + 1) * (ny + 1) + (ny + 1) * (nz + 1) + (nx + 1) * (nz + 1));
}
int BoxFaces(int nx, int ny, int nz) {
    return 4 * (nx * ny + ny * nz + nx * nz);
}

ShapeCase Box(double sx, double sy, double sz, int nx, int ny, int nz) {
    return {"box_" + std::to_string(nx) + std::to_string(ny) + std::to_string(nz),
            [=](Surface* t) { return CreateBoxSurface(sx, sy, sz, nx, ny, nz, true, t); },
            BoxVertices(nx, ny, nz),
            BoxFaces(nx, ny, nz),
            BoxVertices(nx, ny, nz),
            sx * sy * sz,
            1e-12,
            false,
            sx * sy * sz};
}

// With both caps. The smooth frustum holds the mesh; the mesh is the frustum of two similar regular
// polygons, whose area is k r^2.
ShapeCase Cone(double r1, double r2, double h, int segments, int rings) {
    int caps = 2;
    double k = segments * std::sin(2 * kPi / segments) / 2;
    return {"cone_" + std::to_string(segments) + "x" + std::to_string(rings),
            [=](Surface* t) { return CreateConeSurface(r1, r2, h, segments, rings, true, true, true, t); },
            segments * (rings + 1) + caps * (segments + 1),
            2 * segments * rings + caps * segments,
            (segments + 1) * (rings + 1) + caps * 2 * (segments + 1),
            kPi * h * (r1 * r1 + r1 * r2 + r2 * r2) / 3,
            1 - k / kPi + 1e-12,  // the polygon's share of the circle's area
            true,
            k * h * (r1 * r1 + r1 * r2 + r2 * r2) / 3};
}

// |x/a|^e + |y/b|^e + |z/c|^e <= 1 has the volume 8abc G(1 + 1/e)^3 / G(1 + 3/e).
ShapeCase Ellipsoid(double a, double b, double c, double e, int ns, int nr, double tolerance) {
    return {"ellipsoid_e" + std::to_string(int(e)) + "_" + std::to_string(ns) + "x" + std::to_string(nr),
            [=](Surface* t) { return CreateEllipsoidSurface(a, b, c, e, ns, nr, true, t); },
            2 + (nr - 1) * ns,
            2 * ns * (nr - 1),
            (nr + 1) * (ns + 1),
            8 * a * b * c * std::pow(std::tgamma(1 + 1 / e), 3) / std::tgamma(1 + 3 / e),
            tolerance,
            true,
            0};
}

class GeneratedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GeneratedShape, HasTheCountsOfItsParameters) {
    const ShapeCase& c = GetParam();
    RefPtr<Surface> s = c.make(nullptr);
    EXPECT_EQ(s->vertices.Count(), c.vertices);
    EXPECT_EQ(s->faces.Count(), c.faces);
    EXPECT_EQ(s->uvs.Count(), c.uvs);
    EXPECT_EQ(s->uvFaces.Count(), c.faces) << "one texture face per face";
    EXPECT_EQ(s->edges.Count(), 3 * c.faces) << "the edge list is built";
    ASSERT_EQ(s->parts.Count(), 1);
    const SurfacePart& p = s->parts[0];
    EXPECT_EQ(std::wstring(p.name), L"default");
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.firstVertex, 0);
    EXPECT_EQ(p.firstFace, 0);
    EXPECT_EQ(p.vertexCount, c.vertices);
    EXPECT_EQ(p.faceCount, c.faces);
    EXPECT_EQ(p.oncePerFrame, 1);
    EXPECT_EQ(p.skip, 0);
    for (const SurfaceFace& f : s->faces) {
        EXPECT_EQ(f.key, 0);
        EXPECT_EQ(f.friction, -1.7e308);
    }
    for (const SurfaceUVFace& t : s->uvFaces) {
        EXPECT_TRUE(t.a >= 0 && t.b >= 0 && t.c >= 0 && t.a < c.uvs && t.b < c.uvs && t.c < c.uvs);
    }
}

TEST_P(GeneratedShape, IsClosedWithOutwardNormals) {
    RefPtr<Surface> s = GetParam().make(nullptr);
    ExpectClosedAndConsistentlyWound(*s);
    ExpectOutwardUnitNormals(*s);
}

TEST_P(GeneratedShape, EnclosesTheAnalyticVolumeWithinTheTessellationError) {
    const ShapeCase& c = GetParam();
    RefPtr<Surface> s = c.make(nullptr);
    double v = EnclosedVolume(*s);
    EXPECT_NEAR(v, c.volume, c.tolerance * c.volume);
    if (c.inscribed) {
        EXPECT_LT(v, c.volume) << "an inscribed polyhedron holds less than the smooth shape";
    }
    if (c.polyhedron > 0) {
        EXPECT_NEAR(v, c.polyhedron, 1e-12 * c.polyhedron);
    }
}

TEST_P(GeneratedShape, ReusingASurfaceReplacesItsWholeContent) {
    const ShapeCase& c = GetParam();
    RefPtr<Surface> target = CreateBoxSurface(5, 5, 5, 3, 3, 3, false, nullptr);
    target->parts.Append(SurfacePart());
    Surface* result = c.make(target.Get());
    EXPECT_EQ(result, target.Get());
    EXPECT_EQ(target->vertices.Count(), c.vertices);
    EXPECT_EQ(target->uvs.Count(), c.uvs);
    EXPECT_EQ(target->parts.Count(), 1);
    EXPECT_NEAR(EnclosedVolume(*target), c.volume, std::max(c.tolerance, 1e-12) * c.volume);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedShape,
                         ::testing::Values(Box(2, 4, 6, 1, 1, 1), Box(1, 2, 3, 2, 3, 4),
                                           Box(0.5, 0.5, 0.5, 5, 1, 2), Cone(1, 1, 2, 16, 1),
                                           Cone(0.5, 1, 2, 12, 3), Cone(2, 0.25, 1, 40, 2),
                                           // Tolerances about 1.2 x the loss of an inscribed mesh this fine.
                                           Ellipsoid(1, 1, 1, 2, 16, 10, 0.06),
                                           Ellipsoid(1, 2, 3, 2, 64, 48, 0.0033),
                                           Ellipsoid(1, 1, 1, 4, 96, 64, 0.0013)),
                         [](const auto& info) { return info.param.name; });

TEST(BoxSurface, FirstSideHasTheCornersAndFacesOfItsGrid) {
    RefPtr<Surface> s = CreateBoxSurface(2, 4, 6, 1, 1, 1, true, nullptr);
    EXPECT_EQ(s->vertices[0].position, Vector3(-1, -2, 3));
    EXPECT_EQ(s->vertices[1].position, Vector3(1, -2, 3));
    EXPECT_EQ(s->vertices[2].position, Vector3(-1, 2, 3));
    EXPECT_EQ(s->vertices[3].position, Vector3(1, 2, 3));
    const SurfaceFace& f0 = s->faces[0];
    const SurfaceFace& f1 = s->faces[1];
    EXPECT_EQ((std::vector<int>{f0.a, f0.b, f0.c}), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ((std::vector<int>{f1.a, f1.b, f1.c}), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(f0.normal, Vector3(0, 0, 1));
    EXPECT_EQ(f1.normal, Vector3(0, 0, 1));
    EXPECT_EQ(f0.flags & kFaceViewIndependent, 0x3u) << "edges a-b and b-c";
    EXPECT_EQ(f1.flags & kFaceViewIndependent, 0x6u) << "edges b-c and c-a";
}

TEST(BoxSurface, SidesComeInTheirFixedOrderWithFlatNormals) {
    RefPtr<Surface> s = CreateBoxSurface(2, 2, 2, 1, 1, 1, false, nullptr);
    const Vector3 normals[6] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int side = 0; side < 6; ++side) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(s->vertices[4 * side + k].normal, normals[side]) << side;
        EXPECT_EQ(s->faces[2 * side].normal, normals[side]) << side;
        EXPECT_EQ(s->faces[2 * side].flags & kFaceViewIndependent, 0u) << "no feature edges unless asked";
    }
}

TEST(BoxSurface, TextureCoordinatesRunFromCornerAToCornerBAndFollowTheVertices) {
    RefPtr<Surface> s = CreateBoxSurface(2, 2, 2, 2, 2, 2, false, nullptr);
    // Side 1 (x = +1) runs from corner 1 (+1, -1, +1) with (1, 0) to corner 6 (+1, +1, -1) with (0, 1);
    // u follows y, v follows z.
    int base = 9;
    for (int i = 0; i < 9; ++i) {
        const Vector3& p = s->vertices[base + i].position;
        const Vector2& uv = s->uvs[base + i];
        EXPECT_EQ(p.x, 1);
        EXPECT_NEAR(uv.x, 1 - (p.y + 1) / 2, 1e-12) << i;
        EXPECT_NEAR(uv.y, (1 - p.z) / 2, 1e-12) << i;
    }
    for (int i = 0; i < s->faces.Count(); ++i) {
        EXPECT_EQ(s->uvFaces[i].a, s->faces[i].a);
        EXPECT_EQ(s->uvFaces[i].b, s->faces[i].b);
        EXPECT_EQ(s->uvFaces[i].c, s->faces[i].c);
    }
}

TEST(ConeSurface, RingsRunFromTheBottomRadiusToTheTopOne) {
    RefPtr<Surface> s = CreateConeSurface(0.5, 2, 4, 8, 4, false, false, false, nullptr);
    ASSERT_EQ(s->vertices.Count(), 40);
    for (int i = 0; i <= 4; ++i) {
        double r = 2 - 1.5 * i / 4, z = i - 2.0;
        for (int j = 0; j < 8; ++j) {
            const Vector3& p = s->vertices[8 * i + j].position;
            EXPECT_NEAR(p.x, r * std::cos(kPi * j / 4), 1e-12);
            EXPECT_NEAR(p.y, r * std::sin(kPi * j / 4), 1e-12);
            EXPECT_NEAR(p.z, z, 1e-12);
            EXPECT_EQ(s->uvs[9 * i + j], Vector2(j / 8.0, i / 4.0));
        }
        EXPECT_EQ(s->uvs[9 * i + 8], Vector2(1, i / 4.0)) << "the seam runs to u = 1";
    }
    // The last segment closes onto the first vertex of the ring, with the seam's texture coordinate.
    const SurfaceFace& last = s->faces[2 * 7];
    EXPECT_EQ((std::vector<int>{last.a, last.b, last.c}), (std::vector<int>{7, 8, 15}));
    EXPECT_EQ((std::vector<int>{s->uvFaces[14].a, s->uvFaces[14].b, s->uvFaces[14].c}),
              (std::vector<int>{7, 17, 16}));
}

TEST(ConeSurface, CapsFollowTheSideBottomFirstEachWithItsOwnCentreAndRim) {
    RefPtr<Surface> s = CreateConeSurface(1, 1, 2, 16, 1, true, true, true, nullptr);
    ASSERT_EQ(s->vertices.Count(), 66);
    ASSERT_EQ(s->faces.Count(), 64);
    ASSERT_EQ(s->uvs.Count(), 102);
    EXPECT_EQ(s->vertices[32].position, Vector3(0, 0, -1)) << "bottom centre";
    EXPECT_EQ(s->vertices[49].position, Vector3(0, 0, 1)) << "top centre";
    EXPECT_EQ(s->vertices[33].position, Vector3(1, 0, -1));
    EXPECT_EQ(s->vertices[50].position, Vector3(1, 0, 1));
    for (int j = 0; j < 16; ++j) {
        const SurfaceFace& bottom = s->faces[32 + j];
        const SurfaceFace& top = s->faces[48 + j];
        EXPECT_EQ(bottom.a, 32);
        EXPECT_EQ(bottom.b, 33 + (j + 1) % 16);
        EXPECT_EQ(bottom.c, 33 + j);
        EXPECT_EQ(top.a, 49);
        EXPECT_EQ(top.b, 50 + j);
        EXPECT_EQ(top.c, 50 + (j + 1) % 16);
        EXPECT_NEAR(bottom.normal.z, -1, 1e-12);
        EXPECT_NEAR(top.normal.z, 1, 1e-12);
        EXPECT_EQ(bottom.flags & kFaceViewIndependent, 0x2u) << "the rim edge";
        // The centre corner of fan triangle j takes (j/16, 1) at the bottom and (j/16, 0) at the top; the
        // rim corners take the other v, at j/16 and (j+1)/16.
        const SurfaceUVFace& tb = s->uvFaces[32 + j];
        EXPECT_EQ(s->uvs[tb.a], Vector2(j / 16.0, 1));
        EXPECT_EQ(s->uvs[tb.b], Vector2((j + 1) / 16.0, 0));
        EXPECT_EQ(s->uvs[tb.c], Vector2(j / 16.0, 0));
        const SurfaceUVFace& tt = s->uvFaces[48 + j];
        EXPECT_EQ(s->uvs[tt.a], Vector2(j / 16.0, 0));
        EXPECT_EQ(s->uvs[tt.b], Vector2(j / 16.0, 1));
        EXPECT_EQ(s->uvs[tt.c], Vector2((j + 1) / 16.0, 1));
    }
}

TEST(ConeSurface, TheSideOfACylinderIsSmoothAndTheCapsFlat) {
    RefPtr<Surface> s = CreateConeSurface(1, 1, 2, 16, 1, true, true, false, nullptr);
    // A side vertex averages the normals of the quads on both sides of it, so it points within half a
    // segment of the radial direction; the caps' own vertices stay flat.
    for (int i = 0; i < 32; ++i) {
        const Vector3& p = s->vertices[i].position;
        const Vector3& n = s->vertices[i].normal;
        EXPECT_NEAR(n.z, 0, 1e-12) << i;
        EXPECT_GT(Vector3::Dot(n, Vector3(p.x, p.y, 0)), std::cos(kPi / 16)) << "vertex " << i;
    }
    for (int i = 32; i < 49; ++i) EXPECT_EQ(s->vertices[i].normal, Vector3(0, 0, -1)) << i;
    for (int i = 49; i < 66; ++i) EXPECT_EQ(s->vertices[i].normal, Vector3(0, 0, 1)) << i;
}

TEST(EllipsoidSurface, OneDivisionFromPoleToPoleGivesTheTwoPolesAndNoFace) {
    RefPtr<Surface> s = CreateEllipsoidSurface(1, 2, 3, 2, 8, 1, false, nullptr);
    ASSERT_EQ(s->vertices.Count(), 2);
    EXPECT_EQ(s->vertices[0].position, Vector3(0, 0, -3));
    EXPECT_EQ(s->vertices[1].position, Vector3(0, 0, 3));
    EXPECT_EQ(s->faces.Count(), 0);
}

TEST(EllipsoidSurface, VerticesLieOnTheSuperellipsoidInRingOrder) {
    const double a = 1, b = 2, c = 0.5, e = 3;
    const int ns = 12, nr = 6;
    RefPtr<Surface> s = CreateEllipsoidSurface(a, b, c, e, ns, nr, false, nullptr);
    EXPECT_EQ(s->vertices[0].position, Vector3(0, 0, -c));
    EXPECT_EQ(s->vertices[1 + (nr - 1) * ns].position, Vector3(0, 0, c));
    for (int i = 1; i < nr; ++i) {
        for (int j = 0; j < ns; ++j) {
            const Vector3& p = s->vertices[1 + (i - 1) * ns + j].position;
            double level = std::pow(std::fabs(p.x / a), e) + std::pow(std::fabs(p.y / b), e) +
                           std::pow(std::fabs(p.z / c), e);
            EXPECT_NEAR(level, 1, 1e-9) << "ring " << i << " segment " << j;
            EXPECT_EQ(p.z < 0, 2 * i < nr) << "rings rise from the south pole";
            // Undoing the signed power 2/e of each coordinate gives back the point's angle about z.
            EXPECT_NEAR(std::atan2(SignedPower(p.y / b, e / 2), SignedPower(p.x / a, e / 2)),
                        WrapAngle(2 * kPi * j / ns), 1e-9)
                << "segment angle";
        }
    }
}

TEST(EllipsoidSurface, PolesTakeOneTextureCoordinatePerColumn) {
    const int ns = 8, nr = 4;
    RefPtr<Surface> s = CreateEllipsoidSurface(1, 1, 1, 2, ns, nr, false, nullptr);
    int north = 1 + (nr - 1) * ns;
    for (int j = 0; j < ns; ++j) {
        // The fan around the south pole comes first, one face per column.
        ASSERT_EQ(s->faces[j].a, 0);
        EXPECT_EQ(s->uvs[s->uvFaces[j].a], Vector2(j / 8.0, 0));
        int topFace = s->faces.Count() - ns + j;
        ASSERT_EQ(s->faces[topFace].c, north);
        EXPECT_EQ(s->uvs[s->uvFaces[topFace].c], Vector2((j + 1) / 8.0, 1));
    }
}

TEST(EllipsoidSurface, ASphereHasSmoothRadialVertexNormals) {
    RefPtr<Surface> s = CreateEllipsoidSurface(1, 1, 1, 2, 24, 12, false, nullptr);
    for (int i = 0; i < s->vertices.Count(); ++i)
        EXPECT_GT(Vector3::Dot(s->vertices[i].normal, s->vertices[i].position), 0.99) << i;
}

}  // namespace
