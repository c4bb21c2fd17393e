// ShaderParser: reads a shader file into the renderer's shaders.
#pragma once

#include "geometry/Parser.h"
#include "softrender/ShaderMan.h"

// The file is a list of blocks: "*shader", the name and "{" (the brace may stand on a later line), then
// keyword lines up to "}". A second block of a name changes the record of the first. Lines outside a
// block that do not start with "*shader" are skipped. Keywords compare without regard to case; numbers
// are read in the C locale. A block that breaks off keeps what was read.
class ShaderParser : public Parser {
public:
    // Reads the file (tried as named, then in the directory) into the shaders; a missing file adds
    // nothing. Failures are logged; what was read before them stays.
    ShaderParser(const wchar_t* fileName, const wchar_t* directory, ShaderMan& shaders);

private:
    void ReadFile(ShaderMan& shaders);
    void ReadBlock(Shader& shader);
    void ReadColor(Vector4& color);
    void SkipLine();
};
