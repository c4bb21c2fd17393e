// Laying a body on the ground: the lowest transformed mesh vertex against the ground plane, a raised
// fixed plate and a fixed ramp, the heading kept, roll and pitch following the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Matrix4.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/QueryScenes.h"
#include "simulation/Simulation.h"
#include "support/TestClock.h"
#include "support/GeometryExpect.h"

namespace {

struct PlaceCase {
    Vector3 euler;       // initial roll, pitch and heading
    Vector3 position;    // initial position
    Vector3 size;        // box mesh
    Vector3 meshOffset;  // model-matrix translation of the mesh in the body frame
};

// The body as a box mesh, placed off its centre by the model matrix.
Body* AddPlacedBox(Simulation& sim, const PlaceCase& c) {
    Body* body = AddBox(sim, c.size, c.position, c.euler);
    Matrix4 offset = Matrix4::TranslationV(c.meshOffset);
    body->SetSurface(CreateBoxSurface(c.size.x, c.size.y, c.size.z, 1, 1, 1, false, nullptr), 0.5, 10,
                     &offset);
    return body;
}

// The signed distances of the body's vertices at time 0 from the plane through p with unit normal n.
std::vector<double> Heights(const Body& body, const Vector3& p, const Vector3& n) {
    std::vector<double> out;
    for (const Vector3& v : PlacedVertices(body, 0)) out.push_back(Vector3::Dot(v - p, n));
    return out;
}

void ExpectLaidFlat(const Body& body, const PlaceCase& c, double groundZ) {
    std::vector<Vector3> v = PlacedVertices(body, 0);
    EXPECT_NEAR(LowestZ(v), groundZ, 1e-9) << "the lowest vertex touches the ground";
    Vector3 e = body.GetInitialRotation();
    EXPECT_NEAR(e.x, 0, 1e-9);
    EXPECT_NEAR(e.y, 0, 1e-9);
    EXPECT_NEAR(e.z, c.euler.z, 1e-9) << "the heading is kept";
    Vector3 p = body.GetInitialPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-12);
    EXPECT_NEAR(p.y, c.position.y, 1e-12);
    ExpectVectorNear(body.position, p, 0);
}

class ToPlaneOnFlatGround : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ToPlaneOnFlatGround, LaysTheLowestVertexOnTheGroundPlane) {
    Simulation sim;
    Body* body = AddPlacedBox(sim, GetParam());
    body->ToPlane();
    ExpectLaidFlat(*body, GetParam(), 0);
}

TEST_P(ToPlaneOnFlatGround, LaysTheLowestVertexOnARaisedFixedPlate) {
    Simulation sim;
    AddBox(sim, {60, 60, 0.4}, {0, 0, 0.5}, {}, kBodyFixed);  // top at z = 0.7
    Body* body = AddPlacedBox(sim, GetParam());
    body->ToPlane();
    ExpectLaidFlat(*body, GetParam(), 0.7);
}

TEST_P(ToPlaneOnFlatGround, WithoutGroundBelowPutsTheLowestPointAtZero) {
    Simulation sim;
    sim.SetTerrainRect({-100, -100}, {100, 100});  // a terrain rectangle without a terrain mesh: nothing is hit
    Body* body = AddPlacedBox(sim, GetParam());
    body->ToPlane();
    ExpectLaidFlat(*body, GetParam(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ToPlaneOnFlatGround,
                         ::testing::Values(PlaceCase{{0, 0, 0}, {0, 0, 5}, {4, 2, 1.5}, {0, 0, 0}},
                                           PlaceCase{{0.3, -0.2, 0.7}, {3, -2, 8}, {4, 2, 1.5}, {0, 0, 0}},
                                           PlaceCase{
                                               {-0.5, 0.4, -2.5}, {-6, 1, -3}, {1, 3, 2}, {0.5, -0.2, 0.8}},
                                           PlaceCase{{0, 0, 1.2}, {2, 2, 0}, {6, 2.5, 0.5}, {0, 0, -1}}));

struct RampCase {
    double slope;    // turn of the ramp about y
    double heading;  // of the body
};

class ToPlaneOnARamp : public ::testing::TestWithParam<RampCase> {};

TEST_P(ToPlaneOnARamp, LaysTheBottomFaceFlushOnTheRampAndKeepsTheHeading) {
    const RampCase& c = GetParam();
    Simulation sim;
    AddBox(sim, {60, 60, 2}, {0, 0, -1}, {0, c.slope, 0}, kBodyFixed);
    Vector3 n(std::sin(c.slope), 0, std::cos(c.slope));  // the ramp's top face, through (0, 0, -1) + n
    Vector3 onRamp = Vector3(0, 0, -1) + n;
    PlaceCase body{{0.3, -0.2, c.heading}, {1, 2, 6}, {4, 2, 1.5}, {0, 0, 0}};
    Body* laid = AddPlacedBox(sim, body);
    laid->ToPlane();

    // Each vertex lies on the ramp (the bottom face) or a box height above it (the top face).
    int onFace = 0;
    for (double h : Heights(*laid, onRamp, n)) {
        bool bottom = std::fabs(h) < 1e-9, top = std::fabs(h - 1.5) < 1e-9;
        EXPECT_TRUE(bottom || top) << "height " << h << " above the ramp";
        onFace += bottom;
    }
    EXPECT_GE(onFace, 4);
    Vector3 up = Quaternion::Rotate(laid->GetInitialRotationQ(), {0, 0, 1});
    ExpectVectorNear(up, n, 1e-9);
    EXPECT_NEAR(laid->GetInitialRotation().z, c.heading, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Slopes, ToPlaneOnARamp,
                         ::testing::Values(RampCase{0.2, 0}, RampCase{-0.3, 0}, RampCase{0.25, 0.6},
                                           RampCase{0.15, -2.0}));

TEST(ToPlane, ChangesNothingWithTheToPlaneByteClearedOrWithoutASimulation) {
    Simulation sim;
    Body* off = AddBox(sim, {4, 2, 1.5}, {1, 2, 5}, {0.3, 0.2, 0.1});
    off->toPlane = 0;
    off->ToPlane();
    ExpectVectorNear(off->GetInitialPosition(), {1, 2, 5}, 0);
    ExpectVectorNear(off->GetInitialRotation(), {0.3, 0.2, 0.1}, 1e-12);

    TestClock clock;
    RefPtr<Body> alone(new Body(&clock));
    alone->SetInitialPosition({1, 2, 5});
    alone->ToPlane();
    ExpectVectorNear(alone->GetInitialPosition(), {1, 2, 5}, 0);

    RefPtr<Body> orphan(new Body(nullptr));
    orphan->SetInitialPosition({1, 2, 5});
    orphan->ToPlane();
    ExpectVectorNear(orphan->GetInitialPosition(), {1, 2, 5}, 0);
}

}  // namespace
