// Module: plug-in modules loaded by absolute path, their entries, and the folder a module was loaded from.
#pragma once

#include <string>

#include "platform/PlatformExport.h"

namespace plat {

// A loaded module; null stands for none.
using ModuleHandle = void*;

// The file that a plug-in named in its Windows form is built as here: "name.dll" (any case of the
// extension) becomes "libname.so". Empty for a name that holds a folder separator or is empty, so that a
// plug-in name can only ever name a file in the folder it is looked for in.
PLAT_API std::wstring PluginFileName(const wchar_t* name);

// Loads the module file at an absolute path; never searches for it (neither the current folder, nor
// LD_LIBRARY_PATH, nor the system folders). Null when the path is relative or the file cannot be loaded;
// `error` (may be null) then receives the reason.
PLAT_API ModuleHandle LoadModule(const std::wstring& absolutePath, std::string* error = nullptr);
// The address of the entry with that name in the module; null when there is none or either is null.
PLAT_API void* FindModuleEntry(ModuleHandle module, const char* name);
// Releases a module from LoadModule; null is ignored.
PLAT_API void UnloadModule(ModuleHandle module);

// The folder, with a trailing '/', of the loaded module (shared library or program) whose code or data
// holds the address; empty when no module holds it.
PLAT_API std::wstring ModuleDirectoryOf(const void* address);

}  // namespace plat
