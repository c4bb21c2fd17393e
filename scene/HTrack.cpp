// HTrack: control points and their edits, the curve and its ground heights, and the follow point.
#include "scene/HTrack.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/RayTests.h"
#include "geometry/VectorMath.h"
#include "scene/BSplinePolyline.h"
#include "scene/GroundHeights.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Keeps a track's control points, and derives from them the curve that a follower steers by. An
// edit checks its arguments first, then takes the lock exclusively, changes the points and calls
// Rebuild, which samples the curve anew and sets the heights of both. FindFollowPoint takes no
// lock itself: it reads the curve, the parameters and the followed body, so a caller on another
// thread must hold the shared side.
constexpr int kReservedPoints = 10;
constexpr double kMinLookAheadRadius = 1.0;  // m

bool IsFinitePoint(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

}  // namespace

HTrack::HTrack(SceneManagerBase& owner, int id_, const Array<Vector3>* points, HTrackLock& lock_)
    : SceneObject(owner, id_), lock(lock_) {
    if (!controlPoints.Reserve(kReservedPoints) || !curve.Reserve(kReservedPoints)) throw std::bad_alloc();
    if (points && !controlPoints.Assign(*points)) throw std::bad_alloc();
    Update();
}

void HTrack::Update() {
    HTrackLock::Exclusive held(lock);
    Rebuild();
}

// Expects the exclusive lock to be held. The curve is emptied first so that no segment of the
// former shape remains, and it is sampled before the ground pass rewrites the heights of the
// control points.
void HTrack::Rebuild() {
    curve.SetSize(0, false);
    BSplinePolyline(controlPoints, &curve);
    LayOnGround();
}

// The curve is split where it crosses the outlines of slope polygons, so that every piece lies on one
// plane; everything floats 0.01 above the ground. Without ground polygons the heights stay as given.
void HTrack::LayOnGround() {
    const Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    LayPolylineOnGround(simulation, curve);
    LayPointsOnGround(simulation, controlPoints.Data(), controlPoints.Count());
}

bool HTrack::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    Vector2 min, max;
    GetExtents(&min, &max);
    return GroundRectBox(min, max, box);
}

void HTrack::GetExtents(Vector2* min, Vector2* max) const {
    Vector2 lo, hi;
    for (int i = 0; i < controlPoints.Count(); ++i) {
        const Vector3& p = controlPoints[i];
        // The first point seeds both corners; starting from (0, 0) would pull the origin into the
        // box. Points (5, 2) and (8, -1) give min (5, -1) and max (8, 2).
        if (i == 0) {
            lo = hi = Vector2(p.x, p.y);
            continue;
        }
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

double HTrack::LookAheadRadius() const {
    const Simulation* simulation = manager ? manager->GetSimulation() : nullptr;
    const Body* follower = simulation ? simulation->GetBody(traceBodyId) : nullptr;
    if (!follower) return kMinLookAheadRadius;
    const BodyKey state = follower->GetState(simulation->GetTime() - simulation->GetIntegrationStep());
    // At 20 m/s and the default 0.5 s the radius is 10 m; at 1 m/s the product is 0.5, so the
    // lower bound of 1 m applies.
    const double radius = Vector3::Length(state.linearVelocity) * params.lookAheadTime;
    // Not above 1 m, or no number at all (a look-ahead time or speed that is not finite): 1 m.
    return radius > kMinLookAheadRadius && std::isfinite(radius) ? radius : kMinLookAheadRadius;
}

bool HTrack::FindFollowPoint(const Matrix4& frame, Vector3* point) const {
    if (curve.Count() < 2) return false;
    // An offset that is not finite counts as none, since it would spoil every point transformed
    // below and with it the comparisons.
    const double offset = std::isfinite(params.lateralOffset) ? params.lateralOffset : 0.0;
    // With row vectors the left factor acts first: world to body, then the shift along y. With an
    // offset of 0.5, body point (10, 0, 0) becomes (10, 0.5, 0).
    const Matrix4 toBody = Matrix4::Inverse(frame) * Matrix4::Translation(0, offset, 0);
    const Vector3 centre = Matrix4::TransformPoint(Vector3(), frame);
    const double radius = LookAheadRadius();
    bool crossed = false, anyMidpoint = false;
    Vector3 candidate, fallback;
    double candidateBearing = 0, fallbackDistance = 0;
    for (int k = 0; k + 1 < curve.Count(); k += 2) {
        // Both ends are moved to the height of the body's origin, so the sphere test acts as a
        // circle in the plan. With the real heights, an origin more than the radius above the
        // curve would find no crossing.
        const Vector3 a(curve[k].x, curve[k].y, centre.z), b(curve[k + 1].x, curve[k + 1].y, centre.z);
        Vector3 crossings[2];
        const int n = IntersectSegmentSphere(centre, radius, a, b - a, &crossings[0], &crossings[1]);
        for (int i = 0; i < n; ++i) {
            const Vector3 local = Matrix4::TransformPoint(crossings[i], toBody);
            // The bearing is 0 straight ahead and pi straight behind, equal for left and right, so
            // a crossing ahead beats one behind.
            const double bearing = std::fabs(std::atan2(local.y, local.x));
            if (!crossed || bearing < candidateBearing) {
                candidate = local;
                candidateBearing = bearing;
                crossed = true;
            }
        }
        // After the first crossing the midpoints no longer matter, but later pairs are still
        // searched for a crossing with a smaller bearing.
        if (crossed) continue;
        const Vector3 midpoint = Matrix4::TransformPoint((a + b) * 0.5, toBody);
        const double distance = Vector3::LengthSquared(midpoint);
        if (!anyMidpoint || distance < fallbackDistance) {
            fallback = midpoint;
            fallbackDistance = distance;
            anyMidpoint = true;
        }
    }
    // At least one pair was visited, so without a crossing the fallback has been set.
    if (point) *point = crossed ? candidate : fallback;
    return true;
}

bool HTrack::GetHandlePosition(int handle, double* x, double* y) const {
    // The test for an empty track is needed because handle 0 passes the range test even then.
    if (handle < 0 || handle > controlPoints.Count() || controlPoints.Count() == 0) return false;
    const Vector3& p = controlPoints[std::max(handle - 1, 0)];
    if (x) *x = p.x;
    if (y) *y = p.y;
    return true;
}

bool HTrack::SetHandlePosition(int handle, double x, double y, bool snap) {
    const int n = controlPoints.Count();
    if (!IsFinitePoint(x, y) || handle < 0 || handle > n || n == 0) return false;
    HTrackLock::Exclusive held(lock);
    if (handle == 0) {
        // Taken once before the loop, which moves point 0 too. Moving a first point (2, 3, 1) to
        // (5, 3) shifts every point by (3, 0, -1).
        const Vector3 shift(x - controlPoints[0].x, y - controlPoints[0].y, -controlPoints[0].z);
        for (Vector3& p : controlPoints) p += shift;
    } else {
        Vector3 moved(x, y, 0);
        if (snap) {
            // With four points, handle 3 turns about index 1 and handle 1 about index 3. A single
            // point turns about its own old position.
            const Vector3& reference = controlPoints[handle == 1 ? n - 1 : handle - 2];
            moved = SnapDirection3D(reference, moved, g_theme.GetSnapAngle());
        }
        controlPoints[handle - 1] = moved;
    }
    Rebuild();
    return true;
}

bool HTrack::GetPoint(int index, double* x, double* y) const {
    if (index < 0 || index >= controlPoints.Count()) return false;
    if (x) *x = controlPoints[index].x;
    if (y) *y = controlPoints[index].y;
    return true;
}

bool HTrack::SetPoint(int index, double x, double y) {
    if (index < 0 || index >= kMaxPoints || !IsFinitePoint(x, y)) return false;
    HTrackLock::Exclusive held(lock);
    // With 3 points, index 5 makes 6, and the new points 3 and 4 stay at the origin until they are
    // set.
    if (index >= controlPoints.Count() && !controlPoints.SetSize(index + 1)) throw std::bad_alloc();
    controlPoints[index].x = x;
    controlPoints[index].y = y;
    Rebuild();
    return true;
}

int HTrack::InsertPoint(int index, const Vector2& point) {
    // An empty track accepts no index here; its first point has to come from SetPoint or the
    // constructor.
    if (index < 1 || index > controlPoints.Count() || !IsFinitePoint(point.x, point.y)) return -1;
    HTrackLock::Exclusive held(lock);
    if (!controlPoints.InsertAt(Vector3(point.x, point.y, 0), index)) throw std::bad_alloc();
    Rebuild();
    return index + 1;
}

bool HTrack::RemovePoint(int index) {
    if (index < 1 || index > controlPoints.Count()) return false;
    HTrackLock::Exclusive held(lock);
    // The handles of the later points drop by one.
    controlPoints.RemoveAt(index - 1);
    Rebuild();
    return true;
}

void HTrack::SetTraceBody(int bodyId) {
    // The curve does not depend on the followed body, so no rebuild is needed.
    HTrackLock::Exclusive held(lock);
    traceBodyId = bodyId;
}

void HTrack::SetParams(const TrackParams& values) {
    HTrackLock::Exclusive held(lock);
    // Copied under the lock, so that a reader never pairs a new steering limit with an old rate.
    params = values;
}
