// Picking: what a scene object answers to the views' picks, and the ground point under a pixel.
#pragma once

#include <optional>

#include "geometry/Vector3.h"

class RefAPI;
class ViewCamera;

// What some picks pass besides the pixel and the camera.
struct PickOptions {
    bool insert = false;  // a track: the index where a point would be inserted, not the hit
    bool caret = false;   // a text: place the editor's caret at the pixel
    double time = 0;      // the display time: a scene camera stands where it is then, s
};

// A scene object kind that the views can pick derives from this beside SceneObject; the window
// operations find the object by id in its manager and ask it through these operations. An object that
// does not derive from it is never hit (-1) and never overlaps (false). A pick only reads the object.
class PickableObject {
public:
    // The kind's hit code at the window pixel, -1 for a miss.
    virtual int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                        const PickOptions& options) const = 0;
    // Whether the object shows in the window rectangle (x, y, w, h), pixels.
    virtual bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                             const ViewCamera& camera) const = 0;

protected:
    ~PickableObject() = default;
};

// Where the pick ray of the camera's pixel meets the plane z = height: ahead of the eye and not
// parallel to the plane; nothing otherwise.
std::optional<Vector3> PointOnPlane(const ViewCamera& camera, double x, double y, double height);
