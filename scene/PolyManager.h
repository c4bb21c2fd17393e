// PolyManager: the ground polygons of a simulation, with the working arrays their parts are built in.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/Poly.h"
#include "scene/SceneManager.h"

class ViewCamera;

// The selection pass draws nothing while playing.
class PolyManager : public SceneManager<Poly> {
public:
    explicit PolyManager(Simulation* simulation);
    // The simulation's polygon manager; null without a simulation or while its slot is empty.
    static PolyManager* Of(const Simulation* simulation);

    // A polygon from x and y of the points (none: an empty outline); null, with the log line
    // "... PolyManager::AddPoly failed", when it cannot be made.
    Poly* AddPoly(const Vector3* points, int count, bool closed);
    Poly* GetPoly(int id) const { return Find(id); }
    Poly* PolyAt(int index) const { return static_cast<Poly*>(Objects()[index].Get()); }

    // The common extents, skipping polygons with neither slope nor friction when asked (the terrain's
    // ground rectangle).
    BoundingBox GetExtents(bool onlySelected, bool onlySlopeOrFriction) const;
    // The outline of the last enabled polygon whose outline crosses the 6 x 6 pixel square around (x, y),
    // closed back to its first point when the polygon is closed; false, and the path empty, for none.
    bool BuildPath(double x, double y, const ViewCamera& camera, Array<Vector2>& path) const;

    // Working arrays that a polygon fills and its callers read right after the call.
    mutable Array<Vector2> partLine;
    mutable Array<Vector2> partOutline;
    mutable Array<Vector2> stripPoints;
    mutable Array<Vector3> liftedPoints;
};
