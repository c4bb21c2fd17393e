// Image: finding and decoding the file, and the brightness key.
#include "softrender/Image.h"

#include <algorithm>
#include <exception>
#include <string>

#include "geometry/Log.h"
#include "platform/Files.h"
#include "softrender/PixelMath.h"

// Loads a named picture and writes a brightness key into its alpha bytes. The constructor tries
// the name as given, then the search directory joined directly in front of it, so that directory
// must end with its separator. Any failure leaves the bitmap null, which SetTransparency checks
// before it touches pixels.
void CopyImageName(wchar_t (&out)[Image::kNameCapacity], const wchar_t* name) {
    int i = 0;
    if (name)
        for (; i < Image::kNameCapacity - 1 && name[i]; ++i) out[i] = name[i];
    out[i] = 0;
}

Image::Image(const wchar_t* requested, const wchar_t* searchDirectory) {
    if (!requested) return;
    CopyImageName(name, requested);
    std::wstring path = name;
    if (!plat::FileExists(path.c_str())) {
        std::wstring inDirectory = std::wstring(searchDirectory ? searchDirectory : L"") + name;
        if (!searchDirectory || !plat::FileExists(inDirectory.c_str())) {
            Log(L"... Image::Image file <%ls> not found", name);
            return;
        }
        path = inDirectory;
    }
    try {
        bitmap = plat::Image::FromFile(path.c_str());
    } catch (const std::exception&) {
        bitmap.reset();
    }
    if (!bitmap) Log(L"... Image::Image <%ls> creating failed", name);
}

void Image::SetTransparency(double newAlpha, double newLow, double newHigh) {
    // Equal values return early; with the initial 1, 0 and 1 the alpha loaded from the file
    // therefore stays untouched.
    if (!bitmap || (newAlpha == alpha && newLow == low && newHigh == high)) return;
    plat::PixelSurface* pixels = bitmap->Lock();
    if (!pixels) return;
    const uint32_t a = uint32_t(ColorByte(newAlpha)) << 24;
    const int l = ColorByte(newLow), h = ColorByte(newHigh);
    uint32_t* p = pixels->Pixels();
    for (size_t i = 0, n = size_t(pixels->Width()) * size_t(pixels->Height()); i < n; ++i) {
        const int r = (p[i] >> 16) & 0xFF, g = (p[i] >> 8) & 0xFF, b = p[i] & 0xFF;
        const int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        // With low 0.5, l is 127: channels 100, 120, 90 peak at 120 and become transparent, while
        // 100, 130, 90 stay.
        p[i] = (p[i] & 0x00FFFFFFu) | ((hi < l || lo > h) ? 0u : a);
    }
    // Recorded only after the pixels are written, so a failed lock is tried again on the next
    // call.
    alpha = newAlpha;
    low = newLow;
    high = newHigh;
}
