// BroadPhase: world boxes of the step's bodies and the sweep-and-prune search of touching pairs.
#include "simulation/BroadPhase.h"

#include <algorithm>

#include "geometry/BoundingBox.h"
#include "simulation/CollisionPair.h"

namespace {

// World boxes are padded by a rounding margin, so that touching boxes are never taken as apart.
constexpr double kBoxMargin = 1e-9;

// A gap on one axis is enough to separate the boxes. The comparisons are strict: a box ending at x
// = 2 and one starting at x = 2 are not apart.
bool BoxesApart(const BroadPhase::Placement& a, const BroadPhase::Placement& b) {
    return a.high.x < b.low.x || b.high.x < a.low.x || a.high.y < b.low.y || b.high.y < a.low.y ||
           a.high.z < b.low.z || b.high.z < a.low.z;
}

double Along(const Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

bool BroadPhase::Place(const Array<RefPtr<Body>>& bodies) {
    int n = bodies.Count();
    if (!placements.SetSize(n, false)) return false;
    for (int i = 0; i < n; ++i) {
        Placement& p = placements[i];
        const Body* body = bodies[i].Get();
        p.hasMesh = body && body->surface && body->GetTree();
        // The entry stays in the list so that indices match the bodies, but its surface and box
        // are not refreshed; hasMesh must be checked before they are read.
        if (!p.hasMesh) continue;
        p.surface = PlaceAtCurrentState(body);
        BoundingBox world;
        world.Transformed(p.surface.tree->box, p.surface.transform);
        p.low = world.GetMinCorner() - Vector3(kBoxMargin, kBoxMargin, kBoxMargin);
        p.high = world.GetMaxCorner() + Vector3(kBoxMargin, kBoxMargin, kBoxMargin);
    }
    return true;
}

bool BroadPhase::MayTouch(int i, int j) const {
    return placements[i].hasMesh && placements[j].hasMesh && !BoxesApart(placements[i], placements[j]);
}

// The sweep runs along the axis on which the boxes' centres spread most, so that few boxes overlap on it.
bool BroadPhase::FindPairs(const Array<char>& first, const Array<char>& second, Array<Pair>& pairs) {
    pairs.SetSize(0, false);
    int n = std::min({placements.Count(), first.Count(), second.Count()});
    sweep.SetSize(0, false);
    Vector3 sum, squares;
    for (int i = 0; i < n; ++i) {
        if (!placements[i].hasMesh || !(first[i] || second[i])) continue;
        if (!sweep.Append(i)) return false;
        Vector3 c = (placements[i].low + placements[i].high) * 0.5;
        sum += c;
        squares += Vector3(c.x * c.x, c.y * c.y, c.z * c.z);
    }
    int m = sweep.Count();
    // Fewer than two candidates is a normal result with an empty list, not a failure.
    if (m < 2) return true;
    int axis = 0;
    double best = -1;
    for (int k = 0; k < 3; ++k) {
        // The spread is the variance, the mean of the squares minus the square of the mean:
        // centres at 0 and 4 give 16 / 2 - 2 * 2 = 4.
        double mean = Along(sum, k) / m, spread = Along(squares, k) / m - mean * mean;
        if (spread > best) best = spread, axis = k;
    }
    std::sort(sweep.begin(), sweep.end(), [&](int a, int b) {
        double la = Along(placements[a].low, axis), lb = Along(placements[b].low, axis);
        // Equal low ends fall back to the index, which keeps the order well defined.
        return la < lb || (la == lb && a < b);
    });
    // The test compares addresses, so two separate arrays with equal flags still count as two
    // groups.
    bool oneGroup = &first == &second;
    for (int s = 0; s < m; ++s) {
        int a = sweep[s];
        double end = Along(placements[a].high, axis);
        // The low ends ascend, so the first box starting beyond a's end rules out the rest. With
        // end = 3 and later lows of 1, 2.5 and 4, the loop stops at 4.
        for (int t = s + 1; t < m && Along(placements[sweep[t]].low, axis) <= end; ++t) {
            int b = sweep[t];
            if (BoxesApart(placements[a], placements[b])) continue;
            int low = std::min(a, b), high = std::max(a, b);
            if (oneGroup) {
                if (first[low] && first[high] && !pairs.Append({low, high})) return false;
                continue;
            }
            // Both tests are needed because the sweep may meet the two groups in either order;
            // bodies flagged in both groups yield the pair both ways round.
            if (first[a] && second[b] && !pairs.Append({a, b})) return false;
            if (first[b] && second[a] && !pairs.Append({b, a})) return false;
        }
    }
    // The sweep order shifts with the bodies' positions and the chosen axis. Sorting by index
    // removes that dependence, which matters to a caller such as the collision pass that changes
    // velocities pair by pair.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) {
        return p.first < q.first || (p.first == q.first && p.second < q.second);
    });
    return true;
}
