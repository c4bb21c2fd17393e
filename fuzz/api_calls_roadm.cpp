// api_calls_roadm: the roadm_ rows of the C-interface fuzz target. A row by road id asks first whether
// the id names a road (every road has two nodes or more): for one that does not, the export must answer
// with its neutral value and write nothing. After every row the network's corners read back.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

void CheckCorners(const char* name) {
    int count = roadm_GetCrossPointCount();
    Expect(count >= 0, "the corner count is not negative", name);
    for (int i = 0; i < count; ++i) {
        double x, y, depth, r1, r2;
        Expect(roadm_GetCrossPoint(i, &x, &y, &depth) == 1, "every counted corner reads back", name);
        Expect(roadm_GetCrossPointInfo(i + 1, &r1, &r2) == 1, "every counted corner's radii read back", name);
        Expect(!(depth < 0), "a corner's depth is not negative", name);
    }
    Expect(roadm_GetCrossPointInfo(0, nullptr, nullptr) == 0, "radii count from 1", name);
}

template <int64_t neutral, class R, class... Args>
void InvokeByRoad(CallContext& c, R (*f)(Args...)) {
    std::tuple<Args...> args{Decode<Args>(c)...};
    bool unknown = roadm_GetPointCount(std::get<0>(args)) == 0;
    if constexpr (std::is_void_v<R>) {
        std::apply(f, args);
        if (unknown) ExpectNeutral(c, 0, 0);
    } else {
        R result = std::apply(f, args);
        if (unknown) ExpectNeutral(c, result, neutral);
    }
    CheckCorners(c.name);
}

template <class R, class... Args>
void InvokeGlobal(CallContext& c, R (*f)(Args...)) {
    std::tuple<Args...> args{Decode<Args>(c)...};
    std::apply(f, args);
    CheckCorners(c.name);
}

template <auto F, int64_t neutral = 0>
constexpr ApiCall ByRoad(const char* name) {
    return {name, [](CallContext& c) { InvokeByRoad<neutral>(c, F); }};
}

template <auto F>
constexpr ApiCall Global(const char* name) {
    return {name, [](CallContext& c) { InvokeGlobal(c, F); }};
}

const ApiCall kCalls[] = {
    Global<&roadm_AddRoad>("roadm_AddRoad"),
    ByRoad<&roadm_RemoveRoad>("roadm_RemoveRoad"),
    ByRoad<&roadm_Select>("roadm_Select"),
    ByRoad<&roadm_Deselect>("roadm_Deselect"),
    ByRoad<&roadm_IsSelected>("roadm_IsSelected"),
    ByRoad<&roadm_Enable>("roadm_Enable"),
    ByRoad<&roadm_Disable>("roadm_Disable"),
    ByRoad<&roadm_SetHandlePosition>("roadm_SetHandlePosition"),
    ByRoad<&roadm_GetHandlePosition>("roadm_GetHandlePosition"),
    ByRoad<&roadm_GetPointCount>("roadm_GetPointCount"),
    ByRoad<&roadm_GetPoint>("roadm_GetPoint"),
    ByRoad<&roadm_SetPoint>("roadm_SetPoint"),
    ByRoad<&roadm_SetOrientation>("roadm_SetOrientation"),
    ByRoad<&roadm_GetOrientation>("roadm_GetOrientation"),
    ByRoad<&roadm_Split, -1>("roadm_Split"),
    ByRoad<&roadm_Unsplit>("roadm_Unsplit"),
    ByRoad<&roadm_Weld>("roadm_Weld"),
    ByRoad<&roadm_Unweld>("roadm_Unweld"),
    ByRoad<&roadm_SetLaneWidth>("roadm_SetLaneWidth"),
    ByRoad<&roadm_GetLaneWidth>("roadm_GetLaneWidth"),
    ByRoad<&roadm_GetLengthAndRadius>("roadm_GetLengthAndRadius"),
    ByRoad<&roadm_SetLength>("roadm_SetLength"),
    ByRoad<&roadm_SetRadius>("roadm_SetRadius"),
    ByRoad<&roadm_DistanceToCenter>("roadm_DistanceToCenter"),
    ByRoad<&roadm_GetSegmentInfo>("roadm_GetSegmentInfo"),
    ByRoad<&roadm_SetCross>("roadm_SetCross"),
    ByRoad<&roadm_GetCross>("roadm_GetCross"),
    ByRoad<&roadm_GetCrossInfo>("roadm_GetCrossInfo"),
    Global<&roadm_BuildCrossScreenLines>("roadm_BuildCrossScreenLines"),
    Global<&roadm_GetCrossPointCount>("roadm_GetCrossPointCount"),
    Global<&roadm_GetCrossPoint>("roadm_GetCrossPoint"),
    Global<&roadm_GetCrossPointInfo>("roadm_GetCrossPointInfo"),
    Global<&roadm_AddCrossPoint>("roadm_AddCrossPoint"),
    Global<&roadm_ClearCrossPoints>("roadm_ClearCrossPoints"),
    Global<&roadm_UpdateCrossPoints>("roadm_UpdateCrossPoints"),
};

}  // namespace

Family RoadCalls() {
    return kCalls;
}

}  // namespace apifuzz
