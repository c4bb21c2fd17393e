// HCameraManager: the camera symbol loaded once, and the film camera.
#include "scene/HCameraManager.h"

#include "platform/Files.h"

// Loads the symbol mesh once for all cameras of the manager and answers which camera the film
// shows at a time. Cameras reach the mesh through their manager, and GetCameraMatrix hands their
// pose to callers that know them only as scene objects.
const wchar_t* const kCameraSymbolFile = L"data\\shaders\\camera.zrm";

namespace {

const Vector3 kCameraSymbolSize(0.8, 0.35, 0.5);  // m: length, width, height

}  // namespace

HCameraManager::HCameraManager(Simulation* simulation)
    : HCameraManager(simulation, plat::ProgramDirectory() + kCameraSymbolFile) {}

HCameraManager::HCameraManager(Simulation* simulation, const std::wstring& symbolFile)
    : SceneManager(simulation, L"HCameraManager") {
    try {
        symbol.SetSurface(symbolFile.c_str(), MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr);
        symbol.SetSize(kCameraSymbolSize);
    } catch (...) {
        // A camera without its model still stands in the scene as the sized unit box.
    }
}

// One pass keeps two candidates. With starts at 0, 5 and 9 s, a time of 6 gives the camera of 5 s;
// with starts at 5 and 9 s only, a time of 2 finds none started and gives the one of 5 s.
HCamera* HCameraManager::GetFilmCamera(double t) const {
    const HCamera* latestStarted = nullptr;
    const HCamera* earliestToCome = nullptr;
    for (const RefPtr<SceneObject>& object : Objects()) {
        const HCamera* camera = static_cast<const HCamera*>(object.Get());
        if (!camera || !camera->enabled || !camera->film) continue;
        if (camera->startTime <= t) {
            // The strict comparison lets the first of several equal starts in the list win.
            if (!latestStarted || camera->startTime > latestStarted->startTime) latestStarted = camera;
        } else if (!earliestToCome || camera->startTime < earliestToCome->startTime) {
            earliestToCome = camera;
        }
    }
    return const_cast<HCamera*>(latestStarted ? latestStarted : earliestToCome);
}

Matrix4 HCameraManager::GetCameraMatrix(const SceneObject& camera, double t) const {
    // The cast is unchecked: the object passed in must be an HCamera.
    return static_cast<const HCamera&>(camera).GetMatrix(t, false);
}
