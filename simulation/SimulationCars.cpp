// SimulationCars: the simulation's constructor of cars.
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

Car* Simulation::AddCar() {
    return AddNew<Car>(bodies, L"... Simulation::AddCar failed");
}
