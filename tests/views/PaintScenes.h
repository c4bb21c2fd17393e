// PaintScenes: what the 3D view's paint tests share: a window with the recording renderer as the current
// renderer, a simulation with box bodies, and scene kinds of the tests' own in the managers' slots that
// write their slot's name into the renderer's call list when drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/VectorMath.h"
#include "platform/Window.h"
#include "scene/SceneCameraManagerBase.h"
#include "scene/SceneManager.h"
#include "simulation/EvalWorker.h"
#include "simulation/Simulation.h"
#include "tests/simulation/BoxBodies.h"
#include "tests/support/RecordingRenderer.h"
#include "views/RenderState.h"
#include "views/RendererModule.h"
#include "views/SelectWindow.h"
#include "views/TextCaret.h"
#include "views/Theme.h"
#include "views/ViewState.h"

// An object that leaves its name in the trace when drawn; selected ones leave it with a "*".
class NamedMark : public SceneObject {
public:
    NamedMark(SceneManagerBase& manager, int id, std::vector<std::string>* trace_, std::string name_)
        : SceneObject(manager, id), trace(trace_), name(std::move(name_)) {}
    void Draw(RefAPI*, double) override { trace->push_back(selected ? name + "*" : name); }

    std::vector<std::string>* trace;
    std::string name;
};

class NamedMarkManager : public SceneManager<NamedMark> {
public:
    NamedMarkManager(Simulation* simulation, PlayingRules rules)
        : SceneManager(simulation, L"NamedMarkManager", rules) {}
    NamedMark* Add(std::vector<std::string>* trace, const std::string& name) {
        return AddObject(L"Add", trace, name);
    }
};

// A scene camera placed by a fixed matrix.
class PlacedCamera : public NamedMark {
public:
    using NamedMark::NamedMark;
    Matrix4 placement;
};

class PlacedCameraManager : public SceneManager<PlacedCamera, SceneCameraManagerBase> {
public:
    explicit PlacedCameraManager(Simulation* simulation) : SceneManager(simulation, L"PlacedCameraManager") {}
    PlacedCamera* Add(std::vector<std::string>* trace, const Matrix4& placement) {
        PlacedCamera* camera = AddObject(L"Add", trace, std::string("cameras"));
        if (camera) camera->placement = placement;
        return camera;
    }
    SceneObject* GetFilmCamera(double) const override { return film; }
    Matrix4 GetCameraMatrix(const SceneObject& camera, double) const override {
        return static_cast<const PlacedCamera&>(camera).placement;
    }
    SceneObject* film = nullptr;
};

// The scene camera that stands at `eye` and looks along the heading (radians from x towards y), level.
inline Matrix4 CameraPlacement(const Vector3& eye, double heading) {
    return Matrix4::RotationZ(heading) * Matrix4::Translation(eye);
}

class PaintTest : public ::testing::Test {
public:
    void SetUp() override {
        window.Resize(320, 240);
        renderer.ready = true;
        g_renderer = &renderer;
        NewSimulation();
        sim = g_simulation;
        g_wnd3D.camera.SetViewport(Viewport(0, 0, 320, 240, 0.001, 10000), kPi / 3);
        g_wnd3D.camera.SetEyeTargetUp(Vector3(-20, -20, 15), Vector3(0, 0, 0), Vector3(0, 0, 1));
        // The recording renderer culls boxes by the matrices it is told, not by the camera it is given.
        renderer.SetViewProjection(g_wnd3D.camera.GetViewMatrix(), g_wnd3D.camera.GetProjection());
        LastPaintTime = 12345;
    }
    void TearDown() override {
        if (sim) sim->StopEval();
        g_renderer = nullptr;
        g_simulation = nullptr;
        g_theme = Theme();
        g_renderState = RenderState();
        g_textCaret = TextCaret();
        TraceBodyId = -1;
        LastPaintTime = 0;
        g_wnd3D.camera.Reset();
    }

    // A box body of the size, movable, at the position from the start.
    Body& AddBox(const Vector3& position, const Vector3& size = {2, 2, 1},
                 const Vector4& color = {1, 0, 0, 1}) {
        Body& body = *sim->AddBody();
        MakeBox(body, size, 1000, position);
        body.SetInitialPosition(position);
        body.SetColor(color);
        return body;
    }

    // One named manager in every slot (a camera manager in the cameras' slot), each with an unselected
    // object, and a selected one in the slots whose selection pass the paint calls.
    void FillSlots() {
        SceneManagers& scene = sim->Scene();
        auto make = [&](RefPtr<SceneManagerBase>& slot, const char* name, PlayingRules rules) {
            auto* manager = new NamedMarkManager(sim.Get(), rules);
            slot = manager;
            manager->Add(&renderer.calls, name);
            return manager;
        };
        make(scene.roads, "roads", {true, false});
        make(scene.polys, "polys", {false, true})->Add(&renderer.calls, "polys")->selected = 1;
        make(scene.bmpPlanes, "bmp", {false, true})->Add(&renderer.calls, "bmp")->selected = 1;
        make(scene.points, "points", {});
        make(scene.lines, "lines", {});
        make(scene.axes, "axes", {});
        make(scene.tracks, "tracks", {true, false});
        cameras = new PlacedCameraManager(sim.Get());
        scene.cameras = cameras;
        cameras->Add(&renderer.calls, CameraPlacement(Vector3(0, -30, 2), kPi / 2));
        make(scene.texts, "texts", {});
        make(scene.signs, "signs", {});
    }

    void Paint(bool playing = false) {
        g_wnd3D.OnPaint(window.Handle(), 0, 0, playing, nullptr, 0, 0, 0, 0, false);
    }

    // The calls of the frame as tokens: queries and colours of fills and single primitives left out,
    // runs of queued parts as one "B", SetDepthTest as "depth-" or "depth+".
    std::string Trace() const {
        std::string out;
        size_t depth = 0;
        std::string last;
        for (const std::string& call : renderer.calls) {
            std::string token;
            if (call == "SetBackgroundTime")
                token = "time";
            else if (call == "SetCamera")
                token = "camera";
            else if (call == "BeginFrame")
                token = "begin";
            else if (call == "DrawGrid")
                token = "grid";
            else if (call == "DrawSky")
                token = "sky";
            else if (call == "DrawBackground")
                token = "background";
            else if (call == "FlushDrawList")
                token = "F";
            else if (call == "BeginScene")
                token = "scene";
            else if (call == "AddToDrawList")
                token = "B";
            else if (call == "SetDepthTest")
                token = renderer.depthTests[depth++] ? "depth+" : "depth-";
            else if (call == "DrawViewportFrame")
                token = "frame";
            else if (call == "EndFrame")
                token = "end";
            else if (call == "DrawText3D")
                token = "text";
            else if (call == "SetLineColor")
                token = "line";
            else if (call.find('(') == std::string::npos && call.compare(0, 4, "Draw") != 0 &&
                     call.compare(0, 3, "Set") != 0 && call.compare(0, 2, "Is") != 0 &&
                     call != "GetGridSize" && call != "MeasureText3D")
                token = call;  // a scene object's name
            if (token.empty() || (token == last && (token == "B" || token == "line"))) continue;
            out += (out.empty() ? "" : " ") + token;
            last = token;
        }
        return out;
    }

    plat::Window window;
    RecordingRenderer renderer;
    RefPtr<Simulation> sim;
    PlacedCameraManager* cameras = nullptr;
};
