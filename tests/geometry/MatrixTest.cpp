// Matrix3 and Matrix4: the column- and row-vector conventions, products, determinants, inverses, and the
// camera and frame constructors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/Matrix3.h"
#include "geometry/Matrix4.h"
#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Taking the arrays by reference keeps their length in the type, so arrays of different lengths do
// not compile. A tolerance of 0 demands equal values.
template <int N>
void ExpectElementsNear(const double (&actual)[N], const double (&expected)[N], double tolerance) {
    for (int i = 0; i < N; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Laplace expansion along the first row of an n x n row-major matrix: slow, obviously right.
double CofactorDeterminant(const std::vector<double>& a, int n) {
    if (n == 1) return a[0];
    double sum = 0;
    for (int column = 0; column < n; ++column) {
        // The minor leaves out row 0 and the current column. Its elements are pushed in row order,
        // so the recursive call can index them as an (n - 1) x (n - 1) matrix.
        std::vector<double> minor;
        for (int i = 1; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (j != column) minor.push_back(a[n * i + j]);
        // The cofactor signs alternate along the first row, starting with plus.
        double sign = column % 2 == 0 ? 1 : -1;
        sum += sign * a[column] * CofactorDeterminant(minor, n - 1);
    }
    return sum;
}

// Column-vector rotations about the axes, written out from cos and sin.
Matrix3 Rx(double a) {
    // Column 1 is (0, cos, sin), so a quarter turn takes y to z.
    return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)};
}
Matrix3 Ry(double a) {
    // The minus sign is at the bottom left here, unlike in the other two: column 2 is (sin, 0,
    // cos), so a quarter turn takes z to x.
    return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)};
}
Matrix3 Rz(double a) {
    // Column 0 is (cos, sin, 0), so a quarter turn takes x to y.
    return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
}

// The 3x3 block of a row-vector matrix, read row by row.
Matrix3 Block(const Matrix4& t) {
    // Skips indices 3, 7 and 11 and the last row. For a rotation, this block is the transpose of
    // the matrix that turns column vectors the same way.
    return {t.m[0], t.m[1], t.m[2], t.m[4], t.m[5], t.m[6], t.m[8], t.m[9], t.m[10]};
}

void ExpectOrthonormalRotation(const Matrix3& r, double tolerance) {
    Matrix3 product = r * Matrix3::Transposed(r);
    ExpectElementsNear(product.m, Matrix3::Identity().m, tolerance);
    EXPECT_NEAR(Matrix3::Determinant(r), 1, tolerance);
}

// GoogleTest builds a new fixture object for each test, so the generator starts from the same seed
// each time and a test's numbers do not depend on which tests ran before.
class RandomMatrices : public ::testing::Test {
protected:
    std::mt19937 rng{20240601};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    Vector3 RandomVector(double scale) {
        // A braced list is evaluated from left to right, so x, y and z are drawn in that order.
        return {Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale)};
    }
    // A random matrix with a dominant diagonal of random sign: far from singular.
    Matrix3 WellConditioned3() {
        Matrix3 r;
        for (int i = 0; i < 9; ++i) r.m[i] = Uniform(-1, 1);
        // Indices 0, 4 and 8 are the diagonal. Its entries end up at least 3 in size, while the
        // other two in a row add up to at most 2, so the matrix is strictly diagonally dominant
        // and cannot be singular.
        for (int i = 0; i < 3; ++i) r.m[4 * i] += Uniform(0, 1) < 0.5 ? -4 : 4;
        return r;
    }
    Matrix4 WellConditioned4() {
        Matrix4 t;
        for (int i = 0; i < 16; ++i) t.m[i] = Uniform(-1, 1);
        // Indices 0, 5, 10 and 15 are the diagonal, at least 4 in size against at most 3 for the
        // rest of the row.
        for (int i = 0; i < 4; ++i) t.m[5 * i] += Uniform(0, 1) < 0.5 ? -5 : 5;
        return t;
    }
    Matrix3 RandomRotation() {
        // Acts on column vectors from right to left: first about x, then y, then z.
        return Rz(Uniform(-kPi, kPi)) * Ry(Uniform(-kPi, kPi)) * Rx(Uniform(-kPi, kPi));
    }
};

// ---- Matrix3

TEST(Matrix3Convention, TransformMultipliesAColumnVectorByTheRows) {
    Matrix3 r(1, 2, 3, 4, 5, 6, 7, 8, 10);
    // The first row gives 1 * 1 - 2 * 1 + 3 * 2 = 5. The transposed form uses the first column (1,
    // 4, 7) instead: 1 - 4 + 14 = 11.
    EXPECT_EQ(Matrix3::Transform(r, Vector3(1, -1, 2)), Vector3(5, 11, 19));
    EXPECT_EQ(Matrix3::TransformTransposed(r, Vector3(1, -1, 2)), Vector3(11, 13, 17));
}

TEST(Matrix3Convention, DefaultAndIdentityLeaveVectorsUnchanged) {
    Vector3 v(3, -7, 0.5);
    EXPECT_EQ(Matrix3::Transform(Matrix3(), v), v);
    EXPECT_EQ(Matrix3::Transform(Matrix3::Identity(), v), v);
    EXPECT_EQ(Matrix3::Transform(Matrix3::Zero(), v), Vector3(0, 0, 0));
}

TEST(Matrix3Convention, ElementsAreStoredByRows) {
    Matrix3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], i + 1);
    Matrix3 t = Matrix3::Transposed(r);
    double expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    ExpectElementsNear(t.m, expected, 0);
}

TEST(Matrix3Convention, ProductMatchesTheHandComputedOne) {
    Matrix3 a(1, 2, 0, 0, 1, 3, 2, 0, 1), b(1, 0, 1, 2, 1, 0, 0, 3, 1);
    // The first element is 1 * 1 + 2 * 2 + 0 * 0 = 5. Multiplying in the other order would give 3,
    // so the order of the factors is checked too.
    double expected[9] = {5, 2, 1, 2, 10, 3, 2, 3, 3};
    ExpectElementsNear((a * b).m, expected, 0);
}

TEST_F(RandomMatrices, Matrix3ProductAppliesTheRightFactorFirst) {
    for (int i = 0; i < 50; ++i) {
        Matrix3 a = WellConditioned3(), b = WellConditioned3();
        Vector3 v = RandomVector(2);
        ExpectVectorNear(Matrix3::Transform(a * b, v), Matrix3::Transform(a, Matrix3::Transform(b, v)),
                         1e-12);
        // TransformTransposed has to agree with transposing first, without the caller building a
        // second matrix.
        ExpectVectorNear(Matrix3::TransformTransposed(a, v), Matrix3::Transform(Matrix3::Transposed(a), v),
                         1e-14);
    }
}

TEST(Matrix3Sum, AddsElementwiseInPlace) {
    Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The second matrix holds the first one's elements in reverse, so each pair adds up to 10.
    a += Matrix3(9, 8, 7, 6, 5, 4, 3, 2, 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], 10);
}

TEST_F(RandomMatrices, Matrix3DeterminantEqualsTheCofactorExpansion) {
    for (int i = 0; i < 50; ++i) {
        Matrix3 r = WellConditioned3();
        std::vector<double> a(r.m, r.m + 9);
        EXPECT_NEAR(Matrix3::Determinant(r), CofactorDeterminant(a, 3), 1e-12);
    }
    EXPECT_EQ(Matrix3::Determinant(Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4)), 24);
    // The identity with two rows swapped has determinant -1, so a lost sign would show.
    EXPECT_EQ(Matrix3::Determinant(Matrix3(0, 1, 0, 1, 0, 0, 0, 0, 1)), -1);
}

TEST_F(RandomMatrices, Matrix3InverseTimesTheMatrixIsTheIdentity) {
    for (int i = 0; i < 100; ++i) {
        Matrix3 r = WellConditioned3();
        Matrix3 inverse = Matrix3::Inverse(r);
        ExpectElementsNear((inverse * r).m, Matrix3::Identity().m, 1e-13);
        // Both orders are checked, so an inverse that is right on one side alone to this accuracy
        // does not pass.
        ExpectElementsNear((r * inverse).m, Matrix3::Identity().m, 1e-13);
    }
}

TEST_F(RandomMatrices, Matrix3InverseOfARotationIsItsTranspose) {
    for (int i = 0; i < 20; ++i) {
        Matrix3 r = RandomRotation();
        ExpectElementsNear(Matrix3::Inverse(r).m, Matrix3::Transposed(r).m, 1e-14);
    }
}

TEST(Matrix3Inverse, ASingularMatrixGivesTheIdentity) {
    // Exactly singular in floating point: the third row is the sum of the first two.
    Matrix3 singular(1, 2, 3, 4, 5, 6, 5, 7, 9);
    // The fallback is tied to a determinant of exactly 0. This assertion shows that no rounding is
    // left over for these elements; otherwise the next expectation would not test the singular
    // case.
    ASSERT_EQ(Matrix3::Determinant(singular), 0);
    EXPECT_EQ(Matrix3::Inverse(singular), Matrix3::Identity());
    EXPECT_EQ(Matrix3::Inverse(Matrix3::Zero()), Matrix3::Identity());
}

TEST(Matrix3RotationAboutZ, StoresCosSinRowsAndMatchesTheRowVectorRotationBlock) {
    double a = 0.7;
    Matrix3 r = RotationAboutZ(a);
    double expected[9] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
    ExpectElementsNear(r.m, expected, 0);
    // The free function and the static member have to agree element by element.
    ExpectElementsNear(Matrix3::RotationAboutZ(a).m, expected, 0);
    ExpectElementsNear(r.m, Block(Matrix4::RotationZ(a)).m, 0);
    // As a column-vector matrix it is the rotation by -a, so RotationAboutZ(-phi) turns by +phi.
    ExpectVectorNear(Matrix3::Transform(RotationAboutZ(-kPi / 2), Vector3(1, 0, 0)), {0, 1, 0}, 1e-15);
}

// columns holds the nine elements in storage order, row by row; the axes of the frame have to be
// read down its columns.
struct FrameCase {
    Vector3 a, b;
    double columns[9];
};
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << "a (" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") b (" << c.b.x << ", " << c.b.y
               << ", " << c.b.z << ")";
}
// The table has two regular frames and three degenerate ones: b parallel to a, a zero and b zero.
// The second regular one gives the identity as a true result, because b without its part along x
// is (0, 2, 0).
class Matrix3FrameFromAxesTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Matrix3FrameFromAxesTable, HasTheGivenColumnsOrTheIdentityWhenDegenerate) {
    const FrameCase& c = GetParam();
    ExpectElementsNear(FrameFromAxes(c.a, c.b).m, c.columns, 1e-15);
    ExpectElementsNear(Matrix3::FrameFromAxes(c.a, c.b).m, c.columns, 1e-15);
    ExpectElementsNear(FrameFromAxes(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z).m, c.columns, 1e-15);
}
INSTANTIATE_TEST_SUITE_P(Cases, Matrix3FrameFromAxesTable,
                         ::testing::Values(
                             // Columns (0, 0, 1), (1, 0, 0), (0, 1, 0), stored by rows.
                             FrameCase{{0, 0, 2}, {1, 0, 1}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
                             FrameCase{{3, 0, 0}, {5, 2, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                             FrameCase{{0, 0, 2}, {0, 0, -5}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                             FrameCase{{0, 0, 0}, {0, 1, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                             FrameCase{{1, 2, 3}, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}}));

TEST_F(RandomMatrices, FrameFromAxesTurnsXOntoAAndYIntoThePlaneOfB) {
    for (int i = 0; i < 100; ++i) {
        Vector3 a = RandomVector(3), b = RandomVector(3);
        Matrix3 f = FrameFromAxes(a, b);
        ExpectOrthonormalRotation(f, 1e-13);
        // Transforming unit x and unit y reads off the first two columns of the frame.
        Vector3 x = Matrix3::Transform(f, Vector3::UnitX());
        Vector3 y = Matrix3::Transform(f, Vector3::UnitY());
        ExpectVectorNear(x, Vector3::Normalized(a), 1e-14);
        // x has length 1, so subtracting x times the dot product removes exactly b's part along a.
        // What remains, normalized, must be the y axis.
        Vector3 bPerpendicular = b - x * Vector3::Dot(x, b);
        ExpectVectorNear(y, Vector3::Normalized(bPerpendicular), 1e-12);
    }
}

// ---- Matrix4

TEST(Matrix4Set, KeepsTheStorageOrder) {
    Matrix4 t = Matrix4::Set(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t[i], i);
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = 2 * i;
    Matrix4 u = Matrix4::Set(values);
    ExpectElementsNear(u.m, values, 0);
    EXPECT_EQ(Matrix4(), Matrix4::Identity());
}

TEST(Matrix4Convention, TransformMultipliesARowVectorWithTranslationInTheLastRow) {
    Matrix4 t = Matrix4::Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Vector4 h = Matrix4::Transform(Vector3(1, 2, 3), t);
    // The point counts as (1, 2, 3, 1): the first component is 1 * 1 + 2 * 5 + 3 * 9 + 13 = 51.
    EXPECT_EQ(h, Vector4(51, 58, 65, 72));
    // The x, y and z are returned as they are, without dividing by w, which is 72 here.
    EXPECT_EQ(Matrix4::TransformPoint(Vector3(1, 2, 3), t), Vector3(51, 58, 65));
    // A direction leaves out the translation row: 51 - 13 = 38.
    EXPECT_EQ(Matrix4::TransformDirection(Vector3(1, 2, 3), t), Vector3(38, 44, 50));
}

TEST(Matrix4Convention, TransformPointsHonoursBothStrides) {
    // A gap after the coordinates makes the distance between points larger than the point itself.
    // A loop that stepped by 3 doubles would take the -1 for a coordinate.
    struct In {
        double p[3];
        double pad;
    };
    struct Out {
        double h[4];
        double pad;
    };
    In in[3] = {{{1, 2, 3}, -1}, {{0, 0, 0}, -1}, {{-1, 0.5, 2}, -1}};
    Out out[3];
    for (Out& o : out) o.pad = 99;
    Matrix4 t = Matrix4::Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // The strides are in bytes, input before output, followed by the number of points.
    TransformPoints(in, out, sizeof(In), sizeof(Out), 3, t);
    for (int i = 0; i < 3; ++i) {
        Vector4 expected = Matrix4::Transform(Vector3(in[i].p[0], in[i].p[1], in[i].p[2]), t);
        EXPECT_EQ(out[i].h[0], expected.x);
        EXPECT_EQ(out[i].h[1], expected.y);
        EXPECT_EQ(out[i].h[2], expected.z);
        EXPECT_EQ(out[i].h[3], expected.w);
        EXPECT_EQ(out[i].pad, 99) << "the gap between output points stays untouched";
    }
}

TEST(Matrix4Convention, RotationZThenTranslationOrderFollowsTheProduct) {
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(1, 0, 0), Matrix4::RotationZ(kPi / 2)), {0, 1, 0},
                     1e-15);
    // Translate first, then rotate.
    Matrix4 chain = Matrix4::Translation(1, 0, 0) * Matrix4::RotationZ(kPi / 2);
    // The shift takes (1, 0, 0) to (2, 0, 0), and the quarter turn then takes that to (0, 2, 0).
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(1, 0, 0), chain), {0, 2, 0}, 1e-15);
    // Turning first gives (0, 1, 0), and the shift then gives (1, 1, 0).
    Matrix4 other = Matrix4::RotationZ(kPi / 2) * Matrix4::Translation(1, 0, 0);
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(1, 0, 0), other), {1, 1, 0}, 1e-15);
}

TEST_F(RandomMatrices, Matrix4ProductAppliesTheLeftFactorFirst) {
    for (int i = 0; i < 50; ++i) {
        Matrix4 a = WellConditioned4(), b = WellConditioned4();
        Vector3 p = RandomVector(3);
        Vector4 viaA = Matrix4::Transform(p, a);
        // Feed A's homogeneous image to B as a full row vector.
        double row[4] = {viaA.x, viaA.y, viaA.z, viaA.w}, expected[4];
        // Transform takes a 3D point and supplies w = 1 itself, but the image under a general
        // matrix has another w. The second step is therefore written out, with 4 * k + j running
        // down column j of b.
        for (int j = 0; j < 4; ++j) {
            expected[j] = 0;
            for (int k = 0; k < 4; ++k) expected[j] += row[k] * b.m[4 * k + j];
        }
        Vector4 h = Matrix4::Transform(p, a * b);
        EXPECT_NEAR(h.x, expected[0], 1e-11);
        EXPECT_NEAR(h.y, expected[1], 1e-11);
        EXPECT_NEAR(h.z, expected[2], 1e-11);
        EXPECT_NEAR(h.w, expected[3], 1e-11);
    }
}

TEST(Matrix4Transposed, SwapsRowsAndColumns) {
    Matrix4 t = Matrix4::Set(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Matrix4 u = Matrix4::Transposed(t);
    // Element i of t is i itself, so the value 4 * j + i names the place it came from: row j,
    // column i.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(u.m[4 * i + j], 4 * j + i);
}

// Function pointers let one test body serve all three axes; the lambdas below convert to them
// because they capture nothing.
struct AxisRotationCase {
    const char* name;
    Matrix4 (*make)(double);
    // The row-vector rotation written out: the point (x, y, z) turned by a.
    Vector3 (*expected)(const Vector3&, double);
};
std::ostream& operator<<(std::ostream& out, const AxisRotationCase& c) {
    return out << c.name;
}
class Matrix4AxisRotations : public ::testing::TestWithParam<AxisRotationCase> {};

TEST_P(Matrix4AxisRotations, TurnPointsCounterClockwiseAboutTheirAxis) {
    const AxisRotationCase& c = GetParam();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int i = 0; i < 50; ++i) {
        double a = u(rng) * kPi;
        Vector3 p(u(rng), u(rng), u(rng));
        Matrix4 r = c.make(a);
        ExpectVectorNear(Matrix4::TransformPoint(p, r), c.expected(p, a), 1e-14);
        Vector4 h = Matrix4::Transform(p, r);
        // Rotations leave w alone, so it is compared exactly, without a tolerance.
        EXPECT_EQ(h.w, 1);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Axes, Matrix4AxisRotations,
    ::testing::Values(AxisRotationCase{"X", Matrix4::RotationX,
                                       [](const Vector3& p, double a) {
                                           return Vector3(p.x, p.y * std::cos(a) - p.z * std::sin(a),
                                                          p.y * std::sin(a) + p.z * std::cos(a));
                                       }},
                      AxisRotationCase{"Y", Matrix4::RotationY,
                                       [](const Vector3& p, double a) {
                                           // The minus sign sits in the z component here, because
                                           // a positive turn about y carries z toward x: at kPi /
                                           // 2, (0, 0, 1) becomes (1, 0, 0).
                                           return Vector3(p.x * std::cos(a) + p.z * std::sin(a), p.y,
                                                          -p.x * std::sin(a) + p.z * std::cos(a));
                                       }},
                      AxisRotationCase{"Z", Matrix4::RotationZ, [](const Vector3& p, double a) {
                                           return Vector3(p.x * std::cos(a) - p.y * std::sin(a),
                                                          p.x * std::sin(a) + p.y * std::cos(a), p.z);
                                       }}));

TEST_F(RandomMatrices, RowVectorEulerProductIsTheTransposedColumnVectorOne) {
    for (int i = 0; i < 30; ++i) {
        double ax = Uniform(-kPi, kPi), ay = Uniform(-kPi, kPi), az = Uniform(-kPi, kPi);
        // The row form applies its factors from left to right and the column form from right to
        // left, so both turn about x, then y, then z. Transposing a product reverses its factors,
        // which is why one is the transpose of the other.
        Matrix4 rowForm = Matrix4::RotationX(ax) * Matrix4::RotationY(ay) * Matrix4::RotationZ(az);
        Matrix3 columnForm = Rz(az) * Ry(ay) * Rx(ax);
        ExpectElementsNear(rowForm.m, Matrix4::FromRotation(Matrix3::Transposed(columnForm), 0, 0, 0).m,
                           1e-14);
    }
}

TEST(Matrix4Constructors, TranslationAndScaleHaveTheirElementsInPlace) {
    Matrix4 t = Matrix4::Translation(1, 2, 3);
    double translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    ExpectElementsNear(t.m, translation, 0);
    EXPECT_EQ(Matrix4::TranslationV(Vector3(1, 2, 3)), t);
    EXPECT_EQ(Matrix4::Translation(Vector3(1, 2, 3)), t);
    Matrix4 s = Matrix4::Scale(2, 3, 4);
    double scale[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    ExpectElementsNear(s.m, scale, 0);
    EXPECT_EQ(Matrix4::ScaleV(Vector3(2, 3, 4)), s);
    EXPECT_EQ(Matrix4::Scale(Vector3(2, 3, 4)), s);
    // Scales first and shifts second: 1 * 2 + 1 = 3, 1 * 3 + 2 = 5 and 1 * 4 + 3 = 7.
    EXPECT_EQ(Matrix4::TransformPoint(Vector3(1, 1, 1), s * t), Vector3(3, 5, 7));
}

TEST(Matrix4Constructors, FromRotationCopiesTheRowsWithoutTransposing) {
    Matrix3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Matrix4 t = Matrix4::FromRotation(r, 10, 11, 12);
    // The shift goes into the last row, and the last column is (0, 0, 0, 1), which keeps w at 1.
    double expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    ExpectElementsNear(t.m, expected, 0);
}

TEST_F(RandomMatrices, FromRotationOfTheTransposeRotatesPointsByTheColumnMatrix) {
    for (int i = 0; i < 50; ++i) {
        Matrix3 r = RandomRotation();
        Vector3 p = RandomVector(5), shift = RandomVector(5);
        // Matrix3 multiplies column vectors and Matrix4 row vectors, so r must be transposed on
        // the way in. Without that the points would turn by the inverse rotation.
        Matrix4 t = Matrix4::FromRotation(Matrix3::Transposed(r), shift.x, shift.y, shift.z);
        ExpectVectorNear(Matrix4::TransformPoint(p, t), Matrix3::Transform(r, p) + shift, 1e-13);
        ExpectVectorNear(Matrix4::TransformDirection(p, t), Matrix3::Transform(r, p), 1e-13);
    }
}

TEST_F(RandomMatrices, FromQuaternionRotatesByTheInverseAndItsTransposeByTheQuaternion) {
    for (int i = 0; i < 50; ++i) {
        Quaternion q =
            Quaternion::FromEulerAngles(Uniform(-kPi, kPi), Uniform(-1.5, 1.5), Uniform(-kPi, kPi));
        Matrix3 r = Quaternion::ToMatrix3(q);
        Vector3 p = RandomVector(5);
        // The matrix takes over the elements of r without transposing them, and as a row-vector
        // matrix that is the inverse turn. Code that wants points turned by q itself has to
        // transpose the result.
        Matrix4 t = Matrix4::FromQuaternion(q);
        ExpectVectorNear(Matrix4::TransformPoint(p, t), Matrix3::TransformTransposed(r, p), 1e-13);
        ExpectVectorNear(Matrix4::TransformPoint(p, Matrix4::Transposed(t)), Matrix3::Transform(r, p), 1e-13);
    }
}

TEST_F(RandomMatrices, Matrix4DeterminantEqualsTheCofactorExpansion) {
    for (int i = 0; i < 50; ++i) {
        Matrix4 t = WellConditioned4();
        std::vector<double> a(t.m, t.m + 16);
        double expected = CofactorDeterminant(a, 4);
        // The tolerance is relative, because with diagonal entries of size 4 to 6 the determinant
        // typically runs to hundreds.
        EXPECT_NEAR(Matrix4::Determinant(t), expected, 1e-12 * std::fabs(expected));
    }
    EXPECT_EQ(Matrix4::Determinant(Matrix4::Scale(2, 3, 4)), 24);
    // Swapping two rows of the identity flips the sign.
    EXPECT_EQ(Matrix4::Determinant(Matrix4::Set(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)), -1);
    // Reversing the four rows takes two swaps, so the sign is back at +1.
    EXPECT_EQ(Matrix4::Determinant(Matrix4::Set(0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0)), 1);
}

TEST_F(RandomMatrices, Matrix4InverseTimesTheMatrixIsTheIdentity) {
    for (int i = 0; i < 100; ++i) {
        Matrix4 t = WellConditioned4();
        Matrix4 inverse = Matrix4::Inverse(t);
        ExpectElementsNear((inverse * t).m, Matrix4::Identity().m, 1e-13);
        ExpectElementsNear((t * inverse).m, Matrix4::Identity().m, 1e-13);
    }
}

TEST_F(RandomMatrices, Matrix4InverseUndoesARigidPlacement) {
    for (int i = 0; i < 50; ++i) {
        Vector3 shift = RandomVector(100), p = RandomVector(10);
        // The rotation goes in without a transpose: the round trip does not depend on which way
        // the block turns.
        Matrix4 t = Matrix4::FromRotation(RandomRotation(), shift.x, shift.y, shift.z);
        Vector3 moved = Matrix4::TransformPoint(p, t);
        ExpectVectorNear(Matrix4::TransformPoint(moved, Matrix4::Inverse(t)), p, 1e-12);
    }
}

TEST(Matrix4Inverse, SingularMatricesGiveTheIdentity) {
    Matrix4 zero = Matrix4::Set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Matrix4::Inverse(zero), Matrix4::Identity());
    // The last row repeats the first: exactly singular.
    Matrix4 repeated = Matrix4::Set(1, 2, 3, 4, 0, 1, 5, 2, 3, 0, 1, 1, 1, 2, 3, 4);
    ASSERT_EQ(Matrix4::Determinant(repeated), 0);
    EXPECT_EQ(Matrix4::Inverse(repeated), Matrix4::Identity());
    // A flattening projection (the top view's scale (1, 1, 0)).
    EXPECT_EQ(Matrix4::Inverse(Matrix4::Scale(1, 1, 0)), Matrix4::Identity());
}

// fov is the full vertical angle in radians and aspect is width over height. near and far are
// positive distances, while the points in front of the camera have negative z.
struct PerspectiveCase {
    double fov, aspect, near, far;
};
std::ostream& operator<<(std::ostream& out, const PerspectiveCase& c) {
    return out << "fov " << c.fov << " aspect " << c.aspect << " near " << c.near << " far " << c.far;
}
class Matrix4PerspectiveTable : public ::testing::TestWithParam<PerspectiveCase> {};

TEST_P(Matrix4PerspectiveTable, MapsNearToDepthZeroFarToOneAndTheFrustumEdgesToOne) {
    auto [fov, aspect, near, far] = GetParam();
    Matrix4 p = Matrix4::Perspective(fov, aspect, near, far);
    // Depth is z after the division by w, so it does not grow evenly with the distance.
    auto depth = [&](double z) {
        Vector4 h = Matrix4::Transform(Vector3(0, 0, z), p);
        return h.z / h.w;
    };
    EXPECT_NEAR(depth(-near), 0, 1e-12);
    EXPECT_NEAR(depth(-far), 1, 1e-12);
    // The halfway point is therefore only required to lie between 0 and 1. For near 1 and far 101,
    // z = -51 gives 1.01 * 50 / 51, about 0.99.
    double mid = depth(-(near + far) / 2);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    // w is the distance in front of the camera.
    EXPECT_NEAR(Matrix4::Transform(Vector3(3, 4, -7), p).w, 7, 1e-12);
    // A point on the top edge of the vertical field of view lands on y = 1, on the right edge x = 1.
    double distance = (near + far) / 2, half = std::tan(fov / 2) * distance;
    Vector4 top = Matrix4::Transform(Vector3(0, half, -distance), p);
    EXPECT_NEAR(top.y / top.w, 1, 1e-12);
    // The half width of the frustum is its half height times the aspect.
    Vector4 right = Matrix4::Transform(Vector3(half * aspect, 0, -distance), p);
    EXPECT_NEAR(right.x / right.w, 1, 1e-12);
}
INSTANTIATE_TEST_SUITE_P(Cases, Matrix4PerspectiveTable,
                         ::testing::Values(PerspectiveCase{kPi / 2, 1, 1, 101},
                                           PerspectiveCase{kPi / 3, 4.0 / 3, 0.1, 1000},
                                           PerspectiveCase{0.3, 0.5, 0.001, 10000}));

TEST(Matrix4Perspective, HasTheRightHandedLayout) {
    Matrix4 p = Matrix4::Perspective(kPi / 2, 2, 1, 101);
    // q = far / (far - near) = 101 / 100. With tan(fov / 2) = 1, the y scale is 1 and the x scale
    // is 1 / aspect = 0.5.
    double q = 101.0 / 100;
    // The -1 in the third row makes w equal to -z, and the -q in the last row, q times a near
    // distance of 1, brings z = -1 to depth 0.
    double expected[16] = {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -q, -1, 0, 0, -q, 0};
    ExpectElementsNear(p.m, expected, 1e-15);
}

TEST_F(RandomMatrices, FromLookAtPutsTheEyeAtTheOriginAndTheTargetOnMinusZ) {
    for (int i = 0; i < 100; ++i) {
        Vector3 eye = RandomVector(50), target = RandomVector(50), up = RandomVector(1);
        Matrix4 view = Matrix4::FromLookAt(eye, target, up);
        ExpectVectorNear(Matrix4::TransformPoint(eye, view), {0, 0, 0}, 1e-12);
        double distance = Vector3::Distance(eye, target);
        // The camera looks along its negative z axis, so a target in front of it has a negative z
        // equal to its distance.
        ExpectVectorNear(Matrix4::TransformPoint(target, view), {0, 0, -distance}, 1e-11);
        ExpectOrthonormalRotation(Block(view), 1e-13);
        // Up lands in the camera's y-z plane, on the upper side.
        Vector3 upInView = Matrix4::TransformDirection(up, view);
        EXPECT_NEAR(upInView.x, 0, 1e-13);
        EXPECT_GT(upInView.y, 0);
        // Indices 3, 7, 11 and 15 are the last column. It must be exactly (0, 0, 0, 1), or w would
        // differ from 1 and TransformPoint, which does not divide, would be off.
        double column3[4] = {view.m[3], view.m[7], view.m[11], view.m[15]};
        double expectedColumn3[4] = {0, 0, 0, 1};
        ExpectElementsNear(column3, expectedColumn3, 0);
    }
}

TEST(Matrix4FromLookAt, DegenerateInputStillGivesAnOrthonormalFrame) {
    // Eye on the target: the view axis becomes unit x.
    Matrix4 same = Matrix4::FromLookAt(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(0, 0, 1));
    ExpectOrthonormalRotation(Block(same), 1e-15);
    // The camera's axes are the columns of the block, so m[2] is the x component of its z axis; 1
    // means that this axis is unit x.
    EXPECT_EQ(same.m[2], 1);
    // Up along the view direction: the camera's x axis becomes unit x.
    Matrix4 parallel = Matrix4::FromLookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 0, 1));
    ExpectOrthonormalRotation(Block(parallel), 1e-15);
    EXPECT_EQ(parallel.m[0], 1);
    // The eye is 5 above the target, so the target ends up 5 in front of the camera in spite of
    // the chosen x axis.
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(0, 0, 0), parallel), {0, 0, -5}, 1e-15);
}

TEST_F(RandomMatrices, LookAtGivesCoordinatesAlongTheDirectionFrame) {
    for (int i = 0; i < 100; ++i) {
        Vector3 d = RandomVector(3), u = RandomVector(3);
        // Unlike FromLookAt, this maps the direction to +x instead of -z and shifts nothing, so
        // the origin stays where it is.
        Matrix4 frame = Matrix4::LookAt(d, u);
        ExpectOrthonormalRotation(Block(frame), 1e-13);
        ExpectVectorNear(Matrix4::TransformPoint(d, frame), {Vector3::Length(d), 0, 0}, 1e-13);
        Vector3 local = Matrix4::TransformPoint(u, frame);
        // u lies in the frame's x-y plane, on the positive y side.
        EXPECT_NEAR(local.z, 0, 1e-13);
        EXPECT_GT(local.y, 0);
        // The inverse leads from frame coordinates back to the outer ones, so unit x must come
        // back as the direction of d.
        ExpectVectorNear(Matrix4::TransformDirection(Vector3::UnitX(), Matrix4::Inverse(frame)),
                         Vector3::Normalized(d), 1e-13);
        EXPECT_EQ(Matrix4::LookAt(d.x, d.y, d.z, u.x, u.y, u.z), frame);
        EXPECT_EQ(Matrix4::TransformPoint(Vector3(0, 0, 0), frame), Vector3(0, 0, 0));
    }
}

TEST(Matrix4LookAt, DegenerateDirectionsGiveTheIdentity) {
    // A zero direction, an up vector opposite to the direction and a zero up vector each leave the
    // frame undetermined.
    EXPECT_EQ(Matrix4::LookAt(Vector3(0, 0, 0), Vector3(0, 0, 1)), Matrix4::Identity());
    EXPECT_EQ(Matrix4::LookAt(Vector3(0, 0, 2), Vector3(0, 0, -3)), Matrix4::Identity());
    EXPECT_EQ(Matrix4::LookAt(Vector3(1, 1, 0), Vector3(0, 0, 0)), Matrix4::Identity());
}

}  // namespace
