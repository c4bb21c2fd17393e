// Polyline operations of the ground plane: nearest point, offset, split.
#include "geometry/Polyline2D.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneGeometry.h"

namespace {

struct Candidate {
    Vector2 point, direction;
    double distance = 0;
};

// The distance negated when p lies to the right of the direction through the point `onLine`.
double SideSigned(double distance, const Vector2& onLine, const Vector2& p, const Vector2& direction) {
    return (onLine.y - p.y) * direction.x - (onLine.x - p.x) * direction.y > 0 ? -distance : distance;
}

// The candidate that segment (P[i - 1], P[i]) offers: the foot of p when it falls inside the segment,
// else the corner P[i] when p lies in its outer wedge (never at the last point, which has no corner).
bool SegmentCandidate(const Vector2& p, const Vector2* P, int i, int last, Candidate* out) {
    const Vector2& a = P[i - 1];
    const Vector2& b = P[i];
    Vector2 foot;
    double t = 0;
    double d = PointSegmentDistance2D(p, a, b, &foot, &t);
    if (t >= 0 && t <= 1) {
        *out = {foot, Vector2::Normalized(b - a), d};
        return true;
    }
    if (i == last) return false;
    Vector2 w = Vector2::Normalized(p - b);
    Vector2 u = Vector2::Normalized(b - a), v = Vector2::Normalized(P[i + 1] - b);
    if (!(Vector2::Dot(w, u) * Vector2::Dot(w, v) < 0)) return false;
    *out = {b, Vector2::Normalized(u + v), Vector2::Distance(p, b)};
    return true;
}

// Each input segment moved sideways, as its own pair of points.
bool AppendOffsetSegments(const Array<Vector2>& input, int n, Array<Vector2>& output, double offset) {
    for (int i = 1; i < n; ++i) {
        Vector2 from = input[i - 1], to = input[i];
        Vector2 o = Vector2::Left(Vector2::Normalized(from - to)) * offset;
        if (!output.Append(from + o) || !output.Append(to + o)) return false;
    }
    return true;
}

// Where segment (O[i - 1], O[i]) crosses a later segment (O[j], O[j + 1]), the points O[i] .. O[j] move to
// the crossing, which cuts off inner corners and loops. Degenerate segments take no part.
void CutAtCrossings(Array<Vector2>& o, int first) {
    for (int i = first + 1; i < o.Count(); ++i) {
        for (int j = i; j + 1 < o.Count(); ++j) {
            if (o[i - 1] == o[i]) break;
            if (o[j] == o[j + 1]) continue;
            Vector2 x;
            if (!IntersectSegments2D(o[i - 1], o[i], o[j], o[j + 1], true, &x)) continue;
            for (int k = i; k <= j; ++k) o[k] = x;
        }
    }
}

// Drops every point after `first` that equals the point kept before it, except the last point.
void RemoveConsecutiveDuplicates(Array<Vector2>& o, int first) {
    int n = o.Count();
    int kept = first + 1;
    for (int r = first + 1; r < n - 1; ++r)
        if (!(o[r] == o[kept - 1])) o[kept++] = o[r];
    o[kept++] = o[n - 1];
    o.SetSize(kept, false);
}

}  // namespace

bool NearestPointOnPolyline2D(const Vector2& p, const Vector2* points, int start, int count, Vector2* nearest,
                              Vector2* direction, int* index, double* signedDistance) {
    if (index) *index = start;
    if (signedDistance) *signedDistance = kNoDistance2D;
    if (!points || count < 2) return false;
    const Vector2* P = points + start;
    int last = count - 1;
    Candidate best{P[0], Vector2::Normalized(P[1] - P[0]), Vector2::Distance(p, P[0])};
    int bestIndex = 1;
    double toLast = Vector2::Distance(p, P[last]);
    if (toLast < best.distance) {
        best = {P[last], Vector2::Normalized(P[last] - P[last - 1]), toLast};
        bestIndex = last;
    }
    best.distance = SideSigned(best.distance, P[bestIndex], p, best.direction);
    for (int i = 1; i <= last; ++i) {
        Candidate c;
        if (!SegmentCandidate(p, P, i, last, &c) || !(c.distance < std::fabs(best.distance))) continue;
        c.distance = SideSigned(c.distance, P[i], p, c.direction);
        best = c;
        bestIndex = i;
    }
    if (nearest) *nearest = best.point;
    if (direction) *direction = best.direction;
    if (index) *index = start + bestIndex;
    if (signedDistance) *signedDistance = best.distance;
    return true;
}

bool OffsetPolyline2D(const Array<Vector2>& input, Array<Vector2>& output, double offset) {
    int n = input.Count();
    if (n < 2) return false;
    int old = output.Count();
    if (!AppendOffsetSegments(input, n, output, offset)) {
        output.SetSize(old, false);
        return false;
    }
    CutAtCrossings(output, old);
    RemoveConsecutiveDuplicates(output, old);
    return true;
}

bool SplitPolylineAt2D(const Array<Vector2>& input, Array<Vector2>& output, const Vector2& q, int i,
                       bool after, double* length) {
    int n = input.Count();
    if (n < 2) return false;
    // q lies on segment (P[i - 1], P[i]); an index outside the segments would read outside the input.
    i = std::clamp(i, 1, n - 1);
    double along = 0;
    for (int k = 1; k < i; ++k) along += Vector2::Distance(input[k - 1], input[k]);
    along += Vector2::Distance(q, input[i - 1]);
    int old = output.Count();
    bool ok = true;
    if (after) {
        ok = output.Append(q);
        for (int k = i; ok && k < n; ++k) ok = output.Append(input[k]);
    } else {
        for (int k = 0; ok && k < i; ++k) ok = output.Append(input[k]);
        ok = ok && output.Append(q);
    }
    if (!ok) {
        output.SetSize(old, false);
        return false;
    }
    if (length) *length = along;
    return true;
}
