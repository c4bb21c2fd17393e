// FileBytes: the whole content of a model file, loaded at once so that readers can bound every record
// by what the file holds.
#pragma once

#include <cstdint>

#include "geometry/Array.h"

enum class FileLoadResult {
    Loaded,
    NotOpened,   // the file does not exist or cannot be opened for reading
    ReadFailed,  // opened, but a read failed, the storage could not be had or the file exceeds 2 GiB
};

// Reads the file named in wide characters (through the platform's file names) into `bytes`, which is
// emptied first.
FileLoadResult LoadFileBytes(const wchar_t* fileName, Array<uint8_t>& bytes);
