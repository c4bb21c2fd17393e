// TestMeshes: the superellipsoid mesh.
#include "support/TestMeshes.h"

#include <cmath>
#include <cstdint>

#include "geometry/VectorMath.h"

namespace {

// std::pow gives NaN for a negative base with a fractional exponent, so the power is taken of the
// magnitude and the sign put back: -0.25 with e 0.5 gives -0.5.
double SignedPow(double v, double e) {
    return std::copysign(std::pow(std::fabs(v), e), v);
}

}  // namespace

RefPtr<Surface> MakeSuperellipsoid(int rings, int segments, const Vector3& radii, double e1, double e2) {
    RefPtr<Surface> s = new Surface();
    auto vertex = [&](double latitude, double longitude) {
        double c = SignedPow(std::cos(latitude), e1);
        s->vertices.Append(SurfaceVertex(Vector3(radii.x * c * SignedPow(std::cos(longitude), e2),
                                                 radii.y * c * SignedPow(std::sin(longitude), e2),
                                                 radii.z * SignedPow(std::sin(latitude), e1))));
    };
    // The face indices below count on this order: south pole first, then the rings, north pole
    // last.
    vertex(-kPi / 2, 0);
    for (int i = 1; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) vertex(-kPi / 2 + kPi * i / rings, 2 * kPi * j / segments);
    }
    vertex(kPi / 2, 0);
    int32_t north = s->vertices.Count() - 1;
    // Ring 1 starts after the south pole and j wraps: with 8 segments ring(2, 8) is 1 + 8 + 0 = 9,
    // that ring's first vertex.
    auto ring = [&](int i, int j) { return int32_t(1 + (i - 1) * segments + j % segments); };
    auto face = [&](int32_t a, int32_t b, int32_t c) { s->faces.Append(SurfaceFace(a, b, c, 0, 0)); };
    for (int j = 0; j < segments; ++j) {
        face(0, ring(1, j + 1), ring(1, j));
        // Empty for 2 rings, the least that works: with 1 there are no ring vertices to index.
        for (int i = 1; i + 1 < rings; ++i) {
            face(ring(i, j), ring(i, j + 1), ring(i + 1, j + 1));
            face(ring(i, j), ring(i + 1, j + 1), ring(i + 1, j));
        }
        face(ring(rings - 1, j), ring(rings - 1, j + 1), north);
    }
    return s;
}
