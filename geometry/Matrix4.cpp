// Matrix4: construction, products and inverse of row-vector 4x4 matrices.
#include "geometry/Matrix4.h"

#include <cmath>
#include <cstring>

#include "geometry/Quaternion.h"

// The array reference makes the compiler insist on sixteen values.
Matrix4 Matrix4::Set(const double (&values)[16]) {
    Matrix4 r;
    std::memcpy(r.m, values, sizeof r.m);
    return r;
}

Matrix4 Matrix4::Set(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                     double m8, double m9, double m10, double m11, double m12, double m13, double m14,
                     double m15) {
    // The braced list binds to the array overload above, so this does not call itself.
    return Set({m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15});
}

Vector4 Matrix4::Transform(const Vector3& p, const Matrix4& t) {
    const double* m = t.m;
    // The fourth column yields w. It stays 1 for matrices made of rotation, scale and translation,
    // and becomes -z under Perspective.
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14], p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15]};
}

Vector3 Matrix4::TransformPoint(const Vector3& p, const Matrix4& t) {
    const double* m = t.m;
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

Vector3 Matrix4::TransformDirection(const Vector3& v, const Matrix4& t) {
    const double* m = t.m;
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

// Both strides are in bytes. Each point is read completely before its image is written, so input
// and output may be the same buffer if both strides are equal and at least the 32 bytes of an
// output point.
void TransformPoints(const void* input, void* output, int inStride, int outStride, int count, const Matrix4& t) {
    const char* in = static_cast<const char*>(input);
    char* out = static_cast<char*>(output);
    for (int i = 0; i < count; ++i, in += inStride, out += outStride) {
        double p[3];
        // Copying byte-wise allows strides that leave the doubles unaligned.
        std::memcpy(p, in, sizeof p);
        Vector4 h = Matrix4::Transform(Vector3(p[0], p[1], p[2]), t);
        double q[4] = {h.x, h.y, h.z, h.w};
        std::memcpy(out, q, sizeof q);
    }
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 c;
    // Row i of the product is row i of a carried through b, which is why a takes effect first on
    // row vectors.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            c.m[4 * i + j] = a.m[4 * i] * b.m[j] + a.m[4 * i + 1] * b.m[4 + j] + a.m[4 * i + 2] * b.m[8 + j] +
                             a.m[4 * i + 3] * b.m[12 + j];
    return c;
}

// Compares exactly, without tolerance: 0 equals -0, and a matrix holding a NaN differs even from
// itself.
bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

Matrix4 Matrix4::Transposed(const Matrix4& t) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[4 * i + j] = t.m[4 * j + i];
    return r;
}

namespace {
// The 2x2 minors of the upper and lower row pairs, shared by the determinant and the adjugate.
struct Minors {
    // s comes from rows 0 and 1, c from rows 2 and 3. Both number the column pairs alike: 01, 02,
    // 03, 12, 13, 23. The adjugate formulas rely on this numbering.
    double s[6], c[6];
    explicit Minors(const double* m) {
        s[0] = m[0] * m[5] - m[4] * m[1];
        s[1] = m[0] * m[6] - m[4] * m[2];
        s[2] = m[0] * m[7] - m[4] * m[3];
        s[3] = m[1] * m[6] - m[5] * m[2];
        s[4] = m[1] * m[7] - m[5] * m[3];
        s[5] = m[2] * m[7] - m[6] * m[3];
        c[5] = m[10] * m[15] - m[14] * m[11];
        c[4] = m[9] * m[15] - m[13] * m[11];
        c[3] = m[9] * m[14] - m[13] * m[10];
        c[2] = m[8] * m[15] - m[12] * m[11];
        c[1] = m[8] * m[14] - m[12] * m[10];
        c[0] = m[8] * m[13] - m[12] * m[9];
    }
    double Determinant() const {
        // Each upper minor meets the lower minor of the two other columns, so the indices add up
        // to 5. For Scale(2, 3, 4) only s[0] * c[5] = 6 * 4 = 24 remains.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
}  // namespace

double Matrix4::Determinant(const Matrix4& t) { return Minors(t.m).Determinant(); }

Matrix4 Matrix4::Inverse(const Matrix4& t) {
    const double* m = t.m;
    Minors k(m);
    double det = k.Determinant();
    // The determinant is tested before the division below. Scale with a zero factor is such a case
    // and comes back as the identity.
    if (det == 0) return Identity();
    const double* s = k.s;
    const double* c = k.c;
    double d = 1.0 / det;
    Matrix4 r;
    // In each row of the result the first two entries use the lower minors c and the last two the
    // upper minors s, because the cofactor leaves out a row of the opposite pair. For Scale(2, 3,
    // 4) this entry is 3 * 4 / 24 = 0.5.
    r.m[0] = (m[5] * c[5] - m[6] * c[4] + m[7] * c[3]) * d;
    r.m[1] = (-m[1] * c[5] + m[2] * c[4] - m[3] * c[3]) * d;
    r.m[2] = (m[13] * s[5] - m[14] * s[4] + m[15] * s[3]) * d;
    r.m[3] = (-m[9] * s[5] + m[10] * s[4] - m[11] * s[3]) * d;
    r.m[4] = (-m[4] * c[5] + m[6] * c[2] - m[7] * c[1]) * d;
    r.m[5] = (m[0] * c[5] - m[2] * c[2] + m[3] * c[1]) * d;
    r.m[6] = (-m[12] * s[5] + m[14] * s[2] - m[15] * s[1]) * d;
    r.m[7] = (m[8] * s[5] - m[10] * s[2] + m[11] * s[1]) * d;
    r.m[8] = (m[4] * c[4] - m[5] * c[2] + m[7] * c[0]) * d;
    r.m[9] = (-m[0] * c[4] + m[1] * c[2] - m[3] * c[0]) * d;
    r.m[10] = (m[12] * s[4] - m[13] * s[2] + m[15] * s[0]) * d;
    r.m[11] = (-m[8] * s[4] + m[9] * s[2] - m[11] * s[0]) * d;
    r.m[12] = (-m[4] * c[3] + m[5] * c[1] - m[6] * c[0]) * d;
    r.m[13] = (m[0] * c[3] - m[1] * c[1] + m[2] * c[0]) * d;
    r.m[14] = (-m[12] * s[3] + m[13] * s[1] - m[14] * s[0]) * d;
    r.m[15] = (m[8] * s[3] - m[9] * s[1] + m[10] * s[0]) * d;
    return r;
}

Matrix4 Matrix4::FromRotation(const Matrix3& r, double tx, double ty, double tz) {
    // Row vectors meet r from the left, so points are turned by the transpose of r. The last
    // column 0, 0, 0, 1 keeps w at 1.
    return Set(r.m[0], r.m[1], r.m[2], 0, r.m[3], r.m[4], r.m[5], 0, r.m[6], r.m[7], r.m[8], 0, tx, ty, tz, 1);
}

Matrix4 Matrix4::FromQuaternion(const Quaternion& q) { return FromRotation(Quaternion::ToMatrix3(q), 0, 0, 0); }

Matrix4 Matrix4::Translation(double tx, double ty, double tz) {
    Matrix4 r;
    r.m[12] = tx;
    r.m[13] = ty;
    r.m[14] = tz;
    return r;
}

Matrix4 Matrix4::Scale(double sx, double sy, double sz) {
    Matrix4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// Positive angles turn y towards z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
Matrix4 Matrix4::RotationX(double angle) {
    Matrix4 r;
    double c = std::cos(angle), s = std::sin(angle);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 Matrix4::RotationY(double angle) {
    Matrix4 r;
    double c = std::cos(angle), s = std::sin(angle);
    // Positive angles turn z towards x, so the minus sign sits above the diagonal here, unlike in
    // RotationX and RotationZ.
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// Turns x towards y. The 3x3 block has the same numbers as Matrix3::RotationAboutZ, but that one
// multiplies column vectors and so turns the other way.
Matrix4 Matrix4::RotationZ(double angle) {
    Matrix4 r;
    double c = std::cos(angle), s = std::sin(angle);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Matrix4 Matrix4::FromLookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // z points from the target back to the eye, which puts the target on the negative z axis of
    // the view.
    Vector3 z = Vector3::Normalized(eye - target);
    Vector3 x = Vector3::Normalized(Vector3::Cross(up, z));
    // Needs no normalising, as z and x are perpendicular unit vectors.
    Vector3 y = Vector3::Cross(z, x);
    // The axes are columns, so a point is projected onto each, and the last row moves the eye to
    // the origin. With the eye at (0, 0, 5), the target at the origin and up (0, 1, 0), the target
    // maps to (0, 0, -5).
    return Set(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Vector3::Dot(x, eye),
               -Vector3::Dot(y, eye), -Vector3::Dot(z, eye), 1);
}

// near and far are positive distances and must differ; aspect must not be 0.
Matrix4 Matrix4::Perspective(double fov, double aspect, double near, double far) {
    double f = 1.0 / std::tan(fov / 2);
    // With near = 1 and far = 3, q is 1.5: z = -1 gives depth 0 / 1 = 0, and z = -3 gives (4.5 -
    // 1.5) / 3 = 1.
    double q = far / (far - near);
    Matrix4 r = Set(f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, -q, -1, 0, 0, -q * near, 0);
    return r;
}

Matrix4 Matrix4::LookAt(const Vector3& direction, const Vector3& up) {
    Matrix4 r;
    double lengthSquared = Vector3::LengthSquared(direction);
    // The negated test also sends a NaN length to the identity.
    if (!(lengthSquared > 0)) return r;
    Vector3 d = direction * (1.0 / std::sqrt(lengthSquared));
    Vector3 u = up - d * Vector3::Dot(d, up);
    double upSquared = Vector3::LengthSquared(u);
    // Reached when up is zero or parallel to the direction, where no second axis can be derived.
    if (!(upSquared > 0)) return r;
    u = u * (1.0 / std::sqrt(upSquared));
    Vector3 w = Vector3::Cross(d, u);
    // The axes fill columns, so transforming a point takes its dot product with each, and the
    // direction itself maps onto +x.
    r.m[0] = d.x;
    r.m[4] = d.y;
    r.m[8] = d.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = w.x;
    r.m[6] = w.y;
    r.m[10] = w.z;
    return r;
}
