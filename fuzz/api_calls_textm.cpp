// api_calls_textm: the textm_ rows of the C-interface fuzz target: the texts by id and the text editor,
// typing into texts that the host changes or removes meanwhile. The rows check the invariants of every
// call.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&textm_AddText>("textm_AddText"),
    ApiCall::Of<&textm_SetHandlePosition>("textm_SetHandlePosition"),
    ApiCall::Of<&textm_GetHandlePosition>("textm_GetHandlePosition"),
    ApiCall::Of<&textm_Select>("textm_Select"),
    ApiCall::Of<&textm_Deselect>("textm_Deselect"),
    ApiCall::Of<&textm_IsSelected>("textm_IsSelected"),
    ApiCall::Of<&textm_Enable>("textm_Enable"),
    ApiCall::Of<&textm_Disable>("textm_Disable"),
    ApiCall::Of<&textm_GetText>("textm_GetText"),
    ApiCall::Of<&textm_SetText>("textm_SetText"),
    ApiCall::Of<&textm_SetColor>("textm_SetColor"),
    ApiCall::Of<&textm_GetColor>("textm_GetColor"),
    ApiCall::Of<&textm_SetSize>("textm_SetSize"),
    ApiCall::Of<&textm_GetSize>("textm_GetSize"),
    ApiCall::Of<&textm_SetFont>("textm_SetFont"),
    ApiCall::Of<&textm_GetFont>("textm_GetFont"),
    ApiCall::Of<&textm_SetOrientation>("textm_SetOrientation"),
    ApiCall::Of<&textm_GetOrientation>("textm_GetOrientation"),
    ApiCall::Of<&textm_RemoveText>("textm_RemoveText"),
    ApiCall::Of<&textm_IsEditorActive>("textm_IsEditorActive"),
    ApiCall::Of<&textm_Init>("textm_Init"),
    ApiCall::Of<&textm_SelectEditorObject>("textm_SelectEditorObject"),
    ApiCall::Of<&textm_NewLine>("textm_NewLine"),
    ApiCall::Of<&textm_Done>("textm_Done"),
    ApiCall::Of<&textm_PushChar>("textm_PushChar"),
};

}  // namespace

Family TextCalls() {
    return kCalls;
}

}  // namespace apifuzz
