// FontOutlinesMan: the cache of outline fonts by face and style, and the default font of SelectFont.
#pragma once

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "platform/Dc.h"
#include "softrender/FontOutlines.h"

class FontOutlinesMan {
public:
    // The default font when there is no context (before Init) or no face; else the cached font of
    // that face (case-insensitive) and style, else a new one, built and appended. Failures are logged
    // and give the default font, which may be null.
    FontOutlines* Add(const plat::Dc* dc, const wchar_t* face, bool bold, bool italic);
    // Releases every font and the default.
    void Clear();
    FontOutlines* Current() const { return current.Get(); }
    void SetCurrent(FontOutlines* font) { current = font; }
    int Count() const { return fonts.Count(); }

    // Builds fonts without the tessellator, their glyphs as outline loops only (a seam for tests).
    void SetTessellate(bool on) { tessellate = on; }

private:
    Array<RefPtr<FontOutlines>> fonts;  // in the order of creation
    RefPtr<FontOutlines> current;
    bool tessellate = true;
};
