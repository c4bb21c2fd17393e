// MultiBody during an evaluation: placing the parts, rest detection and resting keys, landing on a seat,
// the world box, the position of the whole and its displacement.
#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "geometry/MeshQueries.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"

namespace {

constexpr double kRestSpeed = 0.2;         // m/s
constexpr double kRestAngularSpeed = 1.5;  // rad/s about each axis
constexpr double kLandingRayHeight = 100;  // m above a seated part's centre
constexpr double kLandingClearance = 0.025;
constexpr uint8_t kRestingKey = 1;

Matrix4 TurnMatrix(const Quaternion& q) {
    return Matrix4::FromRotation(Matrix3::Transposed(Quaternion::ToMatrix3(q)), 0, 0, 0);
}

}  // namespace

void MultiBody::ResetToTime(double t) {
    Body::ResetToTime(t);
    int k = simulation ? simulation->KeyFromTime(t) : 0;
    if (k <= 1) {
        for (int i = 0; i < bodies.Count(); ++i)
            if (IsEnabledEntry(i)) PlacePart(*bodies[i].body, i);
        BodyKey* first = KeySlot(0);
        if (first && first->flag != kRestingKey) first->flag = kRestingKey;
    }
    for (int i = 0; i < bodies.Count(); ++i)
        if (IsEnabledEntry(i)) bodies[i].body->ResetToTime(t);
}

// The initial state from the pose of the whole. A re-evaluation that reaches the parts at the first key
// resets them on the evaluating thread while the host may read key 0, so only what changed is written.
void MultiBody::PlacePart(Body& part, int i) {
    Vector3 p = position + Quaternion::Rotate(orientation, bodies[i].position);
    Quaternion q = orientation * GetAbsoluteRotation(i, -1);
    if (!(part.GetInitialPosition() == p)) part.SetInitialPosition(p);
    if (!(part.GetInitialRotationQ() == q)) part.SetInitialRotationQ(q);
    if (!(part.GetInitialLinearVelocity() == linearVelocity)) part.SetInitialLinearVelocity(linearVelocity);
    if (!(part.GetInitialAngularVelocity() == Vector3())) part.SetInitialAngularVelocity(Vector3());
}

bool MultiBody::IsAtRest() const {
    for (int i = 0; i < bodies.Count(); ++i) {
        if (!IsEnabledEntry(i)) continue;
        const Body& part = *bodies[i].body;
        const Vector3& w = part.angularVelocity;
        if (Vector3::Length(part.linearVelocity) > kRestSpeed) return false;
        if (std::max({std::fabs(w.x), std::fabs(w.y), std::fabs(w.z)}) > kRestAngularSpeed) return false;
    }
    return true;
}

// The key recorded now stays as the step published it (the host may be reading it); the keys after it
// are the resting copies, still from the key's position.
void MultiBody::RecordKey() {
    int k = simulation ? simulation->GetKey() : 0;
    if (k < 1 || k >= GetKeyCount()) return;
    BodyKey* own = KeySlot(k);
    if (!own) {
        Log(L"... MultiBody::RecordKey failed");
        simulation->EndRun();
        return;
    }
    if (!IsAtRest()) {
        own->flag = 0;
        PublishKeys(k + 1);
        return;
    }
    own->flag = kRestingKey;
    PublishKeys(k + 1);
    FillStill(*this, k + 1);
    for (int i = 0; i < bodies.Count(); ++i)
        if (IsEnabledEntry(i)) FillStill(*bodies[i].body, k + 1);
}

void MultiBody::FillRestingKeys(Body& body, int from) {
    FillKeys(body, from, false);
}

void MultiBody::FillStill(Body& body, int from) {
    FillKeys(body, from, true);
}

// Without a leader nothing moves the filled keys again: the body is valid to the end of the run, and its
// keys are published as recorded ones. With a leader (or outside an incremental run) the step records
// over them, so they stay unpublished until it has.
void MultiBody::FillKeys(Body& body, int from, bool still) {
    double h = simulation ? simulation->GetIntegrationStep() : 0;
    int n = body.GetKeyCount();
    for (int i = std::max(from, 1); i < n; ++i) {
        BodyKey* key = body.KeySlot(i);
        if (!key) return;
        BodyKey before = body.KeyAt(i - 1);
        if (still) before.linearVelocity = before.angularVelocity = Vector3();
        Vector3 moved = before.linearVelocity * h;
        *key = before;
        key->position = before.position + moved;
        key->distance = before.distance + Vector3::Length(moved);
        key->time = i * h;
        key->flag = kRestingKey;
    }
    const Simulation* s = Owner();
    if (leader || !s) return;
    body.validUntil = s->GetMaxTime() + h;
    if (s->IsIncremental()) body.PublishKeys(n);
}

void MultiBody::FillRestingKeys(int from) {
    FillRestingKeys(*this, from);
    for (int i = 0; i < bodies.Count(); ++i)
        if (IsEnabledEntry(i)) FillRestingKeys(*bodies[i].body, from);
}

void MultiBody::ExtendRest(double t) {
    int n = GetKeyCount();
    if (n < 1 || !simulation) return;
    int k = simulation->KeyFromTime(t);
    int before = std::clamp(k - 1, 0, n - 1);
    if (KeyAt(before).flag == kRestingKey) FillRestingKeys(k);
}

// The whole is laid on the ground first; then the seated part that meets a movable body below it (a
// seat) first decides how far it moves: its lowest point under its centre ends 0.025 m above that body.
// The whole may have to rise (laid on the ground, a seated part can lie inside the seat): the part that
// needs the highest position decides, so no seated part ends inside its seat; when all drop, that is
// the shortest drop.
void MultiBody::ToPlane() {
    if (!toPlane) return;
    Body::ToPlane();
    Simulation* s = Owner();
    if (!s) return;
    try {
        Matrix4 turn = TurnMatrix(orientation);
        Vector3 drop;
        bool found = false;
        for (int i = 0; i < bodies.Count(); ++i) {
            const BodyEntry& entry = bodies[i];
            if (!entry.sit || !IsEnabledEntry(i) || !entry.body->surface || !entry.body->GetTree()) continue;
            Matrix4 w = GetBodyMatrix(i) * turn;
            Vector3 c = position + Matrix4::TransformPoint(Vector3(), w);
            Vector3 hit;
            if (!s->RayCastBodies(c + Vector3(0, 0, kLandingRayHeight), Vector3(0, 0, -1), false, false, &hit))
                continue;
            Vector3 candidate = hit - c + Vector3(0, 0, kLandingClearance);
            PlacedSurface own{entry.body->surface.Get(), entry.body->GetTree(),
                              entry.body->modelMatrix * w * Matrix4::TranslationV(position)};
            double d = SurfaceRayCast(c, Vector3(0, 0, -1), own, false, nullptr);
            if (d >= 0) candidate.z += d;
            if (!found || candidate.z > drop.z) drop = candidate;
            found = true;
        }
        if (!found || (drop.x == 0 && drop.y == 0 && drop.z == 0)) return;
        Vector3 start = GetInitialPosition() + drop;
        position = start;
        SetInitialPosition(start);
    } catch (...) {
        Log(L"... MultiBody::ToPlane failed");
    }
}

BoundingBox MultiBody::GetWorldBox(double t) const {
    BoundingBox result;
    if (t < 0) {
        result.Transformed(GetBoundingBox(), GetTransform(t));
        return result;
    }
    bool first = true;
    for (int i = 0; i < bodies.Count(); ++i) {
        if (!IsEnabledEntry(i)) continue;
        const Body& part = *bodies[i].body;
        BoundingBox box;
        box.Transformed(part.GetBoundingBox(), part.GetTransform(t));
        if (first)
            result = box;
        else
            result.Union(box);
        first = false;
    }
    return result;
}

Vector3 MultiBody::GetPositionAt(double t) const {
    Vector3 sum;
    int n = 0;
    for (int i = 0; i < bodies.Count(); ++i) {
        if (!IsEnabledEntry(i)) continue;
        sum += bodies[i].body->GetState(t).position;
        ++n;
    }
    return n > 0 ? sum / double(n) : Vector3();
}

double MultiBody::GetDisplacement(double t1, double t2) const {
    auto moved = [&](const Body& b) { return Vector3::Length(b.GetState(t1).position - b.GetState(t2).position); };
    if (t1 <= 0 && t2 <= 0) return moved(*this);
    double smallest = 1.7e308;
    for (int i = 0; i < bodies.Count(); ++i)
        if (IsEnabledEntry(i)) smallest = std::min(smallest, moved(*bodies[i].body));
    return smallest >= 1.7e308 ? 0.0 : smallest;
}
