// SimulationRecords: the body-pair records of the simulation's lists and the operations on pair-keyed lists.
#pragma once

#include "geometry/Array.h"

class Body;

// Two bodies, unordered: (A, B) names the same pair as (B, A). Holds no references.
struct BodyPair {
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;

    bool Holds(const Body* body) const { return bodyA == body || bodyB == body; }
    // The other body of the pair, or null when the body is not in it.
    Body* Other(const Body* body) const {
        if (bodyA == body) return bodyB;
        return bodyB == body ? bodyA : nullptr;
    }
};

// A pair whose meshes overlap and whose collision waits for the detect time: the time of the first
// overlap. Holds no references.
struct PendingContact {
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    double firstTouch = 0;  // s
};

// Two movable bodies (each replaced by its parent when it has one) in resting contact with each other, or
// joined, at a key time. The list is kept sorted by time. Holds no references.
struct RestingLink {
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    double time = 0;  // s
};

// The record names the two bodies of the pair, in either order.
template <class Record>
bool IsPair(const Record& record, const BodyPair& pair) {
    return (record.bodyA == pair.bodyA && record.bodyB == pair.bodyB) ||
           (record.bodyA == pair.bodyB && record.bodyB == pair.bodyA);
}

// Index of the first record at or after `from` that names the pair, or -1.
template <class Record>
int IndexOfPair(const Array<Record>& list, const BodyPair& pair, int from) {
    for (int i = from < 0 ? 0 : from; i < list.Count(); ++i)
        if (IsPair(list[i], pair)) return i;
    return -1;
}

// Removes every record at or after `from` that names the pair; true when one was removed.
template <class Record>
bool RemovePair(Array<Record>& list, const BodyPair& pair, int from) {
    return list.RemoveWhere([&](const Record& record) { return IsPair(record, pair); }, from);
}

// Removes every record that names the body on either side; true when one was removed.
template <class Record>
bool RemoveRecordsOfBody(Array<Record>& list, const Body* body) {
    return list.RemoveWhere([body](const Record& r) { return r.bodyA == body || r.bodyB == body; });
}
