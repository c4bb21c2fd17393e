// Quaternion: products, Euler angles, matrices and spherical interpolation.
#include "geometry/Quaternion.h"

#include <algorithm>
#include <cmath>

// The order matters: under q v q*, a * b turns by b first and then by a. For a = (1, 0, 0, 0) and
// b = (0, 1, 0, 0) z comes out as 1, with the factors swapped as -1.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The product is finished before the assignment, so b may be this same object.
Quaternion& Quaternion::Multiply(const Quaternion& b) { return *this = *this * b; }

Quaternion Quaternion::Normalize(const Quaternion& q) {
    double length = std::sqrt(Dot(q, q));
    // Guards the divisions below; a NaN length passes the test and makes the result NaN.
    if (length == 0) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Derivative(const Vector3& omega, const Quaternion& q) {
    // omega stands on the left because it is in world axes. The result is a rate, not a unit
    // quaternion: for the identity and omega (0, 0, 2) it is (0, 0, 1, 0).
    Quaternion d = Quaternion(omega.x, omega.y, omega.z, 0) * q;
    return {d.x * 0.5, d.y * 0.5, d.z * 0.5, d.w * 0.5};
}

Quaternion Quaternion::FromAxisAngle(double ax, double ay, double az, double angle) {
    double lengthSquared = ax * ax + ay * ay + az * az;
    if (lengthSquared <= 0) return {};
    // Dividing by the axis length here makes the vector part unit axis times sin(angle / 2): axis
    // (0, 0, 2) and a half turn give s = 1/2 and z = 1.
    double s = std::sin(angle / 2) / std::sqrt(lengthSquared);
    return {ax * s, ay * s, az * s, std::cos(angle / 2)};
}

Quaternion Quaternion::FromEulerAngles(double ax, double ay, double az) {
    double ca = std::cos(ax / 2), sa = std::sin(ax / 2);
    double cb = std::cos(ay / 2), sb = std::sin(ay / 2);
    double cc = std::cos(az / 2), sc = std::sin(az / 2);
    // The product qz qy qx written out; its factors are unit, so normalising removes only
    // rounding.
    return Normalize({sa * cb * cc - ca * sb * sc, ca * sb * cc + sa * cb * sc, ca * cb * sc - sa * sb * cc,
                      ca * cb * cc + sa * sb * sc});
}

Vector3 Quaternion::ToEuler(const Quaternion& q) {
    Matrix3 r = ToMatrix3(q);
    // m[6] is -sin(ay). The min keeps rounding above 1 from making the root NaN, and c >= 0
    // confines ay to -pi/2 .. pi/2.
    double c = std::sqrt(1 - std::min(r.m[6] * r.m[6], 1.0));
    double ay = std::atan2(-r.m[6], c);
    // With ay at a quarter turn, x and z turn about the same line, so az is set to 0 and ax takes
    // the whole turn.
    if (c == 0) return {std::atan2(2 * (q.w * q.x - q.y * q.z), 1 - 2 * (q.x * q.x + q.z * q.z)), ay, 0};
    return {std::atan2(r.m[7] / c, r.m[8] / c), ay, std::atan2(r.m[3] / c, r.m[0] / c)};
}

Matrix3 Quaternion::ToMatrix3(const Quaternion& q) {
    double x = q.x, y = q.y, z = q.z, w = q.w;
    return {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (w * y + x * z),
            2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
            2 * (x * z - w * y),     2 * (w * x + y * z),     1 - 2 * (x * x + y * y)};
}

Quaternion Quaternion::FromMatrix4(const Matrix4& t) {
    const double* m = t.m;
    double trace = m[0] + m[5] + m[10];
    if (trace >= 0) {
        // For a rotation trace + 1 is 4 w w, so s is 2|w| and at least 1 here. The identity has
        // trace 3, s = 2 and w = 1.
        double s = std::sqrt(trace + 1);
        return {(m[9] - m[6]) / (2 * s), (m[2] - m[8]) / (2 * s), (m[4] - m[1]) / (2 * s), s / 2};
    }
    if (m[0] > m[5] && m[0] > m[10]) {
        // Here s is 2|x|: a half turn about x has the diagonal 1, -1, -1, which gives s = 2 and x
        // = 1.
        double s = std::sqrt(m[0] - (m[5] + m[10]) + 1);
        return {s / 2, (m[4] + m[1]) / (2 * s), (m[8] + m[2]) / (2 * s), (m[9] - m[6]) / (2 * s)};
    }
    // A tie between the first two diagonal elements (a half turn about a horizontal diagonal, say) takes
    // this branch: falling through to the last one would divide by its zero pivot.
    if (m[5] >= m[0] && m[5] > m[10]) {
        double s = std::sqrt(m[5] - (m[0] + m[10]) + 1);
        return {(m[4] + m[1]) / (2 * s), s / 2, (m[9] + m[6]) / (2 * s), (m[2] - m[8]) / (2 * s)};
    }
    double s = std::sqrt(m[10] - (m[0] + m[5]) + 1);
    return {(m[8] + m[2]) / (2 * s), (m[9] + m[6]) / (2 * s), s / 2, (m[4] - m[1]) / (2 * s)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, double t) {
    double d = Dot(a, b);
    Quaternion target = b;
    // b and -b are the same rotation; flipping the sign picks the arc of at most a quarter turn
    // between the quaternions.
    if (d < 0) {
        d = -d;
        target = {-b.x, -b.y, -b.z, -b.w};
    }
    // Rounding can push d above 1, where acos gives NaN; the negated test also turns a NaN into 1.
    if (!(d < 1)) d = 1;
    double theta = std::acos(d);
    double s = std::sin(theta);
    // Nearly equal orientations would divide by almost 0, so a is returned whatever t is.
    if (s < 1e-6) return a;
    double wa = std::sin((1 - t) * theta), wb = std::sin(t * theta);
    double k = 1.0 / s;
    return {(wa * a.x + wb * target.x) * k, (wa * a.y + wb * target.y) * k, (wa * a.z + wb * target.z) * k,
            (wa * a.w + wb * target.w) * k};
}
