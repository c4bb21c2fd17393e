// SimulationStep: the step of the whole scene, the resets, and the widening of incremental re-evaluation.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

#include "geometry/MeshQueries.h"
#include "simulation/KeyTime.h"
#include "simulation/Simulation.h"

namespace {

bool IsMovable(const Body* body) {
    return body && body->IsMovable();
}

bool Involves(const EEScontact& contact, const Body* body) {
    return contact.bodyA == body || contact.bodyB == body;
}

BodyPair PairOf(const EEScontact& contact) {
    return {contact.bodyA.Get(), contact.bodyB.Get()};
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool Simulation::IsReevaluated(const Body& body) const {
    if (!body.IsMovable()) return false;
    return !incremental || body.validUntil <= GetTime();
}

void Simulation::SetKey(int k) {
    key.store(k, std::memory_order_relaxed);
    time.store(k * integrationStep, std::memory_order_relaxed);
}

// The lists are walked by index in their current order; nothing is added to or removed from them during
// a step. Each pass goes on past a failure of one of its bodies, springs, pairs or islands, which is
// counted (StepFailures); a body whose forces or integration failed keeps its state of the last key.
// A key that could not be stored ends the run: its body has no state to go on from.
void Simulation::Step() {
    SetKey(GetKey() + 1);
    PropagateReevaluation();
    DetectCollisions();
    ApplySprings();
    ComputeBodyForces();
    SolveRestingContacts();
    IntegrateBodies();
    RecordMultiBodies();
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
        stepFailures.Run(StepOperation::Spring, nullptr, [&] { spring->ApplyForce(); });
    }
}

// A body whose forces throw or are not numbers gets none and is marked, so that it is held at this key.
void Simulation::ComputeBodyForces() {
    int n = bodies.Count();
    bool marks = heldBodies.SetSize(n, false);
    if (marks) std::fill(heldBodies.begin(), heldBodies.end(), uint8_t(0));
    for (int i = 0; i < n; ++i) {
        Body* body = bodies[i].Get();
        if (!body || !IsReevaluated(*body)) continue;
        bool computed = stepFailures.Run(StepOperation::BodyForces, body, [&] {
            body->ComputeForces();
            body->force += Vector3(0, 0, -gravity * body->massProperties.mass);
        });
        if (computed && !(IsFinite(body->force) && IsFinite(body->torque))) {
            stepFailures.Count(StepOperation::BodyForces, body, "a force or torque that is not a number");
            computed = false;
        }
        if (computed) continue;
        body->force.SetZero();
        body->torque.SetZero();
        if (marks) heldBodies[i] = 1;
    }
}

// A held body, and one whose integration throws or leaves a state that is not a number, records its
// state of the last key again.
void Simulation::IntegrateBodies() {
    for (int i = 0; i < bodies.Count(); ++i) {
        Body* body = bodies[i].Get();
        if (!body || !IsReevaluated(*body)) continue;
        BodyKey before = body->CurrentState();
        bool held = i < heldBodies.Count() && heldBodies[i];
        bool integrated =
            !held && stepFailures.Run(StepOperation::Integration, body, [&] { body->Integrate(); });
        if (integrated && !body->CurrentState().IsFinite()) {
            stepFailures.Count(StepOperation::Integration, body, "a state that is not a number");
            integrated = false;
        }
        if (!integrated) body->RestoreState(before);
        stepFailures.Run(StepOperation::Integration, body, [&] { body->RecordKey(); });
    }
}

void Simulation::RecordMultiBodies() {
    double now = GetTime();
    for (int i = 0; i < multiBodies.Count(); ++i) {
        Body* multiBody = multiBodies[i].Get();
        if (!multiBody || multiBody->IsDisabled()) continue;
        if (!incremental || multiBody->validUntil <= now)
            stepFailures.Run(StepOperation::MultiBodyRecord, multiBody, [&] { multiBody->RecordKey(); });
    }
}

void Simulation::ExtendValidUntil() {
    if (!incremental) return;
    double next = TimeFromKey(GetKey() + 1);
    auto extend = [next](Array<RefPtr<Body>>& list) {
        for (RefPtr<Body>& body : list)
            if (body && body->IsEnabled()) body->StoreValidUntil(std::max(body->validUntil, next));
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

// A failure reaches the caller with the keys marked as not matching the scene.
void Simulation::Reset(double t) {
    StopEval();
    keysMatchScene = false;
    stepFailures.Clear();
    RecountKeys();
    int k = StartKey(t);
    SetKey(k);
    double start = GetTime();
    for (RefPtr<Body>& body : bodies)
        if (body && !body->FollowsParent() && body->IsEnabled()) body->ResetToTime(start);
    for (RefPtr<Body>& multiBody : multiBodies)
        if (multiBody && multiBody->IsEnabled()) multiBody->ResetToTime(start);
    ExtendRestOfMultiBodies(start, false);
    CutRecordsFrom(start);
    SetKey(std::max(k - 1, 0));
    keysMatchScene = true;
}

// Drops the contact records (ContactStore::CutFrom) and resting links from t on; at key 0 all of them.
void Simulation::CutRecordsFrom(double t) {
    contacts.CutFrom(t, GetKey() == 0);
    if (GetKey() == 0) {
        restingLinks.SetSize(0, false);
        return;
    }
    int links = 0;
    while (links < restingLinks.Count() && restingLinks[links].time < t) ++links;
    restingLinks.SetSize(links, false);
}

// A body reset from t gets valid-until time t at once and is not reset again from t or later, which ends
// the recursion through its contact partners.
bool Simulation::ResetBody(Body* body, double t) {
    if (!incremental || !body || body->IsDisabled() || !(body->validUntil > t)) return false;
    Body* reset = body;
    if (body->IsMultiBody() || body->parent) {
        if (body->parent) reset = body->parent;
        if (reset->IsDisabled()) return false;
        reset->ResetToTime(t);
    } else {
        body->ResetToTime(t);
        contacts.ForgetPendingOfBodyFrom(body, t);
        ResetContactPartners(body, t);
    }
    ResetLinkPartners(reset, t);
    ResetCarPartners(reset, t);
    return true;
}

// The recursion may remove contacts anywhere in the list, so the scan starts again after each one; every
// round removes at least the contact it found.
void Simulation::ResetContactPartners(Body* body, double t) {
    const Array<EEScontact>& detected = contacts.Detected();
    for (int i = 0; i < detected.Count();) {
        const EEScontact& found = detected[i];
        if (found.time < t || !Involves(found, body)) {
            ++i;
            continue;
        }
        EEScontact contact = found;
        BodyPair pair = PairOf(contact);
        contacts.RemoveDetectedOfPair(pair, i);
        ResetBody(pair.Other(body), contact.time);
        if (contact.timeDetect < t) contacts.RestorePending(contact);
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
    stepFailures.Run(StepOperation::Propagation, nullptr, [&] {
        double now = GetTime();
        bool changed = true;
        while (changed) {
            changed = PropagateThroughSprings(now);
            if (PropagateThroughBodyPairs(now)) changed = true;
            if (PropagateThroughMultiBodies(now)) changed = true;
        }
    });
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
        return b && b->MovesOnItsOwn() && b->HasCollisionMesh();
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
