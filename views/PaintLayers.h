// PaintLayers: the layers that the top view and the 3D view paint alike.
#pragma once

#include "platform/Dc.h"

class RefAPI;
class SceneManagerBase;
class Simulation;
namespace plat {
class Window;
}

// The unset time of the drawing operations (a snapshot bound, the extras' time).
constexpr double kPaintTimeUnset = -1.7e308;

// GDI text at (20, 20) in the window's own context with the stock GUI font and a transparent
// background; with `grey` the client area is filled with the stock grey brush first.
void DrawWindowNote(plat::Window& window, const wchar_t* text, plat::Color color, bool grey);

// A manager's pass through the renderer; nothing for a manager the scene does not have.
void DrawManager(SceneManagerBase* manager, RefAPI& r, double time = 0);
void DrawManagerSelected(SceneManagerBase* manager, RefAPI& r, double time = 0);
// The terrain's ground groups; nothing for a simulation without a terrain.
void DrawTerrain(const Simulation& sim, RefAPI& r);

// What a paint that is not playing shows of the evaluation (unless refresh-stop is set): the bodies
// again at the last computed time while it is unfinished, else the layers the theme's IPType asks for.
void DrawEvaluationBodies(RefAPI& r, const Simulation& sim, double displayTime);
