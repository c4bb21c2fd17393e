// linem_api: the linem_ family: measuring lines of the current simulation by id.
#include "nadrix.h"
#include "scene/HLineManager.h"
#include "scene/MarkAccess.h"

namespace {

// Runs the operation on the line and reports 1 (0 when there is no such line).
template <class Change>
int WithLine(int id, Change change) {
    // The operation's own result is discarded, so 1 means that the line was found and the
    // operation ran to its end, not that a value was accepted or changed.
    return WithMark<HLineManager>(id, 0, [&](HLine& line) {
        change(line);
        return 1;
    });
}

}  // namespace

NX_API int NX_CALL linem_AddLine(int id, double x0, double y0, double x1, double y1) {
    return AddMark<HLineManager>(id, [&](HLineManager& m) { return m.AddLine(Vector2(x0, y0), Vector2(x1, y1)); });
}

NX_API int NX_CALL linem_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    return WithLine(id, [&](HLine& line) { line.SetHandlePosition(handle, x, y, snap != 0); });
}

NX_API int NX_CALL linem_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithLine(id, [&](HLine& line) {
        // The handle number is passed on unchecked. Both coordinates are read once and then
        // written separately, so a caller who needs only one may pass null for the other.
        Vector2 at = line.GetHandlePosition(handle);
        SetIfNotNull(x, at.x);
        SetIfNotNull(y, at.y);
    });
}

// Selecting and enabling use the helpers shared with points, signs and texts, so a change in those
// helpers affects all four families.
NX_API void NX_CALL linem_Select(int id) {
    SelectMark<HLineManager>(id, true);
}

NX_API void NX_CALL linem_Deselect(int id) {
    SelectMark<HLineManager>(id, false);
}

NX_API int NX_CALL linem_IsSelected(int id) {
    return IsMarkSelected<HLineManager>(id);
}

NX_API void NX_CALL linem_Enable(int id) {
    EnableMark<HLineManager>(id, true);
}

NX_API void NX_CALL linem_Disable(int id) {
    EnableMark<HLineManager>(id, false);
}

NX_API int NX_CALL linem_SetText(int id, const wchar_t* text) {
    return WithLine(id, [&](HLine& line) { line.SetText(text); });
}

NX_API int NX_CALL linem_GetText(int id, const wchar_t** text) {
    // Hands out the pointer exactly as GetText returns it, with no copy made here, so callers
    // should not count on it after the text is set again or the line is removed.
    return WithLine(id, [&](HLine& line) { SetIfNotNull(text, line.GetText()); });
}

NX_API double NX_CALL linem_GetLength(int id) {
    // Returns the length itself instead of a 1 or 0 status, so 0.0 alone does not tell a missing
    // line from one of zero length.
    return WithMark<HLineManager>(id, 0.0, [](HLine& line) { return line.GetLength(); });
}

NX_API int NX_CALL linem_SetLength(int id, double length) {
    return WithLine(id, [&](HLine& line) { line.SetLength(length); });
}

NX_API int NX_CALL linem_SetType(int id, int type) {
    return WithLine(id, [&](HLine& line) { line.SetType(type); });
}

NX_API int NX_CALL linem_GetType(int id, int* type) {
    // The type is read directly from the field, but changing it goes through SetType; keep that
    // path for writes.
    return WithLine(id, [&](HLine& line) { SetIfNotNull(type, line.type); });
}

NX_API int NX_CALL linem_SetOrientation(int id, double angle) {
    return WithLine(id, [&](HLine& line) { line.SetOrientation(angle); });
}

NX_API int NX_CALL linem_GetOrientation(int id, double* angle) {
    return WithLine(id, [&](HLine& line) { SetIfNotNull(angle, line.GetOrientation()); });
}

NX_API void NX_CALL linem_RemoveLine(int id) {
    RemoveMark<HLineManager>(id);
}
