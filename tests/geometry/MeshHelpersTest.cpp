// Mesh helpers: clamping the indices of a freshly read mesh and marking no-contact faces.
#include "geometry/MeshHelpers.h"

#include <gtest/gtest.h>

#include "geometry/RefPtr.h"

namespace {

// Positions and texture coordinates just carry their index; clamping depends on how many there
// are.
RefPtr<Surface> MeshOf(int vertexCount, int uvCount) {
    RefPtr<Surface> s = new Surface;
    for (int i = 0; i < vertexCount; ++i) s->vertices.Append(SurfaceVertex(Vector3(i, 0, 0)));
    for (int i = 0; i < uvCount; ++i) s->uvs.Append(Vector2(i, 0));
    return s;
}

}  // namespace

// Four vertices allow indices 0 to 3 and two texture coordinates allow 0 to 1, so -3 becomes 0, 9
// becomes 3 and 5 becomes 1. Part a starts at vertex 3, leaving 4 - 3 = 1 vertex. Part b asks for
// face 7 and is set to 2, one past the last face: a part may start there, but then its count must
// be 0.
TEST(ClampMeshIndices, BringsFaceTextureAndPartIndicesIntoRange) {
    RefPtr<Surface> s = MeshOf(4, 2);
    s->faces.Append(SurfaceFace(-3, 2, 9, 0, 0));
    s->faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    s->uvFaces.Append(SurfaceUVFace(5, -1, 1));
    s->uvFaces.Append(SurfaceUVFace(0, 1, 1));
    s->parts.Append(SurfacePart(3, 1, 10, 10, L"a", 1, 0, Vector4(), Vector4()));
    s->parts.Append(SurfacePart(-2, 7, -1, 1, L"b", 1, 0, Vector4(), Vector4()));
    ClampMeshIndices(*s);
    EXPECT_EQ(s->faces[0].a, 0);
    EXPECT_EQ(s->faces[0].b, 2);
    EXPECT_EQ(s->faces[0].c, 3) << "beyond the vertices: the last vertex";
    EXPECT_EQ(s->uvFaces[0].a, 1);
    EXPECT_EQ(s->uvFaces[0].b, 0);
    const SurfacePart& a = s->parts[0];
    EXPECT_EQ(a.firstVertex, 3);
    EXPECT_EQ(a.vertexCount, 1);
    EXPECT_EQ(a.firstFace, 1);
    EXPECT_EQ(a.faceCount, 1) << "cut back to the faces that exist";
    const SurfacePart& b = s->parts[1];
    EXPECT_EQ(b.firstVertex, 0);
    EXPECT_EQ(b.vertexCount, 0);
    EXPECT_EQ(b.firstFace, 2);
    EXPECT_EQ(b.faceCount, 0);
}

// With no vertices there is no index to clamp to, so the faces go. The texture faces go too,
// although their indices fit the three coordinates, because the two arrays run in parallel.
TEST(ClampMeshIndices, FacesOfAMeshWithoutVerticesAreDropped) {
    RefPtr<Surface> s = MeshOf(0, 3);
    s->faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    s->uvFaces.Append(SurfaceUVFace(0, 1, 2));
    s->parts.Append(SurfacePart(0, 0, 3, 1, L"default", 1, 0, Vector4(), Vector4()));
    ClampMeshIndices(*s);
    EXPECT_EQ(s->faces.Count(), 0);
    EXPECT_EQ(s->uvFaces.Count(), 0) << "texture faces belong to the faces";
    EXPECT_EQ(s->parts[0].vertexCount, 0);
    EXPECT_EQ(s->parts[0].faceCount, 0);
}

// The reverse does not hold: a mesh without texture coordinates keeps its faces.
TEST(ClampMeshIndices, TextureFacesWithoutTextureCoordinatesAreDropped) {
    RefPtr<Surface> s = MeshOf(3, 0);
    s->faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    s->uvFaces.Append(SurfaceUVFace(0, 1, 2));
    ClampMeshIndices(*s);
    EXPECT_EQ(s->faces.Count(), 1);
    EXPECT_EQ(s->uvFaces.Count(), 0);
}

struct MarkCase {
    const wchar_t* name;
    // Half-open range: end is one past the last face to mark.
    int start, end;
    uint32_t expected[4];  // the no-contact bit of the four faces afterwards
};
class MarkNoContact : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkNoContact, FlagsTheRangeOfAPartNamedWithNc) {
    const MarkCase& c = GetParam();
    Array<SurfaceFace> faces;
    ASSERT_TRUE(faces.SetSize(4));
    // Set beforehand to show that marking adds its bit to the flags instead of replacing them.
    faces[1].flags = kFaceFeatureAB;
    MarkNoContactFaces(faces, c.start, c.end, c.name);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(faces[i].flags & kFaceNoContact, c.expected[i]) << "face " << i;
    EXPECT_EQ(faces[1].flags & kFaceFeatureAB, uint32_t(kFaceFeatureAB)) << "other bits stay";
}
// The bit itself rather than 1, since the test compares the masked flags directly.
constexpr uint32_t N = kFaceNoContact;
// Range 1 to 3 marks faces 1 and 2, and -5 to 99 is cut to the four that exist. The "#nc" may
// stand anywhere in the name, as in "Tyre#ncx", but must be lower case. An empty or null name
// marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkNoContact,
    ::testing::Values(MarkCase{L"wheel#nc", 1, 3, {0, N, N, 0}}, MarkCase{L"#nc", -5, 99, {N, N, N, N}},
                      MarkCase{L"Tyre#ncx", 3, 4, {0, 0, 0, N}}, MarkCase{L"wheel#NC", 0, 4, {0, 0, 0, 0}},
                      MarkCase{L"wheel", 0, 4, {0, 0, 0, 0}}, MarkCase{L"", 0, 4, {0, 0, 0, 0}},
                      MarkCase{nullptr, 0, 4, {0, 0, 0, 0}}));
