// HTextManager: the texts of the scene.
#pragma once

#include "scene/HText.h"
#include "scene/SceneManager.h"
#include "scene/SceneManagers.h"

class HTextManager : public SceneManager<HText> {
public:
    using Object = HText;
    static constexpr RefPtr<SceneManagerBase> SceneManagers::*kSlot = &SceneManagers::texts;

    explicit HTextManager(Simulation* simulation) : SceneManager(simulation, L"HTextManager") {}
    // The text editor lets go of a text of this manager: the texts outlive no simulation in it.
    ~HTextManager() override;

    HText* AddText(const Vector2& position, double angle, double height, const wchar_t* face, bool bold,
                   bool italic, const Vector4& color) {
        return AddObject(L"AddText", position, angle, height, face, bold, italic, color);
    }
    HText* GetText(int id) const { return Find(id); }
};
