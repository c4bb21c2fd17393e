// PathBuffers: the paths taken from the scene for new tracks and polygons; they survive new simulations.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"

// Host thread only; storage reserved and freed with the top view, as the screen points.
struct PathBuffers {
    Array<Vector2> workingPath;  // the path built by the last call
    Array<Vector2> keptPath;     // the path that the parallels and the parts before and after derive from
};

extern PathBuffers g_pathBuffers;
