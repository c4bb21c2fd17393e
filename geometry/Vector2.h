// Vector2: a point or direction in the plane (the top view of the ground).
#pragma once

#include <cmath>

struct Vector2 {
    double x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

    static constexpr Vector2 UnitX() { return {1, 0}; }

    friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& v, double s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(double s, const Vector2& v) { return {v.x * s, v.y * s}; }
    Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    static constexpr double Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // The z component of the 3D cross product: positive when b lies counter-clockwise of a.
    static constexpr double Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
    static double Length(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
    static double Distance(const Vector2& a, const Vector2& b) { return Length(a - b); }
    // The counter-clockwise normal: the left of a heading.
    static constexpr Vector2 Left(const Vector2& v) { return {-v.y, v.x}; }

    // A length of exactly 0 gives the unit X vector.
    static Vector2 Normalized(const Vector2& v) {
        double length = Length(v);
        if (length == 0) return UnitX();
        return {v.x / length, v.y / length};
    }
};
