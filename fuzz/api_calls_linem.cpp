// api_calls_linem: the linem_ rows of the C-interface fuzz target: every export by id; the rows check only
// the invariants of every call (the host's view of the scene keeps no line ids).
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&linem_AddLine>("linem_AddLine"),
    ApiCall::Of<&linem_SetHandlePosition>("linem_SetHandlePosition"),
    ApiCall::Of<&linem_GetHandlePosition>("linem_GetHandlePosition"),
    ApiCall::Of<&linem_Select>("linem_Select"),
    ApiCall::Of<&linem_Deselect>("linem_Deselect"),
    ApiCall::Of<&linem_IsSelected>("linem_IsSelected"),
    ApiCall::Of<&linem_Enable>("linem_Enable"),
    ApiCall::Of<&linem_Disable>("linem_Disable"),
    ApiCall::Of<&linem_SetText>("linem_SetText"),
    ApiCall::Of<&linem_GetText>("linem_GetText"),
    ApiCall::Of<&linem_GetLength>("linem_GetLength"),
    ApiCall::Of<&linem_SetLength>("linem_SetLength"),
    ApiCall::Of<&linem_SetType>("linem_SetType"),
    ApiCall::Of<&linem_GetType>("linem_GetType"),
    ApiCall::Of<&linem_SetOrientation>("linem_SetOrientation"),
    ApiCall::Of<&linem_GetOrientation>("linem_GetOrientation"),
    ApiCall::Of<&linem_RemoveLine>("linem_RemoveLine"),
};

}  // namespace

Family LineCalls() {
    return kCalls;
}

}  // namespace apifuzz
