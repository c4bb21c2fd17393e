// SceneObject: what every object of a scene manager carries: its manager, id and two state bytes.
#pragma once

#include <cstdint>

#include "geometry/BoundingBox.h"
#include "geometry/RefCounted.h"
#include "geometry/Vector2.h"

class RefAPI;
class SceneManagerBase;

// A road, polygon, bitmap plane, point, line, axes, track, camera, text or sign. Its manager's list holds
// the one counted reference that keeps it alive. Enabled is its presence in the scene: a disabled object
// is skipped by every draw, update and extent pass but can still be found, edited and enabled again.
// Selected only picks the selection passes, the selected-only extents and the selection colour.
class SceneObject : public RefCounted {
public:
    SceneObject(SceneManagerBase& owner, int id_) : manager(&owner), id(id_) {}

    // Draws the object through the renderer; `time` is the display time, which only the objects that
    // move (scene cameras) read.
    virtual void Draw(RefAPI* renderer, double time) = 0;
    // Lays the object on the ground again after the terrain changed; most kinds have nothing to do.
    virtual void Update() {}
    // The object's extent box at `time` (a flat ground rectangle or a box in space); false when the
    // object adds nothing to the extents.
    virtual bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const;
    // Runs as a removal disables the object, before the list lets it go: the kinds whose removal
    // changes the ground (polygons, roads, tracks) update themselves here.
    virtual void OnRemoving() {}

    // The flat box at height 0 over a ground rectangle: centre ((min + max) / 2, 0), size (max - min, 0).
    // False, and the box left alone, for a rectangle that is a single point.
    static bool GroundRectBox(const Vector2& min, const Vector2& max, BoundingBox& box);

    SceneManagerBase* manager;  // the owning manager; never counted
    uint8_t enabled = 1;
    uint8_t selected = 0;
    int id;
};
