// RendererFixture: a software renderer with a small back buffer, cameras, meshes and pixel counting.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "geometry/Surface.h"
#include "geometry/ViewCamera.h"
#include "platform/Dc.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "softrender/SoftwareRenderer.h"

// The back buffer has the screen's size, so the fixture sets a small screen and restores the default.
class RendererFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 64, kHeight = 48;
    static constexpr Vector4 kBackground{0, 0, 1, 1};  // blue

    void SetUp() override {
        plat::SetScreenSize(kWidth, kHeight);
        ASSERT_TRUE(window.Resize(kWidth, kHeight));
        renderer = std::make_unique<SoftwareRenderer>();
        renderer->Init(window.Handle(), nullptr);
        ASSERT_TRUE(renderer->IsReady());
    }
    void TearDown() override { plat::SetScreenSize(1024, 768); }

    // A camera over the whole back buffer (or the given rectangle) with depth from `near` to 1000.
    static ViewCamera Camera(int mode, const Vector3& eye, const Vector3& target, const Vector3& up,
                             double near = 0.001, double x = 0, double y = 0, double w = kWidth,
                             double h = kHeight) {
        ViewCamera camera(mode);
        camera.SetViewport(Viewport(x, y, w, h, near, 1000), 60 * 3.14159265358979323846 / 180);
        camera.SetEyeTargetUp(eye, target, up);
        return camera;
    }

    // Begins a window frame under the camera (cleared with the background).
    void BeginFrame(const ViewCamera& camera, const Vector4& background = kBackground) {
        renderer->SetCamera(camera);
        renderer->BeginFrame(window.Handle(), background);
    }

    plat::Color Pixel(int x, int y) const { return renderer->Target()->GetPixel(x, y); }
    // The number of back-buffer pixels for which the predicate holds.
    int Count(const std::function<bool(int, int)>& predicate) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += predicate(x, y);
        return n;
    }
    int CountColor(plat::Color color) const {
        return Count([&](int x, int y) { return Pixel(x, y) == color; });
    }

public:
    plat::Window window;
    std::unique_ptr<SoftwareRenderer> renderer;
};

// A top-view camera 10 m above the origin over the whole back buffer.
inline ViewCamera TopCamera() {
    return RendererFixture::Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
}

// The world point on the ground z = 0 that the camera shows at the screen point.
inline Vector3 WorldAt(const ViewCamera& camera, double x, double y) {
    Vector3 ray = camera.ScreenToRay(x, y);
    return camera.eye + ray * (-camera.eye.z / ray.z);
}

inline constexpr plat::Color kBlue = plat::Rgb(0, 0, 255);

// The batch colour of an opaque RGBA colour.
inline plat::Color Opaque(const Vector4& c) { return plat::Rgb(int(255 * c.x), int(255 * c.y), int(255 * c.z)); }

// A flat mesh of quads in the plane z = 0 given by their corners (x0, y0)-(x1, y1), each quad its own two
// faces and four vertices, all in one part "default" drawn through the draw list.
inline RefPtr<Surface> QuadMesh(std::initializer_list<Vector4> quads) {
    RefPtr<Surface> mesh(new Surface());
    for (const Vector4& q : quads) {
        int first = mesh->vertices.Count();
        for (Vector3 p : {Vector3(q.x, q.y, 0), Vector3(q.z, q.y, 0), Vector3(q.z, q.w, 0), Vector3(q.x, q.w, 0)})
            mesh->vertices.Append(SurfaceVertex(p));
        mesh->faces.Append(SurfaceFace(first, first + 1, first + 2, 0, 0));
        mesh->faces.Append(SurfaceFace(first, first + 2, first + 3, 0, 0));
    }
    mesh->parts.Append(SurfacePart(0, 0, mesh->vertices.Count(), mesh->faces.Count(), L"default", 1, 0,
                                   Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1)));
    return mesh;
}
