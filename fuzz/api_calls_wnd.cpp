// api_calls_wnd: the wnd_ rows of the C-interface fuzz target: the 3D view's background picture and
// the views' cameras, which answer with or without a simulation.
#include <cmath>
#include <cwchar>

#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// The file name handed out stays readable until the next change.
void GetBackground(CallContext& c) {
    const wchar_t* file = nullptr;
    bool withPointer = !(c.in.Byte() & 1);
    int result = wnd_GetBackground(withPointer ? &file : nullptr);
    Expect(result == (withPointer ? 1 : 0), "1, or 0 for a null out-pointer", c.name);
    if (file) Expect(std::wcslen(file) < 1u << 20, "the background's file name is a string", c.name);
}

// What a view's camera is given it hands back unchanged, to every out-pointer that is not null.
void SetAndGetCamera(CallContext& c) {
    int which = c.Int();
    double given[9];
    for (double& v : given) v = c.Double();
    wnd_SetCamera(which, given[0], given[1], given[2], given[3], given[4], given[5], given[6], given[7],
                  given[8]);
    double* out[9];
    for (double*& p : out) p = c.Out<double>();
    int result = wnd_GetCamera(which, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8]);
    Expect(result == 1, "the camera is always read back", c.name);
    for (int k = 0; k < 9; ++k)
        if (out[k])
            Expect(*out[k] == given[k] || (std::isnan(*out[k]) && std::isnan(given[k])),
                   "the camera hands back what it was given", c.name);
}

const ApiCall kCalls[] = {
    ApiCall::Of<&wnd_SetBackground>("wnd_SetBackground"),
    ApiCall::Of<&wnd_SetBackgroundSize>("wnd_SetBackgroundSize"),
    ApiCall::Of<&wnd_GetBackgroundSize>("wnd_GetBackgroundSize"),
    ApiCall::Of<&wnd_SetBackgroundTimeOffset>("wnd_SetBackgroundTimeOffset"),
    ApiCall::Of<&wnd_GetBackgroundTimeOffset>("wnd_GetBackgroundTimeOffset"),
    ApiCall::Of<&wnd_SetBackgroundTimeScale>("wnd_SetBackgroundTimeScale"),
    ApiCall::Of<&wnd_GetBackgroundTimeScale>("wnd_GetBackgroundTimeScale"),
    ApiCall::Of<&wnd_SetBackgroundShow>("wnd_SetBackgroundShow"),
    ApiCall::Of<&wnd_GetBackgroundShow>("wnd_GetBackgroundShow"),
    ApiCall::Of<&wnd_SetBackgroundPosition>("wnd_SetBackgroundPosition"),
    ApiCall::Of<&wnd_GetBackgroundPosition>("wnd_GetBackgroundPosition"),
    {"wnd_GetBackground", GetBackground},
    ApiCall::Of<&wnd_SetCamera>("wnd_SetCamera"),
    ApiCall::Of<&wnd_GetCamera>("wnd_GetCamera"),
    {"wnd_SetCamera+wnd_GetCamera", SetAndGetCamera},
};

}  // namespace

Family WndCalls() {
    return kCalls;
}

}  // namespace apifuzz
