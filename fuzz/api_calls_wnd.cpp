// api_calls_wnd: the wnd_ rows of the C-interface fuzz target: the 3D view's background picture, a
// process-wide setting that answers with or without a simulation.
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
};

}  // namespace

Family WndCalls() {
    return kCalls;
}

}  // namespace apifuzz
