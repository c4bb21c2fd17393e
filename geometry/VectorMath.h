// Scalar and 3D helpers: angle and direction snapping, angle wrapping, contact bases, the friction cone.
#pragma once

#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

constexpr double kPi = 3.14159265358979323846;

// Rounds a to the nearest multiple of s, halves rounding up. A step of 0 leaves a unchanged (no snap)
// instead of giving NaN.
double SnapToStep(double a, double s);
// Each component snapped as above.
Vector3 SnapToStep(const Vector3& angles, double s);
// Wraps an angle into [-pi, pi].
double WrapAngle(double a);
// The index of the largest component; ties go to the lower index.
int MaxComponentIndex(const Vector3& v);
// Two unit vectors perpendicular to the unit normal n and to each other, with t2 = n x t1.
// Either output may be null.
void PerpendicularBasis(const Vector3& n, Vector3* t1, Vector3* t2);
// The unit direction of v clamped into the cone of half-angle atan(mu) around the axis, using the
// fallback direction d when v lies outside (used by the collision impulse).
Vector3 ClampToFrictionCone(const Vector3& v, const Vector3& d, const Vector3& axis, double mu);
// p turned about the reference so that its direction is a multiple of s (halves rounding up); the
// distance from the reference stays. A snap angle that is not positive leaves p unchanged.
Vector2 SnapDirection2D(const Vector2& reference, const Vector2& p, double s);
// p turned about the reference so that its heading and elevation are multiples of s; the distance
// from the reference stays. A snap angle that is not positive leaves p unchanged.
Vector3 SnapDirection3D(const Vector3& reference, const Vector3& p, double s);
