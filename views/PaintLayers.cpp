// PaintLayers: the shared layers of the two views' paints.
#include "views/PaintLayers.h"

#include <mutex>
#include <new>
#include <shared_mutex>

#include "platform/Window.h"
#include "refapi.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Holds drawing steps for the views: a text note put straight on a window, null-tolerant calls to
// the scene managers and the terrain, and the bodies as they stand during or after an evaluation.
// The manager, terrain and body layers draw through the RefAPI they are given, with line colours
// and layer choices taken from the theme.
constexpr int kNoteX = 20, kNoteY = 20;

// The bodies of each contact that transferred an impulse, at the contact time + the theme's offset,
// from a copy taken under the contact lock (the worker may insert meanwhile).
void DrawBodiesAtContacts(RefAPI& r, const Simulation& sim) {
    struct AtContact {
        RefPtr<Body> a, b;
        double time;
    };
    Array<AtContact> copies;
    {
        // The lock covers only the copying. Drawing runs after it is released, and the RefPtr
        // copies keep the bodies alive until then.
        std::shared_lock lock(sim.Contacts().Lock());
        const Array<EEScontact>& detected = sim.Contacts().Detected();
        // Room for all contacts is reserved up front, though those with a zero impulse are skipped
        // below.
        if (!copies.Reserve(detected.Count())) throw std::bad_alloc();
        for (const EEScontact& c : detected)
            if (!(c.stickImpulse == Vector3())) copies.Append({c.bodyA, c.bodyB, c.time});
    }
    const double offset = g_theme.GetContactOffset();
    for (const AtContact& c : copies) {
        r.SetLineColor(g_theme.GetForegroundColor());
        for (const RefPtr<Body>& body : {c.a, c.b})
            if (body && !body->IsDisabled()) body->Draw(&r, c.time + offset, 0);
        r.FlushDrawList();
    }
}

}  // namespace

void DrawWindowNote(plat::Window& window, const wchar_t* text, plat::Color color, bool grey) {
    std::unique_ptr<plat::Dc> dc = plat::Dc::ForWindow(window);
    if (grey)
        dc->FillRect({0, 0, window.ClientWidth(), window.ClientHeight()},
                     plat::Brush::Solid(plat::Rgb(128, 128, 128)));
    dc->SetBackgroundMode(plat::BackgroundMode::Transparent);
    dc->SetTextColor(color);
    dc->TextOut(kNoteX, kNoteY, text);
}

void DrawManager(SceneManagerBase* manager, RefAPI& r, double time) {
    if (manager) manager->DrawAll(&r, time);
}

void DrawManagerSelected(SceneManagerBase* manager, RefAPI& r, double time) {
    if (manager) manager->DrawSelected(&r, time);
}

void DrawTerrain(const Simulation& sim, RefAPI& r) {
    if (TerrainSurface* terrain = sim.Scene().terrain.Get()) terrain->Draw(&r);
}

void DrawEvaluationBodies(RefAPI& r, const Simulation& sim, double displayTime) {
    if (sim.GetRefreshStop()) return;
    // While the evaluation is short of its end, the bodies are drawn one step behind it: at 2.00 s
    // with a step of 0.01 s they show 1.99 s. The theme's layers below appear only once the end is
    // reached.
    if (sim.GetTime() < sim.GetMaxTime()) {
        r.SetLineColor(g_theme.GetForegroundColor());
        sim.DrawBodies(&r, sim.GetTime() - sim.GetIntegrationStep(), 0);
        r.FlushDrawList();
        return;
    }
    // The value is a set of bits, so layers combine: 5 draws the bodies at contacts and the
    // snapshots but not the keys, and 0 draws none of them.
    const int ipType = g_theme.GetIPType();
    if (ipType & 1) DrawBodiesAtContacts(r, sim);
    if (ipType & 2) sim.DrawBodiesAtKeys(&r);
    if (ipType & 4) sim.DrawSnapshots(&r, kPaintTimeUnset, kPaintTimeUnset, displayTime, true);
}
