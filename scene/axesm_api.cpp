// axesm_api: the axesm_ family: measuring crosses of the current simulation by id.
#include "nadrix.h"
#include "scene/HAxesManager.h"
#include "scene/MarkAccess.h"

NX_API int NX_CALL axesm_AddAxes(int id, double x0, double y0, double x1, double y1) {
    return AddMark<HAxesManager>(id, [&](HAxesManager& m) { return m.AddAxes(Vector2(x0, y0), Vector2(x1, y1)); });
}

NX_API int NX_CALL axesm_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    return WithMark<HAxesManager>(id, 0, [&](HAxes& axes) {
        axes.SetHandlePosition(handle, x, y, snap != 0);
        return 1;
    });
}

NX_API int NX_CALL axesm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithMark<HAxesManager>(id, 0, [&](HAxes& axes) {
        Vector2 at = axes.GetHandlePosition(handle);
        SetIfNotNull(x, at.x);
        SetIfNotNull(y, at.y);
        return 1;
    });
}

NX_API void NX_CALL axesm_Select(int id) {
    SelectMark<HAxesManager>(id, true);
}

NX_API void NX_CALL axesm_Deselect(int id) {
    SelectMark<HAxesManager>(id, false);
}

NX_API int NX_CALL axesm_IsSelected(int id) {
    return IsMarkSelected<HAxesManager>(id);
}

NX_API void NX_CALL axesm_Enable(int id) {
    EnableMark<HAxesManager>(id, true);
}

NX_API void NX_CALL axesm_Disable(int id) {
    EnableMark<HAxesManager>(id, false);
}

NX_API void NX_CALL axesm_SetParams(int id, double a, double b, double c) {
    WithMark<HAxesManager>(id, [&](HAxes& axes) {
        axes.a = a;
        axes.b = b;
        axes.c = c;
    });
}

NX_API int NX_CALL axesm_GetParams(int id, double* a, double* b, double* c) {
    return WithMark<HAxesManager>(id, 0, [&](HAxes& axes) {
        SetIfNotNull(a, axes.a);
        SetIfNotNull(b, axes.b);
        SetIfNotNull(c, axes.c);
        return 1;
    });
}

NX_API void NX_CALL axesm_RemoveAxes(int id) {
    RemoveMark<HAxesManager>(id);
}
