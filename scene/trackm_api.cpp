// trackm_api: the trackm_ family: tracks that cars follow, their control points, followed body and
// steering parameters, by id.
#include "nadrix.h"
#include "scene/HTrackAccess.h"
#include "views/ScreenPoints.h"

// Any nonzero fromScreenPoints seeds the new track from the shared g_screenPoints list; zero
// passes null instead. The id that comes back is the one GiveWantedId returns, so the caller
// should keep that rather than assume its own id was taken. The fallback is -1.
NX_API int NX_CALL trackm_AddTrack(int id, int fromScreenPoints) {
    return WithTrackManager(-1, [&](HTrackManager& tracks) {
        return GiveWantedId(tracks.AddTrack(fromScreenPoints ? &g_screenPoints.points : nullptr), id);
    });
}

NX_API void NX_CALL trackm_RemoveTrack(int id) {
    WithTrackManager(0, [&](HTrackManager& tracks) { return tracks.RemoveTrack(id); });
}

NX_API void NX_CALL trackm_Select(int id) {
    // Selection is a plain field of the track, so it is written directly.
    WithTrack(id, [](HTrack& t) { t.selected = 1; });
}

NX_API void NX_CALL trackm_Deselect(int id) {
    WithTrack(id, [](HTrack& t) { t.selected = 0; });
}

NX_API int NX_CALL trackm_IsSelected(int id) {
    return WithTrack(id, 0, [](HTrack& t) { return t.selected ? 1 : 0; });
}

NX_API void NX_CALL trackm_Enable(int id) {
    // Unlike selection, enabling goes through the manager by id. The result of SetEnabled is
    // dropped because the export returns nothing.
    WithTrackManager(0, [&](HTrackManager& tracks) { return tracks.SetEnabled(id, true); });
}

NX_API void NX_CALL trackm_Disable(int id) {
    WithTrackManager(0, [&](HTrackManager& tracks) { return tracks.SetEnabled(id, false); });
}

NX_API int NX_CALL trackm_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    return WithTrack(id, 0, [&](HTrack& t) { return t.SetHandlePosition(handle, x, y, snap != 0) ? 1 : 0; });
}

NX_API int NX_CALL trackm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithTrack(id, 0, [&](HTrack& t) { return t.GetHandlePosition(handle, x, y) ? 1 : 0; });
}

NX_API int NX_CALL trackm_GetPointCount(int id) {
    // The fallback 0 is also the count of a track without points, so a caller cannot tell the two
    // apart from this result.
    return WithTrack(id, 0, [](HTrack& t) { return t.ControlPoints().Count(); });
}

NX_API int NX_CALL trackm_GetPoint(int id, int index, double* x, double* y) {
    return WithTrack(id, 0, [&](HTrack& t) { return t.GetPoint(index, x, y) ? 1 : 0; });
}

NX_API int NX_CALL trackm_SetPoint(int id, int index, double x, double y) {
    return WithTrack(id, 0, [&](HTrack& t) { return t.SetPoint(index, x, y) ? 1 : 0; });
}

NX_API int NX_CALL trackm_InsertPoint(int id, int index, double x, double y) {
    // The result of InsertPoint is passed on unchanged, not reduced to 1 or 0 as in the
    // neighbouring point calls, hence the fallback of -1.
    return WithTrack(id, -1, [&](HTrack& t) { return t.InsertPoint(index, Vector2(x, y)); });
}

NX_API int NX_CALL trackm_RemovePoint(int id, int index) {
    return WithTrack(id, 0, [&](HTrack& t) { return t.RemovePoint(index) ? 1 : 0; });
}

NX_API void NX_CALL trackm_SetTraceBody(int id, int bodyId) {
    WithTrack(id, [&](HTrack& t) { t.SetTraceBody(bodyId); });
}

NX_API int NX_CALL trackm_GetTraceBody(int id) {
    return WithTrack(id, -1, [](HTrack& t) { return t.GetTraceBody(); });
}

NX_API void NX_CALL trackm_SetParams(int id, double maxSteer, double maxSteerRate, double lookAheadTime,
                                     double lateralOffset) {
    // The braces fill TrackParams by position. All four values are doubles, so a changed field
    // order there would still compile and silently swap parameters.
    WithTrack(id, [&](HTrack& t) { t.SetParams({maxSteer, maxSteerRate, lookAheadTime, lateralOffset}); });
}

NX_API int NX_CALL trackm_GetParams(int id, double* maxSteer, double* maxSteerRate, double* lookAheadTime,
                                    double* lateralOffset) {
    return WithTrack(id, 0, [&](HTrack& t) {
        // Each output pointer may be null, so a caller can ask for just the values it needs. The
        // result 1 tells it that the outputs were filled.
        const TrackParams& p = t.GetParams();
        SetIfNotNull(maxSteer, p.maxSteer);
        SetIfNotNull(maxSteerRate, p.maxSteerRate);
        SetIfNotNull(lookAheadTime, p.lookAheadTime);
        SetIfNotNull(lateralOffset, p.lateralOffset);
        return 1;
    });
}
