// Quaternion: Hamilton products, axis-angle and Euler construction, matrices, slerp and the derivative,
// checked against rotations written out from cos and sin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/Matrix3.h"
#include "geometry/Matrix4.h"
#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Elements are stored row by row, so element i is row i / 3 and column i % 3; a failure message
// with element 5 means second row, third column.
void ExpectMatrixNear(const Matrix3& actual, const Matrix3& expected, double tolerance) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

// Column-vector rotations about the axes, written out from cos and sin.
Matrix3 Rx(double a) {
    return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)};
}
// The sines have the opposite places from Rx and Rz: a positive quarter turn takes z onto x, and x
// onto -z. Swapping them would turn the other way.
Matrix3 Ry(double a) {
    return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)};
}
Matrix3 Rz(double a) {
    return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
}

// Rodrigues' formula for a unit axis: an independent way to rotate a vector.
Vector3 RotateRodrigues(const Vector3& v, const Vector3& axis, double angle) {
    // Callers pass random axes of arbitrary length, and the formula holds just for a unit axis.
    Vector3 k = Vector3::Normalized(axis);
    // The three terms are the scaled vector, the part at right angles to axis and vector, and the
    // part along the axis. For k = z, v = x and a quarter turn the first and last vanish, and z
    // cross x leaves y.
    return v * std::cos(angle) + Vector3::Cross(k, v) * std::sin(angle) +
           k * (Vector3::Dot(k, v) * (1 - std::cos(angle)));
}

class RandomRotations : public ::testing::Test {
protected:
    // The seed is fixed and gtest builds a new fixture for each test, so a test sees the same
    // numbers whichever tests run before it.
    std::mt19937 rng{987654};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    Vector3 RandomVector(double scale) {
        // Braces evaluate their elements from left to right, so x, y and z take their random
        // numbers in a fixed order. A plain function call would not promise that.
        return {Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale)};
    }
    Quaternion RandomUnitQuaternion() {
        // Normalising a point of a cube favours its corners, so the rotations are not evenly
        // spread; the tests need variety, not uniformity.
        return Quaternion::Normalize({Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)});
    }
};

TEST(QuaternionConstruction, DefaultsToTheIdentityWithWLast) {
    Quaternion q;
    EXPECT_EQ(q, Quaternion(0, 0, 0, 1));
    Quaternion p(1, 2, 3, 4);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.w, 4);
    EXPECT_EQ(Quaternion::Conjugate(p), Quaternion(-1, -2, -3, 4));
}

struct ProductCase {
    const char* name;
    // Components are listed as x, y, z, w, so {0, 0, 0, 1} is the real unit and {1, 0, 0, 0} is i.
    Quaternion a, b, expected;
};
// gtest prints a parameter through this operator, so a failing case shows its name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ProductCase& c) {
    return out << c.name;
}
class QuaternionHamiltonTable : public ::testing::TestWithParam<ProductCase> {};

TEST_P(QuaternionHamiltonTable, FollowsTheHamiltonRules) {
    const ProductCase& c = GetParam();
    EXPECT_EQ(c.a * c.b, c.expected);
    // Multiply changes its object and also returns the result, so it works on a copy and both the
    // returned and the stored value are checked.
    Quaternion inPlace = c.a;
    EXPECT_EQ(inPlace.Multiply(c.b), c.expected);
    EXPECT_EQ(inPlace, c.expected);
}
// The general case by hand: w = 2 * 1 - (3 * -1 + 4 * 2 + 5 * -1) = 2 and x = 2 * -1 + 3 * 1 + 4 *
// -1 - 5 * 2 = -13. Names such as "ij=k" are not valid gtest test names, so a name generator that
// returns them, as other suites use, would be rejected here.
INSTANTIATE_TEST_SUITE_P(Units, QuaternionHamiltonTable,
                         ::testing::Values(ProductCase{"ij=k", {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
                                           ProductCase{"ji=-k", {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},
                                           ProductCase{"jk=i", {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
                                           ProductCase{"ki=j", {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
                                           ProductCase{"ii=-1", {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}},
                                           ProductCase{"identity", {0, 0, 0, 1}, {1, 2, 3, 4}, {1, 2, 3, 4}},
                                           // (1 + i)(1 + j) = 1 + i + j + k
                                           ProductCase{"mixed", {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}},
                                           // (2 + 3i + 4j + 5k)(1 - i + 2j - k)
                                           ProductCase{
                                               "general", {3, 4, 5, 2}, {-1, 2, -1, 1}, {-13, 6, 13, 2}}));

TEST_F(RandomRotations, ProductComposesRotationsRightFactorFirst) {
    for (int i = 0; i < 50; ++i) {
        Quaternion a = RandomUnitQuaternion(), b = RandomUnitQuaternion();
        Vector3 v = RandomVector(3);
        // The right factor acts first, as with column-vector matrices. A swapped product in either
        // operator would show here, because random rotations do not commute.
        ExpectVectorNear(Quaternion::Rotate(a * b, v), Quaternion::Rotate(a, Quaternion::Rotate(b, v)),
                         1e-13);
        ExpectMatrixNear(Quaternion::ToMatrix3(a * b), Quaternion::ToMatrix3(a) * Quaternion::ToMatrix3(b),
                         1e-14);
    }
}

TEST(QuaternionNormalize, DividesByTheLengthAndZeroGivesTheIdentity) {
    ExpectVectorNear(Quaternion::Normalize({0, 3, 0, 4}), {0, 0.6, 0, 0.8}, 1e-16);
    ExpectVectorNear(Quaternion::Normalize({1, 1, 1, 1}), {0.5, 0.5, 0.5, 0.5}, 1e-16);
    // A zero quaternion has no direction to keep, and dividing by its length would give NaN; the
    // identity is the agreed result.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion(0, 0, 0, 1));
    // The fallback for zero length must not swallow NaN: bad input has to stay visible in the
    // result.
    EXPECT_TRUE(std::isnan(Quaternion::Normalize({kNaN, 0, 0, 1}).w));
}

TEST(QuaternionFromAxisAngle, UsesTheHalfAngleAndAcceptsANonUnitAxis) {
    double a = 0.8;
    ExpectVectorNear(Quaternion::FromAxisAngle(0, 0, 5, a), {0, 0, std::sin(a / 2), std::cos(a / 2)},
                         1e-16);
    // The axis (3, 0, 4) has length 5, so its unit form is (0.6, 0, 0.8), scaled by the sine of
    // half the angle.
    ExpectVectorNear(Quaternion::FromAxisAngle(Vector3(3, 0, 4), a),
                         {0.6 * std::sin(a / 2), 0, 0.8 * std::sin(a / 2), std::cos(a / 2)}, 1e-16);
}

// Without an axis the angle means nothing, so 1.3 and 2 both give exactly the identity. A NaN in
// the axis is not treated as a zero axis.
TEST(QuaternionFromAxisAngle, AZeroAxisGivesTheIdentityAndNaNPropagates) {
    EXPECT_EQ(Quaternion::FromAxisAngle(0, 0, 0, 1.3), Quaternion());
    EXPECT_EQ(Quaternion::FromAxisAngle(Vector3(0, 0, 0), 2), Quaternion());
    Quaternion nan = Quaternion::FromAxisAngle(kNaN, 0, 1, 0.5);
    EXPECT_TRUE(std::isnan(nan.x));
}

TEST_F(RandomRotations, FromAxisAngleRotatesByRodriguesFormula) {
    for (int i = 0; i < 100; ++i) {
        Vector3 axis = RandomVector(2), v = RandomVector(3);
        // Angles up to a full turn either way take the half angle up to pi, so the cosine part w
        // becomes negative as well.
        double angle = Uniform(-2 * kPi, 2 * kPi);
        Quaternion q = Quaternion::FromAxisAngle(axis, angle);
        // The result has unit length although the axis does not, which is what Rotate and the
        // matrix comparisons build on.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-14);
        ExpectVectorNear(Quaternion::Rotate(q, v), RotateRodrigues(v, axis, angle), 1e-13);
    }
}

TEST_F(RandomRotations, SandwichProductEqualsTheMatrixRotation) {
    for (int i = 0; i < 100; ++i) {
        Quaternion q = RandomUnitQuaternion();
        Vector3 v = RandomVector(4);
        // The vector enters as a quaternion with w = 0. For a unit q the product with q on the
        // left and its conjugate on the right has w = 0 again, apart from rounding, and its x, y,
        // z are the rotated vector.
        Quaternion image = q * Quaternion(v.x, v.y, v.z, 0) * Quaternion::Conjugate(q);
        ExpectVectorNear({image.x, image.y, image.z}, Matrix3::Transform(Quaternion::ToMatrix3(q), v), 1e-13);
        EXPECT_NEAR(image.w, 0, 1e-14);
    }
}

TEST(QuaternionToMatrix3, UsesTheQuaternionUnnormalised) {
    // q = (1, 0, 0, 1) has length sqrt 2; the formula is applied as it stands.
    Matrix3 r = Quaternion::ToMatrix3({1, 0, 0, 1});
    // With x = w = 1 the diagonal is 1, 1 - 2 * 1 = -1 and -1, and the products 2 * x * w give -2
    // and 2. Normalising first would give a plain quarter turn about x instead, so callers have to
    // pass unit quaternions to get a rotation. The tolerance 0 is possible because these are small
    // whole numbers.
    ExpectMatrixNear(r, Matrix3(1, 0, 0, 0, -1, -2, 0, 2, -1), 0);
}

TEST(QuaternionFromEuler, AQuarterTurnAboutZTakesXOntoY) {
    Quaternion q = Quaternion::FromEuler(Vector3(0, 0, kPi / 2));
    Matrix3 r = Quaternion::ToMatrix3(q);
    EXPECT_NEAR(r.m[0], 0, 1e-15);
    EXPECT_NEAR(r.m[1], -1, 1e-15);
    EXPECT_NEAR(r.m[3], 1, 1e-15);
    Matrix4 t = Matrix4::FromQuaternion(q);
    // TransformPoint multiplies a row vector, while FromQuaternion stores the rows of the
    // column-vector rotation. Used directly, the matrix therefore turns backwards and takes x onto
    // -y; its transpose gives the forward turn onto y.
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(1, 0, 0), t), {0, -1, 0}, 1e-15);
    ExpectVectorNear(Matrix4::TransformPoint(Vector3(1, 0, 0), Matrix4::Transposed(t)), {0, 1, 0}, 1e-15);
}

TEST_F(RandomRotations, FromEulerIsRzRyRxAboutTheFixedAxes) {
    for (int i = 0; i < 200; ++i) {
        double ax = Uniform(-2 * kPi, 2 * kPi), ay = Uniform(-2 * kPi, 2 * kPi),
               az = Uniform(-2 * kPi, 2 * kPi);
        Quaternion q = Quaternion::FromEulerAngles(ax, ay, az);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-15);
        // The rightmost factor acts first: the turn about x, then y, then z, all about the fixed
        // axes.
        ExpectMatrixNear(Quaternion::ToMatrix3(q), Rz(az) * Ry(ay) * Rx(ax), 1e-14);
        // Both entry points must agree bit for bit, hence no tolerance.
        EXPECT_EQ(Quaternion::FromEuler(Vector3(ax, ay, az)), q);
        Quaternion composed = Quaternion::FromAxisAngle(Vector3::UnitZ(), az) *
                              Quaternion::FromAxisAngle(Vector3::UnitY(), ay) *
                              Quaternion::FromAxisAngle(Vector3::UnitX(), ax);
        // A quaternion and its negative describe the same rotation, and the composed product may
        // come out with either sign, so components are not compared directly.
        ExpectSameRotation(q, composed, 1e-14);
    }
}

TEST(QuaternionToEuler, ReturnsTheAnglesOfTheWorkedExample) {
    ExpectVectorNear(Quaternion::ToEuler(Quaternion::FromEuler(Vector3(0.3, -0.2, 1.1))), {0.3, -0.2, 1.1},
                     1e-14);
    ExpectVectorNear(Quaternion::ToEuler(Quaternion()), {0, 0, 0}, 0);
}

TEST_F(RandomRotations, EulerAnglesRoundTripWithinThePrincipalRange) {
    // Keeps the angles off the borders. At plus or minus pi, rounding could flip the sign of an x
    // or z angle, and with y at a quarter turn the other two angles are no longer unique.
    const double margin = 1e-3;
    for (int i = 0; i < 1000; ++i) {
        Vector3 angles(Uniform(-kPi + margin, kPi - margin), Uniform(-kPi / 2 + margin, kPi / 2 - margin),
                       Uniform(-kPi + margin, kPi - margin));
        ExpectVectorNear(Quaternion::ToEuler(Quaternion::FromEuler(angles)), angles, 1e-9);
    }
}

TEST_F(RandomRotations, ToEulerRebuildsAnyRotation) {
    for (int i = 0; i < 500; ++i) {
        Quaternion q = RandomUnitQuaternion();
        Vector3 e = Quaternion::ToEuler(q);
        // The y angle stays within a quarter turn, so arbitrary rotations come back with their
        // principal angles. That is why the matrices are compared below and not a set of input
        // angles.
        EXPECT_LE(std::fabs(e.y), kPi / 2);
        ExpectMatrixNear(Quaternion::ToMatrix3(Quaternion::FromEuler(e)), Quaternion::ToMatrix3(q), 1e-12);
    }
}

TEST(QuaternionToEuler, SeparatesTheAnglesCloseToGimbalLock) {
    // Only an exact lock merges the turns about x and z; just short of it both come back.
    for (double ay : {kPi / 2 - 1e-4, -kPi / 2 + 1e-4, kPi / 2 - 1e-6}) {
        Vector3 angles(0.3, ay, -0.7);
        // The matrix elements that carry the x and z angles shrink with the cosine of ay, here to
        // about 1e-6. Rounding errors of 1e-16 grow to about 1e-10 in the angles, so the tolerance
        // is wider than elsewhere.
        ExpectVectorNear(Quaternion::ToEuler(Quaternion::FromEuler(angles)), angles, 1e-8);
    }
}

// Quaternions whose matrix element m6 rounds to exactly -1 or 1: the gimbal-lock branch.
struct GimbalCase {
    Quaternion q;
};
std::ostream& operator<<(std::ostream& out, const GimbalCase& c) {
    return out << "(" << c.q.x << ", " << c.q.y << ", " << c.q.z << ", " << c.q.w << ")";
}
class QuaternionGimbalLock : public ::testing::TestWithParam<GimbalCase> {};

TEST_P(QuaternionGimbalLock, PutsTheWholeTurnIntoAxAndLeavesAzZero) {
    Quaternion q = GetParam().q;
    Matrix3 r = Quaternion::ToMatrix3(q);
    // Guards the test data: a case whose m6 fell short of 1 in magnitude would take the ordinary
    // path and prove nothing about the lock.
    ASSERT_GE(r.m[6] * r.m[6], 1) << "the case must reach the gimbal-lock branch";
    Vector3 e = Quaternion::ToEuler(q);
    // At the lock the x and z turns share one axis and just their combination counts, so z can be
    // set to zero without losing part of the rotation. The matrix comparison at the end confirms
    // this.
    EXPECT_EQ(e.z, 0);
    EXPECT_NEAR(std::fabs(e.y), kPi / 2, 1e-15);
    // m6 equals minus the sine of the y angle, so the two signs are opposite. For (0.5, 0.5, -0.5,
    // 0.5) m6 is 2 * (-0.25 - 0.25) = -1 and y is plus a quarter turn.
    EXPECT_EQ(e.y > 0, r.m[6] < 0);
    ExpectMatrixNear(Quaternion::ToMatrix3(Quaternion::FromEuler(e)), r, 1e-14);
}
// Halves are exact in binary, so the first four cases give m6 = -1 or 1 without rounding. The
// literal 0.7071067811865476 lies slightly above the root of one half, which keeps m6 from falling
// below 1 in magnitude; a digit less could lose the branch.
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionGimbalLock,
                         ::testing::Values(GimbalCase{{0.5, 0.5, -0.5, 0.5}},
                                           GimbalCase{{0.5, -0.5, 0.5, 0.5}},
                                           GimbalCase{{-0.5, 0.5, 0.5, 0.5}},
                                           GimbalCase{{-0.5, -0.5, -0.5, 0.5}},
                                           GimbalCase{{0, 0.7071067811865476, 0, 0.7071067811865476}},
                                           GimbalCase{{0, -0.7071067811865476, 0, 0.7071067811865476}}));

TEST_F(RandomRotations, MatrixRoundTripGivesTheQuaternionOrItsNegative) {
    for (int i = 0; i < 1000; ++i) {
        Quaternion q = RandomUnitQuaternion();
        ExpectSameRotation(Quaternion::FromMatrix3(Quaternion::ToMatrix3(q)), q, 1e-13);
        // FromMatrix4 must undo FromQuaternion with the same layout, although that matrix turns
        // row vectors backwards.
        ExpectSameRotation(Quaternion::FromMatrix4(Matrix4::FromQuaternion(q)), q, 1e-13);
    }
}

// Rotations by pi about each axis reach each branch of the matrix-to-quaternion conversion.
struct BranchCase {
    const char* name;
    Quaternion q;
};
std::ostream& operator<<(std::ostream& out, const BranchCase& c) {
    return out << c.name;
}
class QuaternionFromMatrixBranches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(QuaternionFromMatrixBranches, RecoverTheRotation) {
    // The cases list convenient numbers that are not of unit length, and ToMatrix3 does not
    // normalise.
    Quaternion q = Quaternion::Normalize(GetParam().q);
    ExpectSameRotation(Quaternion::FromMatrix3(Quaternion::ToMatrix3(q)), q, 1e-14);
}
// For a unit quaternion the trace is 4 * w * w - 1. The first case has a large w and a positive
// trace; the others have w near or at zero, so the trace is close to -1 and the largest of x, y, z
// has to carry the conversion. In the half turns the other three components are exactly zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuaternionFromMatrixBranches,
    ::testing::Values(BranchCase{"trace", {0.1, 0.2, 0.3, 0.9}}, BranchCase{"x", {1, 0.1, 0.2, 0.05}},
                      BranchCase{"y", {0.1, 1, 0.2, 0.05}}, BranchCase{"z", {0.1, 0.2, 1, 0.05}},
                      BranchCase{"half-turn-x", {1, 0, 0, 0}}, BranchCase{"half-turn-y", {0, 1, 0, 0}},
                      BranchCase{"half-turn-z", {0, 0, 1, 0}}));

// Turns about axes with equal x and y parts give equal first and second diagonal elements above the third;
// the conversion must take the y branch there, not the z branch whose pivot is then zero.
struct TieCase {
    Vector3 axis;
    double angle;
};
std::ostream& operator<<(std::ostream& out, const TieCase& c) {
    return out << "axis (" << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << ") angle " << c.angle;
}
class QuaternionFromMatrixTies : public ::testing::TestWithParam<TieCase> {};

TEST_P(QuaternionFromMatrixTies, RecoverTheRotationWhenTheXAndYDiagonalsTie) {
    Quaternion q = Quaternion::FromAxisAngle(GetParam().axis, GetParam().angle);
    Matrix3 r = Quaternion::ToMatrix3(q);
    // The tie must be exact, since a difference in the last bit would already decide between x and
    // y.
    ASSERT_EQ(r.m[0], r.m[4]);
    ASSERT_GT(r.m[0], r.m[8]);
    // The trace is 1 + 2 * cos(angle), so a half turn gives -1 and 2.8 gives about -0.88. A
    // positive trace would not need the diagonal comparison under test. For the axis (1, 1, 0) and
    // a half turn the diagonal is 0, 0, -1.
    ASSERT_LT(r.m[0] + r.m[4] + r.m[8], 0);
    ExpectSameRotation(Quaternion::FromMatrix3(r), q, 1e-15);
    ExpectSameRotation(Quaternion::FromMatrix4(Matrix4::FromQuaternion(q)), q, 1e-15);
}
INSTANTIATE_TEST_SUITE_P(Cases, QuaternionFromMatrixTies,
                         ::testing::Values(TieCase{{1, 1, 0}, kPi}, TieCase{{1, -1, 0}, kPi},
                                           TieCase{{-1, -1, 0}, kPi}, TieCase{{1, 1, 0.2}, kPi},
                                           TieCase{{-1, 1, 0.1}, 2.8}));

TEST(QuaternionFromMatrix, ReadsTheRowVectorBlockAsTheColumnRotationRows) {
    // FromMatrix4 of a plain RotationZ reads its block as a column-vector matrix, i.e. the inverse turn.
    Quaternion q = Quaternion::FromMatrix4(Matrix4::RotationZ(0.6));
    ExpectSameRotation(q, Quaternion::FromAxisAngle(Vector3::UnitZ(), -0.6), 1e-15);
    Quaternion forward = Quaternion::FromMatrix4(Matrix4::Transposed(Matrix4::RotationZ(0.6)));
    ExpectSameRotation(forward, Quaternion::FromAxisAngle(Vector3::UnitZ(), 0.6), 1e-15);
}

TEST(QuaternionSlerp, EndsAndOppositeQuaternions) {
    Quaternion a = Quaternion::FromAxisAngle(Vector3(1, 2, 3), 0.4);
    Quaternion b = Quaternion::FromAxisAngle(Vector3(-1, 0, 2), 1.9);
    ExpectVectorNear(Quaternion::Slerp(a, b, 0), a, 1e-15);
    ExpectVectorNear(Quaternion::Slerp(a, b, 1), b, 1e-15);
    Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    // The shorter arc: with -b the end point is b's negated form again, so the same rotation.
    Quaternion farEnd = Quaternion::Slerp(a, minusB, 1);
    // The dot product of a and b is about 0.67, so the one with minusB is negative and b is
    // expected; the condition keeps the check valid if the inputs change.
    ExpectVectorNear(farEnd, Quaternion::Dot(a, minusB) < 0 ? b : minusB, 1e-15);
    Quaternion minusA(-a.x, -a.y, -a.z, -a.w);
    // a and -a are the same rotation, so there is no arc to follow, and a must come back
    // unchanged, not as NaN from a division by a zero sine.
    EXPECT_EQ(Quaternion::Slerp(a, minusA, 0.5), a);
    EXPECT_EQ(Quaternion::Slerp(a, a, 0.3), a);
}

TEST(QuaternionSlerp, ReturnsTheFirstForNearlyParallelQuaternions) {
    // Half-angle 1e-7 between them: the sine is below 1e-6, so a is copied for every t.
    Quaternion a = Quaternion::FromAxisAngle(Vector3(1, 2, 3), 0.4);
    Quaternion b = Quaternion::FromAxisAngle(Vector3(0, 0, 1), 2e-7) * a;
    EXPECT_EQ(Quaternion::Slerp(a, b, 0.5), a);
    // Even at t = 1 the result is a and not b, so below this bound the end point is missed by the
    // tiny angle between them.
    EXPECT_EQ(Quaternion::Slerp(a, b, 1), a);
    // Half-angle 1e-5: interpolated.
    Quaternion c = Quaternion::FromAxisAngle(Vector3(0, 0, 1), 2e-5) * a;
    EXPECT_FALSE(Quaternion::Slerp(a, c, 1) == a);
}

TEST(QuaternionSlerp, ReturnsTheFirstWhenTheDotIsNaN) {
    Quaternion a = Quaternion::FromAxisAngle(Vector3(0, 0, 1), 0.4);
    // A NaN in the second quaternion makes the dot product NaN, and the result is still exactly a:
    // here NaN does not propagate, unlike in Normalize and FromAxisAngle.
    EXPECT_EQ(Quaternion::Slerp(a, Quaternion(kNaN, 0, 0, 1), 0.5), a);
}

TEST_F(RandomRotations, SlerpTurnsAtAConstantRateAlongTheShorterArc) {
    for (int i = 0; i < 50; ++i) {
        Vector3 axis = RandomVector(1);
        // The turn stays below pi, so the way from a to b about this axis is the shorter arc and t
        // * angle is the right intermediate turn. The lower limit keeps clear of the nearly
        // parallel case, in which a is returned.
        double angle = Uniform(0.1, 3);
        Quaternion a = RandomUnitQuaternion();
        Quaternion b = Quaternion::FromAxisAngle(axis, angle) * a;
        double t = Uniform(0, 1);
        Quaternion expected = Quaternion::FromAxisAngle(axis, t * angle) * a;
        ExpectSameRotation(Quaternion::Slerp(a, b, t), expected, 1e-12);
        // Going to -b takes the same short way.
        ExpectSameRotation(Quaternion::Slerp(a, Quaternion(-b.x, -b.y, -b.z, -b.w), t), expected, 1e-12);
    }
}

TEST_F(RandomRotations, DerivativeMatchesAFiniteDifferenceOfAWorldAxisTurn) {
    for (int i = 0; i < 50; ++i) {
        Vector3 omega = RandomVector(3);
        Quaternion q = RandomUnitQuaternion();
        double h = 1e-6;
        // Turning about the world axis omega for time h and -h.
        Quaternion ahead = Quaternion::FromAxisAngle(omega, Vector3::Length(omega) * h) * q;
        // The world-axis turn stands to the left of q; on the right it would turn about the body's
        // own axis.
        Quaternion behind = Quaternion::FromAxisAngle(omega, -Vector3::Length(omega) * h) * q;
        Quaternion d = Quaternion::Derivative(omega, q);
        // The central difference has a truncation error of order h squared, about 1e-12, and a
        // rounding error of about 1e-16 / h = 1e-10. Both lie well below the tolerance; a much
        // smaller h would let the rounding part take over.
        EXPECT_NEAR(d.x, (ahead.x - behind.x) / (2 * h), 1e-8);
        EXPECT_NEAR(d.y, (ahead.y - behind.y) / (2 * h), 1e-8);
        EXPECT_NEAR(d.z, (ahead.z - behind.z) / (2 * h), 1e-8);
        EXPECT_NEAR(d.w, (ahead.w - behind.w) / (2 * h), 1e-8);
    }
}

TEST(QuaternionOrientationAboutZ, FromMatrix3OfRotationAboutZOfMinusPhiTurnsByPhi) {
    double phi = 0.9;
    // Read as a column-vector matrix, RotationAboutZ(-phi) is the turn by +phi, so the minus sign
    // in the argument is needed for a forward turn.
    Quaternion h = Quaternion::FromMatrix3(RotationAboutZ(-phi));
    ExpectSameRotation(h, Quaternion::FromAxisAngle(Vector3::UnitZ(), phi), 1e-15);
}

TEST_F(RandomRotations, FromMatrix3OfAFrameTurnsXOntoItsFirstAxis) {
    for (int i = 0; i < 50; ++i) {
        Vector3 a = RandomVector(2), b = RandomVector(2);
        Quaternion q = Quaternion::FromMatrix3(FrameFromAxes(a, b));
        // Just the first axis of the frame is checked: x must land on the direction of a, whose
        // length is arbitrary, whatever b is.
        ExpectVectorNear(Quaternion::Rotate(q, Vector3::UnitX()), Vector3::Normalized(a), 1e-13);
    }
}

}  // namespace
