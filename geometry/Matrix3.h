// Matrix3: a 3x3 matrix stored by rows that multiplies column vectors (x' = m0 x + m1 y + m2 z).
#pragma once

#include "geometry/Vector3.h"

struct Matrix3 {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr Matrix3() = default;
    constexpr Matrix3(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                      double m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

    double& operator[](int i) { return m[i]; }
    double operator[](int i) const { return m[i]; }

    static constexpr Matrix3 Identity() { return {}; }
    static Matrix3 Zero() { return {0, 0, 0, 0, 0, 0, 0, 0, 0}; }

    // R v
    static Vector3 Transform(const Matrix3& r, const Vector3& v) {
        return {r.m[0] * v.x + r.m[1] * v.y + r.m[2] * v.z, r.m[3] * v.x + r.m[4] * v.y + r.m[5] * v.z,
                r.m[6] * v.x + r.m[7] * v.y + r.m[8] * v.z};
    }
    // R^T v
    static Vector3 TransformTransposed(const Matrix3& r, const Vector3& v) {
        return {r.m[0] * v.x + r.m[3] * v.y + r.m[6] * v.z, r.m[1] * v.x + r.m[4] * v.y + r.m[7] * v.z,
                r.m[2] * v.x + r.m[5] * v.y + r.m[8] * v.z};
    }
    // The ordinary product: (A B) v applies B first.
    friend Matrix3 operator*(const Matrix3& a, const Matrix3& b);
    Matrix3& operator+=(const Matrix3& b) {
        for (int i = 0; i < 9; ++i) m[i] += b.m[i];
        return *this;
    }
    friend bool operator==(const Matrix3& a, const Matrix3& b) {
        for (int i = 0; i < 9; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }

    static Matrix3 Transposed(const Matrix3& r);
    static double Determinant(const Matrix3& r);
    // The adjugate over the determinant; a determinant of exactly 0 gives the identity.
    static Matrix3 Inverse(const Matrix3& r);
    // The rotation about z by `angle`, rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    static Matrix3 RotationAboutZ(double angle);
    // The rotation with columns a/|a|, the part of b perpendicular to a normalised, and their cross
    // product: it turns x onto a and y into the plane of a and b. The identity when a is zero or b is
    // parallel to it.
    static Matrix3 FrameFromAxes(const Vector3& a, const Vector3& b);
};

// The rotation about z stored row-major as the rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
inline Matrix3 RotationAboutZ(double angle) { return Matrix3::RotationAboutZ(angle); }

// The frame whose first axis is a and whose second lies in the plane of a and b (see Matrix3).
inline Matrix3 FrameFromAxes(const Vector3& a, const Vector3& b) {
    return Matrix3::FrameFromAxes(a, b);
}
inline Matrix3 FrameFromAxes(double ax, double ay, double az, double bx, double by, double bz) {
    return Matrix3::FrameFromAxes(Vector3(ax, ay, az), Vector3(bx, by, bz));
}
