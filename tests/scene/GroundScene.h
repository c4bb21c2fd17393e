// GroundScene: a simulation with its ground managers for the scene tests, and polygon-building helpers.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/PolyManager.h"
#include "simulation/Simulation.h"

// Signed area of a closed outline (shoelace), positive counter-clockwise.
inline double SignedArea(const Vector2* p, int n) {
    double twice = 0;
    for (int i = 0; i < n; ++i) twice += Vector2::Cross(p[i], p[(i + 1) % n]);
    return twice / 2;
}

struct GroundScene {
    RefPtr<Simulation> simulation{new Simulation()};

    PolyManager& Polys() const { return *static_cast<PolyManager*>(simulation->Scene().polys.Get()); }

    Poly& AddPolygon(const std::vector<Vector2>& points, bool closed) {
        std::vector<Vector3> lifted;
        for (const Vector2& p : points) lifted.emplace_back(p.x, p.y, 0);
        // A closed outline from the host repeats its first point at the end.
        if (closed && !points.empty()) lifted.emplace_back(points[0].x, points[0].y, 0);
        return *Polys().AddPoly(lifted.data(), int(lifted.size()), closed);
    }
    // A closed slope polygon over the rectangle with the slope angles and height.
    Poly& AddSlope(Vector2 min, Vector2 max, double phi, double psi, double z) {
        Poly& p = AddPolygon({min, {max.x, min.y}, max, {min.x, max.y}}, true);
        p.SetSlopeParams(true, phi, psi, z);
        return p;
    }
};
