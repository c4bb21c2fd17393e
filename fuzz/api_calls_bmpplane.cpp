// api_calls_bmpplane: the bmpplane_ rows of the C-interface fuzz target: every export; without a
// simulation each answers with its failure value and writes nothing (bmpplane_GetScale's is 1.0, which
// the common double check does not take, so its row checks nothing).
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&bmpplane_AddPlane, Target::SceneObject, -1>("bmpplane_AddPlane"),
    ApiCall::Of<&bmpplane_SetHandlePosition, Target::SceneObject>("bmpplane_SetHandlePosition"),
    ApiCall::Of<&bmpplane_GetHandlePosition, Target::SceneObject>("bmpplane_GetHandlePosition"),
    ApiCall::Of<&bmpplane_Select, Target::SceneObject>("bmpplane_Select"),
    ApiCall::Of<&bmpplane_Deselect, Target::SceneObject>("bmpplane_Deselect"),
    ApiCall::Of<&bmpplane_IsSelected, Target::SceneObject>("bmpplane_IsSelected"),
    ApiCall::Of<&bmpplane_SetOrientation, Target::SceneObject>("bmpplane_SetOrientation"),
    ApiCall::Of<&bmpplane_GetOrientation, Target::SceneObject>("bmpplane_GetOrientation"),
    ApiCall::Of<&bmpplane_Enable, Target::SceneObject>("bmpplane_Enable"),
    ApiCall::Of<&bmpplane_Disable, Target::SceneObject>("bmpplane_Disable"),
    ApiCall::Of<&bmpplane_SetLength, Target::SceneObject>("bmpplane_SetLength"),
    ApiCall::Of<&bmpplane_GetLength, Target::SceneObject>("bmpplane_GetLength"),
    ApiCall::Of<&bmpplane_GetScale>("bmpplane_GetScale"),
    ApiCall::Of<&bmpplane_SetParams, Target::SceneObject>("bmpplane_SetParams"),
    ApiCall::Of<&bmpplane_SetOpacityParams, Target::SceneObject>("bmpplane_SetOpacityParams"),
    ApiCall::Of<&bmpplane_GetOpacityParams, Target::SceneObject>("bmpplane_GetOpacityParams"),
    ApiCall::Of<&bmpplane_RemovePlane, Target::SceneObject>("bmpplane_RemovePlane"),
};

}  // namespace

Family BmpPlaneCalls() {
    return kCalls;
}

}  // namespace apifuzz
