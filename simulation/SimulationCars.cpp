// SimulationCars: the simulation's constructor of cars.
#include <new>

#include "geometry/Log.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

Car* Simulation::AddCar() {
    try {
        StopEval();
        RefPtr<Car> car(new Car(this));
        car->id = NextBodyId();
        if (!bodies.Append(RefPtr<Body>(car.Get()))) throw std::bad_alloc();
        keysMatchScene = false;
        return car.Get();
    } catch (...) {
        Log(L"... Simulation::AddCar failed");
        return nullptr;
    }
}
