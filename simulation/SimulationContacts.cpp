// SimulationContacts: the host's edits of the manual contacts, which stop the evaluation first.
#include "simulation/Simulation.h"

void Simulation::RemoveManualContactsFromTime(double t) {
    StopEval();
    contacts.RemoveManualFromTime(t);
}

bool Simulation::RemoveManualContact(int64_t id) {
    StopEval();
    return contacts.RemoveManual(id);
}

int64_t Simulation::CreateManualContact(Body* a, Body* b, double time, int order) {
    if (!a || !b || order < 0) return contacts.CreateManual(a, b, time, order);
    StopEval();
    return contacts.CreateManual(a, b, time, order);
}

void Simulation::SetContactEESuser(int64_t id, double eesA, double eesB) {
    StopEval();
    contacts.SetEESuser(id, eesA, eesB);
}
