// Car model, types and mass: the layout of a new car, the axle setters, the type table, inertia, cargo and
// axle loads.
#include <gtest/gtest.h>

#include <cmath>

#include "CarScene.h"
#include "geometry/SurfaceGenerators.h"
#include "vehicles/CarTypes.h"

namespace {

// Absolute tolerance. For the largest masses here, such as 6668.9, neighbouring doubles lie about
// 9e-13 apart, so it allows hardly more than one rounding step.
constexpr double kTol = 1e-12;

// Wheels are numbered in pairs, left then right: wheels 0 and 1 sit on axle 1, wheels 2 and 3 on
// axle 2. Axles are numbered from 1.
TEST(NewCar, HasTypeZeroLayout) {
    CarScene scene;
    Car& car = scene.AddCar();
    EXPECT_EQ(car.GetType(), 2);
    EXPECT_EQ(car.GetCarType(), 0);
    EXPECT_EQ(car.GetSuspensionType(), 2);
    ASSERT_EQ(car.GetAxleCount(), 2);
    EXPECT_NEAR(car.GetWheel(0)->mountPoint.x, 1.12, kTol);
    EXPECT_NEAR(car.GetWheel(2)->mountPoint.x, -1.42, kTol);
    // For axle 1 the base is its x position. For a later axle it is the distance to the axle in
    // front: 1.12 - (-1.42) = 2.54.
    EXPECT_NEAR(car.GetAxleBase(1), 1.12, kTol);
    EXPECT_NEAR(car.GetAxleBase(2), 2.54, kTol);
    EXPECT_NEAR(car.GetAxleWidth(1), 1.47, kTol);
    // The mount point lies half the axle width from the centre line, 1.47 / 2 = 0.735, with the
    // left side positive.
    EXPECT_NEAR(car.GetWheel(0)->mountPoint.y, 0.735, kTol);
    EXPECT_NEAR(car.GetWheel(1)->mountPoint.y, -0.735, kTol);
    for (int axle = 1; axle <= 2; ++axle) {
        double r = 0, w = 0;
        car.GetAxleTire(axle, &r, &w);
        EXPECT_NEAR(r, 0.31, kTol);
        EXPECT_NEAR(w, 0.17, kTol);
        EXPECT_NEAR(car.GetAxleMaxSlip(axle, true), 10 * M_PI / 180, kTol);
    }
    EXPECT_NEAR(car.GetMass(), 1323.95, kTol);
    EXPECT_NEAR(car.GetCOGheight(), 0.54, kTol);
    EXPECT_NEAR(car.GetHeight(), 0.26, kTol);
    EXPECT_NEAR(car.GetOverhang(), 0.83, kTol);
    EXPECT_NEAR(car.GetSize().x, 4.1, kTol);
    EXPECT_NEAR(car.GetSize().y, 1.71, kTol);
    EXPECT_NEAR(car.GetSize().z, 1.4, kTol);
    EXPECT_EQ(car.GetABS(), 0);
}

struct AxleCountCase {
    int requested;
    int axles;
};
class AxleCount : public ::testing::TestWithParam<AxleCountCase> {};

// Requests outside 0 to 5 are clamped rather than refused: -3 gives 0 axles and 9 gives 5 axles
// with 10 wheels.
TEST_P(AxleCount, IsClampedToFiveAxles) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAxleCount(GetParam().requested);
    EXPECT_EQ(car.GetAxleCount(), GetParam().axles);
    EXPECT_EQ(car.GetWheelCount(), 2 * GetParam().axles);
}
INSTANTIATE_TEST_SUITE_P(Counts, AxleCount,
                         ::testing::Values(AxleCountCase{-3, 0}, AxleCountCase{0, 0}, AxleCountCase{1, 1},
                                           AxleCountCase{3, 3}, AxleCountCase{9, 5}));

TEST(AxleCount, NewAxlesFollowTheTypeSpacingAndCopyTheTyres) {
    CarScene scene;
    Car& car = scene.AddCar();
    // Axle 2 gets values that differ from the defaults before the count grows; otherwise copied
    // tyres could not be told from freshly defaulted ones (0.31 and 0.17).
    car.SetAxleTire(2, 0.4, 0.25);
    car.SetAxleMaxSlip(2, false, 0.2);
    car.SetAxleCount(9);
    EXPECT_NEAR(car.GetAxleBase(3), 1.31, kTol);
    EXPECT_NEAR(car.GetAxleBase(5), 1.31, kTol);
    double r = 0, w = 0;
    car.GetAxleTire(5, &r, &w);
    EXPECT_NEAR(r, 0.4, kTol);
    EXPECT_NEAR(w, 0.25, kTol);
    EXPECT_NEAR(car.GetAxleMaxSlip(5, false), 0.2, kTol);
    // Only the slip limit for `false` was changed, so the one for `true` must arrive at axle 5
    // with its default of 10 degrees.
    EXPECT_NEAR(car.GetAxleMaxSlip(5, true), 10 * M_PI / 180, kTol);
}

TEST(AxleBase, FirstAxleMovesEveryAxle) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAxleCount(3);
    // Moving axle 1 from 1.12 to 2.0 shifts the whole set by 0.88. Axle 2 goes from -1.42 to -0.54
    // and axle 3 from -2.73 to -1.85, so the spacings stay as they were.
    car.SetAxleBase(1, 2.0);
    EXPECT_NEAR(car.GetWheel(0)->mountPoint.x, 2.0, kTol);
    EXPECT_NEAR(car.GetWheel(3)->mountPoint.x, -1.42 + 0.88, kTol);
    EXPECT_NEAR(car.GetWheel(5)->mountPoint.x, -2.73 + 0.88, kTol);
    EXPECT_NEAR(car.GetAxleBase(2), 2.54, kTol);
}

TEST(AxleBase, LaterAxleKeepsTheSpacingsBehindIt) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAxleCount(5);
    // A spacing of 0 is raised to 1e-6, so axle 2 stays just behind axle 1. The axles behind it
    // move along and keep their 1.31.
    car.SetAxleBase(2, 0);
    EXPECT_NEAR(car.GetAxleBase(2), 1e-6, 1e-12);
    for (int axle = 3; axle <= 5; ++axle) EXPECT_NEAR(car.GetAxleBase(axle), 1.31, 1e-9);
    // Wheel 9 is the right wheel of axle 5, three unchanged spacings behind axle 2: 1.12 -
    // 0.000001 - 3.93 = -2.810001.
    EXPECT_NEAR(car.GetWheel(9)->mountPoint.x, 1.12 - 1e-6 - 3 * 1.31, 1e-9);
}

// With two axles, the numbers 3, 0 and -1 are all invalid. Setters then do nothing and the base
// and width getters return 0.
TEST(AxleSetters, OutOfRangeAxlesChangeNothing) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetAxleWidth(3, 2.0);
    car.SetAxleTire(0, 1, 1);
    car.SetAxleSuspension(-1, true, 5, 5);
    EXPECT_EQ(car.GetAxleBase(3), 0);
    EXPECT_EQ(car.GetAxleWidth(0), 0);
    // The tyre getter has no return value to signal a bad axle. It leaves its outputs alone, so a
    // caller must initialise them; the -1 shows that nothing was written.
    double r = -1;
    car.GetAxleTire(3, &r, nullptr);
    EXPECT_EQ(r, -1);
    EXPECT_NEAR(car.GetAxleWidth(1), 1.47, kTol);
}

// Exact comparison works for the clamped values because the limit itself is stored, with no
// arithmetic after it.
TEST(AxleSetters, ClampTheirValues) {
    CarScene scene;
    Car& car = scene.AddCar();
    // A negative width loses its sign instead of falling to a minimum: |-2.0| / 2 puts the wheels
    // at +1.0 and -1.0.
    car.SetAxleWidth(1, -2.0);
    EXPECT_NEAR(car.GetWheel(0)->mountPoint.y, 1.0, kTol);
    EXPECT_NEAR(car.GetWheel(1)->mountPoint.y, -1.0, kTol);
    car.SetAxleTire(1, 0, -1);
    double r = 0, w = 0;
    car.GetAxleTire(1, &r, &w);
    EXPECT_EQ(r, 1e-6);
    EXPECT_EQ(w, 1e-6);
    car.SetAxleMaxSlip(1, true, -0.1);
    EXPECT_EQ(car.GetAxleMaxSlip(1, true), 0);
    // Stiffness and damping share the lower limit 0.1, so both 0 and 0.05 end up there.
    car.SetAxleSuspension(1, false, 0, 0.05);
    double k = 0, c = 0;
    car.GetAxleSuspension(1, false, &k, &c);
    EXPECT_EQ(k, 0.1);
    EXPECT_EQ(c, 0.1);
    car.SetHeight(0);
    EXPECT_EQ(car.GetHeight(), 1e-6);
    // Each cargo entry is limited on its own: the negative ones become 0 while the 3 in the last
    // entry is kept.
    car.SetCargo(-5, 0, -1, 3);
    EXPECT_EQ(car.GetCargo(0), 0);
    EXPECT_EQ(car.GetCargo(2), 0);
    EXPECT_EQ(car.GetCargo(3), 3);
    car.SetMass(-1);
    EXPECT_EQ(car.GetMass(), 1e-6);
    car.SetSize({0, 2, -3});
    EXPECT_EQ(car.GetSize().x, 1e-6);
    EXPECT_EQ(car.GetSize().z, 1e-6);
}

// The type table row by row, as SetDefault installs it.
class TypeDefaults : public ::testing::TestWithParam<int> {};

TEST_P(TypeDefaults, InstallTheTableRow) {
    struct Row {
        // The rows are filled by position, so a new field needs a value at the same place in every
        // row. `x1` is the position of axle 1, `spacing` the distance to axle 2, `cog` the
        // centre-of-gravity height and `floor` the value of GetHeight.
        double mass, overhang, length, width, height, x1, spacing, track, radius, tyreWidth, cog, floor;
    };
    static const Row rows[7] = {
        {1323.95, 0.83, 4.1, 1.71, 1.4, 1.12, 2.54, 1.47, 0.31, 0.17, 0.54, 0.26},
        {4619.88, 1.14, 6.24, 2.5, 2.3, 1.46, 2.93, 2.1, 0.375, 0.22, 0.678, 0.44},
        {2708.62, 3.63, 7.96, 2.5, 3.77, 0.97, 1.31, 2.1, 0.375, 0.22, 0.678, 0.44},
        {1270, 2.0, 5.0, 1.72, 1.35, 0.5, 1.0, 1.48, 0.375, 0.22, 0.54, 0.44},
        {1270, 1.0, 5.0, 2.5, 1.75, 1.5, 3.0, 2.1, 0.375, 0.22, 0.678, 0.44},
        {6668.9, 2.23, 7.68, 2.5, 3.21, 1.76, 2.93, 2.1, 0.375, 0.22, 0.678, 0.44},
        {209.63, 0.31, 2.17, 0.8, 1.18, 0.84, 1.42, 0.01, 0.35, 0.1, 0.381, 0.2},
    };
    int type = GetParam();
    // Type 7 has no row of its own and takes the data of type 0; using 7 as an index would read
    // past the seven rows.
    const Row& row = rows[type == 7 ? 0 : type];
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetDefault(type, 2);
    EXPECT_EQ(car.GetCarType(), type);
    EXPECT_NEAR(car.GetMass(), row.mass, kTol);
    EXPECT_NEAR(car.GetOverhang(), row.overhang, kTol);
    EXPECT_NEAR(car.GetSize().x, row.length, kTol);
    EXPECT_NEAR(car.GetSize().y, row.width, kTol);
    EXPECT_NEAR(car.GetSize().z, row.height, kTol);
    EXPECT_NEAR(car.GetAxleBase(1), row.x1, kTol);
    EXPECT_NEAR(car.GetAxleBase(2), row.spacing, kTol);
    EXPECT_NEAR(car.GetAxleWidth(2), row.track, kTol);
    double r = 0, w = 0;
    car.GetAxleTire(2, &r, &w);
    EXPECT_NEAR(r, row.radius, kTol);
    EXPECT_NEAR(w, row.tyreWidth, kTol);
    EXPECT_NEAR(car.GetCOGheight(), row.cog, kTol);
    EXPECT_NEAR(car.GetHeight(), row.floor, kTol);
    // Type 2 is the one type in the table that does not collide with its leader.
    EXPECT_EQ(car.GetCollidesWithLeader(), type != 2);
}
// Range leaves out its end value, so this runs types 0 to 7.
INSTANTIATE_TEST_SUITE_P(Types, TypeDefaults, ::testing::Range(0, 8));

TEST(CarType, HitchDefaultsOfTheType) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetCarType(2);
    double h[5], limits[4];
    car.GetHitchParams(h);
    car.GetHitchLimits(limits);
    EXPECT_EQ(h[0], 4.0);
    EXPECT_EQ(h[1], -1.0);
    EXPECT_EQ(h[2], 0.8);
    EXPECT_EQ(h[3], 0);
    EXPECT_NEAR(limits[0], -M_PI / 4, kTol);
    EXPECT_NEAR(limits[3], 3 * M_PI / 4, kTol);
    // Changing from type 2 to type 7 shows that the hitch values are replaced and nothing of the
    // earlier type is left over.
    car.SetCarType(7);
    car.GetHitchParams(h);
    car.GetHitchLimits(limits);
    EXPECT_EQ(h[0], 0);
    // This is close to the largest double, about 1.798e308, so in practice the angle has no limit.
    EXPECT_EQ(limits[1], 1.7e308);
}

// SetCarType changes the type but not the body, unlike SetDefault, which installs the whole row.
// Here type 1 would otherwise bring 4619.88 for the mass and 6.24 for the length.
TEST(CarType, KeepsMassSizeAndAxles) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetMass(2000);
    car.SetAxleCount(3);
    car.SetSize({5, 2, 1.6});
    car.SetCarType(1);
    EXPECT_EQ(car.GetMass(), 2000);
    EXPECT_EQ(car.GetAxleCount(), 3);
    EXPECT_EQ(car.GetSize().x, 5);
}

// The type is still reported as 7, while the derived values equal those of type 0 exactly, since
// the same inputs go through the same arithmetic.
TEST(CarType, SevenBehavesLikeZero) {
    CarScene scene;
    Car& zero = scene.AddCar();
    Car& seven = scene.AddCar({10, 0, 0});
    seven.SetDefault(7, 2);
    EXPECT_EQ(seven.GetCarType(), 7);
    EXPECT_EQ(seven.GetMass(), zero.GetMass());
    EXPECT_EQ(seven.GetInertia().z, zero.GetInertia().z);
    EXPECT_EQ(seven.GetAxleBase(2), zero.GetAxleBase(2));
}

TEST(Inertia, VehicleFormWithTwoAxles) {
    CarScene scene;
    Car& car = scene.AddCar();
    // The yaw inertia is 0.1269 x mass x length x wheelbase, about 1749.65 here. Pitch takes the
    // same value and roll 0.3 of it, about 524.89. The tolerances are relative to this size.
    double izz = 0.1269 * 1323.95 * 4.1 * 2.54;
    EXPECT_NEAR(car.GetInertia().z, izz, 1e-9 * izz);
    EXPECT_NEAR(car.GetInertia().y, izz, 1e-9 * izz);
    EXPECT_NEAR(car.GetInertia().x, 0.3 * izz, 1e-9 * izz);
}

TEST(Inertia, CylinderFormAndNoCargoWithFewerThanTwoAxles) {
    CarScene scene;
    Car& car = scene.AddCar();
    // Cargo is loaded while the car still has two axles. Dropping to one must recompute the mass
    // and leave out all 400, so the total returns to 1323.95.
    car.SetCargo(100, 100, 100, 100);
    car.SetAxleCount(1);
    double m = 1323.95, a = 4.1, b = 1.71;
    // With no wheelbase to use, the inertia comes from length and width alone. About x the width
    // counts twice: m (b² + b²) / 12 = m b² / 6.
    EXPECT_NEAR(car.GetInertia().z, m * (a * a + b * b) / 12, 1e-9);
    EXPECT_NEAR(car.GetInertia().x, m * b * b / 6, 1e-9);
    EXPECT_NEAR(car.GetMassTotal(), m, 1e-9);
}

TEST(Cargo, AddsMassAndShiftsTheCentre) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetCargo(0, 0, 0, 100);
    // The last cargo entry sits 1.1 wheelbases behind axle 1, which is 2.794 - 1.12 = 1.674 behind
    // the reference point. The centre moves back by 100 x 1.674 / 1423.95, about 0.1176.
    double wb = 2.54, x1 = 1.12;
    EXPECT_NEAR(car.GetMassTotal(), 1423.95, 1e-9);
    EXPECT_NEAR(car.massProperties.centreOffset.x, 100 * (1.1 * wb - x1) / 1423.95, 1e-12);
    // The wheels' mount offsets place the reference point seen from the shifted centre of mass.
    EXPECT_NEAR(car.GetWheel(0)->mountOffset.x, car.massProperties.centreOffset.x, 1e-15);
    // A new call replaces all four entries, so the total is 1323.95 + 80 = 1403.95 and the earlier
    // 100 is gone. This entry lies 0.3 above the car's height of 1.4.
    car.SetCargo(0, 0, 80, 0);
    EXPECT_NEAR(car.massProperties.centreOffset.z, 80 * (1.4 + 0.3 - 0.54) / 1403.95, 1e-12);
    // centreOffset counts x backwards but z upwards. Seen from the shifted centre the reference
    // point lies in front and below, so x keeps its sign and z changes it.
    EXPECT_NEAR(car.GetWheel(3)->mountOffset.z, -car.massProperties.centreOffset.z, 1e-15);
}

// Axle loads for every type and 1 to 5 axles: the shares sum to the own weight, also with cargo (the
// braking loads then sum to the whole weight).
struct LoadCase {
    int type, axles;
};
class AxleLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(AxleLoads, SumToTheWeight) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetDefault(GetParam().type, 2);
    car.SetAxleCount(GetParam().axles);
    car.SetCargo(50, 60, 20, 30);
    double own = 0, total = 0;
    for (int i = 0; i < car.GetWheelCount(); ++i) {
        // `staticLoad` carries the car's own mass only and `brakingLoad` includes the cargo, so
        // the two sums are compared with different masses.
        own += car.GetWheel(i)->staticLoad;
        total += car.GetWheel(i)->brakingLoad;
    }
    EXPECT_NEAR(own, kGravity * car.GetMass(), 1e-9 * own);
    EXPECT_NEAR(total, kGravity * car.GetMassTotal(), 1e-9 * total);
}

// 7 types with 5 axle counts give 35 cases. Type 7 would repeat type 0, and without axles there is
// no wheel to carry the weight.
std::vector<LoadCase> AllLoadCases() {
    std::vector<LoadCase> cases;
    for (int type = 0; type < 7; ++type)
        for (int axles = 1; axles <= 5; ++axles) cases.push_back({type, axles});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(TypesAndAxles, AxleLoads, ::testing::ValuesIn(AllLoadCases()));

TEST(AxleLoads, TwoAxleFrontLoadFollowsTheLeverRule) {
    CarScene scene;
    Car& car = scene.AddCar();
    // `l1` and `l2` are the distances of the axles from the centre of mass. The front axle carries
    // 1.42 / 2.54, about 55.9 percent, and each of its wheels half of that.
    double w = kGravity * 1323.95, l1 = 1.12, l2 = 1.42;
    EXPECT_NEAR(2 * car.GetWheel(0)->staticLoad, w * l2 / (l1 + l2), 1e-9);
    EXPECT_NEAR(2 * car.GetWheel(2)->staticLoad, w * l1 / (l1 + l2), 1e-9);
}

struct RateCase {
    int suspension;
    double k, c;  // per kg carried
};
class SuspensionRatesFollowType : public ::testing::TestWithParam<RateCase> {};

// The rates follow from what each wheel carries. A front wheel of the default car holds about
// 370.08 kg, so type 2 gives it a stiffness of 65.4 x 370.08, about 24203.
TEST_P(SuspensionRatesFollowType, PerKgOfTheLoad) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetSuspensionType(GetParam().suspension);
    for (int i = 0; i < car.GetWheelCount(); ++i) {
        const DampedWheel& wheel = *car.GetWheel(i);
        double kg = wheel.staticLoad / kGravity;
        EXPECT_NEAR(wheel.stiffness, GetParam().k * kg, 1e-9);
        EXPECT_NEAR(wheel.damping, GetParam().c * kg, 1e-9);
    }
}
INSTANTIATE_TEST_SUITE_P(Types, SuspensionRatesFollowType,
                         ::testing::Values(RateCase{1, 98.1, 9.81}, RateCase{2, 65.4, 7.3575},
                                           RateCase{3, 49.05, 4.905}, RateCase{9, 65.4, 7.3575}));

TEST(SuspensionType, ZeroKeepsPerAxleValuesUntilAnotherTypeIsSet) {
    CarScene scene;
    Car& car = scene.AddCar();
    car.SetSuspensionType(0);
    // With type 0 the values set by hand must survive the cargo change below. Choosing type 3
    // afterwards overwrites them with rates worked out from the load.
    car.SetAxleSuspension(1, true, 12345, 678);
    car.SetCargo(10, 0, 0, 0);
    double k = 0, c = 0;
    car.GetAxleSuspension(1, true, &k, &c);
    EXPECT_EQ(k, 12345);
    EXPECT_EQ(c, 678);
    car.SetSuspensionType(3);
    car.GetAxleSuspension(1, true, &k, &c);
    EXPECT_NEAR(k, 49.05 * car.GetWheel(0)->staticLoad / kGravity, 1e-9);
}

TEST(Model, IsFittedToTheCarBox) {
    CarScene scene;
    Car& car = scene.AddCar();
    RefPtr<Surface> box(CreateBoxSurface(2, 1, 0.5, 1, 1, 1, false, nullptr));
    car.SetSurface(box.Get(), 0.5, 10, nullptr);
    // A plain box has no thin side parts (the search ends within 1 mm).
    EXPECT_NEAR(car.GetOverlappedPart(), 0, 1e-3 * 1 / 1.71);
    // The front-left-top corner goes to the box corner seen from the centre of mass; the underside
    // stands `height` above the ground, which is the centre-of-gravity height below the centre of mass.
    Vector3 front = Matrix4::TransformPoint({1, 0.5, 0.25}, car.modelMatrix);
    EXPECT_NEAR(front.x, 1.12 + 0.83, 1e-9);
    // Looser than the length and height checks, because the width scale depends on the side-part
    // search, which is only accurate to about a millimetre.
    EXPECT_NEAR(front.y, 1.71 / 2, 1e-3);
    EXPECT_NEAR(front.z, 1.4 - 0.54, 1e-9);
    Vector3 back = Matrix4::TransformPoint({-1, -0.5, -0.25}, car.modelMatrix);
    EXPECT_NEAR(back.x, 1.12 + 0.83 - 4.1, 1e-9);
    EXPECT_NEAR(back.y, -1.71 / 2, 1e-3);
    // The underside stands 0.26 above the ground and the centre of mass 0.54, so it lies 0.28
    // below the centre. The model's height of 0.5 is stretched to 1.4 - 0.26 = 1.14.
    EXPECT_NEAR(back.z, 0.26 - 0.54, 1e-9);
}

TEST(Model, TypesWithoutSidePartsMeasureNone) {
    for (int type : {2, 3, 4, 6}) {
        CarScene scene;
        Car& car = scene.AddCar();
        // The type is set before the surface so that it is already known when the model is fitted.
        // For these types the result is exactly 0, not a search result near 0.
        car.SetDefault(type, 2);
        RefPtr<Surface> box(CreateBoxSurface(2, 1, 0.5, 1, 1, 1, false, nullptr));
        car.SetSurface(box.Get(), 0.5, 10, nullptr);
        EXPECT_EQ(car.GetOverlappedPart(), 0) << "type " << type;
    }
    CarScene scene;
    EXPECT_EQ(scene.AddCar().GetOverlappedPart(), 0);
}

TEST(Model, MirrorsAreLeftOutOfTheWidth) {
    CarScene scene;
    Car& car = scene.AddCar();
    // A body 1 wide with a thin mirror 0.2 wide on each side.
    RefPtr<Surface> model(CreateBoxSurface(2, 1, 0.5, 1, 1, 1, false, nullptr));
    RefPtr<Surface> mirror(CreateBoxSurface(0.05, 0.2, 0.05, 1, 1, 1, false, nullptr));
    // The mirror's centre at 0.6 makes it reach from 0.5, the body's side, to 0.7. The expected
    // 0.2 is the part on one side, not both together.
    model->Add(*mirror, Matrix4::Translation(0.5, 0.6, 0.1));
    model->Add(*mirror, Matrix4::Translation(0.5, -0.6, 0.1));
    car.SetSurface(model.Get(), 0.5, 10, nullptr);
    EXPECT_NEAR(car.GetOverlappedPart(), 0.2, 0.01);
}

// With a model the centre of mass lands at its centre-of-gravity height, the model's underside `height`
// above the ground: laid on its lowest point, then raised.
class CarWithModel : public ::testing::Test {
protected:
    CarWithModel() : car(scene.AddCar()) {
        RefPtr<Surface> box(CreateBoxSurface(2, 1, 0.5, 1, 1, 1, false, nullptr));
        car.SetSurface(box.Get(), 0.5, 10, nullptr);
    }
    // `scene` must stay declared before `car`: members are initialised in this order, and `car`
    // refers to an object made by the scene.
    CarScene scene;
    Car& car;
};

TEST_F(CarWithModel, ToPlaneStandsItOnItsWheels) {
    car.SetInitialPosition({3, 2, 7});
    car.ToPlane();
    EXPECT_NEAR(car.GetInitialPosition().z, 0.54, 1e-9);
    // With the flag at 0, ToPlane leaves the car alone, so the height of 7 stays. The first call
    // brought the same height down to 0.54.
    car.toPlane = 0;
    car.SetInitialPosition({3, 2, 7});
    car.ToPlane();
    EXPECT_EQ(car.GetInitialPosition().z, 7);
}

TEST_F(CarWithModel, PlacedKinematicStartStandsOnItsWheels) {
    car.SetInitialLinearVelocity({10, 0, 0});
    ASSERT_EQ(car.InitKinSequence(), 1);
    // With `false` the height comes from standing the car on its wheels, and the z of 0 passed
    // here is not used. With `true`, below, the z of 1.5 is taken as it is.
    car.SetKinPosition(0, {-20, 0, 0}, false);
    ASSERT_NE(car.GetKinSegment(0), nullptr);
    EXPECT_NEAR(car.GetKinSegment(0)->height, 0.54, 1e-9);
    car.SetKinPosition(0, {0, 0, 1.5}, true);
    EXPECT_EQ(car.GetKinSegment(0)->height, 1.5);
}

}  // namespace
