// SimulationContacts: the host's edits of the manual contacts, which stop the evaluation first.
#include <cmath>

#include "simulation/ContactId.h"
#include "simulation/Simulation.h"

void Simulation::RemoveManualContactsFromTime(double t) {
    StopEval();
    contacts.RemoveManualFromTime(t);
}

bool Simulation::RemoveManualContact(int64_t id) {
    StopEval();
    return contacts.RemoveManual(id);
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
    return contacts.CreateManual(a, b, time, order);
}

void Simulation::SetContactEESuser(int64_t id, double eesA, double eesB) {
    StopEval();
    contacts.SetEESuser(id, eesA, eesB);
}
