// ScreenPoints: the buffers of the path the user clicks on the screen, in world and in window coordinates.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

class RefAPI;
class ViewCamera;

// Host thread only. The view windows reserve the storage when the top view is created and free it when
// it is destroyed. A buffer that cannot grow drops the element silently.
struct ScreenPoints {
    // How the line vertices follow the points.
    static constexpr int kStraight = 0;  // p0 p1, p1 p2, ...: n points give n - 1 segments
    static constexpr int kCurve = 1;     // a smooth curve on the ground from the first point to the last

    Array<Vector3> points;            // world coordinates, in click order
    Array<Vector3> lineVertices;      // world coordinates, in pairs: vertex 2k and 2k + 1 form segment k
    Array<Vector2> projectedPoints;   // window pixels of the points visible in a window
    Array<Vector2> projectedLineEnds; // window pixels, two per visible segment

    // Appends p, with `snap` (after a first point) turned about the last point to multiples of the
    // theme's snap angle, and rebuilds the lines with the mode. The index of the last point.
    int Add(const Vector3& p, int mode, bool snap);
    // Point index becomes p, snapped about the point before it unless index is 0; the lines are
    // rebuilt. Nothing for an index out of range.
    void Set(int index, const Vector3& p, int mode, bool snap);
    // Empties the points and lines, keeping their storage; the projections stay.
    void Clear();
    // Projects the points (or the segments, clipped) through the camera into the window and keeps the
    // visible ones for the getters: the number of points, or of segments.
    int ProjectPoints(const ViewCamera& camera);
    int ProjectLines(const ViewCamera& camera);
    // A kept projection; false for an index outside it, the outputs (each may be null) then untouched.
    bool GetProjectedPoint(int index, double* x, double* y) const;
    bool GetProjectedLine(int index, double* x0, double* y0, double* x1, double* y1) const;

private:
    void RebuildLines(int mode);
};

extern ScreenPoints g_screenPoints;

// The points' lines and then the points, in the theme's selection colour; nothing without a ready
// renderer.
void DrawScreenPath(RefAPI* renderer);
