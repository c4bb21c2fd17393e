// PolyDrawing: a ground polygon's outlines, handles and label, and its hit and overlap tests.
#include <cmath>
#include <cstdio>

#include "geometry/Polygon2D.h"
#include "geometry/SegmentLists.h"
#include "geometry/ViewCamera.h"
#include "refapi.h"
#include "scene/GroundPick.h"
#include "scene/Poly.h"
#include "scene/PolyManager.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Draws a ground polygon and tells which piece of it lies under a window point or in a rectangle.
// The part outlines come from partPoints, one flat array that PartStart and partSizes cut into
// runs, while the handles, the selection line and the label's anchor come from outline. Draw
// leaves out lines and handles during play but still ends with the label. The picking methods work
// from the camera and ignore the renderer.
constexpr double kLineHeight = 0.01;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kLabelCapacity = 200;  // 199 characters and the terminator
constexpr double kFaintAlpha = 0.25;

// Fewer than two points draw nothing; four closed points give three lines and a fourth back to the
// first.
void DrawLoop(RefAPI& r, const Vector2* points, int count, bool closed) {
    for (int i = 1; i < count; ++i)
        r.DrawLine(Vector3(points[i - 1].x, points[i - 1].y, kLineHeight), Vector3(points[i].x, points[i].y, kLineHeight));
    if (closed && count > 1)
        r.DrawLine(Vector3(points[count - 1].x, points[count - 1].y, kLineHeight),
                   Vector3(points[0].x, points[0].y, kLineHeight));
}

// The modulo joins the last point to the first; with a count of 0 the loop body, and so the
// division, is not reached.
void DrawLoop3D(RefAPI& r, const Vector3* points, int count) {
    for (int i = 0; i < count; ++i) r.DrawLine(points[i], points[(i + 1) % count]);
}

}  // namespace

// Returns swprintf's result, which is negative when the text does not fit, so the caller has to
// check it. Angles are stored in radians and shown in degrees: a phi of 0.5 prints as 28.648.
int Poly::FormatLabel(wchar_t* text, int capacity) const {
    const double phiDeg = phi * kDegreesPerRadian, psiDeg = psi * kDegreesPerRadian;
    if (slopeOn && frictionOn)
        return std::swprintf(text, capacity, L"phi: %.3f; psi: %.3f; z: %.3f; \u00b5: %.3f", phiDeg, psiDeg, z, mu);
    if (slopeOn) return std::swprintf(text, capacity, L"phi: %.3f; psi: %.3f; z: %.3f", phiDeg, psiDeg, z);
    if (frictionOn) return std::swprintf(text, capacity, L"\u00b5: %.3f", mu);
    text[0] = 0;
    return 0;
}

// At the outline point nearest to the bounds' corner (max x, min y), the first of equally near ones.
void Poly::DrawLabel(RefAPI& r, bool playing) const {
    if (outline.Count() == 0 || !HasSlopeOrFriction()) return;
    const Vector2 corner(boundsMax.x, boundsMin.y);
    int nearest = 0;
    for (int i = 1; i < outline.Count(); ++i)
        if (Vector2::Distance(outline[i], corner) < Vector2::Distance(outline[nearest], corner)) nearest = i;
    wchar_t text[kLabelCapacity];
    // After a failed swprintf the terminator is not guaranteed, so the last element is set to 0 to
    // bound the string.
    if (FormatLabel(text, kLabelCapacity) < 0) text[kLabelCapacity - 1] = 0;
    const Vector3 at(outline[nearest].x + 0.25, outline[nearest].y + 0.25, 0);
    const Vector4 colour = selected && !playing ? g_theme.GetSelectionColor() : g_theme.GetFontColor();
    r.DrawText3D(at, Vector3(0, 0, 0), colour, g_theme.GetFontSize(), text, false, nullptr, false, false);
}

void Poly::Draw(RefAPI* renderer, double) {
    if (!renderer || !manager) return;
    RefAPI& r = *renderer;
    const Simulation* simulation = manager->GetSimulation();
    const bool playing = simulation && simulation->IsPlaying();
    if (!playing) {
        Vector4 line = g_theme.GetForegroundColor();
        // An unselected polygon with neither slope nor friction is drawn at a quarter of the
        // theme's alpha, so 1.0 becomes 0.25.
        if (!(selected || HasSlopeOrFriction())) line.w *= kFaintAlpha;
        r.SetLineColor(line);
        for (int k = 0; k < partSizes.Count(); ++k)
            DrawLoop(r, partPoints.Data() + PartStart(k), partSizes[k], true);
        if (selected) {
            if (slopeOn) {
                // This array belongs to the manager and is shared by its polygons, so its contents
                // must be used before another polygon is drawn.
                Array<Vector3>& lifted = Manager().liftedPoints;
                if (!lifted.SetSize(partPoints.Count(), false)) throw std::bad_alloc();
                // Lifted points keep the indices of partPoints, which is why PartStart(k) below
                // serves both arrays.
                LiftPointsToPlane(partPoints.Data(), lifted.Data(), sizeof(Vector2), sizeof(Vector3),
                                  partPoints.Count(), slopeNormal, slopeOrigin);
                r.SetLineColor(g_theme.GetForegroundColor());
                for (int k = 0; k < partSizes.Count(); ++k)
                    DrawLoop3D(r, lifted.Data() + PartStart(k), partSizes[k]);
            }
            const Vector4 selection = g_theme.GetSelectionColor();
            r.SetLineColor(selection);
            DrawLoop(r, outline.Data(), outline.Count(), IsArea());
            for (const Vector2& p : outline) r.DrawPoint(Vector3(p.x, p.y, kLineHeight), selection);
        }
    }
    DrawLabel(r, playing);
}

// Handles are numbered from 1 so that 0 can mean the body. They are tried before the body and from
// the last to the first: with four points, a hit on index 3 returns 4, and of two overlapping
// handles the higher number wins.
int Poly::HitTest(RefAPI*, double x, double y, const ViewCamera& camera) const {
    for (int i = outline.Count(); i >= 1; --i)
        if (camera.IsNearScreenPoint(x, y, Vector3(outline[i - 1].x, outline[i - 1].y, 0))) return i;
    Vector2 ground;
    if (!GroundPointUnder(camera, x, y, &ground)) return -1;
    for (int k = 0; k < partSizes.Count(); ++k)
        if (PointInPolygon2D(ground, partPoints.Data(), PartStart(k), partSizes[k], 1, true)) return 0;
    return -1;
}

bool Poly::TestOverlap(RefAPI*, double x, double y, double w, double h, const ViewCamera& camera) const {
    for (int k = 0; k < partSizes.Count(); ++k)
        if (camera.PolylineInRect2D(x, y, w, h, partPoints.Data() + PartStart(k), partSizes[k], true)) return true;
    return false;
}
