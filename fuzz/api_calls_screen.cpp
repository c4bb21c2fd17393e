// api_calls_screen: the screen-point helpers_ rows of the C-interface fuzz target, and the helpers_AVI_
// rows that write no file: a recording is never started here (its path would come from the input), so
// helpers_AVI_frame always finds none and answers 0.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&helpers_AddScreenPoint>("helpers_AddScreenPoint"),
    ApiCall::Of<&helpers_SetScreenPoint>("helpers_SetScreenPoint"),
    ApiCall::Of<&helpers_ClearScreenPoints>("helpers_ClearScreenPoints"),
    ApiCall::Of<&helpers_GetScreenPointCount>("helpers_GetScreenPointCount"),
    ApiCall::Of<&helpers_GetScreenPoint>("helpers_GetScreenPoint"),
    ApiCall::Of<&helpers_GetScreenLineCount>("helpers_GetScreenLineCount"),
    ApiCall::Of<&helpers_GetScreenLine>("helpers_GetScreenLine"),
    {"helpers_AVI_frame",
     [](CallContext& c) {
         NxWindow* window = c.Window();
         int frame = c.Int(), width = c.Int(), height = c.Int();
         Expect(helpers_AVI_frame(window, frame, width, height) == 0, "no recording is open", c.name);
     }},
    ApiCall::Of<&helpers_AVI_end>("helpers_AVI_end"),
    ApiCall::Of<&helpers_AVI_SetFrameRate>("helpers_AVI_SetFrameRate"),
    ApiCall::Of<&helpers_AVI_GetFrameRate>("helpers_AVI_GetFrameRate"),
    ApiCall::Of<&helpers_AVI_SetTextColor>("helpers_AVI_SetTextColor"),
    ApiCall::Of<&helpers_AVI_GetTextColor>("helpers_AVI_GetTextColor"),
};

}  // namespace

Family ScreenCalls() {
    return kCalls;
}

}  // namespace apifuzz
