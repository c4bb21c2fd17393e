// signm_api: the signm_ family: traffic signs of the current simulation by id.
#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "scene/HSignManager.h"
#include "scene/MarkAccess.h"
#include "views/Theme.h"

namespace {

// Runs the operation on the sign and reports 1 (0 when there is no such sign).
template <class Operation>
int WithSign(int id, Operation operation) {
    // The manager stores entries, and Sign() reaches the sign inside, so callers of this helper
    // work on HSign alone. Nothing is taken from the operation's result: 1 means the sign was
    // found and the operation completed.
    return WithMark<HSignManager>(id, 0, [&](HSignEntry& entry) {
        operation(entry.Sign());
        return 1;
    });
}

}  // namespace

NX_API int NX_CALL signm_AddSign(int id, double x, double y, const wchar_t* shape) {
    return AddMark<HSignManager>(id, [&](HSignManager& m) { return m.AddSign(Vector2(x, y), shape); });
}

NX_API int NX_CALL signm_SetHandlePosition(int id, int handle, double x, double y) {
    return WithSign(id, [&](HSign& sign) { sign.SetHandlePosition(handle, x, y); });
}

NX_API int NX_CALL signm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithSign(id, [&](HSign& sign) {
        // One read supplies both outputs, so x and y belong to the same handle position; either
        // pointer may be null.
        Vector2 at = sign.GetHandlePosition(handle);
        SetIfNotNull(x, at.x);
        SetIfNotNull(y, at.y);
    });
}

NX_API double NX_CALL signm_GetZ(int id) {
    // Uses WithMark directly because WithSign can return only a status. The height is that of the
    // ground point, and a missing sign gives 0.0, which can also be a real height.
    return WithMark<HSignManager>(id, 0.0, [](HSignEntry& entry) { return entry.Sign().groundPoint.z; });
}

NX_API void NX_CALL signm_Select(int id) {
    SelectMark<HSignManager>(id, true);
}

NX_API void NX_CALL signm_Deselect(int id) {
    SelectMark<HSignManager>(id, false);
}

NX_API int NX_CALL signm_IsSelected(int id) {
    return IsMarkSelected<HSignManager>(id);
}

NX_API void NX_CALL signm_Enable(int id) {
    EnableMark<HSignManager>(id, true);
}

NX_API void NX_CALL signm_Disable(int id) {
    EnableMark<HSignManager>(id, false);
}

NX_API int NX_CALL signm_SetOrientation(int id, double angle, int snap) {
    // With snap = 0 the angle is stored unchanged, so 17.3 stays 17.3. Otherwise SnapToStep
    // adjusts it with the theme's step as it is at this moment; a later change of the step does
    // not touch stored angles.
    return WithSign(id, [&](HSign& sign) { sign.angle = snap ? SnapToStep(angle, g_theme.GetSnapAngle()) : angle; });
}

NX_API int NX_CALL signm_GetOrientation(int id, double* angle) {
    // After a snapped call this returns the adjusted angle, not the one the caller passed.
    return WithSign(id, [&](HSign& sign) { SetIfNotNull(angle, sign.angle); });
}

NX_API void NX_CALL signm_SetSize(int id, double width, double height, double poleHeight) {
    // WithSign's status is dropped because the function is void, so an unknown id goes unreported;
    // roadside sizes can be read back with signm_GetSize.
    WithSign(id, [&](HSign& sign) { sign.SetSize(width, height, poleHeight); });
}

NX_API int NX_CALL signm_GetSize(int id, double* width, double* height, double* poleHeight) {
    return WithSign(id, [&](HSign& sign) {
        SetIfNotNull(width, sign.width);
        SetIfNotNull(height, sign.height);
        SetIfNotNull(poleHeight, sign.poleHeight);
    });
}

NX_API void NX_CALL signm_SetShape(int id, const wchar_t* shape) {
    WithSign(id, [&](HSign& sign) { sign.SetShape(shape); });
}

NX_API void NX_CALL signm_RemoveSign(int id) {
    RemoveMark<HSignManager>(id);
}
