// MarkScene: a new simulation for the scene-mark tests, a top-view camera and the pixels it shows.
#pragma once

#include <gtest/gtest.h>

#include "geometry/ViewCamera.h"
#include "scene/TextEditor.h"
#include "simulation/Simulation.h"
#include "support/MeasuringRenderer.h"
#include "views/Theme.h"

// Each test starts from a new simulation and the default theme and leaves neither simulation nor an
// active text editor behind.
class MarkScene : public ::testing::Test {
protected:
    void SetUp() override {
        g_theme = Theme();
        NewSimulation();
    }
    void TearDown() override {
        g_textEditor.Done();
        g_simulation.Release();
        g_theme = Theme();
    }

    // Looking straight down at (cx, cy) from 20 m, north up, in an 800 x 800 window.
    static ViewCamera TopCamera(double cx = 0, double cy = 0) {
        ViewCamera camera(ViewCamera::kModeTopView);
        camera.SetViewport(Viewport(0, 0, 800, 800, 0.001, 10000), 1.0471975511965976);
        camera.SetEyeTargetUp(Vector3(cx, cy, 20), Vector3(cx, cy, 0), Vector3(0, 1, 0));
        return camera;
    }
    // The window pixel where the camera shows the world point.
    static Vector2 PixelOf(const ViewCamera& camera, const Vector3& p) {
        Vector4 h = Matrix4::Transform(p, camera.GetWindowTransform());
        return Vector2(h.x / h.w, h.y / h.w);
    }
    Simulation& Sim() { return *g_simulation; }
};

#include "tests/scene/TerrainScene.h"

// A flat slope polygon over the rectangle at the height (m) in the current simulation.
inline void AddFlatSlope(Simulation& simulation, Vector2 min, Vector2 max, double z) {
    AddGroundRectangle(simulation, min, max).SetSlopeParams(true, 0, 0, z);
}
