// Surface: normals, the edge list, view flags (culling, silhouette, borders), merging, splitting, and the
// draw-list callbacks of the renderer.
#include "geometry/Surface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "geometry/Log.h"
#include "geometry/RefPtr.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/VectorMath.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using EdgeSet = std::set<std::pair<int, int>>;

// One triangle as three vertex indices, so that a test can write its faces as brace lists beside
// its points.
struct Tri {
    int a, b, c;
};

// Appends points and faces and computes nothing else: normals, edge list and view flags stay at
// their defaults until the test calls Update or BuildEdges. The indices are not checked against
// the number of points, so each test must keep them in range unless it means to break them.
RefPtr<Surface> MakeSurface(std::initializer_list<Vector3> points, std::initializer_list<Tri> tris) {
    RefPtr<Surface> s = new Surface;
    for (const Vector3& p : points) s->vertices.Append(SurfaceVertex(p));
    for (const Tri& t : tris) s->faces.Append(SurfaceFace(t.a, t.b, t.c, 0, 0));
    return s;
}

// A cube of edge 2 around the origin whose six sides share its eight corners; corner i has x > 0 when
// bit 0 is set, y > 0 for bit 1, z > 0 for bit 2. Each side is a quad split along its first diagonal.
RefPtr<Surface> MakeSharedCube() {
    RefPtr<Surface> s = new Surface;
    // Each bit picks one axis, so corner 5 (binary 101) becomes (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        s->vertices.Append(SurfaceVertex(Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1)));
    // The sides come in the order +x, -x, +y, -y, +z, -z, each wound counter-clockwise seen from
    // outside. For the first, corners 1, 3, 7 give the edges (0, 2, 0) and (0, 2, 2), whose cross
    // product (4, 0, 0) points out along +x. The culling and reversed-edge tests depend on this
    // winding; turning one quad round breaks both.
    const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& q : quads) {
        // Side n yields faces 2n and 2n + 1. The diagonal is edge c-a of the first and a-b of the
        // second, so the two faces run along it in opposite directions.
        s->faces.Append(SurfaceFace(q[0], q[1], q[2], 0, 0));
        s->faces.Append(SurfaceFace(q[0], q[2], q[3], 0, 0));
    }
    return s;
}

// Model x view x projection of a camera at the eye looking at the origin with z up.
Matrix4 ViewFrom(const Vector3& eye) {
    // Matrices apply from left to right, so a model matrix goes in front of this product. The eye
    // must not lie on the z axis, where the viewing direction would be parallel to the up vector.
    return Matrix4::FromLookAt(eye, Vector3(0, 0, 0), Vector3::UnitZ()) *
           Matrix4::Perspective(kPi / 3, 1.0, 0.1, 100);
}

// The vertex pairs of the face edges that carry a view bit, over the faces that are culled or not.
EdgeSet MarkedEdges(const Surface& s, bool culled) {
    // A set, because both faces of a shared edge can carry its mark; with each pair stored lower
    // index first, the two marks become one entry.
    EdgeSet marked;
    for (const SurfaceFace& f : s.faces) {
        if (((f.flags & kFaceCulled) != 0) != culled) continue;
        for (int k = 0; k < 3; ++k) {
            // Shifting by k works only while the view bits for AB, BC and CA are neighbours in
            // that order. Edge k runs from corner k to corner (k + 1) % 3, so k = 2 is the edge
            // from c back to a.
            if (!(f.flags & (kFaceViewAB << k))) continue;
            int p = f.Corner(k), q = f.Corner((k + 1) % 3);
            marked.insert({std::min(p, q), std::max(p, q)});
        }
    }
    return marked;
}

}  // namespace

TEST(SurfaceNormals, FaceNormalIsTheUnitCrossProductAndADegenerateFaceGetsUnitX) {
    // The first two faces are the same triangle with opposite windings. The third uses vertex 3
    // twice, so one of its edge vectors is zero, the cross product has no length to divide by, and
    // the fallback normal applies.
    RefPtr<Surface> s =
        MakeSurface({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {1, 1, 1}}, {{0, 1, 2}, {0, 2, 1}, {3, 3, 0}});
    s->ComputeFaceNormals();
    EXPECT_EQ(s->faces[0].normal, Vector3(0, 0, 1));
    EXPECT_EQ(s->faces[1].normal, Vector3(0, 0, -1)) << "the winding decides the side";
    EXPECT_EQ(s->faces[2].normal, Vector3(1, 0, 0)) << "a degenerate face";
}

TEST(SurfaceNormals, EveryAdjacentFaceCountsOnceWhateverItsArea) {
    // Vertex 0 is shared by a large face in the plane z = 0 and a small one in the plane x = 0.
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0.1, 0}, {0, 0, 0.1}, {5, 5, 5}},
                                    {{0, 1, 2}, {0, 3, 4}});
    // The unit normals (0, 0, 1) and (1, 0, 0) add up to (1, 0, 1), which normalises to (0.707, 0,
    // 0.707). Weighting by area would let the large face win: the raw cross products have lengths
    // 100 and 0.01, giving an x of only about 0.0001.
    s->Update(kUpdateNormals, nullptr);
    double r = 1 / std::sqrt(2.0);
    EXPECT_NEAR(s->vertices[0].normal.x, r, 1e-12);
    EXPECT_NEAR(s->vertices[0].normal.y, 0, 1e-12);
    EXPECT_NEAR(s->vertices[0].normal.z, r, 1e-12);
    EXPECT_EQ(s->vertices[1].normal, Vector3(0, 0, 1));
    EXPECT_EQ(s->vertices[5].normal, Vector3(1, 0, 0)) << "a vertex no face uses";
}

TEST(SurfaceNormals, VertexNormalsWithoutFaceNormalsUseTheFaceNormalsAsTheyStand) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // A normal that does not fit the triangle is planted, so the result shows whether the vertex
    // pass read the stored value or worked out a new one.
    s->faces[0].normal = Vector3(0, 1, 0);
    s->Update(kUpdateVertexNormals, nullptr);
    EXPECT_EQ(s->vertices[0].normal, Vector3(0, 1, 0));
    s->Update(kUpdateNormals, nullptr);
    EXPECT_EQ(s->vertices[0].normal, Vector3(0, 0, 1)) << "face normals run first";
}

TEST(SurfaceEdges, ATriangleGivesThreeEntriesWithTheirEdgeAndReversedBits) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // The feature bit has to be set before BuildEdges, which copies it into the entry of that one
    // edge; the other two entries must not carry it.
    s->faces[0].flags = kFaceFeatureBC;
    s->BuildEdges();
    ASSERT_EQ(s->edges.Count(), 3);
    // Entries are sorted by lower and then higher index, not by their place in the face. Edge c-a
    // runs from 2 to 0, so it is stored as 0-2 with the reversed bit and lands before 1-2.
    const SurfaceEdge expected[3] = {{0, 1, 0, kFaceViewAB},
                                     {0, 2, 0, kFaceViewCA | kFaceEdgeReversed},
                                     {1, 2, 0, kFaceViewBC | kFaceFeatureBC}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->edges[i].lower, expected[i].lower) << i;
        EXPECT_EQ(s->edges[i].higher, expected[i].higher) << i;
        EXPECT_EQ(s->edges[i].face, 0) << i;
        EXPECT_EQ(s->edges[i].bits, expected[i].bits) << i;
    }
}

TEST(SurfaceEdges, EveryEdgeOfAClosedCubeIsSharedByTwoFaces) {
    RefPtr<Surface> s = MakeSharedCube();
    s->Update(kUpdateAll, nullptr);
    // Twelve faces with three edges each; a shared edge keeps one entry per face instead of being
    // merged.
    ASSERT_EQ(s->edges.Count(), 36);
    int runs = 0;
    // Walks the list one run of equal vertex pairs at a time. This finds every sharing only
    // because sorting puts equal pairs next to each other.
    for (int i = 0; i < 36;) {
        int j = i;
        while (j < 36 && s->edges[j].lower == s->edges[i].lower && s->edges[j].higher == s->edges[i].higher)
            ++j;
        // An ASSERT rather than an EXPECT, since the checks below read entry i + 1, which a run of
        // one at the end of the list would not have.
        ASSERT_EQ(j - i, 2) << "edge " << s->edges[i].lower << "-" << s->edges[i].higher;
        EXPECT_NE(s->edges[i].face, s->edges[i + 1].face);
        // A consistently wound closed mesh lists each shared edge once in each direction.
        EXPECT_NE(s->edges[i].bits & kFaceEdgeReversed, s->edges[i + 1].bits & kFaceEdgeReversed);
        if (i > 0) {
            const SurfaceEdge& prev = s->edges[i - 1];
            EXPECT_TRUE(prev.lower < s->edges[i].lower ||
                        (prev.lower == s->edges[i].lower && prev.higher < s->edges[i].higher));
        }
        ++runs;
        i = j;
    }
    EXPECT_EQ(runs, 18) << "12 cube edges and 6 side diagonals";
}

// The box has four vertices of its own per side, 24 in all, so sides that meet in space share no
// index. That leaves 6 x 4 outline edges with one entry each and 6 diagonals with two: 24 + 12 =
// 36 entries.
TEST(SurfaceEdges, AGeneratedBoxSharesOnlyTheDiagonalsInsideEachSide) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr);
    ASSERT_EQ(s->edges.Count(), 36);
    int singles = 0, pairs = 0;
    for (int i = 0; i < 36;) {
        int j = i;
        while (j < 36 && s->edges[j].lower == s->edges[i].lower && s->edges[j].higher == s->edges[i].higher)
            ++j;
        if (j - i == 1) ++singles;
        if (j - i == 2) {
            ++pairs;
            // Faces are stored in pairs per side, so halving the face index gives the side number.
            EXPECT_EQ(s->edges[i].face / 2, s->edges[i + 1].face / 2) << "both faces of one side";
            EXPECT_EQ(s->edges[i].bits & kFaceViewIndependent, 0u) << "a diagonal is no feature edge";
        }
        i = j;
    }
    EXPECT_EQ(singles, 24);
    EXPECT_EQ(pairs, 6);
}

TEST(SurfaceView, ATriangleSeenFromItsFrontHasThreeOpenBordersAndFromBehindIsCulled) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}, {{0, 1, 2}});
    // Without a matrix the positions are judged as they stand. The triangle therefore lies at z =
    // 0.5 with x and y from 0 to 0.5, within the visible range.
    s->Update(kUpdateAll, nullptr);
    EXPECT_EQ(s->faces[0].flags, kFaceViewAB | kFaceViewBC | kFaceViewCA | kFaceEdgeReversed);
    // Mirroring x turns the counter-clockwise triangle clockwise. The update must also drop the
    // border marks of the first view, since a culled face gets none for its open edges.
    Matrix4 mirror = Matrix4::Scale(-1, 1, 1);
    s->Update(kUpdateView, &mirror);
    EXPECT_EQ(s->faces[0].flags, uint32_t(kFaceCulled));
}

TEST(SurfaceView, ViewUpdateKeepsFeatureAndNoContactBitsAndClearsTheRest) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}, {{0, 2, 1}});
    // Mixes bits that have to survive with stale view results and unused high bits. The winding 0,
    // 2, 1 is clockwise, so the culled bit is the only one the update adds.
    s->faces[0].flags = 0xFFFF0000u | kFaceNoContact | kFaceFeatureCA | kFaceViewAB | kFaceEdgeReversed;
    s->Update(kUpdateAll, nullptr);
    EXPECT_EQ(s->faces[0].flags, uint32_t(kFaceNoContact | kFaceFeatureCA | kFaceCulled));
}

TEST(SurfaceView, FewerThanThreeVerticesLeaveEveryFlagAsItWas) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 1}});
    // The value includes view bits and the culled bit, which a normal view update would recompute;
    // finding it unchanged shows that the update returned before touching any face.
    s->faces[0].flags = 0x7F;
    s->Update(kUpdateView, nullptr);
    EXPECT_EQ(s->faces[0].flags, 0x7Fu);
}

TEST(SurfaceView, ACubeSeenFromACornerMarksTheHexagonOfItsSilhouetteOnly) {
    RefPtr<Surface> s = MakeSharedCube();
    // The view update relies on the edge list, so it has to be built first. Later view changes
    // need only kUpdateView as long as the faces stay the same.
    s->Update(kUpdateAll, nullptr);
    Matrix4 view = ViewFrom({5, 4, 3});
    s->Update(kUpdateView, &view);
    for (int i = 0; i < 12; ++i) {
        // Strictly, a face is seen when its normal points towards the eye from a point on the
        // face, here when the dot product exceeds 1. The products are 5, 4, 3 and their negatives,
        // so comparing with 0 gives the same answer; an eye closer than 1 to a side's plane would
        // need the exact form.
        bool towardsEye = Vector3::Dot(s->faces[i].normal, Vector3(5, 4, 3)) > 0;
        EXPECT_EQ((s->faces[i].flags & kFaceCulled) != 0, !towardsEye) << "face " << i;
    }
    // The edges that touch neither the corner nearest to the eye (7) nor the farthest (0).
    const EdgeSet hexagon = {{1, 3}, {1, 5}, {2, 3}, {2, 6}, {4, 5}, {4, 6}};
    // An edge is marked when just one of its two faces is culled. The edges at corner 7 lie
    // between two visible sides, those at corner 0 between two hidden ones, and each diagonal
    // joins faces of one plane, so six of the 18 edges remain.
    EXPECT_EQ(MarkedEdges(*s, false), hexagon);
    EXPECT_EQ(MarkedEdges(*s, true), hexagon) << "both faces of a silhouette edge are marked";
}

TEST(SurfaceView, AGeneratedBoxSeenAlongXMarksThePerimeterOfTheNearSideOnly) {
    RefPtr<Surface> s = CreateBoxSurface(2, 2, 2, 1, 1, 1, true, nullptr);
    Matrix4 view = ViewFrom({5, 0, 0});
    // No full update comes first, because the generator already returns the box with its feature
    // bits and edge list.
    s->Update(kUpdateView, &view);
    // Worked by hand: side 1 (x = +1) holds faces 2 and 3. Its first face (v, v+1, v+3) keeps feature
    // edges a-b and b-c and has them as open borders, listed from lower to higher; the second
    // (v, v+3, v+2) has b-c and c-a, both listed from higher to lower. Every other face looks away.
    const uint32_t expected[12] = {0x43, 0x46, 0x1B, 0xB6, 0x43, 0x46, 0x43, 0x46, 0x43, 0x46, 0x43, 0x46};
    // In 0x1B, 0x03 holds the features a-b and b-c and 0x18 their view marks. In 0xB6, 0x06 holds
    // the features b-c and c-a, 0x30 their view marks and 0x80 the reversed bit. The hidden faces
    // keep their features and gain only the culled bit 0x40.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s->faces[i].flags, expected[i]) << "face " << i;
}

TEST(SurfaceView, StaleEdgeEntriesOfRemovedFacesArePassedOver) {
    RefPtr<Surface> s = CreateBoxSurface(2, 2, 2, 1, 1, 1, true, nullptr);
    // Only side z = +1 stays, in storage of exactly two faces; the edge list is not rebuilt.
    ASSERT_TRUE(s->faces.SetSize(2, false));
    // Thirty of the 36 edge entries now name faces 2 to 11, which lie outside this storage. The
    // update has to compare an entry's face index with the face count before it reads or writes
    // that face.
    ASSERT_TRUE(s->faces.Reserve(2));
    Matrix4 view = ViewFrom({0.5, 0.5, 5});
    s->Update(kUpdateView, &view);
    EXPECT_EQ(s->faces[0].flags, 0x1Bu);
    EXPECT_EQ(s->faces[1].flags, 0xB6u);
}

TEST(SurfaceEdges, WithoutRoomForTheEdgeListItIsLeftEmpty) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr);
    // Doubling the box gives 24 faces and so 72 edge entries. One more face raises the need to 75,
    // which must exceed the room at hand for BuildEdges to allocate at all.
    s->Add(*s, Matrix4::Identity());
    ASSERT_EQ(s->edges.Count(), 72);
    s->faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    // Armed only after the Append, which might otherwise use up the failure itself. Setting the
    // count back to 0 afterwards keeps a leftover failure from reaching later allocations.
    ArrayStorage::FailNextAllocations(1);
    s->BuildEdges();
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(s->edges.Count(), 0) << "no stale entries beside new faces";
    s->Update(kUpdateView, nullptr);
    for (const SurfaceFace& f : s->faces) EXPECT_EQ(f.flags & (kFaceViewAB | kFaceViewBC | kFaceViewCA), 0u);
}

// Three corners in homogeneous clip coordinates, where the visible range is -w to w for x and y
// and 0 to w for z.
struct CullCase {
    const char* what;
    Vector4 p0, p1, p2;
    bool culled;
};
// Lets GoogleTest print the case by its description when it fails, instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const CullCase& c) {
    return out << c.what;
}
class FaceCulling : public ::testing::TestWithParam<CullCase> {};

TEST_P(FaceCulling, JudgesTheVisiblePartOfTheTriangle) {
    const CullCase& c = GetParam();
    EXPECT_EQ(IsFaceCulled(c.p0, c.p1, c.p2), c.culled);
}
// A triangle is dropped for its position only when all corners lie beyond the same plane. The
// spanning case has every corner outside, yet no single plane excludes all three, so it stays. The
// zero-area case has a turn of .2 x .4 - .2 x .4 = 0 and stays too: only a clockwise turn culls.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceCulling,
    ::testing::Values(
        CullCase{"counter-clockwise in view", {0, 0, .5, 1}, {.5, 0, .5, 1}, {0, .5, .5, 1}, false},
        CullCase{"clockwise in view", {0, 0, .5, 1}, {0, .5, .5, 1}, {.5, 0, .5, 1}, true},
        CullCase{"zero area", {0, 0, .5, 1}, {.2, .2, .5, 1}, {.4, .4, .5, 1}, false},
        CullCase{"all behind the near plane", {0, 0, -1, 1}, {.5, 0, -1, 1}, {0, .5, -1, 1}, true},
        CullCase{"all beyond the far plane", {0, 0, 2, 1}, {.5, 0, 2, 1}, {0, .5, 2, 1}, true},
        CullCase{"all left of the view", {-2, 0, .5, 1}, {-1.5, 0, .5, 1}, {-2, .5, .5, 1}, true},
        CullCase{"all right of the view", {2, 0, .5, 1}, {2.5, 0, .5, 1}, {2, .5, .5, 1}, true},
        CullCase{"all below the view", {0, -2, .5, 1}, {.5, -2, .5, 1}, {0, -1.5, .5, 1}, true},
        CullCase{"all above the view", {0, 2, .5, 1}, {.5, 2, .5, 1}, {0, 2.5, .5, 1}, true},
        CullCase{"spanning the view from outside", {-2, -2, .5, 1}, {2, -2, .5, 1}, {0, 2, .5, 1}, false},
        // Dividing the corner behind the eye by its negative w would flip the turn; cut at z = 0 it
        // stays counter-clockwise.
        CullCase{"third corner behind the eye", {0, 0, .5, 1}, {1, 0, .5, 1}, {0, 1, -.5, -.5}, false},
        CullCase{"first corner behind the eye", {0, 1, -.5, -.5}, {0, 0, .5, 1}, {1, 0, .5, 1}, false},
        CullCase{"two corners behind, clockwise", {0, 0, .5, 1}, {0, 1, -.5, -.5}, {1, 0, -.5, -.5}, true}));

TEST(SurfaceView, ConcurrentReadersOfTheNoContactBitAlwaysSeeIt) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 4, 4, 4, true, nullptr);
    for (SurfaceFace& f : s->faces) f.flags |= kFaceNoContact;
    std::atomic<bool> stop{false};
    std::atomic<int> missing{0};
    // The reader looks at the flags while the main thread rewrites them. An update that cleared
    // the word and then put the kept bits back would be caught in between and counted as a miss.
    std::thread reader([&] {
        while (!stop.load())
            for (const SurfaceFace& f : s->faces)
                if (!f.IsNoContact()) missing.fetch_add(1);
    });
    // Steps of 0.1 radian over 200 rounds take the eye about three times around the box, so faces
    // keep changing between visible and culled while the reader runs.
    for (int i = 0; i < 200; ++i) {
        Matrix4 view = ViewFrom({5.0 * std::cos(i * 0.1), 5.0 * std::sin(i * 0.1), 2});
        s->Update(kUpdateView, &view);
    }
    stop.store(true);
    // The reader captures the surface and both atomics by reference, so it has to end before the
    // count is judged and the locals go out of scope.
    reader.join();
    EXPECT_EQ(missing.load(), 0);
}

TEST(SurfaceAdd, AppendsATransformedCopyWithOffsetIndicesPartsAndTextureFaces) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Makes the texture-coordinate offset (1) differ from the vertex offset (3); with equal
    // counts, using the wrong one would go unnoticed.
    s->uvs.Append(Vector2(0, 0));  // one texture coordinate for three vertices
    s->uvFaces.Append(SurfaceUVFace(0, 0, 0));
    RefPtr<Surface> other = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    for (int i = 0; i < 4; ++i) other->uvs.Append(Vector2(i, i));
    other->uvFaces.Append(SurfaceUVFace(0, 1, 2));
    other->uvFaces.Append(SurfaceUVFace(1, 3, 2));
    SurfacePart part(1, 1, 3, 1, L"wheel#nc", 0, 1, Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1));
    part.id = 7;
    part.value = 2.5;
    other->parts.Append(part);

    // The rotation applies first: (1, 0, 0) turns to (0, 1, 0) and moves to (10, 1, 0). In the
    // other order the translation would be rotated as well.
    s->Add(*other, Matrix4::RotationZ(kPi / 2) * Matrix4::Translation(10, 0, 0));

    ASSERT_EQ(s->vertices.Count(), 7);
    EXPECT_NEAR(s->vertices[4].position.x, 10, 1e-12) << "(1, 0, 0) turned onto y, then moved";
    EXPECT_NEAR(s->vertices[4].position.y, 1, 1e-12);
    EXPECT_NEAR(s->vertices[6].position.x, 9, 1e-12);
    ASSERT_EQ(s->faces.Count(), 3);
    // Face 1 of the source, (1, 3, 2), plus the 3 vertices already present. The part's ranges
    // shift the same way: first vertex 1 + 3 = 4, first face 1 + 1 = 2.
    EXPECT_EQ(s->faces[2].a, 4);
    EXPECT_EQ(s->faces[2].b, 6);
    EXPECT_EQ(s->faces[2].c, 5);
    ASSERT_EQ(s->uvFaces.Count(), 3);
    EXPECT_EQ(s->uvFaces[2].a, 2) << "offset by the old texture-coordinate count, not the vertex count";
    EXPECT_EQ(s->uvFaces[2].b, 4);
    ASSERT_EQ(s->parts.Count(), 1);
    const SurfacePart& added = s->parts[0];
    EXPECT_EQ(added.firstVertex, 4);
    EXPECT_EQ(added.firstFace, 2);
    EXPECT_EQ(added.vertexCount, 3);
    EXPECT_EQ(added.id, 7);
    EXPECT_EQ(added.skip, 1);
    EXPECT_EQ(added.value, 2.5);
    EXPECT_EQ(std::wstring(added.name), L"wheel#nc");
    EXPECT_EQ(s->edges.Count(), 9) << "everything is updated";
    EXPECT_EQ(s->faces[2].normal, Vector3(0, 0, 1));
}

TEST(SurfaceAdd, AddingASurfaceToItselfDoublesIt) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr);
    // Source and target are the same arrays, which grow during the copy. Add must work with the
    // counts from before the call and must not hold on to elements whose storage may move.
    s->Add(*s, Matrix4::Translation(0, 0, 5));
    ASSERT_EQ(s->vertices.Count(), 48);
    ASSERT_EQ(s->faces.Count(), 24);
    ASSERT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(s->parts[1].firstVertex, 24);
    EXPECT_EQ(s->parts[1].firstFace, 12);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(s->vertices[24 + i].position.z, s->vertices[i].position.z + 5) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s->faces[12 + i].a, s->faces[i].a + 24) << i;
}

TEST(SurfaceAdd, AFailedAppendLeavesTheSurfaceAsItWasAndLogs) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Steers the single failure to the faces, after the vertices could already have been added.
    // The vertex count of 3 below then shows that the partial work is taken back.
    ASSERT_TRUE(s->vertices.Reserve(100));  // the vertices fit, the faces need new storage
    RefPtr<Surface> other = CreateBoxSurface(1, 1, 1, 1, 1, 1, false, nullptr);
    // Drops earlier log lines, so that exactly one line can be expected from the failed Add.
    ClearLog();
    ArrayStorage::FailNextAllocations(1);
    s->Add(*other, Matrix4::Identity());
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(s->vertices.Count(), 3);
    EXPECT_EQ(s->faces.Count(), 1);
    EXPECT_EQ(s->parts.Count(), 0);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... Surface::Add failed"), std::string::npos) << lines[0];
}

TEST(SurfaceClear, EmptiesEveryArrayAndKeepsTheStorage) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr);
    int capacity = s->faces.Capacity();
    s->Clear();
    // Counts cannot be negative, so a sum of 0 proves that each array is empty.
    EXPECT_EQ(s->vertices.Count() + s->uvs.Count() + s->faces.Count() + s->uvFaces.Count() +
                  s->edges.Count() + s->parts.Count(),
              0);
    EXPECT_EQ(s->faces.Capacity(), capacity);
}

TEST(SurfaceSplit, FacesOfDifferentKeysGetTheirOwnCopiesOfSharedVertices) {
    RefPtr<Surface> s = MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    s->faces[0].key = 1;
    s->faces[1].key = 2;
    // Vertices 1 and 2 are used under both keys. The face with the first key keeps the originals
    // and face 1 moves to the copies, 2 to 4 and 1 to 5, so (1, 3, 2) becomes (5, 3, 4). Vertices
    // 0 and 3 have one user each and stay single.
    s->SplitVertices(0);
    ASSERT_EQ(s->vertices.Count(), 6);
    // Copies come in descending order of vertex index: vertex 2 first, then vertex 1.
    EXPECT_EQ(s->vertices[4].position, Vector3(0, 1, 0));
    EXPECT_EQ(s->vertices[5].position, Vector3(1, 0, 0));
    EXPECT_EQ(s->faces[0].a, 0);
    EXPECT_EQ(s->faces[0].b, 1);
    EXPECT_EQ(s->faces[0].c, 2);
    EXPECT_EQ(s->faces[1].a, 5);
    EXPECT_EQ(s->faces[1].b, 3);
    EXPECT_EQ(s->faces[1].c, 4);
}

TEST(SurfaceSplit, EqualKeysFewFacesAndEarlierFacesAreLeftAlone) {
    RefPtr<Surface> s =
        MakeSurface({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}, {0, 1, 3}});
    s->faces[0].key = 5;
    s->SplitVertices(1);
    EXPECT_EQ(s->vertices.Count(), 4) << "faces 1 and 2 share key 0";
    s->faces[2].key = 9;
    s->SplitVertices(2);
    EXPECT_EQ(s->vertices.Count(), 4) << "a single face from the first on";
    // Vertex 3 is copied to 4 and vertex 1 to 5, turning face 2 from (0, 1, 3) into (0, 5, 4).
    // Vertex 0 is also used by face 0 under another key, but that face lies before the start and
    // does not count, so no copy of it is made.
    s->SplitVertices(1);
    ASSERT_EQ(s->vertices.Count(), 6) << "faces 1 and 2 share vertices 1 and 3";
    EXPECT_EQ(s->faces[0].b, 1) << "face 0 lies before the first face and keeps its vertices";
    EXPECT_EQ(s->faces[2].b, 5);
    EXPECT_EQ(s->faces[2].c, 4);
}

TEST(SurfaceKeys, SetFaceKeysSetsEveryFace) {
    RefPtr<Surface> s = CreateBoxSurface(1, 1, 1, 2, 2, 2, false, nullptr);
    s->SetFaceKeys(3);
    for (const SurfaceFace& f : s->faces) EXPECT_EQ(f.key, 3);
}

TEST(SurfaceRecords, DefaultsOfTheGrownElements) {
    Array<SurfaceFace> faces;
    Array<SurfacePart> parts;
    // Growing has to construct the new elements rather than fill them with zeros: a part with id 0
    // instead of -1 would be handed to DrawCustom.
    ASSERT_TRUE(faces.SetSize(1));
    ASSERT_TRUE(parts.SetSize(1));
    EXPECT_EQ(faces[0].friction, -1.7e308);
    EXPECT_EQ(faces[0].flags, 0u);
    EXPECT_EQ(parts[0].id, -1);
    EXPECT_EQ(parts[0].oncePerFrame, 1);
    EXPECT_EQ(parts[0].skip, 0);
    EXPECT_EQ(parts[0].colorA, Vector4(1, 1, 1, 1));
    EXPECT_EQ(parts[0].value, -1.7e308);
    EXPECT_EQ(parts[0].name[0], 0);
}

TEST(SurfaceRecords, PartNamesAreCutAtNinetyNineCharacters) {
    std::wstring longName(150, L'x');
    SurfacePart drawn(4, longName.c_str(), 1, Vector4(0, 0, 0, 1), Vector4(1, 1, 1, 1));
    // Building the string reads up to the terminator, so equality also shows that the cut name is
    // still terminated.
    EXPECT_EQ(std::wstring(drawn.name), std::wstring(99, L'x'));
    EXPECT_EQ(drawn.id, 4);
    EXPECT_EQ(drawn.vertexCount, 0);
    EXPECT_EQ(drawn.oncePerFrame, 1);
    // The constructor that takes vertex and face ranges leaves the id at -1, and a null name
    // becomes an empty one.
    SurfacePart unnamed(0, 0, 1, 1, nullptr, 1, 0, Vector4(), Vector4());
    EXPECT_EQ(unnamed.name[0], 0);
    EXPECT_EQ(unnamed.id, -1);
}

// A surface that draws its parts of id 0 or more itself, as tyre marks and signs do.
class CustomSurface : public Surface {
public:
    // What one callback received. The flags of face 0 are copied at the time of the call, because
    // a later view update overwrites them.
    struct Call {
        RefAPI* renderer;
        int id;
        Matrix4 matrix;
        uint32_t face0Flags;
    };
    std::vector<Call> calls;
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override {
        calls.push_back({renderer, partId, matrix, faces.Count() ? faces[0].flags : 0u});
        // Drawing one line records the colours the renderer had set before the callback, which the
        // tests could not see otherwise.
        renderer->DrawLine(Vector3(0, 0, 0), Vector3(1, 0, 0));
    }
};

class DrawList : public ::testing::Test {
protected:
    // The body runs after all members are initialised, so the matrices and the box declared below
    // are ready. The generator fills the surface it is given, which keeps the box a CustomSurface.
    DrawList() {
        r.SetViewProjection(view, projection);
        CreateBoxSurface(2, 2, 2, 1, 1, 1, true, box.Get());
    }
    // Covers all 24 vertices and 12 faces, once per frame, not skipped and without an id, so the
    // renderer draws it itself. Colour A halves red and colour B halves blue, which makes each
    // multiplication visible in the results.
    SurfacePart WholeBox(const wchar_t* name) const {
        return SurfacePart(0, 0, 24, 12, name, 1, 0, Vector4(0.5, 1, 1, 1), Vector4(1, 1, 0.5, 1));
    }
    Matrix4 view = Matrix4::FromLookAt({5, 0, 0}, {0, 0, 0}, Vector3::UnitZ());
    Matrix4 projection = Matrix4::Perspective(kPi / 3, 1, 0.1, 100);
    RecordingRenderer r;
    RefPtr<CustomSurface> box = new CustomSurface;
};

TEST_F(DrawList, AQueuedPartIsUpdatedForTheViewAndDrawsItsVisibleEdges) {
    r.AddToDrawList(box.Get(), Matrix4::Identity(), WholeBox(L"default"));
    EXPECT_EQ(r.meshEdges.size(), 0u) << "nothing is drawn before the flush";
    r.FlushDrawList();
    ASSERT_EQ(r.viewUpdates.size(), 1u);
    EXPECT_EQ(box->frameMark, 1);
    // Only side x = +1 faces the eye; its four outline edges are drawn once each, in black x colour A.
    EdgeSet drawn;
    for (const auto& e : r.meshEdges) {
        EXPECT_EQ(e.color, Vector4(0, 0, 0, 1));
        drawn.insert({std::min(e.from, e.to), std::max(e.from, e.to)});
    }
    // Together with the set of four distinct pairs, the count of four rules out an edge drawn
    // twice. Side 1 owns vertices 4 to 7; its diagonal 4-7 is absent because both of its faces are
    // visible.
    EXPECT_EQ(r.meshEdges.size(), 4u);
    EXPECT_EQ(drawn, (EdgeSet{{4, 5}, {4, 6}, {5, 7}, {6, 7}}));
    EXPECT_EQ(r.QueuedCount(), 0);
}

TEST_F(DrawList, OncePerFrameUpdatesTheSurfaceForItsFirstEntryOnly) {
    SurfacePart once = WholeBox(L"default");
    SurfacePart every = once;
    every.oncePerFrame = 0;
    r.AddToDrawList(box.Get(), Matrix4::Identity(), once);
    r.AddToDrawList(box.Get(), Matrix4::Identity(), once);
    r.AddToDrawList(box.Get(), Matrix4::Translation(0, 0, 1), every);
    // Three entries give two updates: the first marks the surface, the second finds the mark and
    // reuses the flags, and the third ignores it because its oncePerFrame is 0.
    r.FlushDrawList();
    ASSERT_EQ(r.viewUpdates.size(), 2u);
    EXPECT_EQ(r.viewUpdates[0].view, Matrix4::Identity() * view * projection);
    EXPECT_EQ(r.viewUpdates[1].view, Matrix4::Translation(0, 0, 1) * view * projection)
        << "the entry's own matrix x view x projection";
    r.FlushDrawList();
    EXPECT_EQ(r.viewUpdates.size(), 2u) << "the queue was emptied";
    r.AddToDrawList(box.Get(), Matrix4::Identity(), once);
    r.FlushDrawList();
    EXPECT_EQ(r.viewUpdates.size(), 3u) << "each flush clears the frame mark first";
}

TEST_F(DrawList, APartWithAnIdIsDrawnByTheSurfaceWithTheShaderColours) {
    // The part name "Track#17" still finds this shader: case does not matter, and the text from #
    // on is left out of the match.
    r.DefineShader({L"track", Vector4(0.5, 0.5, 0.5, 1), Vector4(1, 0, 1, 0.5), false});
    Matrix4 at = Matrix4::Translation(1, 2, 3);
    r.AddToDrawList(box.Get(), at,
                    SurfacePart(3, L"Track#17", 0, Vector4(1, 0.5, 1, 1), Vector4(0.5, 1, 1, 1)));
    r.FlushDrawList();
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].renderer, &r);
    EXPECT_EQ(box->calls[0].id, 3);
    EXPECT_EQ(box->calls[0].matrix, at);
    // Relative to the box moved by (1, 2, 3), the eye at (5, 0, 0) sits at (4, -2, -3), below the
    // side z = +1 that holds face 0, so that face must be culled.
    EXPECT_NE(box->calls[0].face0Flags & kFaceCulled, 0u)
        << "the view flags are computed before the callback";
    ASSERT_EQ(r.lines.size(), 1u) << "the surface drew through the renderer";
    EXPECT_EQ(r.lines[0].color, Vector4(0.5, 0.25, 0.5, 1)) << "shader line colour x colour A";
    EXPECT_EQ(r.fillColor, Vector4(0.5, 0, 1, 0.5)) << "shader fill colour x colour B";
    EXPECT_EQ(r.meshEdges.size(), 0u) << "the renderer does not draw such a part itself";
}

TEST_F(DrawList, SkippedPartsNullSurfacesAndOversizedRangesDrawNothing) {
    SurfacePart skipped = WholeBox(L"default");
    skipped.skip = 1;
    r.AddToDrawList(box.Get(), Matrix4::Identity(), skipped);
    r.AddToDrawList(nullptr, Matrix4::Identity(), WholeBox(L"default"));
    SurfacePart beyond = WholeBox(L"default");
    // One more than the 12 faces of the box. The entry is still queued and its surface updated,
    // but nothing is drawn, not even the faces that exist.
    beyond.faceCount = 13;
    r.AddToDrawList(box.Get(), Matrix4::Identity(), beyond);
    // The null surface is refused when it is added, while the skipped part takes a place in the
    // queue and is passed over at the flush.
    EXPECT_EQ(r.QueuedCount(), 2);
    r.FlushDrawList();
    EXPECT_EQ(r.viewUpdates.size(), 1u) << "the skipped part is not even updated";
    EXPECT_EQ(r.meshEdges.size(), 0u);
}

TEST_F(DrawList, FacesOfOtherKeysAreNotDrawnFromTheQueue) {
    // Queued parts draw only faces of key 0, the key the box's faces have in the other tests.
    for (SurfaceFace& f : box->faces) f.key = 1;
    r.AddToDrawList(box.Get(), Matrix4::Identity(), WholeBox(L"default"));
    r.FlushDrawList();
    EXPECT_EQ(r.meshEdges.size(), 0u);
}

TEST_F(DrawList, AFillingShaderFillsTheVisibleFaces) {
    r.DefineShader({L"ROAD", Vector4(0, 0, 0, 1), Vector4(0.5, 0.5, 0.5, 1), true});
    r.AddToDrawList(box.Get(), Matrix4::Identity(), WholeBox(L"road#3"));
    r.FlushDrawList();
    ASSERT_EQ(r.meshFaces.size(), 2u);
    EXPECT_EQ(r.meshFaces[0].face, 2);
    EXPECT_EQ(r.meshFaces[1].face, 3);
    // Shader fill (0.5, 0.5, 0.5, 1) times colour B (1, 1, 0.5, 1).
    EXPECT_EQ(r.meshFaces[0].color, Vector4(0.5, 0.5, 0.25, 1));
}

TEST_F(DrawList, DrawMeshUpdatesUnderTheModelMatrixAndDrawsTheFacesOfItsKey) {
    RefPtr<Surface> cube = MakeSharedCube();
    cube->Update(kUpdateAll, nullptr);
    r.SetViewProjection(Matrix4::FromLookAt({5, 4, 3}, {0, 0, 0}, Vector3::UnitZ()),
                        Matrix4::Perspective(kPi / 3, 1, 0.1, 100));
    r.SetFillColor(Vector4(1, 1, 1, 0));
    r.DrawMesh(cube.Get(), 0);
    EXPECT_EQ(r.viewUpdates.size(), 0u) << "nothing while the fill alpha is 0";
    r.SetFillColor(Vector4(1, 1, 1, 1));
    r.SetLineColor(Vector4(1, 0, 0, 1));
    r.DrawMesh(cube.Get(), 0);
    EdgeSet drawn;
    for (const auto& e : r.meshEdges) drawn.insert({std::min(e.from, e.to), std::max(e.from, e.to)});
    EXPECT_EQ(drawn, (EdgeSet{{1, 3}, {1, 5}, {2, 3}, {2, 6}, {4, 5}, {4, 6}}));
    // Both faces of a silhouette edge carry its mark, so drawing the culled faces too would give
    // 12 edges; six shows that only the visible ones draw.
    EXPECT_EQ(r.meshEdges.size(), 6u);
    r.DrawMesh(nullptr, 0);
    // The recorder counts calls, not results: the one with fill alpha 0 and the one with a null
    // mesh are included although they draw nothing.
    EXPECT_EQ(r.CountCalls("DrawMesh"), 3);
}
