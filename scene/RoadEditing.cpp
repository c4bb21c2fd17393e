// Road editing: the numbered handles, their positions and drags, the hit test, and inserting and removing
// nodes.
#include <cmath>
#include <new>

#include "geometry/Polygon2D.h"
#include "geometry/RayTests.h"
#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"
#include "scene/Road.h"
#include "scene/RoadManager.h"
#include "views/Theme.h"

namespace {

// One NaN or infinite coordinate fails the whole point, which keeps such values out of the nodes
// in SetHandlePosition, Split and Unweld.
bool IsFinite(const Vector2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Vector3 OnGround(const Vector2& p) {
    return Vector3(p.x, p.y, 0);
}

// Where the pick ray of the window point meets the ground plane z = 0 in front of the eye.
bool GroundPointUnder(const ViewCamera& camera, double x, double y, Vector2* ground) {
    Vector3 direction = camera.ScreenToRay(x, y);
    double t = 0;
    // The triangle merely spans the plane of the x and y axes; a hit far outside its three corners
    // counts too.
    if (!IntersectRayTriangle(camera.eye, direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                              false, &t))
        return false;
    Vector3 hit = camera.eye + direction * t;
    *ground = Vector2(hit.x, hit.y);
    return true;
}

}  // namespace

// With n nodes, handles 1 to n are the nodes, n + 1 is the cross point, n + 2 and n + 3 are the
// ends of the cross-section, and n + 4 + j is corner j. For n = 3, handle 4 is the cross point and
// handle 8 the first corner. A handle without a position, such as n + 4, leaves x and y unwritten.
void Road::GetHandlePosition(int handle, double* x, double* y) const {
    int n = nodes.Count();
    const RoadManager& network = Network();
    bool holdsCross = network.crossRoadId == id;
    Vector2 left = Vector2::Left(network.crossDirection);
    Vector2 p;
    if (handle == 0 && n >= 1) {
        p = nodes[0].absolute;
    } else if (handle >= 1 && handle <= n) {
        p = nodes[handle - 1].absolute;
    } else if (handle == n + 1 && holdsCross) {
        p = network.crossPoint;
    } else if (handle == n + 2 && holdsCross) {
        p = network.crossPoint + leftWidth * left;
    } else if (handle == n + 3 && holdsCross) {
        p = network.crossPoint - rightWidth * left;
    } else if (handle > n + 4 && handle - (n + 4) <= network.CrossPoints().Count()) {
        const RoadCrossPoint& cross = network.CrossPoints()[handle - (n + 5)];
        p = cross.point + cross.depth * cross.direction;
    } else {
        return;
    }
    if (x) *x = p.x;
    if (y) *y = p.y;
}

// False means a non-finite target and nothing else: handles n + 1 to n + 4 change nothing here and
// still give true.
bool Road::SetHandlePosition(int handle, double x, double y, bool snap) {
    Vector2 target(x, y);
    if (!IsFinite(target)) return false;
    int n = nodes.Count();
    if (handle >= 1 && handle <= n) {
        // Snapping needs a previous node to take the direction from, so node 1 goes straight to
        // the target.
        nodes[handle - 1].absolute =
            handle >= 2 && snap ? SnapDirection2D(nodes[handle - 2].absolute, target, g_theme.GetSnapAngle())
                                : target;
        MakeRelative(handle);
        UpdateNodes();
        Update();
    } else if (handle == 0 && n >= 1) {
        nodes[0].relative = target;
        UpdateNodes();
        Update();
    } else if (handle > n + 4) {
        Network().RoundCornersTowards(handle - (n + 4), target);
    }
    return true;
}

// The order of the tests settles overlaps: corner handles of a selected road, outline sides, cross
// point, nodes, then the interior. The loops over corners and nodes run downwards, so the higher
// number wins.
int Road::HitTest(RefAPI*, double x, double y, const ViewCamera& camera) const {
    int n = nodes.Count();
    const RoadManager& network = Network();
    auto near = [&](const Vector2& p) { return camera.IsNearScreenPoint(x, y, OnGround(p)); };
    if (selected) {
        const Array<RoadCrossPoint>& crossPoints = network.CrossPoints();
        for (int j = crossPoints.Count(); j >= 1; --j) {
            const RoadCrossPoint& cross = crossPoints[j - 1];
            if (near(cross.point + cross.depth * cross.direction)) return n + 4 + j;
        }
    }
    int m = EdgeCount();
    if (outline.Count() >= 5) {
        // The 6 by 6 square is centred on the window point. The outline is tested as two runs of m
        // points, the second answering n + 3 and the first n + 2.
        if (camera.PolylineInRect2D(x - 3, y - 3, 6, 6, outline.Data() + m, m, false)) return n + 3;
        if (camera.PolylineInRect2D(x - 3, y - 3, 6, 6, outline.Data(), m, false)) return n + 2;
    }
    if (network.crossRoadId == id && near(network.crossPoint)) return n + 1;
    for (int k = n; k >= 1; --k)
        if (near(nodes[k - 1].absolute)) return k;
    Vector2 ground;
    if (!GroundPointUnder(camera, x, y, &ground)) return -1;
    if (PointInPolygon2D(ground, outline.Data(), 0, outline.Count(), 1, true)) return 0;
    for (const RefPtr<RoadJunction>& junction : network.Junctions()) {
        const Array<Vector2>& area = junction->area;
        if (PointInPolygon2D(ground, area.Data(), 0, area.Count(), 1, true)) return n + 4;
    }
    return -1;
}

// Both positions start as p, so callers run MakeRelative on the new node before UpdateNodes.
bool Road::InsertNode(const Vector2& p, int index) {
    RoadNode node;
    node.relative = node.absolute = p;
    if (!nodes.InsertAt(node, index)) throw std::bad_alloc();
    return true;
}

// Puts two nodes at p before node k and returns the number of the second. Splitting A B C at k = 2
// gives A P P B C and returns 3; -1 means nothing was changed.
int Road::Split(int k, const Vector2& p) {
    int n = nodes.Count();
    if (k < 2 || k > n || !IsFinite(p) || n + 2 > kMaxNodes) return -1;
    InsertNode(p, k - 1);
    MakeRelative(k);
    MakeRelative(k + 1);
    InsertNode(p, k);
    MakeRelative(k + 1);
    UpdateNodes();
    Update();
    return k + 1;
}

// Takes out nodes k and k + 1, the pair that Split(k) inserts: with k = 2, A P P B C becomes A B
// C. MakeRelative follows the second removal because the node now numbered k has a new
// predecessor.
void Road::Unsplit(int k) {
    if (k < 2 || k > nodes.Count() - 2) return;
    nodes.RemoveAt(k);
    UpdateNodes();
    nodes.RemoveAt(k - 1);
    MakeRelative(k);
    UpdateNodes();
    Update();
}

void Road::Weld(int k) {
    if (k < 2 || k > nodes.Count() - 1) return;
    nodes.RemoveAt(k - 1);
    UpdateNodes();
    Update();
}

// An out-of-range k counts as success with nothing inserted; false is kept for a non-finite point
// or a full road.
bool Road::Unweld(int k, const Vector2& p) {
    int n = nodes.Count();
    if (!IsFinite(p) || n + 1 > kMaxNodes) return false;
    if (k < 2 || k > n) return true;
    InsertNode(p, k - 1);
    MakeRelative(k);
    UpdateNodes();
    Update();
    return true;
}
