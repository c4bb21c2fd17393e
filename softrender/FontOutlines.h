// FontOutlines: the 256 glyphs of a face and style, tessellated into triangles once and kept, and the
// text measured and drawn from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector2.h"
#include "geometry/Vector4.h"
#include "softrender/GlyphOutline.h"

class GLUtesselator;
// Where drawn glyphs go: homogeneous screen points, drawn at once.
class TextSink {
public:
    virtual void Line(const Vector4& a, const Vector4& b) = 0;
    virtual void Triangle(const Vector4& a, const Vector4& b, const Vector4& c) = 0;

protected:
    ~TextSink() = default;
};

// The closed contours of an outline buffer of the platform (contour headers followed by line and
// quadratic records, points in 16.16), each point divided by `unitsPerEm`; the control points of curves
// are taken as corners. Every contour and record is bounded by what remains of the buffer and of its
// contour, so that sizes and counts read from a font file cannot lead the walk outside; cubic records are
// skipped.
std::vector<std::vector<Vector2>> ReadOutlineContours(const uint8_t* buffer, size_t size, double unitsPerEm);

class FontOutlines : public RefCounted {
public:
    static constexpr int kFaceCapacity = 100;  // at most 99 characters of the face are kept
    static constexpr int kGlyphCount = 256;    // one per code of the glyph table's code page
    static constexpr int kEmUnits = 1024;      // the character height at which glyphs are built

    // Builds the glyphs of the face (the platform's substitute when it is missing) with weight 700 or
    // 400 and the slant. Without `tessellate` every contour stays an outline loop. A face that cannot be
    // had leaves the font without glyphs.
    FontOutlines(const wchar_t* face, bool bold, bool italic, bool tessellate = true);

    // The ink box of the first n bytes (all for n < 0 or past the end) in em units: origin (left,
    // bottom) and size. False for a null or empty text, n = 0, or when no byte has a glyph.
    bool MeasureText(const char* text, int n, Vector2& origin, Vector2& size) const;
    // Draws every glyph of the text through the matrix (em units to homogeneous screen points), one
    // advance further along x per glyph.
    void DrawText(const Matrix4& matrix, TextSink& sink, const char* text) const;
    // Adds the filled shape of the closed contours (odd winding rule) to the glyph: the tessellator's
    // triangles, or the contours as outline loops without it or when it fails.
    void AddShape(GlyphOutline& glyph, const std::vector<std::vector<Vector2>>& contours, bool tessellate);

    wchar_t face[kFaceCapacity] = {};
    bool bold = false, italic = false;
    Array<RefPtr<GlyphOutline>> glyphs;  // index = the character's code
    Array<Vector2> vertices;             // of all glyphs, in em units

private:
    void BuildGlyphs(bool tessellate);
    void AddShape(GLUtesselator* tess, GlyphOutline& glyph, const std::vector<std::vector<Vector2>>& contours);
};
