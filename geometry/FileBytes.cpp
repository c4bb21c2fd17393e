// FileBytes: loading a whole file through the platform layer.
#include "geometry/FileBytes.h"

#include <climits>
#include <cstdio>

#include "platform/Files.h"

namespace {

constexpr int kReadBlock = 64 * 1024;

bool ReadAll(FILE* file, Array<uint8_t>& bytes) {
    for (;;) {
        int old = bytes.Count();
        // Keeps old + kReadBlock from overflowing int; a file near 2 GiB fails here instead.
        if (old > INT_MAX - kReadBlock) return false;
        if (!bytes.SetSize(old + kReadBlock, true)) return false;
        size_t got = std::fread(bytes.Data() + old, 1, kReadBlock, file);
        bytes.SetSize(old + int(got), true);
        // A short read means end of file or an error, and ferror tells them apart. A file of
        // exactly 65536 bytes takes a second read, which returns 0.
        if (got < size_t(kReadBlock)) return !std::ferror(file);
    }
}

}  // namespace

FileLoadResult LoadFileBytes(const wchar_t* fileName, Array<uint8_t>& bytes) {
    bytes.SetSize(0, true);
    if (!fileName) return FileLoadResult::NotOpened;
    FILE* file = plat::OpenFile(fileName, "rb");
    if (!file) return FileLoadResult::NotOpened;
    bool read = ReadAll(file, bytes);
    std::fclose(file);
    if (read) return FileLoadResult::Loaded;
    // Drops the blocks read before the failure, so the caller gets no partial content.
    bytes.SetSize(0, true);
    return FileLoadResult::ReadFailed;
}
