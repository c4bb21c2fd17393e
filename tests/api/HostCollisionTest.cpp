// A straight central impact set up and read through the C interface alone, as a host does it.
#include <gtest/gtest.h>

#include <cmath>

#include "nadrix.h"
#include "api/ShippedModel.h"

namespace {

// Boxes 0.4 m high: the contact point lies 0.2 m above a body's bottom, so at this height the impact is
// central and no rotation takes energy.
int AddBox(const std::wstring& model, double mass, double x, double speed) {
    // Asserts on loading without stopping, because a helper that returns an int cannot use ASSERT.
    int id = sim_AddBody(-1);
    EXPECT_EQ(body_SetSurface(id, model.c_str()), 1) << "the shipped model must load";
    body_SetSize(id, 4.5, 1.8, 0.4);
    body_SetMass(id, mass);
    body_SetAutoEES(id, 0, 0);
    // A free fall of 1 s covers about 4.9 m, so from a height of 20 m a body stays well above
    // height 0 for the whole run.
    body_SetInitialPosition(id, x, 0, 20);
    body_SetInitialLinearVelocity(id, speed, 0, 0);
    return id;
}

double VelocityX(int id, double t) {
    // Stays 0 if the call fails; the EXPECT then reports why the speed is wrong.
    double vx = 0;
    EXPECT_EQ(body_GetLinearVelocity(id, t, &vx, nullptr, nullptr), 1);
    return vx;
}

struct HostImpactCase {
    double e, massA, massB, v;
};

class HostImpact : public ::testing::TestWithParam<HostImpactCase> {
protected:
    void SetUp() override { sim_New(); }
    void TearDown() override { sim_Delete(); }
};

TEST_P(HostImpact, ConservesMomentumAndGivesTheImpulseOfTheImpactLaw) {
    auto [e, massA, massB, v] = GetParam();
    sim_SetMaxTime(1.0);
    sim_SetDefaultContactRestitution(e);
    std::wstring model = ShippedModel();
    int a = AddBox(model, massA, 0, v);
    // The half lengths add up to 4.5 m and the centres are 4.55 m apart. At 13.9 m/s the gap
    // closes after about 3.6 ms, so of the times sampled below only 0.0 lies before the impact.
    int b = AddBox(model, massB, 4.55, 0);  // 5 cm gap between the facing sides at time 0
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);

    // Holds for e = 0 as well, where the bodies stay together after the impact.
    ASSERT_EQ(collision_GetEEScontactCount(), 1);
    int64_t id = collision_GetEEScontactID(0);
    int bodyA = -1, bodyB = -1;
    ASSERT_EQ(collision_GetBodyIDs(id, &bodyA, &bodyB), 1);
    EXPECT_EQ(bodyA, a);
    EXPECT_EQ(bodyB, b);

    // Reduced mass: 1200 x 1500 / 2700 = 666.7 kg. With e = 0.1 the impulse is 1.1 x 666.7 x 13.9
    // = 10193 Ns, which changes the speeds by 8.49 and 6.80 m/s; their sum is 1.1 x 13.9.
    double mu = massA * massB / (massA + massB);
    double impulse = 0, changeA = 0, changeB = 0;
    ASSERT_EQ(collision_GetImpulse(id, &impulse), 1);
    ASSERT_EQ(collision_GetLinearVelocities(id, nullptr, nullptr, nullptr, nullptr, &changeA, &changeB), 1);
    EXPECT_NEAR(impulse, (1 + e) * mu * v, 1e-6 * mu * v) << "J = (1 + e) mu v_rel";
    EXPECT_NEAR(changeA, impulse / massA, 1e-9 * v);
    EXPECT_NEAR(changeB, impulse / massB, 1e-9 * v);

    for (double t : {0.0, 0.2, 0.5, 1.0})
        EXPECT_NEAR(massA * VelocityX(a, t) + massB * VelocityX(b, t), massA * v, 1e-7 * massA * v)
            << "momentum along the impact at t = " << t;
    // Negative, because B leaves faster than A. For e = 0 both go on at 16680 / 2700 = 6.18 m/s
    // and the difference is 0.
    double after = VelocityX(a, 1.0) - VelocityX(b, 1.0);
    EXPECT_NEAR(after, -e * v, 1e-9 * v) << "the bodies part at e times their approach speed";

    double eesA = 0, eesB = 0;
    ASSERT_EQ(collision_GetEES(id, &eesA, &eesB, nullptr, nullptr, nullptr, nullptr), 1);
    // For e = 0.5 this is 0.5 x 666.7 x 0.75 x 13.9^2 = 48303 J.
    double lost = 0.5 * mu * (1 - e * e) * v * v;
    EXPECT_NEAR(0.5 * massA * eesA * eesA + 0.5 * massB * eesB * eesB, lost, 1e-6 * lost)
        << "the EES of both bodies account for the energy the impact took";
}

INSTANTIATE_TEST_SUITE_P(Restitutions, HostImpact,
                         ::testing::Values(HostImpactCase{0.0, 1200, 1500, 13.9},
                                           HostImpactCase{0.1, 1200, 1500, 13.9},
                                           HostImpactCase{0.5, 1200, 1500, 13.9}));

}  // namespace
