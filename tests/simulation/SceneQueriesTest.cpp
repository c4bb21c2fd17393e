// Scene queries on hand-made scenes: ray casts on fixed and movable bodies against hand-computed hits and
// a brute-force cast over the placed triangles, picks of bodies, keys and contact markers, and extents
// that hold every body over the evaluated motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "geometry/RayTests.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/VectorMath.h"
#include "simulation/Constraint.h"
#include "simulation/ContactId.h"
#include "simulation/QueryScenes.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"

namespace {

// Unit length, so a hit distance along this ray is a length in metres: from z = 10 down to the
// plane z = 0 it is 10.
const Vector3 kDown(0, 0, -1);

// The nearest hit of the ray on the body's placed triangles and the unit normal of that triangle from
// its placed corners; t = -1 when none is hit.
struct BruteHit {
    double t = -1;
    Vector3 normal;
};

// Checks the placed triangles one after another, so the expected values don't depend on the query
// under test. The surface must be set, since it is dereferenced without a check.
BruteHit BruteForceCast(const Body& body, const Vector3& origin, const Vector3& direction) {
    BruteHit best;
    std::vector<Vector3> v = PlacedVertices(body, kBodyUnset);
    for (const SurfaceFace& f : body.surface->faces) {
        double t = 0, a = 0, b = 0;
        if (!IntersectRayTriangleBarycentric(origin, direction, v[f.a], v[f.b], v[f.c], false, &t, &a, &b))
            continue;
        // The negative start value of best.t means that nothing was hit yet, so the first hit is
        // taken whatever its distance. On a tie the earlier face stays, as where a ray meets the
        // diagonal shared by the two triangles of a box side.
        if (best.t >= 0 && t >= best.t) continue;
        best.t = t;
        // The order a, b, c of the corners decides which way the normal points. Because the
        // corners are already placed, the normal is perpendicular to the face even under an uneven
        // scale, which a normal carried over from the model would not ensure.
        best.normal = Vector3::Normalized(Vector3::Cross(v[f.b] - v[f.a], v[f.c] - v[f.a]));
    }
    return best;
}

TEST(RayCastFixedBodies, EmptySceneHitsTheGroundPlaneWithAnUpNormal) {
    Simulation sim;
    // The ground body is disabled here, so the ray can meet nothing but the plane z = 0, ten below
    // its origin.
    AddBox(sim, {1, 1, 1}, {0, 0, 0}, {}, kBodyFixed | kBodyDisabled);  // the ground body before a terrain
    Constraint hit(kConstraintContact, 0.77);
    ASSERT_TRUE(sim.RayCastFixedBodies({3, 4, 10}, kDown, &hit, false, true));
    EXPECT_DOUBLE_EQ(hit.distance, 10);
    ExpectVectorNear(hit.normal, {0, 0, 1}, 0);
    EXPECT_EQ(hit.friction, 0.77) << "the plane has no face friction";
    EXPECT_TRUE(sim.RayCastFixedBodies({3, 4, 10}, kDown));
}

TEST(RayCastFixedBodies, InsideTheTerrainRectangleOnlyTheTerrainMeshCounts) {
    Simulation sim;
    // A terrain mesh that covers only x in [5, 10]: a hole under the origin.
    AddBox(sim, {5, 10, 1}, {7.5, 0, -0.5}, {}, kBodyFixed);
    // Inside this rectangle the endless plane no longer counts. The mesh covers y from -5 to 5, so
    // the corner (10, 10) has no triangle under it, and a miss there shows that the rectangle's
    // own border belongs to the inside.
    sim.SetTerrainRect({-10, -10}, {10, 10});
    Constraint hit;
    EXPECT_FALSE(sim.RayCastFixedBodies({0, 0, 10}, kDown, &hit, false, true)) << "the hole";
    EXPECT_FALSE(sim.RayCastFixedBodies({10, 10, 10}, kDown, &hit, false, true)) << "bounds are inclusive";
    ASSERT_TRUE(sim.RayCastFixedBodies({7, 0, 10}, kDown, &hit, false, true));
    EXPECT_DOUBLE_EQ(hit.distance, 10) << "the terrain's top face at z = 0";
    ASSERT_TRUE(sim.RayCastFixedBodies({20, 0, 10}, kDown, &hit, false, true));
    EXPECT_DOUBLE_EQ(hit.distance, 10) << "the plane outside the rectangle";
}

// Two nearer boxes stand in the ray as decoys: the disabled one with its top at z = 8 and the
// movable one with its top at z = 6. The right answer is the tilted box, whose top lies at 2.5 +
// 0.5 / cos 0.4, about 3.04, giving a distance near 6.96 rather than the 9 of the lowest box.
TEST(RayCastFixedBodies, NearestFixedBodyGivesDistanceAndItsWorldNormal) {
    Simulation sim;
    AddBox(sim, {2, 2, 2}, {0, 0, 0}, {}, kBodyFixed);                            // top at z = 1
    Body* tilted = AddBox(sim, {4, 4, 1}, {0, 0, 2.5}, {0.4, 0, 0}, kBodyFixed);  // above it
    AddBox(sim, {2, 2, 2}, {0, 0, 5}, {});                                        // movable: not a fixed body
    AddBox(sim, {2, 2, 2}, {0, 0, 7}, {}, kBodyFixed | kBodyDisabled);
    Constraint hit;
    ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 10}, kDown, &hit, false, false));
    BruteHit expected = BruteForceCast(*tilted, {0, 0, 10}, kDown);
    ASSERT_GE(expected.t, 0);
    EXPECT_NEAR(hit.distance, expected.t, 1e-12);
    ExpectVectorNear(hit.normal, expected.normal, 1e-12);
    // Turning (0, 0, 1) by 0.4 about the x axis gives this vector, which checks the brute-force
    // normal as well as the query's.
    ExpectVectorNear(hit.normal, {0, -std::sin(0.4), std::cos(0.4)}, 1e-12);
}

// The tall box spans z from -3 to 1 and the cube from -1 to 1, so both distances are exactly 9.
// Both list orders are tried so that the shape of the box can't be what decides the tie.
TEST(RayCastFixedBodies, EqualDistancesKeepTheBodyEarlierInTheList) {
    // Two boxes whose tops lie at z = 1 under the ray, told apart by their face frictions.
    for (bool tallFirst : {true, false}) {
        Simulation sim;
        // The lambdas add their box when they are called, so the order of the two calls below is
        // the order in the simulation's list.
        auto tall = [&] { return AddBox(sim, {2, 2, 4}, {0, 0, -1}, {}, kBodyFixed); };
        auto cube = [&] { return AddBox(sim, {2, 2, 2}, {0, 0, 0}, {}, kBodyFixed); };
        Body* first = tallFirst ? tall() : cube();
        Body* second = tallFirst ? cube() : tall();
        // Works only while the two boxes have separate surfaces: with a shared one the second loop
        // would overwrite 0.3 by 0.6 and the friction could no longer tell the bodies apart.
        for (SurfaceFace& f : first->surface->faces) f.friction = 0.3;
        for (SurfaceFace& f : second->surface->faces) f.friction = 0.6;
        Constraint hit;
        ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 10}, kDown, &hit, false, false));
        EXPECT_EQ(hit.distance, 9);
        EXPECT_EQ(hit.friction, 0.3) << "the body earlier in the list";
    }
}

// Under a scale that differs by axis, a normal multiplied by the same matrix as the points tilts
// away from its face. The expected normal is therefore taken from the placed corners, and the
// sloping side of the cone makes such a tilt visible, which an axis-aligned face would not.
TEST(RayCastFixedBodies, NormalStaysPerpendicularUnderAnUnevenModelScale) {
    Simulation sim;
    Body* cone = sim.AddBody();
    cone->SetSurface(CreateConeSurface(0.2, 1, 1, 12, 1, true, true, false, nullptr), 0.5, 10, nullptr);
    cone->SetSize({6, 2, 3});
    // Assigns the whole flag set instead of adding to it, so the default flags that AddBody left
    // on the body are dropped.
    cone->flags = kBodyFixed;
    cone->SetInitialPosition({1, 2, 0});
    cone->SetInitialRotation({0.2, -0.1, 0.7});
    cone->ResetToTime(0);
    const Vector3 origins[] = {{1.5, 2.2, 10}, {-0.5, 1.8, 10}, {1, 3.1, 10}};
    for (const Vector3& origin : origins) {
        BruteHit expected = BruteForceCast(*cone, origin, kDown);
        // Guards the comparison: if an origin were moved off the cone, the brute-force cast would
        // return t = -1 and the test stops here instead of comparing with a miss.
        ASSERT_GE(expected.t, 0);
        Constraint hit;
        ASSERT_TRUE(sim.RayCastFixedBodies(origin, kDown, &hit, false, false));
        EXPECT_NEAR(hit.distance, expected.t, 1e-9);
        ExpectVectorNear(hit.normal, expected.normal, 1e-9);
    }
}

// For a segment the direction carries its length, and the distance becomes the fraction of it
// travelled. From z = 10 with length 20, the box top at z = 1 lies at 9 / 20 = 0.45 and the plane
// at 10 / 20 = 0.5. With length 5 the segment ends at z = 5 and reaches neither.
TEST(RayCastFixedBodies, SegmentsCountHitsUpToTheirEndOnly) {
    Simulation sim;
    AddBox(sim, {2, 2, 2}, {0, 0, 0}, {}, kBodyFixed);
    Constraint hit;
    EXPECT_FALSE(sim.RayCastFixedBodies({0, 0, 10}, {0, 0, -5}, &hit, true, false)) << "ends above the box";
    ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 10}, {0, 0, -20}, &hit, true, false));
    EXPECT_NEAR(hit.distance, 9.0 / 20, 1e-12);
    ASSERT_TRUE(sim.RayCastFixedBodies({5, 0, 10}, {0, 0, -20}, &hit, true, false));
    EXPECT_NEAR(hit.distance, 0.5, 1e-12) << "the plane beside the box";
}

// The ray starts at the centre of the box, which is also a point of the plane z = 0. Without
// culling the expected distance is that of the top face, 1, and not the 0 of the plane.
TEST(RayCastFixedBodies, CullingSkipsFacesSeenFromBehind) {
    Simulation sim;
    AddBox(sim, {2, 2, 2}, {0, 0, 0}, {}, kBodyFixed);
    Constraint hit;
    ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 0}, {0, 0, 1}, &hit, false, false));
    EXPECT_NEAR(hit.distance, 1, 1e-12) << "the top face from inside";
    EXPECT_FALSE(sim.RayCastFixedBodies({0, 0, 0}, {0, 0, 1}, &hit, false, true))
        << "neither the top face nor the plane faces a ray from inside going up";
}

// The record passed in is both input and output: its friction is the caller's default and survives
// a hit on a face that has none of its own. The second cast reuses the same record, so 0.3 shows
// that a face value overwrites it.
TEST(RayCastFixedBodies, FaceFrictionReplacesTheRecordsOnlyWhenSet) {
    Simulation sim;
    Body* box = AddBox(sim, {2, 2, 2}, {0, 0, 0}, {}, kBodyFixed);
    Constraint hit(kConstraintContact, 0.77);
    ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 10}, kDown, &hit, false, true));
    EXPECT_EQ(hit.friction, 0.77);
    for (SurfaceFace& f : box->surface->faces) f.friction = 0.3;
    ASSERT_TRUE(sim.RayCastFixedBodies({0, 0, 10}, kDown, &hit, false, true));
    EXPECT_EQ(hit.friction, 0.3);
}

// From z = 20 the ray passes the disabled box, the one that follows its parent and the fixed one
// before it reaches the movable box at z = 4, whose top is at 5. All three must be skipped to give
// this point.
TEST(RayCastBodies, FindsTheNearestMovableBodyInItsInitialPose) {
    Simulation sim;
    AddBox(sim, {2, 2, 2}, {0, 0, 0});
    AddBox(sim, {2, 2, 2}, {0, 0, 4});
    AddBox(sim, {2, 2, 2}, {0, 0, 8}, {}, kBodyFixed);
    AddBox(sim, {2, 2, 2}, {0, 0, 12}, {}, kBodyFollowsParent);
    AddBox(sim, {2, 2, 2}, {0, 0, 16}, {}, kBodyDisabled);
    Vector3 point;
    ASSERT_TRUE(sim.RayCastBodies({0.3, 0.2, 20}, kDown, false, false, &point));
    ExpectVectorNear(point, {0.3, 0.2, 5}, 1e-12);
    // Unlike the cast on fixed bodies, this one has no ground plane to fall back on, so a ray
    // beside the boxes finds nothing.
    EXPECT_FALSE(sim.RayCastBodies({5, 0, 20}, kDown, false, false, &point));
    EXPECT_FALSE(sim.RayCastBodies({0, 0, 20}, kDown, true, false, &point)) << "a unit segment ends short";
    // The hit point is optional. The segment runs from z = 20 to z = 0 and so passes the top at z
    // = 5.
    EXPECT_TRUE(sim.RayCastBodies({0, 0, 20}, {0, 0, -20}, true, false, nullptr));
}

// An empty scene gives 0, yet a lone box with its top at -4 gives -4, so the maximum can't simply
// start from 0. The box turned by 45 degrees has half its diagonal, sqrt 2, above its centre at z
// = 1, which gives about 2.414. The movable and the disabled box are higher and must not count.
TEST(GetFixedBodiesTop, IsTheHighestTopOfTheEnabledFixedBoxes) {
    Simulation sim;
    EXPECT_EQ(sim.GetFixedBodiesTop(), 0.0);
    AddBox(sim, {2, 2, 2}, {0, 0, -5}, {}, kBodyFixed);
    EXPECT_DOUBLE_EQ(sim.GetFixedBodiesTop(), -4) << "a single body below 0 still counts";
    AddBox(sim, {2, 2, 2}, {5, 0, 1}, {kPi / 4, 0, 0}, kBodyFixed);
    AddBox(sim, {2, 2, 2}, {0, 0, 20});                                  // movable
    AddBox(sim, {2, 2, 2}, {0, 0, 30}, {}, kBodyFixed | kBodyDisabled);  // disabled
    EXPECT_NEAR(sim.GetFixedBodiesTop(), 1 + std::sqrt(2.0), 1e-12);
}

// A 4 x 2 x 1 box crossing x = 0 at 10 m/s from x = -5, evaluated for 1 s at the default step.
struct MovingBox {
    Simulation sim;
    Body* body;
    MovingBox() {
        body = AddBox(sim, {4, 2, 1}, {-5, 0, 0});
        // The velocity has to be set before the evaluation, which records the keys that the
        // queries look up later.
        body->SetInitialLinearVelocity({10, 0, 0});
        Evaluate(sim, 1.0);
    }
    // Centre of the box at a key from 0 on, for uniform motion at the default step of 0.005 s: key
    // 100 gives -5 + 10 * 0.5 = 0, key 150 gives 2.5.
    double X(int key) const { return -5 + 10 * key * 0.005; }
};

// The box spans x from -1 to 3. A ray at 2.5 lies 1.5 from the centre, which would count as an end
// at a selected key, but without keys it gives 0 like the middle. A ray at 3.5 misses, and so does
// a null body.
TEST(HitBody, BeforeAnEvaluationAnyHitIsTheMiddle) {
    Simulation sim;
    Body* body = AddBox(sim, {4, 2, 1}, {1, 2, 0});
    ASSERT_EQ(sim.GetNumKeysKinematics(), -1) << "the pick key is then the none key -1";
    EXPECT_EQ(sim.HitBody({1, 2, 10}, kDown, body), 0);
    EXPECT_EQ(sim.HitBody({2.5, 2, 10}, kDown, body), 0) << "no end before key 0";
    EXPECT_EQ(sim.HitBody({3.5, 2, 10}, kDown, body), -1);
    EXPECT_EQ(sim.HitBody({1, 2, 10}, kDown, nullptr), -1);
}

TEST(HitBody, AtASelectedKeyPicksTheMiddleOrAnEndOfTheBoxWhereItIsThen) {
    MovingBox scene;
    Simulation& sim = scene.sim;
    sim.SetSelectedKey(100);  // the box spans x in [-2, 2] and y in [-1, 1]
    // Without this a ray that misses at the selected key could still be answered at the hit key,
    // and the expected misses would prove nothing.
    sim.SetHitKey(-2);        // none
    struct Case {
        Vector3 origin, direction;
        int expected;
    } cases[] = {
        {{0, 0, 10}, kDown, 0},          {{1.2, 0.9, 10}, kDown, 0},      {{1.4, 0, 10}, kDown, 1},
        {{-1.8, -0.5, 10}, kDown, 1},    {{2.5, 0, 10}, kDown, -1},       {{-5, 0, 10}, kDown, -1},
        {{-10, 0.9, 0}, {1, 0, 0}, 1},   {{-10, 0.5, 0}, {1, 0, 0}, 0},    // along x: the y side
        {{1.5, -10, 0.4}, {0, 1, 0}, 1}, {{0.5, -10, 0.4}, {0, 1, 0}, 0},  // along y: the longer x side
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim.HitBody(c.origin, c.direction, scene.body), c.expected)
            << c.origin.x << ", " << c.origin.y << ", " << c.origin.z;
}

// At key 100 the box spans x from -2 to 2, at key 0 from -7 to -3, so these rays can be answered
// only by the second pose. There x = -6.5 lies 1.5 from the centre and still gives 0, because the
// fallback doesn't tell ends from the middle. The last ray misses in both poses.
TEST(HitBody, FallsBackToTheHitKeyWhereTheSelectedKeyMisses) {
    MovingBox scene;
    scene.sim.SetSelectedKey(100);
    scene.sim.SetHitKey(0);  // x = -5
    EXPECT_EQ(scene.sim.HitBody({-5, 0, 10}, kDown, scene.body), 0);
    EXPECT_EQ(scene.sim.HitBody({-6.5, 0, 10}, kDown, scene.body), 0) << "no end at the fallback";
    EXPECT_EQ(scene.sim.HitBody({-5, 5, 10}, kDown, scene.body), -1);
}

TEST(NearestKey, ScansEveryTenthOfASecondFromTheFirstKeyForTheKeyNearestTheReference) {
    MovingBox scene;
    Simulation& sim = scene.sim;
    ASSERT_EQ(sim.GetNumKeysKinematics(), -1);
    // The ray at x = 3 lies inside the box while |X(k) - 3| <= 2, that is for keys 120 to 200; the scan
    // visits the odd keys -1, 1, 3, ... below the last key 201.
    std::vector<int> hit;
    // Rebuilds the list of scanned keys that should be hit. Key -1 takes the place of key 0, and
    // the small margin keeps keys where the ray just grazes the end of the box out of the list.
    // Two keys are 0.01 s at this step.
    for (int k = -1; k < sim.GetNumKeys(); k += 2)
        if (std::fabs(scene.X(std::max(k, 0)) - 3) <= 2 - 1e-9) hit.push_back(k);
    ASSERT_EQ(hit.front(), 121);
    ASSERT_EQ(hit.back(), 199);
    struct Case {
        // References outside the hit range give its nearest end, 121 or 199. The even references
        // 130 and 150 lie midway between two scanned keys, and the lower one wins.
        int reference, expected;
    } cases[] = {{-5, 121}, {130, 129}, {150, 149}, {151, 151}, {500, 199}};
    for (const Case& c : cases) {
        // Starts at a value that the query doesn't report, so the check below proves that the call
        // wrote it. A plain find by the scan is kind 0.
        int kind = -1;
        EXPECT_EQ(sim.NearestKey({3, 0, 10}, kDown, scene.body, &kind, c.reference), c.expected)
            << c.reference;
        EXPECT_EQ(kind, 0);
    }
    int kind = -1;
    // A miss is -2 and not the -1 of HitBody, since -1 is itself one of the keys visited by the
    // scan.
    EXPECT_EQ(sim.NearestKey({3, 5, 10}, kDown, scene.body, &kind, 0), -2) << "none";
    EXPECT_EQ(sim.NearestKey({3, 0, 10}, kDown, nullptr, nullptr, 0), -2);
}

// Order of preference: the hit key comes first, with kind 2, or 3 if the body is selected.
// Otherwise the start point at key 0 is tried, with kind 1, and then the scan, with kind 0. The
// reference 0 would lead the scan to key 121, so the answer 150 can come only from the hit key.
TEST(NearestKey, PrefersTheHitKeyAndTellsWhetherTheBodyIsSelected) {
    MovingBox scene;
    scene.sim.SetHitKey(150);  // x = 2.5
    int kind = -1;
    EXPECT_EQ(scene.sim.NearestKey({3, 0, 10}, kDown, scene.body, &kind, 0), 150);
    EXPECT_EQ(kind, 2);
    scene.body->selected = 1;
    EXPECT_EQ(scene.sim.NearestKey({3, 0, 10}, kDown, scene.body, &kind, 0), 150);
    EXPECT_EQ(kind, 3);
    // At the hit key the box spans x from 0.5 to 4.5 and at the start from -7 to -3, so x = -2 is
    // left to the scan. Key 20 just touches the ray, and 21 is the first odd key that covers it.
    EXPECT_EQ(scene.sim.NearestKey({-2, 0, 10}, kDown, scene.body, &kind, 2), 21) << "misses at the hit key";
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(scene.sim.NearestKey({-4, 0, 10}, kDown, scene.body, &kind, 2), 0) << "the start point";
    EXPECT_EQ(kind, 1);
}

// Contacts whose markers lie in the ground plane, picked by vertical rays.
struct ContactScene {
    Simulation sim;
    Body* a;
    Body* b;
    ContactScene() {
        // The boxes float at z = 50, far from the markers. The contacts are appended by hand, with
        // no evaluation, so the bodies serve only to give them their ids.
        a = AddBox(sim, {1, 1, 1}, {0, 0, 50});
        b = AddBox(sim, {1, 1, 1}, {0, 5, 50});
        Add({0, 0, 0}, 0.5, 0.47);
        Add({10, 0, 0}, 1.0, 0.97);
        Add({10.5, 0, 0}, 1.5, 1.47);
    }
    // The key returned by a pick is the contact's time divided by the step, so times 0.5, 1.0 and
    // 1.5 give keys 100, 200 and 300. The detection time goes into the id instead.
    void Add(const Vector3& p, double time, double timeDetect) {
        EEScontact c(a, b, time, timeDetect, -1);
        c.position = p;
        sim.Contacts().AppendDetected(c);
    }
    // Must use the simulation's own step and the detection time, not the contact time, or the id
    // would not match the one that the pick compares. All contacts here share the same two bodies,
    // so only the detection time tells them apart.
    int64_t Id(int i) const {
        return MakeContactId(a->id, b->id, sim.Contacts().Detected()[i].timeDetect, sim.GetIntegrationStep());
    }
    int Pick(double x, bool ignoreSelected, EEScontact* out = nullptr) {
        return sim.NearestCollisionKey({x, 0, 10}, kDown, {1, 0, 0}, {0, 1, 0}, ignoreSelected, out);
    }
};

TEST(NearestCollisionKey, PicksOtherContactsWithinASixthAndTheSelectedWithinHalfTheMarker) {
    ThemeGuard theme;
    // With size 4 an unselected marker reaches 4 / 6, about 0.67, and the selected one 4 / 2 = 2.
    // The offset 1.5 lies between the two, so selecting the contact changes the answer from -1 to
    // 100, and ignoring the selection changes it back.
    g_theme.SetContactSize(4);
    ContactScene scene;
    EXPECT_EQ(scene.Pick(0.5, false), 100);
    EXPECT_EQ(scene.Pick(1.5, false), -1) << "beyond 4/6 of an unselected contact";
    scene.sim.SetSelectedContactId(scene.Id(0));
    EXPECT_EQ(scene.Pick(1.5, false), 100) << "within 4/2 of the selected contact";
    EXPECT_EQ(scene.Pick(1.5, true), -1);
    EXPECT_EQ(scene.Pick(2.5, false), -1);
    EXPECT_EQ(scene.sim.NearestCollisionKey({0, 0, 10}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, nullptr), -1)
        << "a ray in the plane of the markers";
}

TEST(NearestCollisionKey, TheNearestOfSeveralMarkersWinsAndIsCopiedOut) {
    ThemeGuard theme;
    g_theme.SetContactSize(4);
    ContactScene scene;
    EEScontact found;
    // Both markers lie within 0.67 of this ray, at distances 0.2 and 0.3, so the order in the list
    // can't settle it. At 10.3 the two distances swap and the later contact wins.
    EXPECT_EQ(scene.Pick(10.2, false, &found), 200);
    ExpectVectorNear(found.position, {10, 0, 0}, 0);
    EXPECT_EQ(scene.Pick(10.3, false, &found), 300);
    ExpectVectorNear(found.position, {10.5, 0, 0}, 0);
    EXPECT_EQ(found.bodyA.Get(), scene.a);
}

TEST(HitContactMarker, InnerThirdGivesZeroTheRingUpToHalfGivesOne) {
    ThemeGuard theme;
    g_theme.SetContactSize(4);
    ContactScene scene;
    // Points into the list's own storage, so no contact may be appended while it is in use:
    // growing the list could move the records.
    const EEScontact* c = &scene.sim.Contacts().Detected()[0];
    // The limits for size 4 are 4 / 3, about 1.33, between middle and ring, and 4 / 2 = 2 at the
    // outer edge. The offsets lie just to either side of both.
    struct Case {
        double x;
        int expected;
    } cases[] = {{0, 0}, {1.3, 0}, {1.4, 1}, {1.99, 1}, {2.01, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(HitContactMarker({k.x, 0, 10}, kDown, {1, 0, 0}, {0, 1, 0}, c), k.expected) << k.x;
    EXPECT_EQ(HitContactMarker({0, 0, 10}, kDown, {1, 0, 0}, {0, 1, 0}, nullptr), -1);
    EXPECT_EQ(HitContactMarker({0, 0, 10}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, c), -1)
        << "parallel to the plane";
}

// The tolerance widens the outer box on all six sides; with 0 the inner box may touch the outer
// one but not pass it.
bool Contains(const BoundingBox& outer, const BoundingBox& inner, double tolerance) {
    Vector3 lo = outer.GetMinCorner(), hi = outer.GetMaxCorner();
    Vector3 a = inner.GetMinCorner(), b = inner.GetMaxCorner();
    for (int i = 0; i < 3; ++i)
        if (a[i] < lo[i] - tolerance || b[i] > hi[i] + tolerance) return false;
    return true;
}

// Puts the body's own box into its pose at time t and encloses the result again, so a turned body
// gives a larger box: 4 x 2 turned by 0.5 about z measures about 4.47 along x.
BoundingBox BoxAt(const Body& body, double t) {
    BoundingBox moved;
    moved.Transformed(body.GetBoundingBox(), body.GetTransform(t));
    return moved;
}

TEST(GetExtents, HoldsEveryBodyAtEveryKeyOfTheEvaluation) {
    Simulation sim;
    Body* moving = AddBox(sim, {4, 2, 1}, {-5, 0, 0}, {0, 0, 0.5});
    moving->SetInitialLinearVelocity({10, 3, 0});
    moving->SetInitialAngularVelocity({0, 0, 2});
    Body* fixed = AddBox(sim, {1, 1, 1}, {0, 20, 0}, {}, kBodyFixed);
    AddBox(sim, {1, 1, 1}, {100, 100, 100}, {}, kBodyDisabled);
    Evaluate(sim, 1.0);
    BoundingBox all = sim.GetExtents(nullptr, false, 0);
    // How far the box can move between a key and the nearest sample (the last key lies a whole sample
    // interval after the last sample): translation plus the turn of its farthest corner.
    double sampleGap = (Vector3::Length({10, 3, 0}) + 2 * std::sqrt(5.0)) * 0.01;
    // The allowed gap is (10.44 + 2 * 2.236) * 0.01, about 0.15 m: the speed plus the turning
    // speed of the farthest corner, over one sample interval. Testing with 0 would fail for keys
    // that fall between two samples.
    for (int k = 0; k < sim.GetNumKeys(); ++k) {
        double t = k * 0.005;
        EXPECT_TRUE(Contains(all, BoxAt(*moving, t), sampleGap)) << "key " << k;
    }
    EXPECT_TRUE(Contains(all, BoxAt(*fixed, 0), 0));
    EXPECT_LT(all.GetMaxCorner().x, 50) << "the disabled body stays out";
    // The box moves towards positive x, so the lower x limit comes from its start pose, and the
    // extents may not be padded there.
    EXPECT_NEAR(all.GetMinCorner().x, BoxAt(*moving, 0).GetMinCorner().x, 1e-9) << "tight at the start";
}

TEST(GetExtents, OnlySelectedAndAnEmptyScene) {
    Simulation empty;
    EXPECT_TRUE(empty.GetExtents(nullptr, false, 0).IsEmpty());
    Simulation sim;
    // An unselected decoy: if it were included, the extents would run from x = -0.5 to 11 and the
    // centre would shift to 5.25.
    AddBox(sim, {1, 1, 1}, {0, 0, 0});
    Body* chosen = AddBox(sim, {2, 2, 2}, {10, 0, 0});
    chosen->selected = 1;
    BoundingBox box = sim.GetExtents(nullptr, true, 0);
    ExpectVectorNear(box.centre, {10, 0, 0}, 1e-12);
    ExpectVectorNear(box.size, {2, 2, 2}, 1e-12);
}

}  // namespace

// A 4 x 2 x 1 box that reaches the origin at 10 m/s at time 0 after a constant stretch and braking.
struct KinematicBox {
    Simulation sim;
    Body* body;
    KinematicBox() {
        body = AddBox(sim, {4, 2, 1}, {0, 0, 0});
        body->SetInitialLinearVelocity({10, 0, 0});
        // Throws because the fatal gtest assertions return from the enclosing function and can't
        // be used in a constructor. The exception fails the test that builds the scene.
        if (body->InitKinSequence() != 1) throw std::runtime_error("InitKinSequence");
    }
    // Segment i starts at kinematic point i + 1; point 0 is left out of this numbering.
    double SegmentStart(int i) const { return body->GetKinPointTime(i + 1); }
    int SegmentKey(int i) const { return sim.KeyFromTime(SegmentStart(i)); }
    // Where the box's local point lies at the time.
    Vector3 At(double t, const Vector3& local) const {
        return Matrix4::TransformPoint(local, body->GetTransform(t));
    }
};

// Codes at a segment start are shifted by 2 + 2 * s: segment 0 gives 2 for the middle and 3 for an
// end, segment 1 gives 4 and 5. The offsets 0.2 and 1.7 along the box lie on either side of the
// limit at about 1.33.
TEST(HitBody, AtTheStartKeyOfAKinematicSegmentGivesTwoPlusTwiceItsIndex) {
    KinematicBox scene;
    Simulation& sim = scene.sim;
    ASSERT_LT(sim.GetMinTime(), scene.SegmentStart(1));
    ASSERT_LT(scene.SegmentStart(1), 0);
    for (int s : {0, 1}) {
        int k = scene.SegmentKey(s);
        sim.SetSelectedKey(k);
        // Uses the time of the key, not the exact segment start. The two can differ by part of a
        // step, and the ray must be aimed at the pose that the query will use.
        double t = k * sim.GetIntegrationStep();
        Vector3 middle = scene.At(t, {0.2, 0, 0}), end = scene.At(t, {1.7, 0, 0});
        EXPECT_EQ(sim.HitBody(middle + Vector3(0, 0, 10), kDown, scene.body), 2 + 2 * s) << "segment " << s;
        EXPECT_EQ(sim.HitBody(end + Vector3(0, 0, 10), kDown, scene.body), 3 + 2 * s) << "segment " << s;
    }
    // Any key strictly between the two starts would do; there the plain code 0 for the middle
    // returns.
    int between = (scene.SegmentKey(0) + scene.SegmentKey(1)) / 2;
    sim.SetSelectedKey(between);
    Vector3 middle = scene.At(between * sim.GetIntegrationStep(), {0, 0, 0});
    EXPECT_EQ(sim.HitBody(middle + Vector3(0, 0, 10), kDown, scene.body), 0) << "a key of no segment start";
}

// A hit on a kinematic point is reported as kind 1, like the start point, with the key of that
// point. The second ray goes through the earlier pose; its answer shows that the later point is
// passed over when the ray misses the box there.
TEST(NearestKey, PrefersTheLatestKinematicPointTheRayHits) {
    KinematicBox scene;
    Simulation& sim = scene.sim;
    double t1 = scene.SegmentStart(1);
    int kind = -1;
    Vector3 atSecond = scene.At(t1, {0, 0, 0});
    EXPECT_EQ(sim.NearestKey(atSecond + Vector3(0, 0, 10), kDown, scene.body, &kind, 0), sim.KeyFromTime(t1));
    EXPECT_EQ(kind, 1);
    Vector3 atFirst = scene.At(scene.SegmentStart(0), {0, 0, 0});
    EXPECT_EQ(sim.NearestKey(atFirst + Vector3(0, 0, 10), kDown, scene.body, &kind, 0),
              sim.KeyFromTime(scene.SegmentStart(0)));
    EXPECT_EQ(kind, 1);
}
