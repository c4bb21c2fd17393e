// Files by wide name: UTF-8 paths, backslashes as folder separators and case-insensitive lookup.
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/CodePages.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// Simple (one-to-one) lower-case mapping for the scripts that file names in the field use: Latin,
// Greek and Cyrillic. Windows compares names by such a table, not by full case folding.
wchar_t FoldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137 && c != 0x130) return c | 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

std::wstring Folded(std::string_view utf8) {
    std::wstring s = Utf8ToWide(utf8);
    std::transform(s.begin(), s.end(), s.begin(), FoldCase);
    return s;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The entries of the folder other than `name` itself that equal it ignoring case, sorted so that the
// choice among several does not depend on the order the file system lists them in.
std::vector<std::string> CaseVariants(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    std::wstring wanted = Folded(name);
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (entry != name && Folded(entry) == wanted) found.push_back(entry);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Depth-first over the components: the exact name first, then its case variants. Folders on the way
// must be folders; a variant folder that lacks the rest of the path gives way to the next variant.
bool ResolveFrom(const std::string& base, const std::vector<std::string>& parts, size_t i, std::string& out) {
    if (i == parts.size()) {
        out = base;
        return true;
    }
    bool last = i + 1 == parts.size();
    auto fits = [last](const std::string& p) { return last ? Exists(p) : IsDirectory(p); };
    std::string exact = Join(base, parts[i]);
    if (fits(exact) && ResolveFrom(exact, parts, i + 1, out)) return true;
    for (const std::string& variant : CaseVariants(base, parts[i])) {
        std::string candidate = Join(base, variant);
        if (fits(candidate) && ResolveFrom(candidate, parts, i + 1, out)) return true;
    }
    return false;
}

std::string ResolveNative(const std::string& native) {
    if (native.empty() || Exists(native)) return native;
    std::string resolved;
    std::string root = native.front() == '/' ? "/" : "";
    return ResolveFrom(root, Components(native), 0, resolved) ? resolved : std::string();
}

// Where a file opened for writing goes: an existing file that matches ignoring case is reused, as on
// a file system that ignores case; otherwise the file is made under its own name in the resolved folder.
std::string PathForWriting(const std::string& native) {
    if (Exists(native)) return native;
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "" : native.substr(0, slash + 1);
    std::string leaf = native.substr(folder.size());
    if (!folder.empty()) {
        folder = ResolveNative(folder);
        if (folder.empty() || leaf.empty()) return native;
    }
    for (const std::string& variant : CaseVariants(folder, leaf)) {
        std::string candidate = Join(folder, variant);
        if (!IsDirectory(candidate)) return candidate;
    }
    return Join(folder, leaf);
}

// fopen modes without the Windows text flag 't', which POSIX does not define.
std::string PosixMode(const char* mode) {
    std::string m(mode);
    m.erase(std::remove(m.begin(), m.end(), 't'), m.end());
    return m;
}

}  // namespace

std::string NativePath(const wchar_t* name) {
    if (!name) return {};
    std::string path = WideToUtf8(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ResolveExistingPath(const wchar_t* name) {
    return ResolveNative(NativePath(name));
}

FILE* OpenFile(const wchar_t* name, const char* mode) {
    if (!name || !mode || !*mode) return nullptr;
    std::string native = NativePath(name);
    if (native.empty()) return nullptr;
    std::string path = mode[0] == 'r' ? ResolveNative(native) : PathForWriting(native);
    // fopen would open a folder for reading here; a folder is not a file to read, as on Windows.
    if (path.empty() || IsDirectory(path)) return nullptr;
    return std::fopen(path.c_str(), PosixMode(mode).c_str());
}

bool FileExists(const wchar_t* name) {
    std::string path = ResolveExistingPath(name);
    return !path.empty() && !IsDirectory(path);
}

// Only regular files are removed: a name that resolves to a folder, a device or a pipe (a writer that
// failed on /dev/full cleans up after itself) is left alone.
bool DeleteFile(const wchar_t* name) {
    std::string path = ResolveExistingPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(fs::path(path), ec)) &&
        !fs::is_symlink(fs::symlink_status(fs::path(path), ec)))
        return false;
    return fs::remove(fs::path(path), ec);
}

std::wstring ProgramPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::wstring() : Utf8ToWide(exe.string());
}

std::wstring ProgramDirectory() {
    std::wstring path = ProgramPath();
    size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace plat
