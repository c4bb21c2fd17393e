// wnd_api: the wnd_ family: the two view windows, each export one call on the window its selector picks
// (1 the top view, any other value the 3D view), and the background image of the 3D view.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "views/BackgroundImage.h"
#include "views/SelectWindow.h"

namespace {

template <class Operation>
void OnWindow(int which, Operation operation) {
    Guarded([&] { operation(SelectWindow(which)); });
}

template <class Result, class Operation>
Result OnWindow(int which, Result neutral, Operation operation) {
    return Guarded(neutral, [&] { return Result(operation(SelectWindow(which))); });
}

}  // namespace

NX_API void NX_CALL wnd_Create(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.Create(window); });
}

NX_API void NX_CALL wnd_Destroy(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.Destroy(window); });
}

NX_API void NX_CALL wnd_OnPaint(int which, NxWindow* window, double gridX, double gridY, int playing,
                                NxCanvas* dc, int x, int y, int w, int h, int drawScreenPath) {
    OnWindow(which, [&](WndHandling& v) {
        v.OnPaint(window, gridX, gridY, playing != 0, dc, x, y, w, h, drawScreenPath != 0);
    });
}

NX_API void NX_CALL wnd_OnSize(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.OnSize(window); });
}

NX_API void NX_CALL wnd_CameraMove(int which, double x, double y, double dx, double dy, int keepTarget) {
    OnWindow(which, [&](WndHandling& w) { w.CameraMove(x, y, dx, dy, keepTarget != 0); });
}

NX_API void NX_CALL wnd_CameraRotate(int which, double x, double y, double dx, double dy, int aroundCursor,
                                     int snap) {
    OnWindow(which, [&](WndHandling& w) { w.CameraRotate(x, y, dx, dy, aroundCursor != 0, snap != 0); });
}

NX_API void NX_CALL wnd_CameraZoom(int which, double x, double y, double delta, int aroundCursor) {
    OnWindow(which, [&](WndHandling& w) { w.CameraZoom(x, y, delta, aroundCursor != 0); });
}

NX_API void NX_CALL wnd_CameraZoomWindow(int which, double x0, double y0, double x1, double y1) {
    OnWindow(which, [&](WndHandling& w) { w.CameraZoomWindow(x0, y0, x1, y1); });
}

NX_API void NX_CALL wnd_CameraZoomExtents(int which, int selectedOnly) {
    OnWindow(which, [&](WndHandling& w) { w.CameraZoomExtents(selectedOnly != 0); });
}

NX_API void NX_CALL wnd_CameraScale(int which, double factor) {
    OnWindow(which, [&](WndHandling& w) { w.CameraScale(factor); });
}

NX_API int NX_CALL wnd_HitBody(int which, double x, double y, int bodyId) {
    return OnWindow(which, -1, [&](WndHandling& w) { return w.HitBody(x, y, bodyId); });
}

NX_API int NX_CALL wnd_NearestKey(int which, double x, double y, int* kind, int bodyId, int flag) {
    return OnWindow(which, -1, [&](WndHandling& w) { return w.NearestKey(x, y, kind, bodyId, flag != 0); });
}

NX_API int NX_CALL wnd_HitCollision(int which, double x, double y, uint32_t idLow, uint32_t idHigh) {
    return OnWindow(which, -1, [&](WndHandling& w) { return w.HitCollision(x, y, idLow, idHigh); });
}

NX_API int NX_CALL wnd_NearestCollisionKey(int which, double x, double y, int flag, int64_t* contactId) {
    return OnWindow(which, -1,
                    [&](WndHandling& w) { return w.NearestCollisionKey(x, y, flag != 0, contactId); });
}

NX_API int NX_CALL wnd_GetPtAtPlaneXY(int which, double x, double y, double* outX, double* outY, int mode,
                                      double z) {
    return OnWindow(which, 0, [&](WndHandling& w) { return w.GetPtAtPlaneXY(x, y, outX, outY, mode, z); });
}

NX_API void NX_CALL wnd_Invert(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.Invert(window); });
}

NX_API void NX_CALL wnd_TurnContours(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.TurnContours(window); });
}

NX_API void NX_CALL wnd_TurnEdges(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.TurnEdges(window); });
}

NX_API void NX_CALL wnd_TurnShadows(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.TurnShadows(window); });
}

NX_API void NX_CALL wnd_TurnText(int which, NxWindow* window) {
    OnWindow(which, [&](WndHandling& w) { w.TurnText(window); });
}

NX_API double NX_CALL wnd_GetGridSize(int which) {
    return OnWindow(which, 1.0, [](WndHandling& w) { return w.GetGridSize(); });
}

NX_API void NX_CALL wnd_CameraReset(int which) {
    OnWindow(which, [](WndHandling& w) { w.CameraReset(); });
}

NX_API void NX_CALL wnd_SetCamera(int which, double eyeX, double eyeY, double eyeZ, double targetX,
                                  double targetY, double targetZ, double upX, double upY, double upZ) {
    OnWindow(which, [&](WndHandling& w) {
        w.SetCamera(Vector3(eyeX, eyeY, eyeZ), Vector3(targetX, targetY, targetZ), Vector3(upX, upY, upZ));
    });
}

NX_API int NX_CALL wnd_GetCamera(int which, double* eyeX, double* eyeY, double* eyeZ, double* targetX,
                                 double* targetY, double* targetZ, double* upX, double* upY, double* upZ) {
    return OnWindow(which, 0, [&](WndHandling& w) {
        return w.GetCamera(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
    });
}

#define NX_WND_HIT(Name)                                                                      \
    NX_API int NX_CALL wnd_##Name(int which, double x, double y, int id) {                    \
        return OnWindow(which, -1, [&](WndHandling& w) { return w.Name(x, y, id); });         \
    }
NX_WND_HIT(HitRoad)
NX_WND_HIT(HitPoly)
NX_WND_HIT(HitBmpPlane)
NX_WND_HIT(HitHPoint)
NX_WND_HIT(HitHLine)
NX_WND_HIT(HitHAxes)
NX_WND_HIT(HitHSign)
NX_WND_HIT(HitHCamera)

NX_API int NX_CALL wnd_HitHTrack(int which, double x, double y, int id, int insert) {
    return OnWindow(which, -1, [&](WndHandling& w) { return w.HitHTrack(x, y, id, insert != 0); });
}

NX_API int NX_CALL wnd_HitHText(int which, double x, double y, int id, int caret) {
    return OnWindow(which, -1, [&](WndHandling& w) { return w.HitHText(x, y, id, caret != 0); });
}

#define NX_WND_OVERLAP(Name)                                                                     \
    NX_API int NX_CALL wnd_##Name(int which, double x, double y, double w, double h, int id) {   \
        return OnWindow(which, 0, [&](WndHandling& v) { return v.Name(x, y, w, h, id) ? 1 : 0; }); \
    }
NX_WND_OVERLAP(TestOverlapPoly)
NX_WND_OVERLAP(TestOverlapHPoint)
NX_WND_OVERLAP(TestOverlapHLine)
NX_WND_OVERLAP(TestOverlapHAxes)
NX_WND_OVERLAP(TestOverlapHTrack)
NX_WND_OVERLAP(TestOverlapHText)
NX_WND_OVERLAP(TestOverlapHSign)

NX_API void NX_CALL wnd_SetTraceBody(int which, int id) {
    OnWindow(which, [&](WndHandling& w) { w.SetTraceBody(id); });
}

NX_API int NX_CALL wnd_GetTraceBody(int which) {
    return OnWindow(which, -1, [](WndHandling& w) { return w.GetTraceBody(); });
}

NX_API void NX_CALL wnd_SetDefaultFont(int which, const wchar_t* face, int bold, int italic) {
    OnWindow(which, [&](WndHandling& w) { w.SetDefaultFont(face, bold != 0, italic != 0); });
}

NX_API void NX_CALL wnd_SetBackground(const wchar_t* file) {
    Guarded([&] { g_backgroundImage.SetFileName(file); });
}

NX_API int NX_CALL wnd_GetBackground(const wchar_t** file) {
    return Guarded(0, [&] {
        if (!file) return 0;
        *file = g_backgroundImage.GetFileName();
        return 1;
    });
}

NX_API void NX_CALL wnd_SetBackgroundSize(double size) {
    Guarded([&] { g_backgroundImage.size = size; });
}

NX_API double NX_CALL wnd_GetBackgroundSize(void) {
    return Guarded(0.0, [] { return g_backgroundImage.size; });
}

NX_API void NX_CALL wnd_SetBackgroundTimeOffset(double seconds) {
    Guarded([&] { g_backgroundImage.timeOffset = seconds; });
}

NX_API double NX_CALL wnd_GetBackgroundTimeOffset(void) {
    return Guarded(0.0, [] { return g_backgroundImage.timeOffset; });
}

NX_API void NX_CALL wnd_SetBackgroundTimeScale(double scale) {
    Guarded([&] { g_backgroundImage.timeScale = scale; });
}

NX_API double NX_CALL wnd_GetBackgroundTimeScale(void) {
    return Guarded(0.0, [] { return g_backgroundImage.timeScale; });
}

NX_API void NX_CALL wnd_SetBackgroundShow(int show) {
    Guarded([&] { g_backgroundImage.show = show != 0; });
}

NX_API int NX_CALL wnd_GetBackgroundShow(void) {
    return Guarded(0, [] { return g_backgroundImage.show ? 1 : 0; });
}

NX_API void NX_CALL wnd_SetBackgroundPosition(double x, double y) {
    Guarded([&] { g_backgroundImage.position = Vector2(x, y); });
}

NX_API void NX_CALL wnd_GetBackgroundPosition(double* x, double* y) {
    Guarded([&] {
        SetIfNotNull(x, g_backgroundImage.position.x);
        SetIfNotNull(y, g_backgroundImage.position.y);
    });
}
