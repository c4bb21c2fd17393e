// api_calls_axesm: the axesm_ rows of the C-interface fuzz target: every export by id; huge and
// non-finite arm lengths reach the tick lists. The rows check the invariants of every call.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&axesm_AddAxes>("axesm_AddAxes"),
    ApiCall::Of<&axesm_SetHandlePosition>("axesm_SetHandlePosition"),
    ApiCall::Of<&axesm_GetHandlePosition>("axesm_GetHandlePosition"),
    ApiCall::Of<&axesm_Select>("axesm_Select"),
    ApiCall::Of<&axesm_Deselect>("axesm_Deselect"),
    ApiCall::Of<&axesm_IsSelected>("axesm_IsSelected"),
    ApiCall::Of<&axesm_Enable>("axesm_Enable"),
    ApiCall::Of<&axesm_Disable>("axesm_Disable"),
    ApiCall::Of<&axesm_SetParams>("axesm_SetParams"),
    ApiCall::Of<&axesm_GetParams>("axesm_GetParams"),
    ApiCall::Of<&axesm_RemoveAxes>("axesm_RemoveAxes"),
};

}  // namespace

Family AxesCalls() {
    return kCalls;
}

}  // namespace apifuzz
