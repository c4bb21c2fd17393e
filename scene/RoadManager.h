// RoadManager: the scene's roads, and the road network computed from their united outlines after every
// road change: crossings, boundary pieces, corners and their roundings, and the cross-section point.
#pragma once

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector2.h"
#include "scene/Road.h"
#include "scene/RoadNetwork.h"
#include "scene/SceneManager.h"

struct ScreenPoints;
class ViewCamera;

// Host thread only: the evaluation worker never reads roads. Every road edit ends in UpdateNetwork, which
// rebuilds intersections, junctions and cross points from scratch; the cross points of the previous build
// hand their depths to the new ones that stand within 10 m of them.
class RoadManager : public SceneManager<Road> {
public:
    explicit RoadManager(Simulation* simulation);
    ~RoadManager() override;

    // The simulation's road manager (the Simulation constructor makes it); null when its slot is empty or
    // holds another kind of manager.
    static RoadManager* Of(Simulation& simulation);

    // A new road from (x, y) to (x + 1, y), or null (logged).
    Road* AddRoad(double x, double y);
    Road* GetRoad(int id) const { return Find(id); }

    void UpdateNetwork();

    // Places the cross-section point on the road's centre line nearest to (x, y), when `place` is set and
    // the point lies inside the road's outline and no nearer than 1 m to a node; otherwise clears it.
    void SetCross(int roadId, double x, double y, bool place);
    // Writes the cross-section point (whatever road holds it); true when that road is the one named.
    bool GetCross(int roadId, double* x, double* y) const;
    // Empties the screen lines and points; when the road that holds the cross-section point exists and is
    // enabled and selected, adds the cross-section line across its lanes and the point itself.
    void BuildCrossScreenLines(ScreenPoints& screen) const;

    bool AnySelected() const;
    // The boundary pieces in the foreground colour at a quarter of its alpha; nothing while playing.
    void DrawJunctions(RefAPI* renderer) const;
    // The roads, the pieces and the cross point handles; nothing unless a road is enabled and selected,
    // and nothing while playing.
    void DrawRoads(RefAPI* renderer) const;
    // The two passes as the views call them on the roads' slot; a slot with another manager in it draws
    // its DrawAll for the roads and nothing for the junctions.
    static void DrawJunctionsIn(SceneManagerBase* roads, RefAPI* renderer);
    static void DrawRoadsIn(SceneManagerBase* roads, RefAPI* renderer);

    // ---- Corner rounding ----
    // Re-rounds every corner from the base pieces, each to the depth of the nearest input cross point
    // closer than 10 m (or its own depth).
    void UpdateCrossPoints();
    // Rounds the corner towards the target: the depth applied, 0 when none fits (the corner stays sharp).
    double RoundCorner(RoadCrossPoint& cross, const Vector2& target);
    // Cuts segment i of side 1 and segment j of side 2 at the rounding of depth d and joins them by two
    // arcs through the middle point.
    void ApplyRounding(RoadCrossPoint& cross, double d, int i, int j);
    // The drag of cross point j's handle (from 1): every corner rounded again from the base pieces, corner
    // j towards the target and the others towards their own handles. The network is not rebuilt.
    void RoundCornersTowards(int j, const Vector2& target);
    // The host's wished depths for the next UpdateCrossPoints: the index of the new entry, or -1.
    int AddInputCrossPoint(double x, double y, double depth);
    void ClearInputCrossPoints();

    // ---- Paths from the network (PathBuilder.cpp) ----
    // Into path (emptied first): the stretch of the network boundary under the window point up to the
    // first corner sharper than 16 degrees on each side (1), else the parallel to the centre line of the
    // last enabled road whose outline holds the ground point under the cursor (2: type 0, a the signed
    // distance from the centre line, b the distance on to the road edge on that side), else nothing (0).
    int BuildPath(double x, double y, const ViewCamera& camera, Array<Vector2>& path, int* type, double* a,
                  double* b);
    // Chains the boundary pieces through junction k, end to start (a piece may be reversed), into Chain():
    // duplicates removed, ending one millimetre from its start. Empty for an index out of range.
    void ChainJunctions(int k);
    const Array<Vector2>& Chain() const { return chainPolyline; }

    const Array<RoadCrossPoint>& CrossPoints() const { return crossPoints; }
    const Array<RoadCrossPoint>& InputCrossPoints() const { return inputCrossPoints; }
    const Array<RefPtr<RoadJunction>>& Junctions() const { return junctions; }
    const Array<RoadIntersection>& Intersections() const { return intersections; }

    Vector2 crossPoint;
    Vector2 crossDirection;
    int crossRoadId = -1;
    int crossSegment = 0;

private:
    void BuildIntersections();
    void BuildJunctions();
    void BuildCrossPoints();
    void ClearCross();
    // Whether a road of the network covers both sides of the point across the direction.
    bool IsCovered(const Vector2& m, const Vector2& direction) const;
    void RoundSide(RoadCrossPoint& cross, const Vector2& middle, bool second, int segment);
    template <class Pass>
    void RunPass(int& failures, const wchar_t* operation, Pass pass) const;

    Array<RoadCrossPoint> inputCrossPoints;
    Array<RoadCrossPoint> crossPoints;
    Array<RefPtr<RoadJunction>> junctions;
    Array<RoadIntersection> intersections;
    Array<Vector2> candidatePoints;
    Array<Vector2> piecePolyline;  // collects one piece while the junctions are built
    Array<Vector2> arcPolyline;    // holds one rounding arc
    Array<Vector2> chainPolyline;  // the chained boundary, or the shifted centre line, of BuildPath
    int crossingLimitHits = 0;     // builds that stopped at the crossing limit
    mutable int junctionDrawFailures = 0;
    mutable int roadDrawFailures = 0;
};
