// sim_AddCar and sim_RemoveCar through the shared library: ids, the kind check of the removal, and a car
// that stands on the ground through a whole evaluation.
#include <gtest/gtest.h>

#include "nadrix.h"

namespace {

// GoogleTest builds a new fixture for each test, so ids start afresh; that is why the first car
// added with -1 can be expected to get id 1.
class CarSimApi : public ::testing::Test {
protected:
    void SetUp() override { sim_New(); }
    void TearDown() override { sim_Delete(); }
};

bool Exists(int id) {
    // The mass itself is thrown away; the return value 1 is what tells that the id names a body.
    double mass = 0;
    return body_GetMass(id, &mass) == 1;
}

TEST(CarSimApiWithoutSimulation, GivesTheNeutralValues) {
    // Deleting first makes the test independent of any simulation that ran before it in the same
    // process.
    sim_Delete();
    EXPECT_EQ(sim_AddCar(-1), -1);
    sim_RemoveCar(1);
}

TEST_F(CarSimApi, AddsACarOfTypeZero) {
    int id = sim_AddCar(-1);
    EXPECT_EQ(id, 1);
    double mass = 0;
    ASSERT_EQ(body_GetMass(id, &mass), 1);
    EXPECT_DOUBLE_EQ(mass, 1323.95);
    EXPECT_EQ(sim_AddCar(42), 42);
    EXPECT_TRUE(Exists(42));
}

TEST_F(CarSimApi, RemovesOnlyCars) {
    int body = sim_AddBody(-1);
    int car = sim_AddCar(-1);
    sim_RemoveCar(body);
    EXPECT_TRUE(Exists(body));
    sim_RemoveCar(666);
    EXPECT_TRUE(Exists(666));
    sim_RemoveCar(car);
    EXPECT_FALSE(Exists(car));
    // The id is already gone here, so this passes as long as a repeated removal returns normally.
    sim_RemoveCar(car);
}

TEST_F(CarSimApi, ACarStandsThroughAnEvaluation) {
    int car = sim_AddCar(-1);
    body_SetInitialPosition(car, 3, 4, 0.54);
    sim_SetMaxTime(2.0);
    sim_EvalSynchronous(nullptr, nullptr, 0, -1, 0, -1, -1);
    double x = 0, y = 0, z = 0;
    // 2.0 is the maximum time set above, so the position is read at the very end of the run and
    // compared with the starting one.
    ASSERT_EQ(body_GetPosition(car, 2.0, &x, &y, &z), 1);
    EXPECT_NEAR(x, 3, 1e-3);
    EXPECT_NEAR(y, 4, 1e-3);
    EXPECT_NEAR(z, 0.54, 1e-3);
}

}  // namespace
