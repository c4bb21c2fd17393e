// Polygon operations of the ground plane: point in polygon, intersection outline, centroid.
#include "geometry/Polygon2D.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneGeometry.h"

namespace {

// The edge of the polygon that starts at index k.
struct Edge {
    Vector2 from, to;
};
Edge EdgeAt(const Vector2* points, int count, int k) {
    return {points[k], points[(k + 1) % count]};
}

// Appends every point of `points` that lies inside `polygon` (even-odd rule).
bool AppendPointsInside(const Vector2* points, int count, const Vector2* polygon, int polygonCount, int step,
                        Array<Vector2>& out) {
    for (int i = 0; i < count; ++i)
        if (PointInPolygon2D(points[i], polygon, 0, polygonCount, step, false) && !out.Append(points[i]))
            return false;
    return true;
}

// Appends the crossing of every A edge with every B edge to both lists.
bool AppendEdgeCrossings(const Vector2* a, int countA, const Vector2* b, int countB, int step,
                         Array<Vector2>& outline, Array<Vector2>& crossings) {
    for (int ka = 0; ka < countA; ka += step) {
        Edge ea = EdgeAt(a, countA, ka);
        for (int kb = 0; kb < countB; kb += step) {
            Edge eb = EdgeAt(b, countB, kb);
            Vector2 x;
            if (!IntersectSegments2D(ea.from, ea.to, eb.from, eb.to, true, &x)) continue;
            if (!outline.Append(x) || !crossings.Append(x)) return false;
        }
    }
    return true;
}

// Replaces the crossings by those of the A edges with the paths q -> q + offset of every point q of B.
bool SweptCrossings(const Vector2* a, int countA, const Vector2* b, int countB, int step,
                    const Vector2& offset, Array<Vector2>& crossings) {
    crossings.SetSize(0, false);
    for (int ka = 0; ka < countA; ka += step) {
        Edge ea = EdgeAt(a, countA, ka);
        for (int j = 0; j < countB; ++j) {
            Vector2 x;
            if (IntersectSegments2D(b[j], b[j] + offset, ea.from, ea.to, true, &x) && !crossings.Append(x))
                return false;
        }
    }
    return true;
}

// Orders the points by their angle around their mean; the centre travels with the comparison, so
// concurrent calls do not share state.
void SortByAngleAroundMean(Array<Vector2>& points) {
    Vector2 sum;
    for (const Vector2& p : points) sum += p;
    Vector2 c = sum * (1.0 / points.Count());
    std::sort(points.begin(), points.end(), [c](const Vector2& p, const Vector2& q) {
        return std::atan2(p.y - c.y, p.x - c.x) < std::atan2(q.y - c.y, q.x - c.x);
    });
}

bool CollectOutline(const Vector2* a, int countA, const Vector2* b, int countB, int step, bool insideFlag,
                    Array<Vector2>& outline, const Vector2& offset, Array<Vector2>& crossings) {
    if (insideFlag && (!AppendPointsInside(a, countA, b, countB, step, outline) ||
                       !AppendPointsInside(b, countB, a, countA, step, outline)))
        return false;
    if (!AppendEdgeCrossings(a, countA, b, countB, step, outline, crossings)) return false;
    bool moving = offset.x != 0 || offset.y != 0;
    if (crossings.Count() < 2 && moving) return SweptCrossings(a, countA, b, countB, step, offset, crossings);
    return true;
}

}  // namespace

bool PointInPolygon2D(const Vector2& p, const Vector2* points, int start, int count, int step, bool nonZero) {
    if (!points || step < 1 || count < 3 * step) return false;
    int sum = 0;
    for (int k = 0; k < count; k += step) {
        const Vector2& c = points[start + k];
        const Vector2& n = points[start + (k + 1) % count];
        bool downward = c.y > n.y;
        const Vector2& lo = downward ? n : c;
        const Vector2& hi = downward ? c : n;
        if (!(lo.y <= p.y && p.y < hi.y)) continue;
        double x = lo.x + (p.y - lo.y) / (hi.y - lo.y) * (hi.x - lo.x);
        if (!(x > p.x)) continue;
        sum += nonZero && downward ? -1 : 1;
    }
    return nonZero ? sum != 0 : (sum & 1) != 0;
}

bool IntersectPolygons2D(const Vector2* a, int countA, const Vector2* b, int countB, int step,
                         bool insideFlag, Array<Vector2>& outline, const Vector2& offset,
                         Array<Vector2>& crossings) {
    if (!a || !b || step < 1) return false;
    int kept = insideFlag ? 0 : outline.Count();
    outline.SetSize(kept, false);
    crossings.SetSize(0, false);
    if (!CollectOutline(a, countA, b, countB, step, insideFlag, outline, offset, crossings)) {
        outline.SetSize(kept, false);
        crossings.SetSize(0, false);
        return false;
    }
    if (outline.Count() >= 3) SortByAngleAroundMean(outline);
    return outline.Count() > 0;
}

bool PolygonCentroid2D(const Vector2* points, int count, Vector2* centroid) {
    if (centroid) *centroid = {};
    if (!points || count < 3) return false;
    // Sums relative to P[0] keep the precision of outlines far from the origin.
    Vector2 weighted;
    double twiceArea = 0;
    for (int i = 1; i + 1 < count; ++i) {
        Vector2 u = points[i] - points[0], v = points[i + 1] - points[0];
        double w = Vector2::Cross(u, v);
        weighted += (u + v) * (w / 3);
        twiceArea += w;
    }
    if (twiceArea == 0) return false;
    if (centroid) *centroid = points[0] + weighted * (1.0 / twiceArea);
    return true;
}
