// api_calls_signm: the signm_ rows of the C-interface fuzz target: every export by id, with image names of
// every length and sizes of every value. The rows check the invariants of every call.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&signm_AddSign>("signm_AddSign"),
    ApiCall::Of<&signm_SetHandlePosition>("signm_SetHandlePosition"),
    ApiCall::Of<&signm_GetHandlePosition>("signm_GetHandlePosition"),
    ApiCall::Of<&signm_GetZ>("signm_GetZ"),
    ApiCall::Of<&signm_Select>("signm_Select"),
    ApiCall::Of<&signm_Deselect>("signm_Deselect"),
    ApiCall::Of<&signm_IsSelected>("signm_IsSelected"),
    ApiCall::Of<&signm_Enable>("signm_Enable"),
    ApiCall::Of<&signm_Disable>("signm_Disable"),
    ApiCall::Of<&signm_SetOrientation>("signm_SetOrientation"),
    ApiCall::Of<&signm_GetOrientation>("signm_GetOrientation"),
    ApiCall::Of<&signm_SetSize>("signm_SetSize"),
    ApiCall::Of<&signm_GetSize>("signm_GetSize"),
    ApiCall::Of<&signm_SetShape>("signm_SetShape"),
    ApiCall::Of<&signm_RemoveSign>("signm_RemoveSign"),
};

}  // namespace

Family SignCalls() {
    return kCalls;
}

}  // namespace apifuzz
