// PngFile: a picture written as a PNG file.
#pragma once

#include <string>

#include "platform/PixelSurface.h"
#include "platform/PlatformExport.h"

namespace plat {

// Writes the pixels as an 8-bit RGB PNG (alpha left out, as a window shows none) to the file, replacing
// it. False, and no file left behind, for an empty surface or when the file cannot be written.
PLAT_API bool SavePng(const PixelSurface& pixels, const std::string& path);

}  // namespace plat
