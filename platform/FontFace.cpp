// FontFace: fontconfig's match for a requested face and the FreeType face loaded from its file.
#include "platform/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/CodePages.h"

namespace plat {

namespace {

// fontconfig's configuration and the FreeType library are process-wide; everything that creates or
// destroys faces in them, and every fontconfig query, runs under this lock.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// Made on first use and kept for the life of the process: faces handed out may outlive any owner.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

// fontconfig is set up on the first query and shut down with the process (or the layer's unloading),
// so that its configuration is released.
class FontconfigSession {
public:
    FontconfigSession() : ready(FcInit()) {}
    ~FontconfigSession() {
        if (ready) FcFini();
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    bool Ready() const { return ready; }

private:
    bool ready;
};

bool MatchFontFile(const std::string& family, bool bold, bool italic, FontFile& out) {
    static const FontconfigSession session;
    if (!session.Ready()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 400));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    int index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        out.path = reinterpret_cast<const char*>(path);
        out.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

bool FindFontFile(const std::wstring& family, bool bold, bool italic, FontFile& out) {
    std::lock_guard lock(LibraryLock());
    return MatchFontFile(WideToUtf8(family), bold, italic, out);
}

std::unique_ptr<FontFace> FontFace::Open(const std::wstring& family, bool bold, bool italic) {
    FontFile file;
    if (!FindFontFile(family, bold, italic, file)) return nullptr;
    return Load(file);
}

std::unique_ptr<FontFace> FontFace::Load(const FontFile& file) {
    std::unique_ptr<FontFace> loaded(new FontFace());
    loaded->file = file;
    std::lock_guard lock(LibraryLock());
    FT_Library library = Library();
    if (!library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0 || !face) return nullptr;
    loaded->face = face;
    return loaded;
}

FontFace::~FontFace() {
    if (!face) return;
    std::lock_guard lock(LibraryLock());
    FT_Done_Face(face);
}

std::string FontFace::FamilyName() const {
    std::lock_guard lock(mutex);
    return face && face->family_name ? std::string(face->family_name) : std::string();
}

bool FontFace::IsBold() const {
    std::lock_guard lock(mutex);
    return face && (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool FontFace::IsItalic() const {
    std::lock_guard lock(mutex);
    return face && (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

}  // namespace plat
