// api_calls_pointm: the pointm_ rows of the C-interface fuzz target: every export by id. The host's view
// of the scene keeps no point ids, so the rows check only the invariants of every call.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&pointm_AddPoint>("pointm_AddPoint"),
    ApiCall::Of<&pointm_SetHandlePosition>("pointm_SetHandlePosition"),
    ApiCall::Of<&pointm_GetHandlePosition>("pointm_GetHandlePosition"),
    ApiCall::Of<&pointm_Select>("pointm_Select"),
    ApiCall::Of<&pointm_Deselect>("pointm_Deselect"),
    ApiCall::Of<&pointm_IsSelected>("pointm_IsSelected"),
    ApiCall::Of<&pointm_Enable>("pointm_Enable"),
    ApiCall::Of<&pointm_Disable>("pointm_Disable"),
    ApiCall::Of<&pointm_SetText>("pointm_SetText"),
    ApiCall::Of<&pointm_GetText>("pointm_GetText"),
    ApiCall::Of<&pointm_RemovePoint>("pointm_RemovePoint"),
};

}  // namespace

Family PointCalls() {
    return kCalls;
}

}  // namespace apifuzz
