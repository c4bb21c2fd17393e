// FontOutlinesMan: a short cache searched linearly by face and style.
#include "softrender/FontOutlinesMan.h"

#include <new>

#include "geometry/Log.h"
#include "softrender/ShaderMan.h"

FontOutlines* FontOutlinesMan::Add(const plat::Dc* dc, const wchar_t* face, bool bold, bool italic) {
    if (!dc || !face) return current.Get();
    try {
        wchar_t cut[FontOutlines::kFaceCapacity] = {};  // the face as a font holds it
        // Cut like the constructor cuts it; otherwise a longer name would never match its cached
        // font and each call would build another.
        for (int i = 0; i < FontOutlines::kFaceCapacity - 1 && face[i]; ++i) cut[i] = face[i];
        for (RefPtr<FontOutlines>& font : fonts)
            if (font->bold == bold && font->italic == italic && CompareNoCase(font->face, cut) == 0) return font.Get();
        // The tessellate setting is not part of the search, so fonts already cached keep the form
        // they were built in.
        RefPtr<FontOutlines> font(new FontOutlines(face, bold, italic, tessellate));
        if (!fonts.Append(font)) return current.Get();
        return font.Get();
    } catch (...) {
        Log(L"... FontOutlinesMan::Add failed");
        return current.Get();
    }
}

void FontOutlinesMan::Clear() {
    // Pointers returned by Add are not owning; after this they last only while another reference
    // exists.
    fonts.SetSize(0, true);
    current = nullptr;
}
