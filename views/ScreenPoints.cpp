// ScreenPoints: the clicked points, their lines, their projection into a window and their drawing.
#include "views/ScreenPoints.h"

#include "geometry/Matrix4.h"
#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"
#include "geometry/ViewClipping.h"
#include "refapi.h"
#include "scene/BSplinePolyline.h"
#include "views/RendererModule.h"
#include "views/Theme.h"

// Holds the clicked path in two stages. Adding or changing a point rebuilds the world line
// vertices from all points, so the lines match the points; projecting is a separate step that the
// caller must repeat after a change of path or camera before using the getters. Drawing takes the
// world buffers and does not need the projection.
ScreenPoints g_screenPoints;

int ScreenPoints::Add(const Vector3& p, int mode, bool snap) {
    const int n = points.Count();
    // The first point has no predecessor to turn about, so it is taken as given even with snap on.
    points.Append(snap && n > 0 ? SnapDirection3D(points[n - 1], p, g_theme.GetSnapAngle()) : p);
    RebuildLines(mode);
    return points.Count() - 1;
}

void ScreenPoints::Set(int index, const Vector3& p, int mode, bool snap) {
    if (index < 0 || index >= points.Count()) return;
    // Only this point is snapped; the points after it stay put, so their directions may no longer
    // be multiples of the snap angle.
    points[index] = snap && index > 0 ? SnapDirection3D(points[index - 1], p, g_theme.GetSnapAngle()) : p;
    RebuildLines(mode);
}

void ScreenPoints::Clear() {
    points.SetSize(0, false);
    lineVertices.SetSize(0, false);
}

// Straight lines repeat every inner point; the curve is the tracks' B-spline of the points (two points
// make the one segment between them).
void ScreenPoints::RebuildLines(int mode) {
    // Four points give p0 p1 p1 p2 p2 p3, six vertices for three segments. A single point leaves
    // one vertex, which the pair loops skip. A mode other than the two known ones leaves no lines.
    lineVertices.SetSize(0, false);
    const int n = points.Count();
    if (mode == kStraight) {
        for (int i = 0; i < n; ++i) {
            lineVertices.Append(points[i]);
            if (i > 0 && i < n - 1) lineVertices.Append(points[i]);
        }
    } else if (mode == kCurve) {
        BSplinePolyline(points, &lineVertices);
    }
}

int ScreenPoints::ProjectPoints(const ViewCamera& camera) {
    projectedPoints.SetSize(0, false);
    const Matrix4 m = camera.GetWindowTransform();
    for (const Vector3& p : points) {
        Vector4 h = Matrix4::Transform(p, m);
        // Hidden points are left out, so a projected index is not a point index: with the second
        // of three points hidden, projected point 1 is the third point.
        if (PointInViewport(h, camera.viewport)) projectedPoints.Append(Vector2(h.x, h.y));
    }
    return projectedPoints.Count();
}

int ScreenPoints::ProjectLines(const ViewCamera& camera) {
    projectedLineEnds.SetSize(0, false);
    const Matrix4 m = camera.GetWindowTransform();
    for (int k = 0; k + 1 < lineVertices.Count(); k += 2) {
        Vector4 a = Matrix4::Transform(lineVertices[k], m), b = Matrix4::Transform(lineVertices[k + 1], m);
        // Clipping moves a and b to the visible part, so the stored ends may lie on the window's
        // edge rather than at the vertices.
        if (!ClipLineToView(a, b, camera.viewport)) continue;
        projectedLineEnds.Append(Vector2(a.x, a.y));
        projectedLineEnds.Append(Vector2(b.x, b.y));
    }
    return projectedLineEnds.Count() / 2;
}

bool ScreenPoints::GetProjectedPoint(int index, double* x, double* y) const {
    if (index < 0 || index >= projectedPoints.Count()) return false;
    if (x) *x = projectedPoints[index].x;
    if (y) *y = projectedPoints[index].y;
    return true;
}

bool ScreenPoints::GetProjectedLine(int index, double* x0, double* y0, double* x1, double* y1) const {
    if (index < 0 || index >= projectedLineEnds.Count() / 2) return false;
    const Vector2 &a = projectedLineEnds[2 * index], &b = projectedLineEnds[2 * index + 1];
    double* outs[] = {x0, y0, x1, y1};
    const double values[] = {a.x, a.y, b.x, b.y};
    for (int k = 0; k < 4; ++k)
        if (outs[k]) *outs[k] = values[k];
    return true;
}

void DrawScreenPath(RefAPI* renderer) {
    if (!IsRendererReady(renderer)) return;
    const ScreenPoints& s = g_screenPoints;
    const Vector4 colour = g_theme.GetSelectionColor();
    renderer->SetLineColor(colour);
    for (int k = 0; k + 1 < s.lineVertices.Count(); k += 2) renderer->DrawLine(s.lineVertices[k], s.lineVertices[k + 1]);
    for (const Vector3& p : s.points) renderer->DrawPoint(p, colour);
}
