// QueryScenes: hand-placed box bodies and short evaluations for the scene-query, placement and drawing
// tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/Matrix4.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Body.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

// A body of the simulation with a box mesh of the given size centred on its position, its initial and
// current state at the position and Euler angles. A mass of 0 counts as infinite, so an evaluation moves
// the body along a straight line at its initial velocity, free of gravity.
inline Body* AddBox(Simulation& sim, const Vector3& size, const Vector3& position, const Vector3& euler = {},
                    uint32_t flags = 0) {
    Body* body = sim.AddBody();
    if (!body) return nullptr;
    body->SetSurface(CreateBoxSurface(size.x, size.y, size.z, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    body->flags = flags;
    body->massProperties.mass = 0;
    body->SetInitialPosition(position);
    body->SetInitialRotation(euler);
    body->ResetToTime(0);
    return body;
}

// Evaluates the scene from 0 to the maximum time in the caller's thread.
inline void Evaluate(Simulation& sim, double maxTime) {
    sim.SetMaxTime(maxTime);
    sim.EvalSynchronous(nullptr, 0, nullptr, -1);
}

// The mesh vertices of the body placed at time t.
inline std::vector<Vector3> PlacedVertices(const Body& body, double t) {
    std::vector<Vector3> out;
    Matrix4 m = body.GetTransform(t);
    for (const SurfaceVertex& v : body.surface->vertices)
        out.push_back(Matrix4::TransformPoint(v.position, m));
    return out;
}

inline double LowestZ(const std::vector<Vector3>& points) {
    double z = 1e300;
    for (const Vector3& p : points) z = std::min(z, p.z);
    return z;
}

// Restores the process-wide display settings that a test changes.
class ThemeGuard {
public:
    ThemeGuard() : saved(g_theme) {}
    ~ThemeGuard() { g_theme = saved; }
    ThemeGuard(const ThemeGuard&) = delete;
    ThemeGuard& operator=(const ThemeGuard&) = delete;

private:
    Theme saved;
};
