// ShaderMan: a short list searched linearly, once per queued part.
#include "softrender/ShaderMan.h"

#include <cwctype>
#include <new>

#include "geometry/Log.h"

// Keeps shader records in a list and finds them by a case-blind name comparison. Add creates what
// is missing, while Find falls back to one shared default record. Pointers from Add carry no
// reference and end with Clear.
int CompareNoCase(const wchar_t* a, const wchar_t* b) {
    if (!a) a = L"";
    if (!b) b = L"";
    for (;; ++a, ++b) {
        // The terminator takes part in the comparison: "ab" against "abc" meets 0 against 'c' and
        // gives -1.
        wint_t ca = std::towlower(wint_t(*a)), cb = std::towlower(wint_t(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

Shader* ShaderMan::Add(const wchar_t* name) {
    if (!name) return nullptr;
    try {
        SurfacePart cut;  // the name as a record holds it: at most 99 characters
        cut.SetName(name);
        for (RefPtr<Shader>& shader : shaders)
            if (CompareNoCase(shader->name, cut.name) == 0) return shader.Get();
        RefPtr<Shader> shader(new Shader());
        for (int i = 0; i < SurfacePart::kNameCapacity; ++i) shader->name[i] = cut.name[i];
        // Throwing leads to the log below, and the local reference frees the unlisted record.
        if (!shaders.Append(shader)) throw std::bad_alloc();
        return shader.Get();
    } catch (...) {
        Log(L"... ShaderMan::Add failed");
        return nullptr;
    }
}

Shader* ShaderMan::Find(const wchar_t* name) {
    if (name)
        for (RefPtr<Shader>& shader : shaders)
            if (CompareNoCase(shader->name, name) == 0) return shader.Get();
    // A change made through this pointer would alter every name without a record.
    return &defaultShader;
}

void ShaderMan::Clear() { shaders.SetSize(0, true); }
