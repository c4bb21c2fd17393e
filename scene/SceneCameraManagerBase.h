// SceneCameraManagerBase: the scene-camera manager's own passes as the views reach them.
#pragma once

#include "geometry/Matrix4.h"
#include "scene/SceneManager.h"

// The views follow a scene camera and show the selected one in an inset; they find the camera and its
// placement through these operations. The camera manager's passes take the display time; none of them
// draws while playing.
class SceneCameraManagerBase : public SceneManagerBase {
public:
    SceneCameraManagerBase(Simulation* owner, const wchar_t* className)
        : SceneManagerBase(owner, className, PlayingRules{true, true}) {}

    // The camera that films at time t (the film camera), or null.
    virtual SceneObject* GetFilmCamera(double t) const = 0;
    // The matrix that places the camera at time t: its eye at the origin, looking along x with z up.
    virtual Matrix4 GetCameraMatrix(const SceneObject& camera, double t) const = 0;
};
