// PathBuilder: paths taken from the scene while the host draws a track or a polygon: a ground polygon's
// outline, a stretch of the road network's boundary, a road's parallel, and parallels and parts of the
// path kept before.
#pragma once

struct PathBuffers;
struct ScreenPoints;
class Simulation;
class ViewCamera;

// The most points a built path may hold: each parallel of a parallel keeps both ends of every offset
// segment, so derived paths can double with every call.
constexpr int kMaxPathPoints = 4096;

// Builds the path of the mode at the window point (x, y) of the camera into buffers.workingPath and the
// screen points and line vertices (both emptied first). Mode 0 from the scene (a simulation needed), 1 the
// parallel to the kept path through the cursor, 2 the kept path from the cursor on, 3 the kept path up to
// the cursor, any other mode nothing. type, a, b (each may be null) start at -1, 0, 0. Returns 0 no path,
// 1 a path, 2 a road's parallel. A window point that is not finite builds nothing.
int BuildScenePath(Simulation* simulation, double x, double y, const ViewCamera& camera, int mode, int keep,
                   int* type, double* a, double* b, PathBuffers& buffers, ScreenPoints& screen);
