// Matrix4: a 4x4 matrix that multiplies row vectors (x' = x m0 + y m4 + z m8 + m12, translation in m12-m14).
#pragma once

#include "geometry/Matrix3.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

struct Quaternion;

// The product A B applies A first, then B, so a model chain reads local * rotation * translation.
// Its 3x3 block holds the transpose of the equivalent column-vector Matrix3.
struct Matrix4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4() = default;

    double& operator[](int i) { return m[i]; }
    double operator[](int i) const { return m[i]; }

    static constexpr Matrix4 Identity() { return {}; }
    // The sixteen values in storage order.
    static Matrix4 Set(const double (&values)[16]);
    static Matrix4 Set(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                       double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                       double m15);

    // The homogeneous image (x', y', z', w') of the point.
    static Vector4 Transform(const Vector3& p, const Matrix4& t);
    // The x, y, z of Transform, without the divide by w.
    static Vector3 TransformPoint(const Vector3& p, const Matrix4& t);
    // Rotation and scale only: no translation, no w.
    static Vector3 TransformDirection(const Vector3& v, const Matrix4& t);

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    friend bool operator==(const Matrix4& a, const Matrix4& b);

    static Matrix4 Transposed(const Matrix4& t);
    static double Determinant(const Matrix4& t);
    // The adjugate over the determinant; a determinant of exactly 0 gives the identity.
    static Matrix4 Inverse(const Matrix4& t);

    // Copies the rows of r into the 3x3 block without transposing; see the header comment.
    static Matrix4 FromRotation(const Matrix3& r, double tx, double ty, double tz);
    // FromRotation(ToMatrix3(q)): rotates points by the inverse of q (transpose it for the forward one).
    static Matrix4 FromQuaternion(const Quaternion& q);
    static Matrix4 Translation(double tx, double ty, double tz);
    static Matrix4 Translation(const Vector3& t) { return Translation(t.x, t.y, t.z); }
    static Matrix4 TranslationV(const Vector3& t) { return Translation(t.x, t.y, t.z); }
    static Matrix4 Scale(double sx, double sy, double sz);
    static Matrix4 Scale(const Vector3& s) { return Scale(s.x, s.y, s.z); }
    static Matrix4 ScaleV(const Vector3& s) { return Scale(s.x, s.y, s.z); }
    static Matrix4 RotationX(double angle);
    static Matrix4 RotationY(double angle);
    static Matrix4 RotationZ(double angle);

    // The right-handed view matrix; the camera looks along its -z axis.
    static Matrix4 FromLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    // The right-handed projection with depth 0 at -near and 1 at -far (vertical field of view in radians).
    static Matrix4 Perspective(double fov, double aspect, double near, double far);
    // A rotation-only frame whose columns are the direction, the part of `up` perpendicular to it and
    // their cross product; the identity when either is degenerate.
    static Matrix4 LookAt(const Vector3& direction, const Vector3& up);
    static Matrix4 LookAt(double dx, double dy, double dz, double ux, double uy, double uz) {
        return LookAt(Vector3(dx, dy, dz), Vector3(ux, uy, uz));
    }
};

// Transforms `count` points of three doubles (read every `inStride` bytes) into homogeneous points of
// four doubles (written every `outStride` bytes).
void TransformPoints(const void* input, void* output, int inStride, int outStride, int count, const Matrix4& t);
