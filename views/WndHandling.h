// WndHandling: a view window of the host, the base of the top view WndXY and the 3D view Wnd3D.
#pragma once

#include <cstdint>

#include "geometry/Vector3.h"
#include "geometry/ViewCamera.h"

struct NxWindow;
struct NxCanvas;

// The window object holds only its camera; every operation that needs the host window receives it. The
// operations keep this order, that of the wnd_ export table with InitRenderer first; there is no
// virtual destructor, the two window objects living as long as the library. Every operation runs on the
// host's thread and lets no failure reach its caller.
//
// The base paint is the top view's (WndXY.cpp); the camera navigation and the picks are in Picking.cpp.
// The picks return their neutral value on any failure: -1 for hits and keys, 0 for overlaps and plane
// points. The top view picks with a vertical ray through the ground point under the pixel; a scene
// object is picked through its kind's PickableObject operations (Picking.h).
class WndHandling {
public:
    explicit WndHandling(int cameraMode) : camera(cameraMode) {}
    WndHandling(const WndHandling&) = delete;
    WndHandling& operator=(const WndHandling&) = delete;

    // Loads pelwick (and tries pelgrom) for the first view; a later view is attached to the current
    // renderer. Failures are logged.
    virtual void InitRenderer(NxWindow* window);
    // InitRenderer, then the camera viewport from the client size with a 60 degree field of view.
    virtual void Create(NxWindow* window);
    // Nothing; the top view overrides it.
    virtual void Destroy(NxWindow* window);
    virtual void OnPaint(NxWindow* window, double gridX, double gridY, bool playing, NxCanvas* dc, int x,
                         int y, int w, int h, bool drawScreenPath);
    // With a ready renderer: the viewport follows the client size, the field of view goes back to 60
    // degrees and a paint is queued. Before that, nothing.
    virtual void OnSize(NxWindow* window);
    virtual void CameraMove(double x, double y, double dx, double dy, bool keepTarget);
    virtual void CameraRotate(double x, double y, double dx, double dy, bool aroundCursor, bool snap);
    virtual void CameraZoom(double x, double y, double delta, bool aroundCursor);
    virtual void CameraZoomWindow(double x0, double y0, double x1, double y1);
    virtual void CameraZoomExtents(bool selectedOnly);
    virtual void CameraScale(double factor);
    virtual int HitBody(double x, double y, int bodyId);
    virtual int NearestKey(double x, double y, int* kind, int bodyId, bool flag);
    virtual int HitCollision(double x, double y, uint32_t idLow, uint32_t idHigh);
    virtual int NearestCollisionKey(double x, double y, bool flag, int64_t* contactId);
    // The ground point (z = 0) under the pixel in the top view, whatever mode and z; false without a
    // simulation or when the pixel shows no ground.
    virtual bool GetPtAtPlaneXY(double x, double y, double* outX, double* outY, int mode, double z);
    // With a ready renderer: the renderer inverts its picture and a paint is queued.
    virtual void Invert(NxWindow* window);
    // With a ready renderer: the toggle flips, reaches the renderer and a paint is queued; without one
    // nothing changes, not even the toggle.
    virtual void TurnContours(NxWindow* window);
    virtual void TurnEdges(NxWindow* window);
    virtual void TurnShadows(NxWindow* window);
    virtual void TurnText(NxWindow* window);
    // The spacing of the last grid drawn, m; 1 without a ready renderer.
    virtual double GetGridSize();
    virtual void CameraReset();
    // Stores the three vectors into the camera as they are: no normalising, no top-view adjustment.
    virtual void SetCamera(const Vector3& eye, const Vector3& target, const Vector3& up);
    // Writes eye, target and up to the non-null pointers; 1.
    virtual int GetCamera(double* eyeX, double* eyeY, double* eyeZ, double* targetX, double* targetY,
                          double* targetZ, double* upX, double* upY, double* upZ);
    virtual int HitRoad(double x, double y, int id);
    virtual int HitPoly(double x, double y, int id);
    virtual int HitBmpPlane(double x, double y, int id);
    virtual int HitHPoint(double x, double y, int id);
    virtual int HitHLine(double x, double y, int id);
    virtual int HitHAxes(double x, double y, int id);
    virtual int HitHSign(double x, double y, int id);
    virtual int HitHTrack(double x, double y, int id, bool insert);
    virtual int HitHText(double x, double y, int id, bool caret);
    virtual int HitHCamera(double x, double y, int id);
    virtual bool TestOverlapPoly(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHPoint(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHLine(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHAxes(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHTrack(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHText(double x, double y, double w, double h, int id);
    virtual bool TestOverlapHSign(double x, double y, double w, double h, int id);
    virtual void SetTraceBody(int id);
    virtual int GetTraceBody();
    // The default outline font of pelwick, and of the current renderer when that is another one.
    virtual void SetDefaultFont(const wchar_t* face, bool bold, bool italic);

    ViewCamera camera;

protected:
    ~WndHandling() = default;

    // The camera viewport from the window's client size: depth 0.001 to 10000 m, field of view 60
    // degrees. False for a null window.
    bool FitViewportToWindow(NxWindow* window);
};
