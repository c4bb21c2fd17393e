// BSplinePolyline: the sampled uniform cubic B-spline of a control polygon.
#include "scene/BSplinePolyline.h"

#include <new>

namespace {

void AppendPair(Array<Vector3>& out, const Vector3& a, const Vector3& b) {
    if (!out.Append(a) || !out.Append(b)) throw std::bad_alloc();
}

Vector3 SegmentPoint(double t, const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    return Vector3(BSplineBasis(t, p0.x, p1.x, p2.x, p3.x), BSplineBasis(t, p0.y, p1.y, p2.y, p3.y), 0);
}

}  // namespace

double BSplineBasis(double t, double p0, double p1, double p2, double p3) {
    const double t2 = t * t, t3 = t2 * t, u = 1 - t;
    return (u * u * u * p0 + (3 * t3 - 6 * t2 + 4) * p1 + (-3 * t3 + 3 * t2 + 3 * t + 1) * p2 + t3 * p3) / 6;
}

void BSplineSegment(Array<Vector3>& out, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                    const Vector3& p3) {
    if (!out.Reserve(out.Count() + 2 * kBSplinePairsPerSegment)) throw std::bad_alloc();
    Vector3 previous = SegmentPoint(0, p0, p1, p2, p3);
    for (int i = 1; i <= kBSplinePairsPerSegment; ++i) {
        Vector3 sample = SegmentPoint(0.05 * i, p0, p1, p2, p3);
        AppendPair(out, previous, sample);
        previous = sample;
    }
}

void BSplinePolyline(const Array<Vector3>& points, Array<Vector3>* out) {
    if (!out) return;
    const int n = points.Count();
    if (n == 2) {
        AppendPair(*out, points[0], points[1]);
        return;
    }
    if (n < 3) return;
    // Each end point stands three times in the extended control polygon P0 P0 P0 P1 ... Pn-1 Pn-1 Pn-1;
    // every window of four consecutive entries is one segment.
    auto at = [&](int k) -> const Vector3& { return points[k < 0 ? 0 : (k >= n ? n - 1 : k)]; };
    for (int k = -2; k <= n - 2; ++k) BSplineSegment(*out, at(k), at(k + 1), at(k + 2), at(k + 3));
}
