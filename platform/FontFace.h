// FontFace: a font face file found through fontconfig and loaded by FreeType.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/PlatformExport.h"

struct FT_FaceRec_;

namespace plat {

// Where a face lives: its file and the index of the face inside it.
struct FontFile {
    std::string path;
    int index = 0;
};

// The file fontconfig matches for the family (a name such as "Arial", or a generic one such as
// "sans-serif"), weight 700 for bold and 400 otherwise, italic or upright. A family that is not installed
// gets fontconfig's substitute, as Windows substitutes a missing face; false only when fontconfig finds
// no font at all.
PLAT_API bool FindFontFile(const std::wstring& family, bool bold, bool italic, FontFile& out);

// One FreeType face. FreeType faces are not safe to use from two threads at once: whoever uses
// FreeTypeFace() holds Lock() meanwhile. Opening and closing faces is serialised by the layer itself.
class PLAT_API FontFace {
public:
    // The face fontconfig matches for the request (see FindFontFile); null when none can be loaded.
    static std::unique_ptr<FontFace> Open(const std::wstring& family, bool bold, bool italic);
    // The face in that file; null when FreeType cannot load it.
    static std::unique_ptr<FontFace> Load(const FontFile& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontFile& File() const { return file; }
    // The family name the face file gives itself (UTF-8), such as "DejaVu Sans".
    std::string FamilyName() const;
    bool IsBold() const;
    bool IsItalic() const;

    FT_FaceRec_* FreeTypeFace() const { return face; }
    std::mutex& Lock() const { return mutex; }

private:
    FontFace() = default;

    FontFile file;
    FT_FaceRec_* face = nullptr;
    mutable std::mutex mutex;
};

}  // namespace plat
