// HLineManager: the measuring lines of the scene.
#pragma once

#include "scene/HLine.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagers.h"

// Holds the scene's HLine objects through the SceneManager template: both wrappers forward to its
// AddObject and Find, and kSlot names the SceneManagers member that belongs to this manager.
class HLineManager : public SceneManager<HLine> {
public:
    using Object = HLine;
    static constexpr RefPtr<SceneManagerBase> SceneManagers::*kSlot = &SceneManagers::lines;

    explicit HLineManager(Simulation* simulation) : SceneManager(simulation, L"HLineManager") {}

    HLine* AddLine(const Vector2& p0, const Vector2& p1) { return AddObject(L"AddLine", p0, p1); }
    HLine* GetLine(int id) const { return Find(id); }
};
