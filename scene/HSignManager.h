// HSignManager: the traffic signs of the scene.
#pragma once

#include "scene/HSignEntry.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagers.h"

class HSignManager : public SceneManager<HSignEntry> {
public:
    using Object = HSignEntry;
    static constexpr RefPtr<SceneManagerBase> SceneManagers::*kSlot = &SceneManagers::signs;

    explicit HSignManager(Simulation* simulation) : SceneManager(simulation, L"HSignManager") {}

    HSignEntry* AddSign(const Vector2& position, const wchar_t* imageName) {
        return AddObject(L"AddSign", position, imageName);
    }
    // The sign of the id, or null.
    HSign* GetSign(int id) const {
        HSignEntry* entry = Find(id);
        return entry ? &entry->Sign() : nullptr;
    }
};
