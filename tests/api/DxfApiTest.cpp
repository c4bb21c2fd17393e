// The dxf_ family through the shared library, as a host calls it: every path a host may pass, in any
// order with sim_New and sim_Delete, comes back without a failure reaching the host.
#include <gtest/gtest.h>

#include <string>

#include "nadrix.h"

namespace {

std::wstring Interop(const char* name) {
    std::string path = std::string(NX_INTEROP_DIR) + "/dxf/" + name;
    return std::wstring(path.begin(), path.end());
}

TEST(DxfApi, ImportAndResetAnswerEveryPathWithAndWithoutASimulation) {
    const std::wstring real = Interop("lineTest.dxf"), missing = Interop("missing.dxf");
    const std::wstring notDxf = std::wstring(NX_INTEROP_DIR L"/SOURCES.md");
    for (bool withSimulation : {true, false}) {
        if (withSimulation) sim_New();
        dxf_Import(nullptr);
        dxf_Import(L"");
        dxf_Import(real.c_str());
        dxf_Import(missing.c_str());
        dxf_Import(notDxf.c_str());
        sim_New();
        dxf_Reset();
        dxf_Reset();
        sim_Delete();
    }
    SUCCEED();
}

}  // namespace
