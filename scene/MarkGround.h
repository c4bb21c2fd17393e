// MarkGround: the ground heights of the points, lines, axes, texts and signs.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector3.h"

class Simulation;

// Gives each point its ground height (z) from the simulation's ground.
void LayMarkPointsOnGround(Simulation* simulation, Vector3* points, int count);
// Lays a line list (points 2m and 2m + 1 form a segment) on the ground; segments may be split where
// the ground changes under them.
void LayMarkSegmentsOnGround(Simulation* simulation, Array<Vector3>& segments);
