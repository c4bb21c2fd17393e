// ViewCamera: the camera of one view window: its matrices, pick rays, navigation about the ground plane
// z = 0 and the screen-space hit tests.
#pragma once

#include <optional>

#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/RefCounted.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Viewport.h"

class MeshBase;

// World points map to window pixels through view * projection * viewport matrix (rows counted from the
// top). The top-view camera looks straight down and flattens the world onto z = 0, so heights change
// neither where nor how large anything is shown. Copies are plain values: the views copy cameras freely.
class ViewCamera : public RefCounted {
public:
    static constexpr int kMode3D = 0;
    static constexpr int kModeTopView = 1;
    // Orbiting never lifts or lowers the eye beyond this elevation seen from the target (81 degrees).
    static constexpr double kMaxElevation = 1.413716694115407;

    int mode;
    Viewport viewport;  // window rectangle in pixels and depth range
    Vector3 eye;        // metres
    Vector3 target;     // the point looked at, and the pivot of orbiting and zooming
    Vector3 up;         // neither unit nor orthogonal to the view direction in general
    double fov;         // vertical field of view, radians
    // The state at the end of the last navigation step, from which snapped orbiting continues.
    Vector3 savedEye;
    Vector3 savedUp;

    // A 1 x 1 pixel viewport with depth 0.1 to 1000, a 60 degree field of view, then Reset.
    explicit ViewCamera(int mode);

    // Width and height become at least 1 pixel; fov in radians.
    virtual void SetViewport(const Viewport& viewport, double fov);
    // Moves the target horizontally onto the body's origin at the latest state; with keepEye clear the
    // eye moves along. Then the eye is drawn horizontally towards the target when it is farther than
    // maxDistance. A null body only refreshes the saved state.
    virtual void FollowBody(const MeshBase* body, bool keepEye, double maxDistance);
    // In top view the eye is put straight above the target and up is laid into the ground plane; the
    // saved state takes eye and up as passed.
    virtual void SetEyeTargetUp(const Vector3& eye, const Vector3& target, const Vector3& up);
    // Looks at the origin: from (0, 0, 15) with up +y in top view, from (-5, -5, 5) with up +z in 3D.
    virtual void Reset();
    virtual Matrix4 GetViewMatrix() const;
    virtual Matrix4 GetProjection() const;
    // Normalised device coordinates to window pixels, rows growing downwards.
    virtual Matrix4 GetViewportMatrix() const;
    // The unit direction, from the eye, of the pick ray through the window pixel (x, y); the same
    // perspective ray in both modes, so in top view it meets z = 0 at the point shown under the pixel.
    virtual Vector3 ScreenToRay(double x, double y) const;

    // Pans so that the ground point under (x, y) comes under (x + dx, y + dy); eye.z never changes. With
    // keepTarget set only the eye moves.
    virtual void Move(double x, double y, double dx, double dy, bool keepTarget);
    // A drag across the whole window turns by 10 radians. 3D: orbits the eye about the target, the
    // elevation kept within kMaxElevation. Top view: turns the map, about the cursor's ground point when
    // aroundCursor is set. snapAngle > 0 snaps heading (and elevation) to its multiples.
    virtual void Rotate(double x, double y, double dx, double dy, bool aroundCursor, double snapAngle);
    // Changes the eye distance by delta metres (positive moves away); with aroundCursor set the ground
    // point under (x, y) stays under it.
    virtual void Zoom(double x, double y, double delta, bool aroundCursor);
    // Zooms so that the window rectangle (pixels) fills the view.
    virtual void ZoomWindow(double x, double y, double width, double height);
    // Multiplies the eye distance by the factor.
    virtual void Scale(double factor);
    // Keeps the view direction and moves the eye so that the whole box is in view.
    virtual void ZoomExtents(const BoundingBox& box);
    // True when the world point lies in front of the camera and projects within 3 pixels of (x, y).
    virtual bool IsNearScreenPoint(double x, double y, const Vector3& point) const;
    // True when some visible part of the polyline (closed: with the segment back to the start) lies in
    // the window rectangle, edges included. A null array gives false.
    virtual bool PolylineInRect3D(double x, double y, double width, double height, const Vector3* points,
                                  int count, bool closed) const;
    // As PolylineInRect3D for ground points at z = 0.
    virtual bool PolylineInRect2D(double x, double y, double width, double height, const Vector2* points,
                                  int count, bool closed) const;

    // view * projection * viewport matrix: world points to homogeneous window points.
    Matrix4 GetWindowTransform() const;

private:
    // Where the pick ray of (x, y) meets z = 0, but at most 0.1 x viewport depth from the eye; nothing
    // when the ray does not meet the plane.
    std::optional<Vector3> GroundPoint(double x, double y) const;
    // Puts the eye at distance r (at least 1) from the target along its current direction.
    void SetEyeDistance(double r);
    // In top view the eye stands straight above the target.
    void KeepEyeAboveTarget();
    void SaveState();
    void ResetIfNotFinite();
    void RotateTopView(double x, double y, double angle, bool aroundCursor, double snapAngle);
    void Orbit(double heading, double elevation, double snapAngle);
    // Raises the eye by the angle (negative lowers it) without carrying it beyond kMaxElevation.
    void RaiseEye(double angle);
};
