// BmpPlaneManager: adding bitmap planes.
#include "scene/BmpPlaneManager.h"

BmpPlaneManager::BmpPlaneManager(Simulation* simulation)
    : SceneManager(simulation, L"BmpPlaneManager", PlayingRules{false, true}) {
    outline.Reserve(4);
}

BmpPlane* BmpPlaneManager::AddBmpPlane(const Vector2& position, double widthPx, double heightPx,
                                       const wchar_t* imageFile) {
    return AddObject(L"AddBmpPlane", position, widthPx, heightPx, imageFile);
}
