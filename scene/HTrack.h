// HTrack: a track over the ground that a car follows: control points, the sampled curve laid on the
// ground, the body that follows it and the steering limits of the follower.
#pragma once

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/HTrackLock.h"
#include "scene/SceneObject.h"
#include "views/Picking.h"

class ViewCamera;

// What the follower of a track steers by: limits of its steering and how far ahead it looks.
struct TrackParams {
    double maxSteer = 0.43633231299858244;      // rad (25 degrees)
    double maxSteerRate = 0.6981317007977318;   // rad/s (40 degrees per second)
    double lookAheadTime = 0.5;                 // s
    double lateralOffset = 0.0;                 // m, along the follower's y axis (left)
};

// Handles: 0 the whole track, k (1 ... count) control point k - 1. Every change of the control points,
// of the followed body and of the parameters takes the manager's lock exclusively, so that the
// evaluation worker reading follow points never sees a track half changed; the host's reads need no
// lock, since only the host's thread changes a track.
class HTrack : public SceneObject, public PickableObject {
public:
    // The most control points: a host's index beyond it would ask for gigabytes of points and curve.
    static constexpr int kMaxPoints = 10000;

    // Copies the given points (null: none) and builds the curve. `lock` is the manager's.
    HTrack(SceneManagerBase& manager, int id, const Array<Vector3>* points, HTrackLock& lock);

    // Rebuilds the curve from the control points and lays both on the ground, enabled or not.
    void Update() override;
    void OnRemoving() override { Update(); }
    void Draw(RefAPI* renderer, double time) override;
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    const Array<Vector3>& ControlPoints() const { return controlPoints; }
    // Line pairs: vertex 2k and 2k + 1 form segment k.
    const Array<Vector3>& Curve() const { return curve; }

    // The follow point for a follower placed by `frame` (body frame to world, row vectors), in the body
    // frame shifted by the lateral offset: the curve's crossing of the look-ahead circle most nearly
    // straight ahead, else the nearest pair midpoint. False for a track without curve.
    bool FindFollowPoint(const Matrix4& frame, Vector3* point) const;
    // The radius of the look-ahead circle: the follower's speed one step back times the look-ahead time,
    // and 1 m when that is not above 1 m (also for a follower that is not in the scene).
    double LookAheadRadius() const;

    // Min and max of x and y over the control points; both (0, 0) without points.
    void GetExtents(Vector2* min, Vector2* max) const;

    // Handle 0 or k: x and y of control point max(handle - 1, 0). False, nothing written, for a handle
    // the track does not have.
    bool GetHandlePosition(int handle, double* x, double* y) const;
    // Handle k moves control point k - 1 to (x, y, 0) (with snap, turned about the previous point, or
    // about the last for the first point, to the theme's snap angle); handle 0 moves the whole track so
    // that its first point lands at (x, y, 0). False, and nothing changed, for a handle the track does
    // not have or a point that is not finite.
    bool SetHandlePosition(int handle, double x, double y, bool snap);
    // Control point index (from 0); false out of range.
    bool GetPoint(int index, double* x, double* y) const;
    // Sets x and y of control point index, growing the points with zeros up to it (z kept). False, and
    // nothing changed, for a negative index, an index of kMaxPoints or more, or a point that is not finite.
    bool SetPoint(int index, double x, double y);
    // For 1 <= index <= count inserts (x, y, 0) after control point index - 1 and returns its handle
    // index + 1; -1, and nothing changed, otherwise or for a point that is not finite.
    int InsertPoint(int index, const Vector2& point);
    // For 1 <= index <= count removes control point index - 1; false otherwise.
    bool RemovePoint(int index);

    // The handle under the window point of the view: a control point (the last first), 0 on the curve,
    // -1 for nothing.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the index where a point would be inserted when the pick asks for it, else the hit
    // test above.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions& options) const override {
        return options.insert ? GetInsertIndex(x, y, camera) : HitTest(renderer, x, y, camera);
    }
    // True when a curve pair crosses or lies in the window rectangle.
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;
    // Index + 1 of the control point nearest in the plan to the ground point under the window point (the
    // first of equally near ones); -1 without points or without a ground point.
    int GetInsertIndex(double x, double y, const ViewCamera& camera) const;

    int GetTraceBody() const { return traceBodyId; }
    void SetTraceBody(int bodyId);
    // As stored: the host may set any values; the follower limits what it reads (HTrackManager).
    const TrackParams& GetParams() const { return params; }
    void SetParams(const TrackParams& values);

private:
    // The curve rebuilt and both laid on the ground; the caller holds the lock.
    void Rebuild();
    // Gives the curve and the control points their heights over the simulation's ground.
    void LayOnGround();

    HTrackLock& lock;
    Array<Vector3> controlPoints;
    Array<Vector3> curve;
    int traceBodyId = -1;
    TrackParams params;
};
