// HCameraAccess: how an export reaches a scene camera of the current simulation, inside the guard.
#pragma once

#include <type_traits>

#include "scene/HCameraManager.h"
#include "simulation/BodyAccess.h"

inline HCameraManager* CameraManagerOf(Simulation& s) {
    return dynamic_cast<HCameraManager*>(s.Scene().cameras.Get());
}

// Runs the operation on the camera manager; the neutral value without a simulation or a manager. The
// evaluation never reads the cameras, so a running one goes on.
template <class Result, class Operation>
Result WithCameraManager(Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        HCameraManager* cameras = CameraManagerOf(s);
        return cameras ? Result(operation(*cameras)) : neutral;
    });
}

// Runs the operation on the camera of the id, held by a temporary reference, with the display time of
// the simulation; the neutral value when there is no such camera.
template <class Result, class Operation>
Result WithCamera(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        HCameraManager* cameras = CameraManagerOf(s);
        RefPtr<HCamera> camera = cameras ? cameras->GetCamera(id) : nullptr;
        if (!camera) return neutral;
        if constexpr (std::is_invocable_v<Operation&, HCamera&, double>)
            return Result(operation(*camera, s.GetDisplayTime()));
        else
            return Result(operation(*camera));
    });
}

template <class Operation>
void WithCamera(int id, Operation operation) {
    WithCamera(id, 0, [&](HCamera& camera, double t) {
        if constexpr (std::is_invocable_v<Operation&, HCamera&, double>)
            operation(camera, t);
        else
            operation(camera);
        return 0;
    });
}
