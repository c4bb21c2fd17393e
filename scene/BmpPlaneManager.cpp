// BmpPlaneManager: adding bitmap planes.
#include "scene/BmpPlaneManager.h"

#include "simulation/Simulation.h"

// Finds the manager of a simulation's bitmap planes through its scene slot and adds planes to it,
// the work of making each one being left to AddObject.
BmpPlaneManager* BmpPlaneManager::Of(const Simulation* simulation) {
    return simulation ? static_cast<BmpPlaneManager*>(simulation->Scene().bmpPlanes.Get()) : nullptr;
}

BmpPlaneManager::BmpPlaneManager(Simulation* simulation)
    : SceneManager(simulation, L"BmpPlaneManager", PlayingRules{false, true}) {
    // Room for the four corners that GetOutline appends.
    outline.Reserve(4);
}

BmpPlane* BmpPlaneManager::AddBmpPlane(const Vector2& position, double widthPx, double heightPx,
                                       const wchar_t* imageFile) {
    return AddObject(L"AddBmpPlane", position, widthPx, heightPx, imageFile);
}
