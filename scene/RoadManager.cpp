// RoadManager: adding roads, the network build (intersections, junctions, cross points) and the
// cross-section point.
#include "scene/RoadManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/BoxTests.h"
#include "geometry/Log.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygon2D.h"
#include "geometry/Polyline2D.h"
#include "simulation/Simulation.h"
#include "views/ScreenPoints.h"

namespace {

// These are starting capacities, not limits: the arrays still grow through Append.
constexpr int kCrossPointReserve = 20, kJunctionReserve = 20, kPolylineReserve = 50;
constexpr double kRectMargin = 0.01;     // grows every rectangle of the crossing tests
constexpr double kCoverOffset = 0.001;   // how far on either side of a piece the cover test looks
constexpr double kMinPieceExtent = 0.2;  // smaller pieces take no part in corners
// SetCross drops a cross point that lands closer than this to a node of its road.
constexpr double kMinCrossToNode = 1.0;
// The crossings one build records at the most: every later stage costs the square of the records. A
// scene of 250 road crossings needs some 2000; beyond the limit the remaining outlines count as uncut.
constexpr int kMaxIntersections = 2048;

void Append(Array<Vector2>& out, const Vector2& p) {
    if (!out.Append(p)) throw std::bad_alloc();
}

// The crossing search and the cover test share this filter, so a disabled road neither cuts
// another outline nor hides a part of it.
bool TakesPart(const Road* road) {
    return road && road->enabled && road->Outline().Count() > 2;
}

// The cast is unchecked and relies on the list holding roads; an empty slot comes back as null,
// which TakesPart turns away.
Road* RoadAt(const Array<RefPtr<SceneObject>>& list, int i) {
    return static_cast<Road*>(list[i].Get());
}

struct Rect {
    Vector2 min, max;
};

// Sorts the coordinates, since a segment may run in either direction and Overlap expects min
// before max.
Rect SegmentBox(const Vector2& a, const Vector2& b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Rect GrownRect(const Road& road) {
    Vector2 margin(kRectMargin, kRectMargin);
    return {road.RectMin() - margin, road.RectMax() + margin};
}

bool Overlap(const Rect& a, const Rect& b) {
    return OverlapRects2D(a.min, a.max, b.min, b.max);
}

}  // namespace

RoadManager::RoadManager(Simulation* simulation)
    : SceneManager(simulation, L"RoadManager", PlayingRules{true, true}) {
    if (!crossPoints.Reserve(kCrossPointReserve) || !junctions.Reserve(kJunctionReserve) ||
        !intersections.Reserve(kPolylineReserve) || !candidatePoints.Reserve(kPolylineReserve) ||
        !piecePolyline.Reserve(kPolylineReserve) || !arcPolyline.Reserve(kPolylineReserve))
        throw std::bad_alloc();
}

RoadManager::~RoadManager() = default;

RoadManager* RoadManager::Of(Simulation& simulation) {
    return dynamic_cast<RoadManager*>(simulation.Scene().roads.Get());
}

// Gives null for non-finite coordinates and for a road that could not be added or updated. If
// Update throws, the road is taken out again, so no half-built road stays in the list.
Road* RoadManager::AddRoad(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
    Road* road = AddObject(L"AddRoad", x, y);
    if (!road) return nullptr;
    try {
        road->Update();
        return road;
    } catch (...) {
        LogFailure(L"AddRoad");
        RemoveObject(road->id);
        return nullptr;
    }
}

// Each stage reads the result of the one before it: intersections, then pieces, then corners, then
// roundings. The order of the calls must therefore stay.
void RoadManager::UpdateNetwork() {
    // The corners hand their depths on before the junctions they point to go.
    if (!inputCrossPoints.Assign(crossPoints)) throw std::bad_alloc();
    // These are plain pointers that do not keep a piece alive, and the junctions are released two
    // lines further on.
    for (RoadCrossPoint& input : inputCrossPoints) input.junction1 = input.junction2 = nullptr;
    crossPoints.SetSize(0, false);
    junctions.SetSize(0, false);
    BuildIntersections();
    BuildJunctions();
    BuildCrossPoints();
    UpdateCrossPoints();
}

// Records both ends of every participating outline and each crossing found, once for either
// outline involved. Sorting then lines up the records of one road from its start to its end.
void RoadManager::BuildIntersections() {
    intersections.SetSize(0, false);
    const Array<RefPtr<SceneObject>>& list = Objects();
    bool full = false;
    auto append = [&](Road* road, int index, const Vector2& point, const Vector2& from, const Vector2& to,
                      int segment, bool crossing) {
        RoadIntersection record;
        record.road = road;
        record.point = point;
        record.direction = Vector2::Left(Vector2::Normalized(to - from));
        // The distance orders several crossings on one segment when the records are sorted.
        record.distance = Vector2::Distance(point, from);
        record.segment = segment;
        record.crossing = crossing ? 1 : 0;
        record.roadIndex = index;
        if (!intersections.Append(record)) throw std::bad_alloc();
    };
    for (int i = 0; i < list.Count(); ++i) {
        Road* a = RoadAt(list, i);
        if (!TakesPart(a)) continue;
        const Array<Vector2>& oa = a->Outline();
        int na = oa.Count();
        Rect ra = GrownRect(*a);
        // The two ends are recorded even without a crossing, so an uncut outline still yields one
        // piece. With five points, the last end lies on segment 3.
        append(a, i, oa[0], oa[0], oa[1], 0, false);
        append(a, i, oa[na - 1], oa[na - 2], oa[na - 1], na - 2, false);
        // Starting at i visits each pair of roads once and also compares an outline with itself.
        for (int j = i; j < list.Count(); ++j) {
            Road* b = RoadAt(list, j);
            if (!TakesPart(b)) continue;
            Rect rb = GrownRect(*b);
            if (!Overlap(ra, rb)) continue;
            const Array<Vector2>& ob = b->Outline();
            int nb = ob.Count();
            // Within one outline, sb starts after sa so that no pair of segments is tested twice,
            // which leaves the last segment without a partner of its own.
            for (int sa = 1; sa < (j == i ? na - 1 : na) && !full; ++sa) {
                Rect boxA = SegmentBox(oa[sa - 1], oa[sa]);
                if (!Overlap(boxA, rb)) continue;
                for (int sb = j == i ? sa + 1 : 1; sb < nb; ++sb) {
                    if (!Overlap(SegmentBox(ob[sb - 1], ob[sb]), boxA)) continue;
                    Vector2 x;
                    double t = 0;
                    // Written as a negated comparison so that a NaN parameter is dropped as well
                    // as one at the far end, where neighbouring segments of one outline touch.
                    if (!IntersectSegments2D(oa[sa - 1], oa[sa], ob[sb - 1], ob[sb], true, &x, &t) ||
                        !(t < 1))
                        continue;
                    append(a, i, x, oa[sa - 1], oa[sa], sa - 1, true);
                    append(b, j, x, ob[sb - 1], ob[sb], sb - 1, true);
                    // The count includes outline ends, and one crossing adds two records. After
                    // the stop the outer loops go on, so later roads still get their ends.
                    if (intersections.Count() >= kMaxIntersections) {
                        full = true;
                        break;
                    }
                }
            }
        }
    }
    // The counter goes up with every build that hits the limit, but only the first one is logged.
    if (full && crossingLimitHits++ == 0)
        Log(L"... RoadManager::BuildIntersections stopped at %d crossings", kMaxIntersections);
    if (intersections.Count() >= 2)
        std::sort(intersections.begin(), intersections.end(), RoadIntersectionBefore);
}

// Looks 0.001 to either side of m. For m = (0, 0) and direction (0, 1) the points are (0, 0.001)
// and (0, -0.001). A road's own edge has the road on one side only, so it takes a road lying
// across the edge to hold both. Two roads holding one point each do not count.
bool RoadManager::IsCovered(const Vector2& m, const Vector2& direction) const {
    const Array<RefPtr<SceneObject>>& list = Objects();
    Vector2 inside = m + kCoverOffset * direction, outside = m - kCoverOffset * direction;
    for (int r = 0; r < list.Count(); ++r) {
        const Road* road = RoadAt(list, r);
        if (!TakesPart(road)) continue;
        // Both points lie within the grown rectangle of any road that holds them.
        Rect rect = GrownRect(*road);
        if (!OverlapRects2D(m, m, rect.min, rect.max)) continue;
        const Array<Vector2>& o = road->Outline();
        if (PointInPolygon2D(inside, o.Data(), 0, o.Count(), 1, true) &&
            PointInPolygon2D(outside, o.Data(), 0, o.Count(), 1, true))
            return true;
    }
    return false;
}

// Walks neighbouring records of the sorted list; the stretch of outline between two of them
// becomes a piece unless a road covers it.
void RoadManager::BuildJunctions() {
    candidatePoints.SetSize(0, false);
    for (int k = 1; k < intersections.Count(); ++k) {
        const RoadIntersection& p = intersections[k - 1];
        const RoadIntersection& c = intersections[k];
        // Skips the step from one road to the next, and repeated records that would give a piece
        // of no length.
        if (p.road != c.road || (p.point == c.point && p.segment == c.segment)) continue;
        if (c.crossing) Append(candidatePoints, c.point);
        const Array<Vector2>& o = c.road->Outline();
        // One sample stands for the whole stretch, as no recorded crossing lies in between. It is
        // the middle of the last straight part, which starts at p or, if p is on an earlier
        // segment, at the vertex before c.
        Vector2 start = c.segment == p.segment ? p.point : o[c.segment];
        if (IsCovered((c.point + start) * 0.5, c.direction)) continue;
        piecePolyline.SetSize(0, false);
        Append(piecePolyline, p.point);
        // From segment 1 to segment 3 the piece is p.point, o[2], o[3], c.point. A vertex that
        // coincides with the neighbouring end is left out, which avoids a segment without
        // direction.
        for (int s = p.segment + 1; s <= c.segment; ++s) {
            if ((s == p.segment + 1 && o[s] == p.point) || (s == c.segment && o[s] == c.point)) continue;
            Append(piecePolyline, o[s]);
        }
        Append(piecePolyline, c.point);
        if (!junctions.Append(RefPtr<RoadJunction>(new RoadJunction(piecePolyline)))) throw std::bad_alloc();
    }
}

// Keeps a candidate as a corner when exactly two piece ends meet there. The exact comparisons work
// because both records of a crossing, and the pieces cut from them, carry copies of the same
// point.
void RoadManager::BuildCrossPoints() {
    crossPoints.SetSize(0, false);
    for (const Vector2& at : candidatePoints) {
        bool known = false;
        for (const RoadCrossPoint& cross : crossPoints) known = known || cross.point == at;
        if (known) continue;
        RoadCrossPoint cross;
        Vector2 sum;
        int count = 0;
        auto meet = [&](RoadJunction* junction, uint8_t end, const Vector2& along) {
            // Unit vectors give both pieces equal weight whatever their segment lengths, so the
            // sum lies on the bisector: (1, 0) and (0, 1) give (1, 1).
            sum += Vector2::Normalized(along);
            if (count == 0) {
                cross.junction1 = junction;
                cross.end1 = end;
            } else if (count == 1) {
                cross.junction2 = junction;
                cross.end2 = end;
            }
            ++count;
        };
        for (const RefPtr<RoadJunction>& junction : junctions) {
            const Array<Vector2>& piece = junction->piece;
            int n = piece.Count();
            if (n < 2) continue;
            // The rectangle is already grown by 0.01 on each side, so the bare piece has to extend
            // more than 0.18 in x or y.
            if (!(junction->rectMax.x - junction->rectMin.x > kMinPieceExtent ||
                  junction->rectMax.y - junction->rectMin.y > kMinPieceExtent))
                continue;
            // Both ends are tested, since a closed piece can meet itself at the corner and then
            // supplies both of its sides.
            if (piece[0] == at) meet(junction.Get(), 0, piece[1] - piece[0]);
            if (piece[n - 1] == at) meet(junction.Get(), 1, piece[n - 2] - piece[n - 1]);
        }
        // Two opposite directions cancel to zero and leave no bisector to round along.
        if (count != 2 || sum == Vector2()) continue;
        cross.point = at;
        cross.direction = Vector2::Normalized(sum);
        if (!crossPoints.Append(cross)) throw std::bad_alloc();
    }
}

// crossPoint and crossDirection keep their last values; crossRoadId of -1 is what marks them as
// unheld.
void RoadManager::ClearCross() {
    crossSegment = 0;
    crossRoadId = -1;
}

void RoadManager::SetCross(int roadId, double x, double y, bool place) {
    crossRoadId = roadId;
    const Road* road = GetRoad(roadId);
    Vector2 p(x, y);
    if (place && road && road->Outline().Count() > 0 &&
        PointInPolygon2D(p, road->Outline().Data(), 0, road->Outline().Count(), 1, true)) {
        const Array<Vector2>& centre = road->CentreLine();
        // Writes straight into the members, so a later refusal has to go through ClearCross to
        // give up the hold.
        if (NearestPointOnPolyline2D(p, centre.Data(), 0, centre.Count(), &crossPoint, &crossDirection,
                                     &crossSegment, nullptr)) {
            for (const RoadNode& node : road->Nodes())
                if (Vector2::Distance(node.absolute, crossPoint) < kMinCrossToNode) return ClearCross();
            return;
        }
    }
    ClearCross();
}

bool RoadManager::GetCross(int roadId, double* x, double* y) const {
    if (x) *x = crossPoint.x;
    if (y) *y = crossPoint.y;
    return crossRoadId == roadId;
}

void RoadManager::BuildCrossScreenLines(ScreenPoints& screen) const {
    // Emptying comes before the checks, so deselecting or disabling the road removes its old line.
    screen.points.SetSize(0, false);
    screen.lineVertices.SetSize(0, false);
    const Road* road = crossRoadId == -1 ? nullptr : GetRoad(crossRoadId);
    if (!road || !road->enabled || !road->selected) return;
    Vector2 left = Vector2::Left(crossDirection);
    // The same ends as handles n + 2 and n + 3. At (5, 0) with direction (1, 0), widths 3 on the
    // left and 2 on the right give (5, 3) and (5, -2).
    Vector2 a = crossPoint + road->leftWidth * left, b = crossPoint - road->rightWidth * left;
    if (!screen.lineVertices.Append(Vector3(a.x, a.y, 0)) ||
        !screen.lineVertices.Append(Vector3(b.x, b.y, 0)) ||
        !screen.points.Append(Vector3(crossPoint.x, crossPoint.y, 0)))
        throw std::bad_alloc();
}

bool RoadManager::AnySelected() const {
    for (const RefPtr<SceneObject>& road : Objects())
        if (road && road->enabled && road->selected) return true;
    return false;
}

// Point and depth are enough, as UpdateCrossPoints reads nothing else from an input. A failed
// append gives -1 instead of an exception.
int RoadManager::AddInputCrossPoint(double x, double y, double depth) {
    RoadCrossPoint input;
    input.point = Vector2(x, y);
    input.depth = depth;
    if (!inputCrossPoints.Append(input)) return -1;
    return inputCrossPoints.Count() - 1;
}

// Without inputs, UpdateCrossPoints starts each corner from its own depth.
void RoadManager::ClearInputCrossPoints() {
    inputCrossPoints.SetSize(0, false);
}
