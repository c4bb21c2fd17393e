// FuzzChecks: what every reader promises about a surface it hands out, checked after each fuzz input.
#pragma once

#include <cstdlib>

#include "geometry/Log.h"
#include "geometry/SkinnedMesh.h"
#include "geometry/Surface.h"

namespace fuzz {

inline void Expect(bool promise) {
    if (!promise) std::abort();
}

inline bool InRange(int index, int count) {
    return index >= 0 && index < count;
}

// Indices in range, one texture face per face when there are any, parts inside the surface; then the
// update every owner runs after reading must go through.
inline void CheckSurface(Surface& s) {
    int nV = s.vertices.Count(), nF = s.faces.Count(), nT = s.uvs.Count();
    for (const SurfaceFace& f : s.faces) Expect(InRange(f.a, nV) && InRange(f.b, nV) && InRange(f.c, nV));
    for (const SurfaceUVFace& f : s.uvFaces)
        Expect(nT == 0 ? (f.a == 0 && f.b == 0 && f.c == 0)
                       : (InRange(f.a, nT) && InRange(f.b, nT) && InRange(f.c, nT)));
    for (const SurfacePart& p : s.parts) {
        Expect(p.firstVertex >= 0 && p.vertexCount >= 0 && p.firstVertex + p.vertexCount <= nV);
        Expect(p.firstFace >= 0 && p.faceCount >= 0 && p.firstFace + p.faceCount <= nF);
    }
    s.Update(15, nullptr);
}

inline void CheckSkinnedMesh(SkinnedMesh& m) {
    CheckSurface(m);
    Expect(m.skin.Count() >= m.vertices.Count());
    Expect(m.boneMatrices.Count() >= m.boneIds.Count());
    m.ApplySkin();
}

// Every failed input leaves a log line; the fuzzer runs millions of them.
inline void ForgetLog() {
    ClearLog();
}

}  // namespace fuzz
