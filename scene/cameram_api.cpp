// cameram_api: the cameram_ family: scene cameras, their placement, binding to bodies and the film, by id.
#include "nadrix.h"
#include "scene/HCameraAccess.h"

// Gives outside callers access to scene cameras by integer id: a lookup helper finds the camera
// and runs a short lambda on it. Adding and removing go to the camera manager instead, since there
// the set of cameras changes. Lambdas that also take t work on something time-dependent: world
// position, eye, traced body or type. Calls that return a result pass a fallback value ahead of
// the lambda, while void calls report nothing.
NX_API int NX_CALL cameram_AddCamera(int id, double x, double y) {
    return WithCameraManager(-1, [&](HCameraManager& cameras) { return GiveWantedId(cameras.AddCamera(x, y), id); });
}

NX_API void NX_CALL cameram_RemoveCamera(int id) {
    WithCameraManager(0, [&](HCameraManager& cameras) { return cameras.RemoveObject(id); });
}

// The handle number is unnamed and unused, so whatever the caller passes there, the camera itself
// is moved.
NX_API int NX_CALL cameram_SetHandlePosition(int id, int, double x, double y, double z) {
    return WithCamera(id, 0, [&](HCamera& c, double t) {
        c.SetWorldPosition(Vector3(x, y, z), t);
        return 1;
    });
}

NX_API int NX_CALL cameram_GetHandlePosition(int id, int, double* x, double* y, double* z) {
    return WithCamera(id, 0, [&](HCamera& c, double t) {
        // The eye is evaluated at time t, whereas cameram_GetParams hands out the stored position
        // field, so the two need not agree.
        SetIfNotNull(x, y, z, c.GetEye(t));
        return 1;
    });
}

NX_API void NX_CALL cameram_Select(int id) {
    WithCamera(id, [](HCamera& c) { c.selected = 1; });
}

NX_API void NX_CALL cameram_Deselect(int id) {
    WithCamera(id, [](HCamera& c) { c.selected = 0; });
}

NX_API int NX_CALL cameram_IsSelected(int id) {
    return WithCamera(id, 0, [](HCamera& c) { return c.selected ? 1 : 0; });
}

NX_API void NX_CALL cameram_Enable(int id) {
    WithCamera(id, [](HCamera& c) { c.enabled = 1; });
}

NX_API void NX_CALL cameram_Disable(int id) {
    WithCamera(id, [](HCamera& c) { c.enabled = 0; });
}

NX_API int NX_CALL cameram_GetAngle(int id, double* yaw, double* pitch) {
    return WithCamera(id, 0, [&](HCamera& c) {
        // The caller's pointers go straight to GetAngle without SetIfNotNull, so how null is
        // treated is decided there.
        c.GetAngle(yaw, pitch);
        return 1;
    });
}

NX_API void NX_CALL cameram_SetAngle(int id, double yaw, double pitch, int snap) {
    WithCamera(id, [&](HCamera& c) { c.SetAngle(yaw, pitch, snap != 0); });
}

NX_API void NX_CALL cameram_SetTraceBody(int id, int bodyId) {
    WithCamera(id, [&](HCamera& c, double t) { c.SetTraceBody(bodyId, t); });
}

NX_API int NX_CALL cameram_GetTraceBody(int id) {
    return WithCamera(id, -1, [](HCamera& c) { return c.GetTraceBody(); });
}

NX_API void NX_CALL cameram_SetType(int id, int type) {
    WithCamera(id, [&](HCamera& c, double t) { c.SetType(type, t); });
}

NX_API int NX_CALL cameram_GetType(int id) {
    return WithCamera(id, 0, [](HCamera& c) { return c.GetType(); });
}

NX_API void NX_CALL cameram_SetTime(int id, double t) {
    // This t is the caller's value and becomes the camera's start time; it is not the t that
    // WithCamera hands to other lambdas.
    WithCamera(id, [&](HCamera& c) { c.startTime = t; });
}

NX_API double NX_CALL cameram_GetTime(int id) {
    return WithCamera(id, 0.0, [](HCamera& c) { return c.startTime; });
}

NX_API void NX_CALL cameram_SetParams(int id, double t, double x, double y, double z, double yaw, double pitch,
                                      int type) {
    WithCamera(id, [&](HCamera& c) { c.SetParams(t, Vector3(x, y, z), yaw, pitch, type); });
}

NX_API int NX_CALL cameram_GetParams(int id, double* t, double* x, double* y, double* z, double* yaw,
                                     double* pitch, int* type) {
    return WithCamera(id, 0, [&](HCamera& c) {
        SetIfNotNull(t, c.startTime);
        SetIfNotNull(x, y, z, c.position);
        c.GetAngle(yaw, pitch);
        SetIfNotNull(type, c.GetType());
        return 1;
    });
}

NX_API void NX_CALL cameram_SetFilmState(int id, int on) {
    // Stores exactly 0 or 1: on = 5 is kept as 1.
    WithCamera(id, [&](HCamera& c) { c.film = on != 0 ? 1 : 0; });
}
