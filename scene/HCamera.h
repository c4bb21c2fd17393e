// HCamera: a camera placed in the scene: fixed and watching a body, riding on a body, or free.
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"
#include "scene/SceneObject.h"
#include "views/Picking.h"

class Body;
class MeshBase;
class ViewCamera;

// Camera frame: x along the view direction, y to the left, z up, the origin at the camera's eye.
// Position and direction are stored in the frame F of the trace body (the identity for a type-0 camera
// or without a usable trace body, one that the simulation holds and that is not disabled).
class HCamera : public SceneObject, public PickableObject {
public:
    // The camera at (x, y, 2) looking along +x, bound to no body.
    HCamera(SceneManagerBase& manager, int id, double x, double y);

    // The symbol at `time`, and its selection box over it when the camera is selected.
    void Draw(RefAPI* renderer, double time) override;
    // selected false: the symbol's parts queued unless its box lies outside the view; true: the box in
    // the selection colour.
    void Draw(RefAPI* renderer, double time, bool selected);
    // The axis-aligned box around the symbol placed at `time`; false without a symbol box.
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    // With bodyFrame set the frame F at time t; otherwise the pose: camera coordinates to world.
    Matrix4 GetMatrix(double t, bool bodyFrame) const;
    // The world eye point and view direction at time t.
    Vector3 GetEye(double t) const;
    Vector3 GetViewDirection(double t) const;

    // 1 on the rim of the symbol, 0 on its middle, -1 when the pick ray of the window point misses it.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera, double t) const;
    // The views' pick: the hit test above with the camera where it stands at the pick's display time.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions& options) const override {
        return HitTest(renderer, x, y, camera, options.time);
    }
    // A scene camera has no overlap test: a drag rectangle never takes it.
    bool TestOverlap(RefAPI*, double, double, double, double, const ViewCamera&) const override {
        return false;
    }

    // The stored position becomes the world point taken into the frame F at time t.
    void SetWorldPosition(const Vector3& world, double t);
    // Re-binds the camera, or changes its type, keeping its world eye point and view direction at time t.
    void SetTraceBody(int bodyId, double t);
    void SetType(int type, double t);
    int GetTraceBody() const { return traceBodyId; }
    int GetType() const { return type; }

    // Of the stored direction: yaw = atan2(d.y, d.x), pitch = atan2(d.z, |d.xy|).
    void GetAngle(double* yaw, double* pitch) const;
    // direction := (cos yaw cos pitch, sin yaw cos pitch, sin pitch), both angles first snapped to the
    // theme's snap angle when asked.
    void SetAngle(double yaw, double pitch, bool snap);
    // Everything stored as given: position in the frame F, no conversion.
    void SetParams(double startTime, const Vector3& position, double yaw, double pitch, int type);

    uint8_t film = 0;             // 1: the camera takes part in the film
    Vector3 position;             // m, in the frame F
    Vector3 direction{1, 0, 0};   // unit, in the frame F
    double startTime = 0;         // s: when the camera takes over in the film

private:
    // The trace body when the simulation holds it and it is not disabled; else null.
    const Body* UsableTraceBody() const;
    const MeshBase* Symbol() const;
    // Stores the world eye point and view direction in the frame F at time t.
    void PlaceInFrame(const Vector3& eye, const Vector3& view, double t);

    int traceBodyId = -1;
    int type = 0;  // 0: stands in the world and watches the trace body; other: rides with it
};
