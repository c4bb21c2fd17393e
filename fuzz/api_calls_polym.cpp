// api_calls_polym: the polym_ rows of the C-interface fuzz target: every export; without a simulation each
// answers with its failure value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Each row passes Target::Scene, so the expected failure hangs on whether a simulation exists and
// not on the polygon id: no row names the polygon itself as its target. AddPoly alone states -1 as
// its failure value; the others keep the default of Of.
const ApiCall kCalls[] = {
    ApiCall::Of<&polym_AddPoly, Target::Scene, -1>("polym_AddPoly"),
    ApiCall::Of<&polym_SetHandlePosition, Target::Scene>("polym_SetHandlePosition"),
    ApiCall::Of<&polym_GetHandlePosition, Target::Scene>("polym_GetHandlePosition"),
    ApiCall::Of<&polym_Select, Target::Scene>("polym_Select"),
    ApiCall::Of<&polym_Deselect, Target::Scene>("polym_Deselect"),
    ApiCall::Of<&polym_IsSelected, Target::Scene>("polym_IsSelected"),
    ApiCall::Of<&polym_Enable, Target::Scene>("polym_Enable"),
    ApiCall::Of<&polym_Disable, Target::Scene>("polym_Disable"),
    ApiCall::Of<&polym_GetPointCount, Target::Scene>("polym_GetPointCount"),
    ApiCall::Of<&polym_GetPoint, Target::Scene>("polym_GetPoint"),
    ApiCall::Of<&polym_SetPoint, Target::Scene>("polym_SetPoint"),
    ApiCall::Of<&polym_SetColor, Target::Scene>("polym_SetColor"),
    ApiCall::Of<&polym_GetColor, Target::Scene>("polym_GetColor"),
    ApiCall::Of<&polym_SetParams, Target::Scene>("polym_SetParams"),
    ApiCall::Of<&polym_GetParams, Target::Scene>("polym_GetParams"),
    ApiCall::Of<&polym_SetSlopeParams, Target::Scene>("polym_SetSlopeParams"),
    ApiCall::Of<&polym_GetSlopeParams, Target::Scene>("polym_GetSlopeParams"),
    ApiCall::Of<&polym_SetFrictionParams, Target::Scene>("polym_SetFrictionParams"),
    ApiCall::Of<&polym_GetFrictionParams, Target::Scene>("polym_GetFrictionParams"),
    ApiCall::Of<&polym_RemovePoly, Target::Scene>("polym_RemovePoly"),
};

}  // namespace

// The one name of this file with external linkage; the table itself stays private to it.
Family PolyCalls() {
    // Converts the whole array, so a row added above joins the family with no count to update.
    return kCalls;
}

}  // namespace apifuzz
