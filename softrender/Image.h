// Image: one cached picture of the renderer, loaded from a file by name, with the brightness key last
// applied to its alpha.
#pragma once

#include <memory>

#include "geometry/RefCounted.h"
#include "platform/Image.h"

class Image : public RefCounted {
public:
    static constexpr int kNameCapacity = 260;  // the name is cut to 259 characters

    // Loads the named file, else the file of that name in the search directory (null: none). A missing
    // file is logged and gives an image without bitmap that keeps its name, so that the cache answers
    // later requests of the name without looking or logging again. A null name gives the empty image.
    Image(const wchar_t* name, const wchar_t* searchDirectory);

    // Makes the pixels transparent that are darker than `low` or brighter than `high` in every channel,
    // all others of opacity `alpha` (each in [0, 1]); nothing when the values are the ones applied last.
    void SetTransparency(double alpha, double low, double high);

    // The bitmap, or null when the file was not found (an undecodable file gives a bitmap that locks and
    // draws nothing).
    const plat::Image* Bitmap() const { return bitmap.get(); }

    wchar_t name[kNameCapacity] = {};
    double alpha = 1, low = 0, high = 1;

private:
    std::unique_ptr<plat::Image> bitmap;
};

// The name as an image holds it: at most 259 characters.
void CopyImageName(wchar_t (&out)[Image::kNameCapacity], const wchar_t* name);
