// Vector2, Vector3, Vector4 and Viewport: arithmetic, normalisation of degenerate vectors, Min/Max ties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "geometry/Viewport.h"
#include "support/GeometryExpect.h"

namespace {

// Distinct values in each slot make a swapped pair of fields show up. The index checks tie p[0],
// p[1] and p[2] to x, y and z, so the named fields and operator[] must stay in step.
TEST(VectorConstruction, DefaultsAreZeroAndFieldsKeepTheirOrder) {
    Vector2 v2;
    Vector3 v3;
    EXPECT_EQ(v2, Vector2(0, 0));
    EXPECT_EQ(v3, Vector3(0, 0, 0));
    Vector3 p(1, 2, 3);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 3);
    Vector4 h(1, 2, 3, 4);
    EXPECT_EQ(h.w, 4);
}

TEST(VectorConstruction, UnitVectorsPointAlongTheirAxes) {
    EXPECT_EQ(Vector2::UnitX(), Vector2(1, 0));
    EXPECT_EQ(Vector3::UnitX(), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::UnitY(), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::UnitZ(), Vector3(0, 0, 1));
}

TEST(Vector2Equality, IsExactAndANaNIsNeverEqual) {
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2));
    // Doubles just above 2 are about 4.4e-16 apart, so 2 + 1e-15 really is a different number, and
    // a comparison with even a tiny tolerance would fail here.
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2 + 1e-15));
    // Both operands are built alike, so only the NaN can make them unequal. It is tried in x and
    // then in y because one such component must be enough.
    EXPECT_FALSE(Vector2(kNaN, 0) == Vector2(kNaN, 0));
    EXPECT_FALSE(Vector2(0, kNaN) == Vector2(0, kNaN));
}

struct Normalize3Case {
    Vector3 input, expected;
};
std::ostream& operator<<(std::ostream& out, const Normalize3Case& c) {
    return out << "(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
}
class Vector3Normalized : public ::testing::TestWithParam<Normalize3Case> {};

TEST_P(Vector3Normalized, GivesTheUnitVectorAndUnitXForZero) {
    auto [input, expected] = GetParam();
    ExpectVectorNear(Vector3::Normalized(input), expected, 1e-15);
}
// The row (2, -2, 1) has length 3, hence the thirds. For 1e-200 the square underflows to 0 in
// double, and the expected (1, 0, 0) is both the vector's true direction and the result for a zero
// vector.
INSTANTIATE_TEST_SUITE_P(Cases, Vector3Normalized,
                         ::testing::Values(Normalize3Case{{0, 0, 0}, {1, 0, 0}},
                                           Normalize3Case{{0, 0, 2}, {0, 0, 1}},
                                           Normalize3Case{{3, 4, 0}, {0.6, 0.8, 0}},
                                           Normalize3Case{{0, -5, 0}, {0, -1, 0}},
                                           Normalize3Case{{2, -2, 1}, {2.0 / 3, -2.0 / 3, 1.0 / 3}},
                                           Normalize3Case{{1e-200, 0, 0}, {1, 0, 0}}));

// A NaN length must not be taken for the zero case, which would give (1, 0, 0). The finite
// components 1 and 0 turn into NaN as well, since the length affects all three.
TEST(Vector3NormalizedNaN, ANaNLengthGivesNaNComponents) {
    Vector3 n = Vector3::Normalized(Vector3(kNaN, 1, 0));
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_TRUE(std::isnan(n.y));
    EXPECT_TRUE(std::isnan(n.z));
}

TEST(Vector3NormalizedRandom, HasUnitLengthAndKeepsTheDirection) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int i = 0; i < 200; ++i) {
        Vector3 v(u(rng), u(rng), u(rng));
        Vector3 n = Vector3::Normalized(v);
        EXPECT_NEAR(Vector3::Length(n), 1, 1e-14);
        // A zero cross product shows only that n and v are parallel, which an opposite vector
        // would satisfy too; the positive dot product below rules that out. The tolerance is wider
        // than for the length because v can be up to about 173 long.
        ExpectVectorNear(Vector3::Cross(n, v), {0, 0, 0}, 1e-12);
        EXPECT_GT(Vector3::Dot(n, v), 0);
    }
}

TEST(Vector2Normalized, GivesTheUnitVectorUnitXForZeroAndNaNForNaN) {
    Vector2 n = Vector2::Normalized(Vector2(-3, 4));
    EXPECT_NEAR(n.x, -0.6, 1e-15);
    EXPECT_NEAR(n.y, 0.8, 1e-15);
    EXPECT_EQ(Vector2::Normalized(Vector2(0, 0)), Vector2(1, 0));
    // The NaN is in x but y is checked, so the test shows that it spreads through the length to
    // the other component.
    EXPECT_TRUE(std::isnan(Vector2::Normalized(Vector2(kNaN, 0)).y));
}

TEST(Vector3Arithmetic, SumsDifferencesAndScalingMatchHandValues) {
    Vector3 a(1, -2, 3), b(0.5, 4, -1);
    EXPECT_EQ(a + b, Vector3(1.5, 2, 2));
    EXPECT_EQ(a - b, Vector3(0.5, -6, 4));
    EXPECT_EQ(a * 2, Vector3(2, -4, 6));
    EXPECT_EQ(-a, Vector3(-1, 2, -3));
    // The reciprocal of 4 is exactly 0.25 in binary, so a tolerance of 0 holds here.
    ExpectVectorNear(a / 4, {0.25, -0.5, 0.75}, 0);
    Vector3 c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    // Subtracting b restores a exactly only because these values are small binary fractions; with
    // arbitrary doubles, rounding could leave a difference.
    c -= b;
    EXPECT_EQ(c, a);
    c.SetZero();
    EXPECT_EQ(c, Vector3(0, 0, 0));
}

TEST(Vector3Arithmetic, DivisionMultipliesByTheReciprocal) {
    // 1/3 is rounded once, then each component is multiplied by it.
    Vector3 v(1, 2, 7);
    double r = 1.0 / 3;
    Vector3 q = v / 3;
    // The comparisons are exact on purpose: 7 * (1.0 / 3) rounds twice and may differ in the last
    // bit from 7.0 / 3, so dividing each component directly could break them.
    EXPECT_EQ(q.x, 1 * r);
    EXPECT_EQ(q.y, 2 * r);
    EXPECT_EQ(q.z, 7 * r);
}

TEST(Vector3Length, IsTheEuclideanNorm) {
    // The components are picked for whole roots: 4 + 9 + 36 = 49 gives 7. The Distance check below
    // has the same differences, 2, 3 and 6.
    EXPECT_EQ(Vector3::Length(Vector3(2, 3, 6)), 7);
    EXPECT_EQ(Vector3::Length(Vector3(0, 0, 0)), 0);
    EXPECT_EQ(Vector3::LengthSquared(Vector3(1, 2, 2)), 9);
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7);
}

struct CrossCase {
    Vector3 a, b, expected;
};
std::ostream& operator<<(std::ostream& out, const CrossCase& c) {
    return out << "(" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") x (" << c.b.x << ", " << c.b.y << ", "
               << c.b.z << ")";
}
class Vector3CrossTable : public ::testing::TestWithParam<CrossCase> {};

TEST_P(Vector3CrossTable, FollowsTheRightHandRule) {
    auto [a, b, expected] = GetParam();
    EXPECT_EQ(Vector3::Cross(a, b), expected);
    // Swapping the operands must flip the sign. In the parallel row -expected holds negative
    // zeros, which still compare equal to positive ones.
    EXPECT_EQ(Vector3::Cross(b, a), -expected);
}
// The first three rows run through the axes in cyclic order. In the fourth, x = 2 * 6 - 3 * 5 =
// -3, y = 3 * 4 - 1 * 6 = 6 and z = 1 * 5 - 2 * 4 = -3.
INSTANTIATE_TEST_SUITE_P(Cases, Vector3CrossTable,
                         ::testing::Values(CrossCase{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           CrossCase{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                           CrossCase{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                           CrossCase{{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
                                           CrossCase{{2, 0, 0}, {4, 0, 0}, {0, 0, 0}}));

TEST(Vector3CrossRandom, IsPerpendicularToBothWithTheSineLength) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 200; ++i) {
        Vector3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
        Vector3 c = Vector3::Cross(a, b);
        // Components stay within -1 and 1, so rounding errors remain tiny and an absolute
        // tolerance of 1e-14 is enough; a wider range would need a larger one.
        EXPECT_NEAR(Vector3::Dot(c, a), 0, 1e-14);
        EXPECT_NEAR(Vector3::Dot(c, b), 0, 1e-14);
        // Lagrange's identity: |a x b|^2 = |a|^2 |b|^2 - (a.b)^2.
        double expected =
            Vector3::LengthSquared(a) * Vector3::LengthSquared(b) - Vector3::Dot(a, b) * Vector3::Dot(a, b);
        EXPECT_NEAR(Vector3::LengthSquared(c), expected, 1e-14);
    }
}

TEST(Vector3MinMax, AreComponentwise) {
    Vector3 a(1, 5, -2), b(3, -1, -2);
    // Each component is chosen on its own, so the result can mix both inputs: x comes from a and y
    // from b.
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1, -1, -2));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(3, 5, -2));
}

TEST(Vector3MinMax, TakeTheSecondArgumentOnTiesAndNaN) {
    // +0 and -0 compare equal, so the sign bit shows which argument was taken.
    Vector3 plus(0.0, 0.0, 0.0), minus(-0.0, -0.0, -0.0);
    // Each function is called in both orders, so a version that preferred a particular sign of
    // zero, rather than the second argument, would fail one of the two calls.
    EXPECT_TRUE(std::signbit(Vector3::Min(plus, minus).x));
    EXPECT_FALSE(std::signbit(Vector3::Min(minus, plus).y));
    EXPECT_TRUE(std::signbit(Vector3::Max(plus, minus).z));
    EXPECT_FALSE(std::signbit(Vector3::Max(minus, plus).x));
    // A NaN in a never compares smaller or larger, so b's component is taken.
    EXPECT_EQ(Vector3::Min(Vector3(kNaN, 0, 0), Vector3(4, 0, 0)).x, 4);
    EXPECT_EQ(Vector3::Max(Vector3(kNaN, 0, 0), Vector3(4, 0, 0)).x, 4);
}

TEST(Vector4Arithmetic, SumAndScaleAreComponentwise) {
    Vector4 a(1, 2, 3, 4), b(0.5, -1, 2, -4);
    EXPECT_EQ(a + b, Vector4(1.5, 1, 5, 0));
    EXPECT_EQ(a * -2, Vector4(-2, -4, -6, -8));
}

TEST(Vector2Arithmetic, DotCrossAndLeftNormal) {
    Vector2 a(2, 1), b(-1, 3);
    EXPECT_EQ(a + b, Vector2(1, 4));
    EXPECT_EQ(a - b, Vector2(3, -2));
    EXPECT_EQ(Vector2::Dot(a, b), 1);
    // 2 * 3 - 1 * (-1) = 7, positive because b lies counterclockwise from a. Left turns the same
    // way, taking +x to +y.
    EXPECT_EQ(Vector2::Cross(a, b), 7);
    EXPECT_EQ(Vector2::Cross(Vector2(1, 0), Vector2(0, 1)), 1);
    EXPECT_EQ(Vector2::Left(Vector2(1, 0)), Vector2(0, 1));
    EXPECT_EQ(Vector2::Length(Vector2(3, 4)), 5);
}

TEST(ViewportConstruction, StoresNearAndTheDepthFarMinusNear) {
    Viewport v(10, 20, 640, 480, 0.5, 100.5);
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.y, 20);
    EXPECT_EQ(v.width, 640);
    EXPECT_EQ(v.height, 480);
    EXPECT_EQ(v.near, 0.5);
    EXPECT_EQ(v.depth, 100);
}

// The constructor takes width and height before near, unlike the storage order. The arguments are
// chosen so that the stored doubles read 1 to 6, the last being 9 - 3.
TEST(ViewportConstruction, FieldsLieInTheirStorageOrder) {
    // The renderer reads the six doubles by position: x, y, near, width, height, depth.
    Viewport v(1, 2, 4, 5, 3, 9);
    // An added field or padding stops the build here, which also guarantees that the copy below
    // fills d with the whole object.
    static_assert(sizeof(Viewport) == 6 * sizeof(double));
    double d[6];
    std::memcpy(d, &v, sizeof d);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[2], 3);
    EXPECT_EQ(d[3], 4);
    EXPECT_EQ(d[4], 5);
    EXPECT_EQ(d[5], 6);
}

}  // namespace
