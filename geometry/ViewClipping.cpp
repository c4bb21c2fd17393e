// Screen-space tests of the view pipeline: clipping a projected line and testing a projected point.
#include "geometry/ViewClipping.h"

namespace {

Vector4 Lerp(const Vector4& from, const Vector4& to, double t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
            from.w + (to.w - from.w) * t};
}

void DivideByW(Vector4& p) {
    if (p.w != 0) p = p * (1 / p.w);
}

// One side of the viewport rectangle: the points whose x (or y) is at least (or at most) bound.
struct Side {
    bool onY;
    bool isMaximum;
    double bound;

    double Coordinate(const Vector4& p) const { return onY ? p.y : p.x; }
    bool Outside(const Vector4& p) const { return isMaximum ? Coordinate(p) > bound : Coordinate(p) < bound; }
    // Moves the outside point along the line towards the inside one until it lies on the side.
    void MoveOnto(Vector4& outside, const Vector4& inside) const {
        double t = (bound - Coordinate(outside)) / (Coordinate(inside) - Coordinate(outside));
        outside = Lerp(outside, inside, t);
        (onY ? outside.y : outside.x) = bound;
    }
};

}  // namespace

bool ClipLineToView(Vector4& a, Vector4& b, const Viewport& viewport) {
    Vector4 p = a, q = b;
    bool pBehind = p.z < 0, qBehind = q.z < 0;
    if (pBehind && qBehind) return false;
    if (pBehind) p = Lerp(q, p, q.z / (q.z - p.z));
    if (qBehind) q = Lerp(p, q, p.z / (p.z - q.z));
    DivideByW(p);
    DivideByW(q);
    const Side sides[4] = {{false, false, viewport.x},
                           {true, false, viewport.y},
                           {false, true, viewport.x + viewport.width},
                           {true, true, viewport.y + viewport.height}};
    for (const Side& side : sides) {
        bool pOut = side.Outside(p), qOut = side.Outside(q);
        if (pOut && qOut) return false;
        if (pOut) side.MoveOnto(p, q);
        if (qOut) side.MoveOnto(q, p);
    }
    a = p;
    b = q;
    return true;
}

bool PointInViewport(Vector4& p, const Viewport& viewport) {
    if (p.z < 0) return false;
    DivideByW(p);
    return viewport.x <= p.x && p.x <= viewport.x + viewport.width && viewport.y <= p.y &&
           p.y <= viewport.y + viewport.height;
}
