// ContactStore: the contact ids, the lookup of the collision interface and the edits of the detected,
// manual and pending lists.
#include "simulation/ContactStore.h"

#include <mutex>

#include "simulation/Body.h"
#include "simulation/ContactId.h"

namespace {

// Keeps three lists of contacts for a simulation: pairs that have begun to touch, contacts that
// were detected, and contacts that the host edits. Ids are not stored but worked out from the two
// bodies, the detect time and the clock's step, so each lookup is a linear search. An edit of a
// detected contact goes to a manual copy, which later lookups meet first. CutFrom takes the state
// back to an earlier time and turns contacts that straddle it into pending pairs again. The lock
// guards the detected and manual lists; apart from Clear, the pending list is edited without it,
// so calls that touch it must not overlap.
constexpr int kListReserve = 100;

BodyPair PairOf(const EEScontact& contact) {
    return {contact.bodyA.Get(), contact.bodyB.Get()};
}

}  // namespace

ContactStore::ContactStore(const SimulationClock& owner) : clock(owner) {
    pending.Reserve(kListReserve);
    detected.Reserve(kListReserve);
    manual.Reserve(kListReserve);
}

ContactStore::~ContactStore() {
    Clear();
}

// The manual and detected records hold references to their bodies.
void ContactStore::Clear() {
    std::unique_lock guard(lock);
    manual.SetSize(0);
    detected.SetSize(0);
    pending.SetSize(0);
}

int ContactStore::IndexOf(const Array<EEScontact>& list, int64_t id) const {
    for (int i = 0; i < list.Count(); ++i)
        if (IdOf(list[i]) == id) return i;
    return -1;
}

// Follows the clock's present step: if the step changes, the same record answers to another id.
int64_t ContactStore::IdOf(const EEScontact& contact) const {
    if (!contact.bodyA || !contact.bodyB) return kNoContactId;
    return MakeContactId(contact.bodyA->id, contact.bodyB->id, contact.timeDetect, clock.GetIntegrationStep());
}

// A detected contact edited by the host becomes a manual contact for the same place in its pair: its
// rank among the pair's detected contacts (the list is in time order, the ids of a pair grow with it).
EEScontact* ContactStore::Find(int64_t id, bool write, bool manualOnly) {
    // Takes no lock, because SetEESuser calls this while holding the exclusive one. The negative
    // test also keeps -1 from matching a record that lacks a body.
    if (id < 0) return nullptr;
    int m = IndexOf(manual, id);
    if (m >= 0) {
        if (write) manual[m].redetect = 0;
        return &manual[m];
    }
    // manualOnly limits reads only; with write set, a detected contact is still found and copied.
    if (manualOnly && !write) return nullptr;
    int d = IndexOf(detected, id);
    if (d < 0) return nullptr;
    if (!write) return &detected[d];

    EEScontact copy = detected[d];
    int order = 0;
    for (const EEScontact& other : detected) {
        if (!other.IsOfPair(copy.bodyA.Get(), copy.bodyB.Get())) continue;
        // With detect keys 10, 40 and 90 for one pair, the contact of key 40 passes one smaller id
        // and gets order 1.
        if (IdOf(other) >= id) break;
        ++order;
    }
    copy.order = order;
    if (!manual.Append(copy)) return nullptr;
    return &manual[manual.Count() - 1];
}

EEScontact* ContactStore::FindManual(const BodyPair& pair, int order, bool below) {
    EEScontact* found = nullptr;
    for (EEScontact& contact : manual) {
        if (!IsPair(PairOf(contact), pair)) continue;
        if (!below) {
            if (contact.order == order) return &contact;
        } else if (contact.order >= 0 && contact.order < order && (!found || contact.order > found->order)) {
            found = &contact;
        }
    }
    return found;
}

int ContactStore::DetectedCount() const {
    std::shared_lock guard(lock);
    return detected.Count();
}

int ContactStore::ManualCount() const {
    std::shared_lock guard(lock);
    return manual.Count();
}

int64_t ContactStore::DetectedIdAt(int index) const {
    std::shared_lock guard(lock);
    // The range is checked under the same lock as the read, since the list may have shrunk after
    // the caller asked for its count.
    return index >= 0 && index < detected.Count() ? IdOf(detected[index]) : kNoContactId;
}

int64_t ContactStore::ManualIdAt(int index) const {
    std::shared_lock guard(lock);
    return index >= 0 && index < manual.Count() ? IdOf(manual[index]) : kNoContactId;
}

bool ContactStore::InsertDetected(const EEScontact& contact, int index) {
    std::unique_lock guard(lock);
    return detected.InsertAt(contact, index);
}

bool ContactStore::RemoveDetectedOfPair(const BodyPair& pair, int start) {
    std::unique_lock guard(lock);
    return detected.RemoveWhere([&](const EEScontact& c) { return IsPair(PairOf(c), pair); }, start);
}

bool ContactStore::AppendManual(const EEScontact& contact) {
    std::unique_lock guard(lock);
    return manual.Append(contact);
}

void ContactStore::OverwriteManual(EEScontact* target, const EEScontact& contact, int order) {
    std::unique_lock guard(lock);
    *target = contact;
    // Set after the copy, which brings the source's own order with it.
    target->order = order;
}

// The pair and order are taken first: the contact may be one of the records removed.
void ContactStore::RemoveManualFromOrder(const EEScontact& contact) {
    const Body* a = contact.bodyA.Get();
    const Body* b = contact.bodyB.Get();
    int order = contact.order;
    std::unique_lock guard(lock);
    // Records with a negative order go too, whatever their pair.
    manual.RemoveWhere([&](const EEScontact& m) { return m.order < 0 || (m.IsOfPair(a, b) && m.order >= order); });
}

void ContactStore::RemoveManualFromTime(double t) {
    std::unique_lock guard(lock);
    manual.RemoveWhere([t](const EEScontact& m) { return m.timeDetect >= t; });
}

bool ContactStore::RemoveManual(int64_t id) {
    std::unique_lock guard(lock);
    int index = id < 0 ? -1 : IndexOf(manual, id);
    return manual.RemoveAt(index);
}

void ContactStore::ClearManual() {
    std::unique_lock guard(lock);
    manual.SetSize(0);
}

int64_t ContactStore::CreateManual(Body* a, Body* b, double time, int order) {
    if (!a || !b || order < 0) return kNoContactId;
    EEScontact contact(a, b, time, time, order);
    int64_t id = IdOf(contact);
    std::unique_lock guard(lock);
    // Two times within one step share an id: at a step of 0.005, 0.012 and 0.014 both give key 2,
    // so the second call updates the first record instead of adding a duplicate.
    int existing = IndexOf(manual, id);
    if (existing >= 0) {
        manual[existing].order = order;
        manual[existing].timeDetect = time;
        return id;
    }
    return manual.Append(contact) ? id : kNoContactId;
}

void ContactStore::SetEESuser(int64_t id, double eesA, double eesB) {
    std::unique_lock guard(lock);
    EEScontact* m = Find(id, true, true);
    if (!m) return;
    m->stateA.eesUser = eesA;
    m->stateB.eesUser = eesB;
    // The manual copy keeps the bodies and detect time, so the same id finds its detected
    // original, and both show the same values.
    int d = IndexOf(detected, id);
    if (d < 0) return;
    detected[d].stateA.eesUser = eesA;
    detected[d].stateB.eesUser = eesB;
}

bool ContactStore::AddPending(const PendingContact& contact) {
    return pending.Append(contact);
}

int ContactStore::FindPending(const BodyPair& pair) const {
    return IndexOfPair(pending, pair, 0);
}

void ContactStore::ForgetPending(const BodyPair& pair) {
    if (pending.Count() > 0) RemovePair(pending, pair, 0);
}

void ContactStore::ForgetPendingOfBodyFrom(const Body* body, double t) {
    pending.RemoveWhere(
        [&](const PendingContact& p) { return (p.bodyA == body || p.bodyB == body) && p.firstTouch >= t; });
}

void ContactStore::ForgetPendingOfBody(const Body* body) {
    RemoveRecordsOfBody(pending, body);
}

void ContactStore::CutFrom(double t, bool all) {
    if (all) {
        pending.SetSize(0, false);
        std::unique_lock guard(lock);
        detected.SetSize(0, false);
        return;
    }
    pending.RemoveWhere([t](const PendingContact& p) { return p.firstTouch >= t; });
    int kept = 0;
    while (kept < detected.Count() && detected[kept].time < t) ++kept;
    // Must run before the list is cut, as it reads the records about to go. For t = 1.0, a contact
    // detected at 0.98 with time 1.01 becomes pending again from 0.98; one detected at 1.0 is
    // dropped.
    for (const EEScontact& contact : detected)
        if (contact.time >= t && contact.timeDetect < t) RestorePending(contact);
    std::unique_lock guard(lock);
    detected.SetSize(kept, false);
}

void ContactStore::RestorePending(const EEScontact& contact) {
    // Removing the pair's old entry first keeps the pair from being pending twice.
    RemovePair(pending, PairOf(contact), 0);
    pending.Append({contact.bodyA.Get(), contact.bodyB.Get(), contact.timeDetect});
}
