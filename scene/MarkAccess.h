// MarkAccess: how the exports of points, lines, axes, texts and signs reach their manager and objects.
#pragma once

#include <new>

#include "geometry/ExportGuard.h"
#include "geometry/RefPtr.h"
#include "simulation/BodyAccess.h"
#include "simulation/Simulation.h"

// A manager of these kinds names its slot in the simulation (Manager::kSlot) and its object type
// (Manager::Object). The Simulation constructor fills the slots; an empty slot answers as no object.
template <class Manager>
Manager* ExistingMarks(Simulation& s) {
    return static_cast<Manager*>((s.Scene().*Manager::kSlot).Get());
}

// Runs the operation on the object of the id, held by a temporary reference; the neutral value without
// a simulation, a manager or such an object, or when anything throws.
template <class Manager, class Result, class Operation>
Result WithMark(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        Manager* manager = ExistingMarks<Manager>(s);
        if (!manager) return neutral;
        RefPtr<typename Manager::Object> mark(manager->Find(id));
        return mark ? Result(operation(*mark)) : neutral;
    });
}

template <class Manager, class Operation>
void WithMark(int id, Operation operation) {
    WithMark<Manager>(id, 0, [&](typename Manager::Object& mark) {
        operation(mark);
        return 0;
    });
}

// The adding export: the object made by the operation (on the manager) with the wanted id applied.
template <class Manager, class Operation>
int AddMark(int wantedId, Operation operation) {
    return WithSimulation(-1, [&](Simulation& s) {
        Manager* manager = ExistingMarks<Manager>(s);
        return manager ? GiveWantedId(operation(*manager), wantedId) : -1;
    });
}

// The common exports of every family.
template <class Manager>
void SelectMark(int id, bool on) {
    WithMark<Manager>(id, [&](SceneObject& mark) { mark.selected = on ? 1 : 0; });
}

template <class Manager>
int IsMarkSelected(int id) {
    return WithMark<Manager>(id, 0, [](SceneObject& mark) { return mark.selected ? 1 : 0; });
}

template <class Manager>
void EnableMark(int id, bool on) {
    WithMark<Manager>(id, [&](SceneObject& mark) { mark.enabled = on ? 1 : 0; });
}

template <class Manager>
void RemoveMark(int id) {
    WithSimulation([&](Simulation& s) {
        if (Manager* manager = ExistingMarks<Manager>(s)) manager->RemoveObject(id);
    });
}
