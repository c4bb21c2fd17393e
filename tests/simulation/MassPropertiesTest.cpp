// MassProperties: the shape tensors against textbook formulas and a brute-force integration over the
// solid, the superellipsoid fit at its known ends, and the point-mass addition.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "simulation/MassProperties.h"
#include "support/GeometryExpect.h"

namespace {

void ExpectDiagonal(const MassProperties& p, double ixx, double iyy, double izz, double tolerance) {
    EXPECT_NEAR(p.inertia.m[0], ixx, tolerance);
    EXPECT_NEAR(p.inertia.m[4], iyy, tolerance);
    EXPECT_NEAR(p.inertia.m[8], izz, tolerance);
    for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(p.inertia.m[i], 0) << "off-diagonal " << i;
}

void ExpectInverseOfInertia(const MassProperties& p) {
    Matrix3 product = p.inertia * p.inverseInertia;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(product.m[i], i % 4 == 0 ? 1 : 0, 1e-12) << "element " << i;
}

// The diagonal inertia of a solid of mass m filling { p : inside(p) } within the box [-h, h], by the
// midpoint rule on an n^3 grid.
template <class Inside>
Vector3 IntegratedInertia(double m, const Vector3& h, Inside inside, int n = 120) {
    double ixx = 0, iyy = 0, izz = 0;
    int cells = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                Vector3 p((2 * (i + 0.5) / n - 1) * h.x, (2 * (j + 0.5) / n - 1) * h.y,
                          (2 * (k + 0.5) / n - 1) * h.z);
                if (!inside(p)) continue;
                ixx += p.y * p.y + p.z * p.z;
                iyy += p.x * p.x + p.z * p.z;
                izz += p.x * p.x + p.y * p.y;
                ++cells;
            }
    return Vector3(ixx, iyy, izz) * (m / cells);
}

struct BoxCase {
    double mass;
    Vector3 size;
};
class BoxInertia : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxInertia, MatchesTheTextbookAndTheIntegratedSolid) {
    auto [m, s] = GetParam();
    MassProperties p;
    p.SetBox(m, s);
    EXPECT_EQ(p.mass, m);
    ExpectDiagonal(p, m * (s.y * s.y + s.z * s.z) / 12, m * (s.x * s.x + s.z * s.z) / 12,
                   m * (s.x * s.x + s.y * s.y) / 12, 1e-12 * m);
    Vector3 integrated = IntegratedInertia(m, s / 2, [](const Vector3&) { return true; });
    ExpectDiagonal(p, integrated.x, integrated.y, integrated.z, 1e-4 * m * Vector3::LengthSquared(s));
    ExpectInverseOfInertia(p);
}
INSTANTIATE_TEST_SUITE_P(Boxes, BoxInertia,
                         ::testing::Values(BoxCase{12, {1, 2, 3}}, BoxCase{1500, {4.5, 1.8, 1.4}},
                                           BoxCase{0.3, {0.1, 0.1, 0.5}}));

TEST(BoxInertia, TwelveKilogramsOfOneByTwoByThree) {
    MassProperties p;
    p.SetBox(12, {1, 2, 3});
    ExpectDiagonal(p, 13, 10, 5, 1e-12);
}

// A box of length a and square section b x b; also a solid cylinder along x of radius r = b / sqrt(3):
// Ixx = m r^2 / 2 and Iyy = Izz = m (3 r^2 + h^2) / 12 with h = a.
TEST(VehicleSizeInertia, IsASquareSectionBoxAndTheEquivalentSolidCylinder) {
    for (auto [m, a, b] : {std::tuple{1200.0, 4.2, 1.7}, std::tuple{80.0, 0.5, 2.0}}) {
        MassProperties p, box, cylinder;
        p.SetVehicleSize(m, a, b);
        box.SetBox(m, {a, b, b});
        cylinder.SetCylinder(m, a, b);
        ExpectDiagonal(p, box.inertia.m[0], box.inertia.m[4], box.inertia.m[8], 1e-9);
        double r = b / std::sqrt(3.0);
        ExpectDiagonal(p, m * r * r / 2, m * (3 * r * r + a * a) / 12, m * (3 * r * r + a * a) / 12, 1e-9);
        EXPECT_EQ(cylinder.inertia, p.inertia);
        EXPECT_EQ(p.centreOffset, Vector3());
        ExpectInverseOfInertia(p);
    }
}

TEST(VehicleInertia, TakesTheYawFromLengthAndWheelbase) {
    MassProperties p;
    p.SetVehicle(1000, 4, 2.5);
    ExpectDiagonal(p, 0.3 * 1269, 1269, 1269, 1e-9);
    EXPECT_EQ(p.mass, 1000);
}

// e = 2 is the ellipsoid (k = 1/5, Ixx = m (b^2 + c^2) / 5); a large exponent tends to the box of half
// sizes a, b, c (k = 1/3).
TEST(EllipsoidInertia, MatchesTheEllipsoidAndTendsToTheBox) {
    MassProperties p;
    p.SetEllipsoid(5, {1, 1, 1}, 2);
    ExpectDiagonal(p, 2, 2, 2, 1e-12);

    Vector3 h(1.5, 0.8, 0.6);
    p.SetEllipsoid(10, h, 2);
    Vector3 solid = IntegratedInertia(10, h, [&](const Vector3& q) {
        return (q.x * q.x) / (h.x * h.x) + (q.y * q.y) / (h.y * h.y) + (q.z * q.z) / (h.z * h.z) <= 1;
    });
    ExpectDiagonal(p, solid.x, solid.y, solid.z, 2e-3 * solid.x);
    ExpectDiagonal(p, 10 * (h.y * h.y + h.z * h.z) / 5, 10 * (h.x * h.x + h.z * h.z) / 5,
                   10 * (h.x * h.x + h.y * h.y) / 5, 1e-12);

    p.SetEllipsoid(10, h, 1e4);
    ExpectDiagonal(p, 10 * (h.y * h.y + h.z * h.z) / 3, 10 * (h.x * h.x + h.z * h.z) / 3,
                   10 * (h.x * h.x + h.y * h.y) / 3, 1e-3);
}

TEST(MassPropertiesSet, StoresTheDiagonalAndTheOffset) {
    MassProperties p;
    p.Set(7, {1, 2, 4}, {0.1, -0.2, 0.3});
    ExpectDiagonal(p, 1, 2, 4, 0);
    EXPECT_EQ(p.centreOffset, Vector3(0.1, -0.2, 0.3));
    ExpectInverseOfInertia(p);
}

TEST(MassPropertiesSet, ASingularTensorHasTheIdentityAsItsInverse) {
    MassProperties p;
    p.Set(7, {0, 2, 4}, {});
    EXPECT_EQ(p.inverseInertia, Matrix3::Identity());
}

TEST(MassPropertiesDefaults, AreAllZero) {
    MassProperties p;
    EXPECT_EQ(p.mass, 0);
    EXPECT_EQ(p.inertia, Matrix3::Zero());
    EXPECT_EQ(p.inverseInertia, Matrix3::Zero());
    EXPECT_EQ(p.InverseMass(), 0);
}

// The new centre is the mass-weighted mean of the old one and the point; the tensor scales with the mass.
TEST(PointMass, MovesTheCentreToTheWeightedMeanAndScalesTheTensor) {
    MassProperties p;
    p.SetBox(300, {4, 2, 1});
    Matrix3 before = p.inertia;
    p.AddPointMass({-1.5, 0, 0.6}, 100);
    ExpectVectorNear(p.centreOffset, Vector3(-1.5 * 100, 0, 0.6 * 100) / 400, 1e-12);
    EXPECT_EQ(p.mass, 400);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(p.inertia.m[i], before.m[i] * 4 / 3, 1e-9);
    ExpectInverseOfInertia(p);

    p.AddPointMass({2, 1, 0}, 200);
    Vector3 centroid = (Vector3(-1.5, 0, 0.6) * 100 + Vector3(2, 1, 0) * 200) / 600;
    ExpectVectorNear(p.centreOffset, centroid, 1e-12);
    EXPECT_EQ(p.mass, 600);
}

TEST(PointMass, OnARecordWithoutMassChangesOnlyTheInverse) {
    MassProperties p;
    p.AddPointMass({1, 2, 3}, 50);
    EXPECT_EQ(p.mass, 0);
    EXPECT_EQ(p.inertia, Matrix3::Zero());
    EXPECT_EQ(p.centreOffset, Vector3());
    EXPECT_EQ(p.inverseInertia, Matrix3::Identity());
}

}  // namespace
