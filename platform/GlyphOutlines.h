// GlyphOutlines: the outline of a glyph as TrueType contours (line and quadratic records, 16.16 fixed
// point, y up) with its GDI-style metrics, from a FreeType face realised at an em height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontFace.h"
#include "platform/PlatformExport.h"

namespace plat {

// The layout of the outline buffer, packed little-endian records:
//   a contour header: uint32 size in bytes of the header and all its records, uint32 type
//   (kContourTrueType), the start point;
//   then records up to the contour's size: uint16 type (kRecordLine or kRecordQSpline), uint16 point
//   count, that many points.
// A point is two int32 values x and y, 16 fraction bits each, y up. A quadratic record's points are its
// control point and its end point, in turn. Every contour is closed back to its start point.
constexpr uint32_t kContourTrueType = 24;
constexpr uint16_t kRecordLine = 1, kRecordQSpline = 2, kRecordCSpline = 3;
constexpr size_t kContourHeaderBytes = 16, kRecordHeaderBytes = 4, kPointBytes = 8;

struct FixedPoint {
    int32_t x = 0, y = 0;  // 16.16
};

// Builds an outline buffer. Curves of third order are split into quadratic pieces, so a face with cubic
// outlines keeps its curves in a buffer that has only line and quadratic records.
class PLAT_API OutlineWriter {
public:
    void MoveTo(FixedPoint p);
    void LineTo(FixedPoint p);
    void ConicTo(FixedPoint control, FixedPoint p);
    void CubicTo(FixedPoint c1, FixedPoint c2, FixedPoint p);
    // Ends the open contour and hands out the buffer.
    std::vector<uint8_t> Finish();

private:
    void CloseContour();
    void BeginRecord(uint16_t type);
    void PutPoint(FixedPoint p);

    std::vector<uint8_t> bytes;
    size_t contourStart = 0, recordStart = 0;
    bool inContour = false;
    uint16_t recordType = 0;
    FixedPoint start, pen;
};

// A glyph's ink box, where its top-left corner lies from the pen (y up) and how far the pen moves, in
// whole units of the em height the font was made for.
struct GlyphMetrics {
    int blackBoxX = 0, blackBoxY = 0;
    int originX = 0, originY = 0;
    int cellIncX = 0, cellIncY = 0;
};

// A face at an em height (the character height without internal leading), with the weight and slant
// asked for: fontconfig's match, its substitute when the family is missing, and synthetic emboldening or
// slanting when the matched file has no such style (as GDI does).
class PLAT_API OutlineFont {
public:
    // Null when no face can be loaded at all or the height is below 1.
    static std::unique_ptr<OutlineFont> Create(const std::wstring& family, int emHeight, bool bold, bool italic);
    ~OutlineFont();

    const FontFace& Face() const { return *face; }
    // The outline of the character and its metrics; a blank (the space) gives an empty buffer. False,
    // with nothing written, when the face cannot load a glyph for the character.
    bool GetGlyphOutline(wchar_t character, GlyphMetrics& metrics, std::vector<uint8_t>& buffer) const;

private:
    OutlineFont() = default;
    std::unique_ptr<FontFace> face;
    int emHeight = 0;
    bool embolden = false, slant = false;
};

}  // namespace plat
