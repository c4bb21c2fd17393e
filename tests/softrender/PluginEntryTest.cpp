// The plug-in's entry: one renderer for every call, GetRefAPI its only export, and readiness around
// Init and Shutdown.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Window.h"
#include "refapi.h"

namespace {

// Loads the built plug-in as the renderer host does, by absolute path. The module stays mapped after the
// close: the log it shares with the geometry keeps its state for the life of the process.
class Plugin {
public:
    Plugin() : handle(dlopen(NX_PELWICK_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}
    ~Plugin() {
        if (handle) dlclose(handle);
    }
    GetRefAPIFunction Entry() const {
        return handle ? reinterpret_cast<GetRefAPIFunction>(dlsym(handle, "GetRefAPI")) : nullptr;
    }
    void* handle;
};

TEST(PluginEntry, GetRefAPIReturnsOneRendererBeforeAndAfterInit) {
    Plugin plugin;
    ASSERT_NE(plugin.handle, nullptr) << dlerror();
    GetRefAPIFunction entry = plugin.Entry();
    ASSERT_NE(entry, nullptr);
    RefAPI* renderer = entry();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(entry(), renderer);
    EXPECT_FALSE(renderer->IsReady()) << "not ready before Init";
    EXPECT_TRUE(renderer->IsSoftware());
    EXPECT_TRUE(renderer->IsView3D()) << "a 3D camera until the first SetCamera";

    plat::Window window;
    ASSERT_TRUE(window.Resize(64, 48));
    renderer->Init(window.Handle(), L"no such shader file.shd");
    EXPECT_TRUE(renderer->IsReady());
    EXPECT_EQ(entry(), renderer);
    renderer->Shutdown(window.Handle());
    EXPECT_FALSE(renderer->IsReady()) << "not ready after Shutdown";
    EXPECT_TRUE(plat::FileExists((plat::ProgramDirectory() + L"pelwick.log").c_str()))
        << "Shutdown writes the plug-in's log beside the program";
}

TEST(PluginEntry, OnlyGetRefAPIIsExported) {
    std::string command = std::string("nm -D --defined-only '") + NX_PELWICK_PATH + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        std::string name = text.substr(text.find_last_of(' ') + 1);
        if (!name.empty() && name.back() == '\n') name.pop_back();
        // The version node the map file names is listed as an absolute symbol of its own.
        if (text.find(" A ") != std::string::npos) continue;
        symbols += name + " ";
    }
    EXPECT_EQ(symbols, "GetRefAPI ");
}

}  // namespace
