// BodyAccess: how an export reaches the current simulation and one of its bodies, inside the guard.
#pragma once

#include <type_traits>

#include "geometry/ExportGuard.h"
#include "geometry/RefPtr.h"
#include "simulation/Body.h"
#include "simulation/Simulation.h"

// Operations take the body, or the simulation and the body when they need both.
template <class Operation>
decltype(auto) CallWithBody(Operation& operation, Simulation& s, Body& body) {
    if constexpr (std::is_invocable_v<Operation&, Simulation&, Body&>)
        return operation(s, body);
    else
        return operation(body);
}

// Runs the operation on the current simulation, held by a temporary reference so that a host call
// replacing it cannot free it underneath; the neutral value without a simulation or when anything throws.
template <class Result, class Operation>
Result WithSimulation(Result neutral, Operation operation) {
    return Guarded(neutral, [&]() -> Result {
        RefPtr<Simulation> simulation = g_simulation;
        return simulation ? Result(operation(*simulation)) : neutral;
    });
}

template <class Operation>
void WithSimulation(Operation operation) {
    Guarded([&] {
        RefPtr<Simulation> simulation = g_simulation;
        if (simulation) operation(*simulation);
    });
}

// Reads the body of the id (Simulation::GetBody, every body kind); the neutral value when there is no
// such body. A running evaluation goes on: the host reads only what the worker no longer writes.
template <class Result, class Operation>
Result WithBody(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<Body> body = s.GetBody(id);
        return body ? Result(CallWithBody(operation, s, *body)) : neutral;
    });
}

// The same for the display state that the evaluation never reads (selection, colour, top-view image,
// video overlay): a running evaluation goes on.
template <class Operation>
void WithBody(int id, Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<Body> body = s.GetBody(id);
        if (body) CallWithBody(operation, s, *body);
    });
}

// Changes the body of the id; nothing when there is no such body. A running evaluation is stopped first,
// so that the worker never steps a body while the host edits it.
template <class Operation>
void EditBody(int id, Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<Body> body = s.GetBody(id);
        if (!body) return;
        s.StopEval();
        CallWithBody(operation, s, *body);
    });
}

// The same for a change that reports a result.
template <class Result, class Operation>
Result EditBody(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<Body> body = s.GetBody(id);
        if (!body) return neutral;
        s.StopEval();
        return Result(CallWithBody(operation, s, *body));
    });
}
