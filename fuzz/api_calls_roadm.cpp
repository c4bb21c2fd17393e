// api_calls_roadm: the roadm_ rows of the C-interface fuzz target: every export by road id answers an id
// that names no road with its neutral value and writes nothing; the corners of the network, whatever the
// edits made of it, read back one by one.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Every counted corner reads back with a depth that is not negative, and the radii count from 1.
void ReadCorners(CallContext& c) {
    // The count is read once and bounds everything below, so this relies on nothing changing the
    // corners during the check. The function takes no input bytes; it uses the context only for
    // the name in its messages.
    int count = roadm_GetCrossPointCount();
    Expect(count >= 0, "the corner count is not negative", c.name);
    // The two exports count differently: with a count of 3, GetCrossPoint is asked for 0, 1 and 2,
    // and GetCrossPointInfo for 1, 2 and 3. With a count of 0 the loop is skipped and only the two
    // refusals after it are checked.
    for (int i = 0; i < count; ++i) {
        double x, y, depth, r1, r2;
        Expect(roadm_GetCrossPoint(i, &x, &y, &depth) == 1, "every counted corner reads back", c.name);
        // Written as a negation so that a NaN depth passes; depth >= 0 would reject it.
        Expect(!(depth < 0), "a corner's depth is not negative", c.name);
        // Only the return value is checked; the radii themselves may be anything.
        Expect(roadm_GetCrossPointInfo(i + 1, &r1, &r2) == 1, "every counted corner's radii read back",
               c.name);
    }
    // The count is the first index past the end, as valid ones stop at count - 1. The null outputs
    // are part of the check: the refusal has to come back without a place to write.
    Expect(roadm_GetCrossPoint(count, nullptr, nullptr, nullptr) == 0, "no corner past the count", c.name);
    Expect(roadm_GetCrossPointInfo(0, nullptr, nullptr) == 0, "radii count from 1", c.name);
}

// Rows without Target::Road take no road id to resolve, such as AddRoad and the corner exports, so
// no neutral answer for an unknown road is stated for them. Split is the one row that states -1.
// The GetCrossPointCount row runs ReadCorners instead of a plain call, while GetCrossPoint and
// GetCrossPointInfo also keep rows of their own, apart from the indices ReadCorners walks.
const ApiCall kCalls[] = {
    ApiCall::Of<&roadm_AddRoad>("roadm_AddRoad"),
    ApiCall::Of<&roadm_RemoveRoad, Target::Road>("roadm_RemoveRoad"),
    ApiCall::Of<&roadm_Select, Target::Road>("roadm_Select"),
    ApiCall::Of<&roadm_Deselect, Target::Road>("roadm_Deselect"),
    ApiCall::Of<&roadm_IsSelected, Target::Road>("roadm_IsSelected"),
    ApiCall::Of<&roadm_Enable, Target::Road>("roadm_Enable"),
    ApiCall::Of<&roadm_Disable, Target::Road>("roadm_Disable"),
    ApiCall::Of<&roadm_SetHandlePosition, Target::Road>("roadm_SetHandlePosition"),
    ApiCall::Of<&roadm_GetHandlePosition, Target::Road>("roadm_GetHandlePosition"),
    ApiCall::Of<&roadm_GetPointCount, Target::Road>("roadm_GetPointCount"),
    ApiCall::Of<&roadm_GetPoint, Target::Road>("roadm_GetPoint"),
    ApiCall::Of<&roadm_SetPoint, Target::Road>("roadm_SetPoint"),
    ApiCall::Of<&roadm_SetOrientation, Target::Road>("roadm_SetOrientation"),
    ApiCall::Of<&roadm_GetOrientation, Target::Road>("roadm_GetOrientation"),
    ApiCall::Of<&roadm_Split, Target::Road, -1>("roadm_Split"),
    ApiCall::Of<&roadm_Unsplit, Target::Road>("roadm_Unsplit"),
    ApiCall::Of<&roadm_Weld, Target::Road>("roadm_Weld"),
    ApiCall::Of<&roadm_Unweld, Target::Road>("roadm_Unweld"),
    ApiCall::Of<&roadm_SetLaneWidth, Target::Road>("roadm_SetLaneWidth"),
    ApiCall::Of<&roadm_GetLaneWidth, Target::Road>("roadm_GetLaneWidth"),
    ApiCall::Of<&roadm_GetLengthAndRadius, Target::Road>("roadm_GetLengthAndRadius"),
    ApiCall::Of<&roadm_SetLength, Target::Road>("roadm_SetLength"),
    ApiCall::Of<&roadm_SetRadius, Target::Road>("roadm_SetRadius"),
    ApiCall::Of<&roadm_DistanceToCenter, Target::Road>("roadm_DistanceToCenter"),
    ApiCall::Of<&roadm_GetSegmentInfo, Target::Road>("roadm_GetSegmentInfo"),
    ApiCall::Of<&roadm_SetCross, Target::Road>("roadm_SetCross"),
    ApiCall::Of<&roadm_GetCross, Target::Road>("roadm_GetCross"),
    ApiCall::Of<&roadm_GetCrossInfo, Target::Road>("roadm_GetCrossInfo"),
    ApiCall::Of<&roadm_BuildCrossScreenLines>("roadm_BuildCrossScreenLines"),
    {"roadm_GetCrossPointCount", ReadCorners},
    ApiCall::Of<&roadm_GetCrossPoint>("roadm_GetCrossPoint"),
    ApiCall::Of<&roadm_GetCrossPointInfo>("roadm_GetCrossPointInfo"),
    ApiCall::Of<&roadm_AddCrossPoint>("roadm_AddCrossPoint"),
    ApiCall::Of<&roadm_ClearCrossPoints>("roadm_ClearCrossPoints"),
    ApiCall::Of<&roadm_UpdateCrossPoints>("roadm_UpdateCrossPoints"),
};

}  // namespace

// ReadCorners and the table are local to this file and are reached only through the family
// returned here.
Family RoadCalls() {
    return kCalls;
}

}  // namespace apifuzz
