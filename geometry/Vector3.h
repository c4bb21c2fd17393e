// Vector3: a point, direction or velocity in space (metres, seconds).
#pragma once

#include <cmath>

// Holds three doubles and the arithmetic that the triangle tests and the angle and direction
// helpers are written in. The binary operators and static functions return a new value; the
// compound assignments, SetZero and the mutable index change the object in place. Length, Distance
// and Normalized take a square root, while Dot and LengthSquared do not.
struct Vector3 {
    double x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 UnitX() { return {1, 0, 0}; }
    static constexpr Vector3 UnitY() { return {0, 1, 0}; }
    static constexpr Vector3 UnitZ() { return {0, 0, 1}; }

    // The index must be 0, 1 or 2; it is not checked, and other values reach z.
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Exact, without tolerance. SegmentFlags depends on this to tell whether a segment end is a
    // vertex, which works because Lerp returns the vertex itself at s = 0 or 1.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(double s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
    // Division multiplies by the reciprocal, formed once.
    friend constexpr Vector3 operator/(const Vector3& v, double s) { return v * (1.0 / s); }
    Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    void SetZero() { x = y = z = 0; }

    static constexpr double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-handed: UnitX with UnitY gives UnitZ, and swapping the operands flips the sign. For
    // two edges of a triangle the length is twice its area.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static double Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    // Compare it with a squared tolerance, as OverlapTriangles does with its squared sine.
    static constexpr double LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
    static double Distance(const Vector3& a, const Vector3& b) { return Length(a - b); }

    // A length of exactly 0 gives the unit X vector; a NaN length gives NaN components.
    static Vector3 Normalized(const Vector3& v) {
        double length = Length(v);
        if (length == 0) return UnitX();
        return v * (1.0 / length);
    }

    // Componentwise; a component of a is taken only when it is strictly smaller (Min) or larger (Max).
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        // Operand order matters for NaN: the comparison is then false, so b's component is taken.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};
