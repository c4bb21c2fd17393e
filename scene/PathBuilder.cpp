// PathBuilder: the paths from the scene, and the boundary chains and road parallels of the road manager.
#include "scene/PathBuilder.h"

#include <cmath>
#include <new>
#include <utility>

#include "geometry/Polygon2D.h"
#include "geometry/Polyline2D.h"
#include "geometry/ViewCamera.h"
#include "scene/GroundPick.h"
#include "scene/PolyManager.h"
#include "scene/RoadManager.h"
#include "simulation/Simulation.h"
#include "views/PathBuffers.h"
#include "views/ScreenPoints.h"

namespace {

// Builds a polyline from what lies under the cursor and writes it out again as screen points and
// line pairs. In mode 0 a ground polygon goes first, then the road manager, which looks for a
// boundary piece near the pixel and after that for a road around the ground point. Modes 1 to 3
// derive their path from the kept one, so a mode 0 call has to fill it before them. The road
// manager's chainPolyline is shared working space: first the joined boundary, then the parallel of
// a road.
constexpr double kPickHalf = 3;                     // pixels around the window point
constexpr double kCosCorner = 0.96126169593831889;  // cos 16 degrees
constexpr double kMinStep = 0.1;                    // closer points of a stretch are merged (m)
constexpr double kChainGap = 0.001;                 // the chain ends this far from its start (m)

// Lets callers pass null for results they do not want.
template <class T>
void SetOut(T* out, T value) {
    if (out) *out = value;
}

// Whether the boundary turns by more than 16 degrees at V, between the neighbours p and q.
bool SharpCorner(const Vector2& p, const Vector2& v, const Vector2& q) {
    const Vector2 u = Vector2::Normalized(p - v);
    const Vector2 w = Vector2::Normalized(q - v);
    // On a straight run the unit vectors to the neighbours are opposite and their dot product is
    // -1; a turn of t degrees gives -cos t. A turn of 10 degrees gives -0.985, below -0.961, and
    // is no corner; 20 degrees gives -0.940 and is one.
    return Vector2::Dot(u, w) > -kCosCorner;
}

void AppendScreenPoint(ScreenPoints& screen, const Vector2& p, bool inner) {
    const Vector3 lifted(p.x, p.y, 0);
    screen.points.Append(lifted);
    screen.lineVertices.Append(lifted);
    // Line vertices form pairs, so an inner point ends one segment and starts the next: A, B, C is
    // stored as A B B C.
    if (inner) screen.lineVertices.Append(lifted);
}

}  // namespace

// Grows the chain from piece k, at its end only, by the first unused piece in index order that
// touches the last point. The used flags keep a piece from being taken twice.
void RoadManager::ChainJunctions(int k) {
    Array<Vector2>& chain = chainPolyline;
    chain.SetSize(0, false);
    const int count = junctions.Count();
    if (k < 0 || k >= count) return;
    // Clears the marks of an earlier chaining and takes piece k at once, so that the search cannot
    // append it to itself.
    for (int j = 0; j < count; ++j)
        if (junctions[j]) junctions[j]->used = j == k ? 1 : 0;
    if (!junctions[k] || !chain.AppendArray(junctions[k]->piece) || chain.Count() == 0) {
        chain.SetSize(0, false);
        return;
    }
    // A pass adds at most one piece, so count passes are enough for all of them. Once a pass finds
    // nothing, the later ones change nothing either.
    for (int pass = 0; pass < count; ++pass) {
        const Vector2 last = chain[chain.Count() - 1];
        int found = -1;
        bool reversed = false;
        for (int j = 0; j < count && found < 0; ++j) {
            const RoadJunction* junction = junctions[j].Get();
            if (!junction || junction->used || junction->piece.Count() == 0) continue;
            const Array<Vector2>& piece = junction->piece;
            // A piece that touches with its far end has to be walked backwards: chain A B and
            // piece C B become A B C B, and turning the new part round gives A B B C. The double B
            // goes below.
            if (piece[piece.Count() - 1] == last) {
                found = j;
                reversed = true;
            } else if (piece[0] == last) {
                found = j;
            }
        }
        if (found < 0) continue;
        const Array<Vector2>& piece = junctions[found]->piece;
        const int start = chain.Count();
        if (!chain.AppendArray(piece)) throw std::bad_alloc();
        if (reversed)
            for (int i = start, j = chain.Count() - 1; i < j; ++i, --j) std::swap(chain[i], chain[j]);
        junctions[found]->used = 1;
    }
    // Removes points equal to the one before, where the first point is compared with the last. The
    // ring A B B C A thus becomes B C A. After a removal i stays, because the next point has moved
    // into its place.
    for (int i = 0; i < chain.Count() && chain.Count() > 1;) {
        const Vector2& before = chain[i == 0 ? chain.Count() - 1 : i - 1];
        if (chain[i] == before)
            chain.RemoveAt(i);
        else
            ++i;
    }
    if (chain.Count() < 2) return;
    const Vector2 first = chain[0];
    const Vector2 toLast = chain[chain.Count() - 1] - first;
    const Vector2 d = Vector2::Length(toLast) == 0 ? Vector2(1, 0) : Vector2::Normalized(toLast);
    // Closes the ring without repeating its first point: with the first at (0, 0) and the last at
    // (0, 5) it appends (0, 0.001).
    if (!chain.Append(first + kChainGap * d)) throw std::bad_alloc();
}

int RoadManager::BuildPath(double x, double y, const ViewCamera& camera, Array<Vector2>& path, int* type,
                           double* a, double* b) {
    path.SetSize(0, false);
    Vector2 ground;
    // A boundary piece can be picked without a ground point; the stretch is then searched from
    // chain index 0. The roads further down do need the ground point.
    const bool hasGround = GroundPointUnder(camera, x, y, &ground);
    for (int k = 0; k < junctions.Count(); ++k) {
        const RoadJunction* junction = junctions[k].Get();
        if (!junction || junction->piece.Count() < 2) continue;
        const Array<Vector2>& piece = junction->piece;
        if (!camera.PolylineInRect2D(x - kPickHalf, y - kPickHalf, 2 * kPickHalf, 2 * kPickHalf, piece.Data(),
                                     piece.Count(), false))
            continue;
        ChainJunctions(k);
        int s = 0;
        if (chainPolyline.Count() < 3) {
            if (!chainPolyline.Assign(piece)) throw std::bad_alloc();
        } else if (hasGround) {
            int index = 0;
            if (NearestPointOnPolyline2D(ground, chainPolyline.Data(), 0, chainPolyline.Count(), nullptr, nullptr,
                                         &index, nullptr))
                s = index;
        }
        const Array<Vector2>& c = chainPolyline;
        const int n = c.Count();
        // The walks below count on past the end of the ring, so indices wrap: with n = 5, index 7
        // is point 2.
        auto at = [&](int i) -> const Vector2& { return c[((i % n) + n) % n]; };
        // Walks back from the nearest place until the point i1 - 1 is a sharp corner, which then
        // starts the stretch. Without a corner it stops after one round at i1 = s + 1.
        int i1 = n + s;
        while (i1 > s + 1) {
            if (SharpCorner(at(i1 - 2), at(i1 - 1), at(i1))) break;
            --i1;
        }
        // Walks forward until point i2 is a corner, testing s itself first. The limit allows one
        // round from the start: for n = 5, s = 2 and no corner, i1 is 3 and i2 stays 7, so the
        // stretch runs from index 2 to 7 and comes back to its first point.
        int i2 = n + s;
        while (i2 < n - 1 + i1) {
            if (SharpCorner(at(i2 + 1), at(i2), at(i2 - 1))) break;
            ++i2;
        }
        for (int idx = i1 - 1; idx <= i2; ++idx) {
            const Vector2& p = at(idx);
            if (path.Count() > 0 && Vector2::Distance(path[path.Count() - 1], p) < kMinStep) continue;
            if (!path.Append(p)) throw std::bad_alloc();
        }
        if (path.Count() > 1) return 1;
    }

    path.SetSize(0, false);
    if (!hasGround) return 0;
    // Runs from the last road to the first, so where roads overlap the later one wins.
    for (int r = Objects().Count() - 1; r >= 0; --r) {
        const Road* road = static_cast<const Road*>(Objects()[r].Get());
        if (!road || !road->enabled) continue;
        const Array<Vector2>& outline = road->Outline();
        if (!PointInPolygon2D(ground, outline.Data(), 0, outline.Count(), 1, true)) continue;
        const Array<Vector2>& centre = road->CentreLine();
        double distance = 0;
        if (!NearestPointOnPolyline2D(ground, centre.Data(), 0, centre.Count(), nullptr, nullptr, nullptr,
                                      &distance))
            continue;
        chainPolyline.SetSize(0, false);
        if (!OffsetPolyline2D(centre, chainPolyline, -distance)) continue;
        if (!path.AppendArray(chainPolyline)) throw std::bad_alloc();
        SetOut(type, 0);
        SetOut(a, distance);
        // The sign of the distance tells the side, and b is the width left beyond the cursor: 1 m
        // out on a 3.5 m left side gives 2.5.
        SetOut(b, (distance >= 0 ? road->leftWidth : road->rightWidth) - std::fabs(distance));
        return 2;
    }
    return 0;
}

int BuildScenePath(Simulation* simulation, double x, double y, const ViewCamera& camera, int mode, int keep,
                   int* type, double* a, double* b, PathBuffers& buffers, ScreenPoints& screen) {
    screen.lineVertices.SetSize(0, false);
    screen.points.SetSize(0, false);
    Array<Vector2>& working = buffers.workingPath;
    Array<Vector2>& kept = buffers.keptPath;
    working.SetSize(0, false);
    SetOut(type, -1);
    SetOut(a, 0.0);
    SetOut(b, 0.0);
    if (mode < 0 || mode > 3 || !std::isfinite(x) || !std::isfinite(y)) return 0;

    int result = 0;
    if (mode == 0) {
        if (!simulation) return 0;
        PolyManager* polys = static_cast<PolyManager*>(simulation->Scene().polys.Get());
        if (polys && polys->BuildPath(x, y, camera, working)) result = 1;
        RoadManager* roads = RoadManager::Of(*simulation);
        // Roads are asked only when no polygon gave a path, and their result may be 2, which is
        // returned as it is.
        if (result < 1 && roads) result = roads->BuildPath(x, y, camera, working, type, a, b);
        // The kept path is replaced even when nothing was found, so an older one does not outlive
        // a mode 0 call on empty ground.
        if (!kept.Assign(working)) throw std::bad_alloc();
    } else {
        Vector2 ground;
        if (!GroundPointUnder(camera, x, y, &ground)) return 0;
        Vector2 nearest;
        int index = 0;
        double distance = 0;
        if (!NearestPointOnPolyline2D(ground, kept.Data(), 0, kept.Count(), &nearest, nullptr, &index, &distance))
            return 0;
        if (mode == 1) {
            // Each parallel keeps both ends of every offset segment: a path that would pass the limit is
            // not built, so that parallels of parallels cannot grow without end.
            if (2 * kept.Count() <= kMaxPathPoints && OffsetPolyline2D(kept, working, -distance) &&
                working.Count() <= kMaxPathPoints) {
                SetOut(type, 1);
                SetOut(a, distance);
                result = 1;
            } else {
                // Drops whatever a rejected parallel left in the working path, so that no path and
                // an empty array go together.
                working.SetSize(0, false);
            }
        } else {
            double length = 0;
            if (SplitPolylineAt2D(kept, working, nearest, index, mode == 2, &length)) {
                SetOut(type, mode);
                SetOut(a, length);
                result = 1;
            }
        }
        if (keep && !kept.Assign(working)) throw std::bad_alloc();
    }

    if (result > 0) {
        const int n = working.Count();
        for (int i = 0; i < n; ++i) AppendScreenPoint(screen, working[i], i > 0 && i < n - 1);
        if (mode == 1 && n >= 2 && kept.Count() >= 2) {
            screen.lineVertices.Append(Vector3(working[0].x, working[0].y, 0));
            screen.lineVertices.Append(Vector3(kept[0].x, kept[0].y, 0));
            screen.lineVertices.Append(Vector3(working[n - 1].x, working[n - 1].y, 0));
            screen.lineVertices.Append(Vector3(kept[kept.Count() - 1].x, kept[kept.Count() - 1].y, 0));
        }
    }
    return result;
}
