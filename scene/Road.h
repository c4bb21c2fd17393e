// Road: a chain of tangent arcs and straight pieces in the ground plane with two lane widths, edited by its
// nodes and handles; its centre line, closed outline and rectangle are rebuilt after every change.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "scene/SceneObject.h"
#include "views/Picking.h"

class RoadManager;
class ViewCamera;

// One node of a road. Node 0's relative point is its position, node 1's its offset from node 0 in world
// axes, and node k >= 2's the end of segment k in the frame of the heading at node k - 1 (x along it, y
// to its left). The centre-line index of a node is the number of centre-line points that exist after its
// segment was sampled: for every node but the last the index of the centre-line point at the node.
struct RoadNode {
    Vector2 relative;
    Vector2 absolute;
    int32_t centreIndex = 0;
};

// Segment k (1 <= k <= n - 1) runs from node k - 1 to node k; segment 1 is straight and sets the start
// heading. Radii are signed: negative for a left (counter-clockwise) turn, positive for a right one, 0 for
// straight. The outline holds 2m + 1 points for m centre-line samples: the left edge from the end back to
// the start (0 .. m - 1), the right edge from start to end (m .. 2m - 1), and point 0 again.
//
// Handles of a road with n nodes: 0 the whole road (node 0), k = 1 .. n node k - 1, n + 1 the
// cross-section point, n + 2 and n + 3 the left and right edge there, n + 4 a rounding area of the
// network, n + 4 + j (j >= 1) the handle of the network's cross point j.
class Road : public SceneObject, public PickableObject {
public:
    static constexpr double kDefaultLaneWidth = 3.0;
    static constexpr double kMinLaneWidth = 0.1;       // m
    static constexpr double kMinSegmentLength = 1.01;  // m, what SetLength and SetRadius keep
    // A road never grows beyond this many nodes: every edit resamples the road and rebuilds the network,
    // whose crossing tests grow with the square of the outline (a road of tight arcs that cross each other
    // has some sixty outline points and dozens of self-crossings per node).
    static constexpr int kMaxNodes = 100;

    // A one-metre straight road from (x, y) along +x, lanes 3 m wide. The manager appends it and updates it.
    Road(SceneManagerBase& manager, int id, double x, double y);

    // ---- Geometry ----
    // Absolute points from the relative ones.
    void UpdateNodes();
    // The relative point of node k - 1 (1 <= k <= n) from its absolute point; a relative point shorter than
    // 1 m met on the way becomes (1, 0). The caller runs UpdateNodes.
    void MakeRelative(int k);
    // The unit heading in which segment k leaves node k - 1 (1 <= k <= n); (0, 0) out of range.
    Vector2 GetStartHeading(int k) const;
    // Arc length and signed radius of segment k; 0 and 0 outside 1 .. n - 1; null outputs skipped.
    void GetLengthAndRadius(int k, double* length, double* radius) const;
    // Reshape segment k keeping its radius (lengths held within [1.01, 2 pi R - 1.01]) or its length (the
    // radius at least (L + 1.01) / 2 pi; a wanted radius of 0 gives the tightest right-hand arc). A value
    // that is not finite takes the lower bound (length 1.01, radius as 0).
    void SetLength(int k, double length);
    void SetRadius(int k, double radius);
    // Turns the road about the pivot so that segment 1 points at the angle (rad). False, and nothing
    // changed, with fewer than two nodes or a value that is not finite.
    bool SetOrientation(double angle, const Vector2& pivot);
    // atan2 of node 1's relative point; false with fewer than two nodes.
    bool GetOrientation(double* angle) const;
    // Sets the relative point of the node, growing the list with zero nodes when needed. False for a
    // negative node, a node at or beyond kMaxNodes or a point that is not finite (nothing changes).
    bool SetPoint(int node, const Vector2& relative);
    // Each width at least 0.1 m; a width that is not finite takes 0.1.
    void SetLaneWidth(double left, double right);
    // Appends the road sampled at the sideways offset (negative left, positive right, 0 the centre line,
    // which also sets the nodes' centre-line indices). False with fewer than two nodes.
    bool SampleEdge(Array<Vector2>& out, double offset);
    // Rebuilds outline, centre line and rectangle, then the manager's road network.
    void Update() override;
    // Length along the centre line to the point on centre-line segment i (its end point's index), from the
    // road's start or from the start of the road segment that holds it.
    double GetDistanceAlong(int i, const Vector2& point, bool fromSegmentStart) const;
    // The road segment (from 1) that holds centre-line segment i.
    int GetSegmentOfPoint(int i) const;
    // The nearest centre-line point of p: signed distance (positive left) and road segment. False when
    // there is none.
    bool DistanceToCenter(const Vector2& p, double* distance, int* segment) const;
    // The same with the distances along the centre line from the segment's start and the road's start.
    bool GetSegmentInfo(const Vector2& p, int* segment, double* offset, double* alongSegment,
                        double* alongRoad) const;

    // ---- Editing ----
    // Writes nothing for a handle without a position; null outputs skipped.
    void GetHandlePosition(int handle, double* x, double* y) const;
    // Drags the handle to the ground point; with snap the direction from the previous node is snapped to
    // the theme's snap angle. False, and nothing changed, for a point that is not finite.
    bool SetHandlePosition(int handle, double x, double y, bool snap);
    // The handle under the window point of the view with this camera, 0 for the road's body, n + 4 for a
    // rounding area of the network, or -1. The renderer is not used.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    // A road has no overlap test: a drag rectangle never takes it.
    bool TestOverlap(RefAPI*, double, double, double, double, const ViewCamera&) const override {
        return false;
    }
    // Inserts two nodes at the point behind node k - 1 (2 <= k <= n), one metre apart; the rest of the road
    // follows. The handle of the second new node, or -1 (also for a point that is not finite or a road
    // that would grow beyond kMaxNodes).
    int Split(int k, const Vector2& p);
    // Removes the nodes k - 1 and k (2 <= k <= n - 2) and pulls the rest back.
    void Unsplit(int k);
    // Removes node k - 1 (2 <= k <= n - 1): segments k - 1 and k become one.
    void Weld(int k);
    // Inserts a node at the point as node k - 1 (2 <= k <= n). False for a point that is not finite or a
    // road that would grow beyond kMaxNodes; true otherwise, also when k is out of range.
    bool Unweld(int k, const Vector2& p);

    void Draw(RefAPI* renderer, double time) override;
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;
    // The network forgets the road (it is disabled by now).
    void OnRemoving() override { Update(); }

    int NodeCount() const { return nodes.Count(); }
    const Array<RoadNode>& Nodes() const { return nodes; }
    const Array<Vector2>& CentreLine() const { return centreLine; }
    const Array<Vector2>& Outline() const { return outline; }
    // The number of samples per edge: the outline's halves split at this index.
    int EdgeCount() const { return outline.Count() / 2; }
    const Vector2& RectMin() const { return rectMin; }
    const Vector2& RectMax() const { return rectMax; }

    double leftWidth = kDefaultLaneWidth;
    double rightWidth = kDefaultLaneWidth;

private:
    RoadManager& Network() const;
    // The heading after node j (1 <= j), carried from the start over the absolute points.
    Vector2 HeadingAfter(int j) const;
    bool InsertNode(const Vector2& p, int index);

    Array<RoadNode> nodes;
    Array<Vector2> centreLine;
    Array<Vector2> outline;
    Vector2 rectMin, rectMax;
};
