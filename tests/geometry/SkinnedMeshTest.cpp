// SkinnedMesh: vertices follow the weighted sum of their bones, bone matrices by id, and the repair after
// reading.
#include "geometry/SkinnedMesh.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "geometry/RefPtr.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Checks how a skinned mesh places its vertices from rest positions, bone weights and bone
// matrices. Skin records pair with vertices by index, and bone matrices pair with bone ids by
// index. Tests append to these arrays directly, in many cases call FixBones to bring indices into
// range and supply matrices, then set matrices by id and call ApplySkin, which writes the vertex
// positions. Several tests leave FixBones out on purpose to see how the other calls treat arrays
// of unequal length.
SkinVertex Skin(const Vector3& rest, double w1, double w2, double w3, std::initializer_list<int> bones) {
    SkinVertex s;
    s.rest = rest;
    s.w1 = w1;
    s.w2 = w2;
    s.w3 = w3;
    int k = 0;
    for (int b : bones) s.bones[k++] = SkinVertex::BoneIndex(b);
    return s;
}

// A triangle in the plane z = 0 with two bones: bone 0 (id 10) and bone 1 (id 20).
RefPtr<SkinnedMesh> TwoBoneTriangle() {
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    const Vector3 rest[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const Vector3& p : rest) m->vertices.Append(SurfaceVertex(p));
    m->faces.Append(SurfaceFace(0, 1, 2, 0, 0));
    m->skin.Append(Skin(rest[0], 1, 0, 0, {0, 0, 0, 0}));
    m->skin.Append(Skin(rest[1], 0.75, 0.25, 0, {0, 1, 0, 0}));
    // Zero weights leave 1 - 0 = 1 for the fourth bone, and the fourth index is 1, so this vertex
    // follows bone 1 alone.
    m->skin.Append(Skin(rest[2], 0, 0, 0, {0, 0, 0, 1}));
    m->boneIds.Append(10);
    m->boneIds.Append(20);
    // Creates the identity matrices for both bones. SetBoneMatrix skips bones that have no matrix,
    // so without this call the tests could not pose the triangle.
    m->FixBones();
    return m;
}

}  // namespace

TEST(SkinnedMesh, AVertexMovesToTheWeightedSumOfWhereItsBonesWouldPutIt) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    Matrix4 m0 = Matrix4::Translation(0, 0, 2);
    Matrix4 m1 = Matrix4::RotationZ(kPi / 2) * Matrix4::Translation(4, 0, 0);
    m->SetBoneMatrix(10, m0);
    m->SetBoneMatrix(20, m1);
    m->ApplySkin();
    // An affine blend with weights summing to 1 is the same blend of the two placed points.
    Vector3 p1 =
        Matrix4::TransformPoint({1, 0, 0}, m0) * 0.75 + Matrix4::TransformPoint({1, 0, 0}, m1) * 0.25;
    ExpectVectorNear(m->vertices[0].position, {0, 0, 2}, 1e-12, "bone 0 alone");
    ExpectVectorNear(m->vertices[1].position, p1, 1e-12, "three quarters bone 0, a quarter bone 1");
    ExpectVectorNear(m->vertices[2].position, Matrix4::TransformPoint({0, 1, 0}, m1), 1e-12,
                     "zero weights: the fourth bone");
    EXPECT_EQ(m->skin[1].rest, Vector3(1, 0, 0)) << "rest positions never change";
}

TEST(SkinnedMesh, ApplyingTheSkinRecomputesTheNormals) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    // Computes the normals of the rest pose first, so that normals left over from it would differ
    // from the turned ones checked below.
    m->Update(kUpdateAll, nullptr);
    Matrix4 tilt = Matrix4::RotationX(kPi / 2);
    m->SetBoneMatrix(10, tilt);
    m->SetBoneMatrix(20, tilt);
    m->ApplySkin();
    Vector3 turned = Matrix4::TransformDirection({0, 0, 1}, tilt);
    ExpectVectorNear(m->faces[0].normal, turned, 1e-12, "face normal");
    ExpectVectorNear(m->vertices[0].normal, turned, 1e-12, "vertex normal");
}

struct WeightCase {
    const char* what;
    double w1, w2, w3;
    Vector3 expected;  // rest point (1, 1, 1) under bones moving it by +x, +y, +z and +10 z
};
// Lets a failing case be printed by its description.
std::ostream& operator<<(std::ostream& out, const WeightCase& c) {
    return out << c.what;
}
class SkinWeights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(SkinWeights, AreUsedAsTheyAreWithTheFourthWeightMakingUpOne) {
    const WeightCase& c = GetParam();
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    m->vertices.Append(SurfaceVertex(Vector3(1, 1, 1)));
    m->skin.Append(Skin({1, 1, 1}, c.w1, c.w2, c.w3, {0, 1, 2, 3}));
    const Matrix4 moves[4] = {Matrix4::Translation(1, 0, 0), Matrix4::Translation(0, 1, 0),
                              Matrix4::Translation(0, 0, 1), Matrix4::Translation(0, 0, 10)};
    for (int i = 0; i < 4; ++i) {
        // Ids and matrices are appended in step, four of each, so bone indices 0 to 3 are valid
        // without FixBones.
        m->boneIds.Append(i);
        m->boneMatrices.Append(moves[i]);
    }
    m->ApplySkin();
    ExpectVectorNear(m->vertices[0].position, c.expected, 1e-12, c.what);
}
// The fourth weight is 1 - w1 - w2 - w3, neither clamped nor normalised. In the last case it is
// -0.5, so z becomes 1 - 0.5 * 10 = -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinWeights,
    ::testing::Values(
        WeightCase{"half, quarter, quarter: no fourth bone", 0.5, 0.25, 0.25, {1.5, 1.25, 1.25}},
        WeightCase{"all zero: the fourth bone alone", 0, 0, 0, {1, 1, 11}},
        WeightCase{"a sum above one: a negative fourth weight", 1, 0.5, 0, {2, 1.5, -4}}));

TEST(SkinnedMesh, SetBoneMatrixReachesEveryBoneOfTheIdThatHasAMatrix) {
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    for (int id : {5, 7, 5, 5}) m->boneIds.Append(id);
    // Three matrices for four ids: bone 3 also has id 5, but writing its matrix would run past the
    // end of the array.
    for (int i = 0; i < 3; ++i) m->boneMatrices.Append(Matrix4::Identity());
    Matrix4 moved = Matrix4::Translation(1, 2, 3);
    m->SetBoneMatrix(5, moved);
    EXPECT_EQ(m->boneMatrices[0], moved);
    EXPECT_EQ(m->boneMatrices[1], Matrix4::Identity());
    EXPECT_EQ(m->boneMatrices[2], moved);
    EXPECT_EQ(m->boneMatrices.Count(), 3) << "bone 3 has no matrix and gets none";
    // A scale differs from both matrices already stored, so a stray write would show.
    m->SetBoneMatrix(99, Matrix4::Scale(2, 2, 2));
    EXPECT_EQ(m->boneMatrices[1], Matrix4::Identity()) << "an unknown id changes nothing";
}

TEST(SkinnedMesh, FixBonesClampsBoneIndicesToTheBonesThatExist) {
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    m->vertices.Append(SurfaceVertex(Vector3(1, 0, 0)));
    m->skin.Append(Skin({1, 0, 0}, 1, 0, 0, {7, 1, 2, 200}));
    for (int id : {1, 2, 3}) m->boneIds.Append(id);
    m->FixBones();
    // Three bones make 2 the highest valid index: 7 and 200 drop to 2, while 1 stays as it is.
    EXPECT_EQ(m->skin[0].bones[0], 2);
    EXPECT_EQ(m->skin[0].bones[1], 1);
    EXPECT_EQ(m->skin[0].bones[3], 2);
    EXPECT_EQ(m->boneMatrices.Count(), 3) << "every bone gets an identity matrix";
    EXPECT_EQ(m->boneMatrices[2], Matrix4::Identity());
}

TEST(SkinnedMesh, WithoutBonesEveryIndexBecomesZeroAndOneIdentityMatrixExists) {
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    m->vertices.Append(SurfaceVertex(Vector3(3, 4, 5)));
    m->skin.Append(Skin({3, 4, 5}, 0.5, 0.5, 0, {4, 9, 0, 1}));
    m->FixBones();
    for (uint8_t b : m->skin[0].bones) EXPECT_EQ(b, 0);
    // Index 0 still needs a matrix to refer to, so one exists even though there is no bone id.
    ASSERT_EQ(m->boneMatrices.Count(), 1);
    m->ApplySkin();
    EXPECT_EQ(m->vertices[0].position, Vector3(3, 4, 5)) << "the identity bone keeps the rest position";
}

TEST(SkinnedMesh, ApplySkinWithoutBoneMatricesChangesNothing) {
    RefPtr<SkinnedMesh> m = new SkinnedMesh;
    m->vertices.Append(SurfaceVertex(Vector3(3, 4, 5)));
    // The rest position differs from the vertex position, so a skin applied by mistake would move
    // the vertex to the origin.
    m->skin.Append(Skin({0, 0, 0}, 1, 0, 0, {0, 0, 0, 0}));
    m->ApplySkin();
    EXPECT_EQ(m->vertices[0].position, Vector3(3, 4, 5));
}

TEST(SkinnedMesh, VerticesWithoutSkinAreGivenZeroRecordsThatFollowBoneZero) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    m->vertices.Append(SurfaceVertex(Vector3(9, 9, 9)));  // as after splitting vertices
    m->FixBones();
    ASSERT_EQ(m->skin.Count(), 4);
    // A zero record has zero weights and fourth index 0, so bone 0 gets the full weight; its rest
    // point is the origin, which lands on the bone's translation.
    EXPECT_EQ(m->skin[3].rest, Vector3(0, 0, 0));
    m->SetBoneMatrix(10, Matrix4::Translation(1, 2, 3));
    m->ApplySkin();
    EXPECT_EQ(m->vertices[3].position, Vector3(1, 2, 3)) << "at bone 0's translation";
}

TEST(SkinnedMesh, MissingSkinRecordsLeaveTheSurfaceAlone) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    m->vertices.Append(SurfaceVertex(Vector3(9, 9, 9)));
    m->SetBoneMatrix(10, Matrix4::Translation(1, 2, 3));
    // Four vertices but three skin records: the call does nothing at all, rather than moving the
    // vertices that do have a record. Vertex 0 would otherwise go to (1, 2, 3).
    m->ApplySkin();
    EXPECT_EQ(m->vertices[0].position, Vector3(0, 0, 0));
}

TEST(SkinnedMesh, SurplusSkinRecordsAreIgnoredAndTheFirstOnesApplied) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    // The extra record uses another rest point and another bone, so applying it to one of the
    // three vertices would be noticed.
    m->skin.Append(Skin({5, 5, 5}, 1, 0, 0, {1, 0, 0, 0}));
    m->SetBoneMatrix(10, Matrix4::Translation(0, 0, 1));
    m->ApplySkin();
    ExpectVectorNear(m->vertices[0].position, {0, 0, 1}, 1e-12, "vertex 0 follows its own record");
    EXPECT_EQ(m->vertices.Count(), 3);
}

TEST(SkinnedMesh, FixBonesBringsTheMeshIndicesIntoRange) {
    RefPtr<SkinnedMesh> m = TwoBoneTriangle();
    m->faces.Append(SurfaceFace(0, 2, 8, 0, 0));
    m->FixBones();
    // Corner 8 does not exist among three vertices and is clamped to the last one, 2.
    EXPECT_EQ(m->faces[1].c, 2);
}

TEST(SkinVertexRecord, BoneIndicesAreKeptInEightBitsWithoutWrapping) {
    EXPECT_EQ(SkinVertex::BoneIndex(42), 42);
    EXPECT_EQ(SkinVertex::BoneIndex(255), 255);
    // A plain cast to eight bits would turn 259 into 3, a different bone that may well exist.
    // Saturating keeps it at the top of the range, where FixBones can still clamp it to the last
    // bone.
    EXPECT_EQ(SkinVertex::BoneIndex(256 + 3), 255) << "not bone 3";
    EXPECT_EQ(SkinVertex::BoneIndex(-1), 0);
    Array<SkinVertex> grown;
    // Records created by growing the array must start as zeros, since vertices without skin rely
    // on that to follow bone 0.
    ASSERT_TRUE(grown.SetSize(1));
    EXPECT_EQ(grown[0].rest, Vector3());
    EXPECT_EQ(grown[0].w1 + grown[0].w2 + grown[0].w3, 0);
    EXPECT_EQ(grown[0].bones[3], 0);
    // Six doubles of 8 bytes, the rest position and three weights, come before the indices; adding
    // or moving a member ahead of them would shift this offset.
    EXPECT_EQ(offsetof(SkinVertex, bones), 48u) << "the zrs record layout";
}
