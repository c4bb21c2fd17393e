// Wnd3D: the 3D view; it paints the scene in 3D, follows what TraceBodyId names and shows the selected
// scene camera in an inset.
#pragma once

#include "geometry/Matrix4.h"
#include "views/WndHandling.h"

class Simulation;
class RefAPI;

class Wnd3D : public WndHandling {
public:
    Wnd3D() : WndHandling(ViewCamera::kMode3D) {}
    ~Wnd3D() = default;

    // One frame at the display time, in a fixed order of layers (the software renderer has no depth
    // buffer: each flush paints what was queued under everything after it). Draws nothing while another
    // paint of the window is queued; without a ready renderer the window turns grey with a note. The
    // time it took becomes LastPaintTime unless it was skipped or failed. dc, x, y, w and h are not read.
    void OnPaint(NxWindow* window, double gridX, double gridY, bool playing, NxCanvas* dc, int x, int y,
                 int w, int h, bool drawScreenPath) override;
    // The picks with the pick ray of the pixel itself; contact markers are measured in the plane that
    // faces the viewer. GetPtAtPlaneXY: mode 0 the first hit on the fixed bodies (the ground body too),
    // any other mode the plane at height z.
    int HitBody(double x, double y, int bodyId) override;
    int NearestKey(double x, double y, int* kind, int bodyId, bool flag) override;
    int HitCollision(double x, double y, uint32_t idLow, uint32_t idHigh) override;
    int NearestCollisionKey(double x, double y, bool flag, int64_t* contactId) override;
    bool GetPtAtPlaneXY(double x, double y, double* outX, double* outY, int mode, double z) override;
    // Gives the renderer the frame's camera: the window's camera, or with `follow` a copy that follows
    // TraceBodyId (a scene camera, the film camera or a body). The window's camera never changes.
    void SetupCamera(bool follow);
    // The first enabled and selected scene camera's view in a corner of the window, framed in the
    // selection colour; then the frame's camera again. Nothing without scene cameras or while playing.
    void DrawInsetViews(NxWindow* window, double gridX, double gridY, bool playing);

    // The inset's rectangle in a window of the viewport's size: max(100, H / 4) high, 1.333 times as
    // wide, 5 pixels from the right edge and from the top (software renderer) or the bottom.
    static Viewport InsetViewport(const Viewport& window, bool software);
    // A copy of the camera looking out of a scene camera placed by the matrix: its eye at the matrix's
    // origin, the view along its x axis, up along its z axis, a 45 degree field of view.
    static ViewCamera CameraFromMatrix(const ViewCamera& camera, const Matrix4& placement);
    // A copy of the camera that looks where TraceBodyId says at time t (a scene camera, the film camera,
    // else the body as its target); the copy unchanged when nothing it names exists.
    static ViewCamera FollowCamera(const ViewCamera& camera, const Simulation& sim, double t);

private:
    void PaintScene(NxWindow* window, double gridX, double gridY, bool playing, bool drawScreenPath, RefAPI& r,
                    Simulation* sim);
};
