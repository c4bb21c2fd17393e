// ShaderParser: the keyword grammar of shader files.
#include "softrender/ShaderParser.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "geometry/Log.h"
#include "platform/CodePages.h"

namespace {

// Turns the tokens of a shader file into records of the shader list. Each Token call replaces the
// text in g_tokenBuffer, which Is and ReadColor then examine; Token(true) may move on to a later
// line, Token(false) stops at the end of the current one. ReadFile finds the blocks and ReadBlock
// fills one record.
bool Is(const char* keyword) { return strcasecmp(g_tokenBuffer, keyword) == 0; }

struct OrderKeyword {
    const char* keyword;
    int order;
};
constexpr OrderKeyword kOrders[] = {{"*sky", kOrderSky},       {"*grid", kOrderGrid}, {"*ground", kOrderGround},
                                    {"*bmp", kOrderBitmapPlane}, {"*poly", kOrderPolygon}, {"*track", kOrderTrack}};

}  // namespace

ShaderParser::ShaderParser(const wchar_t* fileName, const wchar_t* directory, ShaderMan& shaders)
    : Parser(fileName, directory) {
    try {
        ReadFile(shaders);
    } catch (...) {
        Log(L"... ShaderParser::ShaderParser failed <%ls>", fileName ? fileName : L"");
    }
}

void ShaderParser::SkipLine() {
    while (Token(false)) {
    }
}

void ShaderParser::ReadFile(ShaderMan& shaders) {
    while (Token(true)) {
        if (!Is("*shader")) {
            SkipLine();
            continue;
        }
        if (!Token(false)) continue;
        std::wstring name;
        // The name is copied out here because the search for the brace overwrites the token
        // buffer.
        plat::MultiByteToWide(g_tokenBuffer, plat::kCodePageAnsi, name);
        Shader* shader = shaders.Add(name.c_str());
        if (!Token(true)) break;
        // When Add gave null, the block's lines fall to the outer loop, which skips them as
        // unknown.
        if (shader && Is("{")) ReadBlock(*shader);
    }
}

void ShaderParser::ReadBlock(Shader& shader) {
    while (Token(true) && !Is("}")) {
        bool known = false;
        for (const OrderKeyword& k : kOrders)
            if (Is(k.keyword)) {
                shader.order = k.order;
                known = true;
            }
        if (known) continue;
        if (Is("*transparent")) {
            shader.transparent = true;
        } else if (Is("*swfill")) {
            shader.swfill = true;
        } else if (Is("*wire") || Is("*swwire")) {
            ReadColor(shader.lineColor);
        } else if (Is("*solid") || Is("*swsolid")) {
            ReadColor(shader.fillColor);
        } else {
            // The values of an unknown keyword must go with it, or they would be read as keywords
            // themselves.
            SkipLine();
        }
    }
}

// Up to four numbers on the keyword's line: R, G, B and A in this order; the others keep their value.
void ShaderParser::ReadColor(Vector4& color) {
    // "*wire 1 0" sets only x and y; on a new record z stays 0 and w stays 1, an opaque red.
    double* components[] = {&color.x, &color.y, &color.z, &color.w};
    for (double* c : components) {
        if (!Token(false)) return;
        *c = ToDouble(g_tokenBuffer);
    }
}
