// MarkDrawing: what the drawing of points, lines, axes, texts and signs shares.
#pragma once

#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "scene/SceneManager.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

// The playing flag of the object's simulation; false without one.
inline bool IsPlayingScene(const SceneObject& mark) {
    const Simulation* simulation = mark.manager ? mark.manager->GetSimulation() : nullptr;
    return simulation && simulation->IsPlaying();
}

// The selection colour for a selected mark while the host does not play, else the given colour.
inline Vector4 MarkColor(const SceneObject& mark, bool playing, const Vector4& normal) {
    return mark.selected && !playing ? g_theme.GetSelectionColor() : normal;
}

// The point as drawn: at height 0 while the theme lays helpers on the plane and the host does not play.
inline Vector3 DrawnPoint(Vector3 p, bool playing) {
    if (g_theme.GetHelpersToPlane() && !playing) p.z = 0;
    return p;
}
