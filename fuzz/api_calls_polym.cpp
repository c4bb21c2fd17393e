// api_calls_polym: the polym_ rows of the C-interface fuzz target: every export; without a simulation each
// answers with its failure value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&polym_AddPoly, Target::SceneObject, -1>("polym_AddPoly"),
    ApiCall::Of<&polym_SetHandlePosition, Target::SceneObject>("polym_SetHandlePosition"),
    ApiCall::Of<&polym_GetHandlePosition, Target::SceneObject>("polym_GetHandlePosition"),
    ApiCall::Of<&polym_Select, Target::SceneObject>("polym_Select"),
    ApiCall::Of<&polym_Deselect, Target::SceneObject>("polym_Deselect"),
    ApiCall::Of<&polym_IsSelected, Target::SceneObject>("polym_IsSelected"),
    ApiCall::Of<&polym_Enable, Target::SceneObject>("polym_Enable"),
    ApiCall::Of<&polym_Disable, Target::SceneObject>("polym_Disable"),
    ApiCall::Of<&polym_GetPointCount, Target::SceneObject>("polym_GetPointCount"),
    ApiCall::Of<&polym_GetPoint, Target::SceneObject>("polym_GetPoint"),
    ApiCall::Of<&polym_SetPoint, Target::SceneObject>("polym_SetPoint"),
    ApiCall::Of<&polym_SetColor, Target::SceneObject>("polym_SetColor"),
    ApiCall::Of<&polym_GetColor, Target::SceneObject>("polym_GetColor"),
    ApiCall::Of<&polym_SetParams, Target::SceneObject>("polym_SetParams"),
    ApiCall::Of<&polym_GetParams, Target::SceneObject>("polym_GetParams"),
    ApiCall::Of<&polym_SetSlopeParams, Target::SceneObject>("polym_SetSlopeParams"),
    ApiCall::Of<&polym_GetSlopeParams, Target::SceneObject>("polym_GetSlopeParams"),
    ApiCall::Of<&polym_SetFrictionParams, Target::SceneObject>("polym_SetFrictionParams"),
    ApiCall::Of<&polym_GetFrictionParams, Target::SceneObject>("polym_GetFrictionParams"),
    ApiCall::Of<&polym_RemovePoly, Target::SceneObject>("polym_RemovePoly"),
};

}  // namespace

Family PolyCalls() {
    return kCalls;
}

}  // namespace apifuzz
