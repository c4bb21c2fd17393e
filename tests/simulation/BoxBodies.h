// BoxBodies: rigid boxes with a box mesh for the collision and constraint tests.
#pragma once

#include "geometry/RefPtr.h"
#include "geometry/Surface.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

// Gives the body a box mesh of the full size (centred on its position), the mass and box inertia of that
// size, and the current state: position, orientation, velocities. Returns the body.
inline Body& MakeBox(Body& body, const Vector3& size, double mass, const Vector3& position,
                     const Vector3& velocity = {}, const Vector3& angularVelocity = {},
                     const Quaternion& orientation = {}, int cells = 1) {
    RefPtr<Surface> surface(CreateBoxSurface(size.x, size.y, size.z, cells, cells, cells, false, nullptr));
    body.SetSurface(surface.Get(), 0.5, 10, nullptr);
    body.massProperties.SetBox(mass, size);
    body.position = position;
    body.orientation = orientation;
    body.linearVelocity = velocity;
    body.angularVelocity = angularVelocity;
    body.UpdateDerivedState();
    return body;
}

inline Vector3 Momentum(const Body& body) {
    return body.linearVelocity * body.massProperties.mass;
}

// Angular momentum about the world origin: L = x m v + I w.
inline Vector3 AngularMomentumAboutOrigin(const Body& body) {
    return Vector3::Cross(body.position, Momentum(body)) +
           Matrix3::Transform(body.worldInertia, body.angularVelocity);
}

inline double KineticEnergy(const Body& body) {
    return body.GetKineticEnergy(body.linearVelocity, body.angularVelocity);
}
