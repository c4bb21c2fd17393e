// SimulationBarriers: the simulation's constructor of barriers.
#include "simulation/Simulation.h"
#include "vehicles/Barrier.h"

Barrier* Simulation::AddBarrier() {
    return AddNew<Barrier>(bodies, L"... Simulation::AddBarrier failed");
}
