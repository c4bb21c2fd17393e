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
// every folder and file name matches, ignoring case (variants tried in sorted order). Empty when
// nothing matches.
PLAT_API std::string ResolveExistingPath(const wchar_t* name);
// fopen of the wide name ('t' in the mode is dropped: files are bytes here). Reading modes fall back to
// the case-insensitive match; writing modes resolve the folder that way and create the file under the
// name as given (a case-insensitive match of an existing file is overwritten). Null for a folder.
PLAT_API FILE* OpenFile(const wchar_t* name, const char* mode);
// Whether the name (with the case-insensitive fallback) is an existing entry other than a folder.
PLAT_API bool FileExists(const wchar_t* name);
// Removes the file the name resolves to; false when there is none, it is a folder, or removal fails.
PLAT_API bool DeleteFile(const wchar_t* name);

// The full path of the running program (from /proc/self/exe), and its folder with a trailing '/'; both
// empty when the path cannot be read.
PLAT_API std::wstring ProgramPath();
PLAT_API std::wstring ProgramDirectory();

}  // namespace plat
