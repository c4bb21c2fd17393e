// Multibodies in the scene's queries and in incremental re-evaluation: picking by the world box,
// the nearest recorded key, the extents of the scene, and a resting multibody woken by a body that
// falls onto it.
#include <gtest/gtest.h>

#include "geometry/SurfaceGenerators.h"
#include "support/GeometryExpect.h"
#include "vehicles/MultiBodyScenes.h"

namespace {

struct Scene {
    RefPtr<Simulation> s;
    MultiBody* m = nullptr;
};

// The figure standing at x = 4, evaluated in full for 0.5 s.
Scene EvaluatedFigure() {
    Scene scene;
    scene.s = NewSimulation(0.005, 0.5);
    scene.m = AddFigure(*scene.s);
    scene.m->SetInitialPosition({4, 0, 0});
    scene.s->EvalSynchronous(nullptr, 0, nullptr, -1);
    return scene;
}

TEST(MultiBodyPicking, ARayThroughTheFigureHitsItAndOneBesideItMisses) {
    Scene scene = EvaluatedFigure();
    EXPECT_GE(scene.s->HitBody({4, -10, 1.5}, {0, 1, 0}, scene.m), 0);
    EXPECT_EQ(scene.s->HitBody({9, -10, 1.5}, {0, 1, 0}, scene.m), -1);
}

TEST(MultiBodyPicking, TheNearestKeyIsOneTheFigureWasHitAt) {
    Scene scene = EvaluatedFigure();
    int kind = -1;
    int key = scene.s->NearestKey({4, -10, 1.5}, {0, 1, 0}, scene.m, &kind, 40);
    EXPECT_GE(key, 0);
    EXPECT_NE(kind, -1);
    EXPECT_EQ(scene.s->NearestKey({9, -10, 1.5}, {0, 1, 0}, scene.m, &kind, 40),
              scene.s->GetNumKeysKinematics() - 1);
}

TEST(MultiBodyExtents, TheSceneBoxHoldsTheFigure) {
    Scene scene = EvaluatedFigure();
    BoundingBox all = scene.s->GetExtents(nullptr, false, 0);
    BoundingBox figure = scene.m->GetWorldBox(0);
    ASSERT_FALSE(figure.IsEmpty());
    EXPECT_LE(all.GetMinCorner().x, figure.GetMinCorner().x + 1e-9);
    EXPECT_GE(all.GetMaxCorner().z, figure.GetMaxCorner().z - 1e-9);
}

// A ball part resting 1 m above the ground without leader stays put in an incremental run until a box
// dropped from above reaches it; from then on it is integrated.
TEST(MultiBodyReevaluation, ABodyFallingOntoARestingMultiBodyWakesIt) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1, true);
    MultiBody* m = s->AddMultiBody();
    Body* ball = m->AddBody(L"ball", 10, {0.1, 0.1, 0.1}, 2, {0, 0, 1}, {}, false, 0, {});
    Body* box = s->AddBody();
    box->SetSurface(CreateBoxSurface(0.2, 0.2, 0.2, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    box->SetMass(5);
    box->SetInitialPosition({0, 0, 1.5});
    s->EvalSynchronous(nullptr, 0, nullptr, -1);
    EXPECT_DOUBLE_EQ(ball->GetState(0.2).position.z, 1.0) << "resting before the box arrives";
    EXPECT_LT(ball->GetState(0.9).position.z, 0.95) << "moving once the box has reached it";
    EXPECT_EQ(ball->KeyAt(180).flag, 0) << "keys computed after the wake replace the resting copies";
}

}  // namespace
