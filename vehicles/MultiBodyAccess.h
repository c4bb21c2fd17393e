// MultiBodyAccess: how an export reaches a multibody of the current simulation, inside the guard.
#pragma once

#include <cwchar>

#include "simulation/BodyAccess.h"
#include "vehicles/MultiBody.h"

// Reads the multibody of the id; the neutral value when the id names no multibody.
template <class Result, class Operation>
Result WithMultiBody(int id, Result neutral, Operation operation) {
    return WithBody(id, neutral, [&](Simulation& s, Body& body) -> Result {
        if (body.GetType() != MultiBody::kBodyType) return neutral;
        if constexpr (std::is_invocable_v<Operation&, Simulation&, MultiBody&>)
            return Result(operation(s, static_cast<MultiBody&>(body)));
        else
            return Result(operation(static_cast<MultiBody&>(body)));
    });
}

// Changes the multibody of the id, a running evaluation stopped first; nothing when the id names no
// multibody.
template <class Operation>
void EditMultiBody(int id, Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<Body> body = s.GetBody(id);
        if (!body || body->GetType() != MultiBody::kBodyType) return;
        s.StopEval();
        if constexpr (std::is_invocable_v<Operation&, Simulation&, MultiBody&>)
            operation(s, static_cast<MultiBody&>(*body));
        else
            operation(static_cast<MultiBody&>(*body));
    });
}

// The same for a change that reports a result.
template <class Result, class Operation>
Result EditMultiBody(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<Body> body = s.GetBody(id);
        if (!body || body->GetType() != MultiBody::kBodyType) return neutral;
        s.StopEval();
        return Result(operation(static_cast<MultiBody&>(*body)));
    });
}

// A name handed to the host: copied into the exporting function's own buffer, which stays valid until
// that function is called again. A null out-pointer is skipped.
template <int N>
void HandOutName(wchar_t (&buffer)[N], const wchar_t* name, const wchar_t** out) {
    if (!out) return;
    buffer[0] = L'\0';
    if (name) std::wcsncat(buffer, name, size_t(N - 1));
    *out = buffer;
}
