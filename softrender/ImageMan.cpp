// ImageMan: a short list searched linearly by name.
#include "softrender/ImageMan.h"

#include <new>

#include "geometry/Log.h"
#include "softrender/ShaderMan.h"

// Serves images by name from a list that holds one reference to each, loading on the first
// request. The returned pointer carries no reference of its own, so Purge or Clear may end its
// life.
Image* ImageMan::Add(const wchar_t* name) {
    if (!name) return nullptr;
    try {
        wchar_t cut[Image::kNameCapacity];
        // Stored names are cut, so an uncut longer name would never match its own entry.
        CopyImageName(cut, name);
        for (RefPtr<Image>& image : images)
            if (CompareNoCase(image->name, cut) == 0) return image.Get();
        RefPtr<Image> image(new Image(cut, searchDirectory.c_str()));
        if (!images.Append(image)) throw std::bad_alloc();
        return image.Get();
    } catch (...) {
        Log(L"... ImageMan::Add failed");
        return nullptr;
    }
}

void ImageMan::Clear() { images.SetSize(0, true); }

void ImageMan::Purge() {
    int kept = 0;
    for (int i = 0; i < images.Count(); ++i)
        if (images[i]->GetReferenceCount() > 1) {
            // With entries A, B, C and only B unused, C moves to slot 1 and the size becomes 2.
            if (kept != i) images[kept] = images[i];
            ++kept;
        }
    images.SetSize(kept, false);
}
