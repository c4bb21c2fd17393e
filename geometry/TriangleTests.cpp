// Triangle-triangle and triangle-plane tests: separating axes, and Moller's interval test with the
// intersection segment.
#include "geometry/TriangleTests.h"

#include <cmath>
#include <utility>

#include "geometry/VectorMath.h"

namespace {

constexpr double kPlaneEpsilon = 1e-6;
constexpr double kParallelSineSquared = 1e-6;

double SnapToPlane(double distance) {
    return std::fabs(distance) < kPlaneEpsilon ? 0 : distance;
}

// The snapped signed distances of a, b, c to the plane of normal n through p.
void PlaneDistances(const Vector3& n, const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c,
                    double d[3]) {
    double offset = Vector3::Dot(n, p);
    d[0] = SnapToPlane(Vector3::Dot(n, a) - offset);
    d[1] = SnapToPlane(Vector3::Dot(n, b) - offset);
    d[2] = SnapToPlane(Vector3::Dot(n, c) - offset);
}

bool AllOnOneSide(const double d[3]) {
    return d[0] * d[1] > 0 && d[0] * d[2] > 0;
}

bool AxisSeparates(const Vector3& axis, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                   const Vector3& q0, const Vector3& q1, const Vector3& q2) {
    double minA, maxA, minB, maxB;
    ProjectTriangle(axis, p0, p1, p2, &minA, &maxA);
    ProjectTriangle(axis, q0, q1, q2, &minB, &maxB);
    return maxB < minA || maxA < minB;
}

// The lone vertex of a triangle by its plane distances and the two others in the order the
// interval step takes them; -1 when all distances are 0.
struct LoneVertex {
    int k, i, j;
};
LoneVertex ChooseLoneVertex(const double d[3]) {
    if (d[0] * d[1] > 0) return {2, 0, 1};
    if (d[0] * d[2] > 0) return {1, 2, 0};
    if (d[1] * d[2] > 0 || d[0] != 0) return {0, 1, 2};
    if (d[1] != 0) return {1, 2, 0};
    if (d[2] != 0) return {2, 0, 1};
    return {-1, -1, -1};
}
// The other two vertices for a lone vertex k, as ChooseLoneVertex orders them.
LoneVertex OthersOf(int k) {
    static constexpr LoneVertex kOthers[3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    return kOthers[k];
}

// The two coordinates kept when projecting along the dominant component of n.
void DominantPlane(const Vector3& n, int& first, int& second) {
    Vector3 a = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    if (a.x > a.y) {
        if (a.x > a.z) {
            first = 1, second = 2;
        } else {
            first = 0, second = 1;
        }
    } else if (a.z > a.y) {
        first = 0, second = 1;
    } else {
        first = 0, second = 2;
    }
}

double Lerp(double a, double b, double s) {
    return a * (1 - s) + b * s;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, double s) {
    return a * (1 - s) + b * s;
}

struct Point2 {
    double x, y;
};

// Whether the edge (vs, ve) meets the edge (ua, ub), both in the projection plane.
bool EdgesMeet2D(const Point2& vs, const Point2& ve, const Point2& ua, const Point2& ub) {
    double ax = ve.x - vs.x, ay = ve.y - vs.y;
    double bx = ua.x - ub.x, by = ua.y - ub.y;
    double cx = vs.x - ua.x, cy = vs.y - ua.y;
    double f = ay * bx - ax * by;
    double d = by * cx - bx * cy;
    if (!((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f))) return false;
    double e = ax * cy - ay * cx;
    if (f > 0) return e >= 0 && e <= f;
    return e <= 0 && e >= f;
}

// Strictly inside the triangle w: all three edge functions of one sign.
bool PointInTriangle2D(const Point2& p, const Point2 w[3]) {
    double g[3];
    for (int i = 0; i < 3; ++i) {
        const Point2& a = w[i];
        const Point2& b = w[(i + 1) % 3];
        g[i] = (b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y);
    }
    return g[0] * g[1] > 0 && g[0] * g[2] > 0;
}

// A triangle's interval on the line of the two planes, sorted, with the point at each end.
struct IntervalEnds {
    double lo, hi;
    const Vector3* atLo;
    const Vector3* atHi;
};
IntervalEnds SortedEnds(const double interval[2], const Vector3& point0, const Vector3& point1) {
    if (interval[0] > interval[1]) return {interval[1], interval[0], &point1, &point0};
    return {interval[0], interval[1], &point0, &point1};
}

// The lone vertex of V, which ends of the segment come from U's interval, and which ends moved off
// V's other two vertices; point0 and point1 are the ends after V's orientation was applied.
uint32_t SegmentFlags(int loneV, bool swapA, const IntervalEnds& ea, const IntervalEnds& eb,
                      const double dv[3], const Vector3* const v[3], const Vector3& point0,
                      const Vector3& point1) {
    uint32_t f = static_cast<uint32_t>(loneV);
    if (eb.lo > ea.lo) f |= swapA ? kTrianglePoint1OnEdgeOfU : kTrianglePoint0OnEdgeOfU;
    if (eb.hi < ea.hi) f |= swapA ? kTrianglePoint0OnEdgeOfU : kTrianglePoint1OnEdgeOfU;
    LoneVertex others = OthersOf(loneV);
    if (dv[others.i] != 0 || dv[others.j] != 0) {
        if (point0 != *v[others.i]) f |= kTrianglePoint0NotAtVertex;
        if (point1 != *v[others.j]) f |= kTrianglePoint1NotAtVertex;
    }
    return f;
}

}  // namespace

void ProjectTriangle(const Vector3& axis, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                     double* min, double* max) {
    double lo = Vector3::Dot(axis, p0), hi = lo;
    for (const Vector3* p : {&p1, &p2}) {
        double value = Vector3::Dot(axis, *p);
        if (value < lo) lo = value;
        if (value > hi) hi = value;
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

bool OverlapTriangles(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q0,
                      const Vector3& q1, const Vector3& q2) {
    // Each plane is tested as the interval of its own triangle's projections, not as the single
    // value n . p0: the three values differ by rounding, and a vertex or edge shared with the other
    // triangle must project identically on both sides to count as touching.
    const Vector3 edgesA[3] = {p1 - p0, p2 - p1, p0 - p2};
    Vector3 nA = Vector3::Cross(edgesA[0], edgesA[1]);
    if (AxisSeparates(nA, p0, p1, p2, q0, q1, q2)) return false;

    const Vector3 edgesB[3] = {q1 - q0, q2 - q1, q0 - q2};
    Vector3 nB = Vector3::Cross(edgesB[0], edgesB[1]);
    double crossSquared = Vector3::LengthSquared(Vector3::Cross(nA, nB));
    if (crossSquared < kParallelSineSquared * Vector3::LengthSquared(nA) * Vector3::LengthSquared(nB)) {
        for (const Vector3& edge : edgesA) {
            if (AxisSeparates(Vector3::Cross(nA, edge), p0, p1, p2, q0, q1, q2)) return false;
        }
        for (const Vector3& edge : edgesB) {
            if (AxisSeparates(Vector3::Cross(nB, edge), p0, p1, p2, q0, q1, q2)) return false;
        }
        return true;
    }

    if (AxisSeparates(nB, p0, p1, p2, q0, q1, q2)) return false;
    for (const Vector3& edgeB : edgesB) {
        for (const Vector3& edgeA : edgesA) {
            if (AxisSeparates(Vector3::Cross(edgeA, edgeB), p0, p1, p2, q0, q1, q2)) return false;
        }
    }
    return true;
}

bool IntersectTrianglePlane(const Vector3& a0, const Vector3& a1, const Vector3& a2, const Vector3& q0,
                            const Vector3& q1, const Vector3& q2) {
    double s[3];
    PlaneDistances(Vector3::Cross(a1 - a0, a2 - a0), a0, q0, q1, q2, s);
    return !AllOnOneSide(s);
}

bool ComputeTriangleIntervals(const Vector3& v0, const Vector3& v1, const Vector3& v2, const double p[3],
                              const double d[3], double interval[2], Vector3* point0, Vector3* point1,
                              int* loneVertex) {
    LoneVertex lone = ChooseLoneVertex(d);
    if (lone.k < 0) return false;
    const Vector3* v[3] = {&v0, &v1, &v2};
    // Interpolated as a (1 - s) + b s, which gives the vertex itself for s = 0 or 1 (a distance of
    // exactly 0): an interval that ends at a vertex shared with the other triangle then meets the
    // other's interval exactly instead of missing it by a rounding error.
    double s0 = d[lone.k] / (d[lone.k] - d[lone.i]);
    double s1 = d[lone.k] / (d[lone.k] - d[lone.j]);
    if (interval) {
        interval[0] = Lerp(p[lone.k], p[lone.i], s0);
        interval[1] = Lerp(p[lone.k], p[lone.j], s1);
    }
    if (point0) *point0 = Lerp(*v[lone.k], *v[lone.i], s0);
    if (point1) *point1 = Lerp(*v[lone.k], *v[lone.j], s1);
    if (loneVertex) *loneVertex = lone.k;
    return true;
}

bool IntersectTrianglesCoplanar(const Vector3& n, const Vector3& v0, const Vector3& v1, const Vector3& v2,
                                const Vector3& u0, const Vector3& u1, const Vector3& u2) {
    int first, second;
    DominantPlane(n, first, second);
    auto flat = [&](const Vector3& p) { return Point2{p[first], p[second]}; };
    const Point2 v[3] = {flat(v0), flat(v1), flat(v2)};
    const Point2 u[3] = {flat(u0), flat(u1), flat(u2)};
    for (int s = 0; s < 3; ++s) {
        for (int a = 0; a < 3; ++a) {
            if (EdgesMeet2D(v[s], v[(s + 1) % 3], u[a], u[(a + 1) % 3])) return true;
        }
    }
    return PointInTriangle2D(v[0], u) || PointInTriangle2D(u[0], v);
}

bool IntersectTriangles(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& u0,
                        const Vector3& u1, const Vector3& u2, Vector3* point0, Vector3* point1,
                        bool* coplanar, uint32_t* flags) {
    if (coplanar) *coplanar = false;
    Vector3 n1 = Vector3::Cross(v1 - v0, v2 - v0);
    double du[3];
    PlaneDistances(n1, v0, u0, u1, u2, du);
    if (AllOnOneSide(du)) return false;
    Vector3 n2 = Vector3::Cross(u1 - u0, u2 - u0);
    double dv[3];
    PlaneDistances(n2, u0, v0, v1, v2, dv);
    if (AllOnOneSide(dv)) return false;

    Vector3 line = Vector3::Cross(n1, n2);
    int axis = MaxComponentIndex({std::fabs(line.x), std::fabs(line.y), std::fabs(line.z)});
    const double pv[3] = {v0[axis], v1[axis], v2[axis]};
    const double pu[3] = {u0[axis], u1[axis], u2[axis]};
    double a[2], b[2];
    Vector3 a0, a1, b0, b1;
    int loneV = 0;
    // Either triangle lying in the other's plane makes the pair coplanar: the line of the two
    // planes is then undefined and the other triangle's interval meaningless.
    if (!ComputeTriangleIntervals(v0, v1, v2, pv, dv, a, &a0, &a1, &loneV) ||
        !ComputeTriangleIntervals(u0, u1, u2, pu, du, b, &b0, &b1, nullptr)) {
        if (!coplanar) return false;
        *coplanar = IntersectTrianglesCoplanar(n1, v0, v1, v2, u0, u1, u2);
        return *coplanar;
    }

    IntervalEnds ea = SortedEnds(a, a0, a1);
    IntervalEnds eb = SortedEnds(b, b0, b1);
    if (ea.hi < eb.lo || eb.hi < ea.lo) return false;
    bool swapA = a[0] > a[1];
    const Vector3* start;
    const Vector3* end;
    if (eb.lo >= ea.lo) {
        start = eb.atLo;
        end = eb.hi <= ea.hi ? eb.atHi : ea.atHi;
    } else {
        start = ea.atLo;
        end = eb.hi < ea.hi ? eb.atHi : ea.atHi;
    }
    if (swapA) std::swap(start, end);
    if (point0) *point0 = *start;
    if (point1) *point1 = *end;

    if (flags) {
        const Vector3* v[3] = {&v0, &v1, &v2};
        *flags = SegmentFlags(loneV, swapA, ea, eb, dv, v, *start, *end);
    }
    return true;
}

bool IntersectTrianglesInterval(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& u0,
                                const Vector3& u1, const Vector3& u2, Vector3* point0, Vector3* point1) {
    double dv[3];
    PlaneDistances(Vector3::Cross(u1 - u0, u2 - u0), u0, v0, v1, v2, dv);
    if (AllOnOneSide(dv)) return false;
    // The projections are not needed: only the points on V's edges are asked for.
    const double unused[3] = {0, 0, 0};
    return ComputeTriangleIntervals(v0, v1, v2, unused, dv, nullptr, point0, point1, nullptr);
}
