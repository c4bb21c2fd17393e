// SimulationContacts: the contact ids, the lookup of the collision interface and the edits of the
// detected and manual contact lists.
#include <cmath>
#include <mutex>

#include "simulation/ContactId.h"
#include "simulation/Simulation.h"

namespace {

int IndexOfId(const Simulation& s, const Array<EEScontact>& list, int64_t id) {
    for (int i = 0; i < list.Count(); ++i)
        if (s.GetContactId(list[i]) == id) return i;
    return -1;
}

}  // namespace

int64_t Simulation::GetContactId(const EEScontact& contact) const {
    if (!contact.bodyA || !contact.bodyB) return kNoContactId;
    return MakeContactId(contact.bodyA->id, contact.bodyB->id, contact.timeDetect, integrationStep);
}

// A detected contact edited by the host becomes a manual contact for the same place in its pair: its
// rank among the pair's detected contacts (the list is in time order, the ids of a pair grow with it).
EEScontact* Simulation::FindContact(int64_t id, bool write, bool manualOnly) {
    if (id < 0) return nullptr;
    int manual = IndexOfId(*this, manualContacts, id);
    if (manual >= 0) {
        if (write) manualContacts[manual].redetect = 0;
        return &manualContacts[manual];
    }
    if (manualOnly && !write) return nullptr;
    int detected = IndexOfId(*this, detectedContacts, id);
    if (detected < 0) return nullptr;
    if (!write) return &detectedContacts[detected];

    EEScontact copy = detectedContacts[detected];
    int order = 0;
    for (const EEScontact& other : detectedContacts) {
        if (!other.IsOfPair(copy.bodyA.Get(), copy.bodyB.Get())) continue;
        if (GetContactId(other) >= id) break;
        ++order;
    }
    copy.order = order;
    if (!manualContacts.Append(copy)) return nullptr;
    return &manualContacts[manualContacts.Count() - 1];
}

bool Simulation::InsertDetectedContact(const EEScontact& contact, int index) {
    std::unique_lock lock(contactLock);
    return detectedContacts.InsertAt(contact, index);
}

// The pair and order are taken first: the contact may be one of the records removed.
void Simulation::RemoveManualContactsFromOrder(const EEScontact& contact) {
    const Body* a = contact.bodyA.Get();
    const Body* b = contact.bodyB.Get();
    int order = contact.order;
    std::unique_lock lock(contactLock);
    manualContacts.RemoveWhere(
        [&](const EEScontact& m) { return m.order < 0 || (m.IsOfPair(a, b) && m.order >= order); });
}

void Simulation::RemoveManualContactsFromTime(double t) {
    StopEval();
    std::unique_lock lock(contactLock);
    manualContacts.RemoveWhere([t](const EEScontact& m) { return m.timeDetect >= t; });
}

bool Simulation::RemoveManualContact(int64_t id) {
    StopEval();
    std::unique_lock lock(contactLock);
    int index = id < 0 ? -1 : IndexOfId(*this, manualContacts, id);
    return manualContacts.RemoveAt(index);
}

// A contact of a body with itself cannot happen, and a time that maps to no key of the run would make an
// id whose key runs into the digits of the body pair, naming other bodies than the record holds.
bool Simulation::IsManualContactTime(double time) const {
    if (!std::isfinite(time) || time + kKeyTimeEpsilon < 0) return false;
    int k = KeyFromTime(time);
    return k >= 0 && k < ComputeNumKeys();
}

int64_t Simulation::CreateManualContact(Body* a, Body* b, double time, int order) {
    if (!a || !b || a == b || order < 0 || !IsManualContactTime(time)) return kNoContactId;
    StopEval();
    EEScontact contact(a, b, time, time, order);
    int64_t id = GetContactId(contact);
    std::unique_lock lock(contactLock);
    int existing = IndexOfId(*this, manualContacts, id);
    if (existing >= 0) {
        manualContacts[existing].order = order;
        manualContacts[existing].timeDetect = time;
        return id;
    }
    return manualContacts.Append(contact) ? id : kNoContactId;
}

void Simulation::SetContactEESuser(int64_t id, double eesA, double eesB) {
    StopEval();
    std::unique_lock lock(contactLock);
    EEScontact* manual = FindContact(id, true, true);
    if (!manual) return;
    manual->stateA.eesUser = eesA;
    manual->stateB.eesUser = eesB;
    int detected = IndexOfId(*this, detectedContacts, id);
    if (detected < 0) return;
    detectedContacts[detected].stateA.eesUser = eesA;
    detectedContacts[detected].stateB.eesUser = eesB;
}
