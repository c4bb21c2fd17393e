// SkinnedMesh: bone matrices, skinning of the vertex positions and the repair after reading.
#include "geometry/SkinnedMesh.h"

#include "geometry/MeshHelpers.h"
#include "geometry/OnceLoggedFailure.h"

namespace {

// B = sum of w_k M_k over the four bones, element by element.
Matrix4 BlendBones(const SkinVertex& s, const Array<Matrix4>& matrices) {
    // Needs at least one matrix, which ApplySkin checks first; with none, last would be -1 and
    // index the array out of range.
    int last = matrices.Count() - 1;
    // A default record has weights 0, 0, 0, so the fourth is 1 and the vertex follows bones[3]
    // alone.
    const double weights[4] = {s.w1, s.w2, s.w3, ((1 - s.w1) - s.w2) - s.w3};
    Matrix4 blend;
    for (double& e : blend.m) e = 0;
    for (int k = 0; k < 4; ++k) {
        const Matrix4& m = matrices[s.bones[k] > last ? last : s.bones[k]];
        for (int e = 0; e < 16; ++e) blend.m[e] += weights[k] * m.m[e];
    }
    return blend;
}

}  // namespace

void SkinnedMesh::SetBoneMatrix(int id, const Matrix4& m) {
    int count = boneIds.Count() < boneMatrices.Count() ? boneIds.Count() : boneMatrices.Count();
    for (int i = 0; i < count; ++i)
        if (boneIds[i] == id) boneMatrices[i] = m;
}

void SkinnedMesh::SkinVertices() {
    // Starting from the rest position rather than the current one keeps repeated calls from
    // accumulating movement.
    for (int i = 0; i < vertices.Count(); ++i)
        vertices[i].position = Matrix4::TransformPoint(skin[i].rest, BlendBones(skin[i], boneMatrices));
}

void SkinnedMesh::ApplySkin() {
    if (skin.Count() < vertices.Count() || boneMatrices.Count() == 0) return;
    static OnceLoggedFailure failure(L"... SkinnedMesh::ApplySkin failed");
    failure.Run([&] {
        // Positions must be moved first, since the normals are computed from them.
        SkinVertices();
        Update(kUpdateNormals, nullptr);
    });
}

void SkinnedMesh::FixBones() {
    ClampMeshIndices(*this);
    // If an append fails, skin stays shorter than vertices and ApplySkin returns early.
    while (skin.Count() < vertices.Count())
        if (!skin.Append(SkinVertex())) break;
    int wanted = boneIds.Count() > 0 ? boneIds.Count() : 1;
    while (boneMatrices.Count() < wanted)
        if (!boneMatrices.Append(Matrix4::Identity())) break;
    int last = boneIds.Count() > 0 ? boneIds.Count() - 1 : 0;
    // The cast cannot wrap: it runs only when last is below b, hence under 255.
    for (SkinVertex& s : skin)
        for (uint8_t& b : s.bones)
            if (b > last) b = uint8_t(last);
}
