// HAxesManager: the measuring crosses of the scene.
#pragma once

#include "scene/HAxes.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagers.h"

// Gives the SceneManager template a typed face for HAxes: AddAxes hands its own name and the two
// points to AddObject, GetAxes looks an id up, and kSlot points at the scene's axes member.
class HAxesManager : public SceneManager<HAxes> {
public:
    using Object = HAxes;
    static constexpr RefPtr<SceneManagerBase> SceneManagers::*kSlot = &SceneManagers::axes;

    explicit HAxesManager(Simulation* simulation) : SceneManager(simulation, L"HAxesManager") {}

    HAxes* AddAxes(const Vector2& origin, const Vector2& direction) {
        return AddObject(L"AddAxes", origin, direction);
    }
    HAxes* GetAxes(int id) const { return Find(id); }
};
