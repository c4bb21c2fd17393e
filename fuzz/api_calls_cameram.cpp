// api_calls_cameram: the cameram_ rows of the C-interface fuzz target: every export by camera id; without
// a simulation each answers with its neutral value (-1 for the adding export and the trace body, 0.0 for
// the start time) and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

constexpr Target kCamera = Target::SceneObject;

const ApiCall kCalls[] = {
    ApiCall::Of<&cameram_AddCamera, kCamera, -1>("cameram_AddCamera"),
    ApiCall::Of<&cameram_RemoveCamera, kCamera>("cameram_RemoveCamera"),
    ApiCall::Of<&cameram_SetHandlePosition, kCamera>("cameram_SetHandlePosition"),
    ApiCall::Of<&cameram_GetHandlePosition, kCamera>("cameram_GetHandlePosition"),
    ApiCall::Of<&cameram_Select, kCamera>("cameram_Select"),
    ApiCall::Of<&cameram_Deselect, kCamera>("cameram_Deselect"),
    ApiCall::Of<&cameram_IsSelected, kCamera>("cameram_IsSelected"),
    ApiCall::Of<&cameram_Enable, kCamera>("cameram_Enable"),
    ApiCall::Of<&cameram_Disable, kCamera>("cameram_Disable"),
    ApiCall::Of<&cameram_GetAngle, kCamera>("cameram_GetAngle"),
    ApiCall::Of<&cameram_SetAngle, kCamera>("cameram_SetAngle"),
    ApiCall::Of<&cameram_SetTraceBody, kCamera>("cameram_SetTraceBody"),
    ApiCall::Of<&cameram_GetTraceBody, kCamera, -1>("cameram_GetTraceBody"),
    ApiCall::Of<&cameram_SetType, kCamera>("cameram_SetType"),
    ApiCall::Of<&cameram_GetType, kCamera>("cameram_GetType"),
    ApiCall::Of<&cameram_SetTime, kCamera>("cameram_SetTime"),
    ApiCall::Of<&cameram_GetTime, kCamera>("cameram_GetTime"),
    ApiCall::Of<&cameram_SetParams, kCamera>("cameram_SetParams"),
    ApiCall::Of<&cameram_GetParams, kCamera>("cameram_GetParams"),
    ApiCall::Of<&cameram_SetFilmState, kCamera>("cameram_SetFilmState"),
};

}  // namespace

Family CameraCalls() {
    return kCalls;
}

}  // namespace apifuzz
