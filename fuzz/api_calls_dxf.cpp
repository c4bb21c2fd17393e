// api_calls_dxf: the dxf_ rows of the C-interface fuzz target. The drawing is process-wide and answers
// with or without a simulation; imports read only the DXF fixtures or paths that do not exist, and a
// scene or a simulation never changes by them.
#include <string>

#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// The small real drawings, the crafted ones, a missing file, a model file that is not DXF, and null.
const wchar_t* DxfPath(uint8_t selector) {
    static const std::wstring kDir(NX_FUZZ_FIXTURE_DIR);
    static const std::wstring paths[] = {
        kDir + L"/interop/dxf/lineTest.dxf", kDir + L"/interop/dxf/PinkEggFromLW.dxf",
        kDir + L"/dxf/self_insert.dxf",      kDir + L"/dxf/deep_nesting.dxf",
        kDir + L"/dxf/block_array.dxf",      kDir + L"/dxf/huge_values.dxf",
        kDir + L"/dxf/value_separators.dxf", kDir + L"/dxf/no_such_drawing.dxf",
        kDir + L"/cube.zrm"};
    constexpr int kCount = int(sizeof paths / sizeof paths[0]);
    int s = selector % (kCount + 1);
    return s == kCount ? nullptr : paths[s].c_str();
}

void Import(CallContext& c) {
    dxf_Import(DxfPath(c.in.Byte()));
}

const ApiCall kCalls[] = {
    {"dxf_Import", &Import},
    ApiCall::Of<&dxf_Reset>("dxf_Reset"),
};

}  // namespace

Family DxfCalls() {
    return kCalls;
}

}  // namespace apifuzz
