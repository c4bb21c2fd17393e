// CarAccess: how an export reaches a car of the current simulation, inside the guard.
#pragma once

#include <type_traits>

#include "simulation/BodyAccess.h"
#include "vehicles/Car.h"

// The car the body is, or null for any other kind (and for null).
inline Car* AsCar(Body* body) {
    return body && body->GetType() == Car::kBodyType ? static_cast<Car*>(body) : nullptr;
}

// Operations take the car, or the simulation and the car when they need both.
template <class Operation>
decltype(auto) CallWithCar(Operation& operation, Simulation& s, Car& car) {
    if constexpr (std::is_invocable_v<Operation&, Simulation&, Car&>)
        return operation(s, car);
    else
        return operation(car);
}

// Reads the car of the id; the neutral value when the id names no car. A running evaluation goes on.
template <class Result, class Operation>
Result WithCar(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<Body> body = s.GetBody(id);
        Car* car = AsCar(body.Get());
        return car ? Result(CallWithCar(operation, s, *car)) : neutral;
    });
}

// Changes the car of the id, a running evaluation stopped first; nothing when the id names no car.
template <class Operation>
void EditCar(int id, Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<Body> body = s.GetBody(id);
        Car* car = AsCar(body.Get());
        if (!car) return;
        s.StopEval();
        CallWithCar(operation, s, *car);
    });
}

// The same for a change that reports a result.
template <class Result, class Operation>
Result EditCar(int id, Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<Body> body = s.GetBody(id);
        Car* car = AsCar(body.Get());
        if (!car) return neutral;
        s.StopEval();
        return Result(CallWithCar(operation, s, *car));
    });
}
