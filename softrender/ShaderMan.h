// ShaderMan: the renderer's shaders by name, and the default shader for names nobody defined.
#pragma once

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "softrender/Shader.h"

// Compares wide names without regard to case: negative, 0 or positive as a sorts before, with or after b.
// A null name sorts as the empty one.
int CompareNoCase(const wchar_t* a, const wchar_t* b);

class ShaderMan {
public:
    // The record of that name, unchanged, when there is one; else a new record with the defaults,
    // appended. Names are cut to 99 characters. Null for a null name, or when the list cannot grow
    // (logged).
    Shader* Add(const wchar_t* name);
    // The first record of that name, else the default shader (also for a null name); never null.
    Shader* Find(const wchar_t* name);
    // Releases every record and frees the list's storage.
    void Clear();
    int Count() const { return shaders.Count(); }
    const Shader& Default() const { return defaultShader; }

private:
    Array<RefPtr<Shader>> shaders;  // in the order of their creation
    Shader defaultShader;           // not in the list: it lives as long as the renderer
};
