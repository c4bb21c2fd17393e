// MassProperties: the inertia tensors of the standard shapes and the point-mass addition.
#include "simulation/MassProperties.h"

#include <cmath>

namespace {

// Fit of the superellipsoid's shape factor over its exponent.
constexpr double kEllipsoidBase = 0.1526728810309952;
constexpr double kEllipsoidPower = 2.182717899995552;
constexpr double kEllipsoidScale = 0.8733268962628075;
constexpr double kEllipsoidOffset = 0.2;

constexpr double kVehicleYaw = 0.1269;
constexpr double kVehicleRollShare = 0.3;

}  // namespace

// Sets every field, so nothing from an earlier shape survives. The inverse comes last because it
// is computed from the tensor just stored.
void MassProperties::SetDiagonal(double m, double ixx, double iyy, double izz) {
    mass = m;
    inertia = Matrix3(ixx, 0, 0, 0, iyy, 0, 0, 0, izz);
    centreOffset = Vector3();
    UpdateInverse();
}

void MassProperties::Set(double m, const Vector3& diagonal, const Vector3& offset) {
    SetDiagonal(m, diagonal.x, diagonal.y, diagonal.z);
    // Has to follow SetDiagonal, which zeroes the offset.
    centreOffset = offset;
}

void MassProperties::SetBox(double m, const Vector3& size) {
    double xx = size.x * size.x, yy = size.y * size.y, zz = size.z * size.z;
    // Mass 12 and edges (1, 2, 3) give the diagonal (13, 10, 5).
    SetDiagonal(m, m * (yy + zz) / 12, m * (xx + zz) / 12, m * (xx + yy) / 12);
}

void MassProperties::SetEllipsoid(double m, const Vector3& semiAxes, double e) {
    // The exponent must be positive for the logarithm. At e = 2 the quotient is about 0.1527 and
    // cancels the base, leaving k = 0.2.
    double k =
        (kEllipsoidBase - std::log(e) / std::pow(e, kEllipsoidPower)) * kEllipsoidScale + kEllipsoidOffset;
    double aa = semiAxes.x * semiAxes.x, bb = semiAxes.y * semiAxes.y, cc = semiAxes.z * semiAxes.z;
    // Semi-axes are half lengths, so k = 1/3 here equals the 1/12 that SetBox applies to full
    // edges.
    SetDiagonal(m, k * m * (bb + cc), k * m * (aa + cc), k * m * (aa + bb));
}

void MassProperties::SetVehicle(double m, double a, double b) {
    double yaw = kVehicleYaw * m * a * b;
    SetDiagonal(m, kVehicleRollShare * yaw, yaw, yaw);
}

void MassProperties::SetVehicleSize(double m, double a, double b) {
    double yaw = m * (a * a + b * b) / 12;
    // The box formula with both cross-section edges equal to b: (b^2 + b^2) / 12.
    SetDiagonal(m, m * b * b / 6, yaw, yaw);
}

void MassProperties::AddPointMass(const Vector3& position, double pointMass) {
    if (mass > 0) {
        double total = mass + pointMass;
        // Needs the old mass, which is therefore overwritten last. Mass 1000 at offset 0 plus 250
        // at x = 2 gives offset 0.5 and a tensor scale of 1.25.
        centreOffset = (centreOffset * mass + position * pointMass) / total;
        double scale = total / mass;
        for (double& element : inertia.m) element *= scale;
        mass = total;
    }
    UpdateInverse();
}
