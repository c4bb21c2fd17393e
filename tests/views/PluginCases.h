// PluginCases: the folders of fake renderer plug-ins the host is pointed at, the recording renderers the
// fakes forward to, and what the process has mapped.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/Window.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/views/plugins/FakePluginTargets.h"
#include "views/RenderState.h"
#include "views/RendererModule.h"
#include "views/SelectWindow.h"

// The folder of one case under NX_FAKE_PLUGIN_CASES: "pelwick-only", "pelgrom-ready",
// "pelgrom-not-ready", "pelgrom-no-entry", "pelgrom-alone", "empty".
inline std::string PluginCaseFolder(const std::string& name) {
    return std::string(NX_FAKE_PLUGIN_CASES) + "/" + name + "/";
}

// The file a case's plug-in link resolves to, as /proc/self/maps names it.
inline std::string ResolvedPlugin(const std::string& caseName, const char* file) {
    std::string link = PluginCaseFolder(caseName) + file;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(link.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : link;
}

inline bool IsMapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}

inline int CountLogLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : KeptLogLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// Points the host at a case folder and lets the fakes forward to two recording renderers; afterwards
// both plug-ins are unloaded, the folder and the toggles restored and the log emptied.
class PluginHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLog();
        nxfake_SetTarget("pelwick", &pelwick);
        nxfake_SetTarget("pelgrom", &pelgrom);
        window3D.Resize(640, 480);
        windowXY.Resize(320, 240);
    }
    void TearDown() override {
        g_swRendererModule.Load(nullptr);
        g_glRendererModule.Load(nullptr);
        nxfake_SetTarget("pelwick", nullptr);
        nxfake_SetTarget("pelgrom", nullptr);
        SetPluginDirectory(L"");
        g_renderState = RenderState();
        ClearLog();
    }

    void UseCase(const std::string& name) { SetPluginDirectory(plat::Utf8ToWide(PluginCaseFolder(name))); }

    NxWindow* W3D() { return window3D.Handle(); }
    NxWindow* WXY() { return windowXY.Handle(); }

    RecordingRenderer pelwick, pelgrom;
    plat::Window window3D, windowXY;
};
