// Reference geometry for the camera tests: a pinhole model written from first principles, ground hits
// and a table of cameras.
#pragma once

#include <cmath>
#include <ostream>
#include <string>

#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"

namespace camtest {

// A camera in a window, described by its placement.
struct CameraCase {
    std::string name;
    int mode;
    Vector3 eye, target, up;
    double width, height;   // window size in pixels
    double x0 = 0, y0 = 0;  // window origin
};
inline std::ostream& operator<<(std::ostream& out, const CameraCase& c) {
    return out << c.name;
}

inline ViewCamera MakeCamera(const CameraCase& c) {
    ViewCamera camera(c.mode);
    camera.SetViewport(Viewport(c.x0, c.y0, c.width, c.height, 0.001, 10000), kPi / 3);
    camera.SetEyeTargetUp(c.eye, c.target, c.up);
    return camera;
}

// Cameras as the views use them, all looking down at the ground near the origin.
inline const CameraCase kCameras[] = {
    {"default3D", 0, {-5, -5, 5}, {0, 0, 0}, {0, 0, 1}, 640, 480},
    {"steep3D", 0, {2, -20, 30}, {1, 3, 0}, {0, 0, 1}, 800, 600},
    {"tallWindow3D", 0, {10, 4, 6}, {0, 0, 0}, {0, 0, 1}, 300, 700},
    {"skewUpOffsetWindow3D", 0, {-8, 3, 4}, {1, -1, 0.5}, {0.3, -0.2, 2.5}, 500, 500, 40, 25},
    {"top", 1, {0, 0, 15}, {0, 0, 0}, {0, 1, 0}, 640, 480},
    {"turnedTop", 1, {7, -3, 40}, {7, -3, 0}, {1, 1, 0}, 1024, 256},
    {"turnedTopOffsetWindow", 1, {-2, 5, 8}, {-2, 5, 0}, {-1, 0.2, 0}, 333, 517, 12, 30},
};

inline bool IsTopView(const ViewCamera& c) {
    return c.mode == ViewCamera::kModeTopView;
}

// Where an ideal pinhole camera at the eye, looking at the target with the given vertical field of view,
// shows the point: screen right is forward x up, screen down is forward x right. The top view shows
// every point at its place on the ground.
struct Pixel {
    double x, y;
    double depth;  // distance in front of the eye along the view direction; negative behind it
};
inline Pixel PinholePixel(const ViewCamera& c, Vector3 p) {
    if (IsTopView(c)) p.z = 0;
    Vector3 forward = Vector3::Normalized(c.target - c.eye);
    Vector3 right = Vector3::Normalized(Vector3::Cross(forward, c.up));
    Vector3 down = Vector3::Cross(forward, right);
    Vector3 q = p - c.eye;
    double depth = Vector3::Dot(q, forward);
    double halfHeight = std::tan(c.fov / 2) * depth;  // metres seen from the centre to the top edge
    double halfWidth = halfHeight * c.viewport.width / c.viewport.height;
    const Viewport& v = c.viewport;
    return {v.x + v.width / 2 * (1 + Vector3::Dot(q, right) / halfWidth),
            v.y + v.height / 2 * (1 + Vector3::Dot(q, down) / halfHeight), depth};
}

// The window pixel of a world point through the camera's own matrices.
inline Pixel MatrixPixel(const ViewCamera& c, const Vector3& p) {
    Vector4 h = Matrix4::Transform(p, c.GetWindowTransform());
    return {h.x / h.w, h.y / h.w, h.z};
}

// Where the line from origin along direction meets z = 0 (direction.z must not be 0).
inline Vector3 GroundHit(const Vector3& origin, const Vector3& direction) {
    return origin - direction * (origin.z / direction.z);
}

// The ground point shown at the pixel, from the camera's pick ray.
inline Vector3 GroundUnderPixel(const ViewCamera& c, double x, double y) {
    return GroundHit(c.eye, c.ScreenToRay(x, y));
}

// Distance from the point to the line through origin along the unit direction.
inline double DistanceToLine(const Vector3& p, const Vector3& origin, const Vector3& unitDirection) {
    Vector3 d = p - origin;
    return Vector3::Length(d - unitDirection * Vector3::Dot(d, unitDirection));
}

// Heading and elevation of the eye seen from the target.
inline double Elevation(const ViewCamera& c) {
    Vector3 q = c.eye - c.target;
    return std::atan2(q.z, std::hypot(q.x, q.y));
}
inline double Heading(const ViewCamera& c) {
    Vector3 q = c.eye - c.target;
    return std::atan2(q.y, q.x);
}

}  // namespace camtest
