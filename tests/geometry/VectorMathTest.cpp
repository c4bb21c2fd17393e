// Scalar and 3D helpers: snapping and wrapping of angles, the largest component, contact bases, the
// friction-cone clamp and direction snapping in the plane and in space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/Vector2.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// How far x lies from the nearest multiple of s, in units of s.
double OffMultiple(double x, double s) {
    double k = x / s;
    return std::fabs(k - std::round(k));
}

class RandomDirections : public ::testing::Test {
protected:
    std::mt19937 rng{4242};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    Vector3 RandomVector(double scale) {
        return {Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale)};
    }
    Vector3 RandomUnit() {
        for (;;) {
            Vector3 v = RandomVector(1);
            double l = Vector3::Length(v);
            if (l > 0.1 && l <= 1) return v * (1 / l);
        }
    }
};

struct ScalarCase {
    double input, step, expected;
};
std::ostream& operator<<(std::ostream& out, const ScalarCase& c) {
    return out << c.input << " step " << c.step;
}
class SnapToStepTable : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(SnapToStepTable, RoundsToTheNearestMultipleWithHalvesUp) {
    auto [input, step, expected] = GetParam();
    EXPECT_DOUBLE_EQ(SnapToStep(input, step), expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, SnapToStepTable,
                         ::testing::Values(ScalarCase{0.25, 0.5, 0.5}, ScalarCase{-0.25, 0.5, 0},
                                           ScalarCase{0.24, 0.5, 0}, ScalarCase{0.76, 0.5, 1},
                                           ScalarCase{-0.76, 0.5, -1}, ScalarCase{7, 5, 5},
                                           ScalarCase{7.5, 5, 10}, ScalarCase{-12.5, 5, -10},
                                           ScalarCase{3, 1, 3}));

TEST(SnapToStep, AZeroStepLeavesTheValueAlone) {
    EXPECT_EQ(SnapToStep(0.37, 0), 0.37);
    EXPECT_EQ(SnapToStep(-2, 0), -2);
}

class WrapAngleTable : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(WrapAngleTable, LandsInMinusPiToPi) {
    double wrapped = WrapAngle(GetParam().input);
    EXPECT_NEAR(wrapped, GetParam().expected, 1e-15);
}
INSTANTIATE_TEST_SUITE_P(Cases, WrapAngleTable,
                         ::testing::Values(ScalarCase{3 * kPi / 2, 0, -kPi / 2}, ScalarCase{kPi, 0, kPi},
                                           ScalarCase{-kPi, 0, -kPi}, ScalarCase{-7, 0, -7 + 2 * kPi},
                                           ScalarCase{7, 0, 7 - 2 * kPi}, ScalarCase{0.5, 0, 0.5},
                                           ScalarCase{-3 * kPi / 2, 0, kPi / 2},
                                           ScalarCase{4 * kPi + 0.25, 0, 0.25}));

TEST(WrapAngle, KeepsTheDirectionOfAnyAngle) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-100, 100);
    for (int i = 0; i < 500; ++i) {
        double a = u(rng), w = WrapAngle(a);
        EXPECT_GE(w, -kPi);
        EXPECT_LE(w, kPi);
        EXPECT_NEAR(std::cos(w), std::cos(a), 1e-12);
        EXPECT_NEAR(std::sin(w), std::sin(a), 1e-12);
    }
    EXPECT_TRUE(std::isnan(WrapAngle(kNaN)));
}

struct MaxIndexCase {
    Vector3 v;
    int expected;
};
std::ostream& operator<<(std::ostream& out, const MaxIndexCase& c) {
    return out << "(" << c.v.x << ", " << c.v.y << ", " << c.v.z << ")";
}
class MaxComponentIndexTable : public ::testing::TestWithParam<MaxIndexCase> {};

TEST_P(MaxComponentIndexTable, PicksTheLargestAndTheLowerIndexOnTies) {
    EXPECT_EQ(MaxComponentIndex(GetParam().v), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, MaxComponentIndexTable,
                         ::testing::Values(MaxIndexCase{{1, 1, 1}, 0}, MaxIndexCase{{0, 2, 2}, 1},
                                           MaxIndexCase{{3, 1, 2}, 0}, MaxIndexCase{{1, 3, 2}, 1},
                                           MaxIndexCase{{1, 2, 3}, 2}, MaxIndexCase{{2, 1, 2}, 0},
                                           MaxIndexCase{{-5, -1, -3}, 1}));

TEST_F(RandomDirections, PerpendicularBasisIsOrthonormalAndRightHanded) {
    for (int i = 0; i < 1000; ++i) {
        Vector3 n = RandomUnit();
        Vector3 t1, t2;
        PerpendicularBasis(n, &t1, &t2);
        EXPECT_NEAR(Vector3::Length(t1), 1, 1e-14);
        EXPECT_NEAR(Vector3::Length(t2), 1, 1e-14);
        EXPECT_NEAR(Vector3::Dot(t1, n), 0, 1e-14);
        EXPECT_NEAR(Vector3::Dot(t2, n), 0, 1e-14);
        EXPECT_NEAR(Vector3::Dot(t1, t2), 0, 1e-14);
        ExpectVectorNear(t2, Vector3::Cross(n, t1), 1e-14);
    }
}

TEST(PerpendicularBasis, CoordinateAxesAndNullOutputs) {
    Vector3 t1, t2;
    PerpendicularBasis(Vector3(0, 0, 1), &t1, &t2);
    ExpectVectorNear(t1, {0, -1, 0}, 0);
    ExpectVectorNear(t2, {1, 0, 0}, 0);
    PerpendicularBasis(Vector3(1, 0, 0), &t1, &t2);
    ExpectVectorNear(t1, {0, 1, 0}, 0);
    ExpectVectorNear(t2, {0, 0, 1}, 0);
    // Near-zero normals that have no x or y part fall back to fixed axes.
    PerpendicularBasis(Vector3(0, 0, -0.5), &t1, &t2);
    ExpectVectorNear(t1, {1, 0, 0}, 0);
    ExpectVectorNear(t2, {0, -1, 0}, 0);
    // Either side of |n.z| = 1/sqrt 2 the two formulas give different, both valid, bases.
    PerpendicularBasis(Vector3(0.6, 0, 0.8), &t1, &t2);
    ExpectVectorNear(t1, {0, -1, 0}, 1e-15);
    ExpectVectorNear(t2, {0.8, 0, -0.6}, 1e-15);
    PerpendicularBasis(Vector3(0.8, 0, 0.6), &t1, &t2);
    ExpectVectorNear(t1, {0, 1, 0}, 1e-15);
    ExpectVectorNear(t2, {-0.6, 0, 0.8}, 1e-15);
    Vector3 only;
    PerpendicularBasis(Vector3(0, 1, 0), &only, nullptr);
    ExpectVectorNear(only, {-1, 0, 0}, 0);
    PerpendicularBasis(Vector3(0, 1, 0), nullptr, &only);
    ExpectVectorNear(only, {0, 0, 1}, 0);
}

// Whether r lies within the double cone of half-angle atan(mu) around the axis e.
double ConeRatio(const Vector3& r, const Vector3& e) {
    double along = Vector3::Dot(r, e);
    double across = Vector3::Length(r - e * along);
    return across / std::fabs(along);
}

TEST_F(RandomDirections, FrictionConeClampKeepsAVectorThatIsInside) {
    for (int i = 0; i < 300; ++i) {
        Vector3 axis = RandomVector(3);
        double mu = Uniform(0.1, 1.5);
        Vector3 e = Vector3::Normalized(axis);
        Vector3 t = Vector3::Normalized(Vector3::Cross(e, RandomUnit()));
        // Inside: tangential part below mu times the normal part.
        double along = Uniform(0.2, 3) * (Uniform(0, 1) < 0.5 ? -1 : 1);
        Vector3 v = e * along + t * (std::fabs(along) * mu * Uniform(0, 0.95));
        Vector3 r = ClampToFrictionCone(v, RandomVector(1), axis, mu);
        ExpectVectorNear(r, Vector3::Normalized(v), 1e-13);
    }
}

TEST_F(RandomDirections, FrictionConeClampPutsAnOutsideVectorOnTheConeInItsOwnPlane) {
    for (int i = 0; i < 300; ++i) {
        Vector3 axis = RandomVector(3);
        double mu = Uniform(0.1, 1.5);
        Vector3 e = Vector3::Normalized(axis);
        Vector3 t = Vector3::Normalized(Vector3::Cross(e, RandomUnit()));
        double sense = Uniform(0, 1) < 0.5 ? -1 : 1;
        double along = Uniform(0.2, 3) * sense;
        Vector3 v = e * along + t * (std::fabs(along) * mu * Uniform(1.1, 5));
        // A fallback outside the cone on v's side lends its split; one inside leaves v's own split. Both
        // end on the cone edge next to v.
        Vector3 d = i % 2 == 0 ? e * (0.1 * sense) + t * 2 : e * Uniform(-2, 2);
        Vector3 r = ClampToFrictionCone(v, d, axis, mu);
        ExpectVectorNear(r, Vector3::Normalized(t * mu + e * sense), 1e-13);
        EXPECT_NEAR(ConeRatio(r, e), mu, 1e-12);
    }
}

TEST(FrictionConeClamp, TakesTheFallbackSplitWhenVIsTangential) {
    // v has no part along the axis; the fallback (2, 0, 0.1) lies outside the cone and gives the normal
    // component 0.1 and the tangential sign, the tangential part then clamped to mu times 0.1.
    Vector3 v(1, 0, 0), d(2, 0, 0.1);
    Vector3 r = ClampToFrictionCone(v, d, Vector3(0, 0, 3), 0.5);
    ExpectVectorNear(r, Vector3::Normalized(Vector3(0.5, 0, 1)), 1e-15);
}

TEST(FrictionConeClamp, MirrorsAFallbackThatPointsAgainstV) {
    // d opposes v, so it is mirrored about the axis before use: (-1, 0, 1) becomes (1, 0, 1).
    Vector3 e(0, 0, 1), v(2, 0, 0.1), d(-1, 0, 1);
    ASSERT_LT(Vector3::Dot(d, v), 0);
    Vector3 r = ClampToFrictionCone(v, d, e, 0.25);
    ExpectVectorNear(r, Vector3::Normalized(Vector3(0.25, 0, 1)), 1e-15);
}

TEST(FrictionConeClamp, AVectorAlongTheAxisComesBackUnit) {
    ExpectVectorNear(ClampToFrictionCone(Vector3(0, 0, -4), Vector3(1, 0, 0), Vector3(0, 0, 2), 0.3),
                     {0, 0, -1}, 0);
}

TEST_F(RandomDirections, SnapDirection3DKeepsTheDistanceAndSnapsHeadingAndElevation) {
    for (int i = 0; i < 500; ++i) {
        Vector3 reference = RandomVector(20), p = reference + RandomVector(10);
        double s = kPi / std::uniform_int_distribution<int>(2, 36)(rng);
        Vector3 q = SnapDirection3D(reference, p, s);
        Vector3 d = q - reference;
        EXPECT_NEAR(Vector3::Length(d), Vector3::Distance(p, reference), 1e-12);
        double heading = std::atan2(d.y, d.x), elevation = std::atan2(d.z, std::hypot(d.x, d.y));
        EXPECT_LT(OffMultiple(elevation, s), 1e-9);
        // Straight up or down the heading has no meaning.
        if (std::fabs(std::cos(elevation)) > 1e-9) {
            EXPECT_LT(OffMultiple(heading, s), 1e-9);
        }
        // Each angle moved by at most half a step.
        Vector3 original = p - reference;
        double originalElevation = std::atan2(original.z, std::hypot(original.x, original.y));
        EXPECT_LE(std::fabs(elevation - originalElevation), s / 2 + 1e-12);
    }
}

TEST(SnapDirection3D, SnapsAWorkedExample) {
    // Heading 40 degrees, elevation atan(1/sqrt 2) ~ 35.26 degrees, snapped to 45 degrees: heading 45,
    // elevation 45.
    Vector3 reference(1, 1, 1);
    double h = 40 * kPi / 180;
    Vector3 direction(std::cos(h), std::sin(h), std::sqrt(0.5));
    Vector3 q = SnapDirection3D(reference, reference + direction * 2, kPi / 4);
    double length = 2 * Vector3::Length(direction);
    ExpectVectorNear(q, reference + Vector3(0.5, 0.5, std::sqrt(0.5)) * length, 1e-14);
}

TEST(SnapDirection3D, DegenerateInputs) {
    Vector3 reference(1, 2, 3);
    EXPECT_EQ(SnapDirection3D(reference, reference, 0.3), reference);
    Vector3 p(4, -2, 7);
    EXPECT_EQ(SnapDirection3D(reference, p, 0), p);
}

TEST_F(RandomDirections, SnapDirection2DKeepsTheDistanceAndSnapsTheDirection) {
    for (int i = 0; i < 500; ++i) {
        Vector2 reference(Uniform(-20, 20), Uniform(-20, 20));
        Vector2 p = reference + Vector2(Uniform(-10, 10), Uniform(-10, 10));
        double s = kPi / std::uniform_int_distribution<int>(2, 36)(rng);
        Vector2 q = SnapDirection2D(reference, p, s);
        Vector2 d = q - reference, original = p - reference;
        EXPECT_NEAR(Vector2::Length(d), Vector2::Length(original), 1e-12);
        double heading = std::atan2(d.y, d.x);
        EXPECT_LT(OffMultiple(heading, s), 1e-9);
        double turn = std::remainder(heading - std::atan2(original.y, original.x), 2 * kPi);
        EXPECT_LE(std::fabs(turn), s / 2 + 1e-12);
    }
}

struct Snap2DCase {
    Vector2 reference, p;
    double step;
    Vector2 expected;
};
std::ostream& operator<<(std::ostream& out, const Snap2DCase& c) {
    return out << "reference (" << c.reference.x << ", " << c.reference.y << ") point (" << c.p.x << ", "
               << c.p.y << ") step " << c.step;
}
class SnapDirection2DTable : public ::testing::TestWithParam<Snap2DCase> {};

TEST_P(SnapDirection2DTable, TurnsThePointAboutTheReference) {
    const Snap2DCase& c = GetParam();
    Vector2 q = SnapDirection2D(c.reference, c.p, c.step);
    EXPECT_NEAR(q.x, c.expected.x, 1e-14);
    EXPECT_NEAR(q.y, c.expected.y, 1e-14);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapDirection2DTable,
    ::testing::Values(
        // 10 degrees snaps to 0 with a 90-degree step.
        Snap2DCase{{1, 1}, {1 + 2 * std::cos(0.1745), 1 + 2 * std::sin(0.1745)}, kPi / 2, {3, 1}},
        // 50 degrees snaps to 45 with a 15-degree step.
        Snap2DCase{{0, 0},
                   {std::cos(50 * kPi / 180), std::sin(50 * kPi / 180)},
                   kPi / 12,
                   {std::sqrt(0.5), std::sqrt(0.5)}},
        // Exactly half way between two multiples rounds up, on both sides of 0.
        Snap2DCase{{0, 0}, {3, 3}, kPi / 2, {0, std::sqrt(18.0)}},
        Snap2DCase{{0, 0}, {3, -3}, kPi / 2, {std::sqrt(18.0), 0}},
        // The point on the reference stays there.
        Snap2DCase{{2, 5}, {2, 5}, 0.4, {2, 5}},
        // A zero step leaves the point alone.
        Snap2DCase{{0, 0}, {0.3, 0.7}, 0, {0.3, 0.7}}));

}  // namespace
