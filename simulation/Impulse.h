// Impulse: the collision impulse between two bodies and the energy equivalent speeds of a contact.
#pragma once

#include "geometry/Vector3.h"
#include "simulation/Body.h"
#include "simulation/EEScontact.h"

// The impulse to apply to body a at world point p when it collides with b (null: the immovable world),
// which receives its negative. N s. The normal n is oriented to point from p towards a's centre (a zero
// normal takes the sticking direction); restitution e makes the normal relative speed at p after the
// impulse -e times the one before; friction mu limits the tangential part to the friction cone, and when
// the sticking impulse lies inside the cone the bodies stick. The result never exceeds (1 + e) times the
// sticking impulse, which goes to stickImpulse when given. With `check`, an impulse that would not push a
// away from the contact gives zero. Zero also for a non-positive mass and for no relative motion (below
// 1e-9 m/s).
Vector3 ComputeImpulse(const Body& a, const Body* b, const Vector3& p, const Vector3& n, double e, double mu,
                       Vector3* stickImpulse, bool check);

// Resolves a contact whose impulse is known: applies the impulse at the contact's position (to A, its
// negative to B), fills the velocities before and after, the relative velocity after, the crush depth of the
// point inside each body's box along the plane normal and, when both depths are non-zero, the EES of each
// body: the lost kinetic energy split between the bodies in proportion to their crush depths, each share 1/2
// m ees^2. Unless `manual`, a contact whose two EES values are both below `eesLimit` (m/s) is rejected: the
// velocities are restored and the result is false. With `trial` the velocities are restored as well, the
// contact keeping what was computed. A contact without both bodies is accepted untouched.
bool EvaluateEES(EEScontact& contact, double eesLimit, bool manual, bool trial);
