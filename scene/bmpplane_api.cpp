// bmpplane_api: the bmpplane_ family: the bitmap planes of the current simulation, by id.
#include "nadrix.h"
#include "scene/GroundAccess.h"

NX_API int NX_CALL bmpplane_AddPlane(int id, double x, double y, double widthPx, double heightPx,
                                     const wchar_t* imageFile) {
    return AddGroundObject<BmpPlane>(
        id, [&](BmpPlaneManager& m) { return m.AddBmpPlane(Vector2(x, y), widthPx, heightPx, imageFile); });
}

NX_API int NX_CALL bmpplane_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    return WithGroundObject<BmpPlane, true>(id, 0, [&](BmpPlane& p) {
        p.SetHandlePosition(handle, x, y, snap != 0);
        return 1;
    });
}

NX_API int NX_CALL bmpplane_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithGroundObject<BmpPlane>(id, 0, [&](BmpPlane& p) {
        p.GetHandlePosition(handle, x, y);
        return 1;
    });
}

NX_API void NX_CALL bmpplane_Select(int id) {
    SelectGroundObject<BmpPlane>(id, true);
}

NX_API void NX_CALL bmpplane_Deselect(int id) {
    SelectGroundObject<BmpPlane>(id, false);
}

NX_API int NX_CALL bmpplane_IsSelected(int id) {
    return IsGroundObjectSelected<BmpPlane>(id);
}

NX_API int NX_CALL bmpplane_SetOrientation(int id, double angle, int snap) {
    return WithGroundObject<BmpPlane, true>(id, 0, [&](BmpPlane& p) {
        p.SetOrientation(angle, snap != 0);
        return 1;
    });
}

NX_API int NX_CALL bmpplane_GetOrientation(int id, double* angle) {
    return WithGroundObject<BmpPlane>(id, 0, [&](BmpPlane& p) {
        SetIfNotNull(angle, p.angle);
        return 1;
    });
}

NX_API void NX_CALL bmpplane_Enable(int id) {
    EnableGroundObject<BmpPlane>(id, true);
}

NX_API void NX_CALL bmpplane_Disable(int id) {
    EnableGroundObject<BmpPlane>(id, false);
}

NX_API void NX_CALL bmpplane_SetLength(int id, double length) {
    EditGroundObject<BmpPlane>(id, [&](BmpPlane& p) { p.SetLength(length); });
}

NX_API int NX_CALL bmpplane_GetLength(int id, double* length) {
    return WithGroundObject<BmpPlane>(id, 0, [&](BmpPlane& p) {
        if (length) *length = p.GetLength();
        return 1;
    });
}

NX_API double NX_CALL bmpplane_GetScale(int id) {
    return WithGroundObject<BmpPlane>(id, 1.0, [](BmpPlane& p) { return p.scale; });
}

NX_API void NX_CALL bmpplane_SetParams(int id, double x, double y, double h1x, double h1y, double h2x, double h2y,
                                       double scale) {
    EditGroundObject<BmpPlane>(id, [&](BmpPlane& p) { p.SetParams(x, y, h1x, h1y, h2x, h2y, scale); });
}

NX_API void NX_CALL bmpplane_SetOpacityParams(int id, double alpha, double low, double high) {
    EditGroundObject<BmpPlane>(id, [&](BmpPlane& p) {
        p.alpha = alpha;
        p.low = low;
        p.high = high;
    });
}

NX_API int NX_CALL bmpplane_GetOpacityParams(int id, double* alpha, double* low, double* high) {
    return WithGroundObject<BmpPlane>(id, 0, [&](BmpPlane& p) {
        SetIfNotNull(alpha, p.alpha);
        SetIfNotNull(low, p.low);
        SetIfNotNull(high, p.high);
        return 1;
    });
}

NX_API void NX_CALL bmpplane_RemovePlane(int id) {
    RemoveGroundObject<BmpPlane>(id);
}
