// GroundHeights: the heights at which the scene helpers and the slope walls stand on the ground, from the
// slope planes of the ground polygons (not from the meshes).
#pragma once

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "scene/SceneObject.h"

class Simulation;

// The z of each point: 0.01 above the plane of the last enabled slope polygon (in list order) whose part
// holds its (x, y), 0.01 where none does. Nothing without a simulation or its polygon manager.
void LayPointsOnGround(const Simulation* simulation, Vector3* points, int count);

// The line list read as segments (points 2m and 2m + 1): first split where the outlines of the enabled
// slope polygons cross them, then both points of each segment put 0.01 above the plane of the last slope
// polygon whose part holds the segment's midpoint, 0.01 where none does.
void LayPolylineOnGround(const Simulation* simulation, Array<Vector3>& lineList);

// The points read as segments: both points of each segment on the plane (no offset) of the nearest
// polygon below index i in the list (j = i - 1 down to 0, enabled, slope on, bounds overlapping polygon
// i's) whose part holds the segment's midpoint; 0 where none does, and 0 everywhere for an index outside
// the list. The list is a PolyManager's.
void LayPointsOnLowerPolygons(const Array<RefPtr<SceneObject>>& polygons, int index, Vector3* points, int count);
