// api_calls_bmpplane: the bmpplane_ rows of the C-interface fuzz target: every export; without a
// simulation each answers with its failure value and writes nothing (bmpplane_GetScale's is 1.0, which
// the common double check does not take, so its row checks nothing).
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&bmpplane_AddPlane, Target::Scene, -1>("bmpplane_AddPlane"),
    ApiCall::Of<&bmpplane_SetHandlePosition, Target::Scene>("bmpplane_SetHandlePosition"),
    ApiCall::Of<&bmpplane_GetHandlePosition, Target::Scene>("bmpplane_GetHandlePosition"),
    ApiCall::Of<&bmpplane_Select, Target::Scene>("bmpplane_Select"),
    ApiCall::Of<&bmpplane_Deselect, Target::Scene>("bmpplane_Deselect"),
    ApiCall::Of<&bmpplane_IsSelected, Target::Scene>("bmpplane_IsSelected"),
    ApiCall::Of<&bmpplane_SetOrientation, Target::Scene>("bmpplane_SetOrientation"),
    ApiCall::Of<&bmpplane_GetOrientation, Target::Scene>("bmpplane_GetOrientation"),
    ApiCall::Of<&bmpplane_Enable, Target::Scene>("bmpplane_Enable"),
    ApiCall::Of<&bmpplane_Disable, Target::Scene>("bmpplane_Disable"),
    ApiCall::Of<&bmpplane_SetLength, Target::Scene>("bmpplane_SetLength"),
    ApiCall::Of<&bmpplane_GetLength, Target::Scene>("bmpplane_GetLength"),
    ApiCall::Of<&bmpplane_GetScale>("bmpplane_GetScale"),
    ApiCall::Of<&bmpplane_SetParams, Target::Scene>("bmpplane_SetParams"),
    ApiCall::Of<&bmpplane_SetOpacityParams, Target::Scene>("bmpplane_SetOpacityParams"),
    ApiCall::Of<&bmpplane_GetOpacityParams, Target::Scene>("bmpplane_GetOpacityParams"),
    ApiCall::Of<&bmpplane_RemovePlane, Target::Scene>("bmpplane_RemovePlane"),
};

}  // namespace

Family BmpPlaneCalls() {
    return kCalls;
}

}  // namespace apifuzz
