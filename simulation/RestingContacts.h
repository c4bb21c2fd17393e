// RestingContacts: the working lists of one simulation's resting-contact pass and its contact islands.
#pragma once

#include "geometry/Array.h"
#include "geometry/MeshQueries.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"
#include "simulation/BroadPhase.h"
#include "simulation/Constraint.h"
#include "simulation/IslandSolver.h"

// One per simulation, so that no two simulations share them: an old simulation's worker that still runs
// while the next simulation is built touches only its own lists. The lists keep their storage between
// steps, so that a step allocates nothing once they have grown.
//
// Islands: the movable bodies (neither fixed nor disabled) connected through pool records, each record
// joining its two bodies. Fixed bodies and the world take part only through the records that name them,
// and a record that names a disabled body belongs to no island.
class RestingContacts {
public:
    RestingContacts();
    RestingContacts(const RestingContacts&) = delete;
    RestingContacts& operator=(const RestingContacts&) = delete;

    // Island mark 1 for every fixed or disabled body (never an island member), 0 for the others, no
    // pool record visited, and each body's list of the pool records that name it.
    void StartIslands(const Array<RefPtr<Body>>& bodies);
    // The island of a body with mark 0, breadth first: its members into islandBodies (the seed first),
    // the records that join them into islandRecords, in the order found; every member gets mark 1.
    // False when a list could not grow (this one or the records by body): the island is then incomplete
    // and must not be solved.
    bool GrowIsland(Body* seed);

    // All constraint records of the current step.
    Array<Constraint> pool;
    // Each record that joins two different bodies, once under each body it names: sorted by body and then
    // by pool index, so that a body's records are one run in pool order.
    struct BodyRecord {
        const Body* body;
        int record;
    };
    Array<BodyRecord> recordsByBody;
    bool recordsListed = true;  // false when the list could not grow: no island is complete
    Array<Body*> islandBodies;
    Array<Constraint*> islandRecords;
    IslandSolver solver;

    // The bodies placed at their state of the step, and the pairs whose boxes touch: movable with fixed,
    // and movable with movable.
    BroadPhase broadPhase;
    Array<char> movable, fixed;
    Array<BroadPhase::Pair> fixedPairs, movablePairs;

    // Islands of the last step, and how many of them had records.
    int islandCount = 0;
    int islandsWithRecords = 0;
    // Islands left unsolved since construction because their lists could not grow.
    int incompleteIslands = 0;
};
