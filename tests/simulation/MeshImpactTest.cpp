// MeshImpact: the placed glyph measured in the world against the contact it shows: arrow length and
// direction along the impulse, the cone's half-angle and slant, the plate and cube sizes, and the draw
// order of the parts.
#include "simulation/MeshImpact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"

namespace {

// A drawn part measured in a frame at the contact point: s along the axis, r away from it.
struct Extent {
    // The limits start inverted so that the first vertex replaces both. The two maxima can start
    // at 0 because a distance is never negative.
    double sMin = 1e300, sMax = -1e300, rMax = 0, distanceMax = 0;
};

std::vector<Vector3> WorldVertices(const RecordingRenderer::ViewUpdate& drawn) {
    std::vector<Vector3> out;
    for (const SurfaceVertex& v : drawn.mesh->vertices)
        out.push_back(Matrix4::TransformPoint(v.position, drawn.view));
    return out;
}

// The axis may have any non-zero length, since only its direction is used. A caller with a zero
// impulse has to pass some other axis.
Extent Measure(const std::vector<Vector3>& points, const Vector3& origin, const Vector3& axis) {
    Vector3 u = Vector3::Normalized(axis);
    Extent e;
    for (const Vector3& p : points) {
        Vector3 d = p - origin;
        double s = Vector3::Dot(d, u);
        e.sMin = std::min(e.sMin, s);
        e.sMax = std::max(e.sMax, s);
        // Taking the axial part u * s out of d leaves the part at right angles to the axis. With d
        // = (3, 4, 0) and u = (1, 0, 0), s is 3, r is 4 and the distance is 5.
        e.rMax = std::max(e.rMax, Vector3::Length(d - u * s));
        e.distanceMax = std::max(e.distanceMax, Vector3::Length(d));
    }
    return e;
}

// The meshes handed to DrawMesh, with the model matrices (view and projection stay the identity).
std::vector<RecordingRenderer::ViewUpdate> DrawParts(MeshImpact& glyph, int parts) {
    // A fresh recorder for each call keeps the returned list to the parts selected here, so index
    // 0 is the first part of this mask.
    RecordingRenderer r;
    glyph.Draw(&r, parts);
    return r.viewUpdates;
}

// The impulse must not be zero, because the arrow and cube tests measure along it. The normal need
// not be of unit length, and slope is the tangent of the cone's half-angle.
struct GlyphCase {
    Vector3 point, normal, impulse;
    double slope, size;
};

class ImpactGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(ImpactGlyph, ArrowRunsFromThePointAlongTheImpulseForItsLengthTimesSize) {
    const GlyphCase& c = GetParam();
    MeshImpact glyph;
    glyph.Set(c.point, c.normal, c.impulse, c.slope, c.size);
    // For the impulse (-0.3, 0.4, 0) and size 4 this is 0.5 * 4 = 2.
    double length = Vector3::Length(c.impulse) * c.size;

    auto forward = DrawParts(glyph, kImpactArrow);
    ASSERT_EQ(forward.size(), 1u);
    EXPECT_EQ(forward[0].mesh, glyph.GetArrowMesh());
    Extent e = Measure(WorldVertices(forward[0]), c.point, c.impulse);
    EXPECT_NEAR(e.sMin, 0, 1e-9);
    EXPECT_NEAR(e.sMax, length, 1e-9);
    // The head's radius follows size alone, so a stronger impulse gives a longer arrow but not a
    // thicker one.
    EXPECT_NEAR(e.rMax, 0.03 * c.size, 1e-9) << "the head's base radius";

    auto backward = DrawParts(glyph, kImpactArrowReverse);
    ASSERT_EQ(backward.size(), 1u);
    // The axis is still the impulse itself, so an arrow on the opposite side shows up as negative
    // s.
    e = Measure(WorldVertices(backward[0]), c.point, c.impulse);
    EXPECT_NEAR(e.sMin, -length, 1e-9);
    EXPECT_NEAR(e.sMax, 0, 1e-9);
}

TEST_P(ImpactGlyph, ConesOpenFromThePointOnBothSidesWithTheFrictionAngle) {
    const GlyphCase& c = GetParam();
    MeshImpact glyph;
    glyph.Set(c.point, c.normal, c.impulse, c.slope, c.size);
    auto cones = DrawParts(glyph, kImpactCones);
    ASSERT_EQ(cones.size(), 2u);
    // The slant is size / 2 whatever the slope, and the angle splits it into axial length and rim
    // radius. Slope 1 with size 2 gives 45 degrees, a slant of 1, and about 0.707 for each of the
    // other two.
    double a = std::atan(c.slope);
    // One thousandth of the rim radius, allowed on top of the ideal cone so that the narrow end
    // may be a tiny ring instead of an exact point.
    double apexRadius = 0.001 * std::sin(a) * c.size / 2;
    Vector3 u = Vector3::Normalized(c.normal);
    double sides[2];
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(cones[k].mesh, glyph.GetConeMesh());
        std::vector<Vector3> points = WorldVertices(cones[k]);
        Extent e = Measure(points, c.point, c.normal);
        EXPECT_NEAR(e.sMax - e.sMin, std::cos(a) * c.size / 2, 1e-9) << "axial length";
        EXPECT_NEAR(e.rMax, std::sin(a) * c.size / 2, 1e-9) << "rim radius";
        EXPECT_NEAR(e.distanceMax, c.size / 2, 1e-9) << "slant length";
        // Twice the midpoint of the cone's axial range, so its sign tells the side of the plate.
        // The product below is negative only for opposite signs, whichever cone is drawn first.
        sides[k] = e.sMax + e.sMin;
        // Every vertex lies inside the cone of half-angle a with its apex at the point.
        for (const Vector3& p : points) {
            double s = std::fabs(Vector3::Dot(p - c.point, u));
            double r = Vector3::Length((p - c.point) - u * Vector3::Dot(p - c.point, u));
            EXPECT_LE(r, s * std::tan(a) + apexRadius + 1e-9);
        }
    }
    EXPECT_LT(sides[0] * sides[1], 0) << "one cone on each side of the plate";
}

TEST_P(ImpactGlyph, PlateIsAThinSquareOfTheSizeCentredInTheContactPlane) {
    const GlyphCase& c = GetParam();
    MeshImpact glyph;
    glyph.Set(c.point, c.normal, c.impulse, c.slope, c.size);
    auto plate = DrawParts(glyph, kImpactPlate);
    ASSERT_EQ(plate.size(), 1u);
    EXPECT_EQ(plate[0].mesh, glyph.GetPlateMesh());
    Extent e = Measure(WorldVertices(plate[0]), c.point, c.normal);
    EXPECT_NEAR(e.sMin, -0.005 * c.size, 1e-9);
    EXPECT_NEAR(e.sMax, 0.005 * c.size, 1e-9);
    // The radius is measured within the plane, so the thickness of 0.01 * size adds nothing to the
    // half diagonal.
    EXPECT_NEAR(e.rMax, c.size / std::sqrt(2.0), 1e-9) << "the corners of a square of side size";
}

TEST_P(ImpactGlyph, CubeSitsOnThePointWithEdgesAlongTheImpulse) {
    const GlyphCase& c = GetParam();
    MeshImpact glyph;
    glyph.Set(c.point, c.normal, c.impulse, c.slope, c.size);
    auto cube = DrawParts(glyph, kImpactCube);
    ASSERT_EQ(cube.size(), 1u);
    Extent e = Measure(WorldVertices(cube[0]), c.point, c.impulse);
    // The axial range equals this half edge only when a face is square to the impulse. A tilted
    // cube would reach further, up to half * sqrt(3) along a diagonal.
    double half = 0.025 * c.size;
    EXPECT_NEAR(e.sMin, -half, 1e-9);
    EXPECT_NEAR(e.sMax, half, 1e-9);
    EXPECT_NEAR(e.distanceMax, half * std::sqrt(3.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Contacts, ImpactGlyph,
                         ::testing::Values(GlyphCase{{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, 1.0, 2.0},
                                           GlyphCase{{3, -2, 0.5}, {0, 1, 0}, {-0.3, 0.4, 0}, 0.7, 4.0},
                                           GlyphCase{
                                               {1, 1, 1}, {0, 0, 1}, {0, 0, -0.8}, 0.3, 1.0},  // both along z
                                           GlyphCase{{-5, 2, 0.3}, {1, 1, 1}, {0.2, -0.1, 0.6}, 2.0, 3.0}));

// The axes have lengths 2, 3, 5 and 1 while the expected directions are unit vectors, so the frame
// must turn without scaling. The last two cases need another up vector because z x axis vanishes
// there.
TEST(ImpactFrame, TurnsXOntoTheAxisAndYOntoTheUpVectorAtThePoint) {
    Vector3 p(1, 2, 3);
    struct Case {
        Vector3 axis, expectedY;
    } cases[] = {
        {{2, 0, 0}, {0, 1, 0}},   // up = z x x
        {{0, 3, 0}, {-1, 0, 0}},  // up = z x y
        {{0, 0, 5}, {1, 0, 0}},   // parallel to z: up = y x z
        {{0, 0, -1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix4 f = ImpactFrame(p, c.axis);
        ExpectVectorNear(Matrix4::TransformPoint({0, 0, 0}, f), p, 1e-12);
        ExpectVectorNear(Matrix4::TransformDirection({1, 0, 0}, f), Vector3::Normalized(c.axis), 1e-12);
        ExpectVectorNear(Matrix4::TransformDirection({0, 1, 0}, f), c.expectedY, 1e-12);
    }
}

// A zero axis has no direction to normalise, yet the translation must still apply. The tolerance
// of 0 asks for exact values.
TEST(ImpactFrame, ZeroAxisKeepsTheRotationAtTheIdentity) {
    Matrix4 f = ImpactFrame({4, 5, 6}, {0, 0, 0});
    ExpectVectorNear(Matrix4::TransformDirection({1, 0, 0}, f), {1, 0, 0}, 0);
    ExpectVectorNear(Matrix4::TransformDirection({0, 1, 0}, f), {0, 1, 0}, 0);
    ExpectVectorNear(Matrix4::TransformPoint({0, 0, 0}, f), {4, 5, 6}, 0);
}

TEST(MeshImpact, ZeroImpulseDrawsFlatArrowsButStillTheCube) {
    MeshImpact glyph;
    glyph.Set({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, 2);
    auto parts = DrawParts(glyph, kImpactCube | kImpactArrow | kImpactArrowReverse);
    ASSERT_EQ(parts.size(), 3u);
    // The cube comes before the arrows in the draw order, so it is part 0. Its half edge is 0.025
    // * 2 = 0.05, independent of the impulse.
    EXPECT_NEAR(Measure(WorldVertices(parts[0]), {1, 0, 0}, {1, 0, 0}).distanceMax, 0.05 * std::sqrt(3.0),
                1e-12);
    for (int k = 1; k < 3; ++k) {
        Extent e = Measure(WorldVertices(parts[k]), {1, 0, 0}, {1, 0, 0});
        EXPECT_NEAR(e.sMax - e.sMin, 0, 1e-12) << "no length along the arrow";
    }
}

// atan(0) is 0, so the rim radius vanishes while the axial length becomes the whole slant, 2 / 2 =
// 1.
TEST(MeshImpact, SlopeZeroCollapsesTheConesOntoTheAxis) {
    MeshImpact glyph;
    glyph.Set({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 2);
    for (const auto& cone : DrawParts(glyph, kImpactCones)) {
        Extent e = Measure(WorldVertices(cone), {0, 0, 0}, {0, 0, 1});
        EXPECT_NEAR(e.rMax, 0, 1e-12);
        EXPECT_NEAR(e.sMax - e.sMin, 1, 1e-12);
    }
}

TEST(MeshImpact, DrawsTheSelectedPartsInTableOrder) {
    MeshImpact glyph;
    RecordingRenderer none;
    glyph.Draw(&none, 0);
    EXPECT_TRUE(none.calls.empty());

    RecordingRenderer r;
    glyph.Draw(&r, kImpactAll);
    std::vector<std::string> expected;
    // Each part sets its own model matrix just before its mesh is drawn.
    for (int i = 0; i < 6; ++i) {
        expected.push_back("SetModelMatrix");
        expected.push_back("DrawMesh");
    }
    EXPECT_EQ(r.calls, expected);
    // The plate mesh is listed twice because the cube is drawn from it as well, under a different
    // matrix.
    const Surface* order[] = {glyph.GetPlateMesh(), glyph.GetConeMesh(),  glyph.GetConeMesh(),
                              glyph.GetPlateMesh(), glyph.GetArrowMesh(), glyph.GetArrowMesh()};
    ASSERT_EQ(r.viewUpdates.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.viewUpdates[i].mesh, order[i]) << "part " << i;

    // A null renderer must be accepted; reaching the end of the test is the check.
    glyph.Draw(nullptr, kImpactAll);
}

TEST(MeshImpact, ArrowMeshIsAShaftToEightTenthsAndAHeadToTheTip) {
    MeshImpact glyph;
    const Surface* arrow = glyph.GetArrowMesh();
    ASSERT_NE(arrow, nullptr);
    double zMin = 1e300, zMax = -1e300, shaftHalfWidth = 0, headRadius = 0;
    for (const SurfaceVertex& v : arrow->vertices) {
        zMin = std::min(zMin, v.position.z);
        zMax = std::max(zMax, v.position.z);
        double r = std::hypot(v.position.x, v.position.y);
        // The margin leaves out vertices at the joint itself, where the wide base of the head
        // would otherwise count as shaft.
        if (v.position.z < 0.8 - 1e-9) shaftHalfWidth = std::max(shaftHalfWidth, std::fabs(v.position.x));
        headRadius = std::max(headRadius, r);
    }
    EXPECT_NEAR(zMin, 0, 1e-12);
    EXPECT_NEAR(zMax, 1, 1e-12);
    EXPECT_NEAR(shaftHalfWidth, 0.15, 1e-12);
    EXPECT_NEAR(headRadius, 1, 1e-12);
}

}  // namespace
