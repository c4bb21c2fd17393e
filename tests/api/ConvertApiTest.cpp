// helpers_ConvertToZRM through the shared library, as a host calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nadrix.h"

namespace {

namespace fs = std::filesystem;

// One source file and the return value expected for it: 1 when it converts, 0 when it does not.
struct ConvertCase {
    const char* source;  // under the interop models folder
    int expected;
};

class ConvertToZrm : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertToZrm, WritesATargetOnlyForReadableSources) {
    fs::path models = fs::path(NX_INTEROP_DIR) / "models";
    // Without this check a missing folder would go unnoticed in the cases that expect 0, since
    // they would pass for the wrong reason.
    ASSERT_TRUE(fs::exists(models)) << "the interop models are expected at " << models;
    // The process id keeps test processes that run at the same time from sharing a target file.
    fs::path target = fs::temp_directory_path() / ("convert_api_" + std::to_string(::getpid()) + ".zrm");
    // A file left over from an earlier run would make the existence check below fail for sources
    // that must not produce a target.
    fs::remove(target);
    std::wstring source = (models / GetParam().source).wstring();
    // The temporary wide string of the target lives until the end of this full expression, so its
    // pointer stays valid during the call.
    EXPECT_EQ(helpers_ConvertToZRM(source.c_str(), target.wstring().c_str()), GetParam().expected);
    EXPECT_EQ(fs::exists(target), GetParam().expected == 1);
    if (GetParam().expected == 1) {
        EXPECT_GT(fs::file_size(target), 15u) << "at least the magic";
    }
    fs::remove(target);
}

INSTANTIATE_TEST_SUITE_P(Models, ConvertToZrm,
                         ::testing::Values(ConvertCase{"RotatingCube.3DS", 1},
                                           ConvertCase{"RotatingCube.ASE", 1}, ConvertCase{"jeep1.3ds", 1},
                                           ConvertCase{"jeep1.jpg", 0}, ConvertCase{"missing.ase", 0}));

// Each argument is null in turn while the other is a usable name, so both are shown to be checked.
TEST(ConvertToZrmArguments, NullNamesGiveZero) {
    EXPECT_EQ(helpers_ConvertToZRM(nullptr, L"x.zrm"), 0);
    EXPECT_EQ(helpers_ConvertToZRM(L"x.ase", nullptr), 0);
}

}  // namespace
