// Resting contacts through the C interface and the step, as a host builds its scenes: boxes sliding to
// rest on the ground at any heading, and stacks of boxes standing on the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "api/ShippedModel.h"
#include "nadrix.h"

namespace {

constexpr double kGravity = 9.80665;
constexpr double kPi = 3.14159265358979323846;

class RestingApi : public ::testing::Test {
protected:
    void SetUp() override {
        sim_New();
        model = ShippedModel();
    }
    void TearDown() override { sim_Delete(); }

    int AddBox(double x, double y, double z, double sizeX, double sizeY, double sizeZ, double mass,
               double yaw = 0) {
        int id = sim_AddBody(-1);
        EXPECT_EQ(body_SetSurface(id, model.c_str()), 1) << "the shipped model must load";
        body_SetSize(id, sizeX, sizeY, sizeZ);
        body_SetMass(id, mass);
        body_SetInitialRotation(id, 0, 0, yaw, 0);
        body_SetInitialPosition(id, x, y, z);
        return id;
    }
    static void Evaluate(double maxTime, double step) {
        sim_SetIntegrationStep(step);
        sim_SetMaxTime(maxTime);
        sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    }

    std::wstring model;
};

struct Position {
    double x = 0, y = 0, z = 0;
};

Position At(int id, double t) {
    Position p;
    EXPECT_EQ(body_GetPosition(id, t, &p.x, &p.y, &p.z), 1);
    return p;
}

double Distance(const Position& a, const Position& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

double YawRate(int id, double t) {
    double x, y, z, yaw, speed, heading, yawRate = 0;
    EXPECT_EQ(body_GetInfo(id, t, &x, &y, &z, &yaw, &speed, &heading, &yawRate), 1);
    return yawRate;
}

// ---- Sliding to rest ---------------------------------------------------------------------------------

struct SlideCase {
    double mu;
    double headingDegrees;
};
class SlidingBoxApi : public RestingApi, public ::testing::WithParamInterface<SlideCase> {};

// Coulomb friction acts against the slip whatever the heading: a box sliding from v0 stops after
// v0^2 / (2 mu g) on the line it started on.
TEST_P(SlidingBoxApi, StopsAtTheDistanceOfTheFrictionLawOnItsLine) {
    auto [mu, degrees] = GetParam();
    const double v0 = 10, heading = degrees * kPi / 180;
    int box = AddBox(0, 0, 0.25, 1, 1, 0.5, 100);
    body_SetStaticFriction(box, mu);
    body_SetAdhesion(box, 20);  // the ground's friction is the smaller of the two
    body_SetInitialLinearVelocity(box, v0 * std::cos(heading), v0 * std::sin(heading), 0);
    double stopTime = v0 / (mu * kGravity);
    Evaluate(stopTime + 1, 0.005);

    Position end = At(box, stopTime + 1);
    double along = end.x * std::cos(heading) + end.y * std::sin(heading);
    double across = -end.x * std::sin(heading) + end.y * std::cos(heading);
    double expected = v0 * v0 / (2 * mu * kGravity);
    EXPECT_NEAR(along, expected, 0.03 * expected);
    EXPECT_LT(std::abs(across), 0.01) << "m off its line";
    EXPECT_LT(Distance(end, At(box, stopTime + 0.5)), 0.001) << "has stopped";
    EXPECT_GT(end.z, 0.25 - 0.002) << "stays on the ground";
}
std::vector<SlideCase> SlideCases() {
    std::vector<SlideCase> cases;
    for (double mu : {0.3, 0.8})
        for (int degrees = 0; degrees <= 90; degrees += 15) cases.push_back({mu, double(degrees)});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Headings, SlidingBoxApi, ::testing::ValuesIn(SlideCases()));

// ---- Stacks ---------------------------------------------------------------------------------

struct StackCase {
    int boxes;
    bool unequal;  // cubes of 1 m and 0.8 m in turn, else all of 1 m
    double yaw;    // of the whole stack about z, rad
    double step;   // s
};
class StackApi : public RestingApi, public ::testing::WithParamInterface<StackCase> {};

// A stack set down with each box touching the one below stands for 10 s: its top neither drifts nor
// turns, and no box sinks into the one it rests on.
TEST_P(StackApi, StandsWithoutDriftOrTurning) {
    auto [count, unequal, yaw, step] = GetParam();
    std::vector<int> ids;
    std::vector<double> sizes;
    double base = 0;
    for (int i = 0; i < count; ++i) {
        double size = unequal && i % 2 ? 0.8 : 1.0;
        ids.push_back(AddBox(0, 0, base + size / 2, size, size, size, 100, yaw));
        sizes.push_back(size);
        base += size;
    }
    const double end = 10;
    Evaluate(end, step);

    // The contacts between the boxes let each sink by up to half a millimetre before they push it out,
    // so the top is measured from where it has settled after 1 s, and sideways from where it was set.
    int top = ids.back();
    Position start = At(top, 0), settled = At(top, 1);
    double drift = 0, sideways = 0, turning = 0, sunk = 0;
    for (double t = 0; t <= end + 1e-9; t += 0.05) {
        Position p = At(top, t);
        if (t >= 1) drift = std::max(drift, Distance(p, settled));
        sideways = std::max(sideways, std::hypot(p.x - start.x, p.y - start.y));
        double below = 0;
        for (int i = 0; i < count; ++i) {
            turning = std::max(turning, std::abs(YawRate(ids[i], t)));
            Position p = At(ids[i], t);
            sunk = std::max(sunk, below - (p.z - sizes[i] / 2));
            below = p.z + sizes[i] / 2;
        }
    }
    EXPECT_LT(drift, 0.001) << "m, the top box once settled";
    EXPECT_LT(sideways, 0.001) << "m, the top box";
    EXPECT_LT(turning, 1e-3) << "rad/s";
    EXPECT_LT(sunk, 0.002) << "m, the deepest a box sank into what holds it";
}
std::vector<StackCase> StackCases() {
    std::vector<StackCase> cases;
    for (int boxes : {3, 5})
        for (bool unequal : {false, true})
            for (double yaw : {0.0, 0.4})
                for (double step : {0.001, 0.005}) cases.push_back({boxes, unequal, yaw, step});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Stacks, StackApi, ::testing::ValuesIn(StackCases()));

}  // namespace
