// HCameraManager: the scene cameras, their shared symbol and the film camera at a time.
#pragma once

#include <string>

#include "geometry/MeshBase.h"
#include "scene/HCamera.h"
#include "scene/SceneCameraManagerBase.h"

// The symbol model "data\shaders\camera.zrm" beside the host program.
extern const wchar_t* const kCameraSymbolFile;

class HCameraManager final : public SceneManager<HCamera, SceneCameraManagerBase> {
public:
    // The symbol read from kCameraSymbolFile in the program's folder.
    explicit HCameraManager(Simulation* simulation);
    // The symbol read from the given model file. A missing or unusable model leaves the unit box; either
    // way the symbol is then sized to 0.8 x 0.35 x 0.5 m. Nothing is logged.
    HCameraManager(Simulation* simulation, const std::wstring& symbolFile);

    // A new camera at (x, y, 2) looking along +x; null after a failure, with
    // "... HCameraManager::AddCamera failed" in the log.
    HCamera* AddCamera(double x, double y) { return AddObject(L"AddCamera", x, y); }
    HCamera* GetCamera(int id) const { return Find(id); }

    // Of the enabled cameras in the film, the one with the latest start at or before t, else the one with
    // the earliest start after it (the first in the list of equal starts); null when none is in the film.
    HCamera* GetFilmCamera(double t) const override;
    Matrix4 GetCameraMatrix(const SceneObject& camera, double t) const override;

    const MeshBase& Symbol() const { return symbol; }

private:
    MeshBase symbol;
};
