// BarrierAccess: how an export reaches a barrier of the current simulation, inside the guard.
#pragma once

#include "simulation/BodyAccess.h"
#include "vehicles/Barrier.h"

// Reads the barrier of the id; the neutral value when the id names no barrier.
template <class Result, class Operation>
Result WithBarrier(int id, Result neutral, Operation operation) {
    return WithBody(id, neutral, [&](Body& body) -> Result {
        if (body.GetType() != Barrier::kBodyType) return neutral;
        return Result(operation(static_cast<Barrier&>(body)));
    });
}

// Changes the barrier of the id, a running evaluation stopped first; nothing when the id names no barrier.
template <class Operation>
void EditBarrier(int id, Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<Body> body = s.GetBody(id);
        if (!body || body->GetType() != Barrier::kBodyType) return;
        s.StopEval();
        operation(static_cast<Barrier&>(*body));
    });
}
