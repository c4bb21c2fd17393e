// RoadNetwork: the records of the road network: where outlines cross, the exposed pieces of the paved
// area's boundary, and the corners where two pieces meet.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/RefCounted.h"
#include "geometry/Vector2.h"

class Road;

// One end of a road's outline or one crossing of two outline segments, on the outline of `road`.
struct RoadIntersection {
    Road* road = nullptr;
    Vector2 point;
    Vector2 direction;      // the left normal of the outline segment, pointing into the road
    double distance = 0;    // from the start point of that outline segment
    int32_t segment = 0;    // the outline segment from point `segment` to point `segment + 1`
    uint8_t crossing = 1;   // 1 for a crossing, 0 for an outline end
    int32_t roadIndex = 0;  // the road's position in its manager's list, which orders roads of equal id
};

// The order of the records: by road id, roads of one id by their list position, then by outline segment
// and distance along it. A strict weak ordering for any values, NaN distances included.
bool RoadIntersectionBefore(const RoadIntersection& a, const RoadIntersection& b);

// One exposed piece of the boundary. The rectangle bounds the piece (the rounding area once rounded),
// grown by 0.01 on every side.
class RoadJunction : public RefCounted {
public:
    // Piece and base piece copy the polyline; throws when the arrays cannot grow.
    explicit RoadJunction(const Array<Vector2>& polyline);

    // Back to the base piece, no rounding area.
    void ResetRounding();
    // The piece as rounded; the area becomes the rounded piece reversed followed by the base piece (the
    // region between the rounded and the sharp boundary).
    void SetRounded(const Array<Vector2>& rounded);

    Array<Vector2> piece;
    Array<Vector2> basePiece;
    Array<Vector2> area;
    Vector2 rectMin, rectMax;
    int32_t used = 0;  // marks a piece already chained into a path

private:
    void SetRect(const Array<Vector2>& points);
};

// A corner where exactly two pieces meet. The junction pointers are valid until the next network build.
struct RoadCrossPoint {
    Vector2 point;
    Vector2 direction;  // unit bisector, pointing away from the corner between the two pieces
    double depth = 0;   // from the corner along the direction to the middle of the rounding; 0 sharp
    RoadJunction* junction1 = nullptr;
    RoadJunction* junction2 = nullptr;
    uint8_t end1 = 0;  // 1 when that junction's piece ends at the point, 0 when it starts there
    uint8_t end2 = 0;
    double radius1 = 0;  // the radii of the two rounding arcs, 0 until rounded
    double radius2 = 0;
};
