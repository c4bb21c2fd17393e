// SceneManagers: the simulation's ten scene managers and its terrain.
#pragma once

#include "geometry/RefPtr.h"
#include "scene/SceneCameraManagerBase.h"
#include "scene/SceneManager.h"

class TerrainSurface;

// A counted slot for an object whose class need not be complete where the slot is held and released:
// the reference is held through the common base, the typed pointer beside it.
template <class Kind>
class CountedSlot {
public:
    // Where Made is complete (it derives from Kind and from RefCounted).
    template <class Made>
    void Set(Made* made) {
        owner = made;
        kind = made;
    }
    Kind* Get() const { return kind; }
    explicit operator bool() const { return kind != nullptr; }

private:
    RefPtr<RefCounted> owner;
    Kind* kind = nullptr;
};

// The managers in their fixed order, then the terrain; the Simulation builds each with itself as the
// only argument and holds it for its whole life. A slot stays null until its kind exists, and every pass
// skips a null slot.
struct SceneManagers {
    RefPtr<SceneManagerBase> roads;
    RefPtr<SceneManagerBase> polys;
    RefPtr<SceneManagerBase> bmpPlanes;
    RefPtr<SceneManagerBase> points;
    RefPtr<SceneManagerBase> lines;
    RefPtr<SceneManagerBase> axes;
    RefPtr<SceneManagerBase> tracks;
    RefPtr<SceneCameraManagerBase> cameras;
    RefPtr<SceneManagerBase> texts;
    RefPtr<SceneManagerBase> signs;
    CountedSlot<TerrainSurface> terrain;

    // Calls f(manager) for each of the ten slots in order, null ones included.
    template <class F>
    void ForEach(F f) const {
        f(roads.Get()), f(polys.Get()), f(bmpPlanes.Get()), f(points.Get()), f(lines.Get());
        f(axes.Get()), f(tracks.Get()), f(cameras.Get()), f(texts.Get()), f(signs.Get());
    }
};
