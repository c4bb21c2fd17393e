// pointm_api: the pointm_ family: marked points of the current simulation by id.
#include "nadrix.h"
#include "scene/HPointManager.h"
#include "scene/MarkAccess.h"

// Exposes marked points by id, with the lookup, selection, enabling and removal done by templates
// shared with the other kinds of mark. Calls that need the point itself run a lambda through
// WithMark, which returns 1 from the lambda or the fallback 0 when the id is not found.
// Coordinates and text come back through pointers, and each may be null.
NX_API int NX_CALL pointm_AddPoint(int id, double x, double y) {
    return AddMark<HPointManager>(id, [&](HPointManager& m) { return m.AddPoint(Vector2(x, y)); });
}

NX_API int NX_CALL pointm_SetHandlePosition(int id, int handle, double x, double y) {
    return WithMark<HPointManager>(id, 0, [&](HPoint& p) {
        p.SetHandlePosition(handle, x, y);
        return 1;
    });
}

NX_API int NX_CALL pointm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithMark<HPointManager>(id, 0, [&](HPoint& p) {
        // The handle is not range-checked here; HPoint decides what an unknown number means.
        Vector2 at = p.GetHandlePosition(handle);
        SetIfNotNull(x, at.x);
        SetIfNotNull(y, at.y);
        return 1;
    });
}

NX_API void NX_CALL pointm_Select(int id) {
    SelectMark<HPointManager>(id, true);
}

NX_API void NX_CALL pointm_Deselect(int id) {
    SelectMark<HPointManager>(id, false);
}

NX_API int NX_CALL pointm_IsSelected(int id) {
    return IsMarkSelected<HPointManager>(id);
}

NX_API void NX_CALL pointm_Enable(int id) {
    EnableMark<HPointManager>(id, true);
}

NX_API void NX_CALL pointm_Disable(int id) {
    EnableMark<HPointManager>(id, false);
}

NX_API int NX_CALL pointm_SetText(int id, const wchar_t* text) {
    return WithMark<HPointManager>(id, 0, [&](HPoint& p) {
        p.SetText(text);
        return 1;
    });
}

NX_API int NX_CALL pointm_GetText(int id, const wchar_t** text) {
    return WithMark<HPointManager>(id, 0, [&](HPoint& p) {
        // The text pointer is passed on without a copy.
        SetIfNotNull(text, p.GetText());
        return 1;
    });
}

NX_API void NX_CALL pointm_RemovePoint(int id) {
    RemoveMark<HPointManager>(id);
}
