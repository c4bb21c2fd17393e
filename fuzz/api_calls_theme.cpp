// api_calls_theme: the theme_ rows of the C-interface fuzz target. The display settings are process-wide
// and answer with or without a simulation; the setters clamp whatever they are given.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Binds the display-setting exports to rows the fuzz target can call. The function is a template
// argument, so a misspelt or removed export stops the build, while the string beside it is plain
// text that the compiler doesn't compare with it; keep the two in step when copying a row.
// IndexOfCall looks rows up by such a name, and the seed writer stores the row number it gets as
// two bytes, low byte first: row 300 would become 0x2C, 0x01. Unlike the trackm_ rows, these pass
// no Target and no neutral value, since no setting here is addressed by a scene object's id.
const ApiCall kCalls[] = {
    ApiCall::Of<&theme_SetDrawGrid>("theme_SetDrawGrid"),
    ApiCall::Of<&theme_GetDrawGrid>("theme_GetDrawGrid"),
    ApiCall::Of<&theme_SetIPType>("theme_SetIPType"),
    ApiCall::Of<&theme_GetIPType>("theme_GetIPType"),
    ApiCall::Of<&theme_SetIPCriteria>("theme_SetIPCriteria"),
    ApiCall::Of<&theme_GetIPCriteria>("theme_GetIPCriteria"),
    ApiCall::Of<&theme_SetIPtime>("theme_SetIPtime"),
    ApiCall::Of<&theme_GetIPtime>("theme_GetIPtime"),
    ApiCall::Of<&theme_SetIPdistance>("theme_SetIPdistance"),
    ApiCall::Of<&theme_GetIPdistance>("theme_GetIPdistance"),
    ApiCall::Of<&theme_SetInactiveBodyIntensity>("theme_SetInactiveBodyIntensity"),
    ApiCall::Of<&theme_GetInactiveBodyIntensity>("theme_GetInactiveBodyIntensity"),
    ApiCall::Of<&theme_SetInactiveContactIntensity>("theme_SetInactiveContactIntensity"),
    ApiCall::Of<&theme_GetInactiveContactIntensity>("theme_GetInactiveContactIntensity"),
    ApiCall::Of<&theme_SetVisibleTrack>("theme_SetVisibleTrack"),
    ApiCall::Of<&theme_GetVisibleTrack>("theme_GetVisibleTrack"),
    ApiCall::Of<&theme_SetContactOffset>("theme_SetContactOffset"),
    ApiCall::Of<&theme_GetContactOffset>("theme_GetContactOffset"),
    ApiCall::Of<&theme_SetContactSize>("theme_SetContactSize"),
    ApiCall::Of<&theme_GetContactSize>("theme_GetContactSize"),
    ApiCall::Of<&theme_SetBackgroundColor>("theme_SetBackgroundColor"),
    ApiCall::Of<&theme_GetBackgroundColor>("theme_GetBackgroundColor"),
    ApiCall::Of<&theme_SetForegroundColor>("theme_SetForegroundColor"),
    ApiCall::Of<&theme_GetForegroundColor>("theme_GetForegroundColor"),
    ApiCall::Of<&theme_SetGridMinorColor>("theme_SetGridMinorColor"),
    ApiCall::Of<&theme_GetGridMinorColor>("theme_GetGridMinorColor"),
    ApiCall::Of<&theme_SetGridMajorColor>("theme_SetGridMajorColor"),
    ApiCall::Of<&theme_GetGridMajorColor>("theme_GetGridMajorColor"),
    ApiCall::Of<&theme_SetSelectionColor>("theme_SetSelectionColor"),
    ApiCall::Of<&theme_GetSelectionColor>("theme_GetSelectionColor"),
    ApiCall::Of<&theme_SetTraceColor>("theme_SetTraceColor"),
    ApiCall::Of<&theme_GetTraceColor>("theme_GetTraceColor"),
    ApiCall::Of<&theme_SetTireColor>("theme_SetTireColor"),
    ApiCall::Of<&theme_GetTireColor>("theme_GetTireColor"),
    ApiCall::Of<&theme_SetContactPlaneColor>("theme_SetContactPlaneColor"),
    ApiCall::Of<&theme_GetContactPlaneColor>("theme_GetContactPlaneColor"),
    ApiCall::Of<&theme_SetFrictionConeColor>("theme_SetFrictionConeColor"),
    ApiCall::Of<&theme_GetFrictionConeColor>("theme_GetFrictionConeColor"),
    ApiCall::Of<&theme_SetRoadColor>("theme_SetRoadColor"),
    ApiCall::Of<&theme_GetRoadColor>("theme_GetRoadColor"),
    ApiCall::Of<&theme_SetFontColor>("theme_SetFontColor"),
    ApiCall::Of<&theme_GetFontColor>("theme_GetFontColor"),
    ApiCall::Of<&theme_GetRenderState>("theme_GetRenderState"),
    ApiCall::Of<&theme_SetHelpersToPlane>("theme_SetHelpersToPlane"),
    ApiCall::Of<&theme_GetHelpersToPlane>("theme_GetHelpersToPlane"),
    ApiCall::Of<&theme_SetFontSize>("theme_SetFontSize"),
    ApiCall::Of<&theme_GetFontSize>("theme_GetFontSize"),
    ApiCall::Of<&theme_SetSnapAngle>("theme_SetSnapAngle"),
    ApiCall::Of<&theme_GetSnapAngle>("theme_GetSnapAngle"),
};

}  // namespace

// The table has internal linkage, so this function is its way out to other source files; that also
// lets the sibling files each name their own table kCalls without a clash at link time.
Family ThemeCalls() {
    // The array converts implicitly to Family, and no row count is written here, so a row added
    // above needs no edit in this function. The array has static storage duration and therefore
    // outlives the call, even if the result refers to the rows in place.
    return kCalls;
}

}  // namespace apifuzz
