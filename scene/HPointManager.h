// HPointManager: the points of the scene.
#pragma once

#include "scene/HPoint.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagers.h"

// Holds the scene's HPoint objects through the SceneManager template: both wrappers forward to its
// AddObject and Find, and kSlot names the SceneManagers member for this manager.
class HPointManager : public SceneManager<HPoint> {
public:
    using Object = HPoint;
    static constexpr RefPtr<SceneManagerBase> SceneManagers::*kSlot = &SceneManagers::points;

    explicit HPointManager(Simulation* simulation) : SceneManager(simulation, L"HPointManager") {}

    HPoint* AddPoint(const Vector2& position) { return AddObject(L"AddPoint", position); }
    HPoint* GetPoint(int id) const { return Find(id); }
};
