// SimulationStep: the step of the whole scene, the resets, and the widening of incremental re-evaluation.
#include <algorithm>
#include <mutex>
#include <new>

#include "geometry/MeshQueries.h"
#include "simulation/KeyTime.h"
#include "simulation/Simulation.h"

namespace {

constexpr uint32_t kFixedOrDisabled = kBodyFixed | kBodyDisabled;
constexpr uint32_t kFollowsOrDisabled = kBodyFollowsParent | kBodyDisabled;
constexpr uint32_t kFixedFollowingDisabled = kBodyFixed | kBodyFollowsParent | kBodyDisabled;
constexpr int kMultiBodyType = 1;

bool IsMovable(const Body* body) {
    return body && !(body->flags & kFixedOrDisabled);
}

bool Involves(const EEScontact& contact, const Body* body) {
    return contact.bodyA == body || contact.bodyB == body;
}

BodyPair PairOf(const EEScontact& contact) {
    return {contact.bodyA.Get(), contact.bodyB.Get()};
}

// A body without a surface and box tree takes no part in mesh tests.
bool HasCollisionMesh(const Body& body) {
    return body.surface && body.GetTree();
}

}  // namespace

bool Simulation::IsReevaluated(const Body& body) const {
    if (body.flags & kFixedOrDisabled) return false;
    return !incremental || body.validUntil <= GetTime();
}

void Simulation::SetKey(int k) {
    key.store(k, std::memory_order_relaxed);
    time.store(k * integrationStep, std::memory_order_relaxed);
}

// The lists are walked by index in their current order; nothing is added to or removed from them during
// a step. A failure in the force, contact and integration passes ends them, but the valid-until times
// are still raised. A key that could not be stored ends the run: its body has no state to go on from.
void Simulation::Step() {
    SetKey(GetKey() + 1);
    PropagateReevaluation();
    DetectCollisions();
    try {
        ApplySprings();
        ComputeBodyForces();
        SolveRestingContacts();
        IntegrateBodies();
        RecordMultiBodies();
    } catch (...) {
    }
    ExtendValidUntil();
    if (keyRecordFailed) {
        keyRecordFailed = false;
        throw std::bad_alloc();
    }
}

// A spring that holds a settled body pulls nothing: that body's keys are reused as recorded.
void Simulation::ApplySprings() {
    double now = GetTime();
    auto settled = [now](const Body* b) { return IsMovable(b) && b->validUntil > now; };
    for (int i = 0; i < springs.Count(); ++i) {
        Spring* spring = springs[i].Get();
        if (!spring) continue;
        if (incremental && (settled(spring->bodyA.Get()) || settled(spring->bodyB.Get()))) continue;
        spring->ApplyForce();
    }
}

void Simulation::ComputeBodyForces() {
    for (int i = 0; i < bodies.Count(); ++i) {
        Body* body = bodies[i].Get();
        if (!body || !IsReevaluated(*body)) continue;
        body->ComputeForces();
        body->force += Vector3(0, 0, -gravity * body->massProperties.mass);
    }
}

void Simulation::IntegrateBodies() {
    for (int i = 0; i < bodies.Count(); ++i) {
        Body* body = bodies[i].Get();
        if (!body || !IsReevaluated(*body)) continue;
        body->Integrate();
        body->RecordKey();
    }
}

void Simulation::RecordMultiBodies() {
    double now = GetTime();
    for (int i = 0; i < multiBodies.Count(); ++i) {
        Body* multiBody = multiBodies[i].Get();
        if (!multiBody || (multiBody->flags & kBodyDisabled)) continue;
        if (!incremental || multiBody->validUntil <= now) multiBody->RecordKey();
    }
}

void Simulation::ExtendValidUntil() {
    if (!incremental) return;
    double next = TimeFromKey(GetKey() + 1);
    auto extend = [next](Array<RefPtr<Body>>& list) {
        for (RefPtr<Body>& body : list)
            if (body && !(body->flags & kBodyDisabled)) body->validUntil = std::max(body->validUntil, next);
    };
    extend(bodies);
    extend(multiBodies);
}

void Simulation::RecountKeys() {
    numKeysKinematics = ComputeNumKeysKinematics();
    numKeys = ComputeNumKeys();
}

int Simulation::StartKey(double t) const {
    int k = TimeToKey(std::min(GetTime(), t), integrationStep);
    return k > 0 ? k : 0;
}

void Simulation::Reset(double t) {
    StopEval();
    keysMatchScene = false;
    try {
        RecountKeys();
        int k = StartKey(t);
        SetKey(k);
        double start = GetTime();
        for (RefPtr<Body>& body : bodies)
            if (body && !(body->flags & kFollowsOrDisabled)) body->ResetToTime(start);
        for (RefPtr<Body>& multiBody : multiBodies)
            if (multiBody && !(multiBody->flags & kBodyDisabled)) multiBody->ResetToTime(start);
        ExtendRestOfMultiBodies(start, false);
        CutRecordsFrom(start);
        SetKey(std::max(k - 1, 0));
        keysMatchScene = true;
    } catch (...) {
    }
}

// Drops what happened from t on. A contact resolved from t on whose first overlap came before t leaves
// its pair pending again from that overlap, so the detect-time delay is measured as before. The lists
// keep their storage.
void Simulation::CutRecordsFrom(double t) {
    if (GetKey() == 0) {
        pendingContacts.SetSize(0, false);
        {
            std::unique_lock lock(contactLock);
            detectedContacts.SetSize(0, false);
        }
        restingLinks.SetSize(0, false);
        return;
    }
    pendingContacts.RemoveWhere([t](const PendingContact& p) { return p.firstTouch >= t; });
    int kept = 0;
    while (kept < detectedContacts.Count() && detectedContacts[kept].time < t) ++kept;
    for (const EEScontact& contact : detectedContacts)
        if (contact.time >= t && contact.timeDetect < t) RestorePending(contact);
    {
        std::unique_lock lock(contactLock);
        detectedContacts.SetSize(kept, false);
    }
    int links = 0;
    while (links < restingLinks.Count() && restingLinks[links].time < t) ++links;
    restingLinks.SetSize(links, false);
}

void Simulation::RestorePending(const EEScontact& contact) {
    RemovePair(pendingContacts, PairOf(contact), 0);
    pendingContacts.Append({contact.bodyA.Get(), contact.bodyB.Get(), contact.timeDetect});
}

// A body reset from t gets valid-until time t at once and is not reset again from t or later, which ends
// the recursion through its contact partners.
bool Simulation::ResetBody(Body* body, double t) {
    if (!incremental || !body || (body->flags & kBodyDisabled) || !(body->validUntil > t)) return false;
    try {
        Body* reset = body;
        if (body->GetType() == kMultiBodyType || body->parent) {
            if (body->parent) reset = body->parent;
            if (reset->flags & kBodyDisabled) return false;
            reset->ResetToTime(t);
        } else {
            body->ResetToTime(t);
            pendingContacts.RemoveWhere([&](const PendingContact& p) {
                return (p.bodyA == body || p.bodyB == body) && p.firstTouch >= t;
            });
            ResetContactPartners(body, t);
        }
        ResetLinkPartners(reset, t);
    } catch (...) {
    }
    return true;
}

// The recursion may remove contacts anywhere in the list, so the scan starts again after each one; every
// round removes at least the contact it found.
void Simulation::ResetContactPartners(Body* body, double t) {
    for (int i = 0; i < detectedContacts.Count();) {
        const EEScontact& found = detectedContacts[i];
        if (found.time < t || !Involves(found, body)) {
            ++i;
            continue;
        }
        EEScontact contact = found;
        BodyPair pair = PairOf(contact);
        RemoveDetectedContactsOfPair(pair, i);
        ResetBody(pair.Other(body), contact.time);
        if (contact.timeDetect < t) RestorePending(contact);
        i = 0;
    }
}

void Simulation::ResetLinkPartners(Body* body, double t) {
    for (int i = 0; i < restingLinks.Count();) {
        RestingLink link = restingLinks[i];
        BodyPair pair{link.bodyA, link.bodyB};
        if (link.time < t || !pair.Holds(body)) {
            ++i;
            continue;
        }
        RemovePair(restingLinks, pair, i);
        ResetBody(pair.Other(body), link.time);
        i = 0;
    }
}

void Simulation::ResetBodyFromHost(Body* body, double t) {
    StopEval();
    if (body && t <= 0) body->validUntil = kTimeNotSet;
    ResetBody(body, t);
}

// Repeated until a whole round resets nothing: a body pulled in by one pass may touch others.
void Simulation::PropagateReevaluation() {
    if (!incremental) return;
    try {
        double now = GetTime();
        bool changed = true;
        while (changed) {
            changed = PropagateThroughSprings(now);
            if (PropagateThroughBodyPairs(now)) changed = true;
            if (PropagateThroughMultiBodies(now)) changed = true;
        }
    } catch (...) {
    }
}

bool Simulation::PropagateThroughSprings(double t) {
    bool changed = false;
    for (int i = 0; i < springs.Count(); ++i) {
        Spring* spring = springs[i].Get();
        if (!spring) continue;
        Body* a = spring->bodyA.Get();
        Body* b = spring->bodyB.Get();
        if (!IsMovable(a) || !IsMovable(b)) continue;
        if ((a->validUntil > t) == (b->validUntil > t)) continue;
        changed |= ResetBody(a, t);
        changed |= ResetBody(b, t);
    }
    return changed;
}

// Pairs of movable bodies with meshes in which exactly one is settled, tested at their poses of the last
// computed key. Only the re-evaluated candidates are paired with the others, so that editing one body of
// a large scene costs one pass over the scene; the widening reaches the same bodies in any pair order,
// as the rounds repeat until nothing changes. A pose is placed when a pair first needs it: the poses
// come from recorded keys, which a reset from t leaves in place.
bool Simulation::PropagateThroughBodyPairs(double t) {
    auto candidate = [](const Body* b) {
        return b && !(b->flags & kFixedFollowingDisabled) && HasCollisionMesh(*b);
    };
    int n = bodies.Count();
    reevaluatedCandidates.SetSize(0, false);
    bool anySettled = false;
    for (int i = 0; i < n; ++i) {
        const Body* body = bodies[i].Get();
        if (!candidate(body)) continue;
        if (body->validUntil > t) {
            anySettled = true;
        } else if (!reevaluatedCandidates.Append(i)) {
            return false;
        }
    }
    if (!anySettled || reevaluatedCandidates.Count() == 0) return false;
    if (!placements.SetSize(n, false) || !placed.SetSize(n, false)) return false;
    std::fill(placed.begin(), placed.end(), uint8_t(0));
    auto place = [&](int i) -> const PlacedSurface& {
        if (!placed[i]) {
            Body* body = bodies[i].Get();
            placements[i] = {body->surface.Get(), body->GetTree(), body->GetTransform(t - integrationStep)};
            placed[i] = 1;
        }
        return placements[i];
    };
    bool changed = false;
    for (int r : reevaluatedCandidates) {
        Body* active = bodies[r].Get();
        for (int j = 0; j < n; ++j) {
            Body* other = bodies[j].Get();
            if (j == r || !candidate(other) || !(other->validUntil > t) || IsNoCollisionPair(active, other))
                continue;
            if (!SurfacesOverlap(place(r), place(j))) continue;
            changed |= ResetBody(other, t);
        }
    }
    return changed;
}
