// MultiBodyFiles: a scratch folder for the multibody file tests, and the small two-part figure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "geometry/Log.h"
#include "platform/CodePages.h"

// A fresh folder under the system's temporary folder, removed with its files at the end of the test.
struct ScratchFolder {
    ScratchFolder() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        std::random_device random;
        root = std::filesystem::temp_directory_path() / ("nadrix-mbody-" + test + "-" + std::to_string(random()));
        std::filesystem::create_directories(root);
        ClearLog();
    }
    ~ScratchFolder() {
        std::filesystem::remove_all(root);
        ClearLog();
    }
    std::wstring Write(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << content;
        return Path(name);
    }
    std::wstring Path(const std::string& name) const { return plat::Utf8ToWide((root / name).string()); }
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
};

// A seated pelvis and a thigh on a one-axis hip that bends from -30 to 90 degrees.
inline const char* kTwoPartFigure =
    "*body {\n"
    "  *name pelvis\n"
    "  *mass 20\n"
    "  *size 0.15 0.1 0.1 2\n"
    "  *pos 0 0 1\n"
    "  *sit\n"
    "}\n"
    "*body\n"
    "{\n"
    "  *name thigh\n"
    "  *mass 7\n"
    "  *size 0.2 0.06 0.06\n"
    "  *pos 0.2 0 1.12\n"
    "}\n"
    "*joint {\n"
    "  *name hip\n"
    "  *type 3\n"
    "  *body0 0\n"
    "  *body1 1\n"
    "  *pos 0 0 1.1\n"
    "  *axis0 0 1 0\n"
    "  *limit0 -30 90\n"
    "}\n";
