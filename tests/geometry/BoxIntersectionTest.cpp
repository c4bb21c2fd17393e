// Box and rectangle tests: seeded random cases against marching along rays, slab clipping and
// edge-by-edge references, and the boundary cases (touching counts as overlapping).
#include <gtest/gtest.h>

#include "IntersectionReference.h"
#include "geometry/BoxTests.h"
#include "geometry/Quaternion.h"

namespace {

using reference::Triangle;
using reference::Truth;

// Width of the undecided zone around touching. The plane test skips a case whose nearest or
// farthest corner lies within this distance of the plane; the reference functions take it as their
// margin and may answer Unsure, and such cases are skipped too.
constexpr double kMargin = 1e-7;

// The sides are at least 0.2, so the random tests never see a flat or empty box; flat plates have
// their own test below.
BoundingBox RandomBox(reference::Random& random) {
    return {random.Point(1), {random.Uniform(0.2, 2), random.Uniform(0.2, 2), random.Uniform(0.2, 2)}};
}

// Spread sets how far the centre may lie from the origin. Four random components are normalised to
// a unit quaternion first, since only a unit quaternion gives a pure rotation matrix.
OrientedBox RandomOrientedBox(reference::Random& random, double spread) {
    OrientedBox box;
    box.centre = random.Point(spread);
    box.size = {random.Uniform(0.2, 2), random.Uniform(0.2, 2), random.Uniform(0.2, 2)};
    Quaternion q = Quaternion::Normalize(
        {random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1), random.Uniform(-1, 1)});
    box.rotation = Quaternion::ToMatrix3(q);
    return box;
}

// The slowest axis of a direction. Moving a face plane by d changes the ray parameter at which it
// is crossed by d / |component|, so this component gives the largest possible change.
double MinAbsComponent(const Vector3& v) {
    return std::min({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Marching gives a yes or no answer and brackets the entry and the exit between a lower and an
// upper parameter. The distance under test has to fall into the matching bracket, widened on one
// side by the effect of the face inset.
TEST(RandomBoxRays, RayBoxAndRayBoxDistanceAgreeWithMarchingAlongTheRay) {
    reference::Random random(3);
    const double kStep = 1e-3;
    int hits = 0, inside = 0, misses = 0, decided = 0;
    for (int n = 0; n < 1500; ++n) {
        BoundingBox box = RandomBox(random);
        // Every fifth origin is drawn close to the centre, so that enough rays start inside the
        // box to test the exit distance.
        Vector3 origin = box.centre + random.Point(n % 5 == 0 ? 0.5 : 3);
        Vector3 direction = random.UnitVector() * random.Uniform(0.5, 2);
        // Every third ray is aimed at a point near the centre to raise the number of hits and has
        // unit length. The others keep a length of 0.5 to 2, which shows that the distance is a
        // parameter in multiples of the direction and not a length.
        if (n % 3 == 0) direction = Vector3::Normalized(box.centre + random.Point(1) - origin);
        // Beyond this parameter the ray is farther from the centre than any corner.
        double tEnd =
            (Vector3::Distance(origin, box.centre) + Vector3::Length(box.size)) / Vector3::Length(direction);
        reference::March march = reference::MarchRay(origin, direction, box, tEnd, kStep);
        // Cases the reference cannot decide are left out instead of guessed; the count of decided
        // cases at the end limits how many may go this way.
        if (march.meets == Truth::Unsure) continue;
        ++decided;
        bool meets = march.meets == Truth::Yes;
        ASSERT_EQ(IntersectRayBox(origin, direction, box), meets) << "ray " << n;
        double t = RayBoxDistance(origin, direction, box);
        if (!meets) {
            // -1 stands for a miss, so a caller has to test for it before using the distance.
            EXPECT_EQ(t, -1) << "ray " << n;
            ++misses;
            continue;
        }
        ++hits;
        // For a direction nearly parallel to a face the inset bound grows without limit. From 0.05
        // on it stays at about 1e-6 / 0.05 = 2e-5, far below the marching step of 1e-3. The hit
        // itself has already been checked above.
        if (MinAbsComponent(direction) < 0.05) continue;
        // The face planes lie 1e-6 inside, which moves the parameter by at most this much.
        double inset = 1e-6 / MinAbsComponent(direction) + 1e-12;
        Vector3 p = origin + direction * t;
        // The two limits together place the hit point between the surface and a depth of 1e-6. A
        // point outside the box, even by a rounding error, fails the first one.
        EXPECT_LE(reference::OutsideDistance(p, box), 0) << "ray " << n << ": the hit point lies in the box";
        EXPECT_GE(reference::OutsideDistance(p, box), -1e-6 - 1e-12) << "ray " << n << ": 1e-6 from a face";
        bool startsInside = reference::OutsideDistance(origin, box) < 0;
        // From inside, the ray meets the inset plane before the true face, so the lower limit is
        // loosened. From outside it meets that plane after the true face, so the upper limit is
        // loosened instead.
        if (startsInside) {
            ++inside;
            EXPECT_GT(t, march.exitLo - inset) << "ray " << n << ": the nearest exit";
            EXPECT_LE(t, march.exitHi) << "ray " << n;
        } else {
            EXPECT_GT(t, march.entryLo) << "ray " << n << ": the entry";
            EXPECT_LE(t, march.entryHi + inset) << "ray " << n;
        }
    }
    // Without these floors the test could pass while comparing next to nothing, because undecided
    // rays are skipped. Fewer than 50 of the 1500 may be undecided, and hits, misses and inside
    // starts each need a fair share.
    EXPECT_GT(decided, 1450);
    EXPECT_GT(hits, 400);
    EXPECT_GT(misses, 400);
    EXPECT_GT(inside, 100);
}

// The function under test takes a start and a delta, the reference takes two end points, hence
// start + delta in the call.
TEST(RandomBoxSegments, SegmentBoxAgreesWithSlabClipping) {
    reference::Random random(4);
    int meeting = 0, decided = 0;
    for (int n = 0; n < 5000; ++n) {
        BoundingBox box = RandomBox(random);
        Vector3 start = box.centre + random.Point(3);
        // The segment is aimed at a point near the centre and then scaled. A factor below 1 stops
        // short of that point and one above 1 runs past it, so both the direction and the length
        // decide the result.
        Vector3 delta = (box.centre + random.Point(1) - start) * random.Uniform(0.3, 2);
        if (n % 10 == 0) delta = {0, 0, delta.z};  // parallel to two slabs
        Truth truth =
            reference::SegmentMeetsBox(start, start + delta, box.GetMinCorner(), box.GetMaxCorner(), kMargin);
        if (truth == Truth::Unsure) continue;
        ++decided;
        meeting += truth == Truth::Yes;
        ASSERT_EQ(IntersectSegmentBox(start, delta, box), truth == Truth::Yes) << "segment " << n;
    }
    // The limits keep both answers represented: more than 1000 segments meet the box and more than
    // 1000 miss it.
    EXPECT_GT(decided, 4950);
    EXPECT_GT(meeting, 1000);
    EXPECT_LT(meeting, decided - 1000);
}

TEST(RandomBoxTriangles, TriangleBoxAgreesWithTheEdgeByEdgeReference) {
    reference::Random random(6);
    int meeting = 0, decided = 0;
    for (int n = 0; n < 5000; ++n) {
        BoundingBox box = RandomBox(random);
        // The triangle is placed relative to the box centre, so its distance from the box does not
        // depend on where the box lies.
        Triangle t = random.WellShaped(box.centre + random.Point(1.5), 1);
        Truth truth = reference::TriangleMeetsBox(t, box, kMargin);
        if (truth == Truth::Unsure) continue;
        ++decided;
        meeting += truth == Truth::Yes;
        ASSERT_EQ(OverlapTriangleBox(t.p[0], t.p[1], t.p[2], box), truth == Truth::Yes) << "triangle " << n;
    }
    EXPECT_GT(decided, 4950);
    EXPECT_GT(meeting, 1000);
    EXPECT_LT(meeting, decided - 1000);
}

// The triangle only supplies three points of an unbounded plane. The expected answer comes from
// the signed distances of all eight corners to that plane.
TEST(RandomBoxPlanes, PlaneBoxIsTrueUnlessAllCornersLieOnOneSide) {
    reference::Random random(8);
    int meeting = 0, decided = 0;
    for (int n = 0; n < 5000; ++n) {
        BoundingBox box = RandomBox(random);
        Triangle t = random.WellShaped(box.centre + random.Point(2), 1);
        Vector3 unit = reference::UnitNormal(t);
        Vector3 corners[8];
        box.GetVertices(corners);
        // The limits start reversed, so the first corner replaces both of them.
        double lo = INFINITY, hi = -INFINITY;
        for (const Vector3& c : corners) {
            double d = Vector3::Dot(unit, c - t.p[0]);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // If the nearest or the farthest corner almost touches the plane, rounding may put it on
        // either side in the two calculations, so the case is not compared.
        if (std::fabs(lo) < kMargin || std::fabs(hi) < kMargin) continue;
        ++decided;
        // Strict signs are enough because values near zero were skipped above. With lo = -0.4 and
        // hi = 0.7 the plane cuts the box; with lo = 0.1 and hi = 0.9 the whole box lies on one
        // side.
        bool expected = lo < 0 && hi > 0;
        meeting += expected;
        ASSERT_EQ(OverlapPlaneBox(t.p[0], t.p[1], t.p[2], box), expected) << "plane " << n;
    }
    EXPECT_GT(meeting, 1000);
    EXPECT_LT(meeting, decided - 1000);
}

TEST(RandomOrientedBoxes, OverlapBoxesAgreesWithTheEdgeByEdgeReference) {
    reference::Random random(10);
    int meeting = 0, decided = 0;
    for (int n = 0; n < 5000; ++n) {
        // The first box stays near the origin and the second is spread more widely, which yields
        // both overlapping and separate pairs.
        OrientedBox a = RandomOrientedBox(random, 0.2), b = RandomOrientedBox(random, 2);
        Truth truth = reference::OrientedBoxesMeet(a, b, kMargin);
        if (truth == Truth::Unsure) continue;
        ++decided;
        meeting += truth == Truth::Yes;
        ASSERT_EQ(OverlapBoxes(a, b), truth == Truth::Yes) << "pair " << n;
        // Overlap is symmetric, but the two boxes may take different roles in the calculation, so
        // the swapped call is a check of its own.
        ASSERT_EQ(OverlapBoxes(b, a), truth == Truth::Yes) << "pair " << n << " swapped";
    }
    EXPECT_GT(decided, 4950);
    EXPECT_GT(meeting, 1000);
    EXPECT_LT(meeting, decided - 1000);
}

// The rotations are left as constructed, so the oriented test can serve as the reference for the
// axis-aligned one. No margin is used here: both functions must agree on every pair.
TEST(RandomAxisAlignedBoxes, AgreeWithTheOrientedTestWithoutRotation) {
    reference::Random random(12);
    int meeting = 0;
    for (int n = 0; n < 5000; ++n) {
        OrientedBox a, b;
        a.centre = random.Point(1);
        a.size = {random.Uniform(0.2, 2), random.Uniform(0.2, 2), random.Uniform(0.2, 2)};
        b.centre = random.Point(1.5);
        b.size = {random.Uniform(0.2, 2), random.Uniform(0.2, 2), random.Uniform(0.2, 2)};
        bool expected = OverlapBoxes(a, b);
        meeting += expected;
        ASSERT_EQ(OverlapBoxesAxisAligned(a, b), expected) << "pair " << n;
    }
    EXPECT_GT(meeting, 1000);
}

// Rays against the unit box at (1, 1, 1) (half size 0.5).
struct RayBoxCase {
    // Also becomes the test name through the generator passed to INSTANTIATE_TEST_SUITE_P.
    // GoogleTest accepts only letters, digits and underscores there, and the name must be unique
    // in the suite.
    const char* name;
    Vector3 origin, direction;
    bool meets;
    // Expected ray parameter in multiples of direction, or -1 for a miss.
    double distance;
};
// GoogleTest uses this operator to print the parameter of a failing case; without it the raw bytes
// of the struct would be shown.
std::ostream& operator<<(std::ostream& out, const RayBoxCase& c) {
    return out << c.name;
}
// The parameterised cases run under Cases/RayBox, apart from the plain tests further down that use
// the suite name RayBox.
class RayBox : public ::testing::TestWithParam<RayBoxCase> {};

TEST_P(RayBox, MeetsTheBoxAtTheNearestFace) {
    const RayBoxCase& c = GetParam();
    BoundingBox box({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(IntersectRayBox(c.origin, c.direction, box), c.meets);
    // The tolerance is a million times smaller than the face inset, so the inset has to appear in
    // the expected distances.
    EXPECT_NEAR(RayBoxDistance(c.origin, c.direction, box), c.distance, 1e-12);
}
// The faces lie at 0.5 and 1.5. Inside, the nearest plane counts: the diagonal from x = 1.2 needs
// 0.7 in x but 0.5 in y and z, so 0.5 less the inset is expected. From outside the inset adds to
// the way. The direction of length 2 covers 3.5 in 1.75 and halves the inset too. The corner case
// reaches x = 0.5 at y = 1.55, just above the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayBox,
    ::testing::Values(RayBoxCase{"inside_along_x", {1, 1, 1}, {1, 0, 0}, true, 0.5 - 1e-6},
                      RayBoxCase{"inside_diagonal", {1.2, 1, 1}, {-1, -1, -1}, true, 0.5 - 1e-6},
                      RayBoxCase{"outside_pointing_at_the_centre", {4, 1, 1}, {-1, 0, 0}, true, 2.5 + 1e-6},
                      RayBoxCase{"outside_the_x_slab_moving_away", {2, 1, 1}, {1, 0, 0}, false, -1},
                      RayBoxCase{"outside_the_x_slab_moving_away_slanted", {2, 1, 1}, {1, 0.1, 0}, false, -1},
                      RayBoxCase{"parallel_beside_the_box", {-3, 2, 1}, {1, 0, 0}, false, -1},
                      RayBoxCase{"unnormalised_direction", {1, 1, -3}, {0, 0, 2}, true, 1.75 + 0.5e-6},
                      RayBoxCase{"passing_a_corner", {-1, 0.05, 1}, {1, 1, 0}, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The offsets run to half of each side of the 1 x 2 x 3 box, so each origin lies in the box and no
// direction may lead to a miss.
TEST(RayBox, ARayFromInsideMeetsTheBoxInEveryDirection) {
    reference::Random random(14);
    BoundingBox box({1, 1, 1}, {1, 2, 3});
    for (int n = 0; n < 200; ++n) {
        Vector3 origin =
            box.centre + Vector3(random.Uniform(-0.5, 0.5), random.Uniform(-1, 1), random.Uniform(-1.5, 1.5));
        EXPECT_TRUE(IntersectRayBox(origin, random.UnitVector(), box));
    }
}

// The two functions differ here: for a point inside, IntersectRayBox is true while RayBoxDistance
// returns -1. A distance of -1 therefore does not prove a miss when the direction may be zero.
TEST(RayBox, AZeroDirectionIsThePointOrigin) {
    BoundingBox box({1, 1, 1}, {1, 1, 1});
    EXPECT_TRUE(IntersectRayBox({1.2, 1, 1}, {0, 0, 0}, box));
    EXPECT_TRUE(IntersectRayBox({1.5, 1, 1}, {0, 0, 0}, box)) << "on the boundary";
    EXPECT_FALSE(IntersectRayBox({5, 1, 1}, {0, 0, 0}, box)) << "a point outside meets nothing";
    EXPECT_EQ(RayBoxDistance({1.2, 1, 1}, {0, 0, 0}, box), -1) << "no face plane is met";
}

// The half side is 1. The tolerance of 1e-15 pins the inset to 1e-6 far more tightly than the
// table above does.
TEST(RayBoxDistance, FromTheCentreOfABoxOfSizeTwoIsOneLessTheInset) {
    BoundingBox box({0, 0, 0}, {2, 2, 2});
    EXPECT_NEAR(RayBoxDistance({0, 0, 0}, {1, 0, 0}, box), 1 - 1e-6, 1e-15);
}

TEST(RayBoxDistance, FlatBoxesAreHitOnTheirFace) {
    // A plate of no thickness (the ground, a sign) and one thinner than the face inset.
    for (double thickness : {0.0, 1e-7}) {
        // Half the thickness is 0 or 5e-8, less than the inset of 1e-6, so planes moved inward by
        // the full inset would pass each other and the plate could be missed. The ray comes down
        // from z = 10 and the top face is at thickness / 2; the tolerance leaves room for the
        // inset.
        BoundingBox plate({0, 0, 0}, {4, 4, thickness});
        EXPECT_NEAR(RayBoxDistance({0.5, 0.5, 10}, {0, 0, -1}, plate), 10 - thickness / 2, 1e-6)
            << "thickness " << thickness;
    }
}

struct SegmentBoxCase {
    const char* name;
    // Delta is the end minus the start, so the segment covers the parameters from 0 to 1 and a
    // zero delta is a single point.
    Vector3 start, delta;
    bool meets;
};
std::ostream& operator<<(std::ostream& out, const SegmentBoxCase& c) {
    return out << c.name;
}
class SegmentBox : public ::testing::TestWithParam<SegmentBoxCase> {};

TEST_P(SegmentBox, MeetsTheUnitBoxAtTheOrigin) {
    const SegmentBoxCase& c = GetParam();
    EXPECT_EQ(IntersectSegmentBox(c.start, c.delta, BoundingBox({0, 0, 0}, {1, 1, 1})), c.meets);
}
// The faces lie at -0.5 and 0.5. From x = -2 a delta of 1.5 ends exactly on the face and counts,
// while 1.4 ends at -0.6. The segment past the corner leaves the y range at parameter 0.225 but
// enters the x range only at 0.25, so the two intervals do not meet.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentBox,
    ::testing::Values(SegmentBoxCase{"through", {-2, 0, 0}, {4, 0, 0}, true},
                      SegmentBoxCase{"ending_on_the_face", {-2, 0, 0}, {1.5, 0, 0}, true},
                      SegmentBoxCase{"stopping_short", {-2, 0, 0}, {1.4, 0, 0}, false},
                      SegmentBoxCase{"wholly_inside", {-0.1, 0, 0}, {0.2, 0.1, 0}, true},
                      SegmentBoxCase{"a_point_inside", {0.2, 0.2, 0.2}, {0, 0, 0}, true},
                      SegmentBoxCase{"a_point_outside", {2, 0, 0}, {0, 0, 0}, false},
                      SegmentBoxCase{"along_an_edge", {-1, 0.5, 0.5}, {2, 0, 0}, true},
                      SegmentBoxCase{"passing_a_corner", {-1, 0.05, 0}, {2, 2, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapBoxes, TouchingFacesOverlapAndAMicrometreGapSeparates) {
    OrientedBox a, b;
    a.size = b.size = {1, 1, 1};
    // The first box ends at x = 0.5 and the second begins there, so they share a face and no
    // volume.
    b.centre = {1, 0, 0};
    EXPECT_TRUE(OverlapBoxes(a, b));
    b.centre = {1.000001, 0, 0};
    EXPECT_FALSE(OverlapBoxes(a, b));
}

TEST(OverlapBoxes, StretchedBoxesTurnedAlikeOverlapWhereOneSitsInTheOther) {
    // A box of 4.5 x 1.8 x 1.4 placed as a cube of 1 m and as one of 0.8 m on top of it, both turned by
    // the same angle: their axes are parallel, so the cross axes are degenerate and must not separate.
    const BoundingBox model({0, 0, 0}, {4.5, 1.8, 1.4});
    // Points are row vectors, so the leftmost matrix acts first: scale the model to a cube, turn
    // it about z, then lift it. Turning before the uneven scale would shear the box.
    auto place = [&](double size, double z, double yaw) {
        return OrientedBox(model, Matrix4::Scale(size / 4.5, size / 1.8, size / 1.4) * Matrix4::RotationZ(yaw) *
                                      Matrix4::Translation(0, 0, z));
    };
    // The angles run from 0 to 3.15 in steps of 0.05, a little over half a turn, so that the
    // rounding of the parallel axes differs from step to step.
    for (int k = 0; k < 64; ++k) {
        const double yaw = 0.05 * k;
        // The lower cube spans z from 0 to 1. The upper one of side 0.8 has its centre at 1.4 and
        // begins at 1.0, so shifting it by 1e-4 down or up makes the overlap or the gap.
        const OrientedBox lower = place(1, 0.5, yaw);
        EXPECT_TRUE(OverlapBoxes(lower, place(0.8, 1.4 - 1e-4, yaw))) << "yaw " << yaw << ", sunk 0.1 mm";
        EXPECT_TRUE(OverlapBoxes(place(0.8, 1.4 - 1e-4, yaw), lower)) << "yaw " << yaw << ", swapped";
        EXPECT_FALSE(OverlapBoxes(lower, place(0.8, 1.4 + 1e-4, yaw))) << "yaw " << yaw << ", 0.1 mm apart";
    }
}

TEST(OverlapBoxes, ARotatedBoxIsSeparatedByACrossAxis) {
    // Two long bars crossing like an X above each other in z, with a gap of 0.05 between them:
    // no face axis separates them, only the cross product of their long axes does.
    OrientedBox a, b;
    // Each bar reaches 0.1 up and down from its centre, 0.2 together. Centres 0.25 apart in z
    // leave a gap of 0.05; at 0.15 the bars overlap by 0.05 where they cross.
    a.size = b.size = {4, 0.2, 0.2};
    b.centre = {0, 0, 0.25};
    b.rotation = Quaternion::ToMatrix3(Quaternion::FromAxisAngle({0, 0, 1}, 0.5));
    EXPECT_FALSE(OverlapBoxes(a, b));
    b.centre = {0, 0, 0.15};
    EXPECT_TRUE(OverlapBoxes(a, b));
}

struct AxisAlignedCase {
    const char* name;
    BoundingBox b;
    bool overlap;
};
std::ostream& operator<<(std::ostream& out, const AxisAlignedCase& c) {
    return out << c.name;
}
class AxisAlignedBoxes : public ::testing::TestWithParam<AxisAlignedCase> {};

// Against the box from (0, 0, 0) to (2, 2, 2).
TEST_P(AxisAlignedBoxes, OverlapIncludingTheBoundary) {
    const AxisAlignedCase& c = GetParam();
    BoundingBox a({1, 1, 1}, {2, 2, 2});
    // Both orders are checked, since a comparison missing on one side of an axis would show up in
    // only one of them.
    EXPECT_EQ(OverlapBoxesAxisAligned(a, c.b), c.overlap);
    EXPECT_EQ(OverlapBoxesAxisAligned(c.b, a), c.overlap);
}
// Each box is given by its centre and full size: {3, 1, 1} with size 2 spans x from 2 to 4 and
// shares the face x = 2. The gap in z begins at 2.5 and the one in x ends at -0.5. A box of no
// size acts as a point and still overlaps when it touches.
INSTANTIATE_TEST_SUITE_P(Cases, AxisAlignedBoxes,
                         ::testing::Values(AxisAlignedCase{"face_to_face", {{3, 1, 1}, {2, 2, 2}}, true},
                                           AxisAlignedCase{"edge_to_edge", {{3, 3, 1}, {2, 2, 2}}, true},
                                           AxisAlignedCase{"corner_to_corner", {{3, 3, 3}, {2, 2, 2}}, true},
                                           AxisAlignedCase{"gap_in_z", {{1, 1, 3.5}, {2, 2, 2}}, false},
                                           AxisAlignedCase{"gap_in_x", {{-1.5, 1, 1}, {2, 2, 2}}, false},
                                           AxisAlignedCase{"inside", {{1, 1, 1}, {0.5, 0.5, 0.5}}, true},
                                           AxisAlignedCase{
                                               "empty_box_on_the_corner", {{2, 2, 2}, {0, 0, 0}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Has neither a name nor a print operator, so the cases are told apart by their index.
struct PointCase {
    Vector3 p;
    bool inside;
};
class PointInBoxCases : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointInBoxCases, IncludesTheBoundary) {
    EXPECT_EQ(PointInBox(GetParam().p, BoundingBox({1, 1, 1}, {2, 2, 2})), GetParam().inside);
}
// The box spans 0 to 2 on each axis. Points 1e-6 and 1e-9 beyond a face count as outside, so the
// comparison allows no tolerance.
INSTANTIATE_TEST_SUITE_P(Points, PointInBoxCases,
                         ::testing::Values(PointCase{{1, 1, 1}, true}, PointCase{{0, 0, 0}, true},
                                           PointCase{{2, 2, 2}, true}, PointCase{{2, 1, 0}, true},
                                           PointCase{{2.000001, 1, 1}, false},
                                           PointCase{{1, -1e-9, 1}, false}, PointCase{{1, 1, 2.5}, false}));

struct RectCase {
    const char* name;
    // The rectangle is given by its two corners, not by centre and size as the boxes are, and bMin
    // must not exceed bMax on either axis.
    Vector2 bMin, bMax;
    bool overlap;
};
std::ostream& operator<<(std::ostream& out, const RectCase& c) {
    return out << c.name;
}
class Rects : public ::testing::TestWithParam<RectCase> {};

// Against the rectangle from (0, 0) to (2, 1).
TEST_P(Rects, OverlapIncludingTheBoundary) {
    const RectCase& c = GetParam();
    EXPECT_EQ(OverlapRects2D({0, 0}, {2, 1}, c.bMin, c.bMax), c.overlap);
    EXPECT_EQ(OverlapRects2D(c.bMin, c.bMax, {0, 0}, {2, 1}), c.overlap);
}
// In the crossing case neither rectangle contains a corner of the other, so a test that only
// looked for corners inside would miss it; the x and y ranges have to be compared.
INSTANTIATE_TEST_SUITE_P(Cases, Rects,
                         ::testing::Values(RectCase{"sharing_an_edge", {2, 0}, {3, 1}, true},
                                           RectCase{"sharing_a_corner", {2, 1}, {3, 2}, true},
                                           RectCase{"apart_in_x", {2.1, 0}, {3, 1}, false},
                                           RectCase{"apart_in_y", {0, -2}, {2, -0.1}, false},
                                           RectCase{"inside", {0.5, 0.2}, {1, 0.4}, true},
                                           RectCase{"crossing", {-1, 0.5}, {3, 0.6}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapPlaneBox, TouchingACornerOverlapsAndCollinearPointsUseTheXNormal) {
    BoundingBox box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(OverlapPlaneBox({1, 1, 1}, {0, 2, 1}, {0, 1, 2}, box))
        << "the plane x + y + z = 3 touches (1, 1, 1)";
    // All three points have x + y + z = 3.1, while the farthest corner of the box reaches only 3.
    EXPECT_FALSE(OverlapPlaneBox({1, 1, 1.1}, {0, 2, 1.1}, {0, 1, 2.1}, box));
    // Collinear points give the unit X normal: the plane x = 0.9, which meets the box, then x = 1.1.
    EXPECT_TRUE(OverlapPlaneBox({0.9, 5, 5}, {0.9, 6, 6}, {0.9, 7, 7}, box));
    EXPECT_FALSE(OverlapPlaneBox({1.1, 0, 0}, {1.1, 1, 1}, {1.1, 2, 2}, box));
}

TEST(OverlapTriangleBox, TouchingAFaceOrACornerOverlaps) {
    BoundingBox box({0, 0, 0}, {2, 2, 2});
    // The triangle lies in the plane x = 1 and is larger than the face, with all its vertices
    // beyond the box, so finding the contact cannot depend on a vertex being inside.
    EXPECT_TRUE(OverlapTriangleBox({1, -3, -3}, {1, 3, -3}, {1, 0, 3}, box)) << "lying on the x face";
    EXPECT_TRUE(OverlapTriangleBox({1, 1, 1}, {3, 1, 1}, {1, 3, 1}, box)) << "a vertex on the corner";
    // The same triangle moved out by 0.001, which is enough to separate it.
    EXPECT_FALSE(OverlapTriangleBox({1.001, -3, -3}, {1.001, 3, -3}, {1.001, 0, 3}, box));
    // Beside the edge x = y = 1 and slanted so that only a cross axis separates it.
    EXPECT_FALSE(OverlapTriangleBox({2.1, 0, -3}, {0, 2.1, -3}, {1.05, 1.05, 3}, box));
}

}  // namespace
