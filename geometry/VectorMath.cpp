// Scalar and 3D helpers of the geometry.
#include "geometry/VectorMath.h"

#include <cmath>

// Rounds angles and points to a step, wraps angles, and builds bases and limited directions, with
// no state between calls. The snapping functions share one rule, the floor of the value plus half
// a step, so halves go up: with a step of 15, 22.5 becomes 30 and -7.5 becomes 0. The direction
// snaps apply it to the angles of the offset from a reference point and keep its length.
double SnapToStep(double a, double s) {
    if (s == 0) return a;
    return std::floor((a + s / 2) / s) * s;
}

Vector3 SnapToStep(const Vector3& angles, double s) {
    return {SnapToStep(angles.x, s), SnapToStep(angles.y, s), SnapToStep(angles.z, s)};
}

// fmod keeps the sign of a and leaves less than one full turn, so a single correction suffices:
// 3.5 pi leaves 1.5 pi and returns -0.5 pi. Both pi and -pi can be returned.
double WrapAngle(double a) {
    double r = std::fmod(a, 2 * kPi);
    if (r > kPi) return r - 2 * kPi;
    if (r < -kPi) return r + 2 * kPi;
    return r;
}

// Compares signed values, so callers wanting the dominant axis pass magnitudes. On a tie the lower
// index wins.
int MaxComponentIndex(const Vector3& v) {
    int i = v.y > v.x ? 1 : 0;
    return v.z > v[i] ? 2 : i;
}

// For a unit n, t2 is n x t1 and the three are orthonormal: n = (0, 0, 1) gives (0, -1, 0) and (1,
// 0, 0). The branch keeps s at 0.5 or more, away from a division by nearly 0.
void PerpendicularBasis(const Vector3& n, Vector3* t1, Vector3* t2) {
    Vector3 a, b;
    if (std::fabs(n.z) > 1 / std::sqrt(2.0)) {
        double s = n.y * n.y + n.z * n.z;
        double k = 1 / std::sqrt(s);
        a = {0, -n.z * k, n.y * k};
        b = {s * k, -n.x * n.y * k, -n.x * n.z * k};
    } else {
        double s = n.x * n.x + n.y * n.y;
        if (s <= 0) {
            a = {1, 0, 0};
            b = n.z >= 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
        } else {
            double k = 1 / std::sqrt(s);
            a = {-n.y * k, n.x * k, 0};
            b = {-n.x * n.z * k, -n.y * n.z * k, s * k};
        }
    }
    if (t1) *t1 = a;
    if (t2) *t2 = b;
}

Vector3 ClampToFrictionCone(const Vector3& v, const Vector3& d, const Vector3& axis, double mu) {
    Vector3 e = Vector3::Normalized(axis);
    Vector3 t1 = Vector3::Normalized(Vector3::Cross(v, e));
    // t2 points along the part of v perpendicular to the axis, so a / b below is the tangent of
    // v's angle to it.
    Vector3 t2 = Vector3::Cross(e, t1);
    Vector3 fallback = d;
    if (Vector3::Dot(d, v) < 0) fallback = e * (2 * Vector3::Dot(e, d)) - d;
    double a = Vector3::Dot(t2, v), b = Vector3::Dot(e, v);
    if (b == 0 || std::fabs(a / b) > mu) {
        double a2 = Vector3::Dot(t2, fallback), b2 = Vector3::Dot(e, fallback);
        if (b2 == 0 || std::fabs(a2 / b2) > mu) {
            a = a2;
            b = b2;
        }
        // Keeps the sign of a and brings the ratio to mu: a = 3, b = 2, mu = 0.5 gives a = 1.
        a = a * b < 0 ? -b * mu : b * mu;
    }
    return Vector3::Normalized(t2 * a + e * b);
}

// A step that is 0, negative or NaN returns p unchanged.
Vector2 SnapDirection2D(const Vector2& reference, const Vector2& p, double s) {
    if (!(s > 0)) return p;
    Vector2 d = p - reference;
    Vector2 u = Vector2::Normalized(d);
    double h = std::floor((s / 2 + std::atan2(u.y, u.x)) / s) * s;
    return reference + Vector2::Normalized(Vector2(std::cos(h), std::sin(h))) * Vector2::Length(d);
}

Vector3 SnapDirection3D(const Vector3& reference, const Vector3& p, double s) {
    if (!(s > 0)) return p;
    Vector3 d = p - reference;
    Vector3 u = Vector3::Normalized(d);
    double heading = std::atan2(u.y, u.x);
    // Measured from the xy plane and snapped apart from the heading.
    double elevation = std::atan2(u.z, std::sqrt(u.x * u.x + u.y * u.y));
    double h = std::floor((heading + s / 2) * (1 / s)) * s;
    double e = std::floor((elevation + s / 2) * (1 / s)) * s;
    Vector3 dir(std::cos(h) * std::cos(e), std::sin(h) * std::cos(e), std::sin(e));
    return reference + Vector3::Normalized(dir) * Vector3::Length(d);
}
