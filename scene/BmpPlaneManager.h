// BmpPlaneManager: the bitmap planes of a simulation.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "scene/BmpPlane.h"
#include "scene/SceneManager.h"

// Planes have no DrawAll: their images are drawn through the terrain; the selection pass draws the
// outlines and draws nothing while playing.
class BmpPlaneManager : public SceneManager<BmpPlane> {
public:
    explicit BmpPlaneManager(Simulation* simulation);
    // The simulation's bitmap-plane manager; null without a simulation or while its slot is empty.
    static BmpPlaneManager* Of(const Simulation* simulation);

    // Null, with the log line "... BmpPlaneManager::AddBmpPlane failed", when it cannot be made.
    BmpPlane* AddBmpPlane(const Vector2& position, double widthPx, double heightPx, const wchar_t* imageFile);
    BmpPlane* GetBmpPlane(int id) const { return Find(id); }
    BmpPlane* PlaneAt(int index) const { return static_cast<BmpPlane*>(Objects()[index].Get()); }

    // The four ground corners of BmpPlane::GetOutline.
    mutable Array<Vector2> outline;
};
