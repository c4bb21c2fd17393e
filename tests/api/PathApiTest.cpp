// helpers_BuildPath as a host calls it: nothing without a simulation, then a road's parallel and the
// parts of the kept path in the top view.
#include <gtest/gtest.h>

#include "nadrix.h"
#include "nxplatform.h"

namespace {

TEST(PathApi, NothingWithoutASimulationThenARoadsParallelAndItsParts) {
    sim_Delete();
    int type = 99;
    double a = 99, b = 99;
    EXPECT_EQ(helpers_BuildPath(100, 50, 1, 0, 0, &type, &a, &b), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(helpers_GetScreenPointCount(-1), 0);

    sim_New();
    NxWindow* window = nxwindow_Create(200, 100);
    wnd_Create(1, window);
    wnd_SetCamera(1, 0, 0, 30, 0, 0, 0, 0, 1, 0);
    const int road = roadm_AddRoad(-1, -10, 0);
    roadm_SetPoint(road, 1, 20, 0);
    roadm_SetLaneWidth(road, 3, 3);
    // The window centre shows the camera's target, the road's centre line at x = 0.
    EXPECT_EQ(helpers_BuildPath(100, 50, 1, 0, 0, &type, &a, &b), 2);
    EXPECT_EQ(type, 0);
    EXPECT_NEAR(a, 0, 0.1);
    EXPECT_NEAR(b, 3, 0.1);
    const int points = helpers_GetScreenPointCount(-1);
    EXPECT_GE(points, 2);
    EXPECT_EQ(helpers_GetScreenLineCount(-1), 2 * (points - 1));

    EXPECT_EQ(helpers_BuildPath(100, 50, 1, 2, 0, &type, &a, &b), 1);
    EXPECT_EQ(type, 2);
    EXPECT_NEAR(a, 10, 0.1) << "the length of the kept path up to the cursor";
    EXPECT_EQ(helpers_BuildPath(100, 50, 1, 4, 0, &type, &a, &b), 0);
    EXPECT_EQ(helpers_GetScreenPointCount(-1), 0);
    EXPECT_EQ(helpers_GetScreenLineCount(-1), 0);

    wnd_Destroy(1, window);
    nxwindow_Destroy(window);
    sim_Delete();
}

}  // namespace
