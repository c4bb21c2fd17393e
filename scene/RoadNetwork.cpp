// RoadNetwork: the boundary pieces and their roundings.
#include "scene/RoadNetwork.h"

#include <cmath>
#include <new>

#include "geometry/PlaneGeometry.h"
#include "scene/Road.h"

namespace {

// BuildCrossPoints measures the grown rectangle, so changing this margin also shifts which pieces
// are large enough for a corner.
constexpr double kRectMargin = 0.01;

void Copy(Array<Vector2>& to, const Array<Vector2>& from) {
    if (!to.Assign(from)) throw std::bad_alloc();
}

// A strict weak ordering for any distances: a NaN sorts after every number and equal to another NaN.
bool DistanceBefore(double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
}

}  // namespace

// Roads are compared by id and list position, so two roads with one id do not interleave and
// BuildJunctions finds each outline's records side by side.
bool RoadIntersectionBefore(const RoadIntersection& a, const RoadIntersection& b) {
    if (a.road->id != b.road->id) return a.road->id < b.road->id;
    if (a.roadIndex != b.roadIndex) return a.roadIndex < b.roadIndex;
    if (a.segment != b.segment) return a.segment < b.segment;
    return DistanceBefore(a.distance, b.distance);
}

RoadJunction::RoadJunction(const Array<Vector2>& polyline) {
    Copy(piece, polyline);
    Copy(basePiece, polyline);
    SetRect(piece);
}

// The empty area also takes the rounding out of HitTest.
void RoadJunction::ResetRounding() {
    area.SetSize(0, false);
    Copy(piece, basePiece);
    SetRect(piece);
}

// For base A B and rounded C B, the area is B C A B. basePiece stays untouched, so ResetRounding
// can always return to the sharp corner.
void RoadJunction::SetRounded(const Array<Vector2>& rounded) {
    Copy(piece, rounded);
    area.SetSize(0, false);
    for (int i = rounded.Count() - 1; i >= 0; --i)
        if (!area.Append(rounded[i])) throw std::bad_alloc();
    if (!area.AppendArray(basePiece)) throw std::bad_alloc();
    SetRect(area);
}

void RoadJunction::SetRect(const Array<Vector2>& points) {
    BoundingRect2D(points.Data(), 0, points.Count(), &rectMin, &rectMax);
    rectMin -= Vector2(kRectMargin, kRectMargin);
    rectMax += Vector2(kRectMargin, kRectMargin);
}
