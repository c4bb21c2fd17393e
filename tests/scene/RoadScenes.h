// RoadScenes: roads built through the roadm_ exports on a fresh simulation, and what the tests read of
// them through the road classes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Vector2.h"
#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "scene/RoadManager.h"
#include "simulation/Simulation.h"

// A fresh simulation for every test (as sim_New makes it); released at the end.
class RoadScene : public ::testing::Test {
protected:
    void SetUp() override { NewSimulation(); }
    void TearDown() override { g_simulation.Release(); }

public:
    static RoadManager& Roads() { return *RoadManager::Of(*g_simulation); }
    static Road& RoadOf(int id) { return *Roads().GetRoad(id); }

    // A straight road from `from` to `to` with both lanes `width` wide; its id.
    static int Straight(Vector2 from, Vector2 to, double width = 3, int wantedId = -1) {
        int id = roadm_AddRoad(wantedId, from.x, from.y);
        roadm_SetPoint(id, 1, to.x - from.x, to.y - from.y);
        roadm_SetLaneWidth(id, width, width);
        return id;
    }
    // A road from the start through the relative points of nodes 1, 2, ...
    static int Chain(Vector2 start, const std::vector<Vector2>& relative, double width = 3) {
        int id = roadm_AddRoad(-1, start.x, start.y);
        for (size_t k = 0; k < relative.size(); ++k)
            roadm_SetPoint(id, int(k) + 1, relative[k].x, relative[k].y);
        roadm_SetLaneWidth(id, width, width);
        return id;
    }
    static Vector2 Absolute(int id, int node) {
        double x = NAN, y = NAN;
        roadm_GetPoint(id, node, nullptr, nullptr, &x, &y);
        return {x, y};
    }
    static Vector2 Relative(int id, int node) {
        double x = NAN, y = NAN;
        roadm_GetPoint(id, node, &x, &y, nullptr, nullptr);
        return {x, y};
    }
    static std::vector<Vector2> Nodes(int id) {
        std::vector<Vector2> nodes;
        for (int k = 0; k < roadm_GetPointCount(id); ++k) nodes.push_back(Absolute(id, k));
        return nodes;
    }
    static std::vector<Vector2> Points(const Array<Vector2>& a) {
        return std::vector<Vector2>(a.begin(), a.end());
    }

    // Two roads crossing at the origin, along x and along y: 40 m long with lanes of 3 + 3 unless told.
    struct Cross {
        int alongX, alongY;
    };
    static Cross MakeX(double halfLength = 20, int idX = -1, int idY = -1, double width = 3) {
        return {Straight({-halfLength, 0}, {halfLength, 0}, width, idX),
                Straight({0, -halfLength}, {0, halfLength}, width, idY)};
    }
    // The index of the computed cross point at p, or -1.
    static int CrossPointAt(const Vector2& p, double tolerance = 1e-9) {
        for (int i = 0; i < roadm_GetCrossPointCount(); ++i) {
            double x = NAN, y = NAN;
            roadm_GetCrossPoint(i, &x, &y, nullptr);
            if (Vector2::Distance({x, y}, p) < tolerance) return i;
        }
        return -1;
    }
};
