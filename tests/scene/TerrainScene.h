// TerrainScene: what the terrain tests share: the current simulation's terrain, ground body and
// polygons, a rectangle laid as a ground polygon, and the area of a face.
#pragma once

#include "geometry/Surface.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

inline TerrainSurface& Terrain() {
    return *g_simulation->Scene().terrain.Get();
}
inline Body& Ground() {
    return *g_simulation->GetBody(kGroundBodyId);
}
inline PolyManager& Polys() {
    return *PolyManager::Of(g_simulation.Get());
}

// A closed plain polygon over the rectangle, its outline given as a host gives it (the first point
// repeated at the end).
inline Poly& AddGroundRectangle(Simulation& simulation, Vector2 min, Vector2 max) {
    const Vector3 points[] = {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0},
                              {min.x, min.y, 0}};
    return *PolyManager::Of(&simulation)->AddPoly(points, 5, true);
}

inline double FaceArea(const Surface& s, const SurfaceFace& f) {
    const Vector3 a = s.vertices[f.a].position, b = s.vertices[f.b].position, c = s.vertices[f.c].position;
    return 0.5 * Vector3::Length(Vector3::Cross(b - a, c - a));
}
