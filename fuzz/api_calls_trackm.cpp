// api_calls_trackm: the trackm_ rows of the C-interface fuzz target: every export by track id; without a
// simulation each answers with its neutral value (-1 for the adding and inserting exports and the
// followed body) and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

constexpr Target kTrack = Target::SceneObject;

const ApiCall kCalls[] = {
    ApiCall::Of<&trackm_AddTrack, kTrack, -1>("trackm_AddTrack"),
    ApiCall::Of<&trackm_RemoveTrack, kTrack>("trackm_RemoveTrack"),
    ApiCall::Of<&trackm_Select, kTrack>("trackm_Select"),
    ApiCall::Of<&trackm_Deselect, kTrack>("trackm_Deselect"),
    ApiCall::Of<&trackm_IsSelected, kTrack>("trackm_IsSelected"),
    ApiCall::Of<&trackm_Enable, kTrack>("trackm_Enable"),
    ApiCall::Of<&trackm_Disable, kTrack>("trackm_Disable"),
    ApiCall::Of<&trackm_SetHandlePosition, kTrack>("trackm_SetHandlePosition"),
    ApiCall::Of<&trackm_GetHandlePosition, kTrack>("trackm_GetHandlePosition"),
    ApiCall::Of<&trackm_GetPointCount, kTrack>("trackm_GetPointCount"),
    ApiCall::Of<&trackm_GetPoint, kTrack>("trackm_GetPoint"),
    ApiCall::Of<&trackm_SetPoint, kTrack>("trackm_SetPoint"),
    ApiCall::Of<&trackm_InsertPoint, kTrack, -1>("trackm_InsertPoint"),
    ApiCall::Of<&trackm_RemovePoint, kTrack>("trackm_RemovePoint"),
    ApiCall::Of<&trackm_SetTraceBody, kTrack>("trackm_SetTraceBody"),
    ApiCall::Of<&trackm_GetTraceBody, kTrack, -1>("trackm_GetTraceBody"),
    ApiCall::Of<&trackm_SetParams, kTrack>("trackm_SetParams"),
    ApiCall::Of<&trackm_GetParams, kTrack>("trackm_GetParams"),
};

}  // namespace

Family TrackCalls() {
    return kCalls;
}

}  // namespace apifuzz
