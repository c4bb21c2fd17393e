// RendererModule: loading and unloading the renderer plug-ins by absolute path from the plug-in folder.
#include "views/RendererModule.h"

#include <string>

#include "geometry/Log.h"

// Keeps two plug-in slots and loads renderers into them from one folder. The current renderer is
// no separate variable: g_renderer refers to the second slot's interface field, so loading or
// unloading there changes it for all drawing code at once.
RendererModule g_swRendererModule;
RendererModule g_glRendererModule;
RefAPI*& g_renderer = g_glRendererModule.api;

namespace {

// A function-local static is built at first use, so the folder can be set or read during static
// initialization.
std::wstring& PluginDirectoryOverride() {
    static std::wstring folder;
    return folder;
}

// Any address inside this module's code will do.
void AnchorOfThisModule() {}

RefAPI* CallEntry(void* entry) {
    return reinterpret_cast<GetRefAPIFunction>(entry)();
}

}  // namespace

std::wstring PluginDirectory() {
    const std::wstring& folder = PluginDirectoryOverride();
    if (!folder.empty()) return folder;
    return plat::ModuleDirectoryOf(reinterpret_cast<const void*>(&AnchorOfThisModule));
}

void SetPluginDirectory(const std::wstring& folder) {
    std::wstring& stored = PluginDirectoryOverride();
    stored = folder;
    // File names are appended directly, so "/opt/p" must become "/opt/p/".
    if (!stored.empty() && stored.back() != L'/') stored += L'/';
}

bool IsRendererReady(const RefAPI* renderer) {
    return renderer && renderer->IsReady();
}

void PurgeRendererImages() {
    if (IsRendererReady(g_renderer)) g_renderer->PurgeImages();
}

RefAPI* RendererModule::Load(const wchar_t* name) {
    if (module) {
        // Cleared before the unload, because the renderer's code goes away with its module.
        api = nullptr;
        plat::UnloadModule(module);
        module = nullptr;
    }
    if (!name) {
        api = nullptr;
        return nullptr;
    }
    std::wstring folder = PluginDirectory();
    std::wstring file = plat::PluginFileName(name);
    if (!folder.empty() && !file.empty()) module = plat::LoadModule(folder + file);
    if (!module) {
        Log(L"... DLL loading failed: %ls", name);
        // With no module loaded before, api still holds what was assigned to it earlier, so a
        // failed load keeps that renderer.
        return api;
    }
    void* entry = plat::FindModuleEntry(module, "GetRefAPI");
    RefAPI* renderer = nullptr;
    try {
        if (entry) renderer = CallEntry(entry);
    } catch (...) {
        renderer = nullptr;
    }
    if (!renderer) {
        Log(L"... DLL GetRefAPI failed: %ls", name);
        return api;
    }
    api = renderer;
    return api;
}
