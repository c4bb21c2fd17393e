// Matrix3: products, transpose and inverse of 3x3 column-vector matrices.
#include "geometry/Matrix3.h"

#include <cmath>

// The product is built in a separate matrix, so assigning it to one of its own operands is fine.
Matrix3 operator*(const Matrix3& a, const Matrix3& b) {
    Matrix3 c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c.m[3 * i + j] = a.m[3 * i] * b.m[j] + a.m[3 * i + 1] * b.m[3 + j] + a.m[3 * i + 2] * b.m[6 + j];
    return c;
}

Matrix3 Matrix3::Transposed(const Matrix3& r) {
    return {r.m[0], r.m[3], r.m[6], r.m[1], r.m[4], r.m[7], r.m[2], r.m[5], r.m[8]};
}

double Matrix3::Determinant(const Matrix3& r) {
    const double* m = r.m;
    return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[2] * m[4] * m[6] -
           m[1] * m[3] * m[8] - m[0] * m[5] * m[7];
}

Matrix3 Matrix3::Inverse(const Matrix3& r) {
    double det = Determinant(r);
    if (det == 0) return Identity();
    const double* m = r.m;
    double s = 1.0 / det;
    // The cofactors appear transposed, as the adjugate requires: the second entry belongs to row
    // 1, column 0 of the cofactor matrix.
    return {(m[4] * m[8] - m[5] * m[7]) * s, (m[2] * m[7] - m[1] * m[8]) * s, (m[1] * m[5] - m[2] * m[4]) * s,
            (m[5] * m[6] - m[3] * m[8]) * s, (m[0] * m[8] - m[2] * m[6]) * s, (m[2] * m[3] - m[0] * m[5]) * s,
            (m[3] * m[7] - m[4] * m[6]) * s, (m[1] * m[6] - m[0] * m[7]) * s, (m[0] * m[4] - m[1] * m[3]) * s};
}

// Applied through Transform to column vectors, a positive angle turns y towards x: at 90 degrees
// (1, 0, 0) becomes (0, -1, 0).
Matrix3 Matrix3::RotationAboutZ(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

Matrix3 Matrix3::FrameFromAxes(const Vector3& a, const Vector3& b) {
    double aSquared = Vector3::LengthSquared(a);
    // Written as a negation so that a NaN length also takes the identity.
    if (!(aSquared > 0)) return Identity();
    Vector3 x = a * (1.0 / std::sqrt(aSquared));
    // Removes the part of b along x: a = (2, 0, 0) and b = (3, 4, 0) leave (0, 4, 0).
    Vector3 y = b - x * Vector3::Dot(x, b);
    double ySquared = Vector3::LengthSquared(y);
    if (!(ySquared > 0)) return Identity();
    y = y * (1.0 / std::sqrt(ySquared));
    Vector3 z = Vector3::Cross(x, y);
    // The axes become columns, so each stored row takes one component of all three.
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}
