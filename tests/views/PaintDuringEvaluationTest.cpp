// Paints that the host pumps while the worker evaluates: they draw only keys already computed, and their
// reads of the keys and the contacts are free of data races (this suite also runs under ThreadSanitizer).
#include <cmath>

#include "platform/Timer.h"
#include "tests/views/PaintScenes.h"

namespace {

constexpr double kSpeed = 10;  // m/s along x, from x = 0
// The recording renderer is told a view that shrinks the scene into its view volume, so no body is culled.
constexpr double kShrink = 1e-5;

void PaintHandler(NxWindow* window, void*) {
    g_wnd3D.OnPaint(window, 0, 0, false, nullptr, 0, 0, 0, 0, false);
}

using PaintDuringEvaluation = PaintTest;

TEST_F(PaintDuringEvaluation, DrawsOnlyComputedKeys) {
    // Boxes high above the ground fall all through the run, so no step is a cheap one of bodies at rest.
    Body& box = AddBox(Vector3(0, 0, 5000));
    box.SetInitialLinearVelocity(Vector3(kSpeed, 0, 0));
    box.linearVelocity = Vector3(kSpeed, 0, 0);
    for (int k = 1; k < 12; ++k)
        AddBox(Vector3(0, 10.0 * k, 5000)).SetInitialLinearVelocity(Vector3(kSpeed, 0, 0));
    // Long enough for several paints (they come at least a second apart); the test stops it after two.
    sim->SetIntegrationStep(0.002);
    sim->SetMaxTime(300);
    renderer.SetViewProjection(Matrix4::Scale(kShrink, kShrink, kShrink) * Matrix4::Translation(0, 0, 0.5),
                               Matrix4());
    window.SetPaintHandler(PaintHandler, nullptr);
    SetRefreshWindows(window.Handle(), nullptr);
    LastPaintTime = 0;
    const double step = sim->GetIntegrationStep();
    sim->EvalAsynchronous(RefreshWindows, 0, nullptr, -1);
    int paints = 0, drawn = 0;
    const uint32_t start = plat::TimeGetTime();
    int paintsWhileRunning = 0;
    while (plat::TimeGetTime() - start < 60000 && paintsWhileRunning < 2) {
        const bool running = sim->GetTime() < sim->GetMaxTime();
        if (!window.WaitForPaint(50)) {
            if (running) continue;
            break;
        }
        paintsWhileRunning += running;
        renderer.viewUpdates.clear();
        paints += window.Pump();
        // Keys once recorded never change; read after the paint, this bounds every key the paint saw.
        const int computed = sim->GetKey();
        for (const RecordingRenderer::ViewUpdate& update : renderer.viewUpdates) {
            const double x = update.view[12] / kShrink;
            bool atAKey = false;
            for (int k = computed; k >= 0 && !atAKey; --k)
                atAKey = std::fabs(box.GetState(k * step).position.x - x) < 1e-6;
            EXPECT_TRUE(atAKey) << "the body is drawn at the state of a computed key, x = " << x;
            ++drawn;
        }
    }
    sim->StopEval();
    SetRefreshWindows(nullptr, nullptr);
    EXPECT_EQ(paintsWhileRunning, 2) << "paints while the worker computes; the run reached " << sim->GetTime()
                                     << " s";
    EXPECT_EQ(paints, paintsWhileRunning);
    EXPECT_GT(drawn, 0);
}

}  // namespace
