// ContactId: the 64-bit name under which the host knows a collision contact.
#pragma once

#include <cstdint>

#include "simulation/KeyTime.h"

// No contact, or a contact that misses a body.
constexpr int64_t kNoContactId = -1;
// A contact id divided by this gives its pair part, (smaller id x 1000 + larger id).
constexpr int64_t kContactIdKeyRange = 1000000;
constexpr int64_t kContactIdBodyRange = 1000;

// (min(idA, idB) x 1000 + max(idA, idB)) x 1000000 + trunc((timeDetect + 1e-12) / step), computed in 64
// bits, so it does not depend on the order of the two bodies, and two contacts of one pair differ in the
// key of their first overlap. Hosts store these ids, so the formula stays as it is, with its limit: ids
// are unique only for body ids in [0, 1000) and detect keys in [0, 1000000) (5000 s at the default step,
// but only 100 s at the smallest step of 0.0001 s); a larger id or key runs into the digits of its
// neighbour and may name another contact.
inline int64_t MakeContactId(int idA, int idB, double timeDetect, double step) {
    int64_t low = idA < idB ? idA : idB;
    int64_t high = idA < idB ? idB : idA;
    return (low * kContactIdBodyRange + high) * kContactIdKeyRange + TimeToKey(timeDetect, step);
}

// The C interface passes an id as two 32-bit halves; the low half carries bits 0-31 and must be taken
// unsigned, or every id whose bit 31 is set comes back with its high half lowered by one.
constexpr int64_t ContactIdFromHalves(int32_t low, int32_t high) {
    return int64_t((uint64_t(uint32_t(high)) << 32) | uint64_t(uint32_t(low)));
}
