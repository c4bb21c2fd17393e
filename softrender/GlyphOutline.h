// GlyphOutline: one character of an outline font: its pieces in the font's vertex list and its metrics.
#pragma once

#include "geometry/Array.h"
#include "geometry/RefCounted.h"

// A piece of a glyph: vertices [first, end) of the font's list drawn as one primitive.
struct GlyphRange {
    int type = 0;  // kLineLoop, kTriangles, kTriangleStrip or kTriangleFan
    int first = 0, end = 0;

    static constexpr int kLineLoop = 2, kTriangles = 4, kTriangleStrip = 5, kTriangleFan = 6;
};

// All metrics are in em units (the character height), y up.
class GlyphOutline : public RefCounted {
public:
    Array<GlyphRange> ranges;
    float blackBoxWidth = 0, blackBoxHeight = 0;  // the ink box
    float originX = 0, originY = 0;               // its top-left corner from the pen
    float cellIncX = 0, cellIncY = 0;             // the pen's advance
};
