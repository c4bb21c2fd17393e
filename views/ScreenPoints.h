// ScreenPoints: the buffers of the path the user clicks on the screen, in world and in window coordinates.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

// Host thread only. The view windows reserve the storage when the top view is created and free it when
// it is destroyed.
struct ScreenPoints {
    Array<Vector3> points;            // world coordinates, in click order
    Array<Vector3> lineVertices;      // world coordinates, in pairs: vertex 2k and 2k + 1 form segment k
    Array<Vector2> projectedPoints;   // window pixels of the points visible in a window
    Array<Vector2> projectedLineEnds; // window pixels, two per visible segment
};

extern ScreenPoints g_screenPoints;
