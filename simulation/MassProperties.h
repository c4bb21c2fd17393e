// MassProperties: mass, body-frame inertia tensor, its inverse and the centre offset of a body.
#pragma once

#include "geometry/Matrix3.h"
#include "geometry/Vector3.h"

// A plain value inside every body. Every setter leaves inverseInertia = Matrix3::Inverse(inertia), which
// is the identity for a singular tensor. The shape setters reset the centre offset to 0.
struct MassProperties {
    double mass = 0;                           // kg
    Matrix3 inertia = Matrix3::Zero();         // about the centre of mass, body frame, kg m^2
    Matrix3 inverseInertia = Matrix3::Zero();  // Matrix3::Inverse(inertia) after any setter
    Vector3 centreOffset;                      // centre of mass in the body frame, m

    // 1 / mass, or 0 for a mass at or below 0: such a body moves as if it were infinitely heavy, as the
    // impulse and contact computations treat it.
    double InverseMass() const { return mass > 0 ? 1.0 / mass : 0.0; }

    // Diagonal tensor diag(diagonal) with the given centre offset.
    void Set(double mass, const Vector3& diagonal, const Vector3& centreOffset);
    // Solid box of full edge lengths size: Ixx = m (sy^2 + sz^2) / 12 and so on.
    void SetBox(double mass, const Vector3& size);
    // Superellipsoid of semi-axes (a, b, c) and exponent e: Ixx = k m (b^2 + c^2) and so on, with a shape
    // factor k fitted to the exponent (0.2 for the ellipsoid e = 2, towards 1/3 for a box as e grows).
    void SetEllipsoid(double mass, const Vector3& semiAxes, double exponent);
    // Vehicle with two or more axles: Izz = Iyy = 0.1269 m a b, Ixx = 0.3 Izz (a the length, b the
    // wheelbase).
    void SetVehicle(double mass, double a, double b);
    // The other vehicles: a box of length a and square section b x b, Izz = Iyy = m (a^2 + b^2) / 12,
    // Ixx = m b^2 / 6.
    void SetVehicleSize(double mass, double a, double b);
    // SetVehicleSize(mass, length, width), under the name the vehicles use.
    void SetCylinder(double mass, double length, double width) { SetVehicleSize(mass, length, width); }
    // Adds a point mass at a body-frame position, for cargo. With a positive mass m0 the offset becomes the
    // mass-weighted mean and the tensor is scaled by (m0 + pointMass) / m0 (the cargo is taken as spread
    // like the body, no parallel-axis term); without a mass only the inverse is recomputed.
    void AddPointMass(const Vector3& position, double pointMass);

private:
    void SetDiagonal(double mass, double ixx, double iyy, double izz);
    void UpdateInverse() { inverseInertia = Matrix3::Inverse(inertia); }
};
