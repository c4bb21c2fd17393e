// DxfTestFiles: what the DXF tests share: drawings written from group lists into a scratch folder, the
// paths of the real and crafted fixtures, and the log lines of the reader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "scene/DxfStore.h"

namespace dxftest {

using Group = std::pair<int, std::string>;
using Groups = std::vector<Group>;

// The groups as a DXF file's lines: each group is its code line and its value line.
inline std::string Lines(const Groups& groups, const char* lineEnd = "\n") {
    std::string text;
    for (const Group& g : groups) text += std::to_string(g.first) + lineEnd + g.second + lineEnd;
    return text;
}

inline Groups Join(std::initializer_list<Groups> parts) {
    Groups all;
    for (const Groups& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Groups Section(const char* name, const Groups& body) {
    return Join({{{0, "SECTION"}, {2, name}}, body, {{0, "ENDSEC"}}});
}

// A drawing of one ENTITIES section (and a BLOCKS section before it when blocks are given).
inline std::string Drawing(const Groups& entities, const Groups& blocks = {}) {
    Groups all = blocks.empty() ? Groups{} : Section("BLOCKS", blocks);
    return Lines(Join({all, Section("ENTITIES", entities), {{0, "EOF"}}}));
}

inline std::string Number(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(17);
    s << v;
    return s.str();
}

inline Groups Point(int code, const Vector3& p) {
    return {{code, Number(p.x)}, {code + 10, Number(p.y)}, {code + 20, Number(p.z)}};
}

inline Groups Line(const Vector3& a, const Vector3& b, int color = 1) {
    return Join({{{0, "LINE"}, {8, "0"}, {62, std::to_string(color)}}, Point(10, a), Point(11, b)});
}

// A 3DFACE of the given corners (three or four), each written as a corner group.
inline Groups Face(const std::vector<Vector3>& corners, int color = 1) {
    Groups g = {{0, "3DFACE"}, {8, "0"}, {62, std::to_string(color)}};
    for (size_t k = 0; k < corners.size(); ++k) g = Join({g, Point(10 + int(k), corners[k])});
    return g;
}

inline Groups Block(const char* name, const Groups& body, const Vector3& base = {}) {
    return Join({{{0, "BLOCK"}, {2, name}, {70, "0"}}, Point(10, base), {{3, name}}, body, {{0, "ENDBLK"}}});
}

inline Groups Insert(const char* name, const Vector3& at, const Groups& more = {}) {
    return Join({{{0, "INSERT"}, {8, "0"}, {2, name}}, Point(10, at), more});
}

// A fresh folder under the system's temporary folder, removed with its files at the end of the test.
struct ScratchFolder {
    ScratchFolder() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        root = std::filesystem::temp_directory_path() / ("nadrix-dxf-" + test + "-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() { std::filesystem::remove_all(root); }
    std::wstring Write(const std::string& name, const std::string& content) const {
        std::ofstream(root / name, std::ios::binary) << content;
        return plat::Utf8ToWide((root / name).string());
    }
    std::filesystem::path root;
};

inline std::wstring Interop(const char* name) {
    return plat::Utf8ToWide(std::string(NX_INTEROP_DIR) + "/dxf/" + name);
}

inline std::wstring Crafted(const char* name) {
    return plat::Utf8ToWide(std::string(NX_FIXTURE_DIR) + "/dxf/" + name);
}

// The logged messages without their 20-character time and number prefix.
inline std::vector<std::string> LoggedMessages() {
    std::vector<std::string> messages;
    for (const std::string& line : KeptLogLines()) messages.push_back(line.substr(20));
    return messages;
}

inline int CountLogged(const std::string& text) {
    int n = 0;
    for (const std::string& line : KeptLogLines()) n += line.find(text) != std::string::npos;
    return n;
}

inline Vector3 SegmentStart(const DxfStore& s, int m) {
    return s.lines[2 * m];
}
inline Vector3 SegmentEnd(const DxfStore& s, int m) {
    return s.lines[2 * m + 1];
}

}  // namespace dxftest
