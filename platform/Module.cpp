// Module: dlopen and dlsym by absolute path, and dladdr for the folder of a module.
#include "platform/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cwctype>

#include "platform/CodePages.h"
#include "platform/Files.h"

namespace plat {

namespace {

bool EndsWithDllIgnoringCase(const std::wstring& name) {
    static const wchar_t kExtension[] = L".dll";
    constexpr size_t n = sizeof kExtension / sizeof kExtension[0] - 1;
    if (name.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (wchar_t(std::towlower(name[name.size() - n + i])) != kExtension[i]) return false;
    return true;
}

}  // namespace

std::wstring PluginFileName(const wchar_t* name) {
    if (!name || !*name) return {};
    std::wstring base(name);
    if (base.find_first_of(L"/\\") != std::wstring::npos) return {};
    if (EndsWithDllIgnoringCase(base)) base.resize(base.size() - 4);
    return L"lib" + base + L".so";
}

ModuleHandle LoadModule(const std::wstring& absolutePath, std::string* error) {
    if (absolutePath.empty() || absolutePath[0] != L'/') {
        if (error) *error = "not an absolute path";
        return nullptr;
    }
    // A name with a slash is never searched for: dlopen takes it as the path of the file.
    ModuleHandle module = dlopen(WideToUtf8(absolutePath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module && error) {
        const char* reason = dlerror();
        *error = reason ? reason : "unknown failure";
    }
    return module;
}

void* FindModuleEntry(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

void UnloadModule(ModuleHandle module) {
    if (module) dlclose(module);
}

std::wstring ModuleDirectoryOf(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        return {};
    // The program itself has no name in the loader's list (dladdr would report argv[0]); a library found
    // through a relative folder of LD_LIBRARY_PATH has a relative one.
    std::wstring path;
    if (!map->l_name || !*map->l_name) {
        path = ProgramPath();
    } else if (map->l_name[0] == '/') {
        path = Utf8ToWide(map->l_name);
    } else if (char* resolved = realpath(map->l_name, nullptr)) {
        path = Utf8ToWide(resolved);
        std::free(resolved);
    }
    size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) return {};
    return path.substr(0, slash + 1);
}

}  // namespace plat
