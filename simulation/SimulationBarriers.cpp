// SimulationBarriers: the simulation's constructor of barriers.
#include <new>

#include "geometry/Log.h"
#include "simulation/Simulation.h"
#include "vehicles/Barrier.h"

Barrier* Simulation::AddBarrier() {
    try {
        StopEval();
        RefPtr<Barrier> barrier(new Barrier(this));
        barrier->id = NextBodyId();
        if (!bodies.Append(RefPtr<Body>(barrier.Get()))) throw std::bad_alloc();
        keysMatchScene = false;
        return barrier.Get();
    } catch (...) {
        Log(L"... Simulation::AddBarrier failed");
        return nullptr;
    }
}
