// Picking: the camera navigation of both views, the top view's picks with its vertical pick ray, the
// 3D view's picks with the pick ray itself, the picks of scene objects and the followed body.
#include "views/Picking.h"

#include <shared_mutex>

#include "geometry/Log.h"
#include "geometry/RayTests.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "views/RendererModule.h"
#include "views/Theme.h"
#include "views/ViewState.h"
#include "views/Wnd3D.h"

namespace {

// Turns window pixels into world rays and asks the simulation or a scene object what they meet.
// The top view drops a vertical ray through the ground point under the pixel, the 3D view sends
// the ray from the eye through the pixel; both then use the same contact helpers, with plane axes
// suited to their ray. Picks of scene objects go from a manager slot and an id to the object's own
// test. The shared inputs are the window's camera, g_simulation and g_renderer. The window
// operations that pick catch exceptions and report them like a miss, as -1 or false.
constexpr int kFilmCameraTrace = 2000, kSceneCameraTrace = 1000;
const Vector3 kDown(0, 0, -1), kGroundAxisX(1, 0, 0), kGroundAxisY(0, 1, 0);

// A pick ray: origin + t x direction.
struct PickRay {
    Vector3 origin, direction;
};

// The top view picks with a vertical ray from the eye's height down through the ground point under
// the pixel; nothing when the pixel shows no ground.
std::optional<PickRay> TopViewRay(const ViewCamera& camera, double x, double y) {
    // The camera ray only finds the ground point; the pick itself then goes straight down, so a
    // body is hit by its footprint. With the eye at (0, 0, 100) and ground (30, 0) under the
    // pixel, the pick ray starts at (30, 0, 100) and passes (30, 0, 2) at t = 98, while the camera
    // ray at that height is at x = 29.4.
    std::optional<Vector3> ground = PointOnPlane(camera, x, y, 0);
    if (!ground) return std::nullopt;
    return PickRay{Vector3(ground->x, ground->y, camera.eye.z), kDown};
}

// Unlike the vertical ray this one exists for any pixel, also above the horizon, so callers have
// no empty case.
PickRay ViewRay(const ViewCamera& camera, double x, double y) {
    return PickRay{camera.eye, camera.ScreenToRay(x, y)};
}

// The plane that faces the viewer: the view frame's x and y axes in the world.
void ViewerPlaneAxes(const ViewCamera& camera, Vector3& a, Vector3& b) {
    // The inverse view matrix takes view directions to the world; the two ground axis constants
    // serve here simply as the unit x and y of the view frame. Normalizing removes any scale from
    // the results.
    const Matrix4 toWorld = Matrix4::Inverse(camera.GetViewMatrix());
    a = Vector3::Normalized(Matrix4::TransformDirection(kGroundAxisX, toWorld));
    b = Vector3::Normalized(Matrix4::TransformDirection(kGroundAxisY, toWorld));
}

int HitCollisionWith(const Simulation& sim, const PickRay& ray, const Vector3& a, const Vector3& b,
                     uint32_t idLow, uint32_t idHigh) {
    // The 64-bit contact id arrives in two halves: high 1 and low 2 give 4294967298. The high half
    // is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const int64_t id = int64_t(uint64_t(idHigh) << 32 | idLow);
    // Held until the return: the loop refers to the detected contacts in place and the marker test
    // gets a pointer to one, so the list must not change meanwhile.
    std::shared_lock lock(sim.Contacts().Lock());
    for (const EEScontact& c : sim.Contacts().Detected())
        if (sim.GetContactId(c) == id) return HitContactMarker(ray.origin, ray.direction, a, b, &c);
    return -1;
}

int NearestCollisionKeyWith(const Simulation& sim, const PickRay& ray, const Vector3& a, const Vector3& b,
                            bool flag, int64_t* contactId) {
    EEScontact found;
    const int key = sim.NearestCollisionKey(ray.origin, ray.direction, a, b, flag, &found);
    // Written on a hit only; callers preset -1 so that a miss leaves no old id behind.
    if (key >= 0 && contactId) *contactId = sim.GetContactId(found);
    return key;
}

// The object of the manager slot with the id as a pickable object; null when the scene, the manager,
// the object or its picking is missing.
template <class Slot>
const PickableObject* FindPickable(Slot SceneManagers::*slot, int id) {
    RefPtr<Simulation> sim = g_simulation;
    if (!sim) return nullptr;
    SceneManagerBase* manager = (sim->Scene().*slot).Get();
    if (!manager) return nullptr;
    // Cross-cast from the manager's object to its pickable side; null for an id that is not found
    // and for a kind that does not derive from PickableObject.
    return dynamic_cast<const PickableObject*>(manager->FindObject(id));
}

// The member pointer chooses the manager, so one body serves all the kinds of objects below. A
// missing object, a miss and an exception all give -1, and the caller cannot tell them apart.
template <class Slot>
int HitObject(Slot SceneManagers::*slot, int id, double x, double y, const ViewCamera& camera,
              const PickOptions& options = {}) {
    try {
        const PickableObject* object = FindPickable(slot, id);
        return object ? object->HitTest(g_renderer, x, y, camera, options) : -1;
    } catch (...) {
        return -1;
    }
}

// Same lookup as HitObject, with false in place of -1 for a missing object or an exception.
template <class Slot>
bool OverlapObject(Slot SceneManagers::*slot, int id, double x, double y, double w, double h,
                   const ViewCamera& camera) {
    try {
        const PickableObject* object = FindPickable(slot, id);
        return object && object->TestOverlap(g_renderer, x, y, w, h, camera);
    } catch (...) {
        return false;
    }
}

}  // namespace

// The three corners only span the plane; the hit may lie far outside their triangle. From an eye
// at height 10, direction (0.6, 0, -0.8) meets z = 0 at t = 12.5, a point 7.5 further along x.
// With +0.8 instead t is -12.5, behind the eye, and the result is empty.
std::optional<Vector3> PointOnPlane(const ViewCamera& camera, double x, double y, double height) {
    const Vector3 direction = camera.ScreenToRay(x, y);
    double t = 0;
    if (!IntersectRayTriangle(camera.eye, direction, Vector3(0, 0, height), Vector3(1, 0, height),
                              Vector3(0, 1, height), false, &t) ||
        t < 0)
        return std::nullopt;
    return camera.eye + direction * t;
}

// ---- Camera navigation ----

void WndHandling::CameraMove(double x, double y, double dx, double dy, bool keepTarget) {
    camera.Move(x, y, dx, dy, keepTarget);
}

void WndHandling::CameraRotate(double x, double y, double dx, double dy, bool aroundCursor, bool snap) {
    // The snap angle is read from the theme at each call, so a changed setting counts from the
    // next move; with snap off the angle passed is 0.
    camera.Rotate(x, y, dx, dy, aroundCursor, snap ? g_theme.GetSnapAngle() : 0);
}

void WndHandling::CameraZoom(double x, double y, double delta, bool aroundCursor) {
    camera.Zoom(x, y, delta, aroundCursor);
}

void WndHandling::CameraZoomWindow(double x0, double y0, double x1, double y1) {
    camera.ZoomWindow(x0, y0, x1, y1);
}

void WndHandling::CameraScale(double factor) {
    camera.Scale(factor);
}

void WndHandling::CameraReset() {
    camera.Reset();
}

void WndHandling::CameraZoomExtents(bool selectedOnly) {
    RefPtr<Simulation> sim = g_simulation;
    if (!sim) return;
    // Read once, so that the selection's box and the fallback box below belong to the same moment.
    const double t = DisplayTime();
    BoundingBox box = sim->GetExtents(g_renderer, selectedOnly, t);
    // An empty selection falls back to the whole scene; if that is empty too, the camera stays
    // where it is.
    if (selectedOnly && box.IsEmpty()) box = sim->GetExtents(g_renderer, false, t);
    if (!box.IsEmpty()) camera.ZoomExtents(box);
}

// ---- The top view's picks ----

int WndHandling::HitBody(double x, double y, int bodyId) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        const Body* body = sim ? sim->GetBody(bodyId) : nullptr;
        std::optional<PickRay> ray = TopViewRay(camera, x, y);
        if (!body || !ray) return -1;
        return sim->HitBody(ray->origin, ray->direction, body);
    } catch (...) {
        return -1;
    }
}

int WndHandling::NearestKey(double x, double y, int* kind, int bodyId, bool flag) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        if (!sim) return -1;
        const Body* body = sim->GetBody(bodyId);
        std::optional<PickRay> ray = TopViewRay(camera, x, y);
        // Without the body or the ground point the answer is the last key, not a miss: 5 keys give
        // 4, and 0 keys give -1. kind is not written then.
        if (!body || !ray) return sim->ComputeNumKeysKinematics() - 1;
        return sim->NearestKey(ray->origin, ray->direction, body, kind, int(flag));
    } catch (...) {
        return -1;
    }
}

int WndHandling::HitCollision(double x, double y, uint32_t idLow, uint32_t idHigh) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        std::optional<PickRay> ray = TopViewRay(camera, x, y);
        if (!sim || !ray) return -1;
        // The ray is vertical, so the ground's x and y axes span the plane across it and a marker
        // is tested as seen from straight above.
        return HitCollisionWith(*sim, *ray, kGroundAxisX, kGroundAxisY, idLow, idHigh);
    } catch (...) {
        return -1;
    }
}

int WndHandling::NearestCollisionKey(double x, double y, bool flag, int64_t* contactId) {
    try {
        // Set before anything can return early or throw, so the caller finds -1 unless a contact
        // was found.
        if (contactId) *contactId = -1;
        RefPtr<Simulation> sim = g_simulation;
        std::optional<PickRay> ray = TopViewRay(camera, x, y);
        if (!sim || !ray) return -1;
        return NearestCollisionKeyWith(*sim, *ray, kGroundAxisX, kGroundAxisY, flag, contactId);
    } catch (...) {
        return -1;
    }
}

// The plane is fixed at z = 0 here: the last two arguments are ignored, whereas the 3D view's
// version uses them.
bool WndHandling::GetPtAtPlaneXY(double x, double y, double* outX, double* outY, int, double) {
    try {
        if (!g_simulation) return false;
        std::optional<Vector3> p = PointOnPlane(camera, x, y, 0);
        if (!p) return false;
        if (outX) *outX = p->x;
        if (outY) *outY = p->y;
        return true;
    } catch (...) {
        return false;
    }
}

// ---- The 3D view's picks ----

int Wnd3D::HitBody(double x, double y, int bodyId) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        const Body* body = sim ? sim->GetBody(bodyId) : nullptr;
        // Covers a missing simulation too, since body is null then.
        if (!body) return -1;
        const PickRay ray = ViewRay(camera, x, y);
        return sim->HitBody(ray.origin, ray.direction, body);
    } catch (...) {
        return -1;
    }
}

int Wnd3D::NearestKey(double x, double y, int* kind, int bodyId, bool flag) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        if (!sim) return -1;
        const Body* body = sim->GetBody(bodyId);
        if (!body) return sim->ComputeNumKeysKinematics() - 1;
        const PickRay ray = ViewRay(camera, x, y);
        return sim->NearestKey(ray.origin, ray.direction, body, kind, int(flag));
    } catch (...) {
        return -1;
    }
}

int Wnd3D::HitCollision(double x, double y, uint32_t idLow, uint32_t idHigh) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        if (!sim) return -1;
        Vector3 a, b;
        // The view's own axes keep the marker plane facing the viewer at whatever tilt; with the
        // ground's axes a level look would meet that plane edge-on.
        ViewerPlaneAxes(camera, a, b);
        return HitCollisionWith(*sim, ViewRay(camera, x, y), a, b, idLow, idHigh);
    } catch (...) {
        return -1;
    }
}

int Wnd3D::NearestCollisionKey(double x, double y, bool flag, int64_t* contactId) {
    try {
        if (contactId) *contactId = -1;
        RefPtr<Simulation> sim = g_simulation;
        if (!sim) return -1;
        Vector3 a, b;
        ViewerPlaneAxes(camera, a, b);
        return NearestCollisionKeyWith(*sim, ViewRay(camera, x, y), a, b, flag, contactId);
    } catch (...) {
        return -1;
    }
}

// Mode 0 takes the point where the ray cast hits a fixed body and ignores z; other modes take the
// plane at height z. Only x and y are returned, so in mode 0 the height of the hit is lost. On
// false the outputs keep their values.
bool Wnd3D::GetPtAtPlaneXY(double x, double y, double* outX, double* outY, int mode, double z) {
    try {
        RefPtr<Simulation> sim = g_simulation;
        if (!sim) return false;
        std::optional<Vector3> p;
        if (mode == 0) {
            const PickRay ray = ViewRay(camera, x, y);
            Constraint hit;
            if (sim->RayCastFixedBodies(ray.origin, ray.direction, &hit))
                p = ray.origin + ray.direction * hit.distance;
        } else {
            p = PointOnPlane(camera, x, y, z);
        }
        if (!p) return false;
        if (outX) *outX = p->x;
        if (outY) *outY = p->y;
        return true;
    } catch (...) {
        return false;
    }
}

// ---- Scene objects ----

int WndHandling::HitRoad(double x, double y, int id) {
    return HitObject(&SceneManagers::roads, id, x, y, camera);
}
int WndHandling::HitPoly(double x, double y, int id) {
    return HitObject(&SceneManagers::polys, id, x, y, camera);
}
int WndHandling::HitBmpPlane(double x, double y, int id) {
    return HitObject(&SceneManagers::bmpPlanes, id, x, y, camera);
}
int WndHandling::HitHPoint(double x, double y, int id) {
    return HitObject(&SceneManagers::points, id, x, y, camera);
}
int WndHandling::HitHLine(double x, double y, int id) {
    return HitObject(&SceneManagers::lines, id, x, y, camera);
}
int WndHandling::HitHAxes(double x, double y, int id) {
    return HitObject(&SceneManagers::axes, id, x, y, camera);
}
int WndHandling::HitHSign(double x, double y, int id) {
    return HitObject(&SceneManagers::signs, id, x, y, camera);
}
int WndHandling::HitHTrack(double x, double y, int id, bool insert) {
    // With insert the result is an index, not a hit code, so callers must not mix the two.
    return HitObject(&SceneManagers::tracks, id, x, y, camera, PickOptions{insert, false, 0});
}
int WndHandling::HitHText(double x, double y, int id, bool caret) {
    return HitObject(&SceneManagers::texts, id, x, y, camera, PickOptions{false, caret, 0});
}
int WndHandling::HitHCamera(double x, double y, int id) {
    // A scene camera may move with time, so it is tested where it stands at the display time; the
    // other kinds get time 0.
    return HitObject(&SceneManagers::cameras, id, x, y, camera, PickOptions{false, false, DisplayTime()});
}
bool WndHandling::TestOverlapPoly(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::polys, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHPoint(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::points, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHLine(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::lines, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHAxes(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::axes, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHTrack(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::tracks, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHText(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::texts, id, x, y, w, h, camera);
}
bool WndHandling::TestOverlapHSign(double x, double y, double w, double h, int id) {
    return OverlapObject(&SceneManagers::signs, id, x, y, w, h, camera);
}

// ---- The followed body ----

void WndHandling::SetTraceBody(int id) {
    // Stored unchecked; GetTraceBody tests it at each read against the scene as it is then.
    TraceBodyId = id;
}

// Leaves the stored id alone when it is not valid, so an id that reads as -1 now can become valid
// again with another simulation.
int WndHandling::GetTraceBody() {
    try {
        RefPtr<Simulation> sim = g_simulation;
        const int id = TraceBodyId;
        if (id < 0 || !sim) return -1;
        if (const SceneCameraManagerBase* cameras = sim->Scene().cameras.Get()) {
            // Camera ids are offset: 1003 means scene camera 3, while 2000 is accepted without a
            // lookup. A body id such as 5 is looked up as -995 here and, not being found, goes on
            // to the body test.
            if (id == kFilmCameraTrace || cameras->FindObject(id - kSceneCameraTrace)) return id;
        }
        // Also reached by ids from 1000 up that match no camera, and by any id when the scene has
        // no camera manager.
        return sim->GetBody(id) ? id : -1;
    } catch (...) {
        return -1;
    }
}
