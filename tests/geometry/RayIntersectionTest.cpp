// Ray and segment casts against triangles, planes and spheres: seeded random cases against a plane
// crossing with area coordinates, marching along segments for spheres, and the tolerance rules.
#include <gtest/gtest.h>

#include "IntersectionReference.h"
#include "geometry/RayTests.h"

namespace {

using reference::Triangle;

// The reference: where the line meets the plane (from the unit normal), then the barycentric
// coordinates of that point from sub-triangle areas.
struct PlaneCrossing {
    // t counts in lengths of the direction vector, so t = 1 is the end of a segment. u and v are
    // the weights of the second and third corner; the first has 1 - u - v.
    double t, u, v;
    double facing;  // n . direction: negative when the ray meets the front
    // Smallest of the three corner weights: positive inside the triangle, negative outside, zero
    // on an edge.
    double edgeClearance;
};
// Works from the plane normal, not from the determinant of the functions under test. For the
// triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), the origin (0.25, 0.5, 2) and the direction (0, 0, 1),
// n is (0, 0, 1), t is -2, the crossing is (0.25, 0.5, 0), and so u = 0.25, v = 0.5 and the
// clearance is 0.25.
PlaneCrossing CrossPlane(const Vector3& origin, const Vector3& direction, const Triangle& tri) {
    Vector3 e1 = tri.p[1] - tri.p[0], e2 = tri.p[2] - tri.p[0];
    Vector3 n = Vector3::Cross(e1, e2);
    double area2 = Vector3::LengthSquared(n);
    PlaneCrossing c;
    c.facing = Vector3::Dot(n, direction);
    // Divides without a check, so a parallel ray gives an infinite or NaN t. RandomRays::Next
    // turns such rays down by their facing.
    c.t = Vector3::Dot(n, tri.p[0] - origin) / c.facing;
    Vector3 x = origin + direction * c.t - tri.p[0];
    // The cross product of x and e2 spans twice the area of the sub-triangle opposite the second
    // corner. Its dot product with n keeps the sign, which is what makes a point beyond an edge
    // negative.
    c.u = Vector3::Dot(n, Vector3::Cross(x, e2)) / area2;
    c.v = Vector3::Dot(n, Vector3::Cross(e1, x)) / area2;
    c.edgeClearance = std::min({c.u, c.v, 1 - c.u - c.v});
    return c;
}

struct RandomRays : ::testing::Test {
    reference::Random random{99};
    Triangle tri;
    Vector3 origin, direction;
    // Shares its name with the namespace. In reference::Random the name before the colons is
    // looked up among namespaces and types, so this member does not hide it there.
    PlaneCrossing reference;
    // A random ray aimed near a random triangle, far enough from every boundary of the answer to be
    // decided: not near parallel (the 1e-6 determinant), not grazing an edge, not starting on the
    // plane.
    bool Next(double length) {
        tri = random.WellShaped(random.Point(1), 1);
        origin = random.Point(3);
        // The weights 0.4, 0.3 and 0.3 give a point inside the triangle; the random shift then
        // moves part of the rays past an edge, so hits and misses both occur.
        Vector3 aim = tri.p[0] * 0.4 + tri.p[1] * 0.3 + tri.p[2] * 0.3 + random.Point(0.5);
        // A third of the rays point away, so that hits behind the origin occur.
        double sense = random.Uniform(0, 3) < 1 ? -1 : 1;
        // The vector's own length is the segment length, so a pointing-away ray has a negative t
        // and a short segment ends before the plane with t above 1.
        direction = Vector3::Normalized(aim - origin) * (length * sense);
        reference = CrossPlane(origin, direction, tri);
        // Dividing by the length of the normal removes the triangle's size. What remains is the
        // sine of the angle to the plane times the ray length, hence the bound below is scaled by
        // length.
        double unitFacing =
            reference.facing / Vector3::Length(Vector3::Cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]));
        // The facing test comes first and short-circuits, so the values divided by a zero facing
        // are not judged. Distance from t = 1 matters for the segment tests, where the end decides
        // the answer.
        return std::fabs(unitFacing) > 1e-3 * length && std::fabs(reference.edgeClearance) > 1e-9 &&
               std::fabs(reference.t) > 1e-9 && std::fabs(reference.t - 1) > 1e-9;
    }
};

TEST_F(RandomRays, RayTriangleHitsAndCoordinatesMatchThePlaneCrossing) {
    int hits = 0, behind = 0, tested = 0;
    for (int n = 0; n < 4000; ++n) {
        if (!Next(1)) continue;
        ++tested;
        bool inside = reference.edgeClearance > 0;
        for (bool cull : {false, true}) {
            // With culling just the front counts, which a ray meets when its direction runs
            // against the normal.
            bool passes = inside && (!cull || reference.facing < 0);
            // The value -7 marks the outputs as untouched, so a write on a miss can be told from a
            // result.
            double t = -7, u = -7, v = -7;
            bool hit = IntersectRayTriangleBarycentric(origin, direction, tri.p[0], tri.p[1], tri.p[2], cull,
                                                       &t, &u, &v);
            ASSERT_EQ(hit, passes && reference.t >= 0) << "ray " << n << (cull ? " culled" : "");
            if (passes) {
                EXPECT_NEAR(t, reference.t, 1e-9) << "written even for a hit behind the origin";
                EXPECT_NEAR(u, reference.u, 1e-9);
                EXPECT_NEAR(v, reference.v, 1e-9);
            } else {
                EXPECT_EQ(t, -7) << "no parameter is written for a miss";
            }
            // Counted once per culling mode, so one ray can add two hits.
            hits += hit;
            behind += passes && reference.t < 0;
        }
    }
    // The loop skips undecided rays and compares whatever is left. These lower bounds make sure
    // that enough rays were tested and that hits, and crossings behind the origin, really
    // occurred.
    EXPECT_GT(tested, 3900);
    EXPECT_GT(hits, 1000);
    EXPECT_GT(behind, 400);
}

TEST_F(RandomRays, SegmentTriangleAddsTheEndOfTheSegment) {
    int hits = 0, beyond = 0;
    for (int n = 0; n < 4000; ++n) {
        // Lengths from 0.5 to 6 make some segments stop short of the triangle and others pass
        // through it.
        if (!Next(random.Uniform(0.5, 6))) continue;
        bool inside = reference.edgeClearance > 0;
        double t = -7;
        bool hit = IntersectSegmentTriangleBarycentric(origin, direction, tri.p[0], tri.p[1], tri.p[2], false,
                                                       &t, nullptr, nullptr);
        ASSERT_EQ(hit, inside && reference.t >= 0 && reference.t <= 1) << "segment " << n;
        // The parameter is written for a crossing of the triangle anywhere on the line, also
        // behind the start or beyond the end where the result is false.
        if (inside) {
            EXPECT_NEAR(t, reference.t, 1e-9);
        } else {
            EXPECT_EQ(t, -7) << "the out t is left alone without a parameter";
        }
        hits += hit;
        beyond += inside && reference.t > 1;
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(beyond, 300);
}

TEST_F(RandomRays, RayPlaneIgnoresTheTriangleBoundsAndSegmentPlaneItsEnd) {
    for (int n = 0; n < 4000; ++n) {
        double length = random.Uniform(0.5, 6);
        if (!Next(length)) continue;
        for (bool cull : {false, true}) {
            // No inside test here: the three points just span the plane, and the edge clearance
            // plays no part.
            bool passes = !cull || reference.facing < 0;
            double t = -7;
            ASSERT_EQ(IntersectRayPlane(origin, direction, tri.p[0], tri.p[1], tri.p[2], cull, &t),
                      passes && reference.t >= 0)
                << "ray " << n;
            EXPECT_NEAR(t, passes ? reference.t : -7, 1e-9);
            // Reset between the calls; otherwise the value left by the ray test would satisfy the
            // check on the segment test.
            t = -7;
            ASSERT_EQ(IntersectSegmentPlane(origin, direction, tri.p[0], tri.p[1], tri.p[2], cull, &t),
                      passes && reference.t >= 0 && reference.t <= 1)
                << "segment " << n;
            EXPECT_NEAR(t, passes ? reference.t : -7, 1e-9) << "the parameter is written even beyond the end";
        }
    }
}

// The ground plane as the views and the camera pass it: (0, 0, 0), (1, 0, 0), (0, 1, 0), no culling.
struct GroundCase {
    const char* name;
    Vector3 origin, direction;
    bool hit;
    double t;  // written when the determinant passes (NAN: nothing written)
};
std::ostream& operator<<(std::ostream& out, const GroundCase& c) {
    return out << c.name;
}
class GroundPlane : public ::testing::TestWithParam<GroundCase> {};

// Both functions must behave alike here. The far_outside case crosses the plane at (501.5, -300,
// 0), far from the three points, and is still a hit for IntersectRayTriangle, so that function
// does not limit the hit to the triangle.
TEST_P(GroundPlane, IsMetWhereTheRayCrossesZeroHeight) {
    const GroundCase& c = GetParam();
    for (auto test : {IntersectRayPlane, IntersectRayTriangle}) {
        // NaN marks t as not written; a number could be confused with a real parameter.
        double t = NAN;
        EXPECT_EQ(test(c.origin, c.direction, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, &t), c.hit);
        if (std::isnan(c.t)) {
            EXPECT_TRUE(std::isnan(t));
        } else {
            EXPECT_NEAR(t, c.t, 1e-12);
        }
    }
}
// t counts in lengths of the direction: from height 6 with direction (0, 0, -3) it is 2, and from
// height 2 with z part -0.8 it is 2.5. Pointing up from height 10 is no hit but still writes -10.
// The ray from below hits because culling is off.
INSTANTIATE_TEST_SUITE_P(
    Views, GroundPlane,
    ::testing::Values(GroundCase{"straight_down", {0, 0, 10}, {0, 0, -1}, true, 10},
                      GroundCase{"parallel", {0, 0, 10}, {1, 0, 0}, false, NAN},
                      GroundCase{"pointing_up", {0, 0, 10}, {0, 0, 1}, false, -10},
                      GroundCase{"far_outside_the_three_points", {500, -300, 2}, {0.6, 0, -0.8}, true, 2.5},
                      GroundCase{"unnormalised_direction", {1, 1, 6}, {0, 0, -3}, true, 2},
                      GroundCase{"from_below", {0, 0, -4}, {0, 0, 2}, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

const Triangle kFloor = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};  // front faces +z

TEST(IntersectRayTriangleBarycentric, CullingMissesTheBackAndKeepsTheFront) {
    double t = -1;
    EXPECT_TRUE(IntersectRayTriangleBarycentric({0.2, 0.2, 1}, {0, 0, -1}, kFloor.p[0], kFloor.p[1],
                                                kFloor.p[2], true, &t, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(t, 1);
    // The same ray is cast twice, with and without culling, so the difference in the result comes
    // from the facing alone.
    EXPECT_FALSE(IntersectRayTriangleBarycentric({0.2, 0.2, -1}, {0, 0, 1}, kFloor.p[0], kFloor.p[1],
                                                 kFloor.p[2], true, &t, nullptr, nullptr));
    EXPECT_TRUE(IntersectRayTriangleBarycentric({0.2, 0.2, -1}, {0, 0, 1}, kFloor.p[0], kFloor.p[1],
                                                kFloor.p[2], false, &t, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(t, 1);
}

// The line meets the floor two direction lengths behind the origin, at (0.25, 0.5, 0). A caller
// has to look at the return value, since filled outputs do not mean a hit.
TEST(IntersectRayTriangleBarycentric, AHitBehindTheOriginIsFalseButWritesItsCoordinates) {
    double t = 0, u = 0, v = 0;
    EXPECT_FALSE(IntersectRayTriangleBarycentric({0.25, 0.5, 2}, {0, 0, 1}, kFloor.p[0], kFloor.p[1],
                                                 kFloor.p[2], false, &t, &u, &v));
    EXPECT_DOUBLE_EQ(t, -2);
    EXPECT_DOUBLE_EQ(u, 0.25);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

// det = e1 . (dir x e2) = -dir.z for the floor, so a ray that descends by less than 1e-6 per unit of
// its direction counts as parallel, however clearly it would hit.
struct DeterminantCase {
    double descent;
    bool hit;
};
class DeterminantBound : public ::testing::TestWithParam<DeterminantCase> {};

TEST_P(DeterminantBound, RaysBelowTheBoundCountAsParallel) {
    auto [descent, hit] = GetParam();
    // Starting at half the descent puts the crossing at t = 0.5 and (0.2, 0.2), well inside the
    // triangle, so the determinant alone decides. The direction must stay unnormalised, as its
    // length is what makes the determinant small.
    Vector3 origin = {0.2, 0.2, descent * 0.5}, direction = {0, 0, -descent};
    for (bool cull : {false, true}) {
        EXPECT_EQ(IntersectRayTriangleBarycentric(origin, direction, kFloor.p[0], kFloor.p[1], kFloor.p[2],
                                                  cull, nullptr, nullptr, nullptr),
                  hit);
        EXPECT_EQ(IntersectRayPlane(origin, direction, kFloor.p[0], kFloor.p[1], kFloor.p[2], cull, nullptr),
                  hit);
        // Negating both vectors moves the crossing to (-0.2, -0.2), outside the triangle, so just
        // the plane test is repeated. The ray now meets the back, with a negative determinant,
        // which culling would drop at once.
        EXPECT_EQ(IntersectRayPlane(origin * -1, direction * -1, kFloor.p[0], kFloor.p[1], kFloor.p[2], false,
                                    nullptr),
                  hit)
            << "the same bound from below without culling";
    }
}
// The values 0.99e-6 and 1.01e-6 enclose the bound from both sides. A descent of 0 makes the
// direction a zero vector, which has to count as parallel too.
INSTANTIATE_TEST_SUITE_P(Descents, DeterminantBound,
                         ::testing::Values(DeterminantCase{0.5e-6, false}, DeterminantCase{0.99e-6, false},
                                           DeterminantCase{1.01e-6, true}, DeterminantCase{2e-6, true},
                                           DeterminantCase{0, false}));

// The end belongs to the segment: height 2 with a step of -2 gives t = 1 and a hit. With a step of
// -1.5 the plane lies at t = 2 / 1.5 = 4/3, which is false, yet t is written.
TEST(SegmentCasts, AcceptAHitExactlyAtTheEnd) {
    double t = 0;
    EXPECT_TRUE(IntersectSegmentTriangleBarycentric({0.25, 0.25, 2}, {0, 0, -2}, kFloor.p[0], kFloor.p[1],
                                                    kFloor.p[2], false, &t, nullptr, nullptr));
    EXPECT_EQ(t, 1);
    t = 0;
    EXPECT_TRUE(
        IntersectSegmentPlane({5, 5, 2}, {0, 0, -2}, kFloor.p[0], kFloor.p[1], kFloor.p[2], false, &t));
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(
        IntersectSegmentPlane({5, 5, 2}, {0, 0, -1.5}, kFloor.p[0], kFloor.p[1], kFloor.p[2], false, &t));
    EXPECT_NEAR(t, 4.0 / 3, 1e-15);
}

// Segment-sphere cases computed by hand around the unit sphere at (1, 2, 3).
struct SphereCase {
    const char* name;
    Vector3 start, delta;
    int count;
    // In order along the segment. With a single crossing it goes into point0, whether the segment
    // enters or leaves the sphere there.
    Vector3 point0, point1;
};
std::ostream& operator<<(std::ostream& out, const SphereCase& c) {
    return out << c.name;
}
class SegmentSphere : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SegmentSphere, CountsAndOrdersTheCrossings) {
    const SphereCase& c = GetParam();
    const Vector3 unset = {-99, -99, -99};
    Vector3 p0 = unset, p1 = unset;
    ASSERT_EQ(IntersectSegmentSphere({1, 2, 3}, 1, c.start, c.delta, &p0, &p1), c.count);
    if (c.count >= 1) {
        EXPECT_NEAR(Vector3::Distance(p0, c.point0), 0, 1e-12);
    } else {
        // Without a crossing neither output may be touched, so callers can keep earlier values in
        // them.
        EXPECT_EQ(p0, unset);
    }
    if (c.count == 2) {
        EXPECT_NEAR(Vector3::Distance(p1, c.point1), 0, 1e-12);
    } else {
        EXPECT_EQ(p1, unset) << "point1 is written only for two crossings";
    }
}
// Going through from x = -2 by 6, the segment enters at x = 0 and leaves at x = 2. Crossings of
// the surface count, not overlap with the ball: a segment wholly inside gives 0. A tangent counts
// once, and a zero delta gives 0 even on the surface itself.
INSTANTIATE_TEST_SUITE_P(
    Hand, SegmentSphere,
    ::testing::Values(SphereCase{"through", {-2, 2, 3}, {6, 0, 0}, 2, {0, 2, 3}, {2, 2, 3}},
                      SphereCase{"wholly_inside", {0.5, 2, 3}, {1, 0, 0}, 0, {}, {}},
                      SphereCase{"starts_inside_and_leaves", {1, 2, 3}, {0, 0, 4}, 1, {1, 2, 4}, {}},
                      SphereCase{"enters_and_ends_inside", {1, -1, 3}, {0, 3, 0}, 1, {1, 1, 3}, {}},
                      SphereCase{"tangent_within_the_segment", {-1, 3, 3}, {4, 0, 0}, 1, {1, 3, 3}, {}},
                      SphereCase{"misses", {-1, 3.5, 3}, {4, 0, 0}, 0, {}, {}},
                      SphereCase{"stops_short", {-3, 2, 3}, {1, 0, 0}, 0, {}, {}},
                      SphereCase{"points_away", {3, 2, 3}, {1, 0, 0}, 0, {}, {}},
                      SphereCase{"zero_delta_inside", {1, 2, 3}, {0, 0, 0}, 0, {}, {}},
                      SphereCase{"zero_delta_on_the_surface", {2, 2, 3}, {0, 0, 0}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Marching along the segment: each sign change of |p - c|^2 - r^2 is one crossing, located to within
// one step.
TEST(SegmentSphere, CrossingsMatchSignChangesAlongTheSegment) {
    reference::Random random(5);
    const int kSteps = 2000;
    int twos = 0, ones = 0;
    for (int n = 0; n < 2000; ++n) {
        Vector3 centre = random.Point(1), start = centre + random.Point(2.5);
        // Aims at a point near the centre and scales the way by 0.3 to 2.5, so segments stop
        // short, end inside or pass right through.
        Vector3 delta = (centre + random.Point(1) - start) * random.Uniform(0.3, 2.5);
        double radius = random.Uniform(0.3, 2);
        // Positive outside the sphere and negative inside; quadratic in t, so it changes sign at
        // most twice and two slots for crossings are enough.
        auto f = [&](double t) {
            return Vector3::LengthSquared(start + delta * t - centre) - radius * radius;
        };
        double crossings[2];
        int count = 0;
        bool close = false;
        for (int i = 0; i <= kSteps; ++i) {
            double t = static_cast<double>(i) / kSteps;
            // A sample this near the surface may mean a graze or an end point on the sphere, where
            // rounding decides the count. Such segments are skipped, along with some harmless ones
            // that happen to have a sample there.
            if (std::fabs(f(t)) < 1e-3) close = true;
            // Stores the sample after the sign change, so the true crossing lies up to one step
            // earlier. That is the tolerance used for the positions below.
            if (i > 0 && (f(t) > 0) != (f((i - 1.0) / kSteps) > 0)) crossings[count++] = t;
        }
        if (close) continue;
        Vector3 p0, p1;
        ASSERT_EQ(IntersectSegmentSphere(centre, radius, start, delta, &p0, &p1), count) << "segment " << n;
        double step = Vector3::Length(delta) / kSteps;
        if (count >= 1) {
            // Being on the sphere is checked to rounding accuracy, because the marching position
            // alone would allow an error of a whole step.
            EXPECT_NEAR(Vector3::Distance(p0, centre), radius, 1e-12);
            EXPECT_NEAR(Vector3::Distance(p0, start + delta * crossings[0]), 0, step);
        }
        if (count == 2) {
            EXPECT_NEAR(Vector3::Distance(p1, centre), radius, 1e-12);
            EXPECT_NEAR(Vector3::Distance(p1, start + delta * crossings[1]), 0, step);
        }
        twos += count == 2;
        ones += count == 1;
    }
    // Both kinds of crossing must turn up often enough, or skipped and missing segments could let
    // the loop pass without checking positions.
    EXPECT_GT(twos, 100);
    EXPECT_GT(ones, 100);
}

}  // namespace
