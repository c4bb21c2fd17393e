// RoadAccess: how a roadm_ export reaches the current simulation's road manager and one of its roads,
// inside the guard.
#pragma once

#include "geometry/RefPtr.h"
#include "scene/RoadManager.h"
#include "simulation/BodyAccess.h"

// Runs the operation on the road manager of the current simulation, held by a temporary reference; the
// neutral value without a simulation or when anything throws. Roads are the host thread's alone: an
// evaluation goes on while they change.
template <class Result, class Operation>
Result WithRoads(Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        RefPtr<RoadManager> roads(RoadManager::Of(s));
        return roads ? Result(operation(*roads)) : neutral;
    });
}

template <class Operation>
void WithRoads(Operation operation) {
    WithSimulation([&](Simulation& s) {
        RefPtr<RoadManager> roads(RoadManager::Of(s));
        if (roads) operation(*roads);
    });
}

// The same for the first road of the id; the neutral value (or nothing) when there is none. Operations
// take the road, or the manager and the road.
template <class Operation>
decltype(auto) CallWithRoad(Operation& operation, RoadManager& roads, Road& road) {
    if constexpr (std::is_invocable_v<Operation&, RoadManager&, Road&>)
        return operation(roads, road);
    else
        return operation(road);
}

template <class Result, class Operation>
Result WithRoad(int id, Result neutral, Operation operation) {
    return WithRoads(neutral, [&](RoadManager& roads) -> Result {
        RefPtr<Road> road(roads.GetRoad(id));
        return road ? Result(CallWithRoad(operation, roads, *road)) : neutral;
    });
}

template <class Operation>
void WithRoad(int id, Operation operation) {
    WithRoads([&](RoadManager& roads) {
        RefPtr<Road> road(roads.GetRoad(id));
        if (road) CallWithRoad(operation, roads, *road);
    });
}
