// The barrier block: its defaults and clamps, its mesh stretched to the block with the underside at the
// COG height below the body origin, the inertia of what it draws, models that stay or fail, and its
// velocity line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Matrix4.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "vehicles/Barrier.h"

namespace {

// The box of the barrier's mesh in its body frame.
BoundingBox MeshBoxInBodyFrame(const Barrier& b) {
    BoundingBox box;
    // The tree's box is in the mesh's own coordinates; modelMatrix carries it to the body frame,
    // where the block's size and COG height can be checked.
    box.Transformed(b.GetTree()->box, b.modelMatrix);
    return box;
}

Vector3 Inertia(const Barrier& b) {
    return b.GetInertia();
}

// Solid box of full sizes s: I = m (b^2 + c^2) / 12 and so on.
Vector3 BoxInertia(double m, const Vector3& s) {
    // 100 kg in a unit cube give 100 x 2 / 12 = 16.67 about each axis.
    return {m * (s.y * s.y + s.z * s.z) / 12, m * (s.x * s.x + s.z * s.z) / 12, m * (s.x * s.x + s.y * s.y) / 12};
}

// Solid ellipsoid of semi-axes s / 2: I = m (b^2 + c^2) / 5 and so on.
Vector3 EllipsoidInertia(double m, const Vector3& s) {
    // The halving matters: 100 kg in a unit block give 100 x (0.25 + 0.25) / 5 = 10, well below
    // the box's 16.67, so the two level tests cannot both accept one shape.
    Vector3 h = s * 0.5;
    return {m * (h.y * h.y + h.z * h.z) / 5, m * (h.x * h.x + h.z * h.z) / 5, m * (h.x * h.x + h.y * h.y) / 5};
}

// The tolerance is a share of each expected component, so these must be positive: a negative one
// would make a negative tolerance that nothing meets.
void ExpectEachWithin(const Vector3& actual, const Vector3& expected, double fraction, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, fraction * expected.x) << what << " Ixx";
    EXPECT_NEAR(actual.y, expected.y, fraction * expected.y) << what << " Iyy";
    EXPECT_NEAR(actual.z, expected.z, fraction * expected.z) << what << " Izz";
}

// Widens the path char by char, which is right for ASCII paths only.
std::wstring Fixture(const char* name) {
    std::string path = std::string(NX_FIXTURE_DIR) + "/" + name;
    return std::wstring(path.begin(), path.end());
}

TEST(NewBarrier, IsTheUnitBlockOf100KilogramsAtLevel30WithItsMeshCentredOnTheCentreOfGravity) {
    Barrier b(nullptr);
    EXPECT_EQ(b.GetType(), 3);
    EXPECT_DOUBLE_EQ(b.GetMass(), 100.0);
    ExpectVectorNear(b.GetSize(), Vector3(1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(b.GetCOGheight(), 0.5);
    EXPECT_DOUBLE_EQ(b.GetLevel(), 30.0);
    EXPECT_FALSE(b.HasCustomSurface());
    ASSERT_NE(b.surface.Get(), nullptr);
    // The COG height of 0.5 is half the height of 1, so the underside is at -0.5 and the top at 1
    // - 0.5 = 0.5.
    BoundingBox box = MeshBoxInBodyFrame(b);
    ExpectVectorNear(box.GetMinCorner(), Vector3(-0.5, -0.5, -0.5), 1e-9);
    ExpectVectorNear(box.GetMaxCorner(), Vector3(0.5, 0.5, 0.5), 1e-9);
}

// The lambdas of the table capture nothing, so they convert to these plain function pointers. The
// name becomes part of the test's name and must be unique, of letters, digits and underscores.
struct ClampCase {
    const char* name;
    void (*set)(Barrier&);
    double (*read)(const Barrier&);
    double expected;
};

// NaN compares false with every number, so a plain "level < 2" check would let it through; its row
// demands the bound 2. HeightKept is the counter-case: a value above the bound is stored
// unchanged.
const ClampCase kClamps[] = {
    {"LevelBelow2", [](Barrier& b) { b.SetLevel(1.5); }, [](const Barrier& b) { return b.GetLevel(); }, 2.0},
    {"LevelNaN", [](Barrier& b) { b.SetLevel(NAN); }, [](const Barrier& b) { return b.GetLevel(); }, 2.0},
    {"COGheightZero", [](Barrier& b) { b.SetCOGheight(0); },
     [](const Barrier& b) { return b.GetCOGheight(); }, 1e-6},
    {"COGheightNegative", [](Barrier& b) { b.SetCOGheight(-3); },
     [](const Barrier& b) { return b.GetCOGheight(); }, 1e-6},
    {"MassZero", [](Barrier& b) { b.SetMass(0); }, [](const Barrier& b) { return b.GetMass(); }, 1e-6},
    {"MassNegative", [](Barrier& b) { b.SetMass(-5); }, [](const Barrier& b) { return b.GetMass(); }, 1e-6},
    {"LengthZero", [](Barrier& b) { b.SetSize({0, 2, 3}); }, [](const Barrier& b) { return b.GetSize().x; },
     1e-6},
    {"WidthNegative", [](Barrier& b) { b.SetSize({1, -2, 3}); },
     [](const Barrier& b) { return b.GetSize().y; }, 1e-6},
    {"HeightKept", [](Barrier& b) { b.SetSize({1, 2, 3}); }, [](const Barrier& b) { return b.GetSize().z; },
     3.0},
};

class BarrierClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(BarrierClamp, StoresTheBoundForAValueAtOrBelowIt) {
    Barrier b(nullptr);
    GetParam().set(b);
    EXPECT_DOUBLE_EQ(GetParam().read(b), GetParam().expected);
    // Read after the setter, so a mass or a side of 1e-6 must still give an inertia above zero.
    EXPECT_GT(Inertia(b).x, 0) << "the inertia stays positive";
}

INSTANTIATE_TEST_SUITE_P(Setters, BarrierClamp, ::testing::ValuesIn(kClamps),
                         [](const auto& info) { return std::string(info.param.name); });

struct InertiaCase {
    double mass;
    Vector3 size;
};

class BarrierInertia : public ::testing::TestWithParam<InertiaCase> {};

// A high level draws nearly the block, so its inertia is nearly the solid box's (not four times it).
TEST_P(BarrierInertia, AtLevel30IsWithinTwoPercentOfItsBox) {
    Barrier b(nullptr);
    b.SetMass(GetParam().mass);
    b.SetSize(GetParam().size);
    // For 250 kg and 4 x 1.5 x 0.8, Izz is 250 x (16 + 2.25) / 12 = 380.2, so the drawn shape may
    // differ by 7.6.
    ExpectEachWithin(Inertia(b), BoxInertia(GetParam().mass, GetParam().size), 0.02, "level 30");
}

TEST_P(BarrierInertia, AtLevel2IsWithinOnePercentOfItsSolidEllipsoid) {
    Barrier b(nullptr);
    b.SetMass(GetParam().mass);
    b.SetSize(GetParam().size);
    // 2 is the lowest level the clamp lets through, and the one at which the shape is an
    // ellipsoid.
    b.SetLevel(2);
    ExpectEachWithin(Inertia(b), EllipsoidInertia(GetParam().mass, GetParam().size), 0.01, "level 2");
}

INSTANTIATE_TEST_SUITE_P(Blocks, BarrierInertia,
                         ::testing::Values(InertiaCase{100, {1, 1, 1}}, InertiaCase{250, {4, 1.5, 0.8}},
                                           InertiaCase{2, {0.3, 0.2, 1.2}}));

TEST(BarrierInertia, OfTheUnitBlockIsItsBoxsNotFourTimesIt) {
    Barrier b(nullptr);
    // The box formula with / 3 holds for half sizes; given full sizes it would yield 66.7 instead
    // of 16.7, far outside this tolerance of 0.33.
    EXPECT_NEAR(Inertia(b).z, 100.0 / 6.0, 0.02 * 100.0 / 6.0);
}

TEST(BarrierMesh, StretchesToTheSizeWithItsUndersideAtTheCOGheightBelowTheOrigin) {
    Barrier b(nullptr);
    b.SetSize({4, 2, 1.5});
    b.SetCOGheight(0.6);
    BoundingBox box = MeshBoxInBodyFrame(b);
    // The COG height shifts the mesh in z only: the underside is at -0.6 and the top at 1.5 - 0.6
    // = 0.9, while x and y stay centred.
    ExpectVectorNear(box.GetMinCorner(), Vector3(-2, -1, -0.6), 1e-9);
    ExpectVectorNear(box.GetMaxCorner(), Vector3(2, 1, 0.9), 1e-9);
}

TEST(BarrierModel, ThatCannotBeReadLeavesTheGeneratedShape) {
    Barrier b(nullptr);
    EXPECT_FALSE(b.SetSurface(L"/no/such/model.zrm", 0.5, 10, nullptr));
    EXPECT_FALSE(b.HasCustomSurface());
    ASSERT_NE(b.surface.Get(), nullptr);
    // The inertia must still be that of the generated shape after the failed load, hence the 2
    // percent tolerance instead of an exact box.
    EXPECT_NEAR(Inertia(b).z, 100.0 / 6.0, 0.02 * 100.0 / 6.0);
}

TEST(BarrierModel, LoadedIsStretchedToTheBlockAndTakesTheBoxInertiaAlsoAfterTheDefaults) {
    Barrier b(nullptr);
    // Must succeed before going on, since the checks below would otherwise run on the generated
    // shape.
    ASSERT_TRUE(b.SetSurface(Fixture("cube.zrm").c_str(), 0.5, 10, nullptr));
    EXPECT_TRUE(b.HasCustomSurface());
    b.SetSize({3, 2, 1});
    // A custom model gets the exact box formula, here 41.67, 83.33 and 108.33, so the tolerance is
    // far tighter than for the generated shape.
    ExpectVectorNear(Inertia(b), BoxInertia(100, {3, 2, 1}), 1e-9);
    // Kept only to compare identity after SetDefault, which resets the size to the unit block but
    // must not replace the surface.
    const Surface* model = b.surface.Get();
    b.SetDefault();
    EXPECT_TRUE(b.HasCustomSurface());
    EXPECT_EQ(b.surface.Get(), model) << "the defaults keep the model";
    ExpectVectorNear(Inertia(b), BoxInertia(100, {1, 1, 1}), 1e-9);
    BoundingBox box = MeshBoxInBodyFrame(b);
    ExpectVectorNear(box.GetMinCorner(), Vector3(-0.5, -0.5, -0.5), 1e-9);
    ExpectVectorNear(box.GetMaxCorner(), Vector3(0.5, 0.5, 0.5), 1e-9);
}

TEST(BarrierModel, GivenAsASurfaceIsCustom) {
    Barrier b(nullptr);
    ASSERT_TRUE(b.SetSurface(CreateBoxSurface(2, 2, 2, 1, 1, 1, false, nullptr), 0.5, 10, nullptr));
    EXPECT_TRUE(b.HasCustomSurface());
    // The surface is made with sizes of 2, yet the inertia is that of the 1 x 1 x 1 block: the
    // block's size counts, not the model's.
    ExpectVectorNear(Inertia(b), BoxInertia(100, {1, 1, 1}), 1e-9);
}

TEST(BarrierPlacement, OnTheGroundHasItsUndersideOnTheGroundWithinAMillimetre) {
    RefPtr<Simulation> s(new Simulation());
    Barrier* b = s->AddBarrier();
    ASSERT_NE(b, nullptr);
    b->SetSize({2, 1, 0.8});
    b->SetCOGheight(0.3);
    // Starts well above the ground, so the check fails unless ToPlane moves the body down. The
    // size and COG height are set first because the resting height follows from them.
    b->SetInitialPosition({5, 1, 4});
    b->ToPlane();
    EXPECT_NEAR(b->GetInitialPosition().z, 0.3, 1e-3);
}

TEST(BarrierVelocityLine, AtRestPointsAlongWorldXFromTheMeshCentreHeight) {
    Barrier b(nullptr);
    b.SetCOGheight(0.2);
    RecordingRenderer r;
    b.DrawCentreLine(&r, 0);
    ASSERT_EQ(r.lines.size(), 1u);
    // The mesh centre is half the height above the underside, which is the COG height below the
    // origin: 0.5 - 0.2 = 0.3.
    ExpectVectorNear(r.lines[0].a, Vector3(0, 0, 0.3), 1e-9);
    // A zero velocity has no direction to normalise, so the line falls back to the unit vector
    // along x.
    ExpectVectorNear(r.lines[0].b - r.lines[0].a, Vector3(1, 0, 0), 1e-12);
}

TEST(BarrierVelocityLine, OfTheMarkerFollowsTheVelocityAfterTheBodysOwnMarker) {
    Barrier b(nullptr);
    b.SetInitialLinearVelocity({0, 3, 4});
    RecordingRenderer r;
    b.DrawMarker(&r, 0);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(r.lines.empty());
    // The velocity line is drawn last, so the test need not know how many lines the body's own
    // marker takes.
    const RecordingRenderer::Line& line = r.lines.back();
    // The velocity (0, 3, 4) has length 5; divided by it, the line is 1 long whatever the speed.
    ExpectVectorNear(line.b - line.a, Vector3(0, 0.6, 0.8), 1e-9);
}

}  // namespace
