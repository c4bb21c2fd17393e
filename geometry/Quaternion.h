// Quaternion: an orientation (x, y, z, w), w last; Hamilton products, Euler angles about the fixed axes.
#pragma once

#include "geometry/Matrix3.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

// q rotates v as q (v, 0) q*. Euler angles (ax, ay, az) are rotations about the fixed x, y and z axes in
// that order: q = qz qy qx, R = Rz Ry Rx. Angles are radians.
struct Quaternion {
    double x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}

    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    // this := this (x) b
    Quaternion& Multiply(const Quaternion& b);

    static constexpr Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr double Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // A length of exactly 0 gives the identity.
    static Quaternion Normalize(const Quaternion& q);
    // dq/dt = 1/2 (omega, 0) q for an angular velocity in world axes.
    static Quaternion Derivative(const Vector3& omega, const Quaternion& q);
    // The axis need not be unit; a zero axis gives the identity, a NaN axis NaN.
    static Quaternion FromAxisAngle(double ax, double ay, double az, double angle);
    static Quaternion FromAxisAngle(const Vector3& axis, double angle) {
        return FromAxisAngle(axis.x, axis.y, axis.z, angle);
    }
    static Quaternion FromEulerAngles(double ax, double ay, double az);
    static Quaternion FromEuler(const Vector3& angles) { return FromEulerAngles(angles.x, angles.y, angles.z); }
    static Vector3 ToEuler(const Quaternion& q);
    // The column-vector rotation matrix of q (q taken unnormalised).
    static Matrix3 ToMatrix3(const Quaternion& q);
    // Reads the 3x3 block rows of m as the rows of the column-vector rotation; not renormalised. The
    // branch follows the largest of the trace and the diagonal elements.
    static Quaternion FromMatrix4(const Matrix4& m);
    static Quaternion FromMatrix3(const Matrix3& r) { return FromMatrix4(Matrix4::FromRotation(r, 0, 0, 0)); }
    // Along the shorter arc; t = 0 gives a.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, double t);
    // The vector rotated by q (the column-vector matrix applied).
    static Vector3 Rotate(const Quaternion& q, const Vector3& v) { return Matrix3::Transform(ToMatrix3(q), v); }
};
