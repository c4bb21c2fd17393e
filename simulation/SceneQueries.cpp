// SceneQueries: ray casts on the fixed and the movable bodies, picking of bodies, keys and contact
// markers, and the extents of the scene.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "geometry/BoxTests.h"
#include "geometry/MeshQueries.h"
#include "geometry/RayTests.h"
#include "geometry/VectorMath.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "views/Theme.h"

namespace {

// Sampling of the motion: the extents and the key scan of picking every 0.01 s.
constexpr double kExtentsInterval = 0.01;
constexpr double kBodyScanInterval = 0.01;
constexpr double kMultiBodyScanInterval = 0.05;

bool IsFixedAndEnabled(const Body& body) {
    return body.IsEnabledFixed();
}

PlacedSurface Placement(const Body& body, double t) {
    return {body.surface.Get(), body.GetTree(), body.GetTransform(t)};
}

// A ray taken into the frame of a matrix (its inverse applied to the origin as a point and to the
// direction without translation); parameters along it are those of the world ray.
struct Ray {
    Vector3 origin, direction;

    Ray Into(const Matrix4& frame) const {
        Matrix4 inverse = Matrix4::Inverse(frame);
        return {Matrix4::TransformPoint(origin, inverse), Matrix4::TransformDirection(direction, inverse)};
    }
    Vector3 At(double t) const { return origin + direction * t; }
    // The view axis along which the ray looks most: the largest component of |direction|.
    int ViewAxis() const {
        return MaxComponentIndex({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
    }
};

const MultiBody* AsMultiBody(const Body* body) {
    return body && body->GetType() == MultiBody::kBodyType ? static_cast<const MultiBody*>(body) : nullptr;
}

// The ray against the body's root box in its frame at t.
bool HitsTreeBox(const Ray& ray, const Body& body, double t) {
    Ray local = ray.Into(body.GetTransform(t));
    return RayBoxDistance(local.origin, local.direction, body.GetTree()->box) >= 0;
}

// The ray against the multibody at t: its own box in its own frame before 0, the root box of each enabled
// member with a tree from 0 on.
bool HitsMultiBody(const Ray& ray, const MultiBody& m, double t) {
    if (t < 0) {
        Ray local = ray.Into(m.GetTransform(t));
        return RayBoxDistance(local.origin, local.direction, m.GetBoundingBox()) >= 0;
    }
    for (int i = 0; i < m.GetBodyCount(); ++i) {
        const Body* part = m.GetBody(i);
        if (part && part->IsEnabled() && part->GetTree() && HitsTreeBox(ray, *part, t)) return true;
    }
    return false;
}

// A face normal carried into the world by the inverse transpose, which keeps it perpendicular to the
// face under a model matrix that scales the axes differently.
Vector3 WorldNormal(const Vector3& normal, const Matrix4& transform) {
    Matrix4 inverseTransposed = Matrix4::Transposed(Matrix4::Inverse(transform));
    return Vector3::Normalized(Matrix4::TransformDirection(normal, inverseTransposed));
}

// The ground plane z = 0, as camera navigation and picking pass it.
double CastGroundPlane(const Vector3& origin, const Vector3& direction, bool segment, bool cull) {
    const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
    double t = -1;
    bool hit = segment ? IntersectSegmentPlane(origin, direction, p0, p1, p2, cull, &t)
                       : IntersectRayPlane(origin, direction, p0, p1, p2, cull, &t);
    return hit ? t : -1;
}

// The distance from the contact point of the ray's hit on the plane through it spanned by the two
// axes; -1 when the ray misses that plane.
double MarkerDistance(const Ray& ray, const Vector3& a1, const Vector3& a2, const Vector3& point) {
    double t = -1;
    if (!IntersectRayPlane(ray.origin, ray.direction, point, point + a1, point + a2, false, &t)) return -1;
    return Vector3::Distance(ray.At(t), point);
}

}  // namespace

double Simulation::GetFixedBodiesTop() const {
    try {
        bool found = false;
        double top = 0.0;
        for (const RefPtr<Body>& body : bodies) {
            if (!body || !IsFixedAndEnabled(*body) || !body->GetTree()) continue;
            BoundingBox moved;
            moved.Transformed(body->GetTree()->box, body->GetTransform(kBodyUnset));
            double z = moved.centre.z + moved.size.z / 2;
            if (!found || z > top) top = z;
            found = true;
        }
        return top;
    } catch (...) {
        return 0.0;
    }
}

bool Simulation::RayCastFixedBodies(const Vector3& origin, const Vector3& direction, Constraint* hit,
                                    bool segment, bool cull) const {
    try {
        double best = -1;
        const Body* hitBody = nullptr;
        int32_t hitFace = -1;
        Matrix4 hitTransform;
        for (const RefPtr<Body>& body : bodies) {
            if (!body || !IsFixedAndEnabled(*body)) continue;
            PlacedSurface placed = Placement(*body, kBodyUnset);
            int32_t face = -1;
            double t = segment ? SurfaceSegmentCast(origin, direction, placed, cull, &face)
                               : SurfaceRayCast(origin, direction, placed, cull, &face);
            if (t >= 0 && (best < 0 || t < best)) {
                best = t;
                hitBody = body.Get();
                hitFace = face;
                hitTransform = placed.transform;
            }
        }
        if (!hitBody) {
            best = CastGroundPlane(origin, direction, segment, cull);
            if (best >= 0 && !(groundRectMin == groundRectMax)) {
                Vector3 p = origin + direction * best;
                if (groundRectMin.x <= p.x && p.x <= groundRectMax.x && groundRectMin.y <= p.y &&
                    p.y <= groundRectMax.y)
                    best = -1;
            }
        }
        if (best < 0) return false;
        if (hit) {
            hit->distance = best;
            hit->normal = Vector3::UnitZ();
            const Surface* surface = hitBody ? hitBody->surface.Get() : nullptr;
            if (surface && hitFace >= 0 && hitFace < surface->faces.Count()) {
                const SurfaceFace& face = surface->faces[hitFace];
                hit->normal = WorldNormal(face.normal, hitTransform);
                if (face.friction >= 0) hit->friction = face.friction;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool Simulation::RayCastBodies(const Vector3& origin, const Vector3& direction, bool segment, bool cull,
                               Vector3* point) const {
    try {
        double best = -1;
        for (const RefPtr<Body>& body : bodies) {
            if (!body || !body->MovesOnItsOwn() || !body->surface || !body->GetTree())
                continue;
            PlacedSurface placed = Placement(*body, 0);
            double t = segment ? SurfaceSegmentCast(origin, direction, placed, cull, nullptr)
                               : SurfaceRayCast(origin, direction, placed, cull, nullptr);
            if (t >= 0 && (best < 0 || t < best)) best = t;
        }
        if (best < 0) return false;
        if (point) *point = origin + direction * best;
        return true;
    } catch (...) {
        return false;
    }
}

int HitContactMarker(const Vector3& origin, const Vector3& direction, const Vector3& axis1,
                     const Vector3& axis2, const EEScontact* contact) {
    if (!contact) return -1;
    double d = MarkerDistance({origin, direction}, axis1, axis2, contact->position);
    if (d < 0) return -1;
    double size = g_theme.GetContactSize();
    if (d < size / 3) return 0;
    return d < size / 2 ? 1 : -1;
}

int Simulation::NearestCollisionKey(const Vector3& origin, const Vector3& direction, const Vector3& axis1,
                                    const Vector3& axis2, bool ignoreSelected, EEScontact* contact) const {
    try {
        Ray ray{origin, direction};
        double size = g_theme.GetContactSize();
        std::shared_lock lock(contacts.Lock());
        if (!ignoreSelected && selectedContactId >= 0) {
            for (const EEScontact& c : contacts.Detected()) {
                if (GetContactId(c) != selectedContactId) continue;
                double d = MarkerDistance(ray, axis1, axis2, c.position);
                if (d >= 0 && d < size / 2) {
                    if (contact) *contact = c;
                    return KeyFromTime(c.time);
                }
                break;
            }
        }
        const EEScontact* best = nullptr;
        double bestDistance = 0;
        for (const EEScontact& c : contacts.Detected()) {
            double d = MarkerDistance(ray, axis1, axis2, c.position);
            if (d >= 0 && d < size / 6 && (!best || d < bestDistance)) {
                best = &c;
                bestDistance = d;
            }
        }
        if (!best) return -1;
        if (contact) *contact = *best;
        return KeyFromTime(best->time);
    } catch (...) {
        return -1;
    }
}

// The key at which a body is examined when picking: the selected key, but not past the last whole key
// while the evaluation runs, and not before the kinematic keys.
int Simulation::PickKey() const {
    int c = selectedKey;
    if (GetTime() < maxTime) c = std::min(selectedKey, KeyFromTime(GetTime()) - 1);
    return std::max(numKeysKinematics, c);
}

// The hit key, limited likewise; none when the hit key lies before the kinematic keys.
bool Simulation::FallbackHitKey(int* key) const {
    if (hitKey <= numKeysKinematics - 1) return false;
    *key = hitKey;
    if (GetTime() < maxTime) *key = std::min(hitKey, KeyFromTime(GetTime()) - 1);
    return true;
}

// The last key the picking scans up to.
int Simulation::LastPickKey() const {
    if (GetTime() >= maxTime) return numKeys;
    return KeyFromTime(GetTime()) - 1;
}

// max(1, trunc(interval / step)); 1 for a step that is not positive, which would divide by zero.
int Simulation::KeyStride(double interval) const {
    if (!(integrationStep > 0)) return 1;
    double keys = std::trunc(interval / integrationStep);
    return keys >= 1 ? int(keys) : 1;
}

// A body's ray is moved into its frame at the key and tested against its root box; a multibody's world
// box at the key is tested in the world.
int Simulation::HitBody(const Vector3& origin, const Vector3& direction, const Body* body) const {
    try {
        const MultiBody* multiBody = AsMultiBody(body);
        if (!body || (!multiBody && !body->GetTree())) return -1;
        Ray ray{origin, direction};
        auto cast = [&](int k, BoundingBox* box, Ray* used) {
            double t = k * integrationStep;
            if (multiBody) {
                *box = multiBody->GetWorldBox(t);
                *used = ray;
            } else {
                *box = body->GetTree()->box;
                *used = ray.Into(body->GetTransform(t));
            }
            return RayBoxDistance(used->origin, used->direction, *box);
        };
        BoundingBox box;
        Ray used;
        int k = PickKey();
        double t = cast(k, &box, &used);
        if (t >= 0) {
            if (k >= 0 && IsPickedAsTrailer(body)) return 1;
            int near = BoundingBox::IsInMiddleThird(box, used.At(t), used.ViewAxis());
            if (k > 0) return near;
            int s = body->GetKinIdFromKey(k);
            if (s < 0) return k == 0 ? near : 0;
            return 2 + 2 * s + near;
        }
        int h = 0;
        if (!FallbackHitKey(&h)) return -1;
        if (cast(h, &box, &used) < 0) return -1;
        if (h >= 0 && IsPickedAsTrailer(body)) return 1;
        int s = body->GetKinIdFromKey(h);
        return s < 0 ? 0 : 2 + 2 * s;
    } catch (...) {
        return -1;
    }
}

int Simulation::NearestKey(const Vector3& origin, const Vector3& direction, const Body* body, int* kind,
                           int reference) const {
    int none = numKeysKinematics - 1;
    if (kind) *kind = 0;
    try {
        const MultiBody* multiBody = AsMultiBody(body);
        if (!body || (!multiBody && !body->GetTree())) return none;
        Ray ray{origin, direction};
        // Kinematic points test the body's own box in its frame: a multibody's local box.
        auto hitsOwnBox = [&](double t) {
            if (!multiBody) return HitsTreeBox(ray, *body, t);
            Ray local = ray.Into(body->GetTransform(t));
            return RayBoxDistance(local.origin, local.direction, multiBody->GetBoundingBox()) >= 0;
        };
        auto hits = [&](double t) { return multiBody ? HitsMultiBody(ray, *multiBody, t) : HitsTreeBox(ray, *body, t); };
        double now = GetTime();
        for (int i = body->GetKinPointCount(true) - 1; i >= 0; --i) {
            double ti = body->GetKinPointTime(i);
            if (ti < minTime || ti > now || !hitsOwnBox(ti)) continue;
            if (kind) *kind = 1;
            return KeyFromTime(ti);
        }
        int last = LastPickKey();
        if (none < hitKey && hitKey < last && hits(hitKey * integrationStep)) {
            if (kind) *kind = body->selected ? 3 : 2;
            return hitKey;
        }
        int stride = KeyStride(multiBody ? kMultiBodyScanInterval : kBodyScanInterval);
        bool found = false;
        int result = none;
        for (int64_t k = numKeysKinematics; k < last; k += (multiBody && k < 0) ? 1 : stride) {
            if (!hits(double(k) * integrationStep)) continue;
            if (!found || std::llabs(k - reference) < std::llabs(int64_t(result) - reference))
                result = int(k);
            found = true;
        }
        return result;
    } catch (...) {
        return none;
    }
}

BoundingBox Simulation::GetExtents(RefAPI* renderer, bool onlySelected, double displayTime) const {
    try {
        BoundingBox all;
        bool started = false;
        double limit = refreshStop ? kExtentsInterval : maxTime;
        auto unite = [&](const BoundingBox& box) {
            if (box.IsEmpty()) return;
            if (started)
                all.Union(box);
            else
                all = box;
            started = true;
        };
        auto sample = [&](auto boxAt) {
            for (int64_t i = 0;; ++i) {
                double t = minTime + double(i) * kExtentsInterval;
                if (!(t < limit)) break;
                unite(boxAt(t));
            }
        };
        for (const RefPtr<Body>& body : bodies) {
            if (!body || body->FollowsParent() || body->IsDisabled() || (onlySelected && !body->selected))
                continue;
            BoundingBox box = body->GetBoundingBox();
            if (box.IsEmpty()) continue;
            sample([&](double t) {
                BoundingBox moved;
                moved.Transformed(box, body->GetTransform(t));
                return moved;
            });
        }
        for (const RefPtr<Body>& body : multiBodies) {
            const MultiBody* multiBody = AsMultiBody(body.Get());
            if (!multiBody || body->IsDisabled() || (onlySelected && !body->selected)) continue;
            sample([&](double t) { return multiBody->GetWorldBox(t); });
        }
        sceneManagers.ForEach([&](const SceneManagerBase* manager) {
            if (manager) unite(manager->GetExtents(renderer, onlySelected, displayTime));
        });
        return all;
    } catch (...) {
        return BoundingBox();
    }
}
