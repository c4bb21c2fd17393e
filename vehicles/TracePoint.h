// TracePoint: one entry of a wheel's tyre track.
#pragma once

#include <cstdint>

#include "geometry/Vector3.h"

// A run of the track is a maximal sequence of entries with brk = 0, closed by an entry with brk = 1
// (whose point is not drawn). A new entry made by growing the array is all zeros with brk = 1.
struct TracePoint {
    double time = 0;   // simulation time when recorded, s
    Vector3 point;     // world contact point
    Vector3 normal;    // unit ground normal there
    uint8_t brk = 1;   // 1: ends a run
};
