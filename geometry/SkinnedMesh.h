// SkinnedMesh: a Surface whose vertex positions follow the matrices of a set of bones.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Surface.h"
#include "geometry/Vector3.h"

// The skin of one vertex, laid out as the zrs file stores it (56 bytes). The fourth weight is
// 1 - w1 - w2 - w3; weights are used as they are, so a sum above 1 gives a negative fourth weight.
struct SkinVertex {
    Vector3 rest;  // the position before skinning
    double w1 = 0, w2 = 0, w3 = 0;
    uint8_t bones[4] = {0, 0, 0, 0};  // indices into the bone arrays, b1 to b4

    // A bone index as the readers compute it (their bone base plus the index in the file) in 8 bits:
    // indices past 255 stay at 255 instead of wrapping onto an unrelated low bone.
    static uint8_t BoneIndex(int index) { return uint8_t(index < 0 ? 0 : (index > 255 ? 255 : index)); }
};
static_assert(sizeof(SkinVertex) == 56, "the zrs skin record is 56 bytes");

class SkinnedMesh : public Surface {
public:
    Array<SkinVertex> skin;       // one record per surface vertex, matched by index
    Array<Matrix4> boneMatrices;  // the current matrix of each bone
    Array<int32_t> boneIds;       // the id by which the owner addresses each bone

    // Gives the matrix to every bone of that id that has a matrix.
    void SetBoneMatrix(int id, const Matrix4& m);
    // Moves every vertex to its rest position under the weighted sum of its four bone matrices, then
    // recomputes the face and vertex normals. Does nothing while some vertex has no skin record; surplus
    // records are ignored. Never fails towards the caller: what was moved before a failure stays.
    void ApplySkin();
    // The repair every reader runs on a finished mesh: clamps the mesh indices, gives every vertex a skin
    // record (surplus vertices follow bone 0), gives every bone (and at least one) a matrix, and clamps
    // every bone index to the bones that exist.
    void FixBones();

private:
    void SkinVertices();
};
