// ImageMan: the renderer's cache of images by file name.
#pragma once

#include <string>

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "softrender/Image.h"

class ImageMan {
public:
    // The folder searched after the name itself (the host program's folder).
    void SetSearchDirectory(const std::wstring& directory) { searchDirectory = directory; }

    // The cached image of that name (case-insensitive), else a new one, loaded and appended; a file that
    // is missing is cached as well, so it is looked for and logged once until a purge or a clear. Null
    // for a null name or when the cache cannot grow (logged).
    Image* Add(const wchar_t* name);
    // Releases every image and frees the cache's storage.
    void Clear();
    // Removes, in one pass, every image that nobody but the cache holds.
    void Purge();
    int Count() const { return images.Count(); }

private:
    Array<RefPtr<Image>> images;  // in the order of loading
    std::wstring searchDirectory;
};
