// TerrainTriangle: derived fields and the tests of the imprint.
#include "scene/TerrainTriangle.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneGeometry.h"

namespace {
constexpr double kMinSine = 1e-6;
}

void TerrainTriangle::Update() {
    e01 = c1 - c0;
    e02 = c2 - c0;
    e12 = c2 - c1;
    min = Vector2(std::min({c0.x, c1.x, c2.x}), std::min({c0.y, c1.y, c2.y}));
    max = Vector2(std::max({c0.x, c1.x, c2.x}), std::max({c0.y, c1.y, c2.y}));
    centroid = (c0 + c1 + c2) * (1.0 / 3);
}

bool TerrainTriangle::IsDegenerate() const {
    if (c0 == c1 || c0 == c2 || c1 == c2) return true;
    const Vector2 u = Vector2::Normalized(e01), w = Vector2::Normalized(e02);
    if (std::fabs(Vector2::Dot(Vector2(-w.y, w.x), u)) <= kMinSine) return true;
    return Vector2::Cross(e01, e02) <= 0;
}

bool TerrainTriangle::ContainsStrictly(const Vector2& p) const {
    if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
    if (p == c0 || p == c1 || p == c2) return false;
    const Vector2 d0 = p - c0, d1 = p - c1;
    return Vector2::Cross(e01, d0) * Vector2::Cross(e02, d0) < 0 &&
           Vector2::Cross(e01, d1) * Vector2::Cross(e12, d1) > 0;
}

bool TerrainTriangle::CrossEdges(const Vector2& a, const Vector2& b, Vector2 (&I)[3], bool (&f)[3]) const {
    I[0] = I[1] = I[2] = Vector2();
    f[0] = f[1] = f[2] = false;
    if (std::min(a.x, b.x) > max.x || std::min(a.y, b.y) > max.y || std::max(a.x, b.x) < min.x ||
        std::max(a.y, b.y) < min.y)
        return false;
    f[0] = IntersectSegments2D(a, b, c0, c1, true, &I[0]);
    f[1] = IntersectSegments2D(a, b, c1, c2, true, &I[1]);
    f[2] = IntersectSegments2D(a, b, c2, c0, true, &I[2]);
    if (f[0] && f[1] && I[1] == I[0]) f[1] = false;
    if (f[0] && f[2] && I[2] == I[0]) f[2] = false;
    if (f[1] && f[2] && I[2] == I[1]) f[2] = false;
    return f[0] || f[1] || f[2];
}
