// DrawingScene: a car scene drawn through the recording renderer and a 3D camera, with the theme put back.
#pragma once

#include <cmath>
#include <numbers>

#include "CarScene.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/ViewCamera.h"
#include "support/RecordingRenderer.h"
#include "views/Theme.h"

constexpr double kUnsetTime = -1.7e308;

// A 3D camera in an 800 x 600 window looking from `eye` at `target`.
inline ViewCamera MakeCamera(const Vector3& eye, const Vector3& target) {
    ViewCamera camera(ViewCamera::kMode3D);
    camera.SetViewport(Viewport(0, 0, 800, 600, 0.1, 1000), std::numbers::pi / 3);
    camera.SetEyeTargetUp(eye, target, {0, 0, 1});
    return camera;
}

// The window pixel of a world point.
inline Vector2 PixelOf(const ViewCamera& camera, const Vector3& p) {
    Vector4 h =
        Matrix4::Transform(p, camera.GetViewMatrix() * camera.GetProjection() * camera.GetViewportMatrix());
    return {h.x / h.w, h.y / h.w};
}

// A scene whose renderer looks at the origin from a few metres away; the theme is restored afterwards.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : saved(g_theme) { Look(MakeCamera({-8, -6, 5}, {0, 0, 0})); }
    ~DrawingTest() override { g_theme = saved; }

    void Look(const ViewCamera& c) {
        camera = c;
        renderer.SetViewProjection(camera.GetViewMatrix(), camera.GetProjection());
    }
    // A camera that sees nothing near the origin.
    void LookAway() { Look(MakeCamera({0, 0, 5}, {0, 0, 50})); }
    // Gives the car a box model of its own size, so that it has a box tree.
    static void GiveModel(Car& car) {
        Vector3 s = car.GetSize();
        RefPtr<Surface> box(CreateBoxSurface(s.x, s.y, s.z, 1, 1, 1, true, nullptr));
        car.SetSurface(box.Get(), 0.5, 10, nullptr);
    }
    void ClearRecords() { renderer.ClearRecords(); }

    Theme saved;
    ViewCamera camera{ViewCamera::kMode3D};
    RecordingRenderer renderer;
};

// Where a wheel's tyre touches the ground at its state: under the mount by travel + rest distance.
inline Vector3 ContactPoint(const Car& car, const DampedWheel& wheel, double t) {
    BodyKey b = car.GetState(t);
    WheelState s = wheel.GetState(t);
    Vector3 p = wheel.mountPoint + s.mountOffset;
    p.z -= s.travel + wheel.restDistance;
    return Quaternion::Rotate(b.orientation, p) + b.position;
}

inline double PlanDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
