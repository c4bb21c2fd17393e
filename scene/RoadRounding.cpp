// RoadRounding: the corners of the road network cut back and joined by two tangent arcs that meet on the
// corner's bisector at the chosen depth.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "geometry/PlaneGeometry.h"
#include "geometry/VectorMath.h"
#include "scene/RoadManager.h"
#include "scene/RoadSampling.h"

namespace {

constexpr double kSharpTarget = 0.05;  // a target this close to the corner keeps it sharp
constexpr double kInputReach = 10.0;   // how far an input cross point hands its depth on
const double kCosFourDegrees = std::cos(4.0 * kPi / 180.0);

void Append(Array<Vector2>& out, const Vector2& p) {
    if (!out.Append(p)) throw std::bad_alloc();
}

// One junction's piece seen from the corner: segment i (from 1) runs away from the corner.
struct Side {
    const Array<Vector2>& piece;
    bool fromEnd;

    int Count() const { return piece.Count(); }
    Vector2 Start(int i) const { return fromEnd ? piece[Count() - i] : piece[i - 1]; }
    Vector2 End(int i) const { return fromEnd ? piece[Count() - i - 1] : piece[i]; }
    Vector2 Direction(int i) const { return Vector2::Normalized(End(i) - Start(i)); }
};

// The range of depths that segment i can carry: the depth of the circle with its centre on the bisector
// that touches the segment's line at its start, and at its end. An empty range when a normal to the
// segment runs along the bisector.
struct DepthRange {
    double lo, hi;
};

bool TangentDepth(const Vector2& p, const Vector2& d, const Vector2& t, const Vector2& u, double* depth) {
    Vector2 x;
    if (!IntersectSegments2D(p, p + d, t, t + Vector2::Left(u), false, &x)) return false;
    *depth = Vector2::Distance(x, p) - Vector2::Distance(x, t);
    return true;
}

DepthRange RangeOf(const Side& side, int i, const Vector2& p, const Vector2& d) {
    Vector2 u = side.Direction(i);
    double a = 0, b = 0;
    if (!TangentDepth(p, d, side.Start(i), u, &a) || !TangentDepth(p, d, side.End(i), u, &b))
        return {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

void RoadManager::UpdateCrossPoints() {
    for (const RefPtr<RoadJunction>& junction : junctions) junction->ResetRounding();
    for (RoadCrossPoint& cross : crossPoints) {
        const RoadCrossPoint* nearest = nullptr;
        double nearestDistance = kInputReach;
        for (const RoadCrossPoint& input : inputCrossPoints) {
            double distance = Vector2::Distance(input.point, cross.point);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &input;
            }
        }
        if (nearest) cross.depth = nearest->depth;
        cross.depth = RoundCorner(cross, cross.point + cross.depth * cross.direction);
    }
}

void RoadManager::RoundCornersTowards(int j, const Vector2& target) {
    if (j < 1 || j > crossPoints.Count()) return;
    for (const RefPtr<RoadJunction>& junction : junctions) junction->ResetRounding();
    for (int i = 0; i < crossPoints.Count(); ++i) {
        RoadCrossPoint& cross = crossPoints[i];
        cross.depth = RoundCorner(cross, i == j - 1 ? target : cross.point + cross.depth * cross.direction);
    }
}

double RoadManager::RoundCorner(RoadCrossPoint& cross, const Vector2& target) {
    cross.radius1 = cross.radius2 = 0;
    const Vector2 p = cross.point, d = cross.direction;
    if (!cross.junction1 || !cross.junction2 || !(Vector2::Distance(p, target) >= kSharpTarget)) return 0;
    Vector2 foot;
    double t = 0;
    PointSegmentDistance2D(target, p, p + d, &foot, &t);
    if (!(t > 0) || foot == p) return 0;
    const double wish = Vector2::Distance(foot, p);
    const Side side1{cross.junction1->piece, cross.end1 == 1}, side2{cross.junction2->piece, cross.end2 == 1};
    double best = 0;
    int bestI = 1, bestJ = 1;
    Vector2 before1;
    for (int i = 1; i < side1.Count(); ++i) {
        Vector2 u1 = side1.Direction(i);
        if (i >= 2 && Vector2::Dot(u1, before1) < kCosFourDegrees) break;
        before1 = u1;
        if (Vector2::Dot(u1, d) <= 0) break;
        DepthRange range1 = RangeOf(side1, i, p, d);
        Vector2 before2;
        for (int j = 1; j < side2.Count(); ++j) {
            Vector2 u2 = side2.Direction(j);
            if (j >= 2 && Vector2::Dot(u2, before2) < kCosFourDegrees) break;
            before2 = u2;
            double between = Vector2::Dot(u1, u2);
            if (Vector2::Dot(u2, d) <= 0 || Vector2::Dot(u1, d) < between || Vector2::Dot(u2, d) < between)
                break;
            DepthRange range2 = RangeOf(side2, j, p, d);
            if (!(range2.lo <= range1.hi && range1.lo <= range2.hi)) continue;
            double lo = std::max(range1.lo, range2.lo), hi = std::min(range1.hi, range2.hi);
            if (lo <= wish && wish <= hi) {
                ApplyRounding(cross, wish, i, j);
                return wish;
            }
            if (wish > hi && hi > best) {
                best = hi;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (!(best > 0)) return 0;
    ApplyRounding(cross, best, bestI, bestJ);
    return best;
}

void RoadManager::ApplyRounding(RoadCrossPoint& cross, double d, int i, int j) {
    Vector2 middle = cross.point + d * cross.direction;
    RoundSide(cross, middle, false, i);
    RoundSide(cross, middle, true, j);
}

// One side of a rounding: the arc from the middle point to its tangent point on the side's segment, then
// the rest of the piece beyond that segment.
void RoadManager::RoundSide(RoadCrossPoint& cross, const Vector2& middle, bool second, int segment) {
    RoadJunction* junction = second ? cross.junction2 : cross.junction1;
    if (!junction) return;
    const Array<Vector2>& piece = junction->piece;
    const Side side{piece, (second ? cross.end2 : cross.end1) == 1};
    int n = side.Count();
    if (segment < 1 || segment >= n) return;
    const Vector2 p = cross.point, d = cross.direction;
    Vector2 s = side.Start(segment), e = side.End(segment), u = side.Direction(segment);
    double cosA = Vector2::Dot(u, d);
    Vector2 x;
    if (!IntersectSegments2D(p, middle, s, e, false, &x)) return;
    double sinA = std::sqrt(std::max(0.0, 1 - cosA * cosA));
    if (!(cosA > 0) || !(sinA > 0) || !(sinA < 1)) return;
    double r = Vector2::Distance(middle, x) * sinA / (1 - sinA);
    Vector2 tangent = x + (r * cosA / sinA) * u;
    Vector2 toTangent = tangent - middle;
    Vector2 heading = d.x * toTangent.y - d.y * toTangent.x > 0 ? Vector2::Left(d) : Vector2(d.y, -d.x);
    arcPolyline.SetSize(0, false);
    SampleRoadSegment(arcPolyline, heading, middle, tangent, 0, true);
    piecePolyline.SetSize(0, false);
    if (!side.fromEnd) {
        if (!piecePolyline.AppendArray(arcPolyline)) throw std::bad_alloc();
        for (int k = segment; k < n; ++k) Append(piecePolyline, piece[k]);
    } else {
        for (int k = 0; k <= n - segment - 1; ++k) Append(piecePolyline, piece[k]);
        for (int k = arcPolyline.Count() - 1; k >= 0; --k) Append(piecePolyline, arcPolyline[k]);
    }
    junction->SetRounded(piecePolyline);
    double radius = 0;
    ArcFromTangent2D(heading, middle, tangent, kRoadStraightRadius, nullptr, &radius);
    (second ? cross.radius2 : cross.radius1) = std::fabs(radius);
}
