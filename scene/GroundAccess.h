// GroundAccess: how the polym_ and bmpplane_ exports reach the current simulation, its polygon or plane
// manager and one object by id, inside the guard.
#pragma once

#include <type_traits>

#include "scene/BmpPlaneManager.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/BodyAccess.h"

inline PolyManager* ManagerOf(Simulation& s, const Poly*) {
    return static_cast<PolyManager*>(s.Scene().polys.Get());
}
inline BmpPlaneManager* ManagerOf(Simulation& s, const BmpPlane*) {
    return static_cast<BmpPlaneManager*>(s.Scene().bmpPlanes.Get());
}

// Operations take the object, or the simulation and the object.
template <class Object, class Operation>
decltype(auto) CallWithObject(Operation& operation, Simulation& s, Object& object) {
    if constexpr (std::is_invocable_v<Operation&, Simulation&, Object&>)
        return operation(s, object);
    else
        return operation(object);
}

// Runs the operation on the object of the id; the neutral value without a simulation, its manager or the
// object, or when anything throws. With `edit` a running evaluation is stopped first: the terrain's
// friction and the ground heights follow the objects.
template <class Object, bool edit = false, class Result, class Operation>
Result WithGroundObject(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        auto* manager = ManagerOf(s, static_cast<const Object*>(nullptr));
        RefPtr<Object> object = manager ? manager->Find(id) : nullptr;
        if (!object) return neutral;
        if constexpr (edit) s.StopEval();
        return Result(CallWithObject(operation, s, *object));
    });
}

// A change with no result.
template <class Object, class Operation>
void EditGroundObject(int id, Operation operation) {
    WithGroundObject<Object, true>(id, 0, [&](Simulation& s, Object& object) {
        CallWithObject(operation, s, object);
        return 0;
    });
}

// The common exports of a family: the adding call's wanted id, selection, enabling and removal.
template <class Object, class Add>
int AddGroundObject(int wantedId, Add add) {
    return WithSimulation(-1, [&](Simulation& s) -> int {
        auto* manager = ManagerOf(s, static_cast<const Object*>(nullptr));
        if (!manager) return -1;
        s.StopEval();
        return GiveWantedId(add(*manager), wantedId);
    });
}

template <class Object>
void SelectGroundObject(int id, bool on) {
    WithGroundObject<Object>(id, 0, [&](Object& o) { return o.selected = on ? 1 : 0; });
}

template <class Object>
int IsGroundObjectSelected(int id) {
    return WithGroundObject<Object>(id, 0, [](Object& o) { return o.selected ? 1 : 0; });
}

// The update runs for the kinds whose presence changes their derived state (polygons).
template <class Object>
void EnableGroundObject(int id, bool on) {
    EditGroundObject<Object>(id, [&](Object& o) {
        o.enabled = on ? 1 : 0;
        o.Update();
    });
}

template <class Object>
void RemoveGroundObject(int id) {
    WithSimulation([&](Simulation& s) {
        auto* manager = ManagerOf(s, static_cast<const Object*>(nullptr));
        if (!manager || !manager->Find(id)) return;
        s.StopEval();
        manager->RemoveObject(id);
    });
}
