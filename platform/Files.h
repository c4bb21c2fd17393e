// Files by wide name, as the libraries were written to open them: backslashes separate folders and
// names ignore case.
#pragma once

#include <cstdio>
#include <string>

#include "platform/PlatformExport.h"

namespace plat {

// The UTF-8 path of a wide file name with every backslash turned into a slash.
PLAT_API std::string NativePath(const wchar_t* name);
// The native path of an existing file: the name as given when it exists, else the first entry whose
// every folder and file name matches, ignoring case. Empty when nothing matches.
PLAT_API std::string ResolveExistingPath(const wchar_t* name);
// fopen of the wide name. Reading modes fall back to the case-insensitive match; writing modes create
// the file under the name as given (a case-insensitive match of an existing file is overwritten).
PLAT_API FILE* OpenFile(const wchar_t* name, const char* mode);
PLAT_API bool FileExists(const wchar_t* name);
PLAT_API bool DeleteFile(const wchar_t* name);

// The full path of the running program (from /proc/self/exe), and its folder with a trailing '/'.
PLAT_API std::wstring ProgramPath();
PLAT_API std::wstring ProgramDirectory();

}  // namespace plat
