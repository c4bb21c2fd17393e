// FontOutlines: glyph outlines from the platform, tessellated by GLU with the odd winding rule.
#include "softrender/FontOutlines.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <memory>
#include <new>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/GlyphOutlines.h"

namespace {

// Assembles a little-endian value byte by byte, so p needs no alignment. Each byte is widened to
// uint32_t first, because shifting a promoted int by 24 could run into its sign bit.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The cast to int32_t restores the sign, which points left of the origin or below the baseline
// need: 0xFFFF0000 becomes -65536, or -1 unit once the 16.16 part of the scale is applied.
Vector2 ReadPoint(const uint8_t* p, double scale) {
    return Vector2(double(int32_t(ReadU32(p))) * scale, double(int32_t(ReadU32(p + 4))) * scale);
}

}  // namespace

std::vector<std::vector<Vector2>> ReadOutlineContours(const uint8_t* buffer, size_t size, double unitsPerEm) {
    std::vector<std::vector<Vector2>> contours;
    if (!buffer) return contours;
    // One factor removes both the 16.16 fraction and the em size. With 1024 units per em, a raw
    // 33554432 is 512 units and becomes 0.5.
    const double scale = 1.0 / 65536.0 / unitsPerEm;
    size_t at = 0;
    // `at` never exceeds size, so the unsigned difference cannot wrap. A tail shorter than a
    // header is ignored.
    while (size - at >= plat::kContourHeaderBytes) {
        const size_t declared = ReadU32(buffer + at);
        // This also guarantees progress: a declared size of 0 would otherwise leave `at` in place
        // forever. Contours already read are kept.
        if (declared < plat::kContourHeaderBytes) break;  // a contour that does not hold its own header
        // A contour that declares 500 bytes when 100 remain ends with the buffer.
        const size_t end = at + std::min(declared, size - at);
        std::vector<Vector2> contour{ReadPoint(buffer + at + 8, scale)};
        size_t record = at + plat::kContourHeaderBytes;
        while (end - record >= plat::kRecordHeaderBytes) {
            const uint16_t type = ReadU16(buffer + record), count = ReadU16(buffer + record + 2);
            // Counts whole points only; the division drops a partial point at the end.
            const size_t room = (end - record - plat::kRecordHeaderBytes) / plat::kPointBytes;
            const size_t points = std::min<size_t>(count, room);
            const uint8_t* p = buffer + record + plat::kRecordHeaderBytes;
            if (type == plat::kRecordLine || type == plat::kRecordQSpline)
                for (size_t i = 0; i < points; ++i) contour.push_back(ReadPoint(p + i * plat::kPointBytes, scale));
            // Runs for skipped record types too, so the walk stays aligned with the next record
            // header.
            record += plat::kRecordHeaderBytes + points * plat::kPointBytes;
            // The record claimed more points than fit. The bytes left over are not a record
            // header, so the contour ends here with the points it has.
            if (points < count) break;
        }
        contours.push_back(std::move(contour));
        // Continues from the contour's declared end, not from the last record, so unread bytes
        // inside it cannot be mistaken for a header.
        at = end;
    }
    return contours;
}

namespace {

// What the tessellator's callbacks build into while one glyph is tessellated. Every vertex handed to
// GLU, the ones its combine callback makes included, lives in `storage`, which does not move its elements
// until the glyph is done.
struct Tessellation {
    FontOutlines* font = nullptr;
    GlyphOutline* glyph = nullptr;
    GLenum type = 0;
    int first = 0;
    // Once set it stays set. Callbacks record failures here for Tessellate to check after GLU has
    // finished.
    bool failed = false;
    std::deque<std::array<GLdouble, 3>> storage;

    GLdouble* Store(double x, double y) {
        storage.push_back({x, y, 0});
        // Later push_back calls on a deque leave references to its elements valid, so GLU can hold
        // this pointer while more vertices are stored.
        return storage.back().data();
    }
};

void GLAPIENTRY OnBegin(GLenum type, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    t->type = type;
    t->first = t->font->vertices.Count();
}

void GLAPIENTRY OnVertex(void* vertex, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    const GLdouble* v = static_cast<const GLdouble*>(vertex);
    // The vertex is null when OnCombine could not allocate one.
    if (!v || !t->font->vertices.Append(Vector2(v[0], v[1]))) t->failed = true;
}

void GLAPIENTRY OnEnd(void* data) {
    auto* t = static_cast<Tessellation*>(data);
    // The primitive owns the vertices appended since OnBegin. The GL type is stored unchanged, as
    // GlyphRange uses the same numbers: six vertices from index 10 as GL_TRIANGLES give {4, 10,
    // 16}.
    GlyphRange range{int(t->type), t->first, t->font->vertices.Count()};
    if (!t->glyph->ranges.Append(range)) t->failed = true;
}

// Where contours cross (overlapping or composite glyphs) GLU asks for a new vertex at the crossing.
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    auto* t = static_cast<Tessellation*>(data);
    try {
        *out = t->Store(coords[0], coords[1]);
    } catch (const std::bad_alloc&) {
        // The exception is turned into a flag because it must not unwind through GLU's C code.
        t->failed = true;
        *out = nullptr;
    }
}

void GLAPIENTRY OnError(GLenum, void* data) { static_cast<Tessellation*>(data)->failed = true; }

struct TessellatorDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};
using Tessellator = std::unique_ptr<GLUtesselator, TessellatorDeleter>;

Tessellator MakeTessellator() {
    Tessellator tess(gluNewTess());
    // Without a tessellator AddShape falls back to outline loops, so callers need no check of
    // their own.
    if (!tess) return tess;
    gluTessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    // A point enclosed by two contours counts as outside, which leaves the hole of an "o" open
    // whichever way its contours run.
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, here the Tessellation.
    // As no edge-flag callback is set, GLU may deliver strips and fans as well as separate
    // triangles.
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    return tess;
}

// Each contour as one outline loop.
void AppendLoops(FontOutlines& font, GlyphOutline& glyph, const std::vector<std::vector<Vector2>>& contours) {
    for (const std::vector<Vector2>& contour : contours) {
        // The first point is not repeated at the end; kLineLoop implies the closing segment, which
        // DrawText adds.
        int first = font.vertices.Count();
        for (const Vector2& p : contour)
            if (!font.vertices.Append(p)) throw std::bad_alloc();
        if (!glyph.ranges.Append(GlyphRange{GlyphRange::kLineLoop, first, font.vertices.Count()})) throw std::bad_alloc();
    }
}

// Fills the glyph's ranges with GLU's triangles; when GLU fails, what it made of this glyph is taken back
// and the glyph keeps its outline loops instead, so that a glyph never vanishes.
void Tessellate(GLUtesselator* tess, FontOutlines& font, GlyphOutline& glyph,
                const std::vector<std::vector<Vector2>>& contours) {
    Tessellation t;
    t.font = &font;
    t.glyph = &glyph;
    // The vertex list is shared by all glyphs, so a rollback may cut only what was added after
    // these marks.
    const int vertexMark = font.vertices.Count(), rangeMark = glyph.ranges.Count();
    gluTessBeginPolygon(tess, &t);
    for (const std::vector<Vector2>& contour : contours) {
        gluTessBeginContour(tess);
        for (const Vector2& p : contour) {
            GLdouble* v = t.Store(p.x, p.y);
            // The first pointer supplies the coordinates, the second is what OnVertex gets back;
            // both are the stored point.
            gluTessVertex(tess, v, v);
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    // Valid only after gluTessEndPolygon, during which GLU may still call back and fail.
    if (!t.failed) return;
    font.vertices.SetSize(vertexMark, false);
    glyph.ranges.SetSize(rangeMark, false);
    AppendLoops(font, glyph, contours);
}

// The character of the code in the glyph table's code page (Windows-1252, one byte per character).
wchar_t CharacterOfCode(int code) {
    std::wstring wide;
    const char byte = char(code);
    // A code without exactly one character becomes "?", so every code still gets an entry. Code
    // 0x80, for example, gives the euro sign.
    if (!plat::MultiByteToWide(std::string_view(&byte, 1), plat::kCodePageWindows1252, wide) || wide.size() != 1)
        return L'?';
    return wide[0];
}

}  // namespace

FontOutlines::FontOutlines(const wchar_t* faceName, bool bold_, bool italic_, bool tessellate) : bold(bold_), italic(italic_) {
    // Stops one short of the capacity; the array starts zeroed, so the name is always terminated.
    if (faceName)
        for (int i = 0; i < kFaceCapacity - 1 && faceName[i]; ++i) face[i] = faceName[i];
    if (faceName) BuildGlyphs(tessellate);
}

void FontOutlines::BuildGlyphs(bool tessellate) {
    try {
        // The platform's font description holds at most 31 characters of the face.
        std::wstring family(face, std::min<size_t>(std::wcslen(face), 31));
        std::unique_ptr<plat::OutlineFont> font = plat::OutlineFont::Create(family, kEmUnits, bold, italic);
        if (!font) return;
        // One tessellator, like the buffer below it, serves all the glyphs.
        Tessellator tess = tessellate ? MakeTessellator() : Tessellator();
        std::vector<uint8_t> buffer;
        for (int code = 0; code < kGlyphCount; ++code) {
            RefPtr<GlyphOutline> glyph(new GlyphOutline());
            // Appended before it is filled, so that the index equals the code. The array shares
            // the object, and the values set below reach it.
            if (!glyphs.Append(glyph)) return;
            plat::GlyphMetrics m;
            // The current glyph stays blank and later codes get no entry; the count checks in
            // MeasureText and DrawText skip those.
            if (!font->GetGlyphOutline(CharacterOfCode(code), m, buffer)) return;
            glyph->blackBoxWidth = float(m.blackBoxX) / kEmUnits;
            glyph->blackBoxHeight = float(m.blackBoxY) / kEmUnits;
            glyph->originX = float(m.originX) / kEmUnits;
            glyph->originY = float(m.originY) / kEmUnits;
            glyph->cellIncX = float(m.cellIncX) / kEmUnits;
            glyph->cellIncY = float(m.cellIncY) / kEmUnits;
            std::vector<std::vector<Vector2>> contours = ReadOutlineContours(buffer.data(), buffer.size(), kEmUnits);
            // A glyph without contours, such as a space, keeps its metrics and still advances the
            // pen.
            if (!contours.empty()) AddShape(tess.get(), *glyph, contours);
        }
    } catch (const std::exception& error) {
        Log(L"... FontOutlines::BuildGlyphs failed <%s>", error.what());
    }
}

void FontOutlines::AddShape(GlyphOutline& glyph, const std::vector<std::vector<Vector2>>& contours, bool tessellate) {
    Tessellator tess = tessellate ? MakeTessellator() : Tessellator();
    AddShape(tess.get(), glyph, contours);
}

void FontOutlines::AddShape(GLUtesselator* tess, GlyphOutline& glyph, const std::vector<std::vector<Vector2>>& contours) {
    // Null covers both cases: tessellation not wanted, or no tessellator available.
    if (tess)
        Tessellate(tess, *this, glyph, contours);
    else
        AppendLoops(*this, glyph, contours);
}

bool FontOutlines::MeasureText(const char* text, int n, Vector2& origin, Vector2& size) const {
    if (!text) return false;
    const int length = int(std::strlen(text));
    if (n < 0 || n > length) n = length;
    double left = 0, right = 0, top = 0, bottom = 0, px = 0, py = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // Plain char may be signed; byte 0xE9 would then be the index -23.
        const int c = static_cast<unsigned char>(text[i]);
        if (c >= glyphs.Count() || !glyphs[c]) continue;
        const GlyphOutline& g = *glyphs[c];
        // The right edge is the pen's advance, not the ink's edge. Two glyphs with originX 0.1 and
        // cellIncX 0.6 span 0.1 to 1.2, a width of 1.1.
        const double l = px + g.originX, r = px + g.cellIncX, t = py + g.originY, b = py + g.originY - g.blackBoxHeight;
        // The first glyph sets the box; starting from zeros would stretch it to the pen's origin.
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        top = any ? std::max(top, t) : t;
        bottom = any ? std::min(bottom, b) : b;
        any = true;
        px += g.cellIncX;
        py += g.cellIncY;
    }
    if (!any) return false;
    origin = Vector2(left, bottom);
    size = Vector2(right - left, top - bottom);
    return true;
}

void FontOutlines::DrawText(const Matrix4& matrix, TextSink& sink, const char* text) const {
    if (!text) return;
    Matrix4 m = matrix;
    for (const char* p = text; *p; ++p) {
        const int c = static_cast<unsigned char>(*p);
        if (c >= glyphs.Count() || !glyphs[c]) continue;
        const GlyphOutline& g = *glyphs[c];
        auto at = [&](int i) { return Matrix4::Transform(Vector3(vertices[i].x, vertices[i].y, 0), m); };
        for (const GlyphRange& r : g.ranges) {
            // Ranges and vertices are public and separate, so a range that does not fit the vertex
            // list is skipped before `at` indexes with it.
            if (r.first < 0 || r.end > vertices.Count() || r.end - r.first < 1) continue;
            switch (r.type) {
                case GlyphRange::kLineLoop: {
                    Vector4 firstPoint = at(r.first), previous = firstPoint;
                    for (int k = r.first + 1; k < r.end; ++k) {
                        Vector4 next = at(k);
                        sink.Line(previous, next);
                        previous = next;
                    }
                    sink.Line(previous, firstPoint);
                    break;
                }
                case GlyphRange::kTriangles:
                    // An incomplete last triple is not drawn.
                    for (int k = r.first; k + 2 < r.end; k += 3) sink.Triangle(at(k), at(k + 1), at(k + 2));
                    break;
                case GlyphRange::kTriangleStrip:
                case GlyphRange::kTriangleFan: {
                    if (r.end - r.first < 3) break;
                    Vector4 a = at(r.first), b = at(r.first + 1);
                    for (int k = r.first + 2; k < r.end; ++k) {
                        Vector4 v = at(k);
                        sink.Triangle(a, b, v);
                        // A strip moves both trailing corners, a fan keeps its first as the hub.
                        // Vertices 0 to 3 give (0,1,2), (1,2,3) as a strip and (0,1,2), (0,2,3) as
                        // a fan.
                        if (r.type == GlyphRange::kTriangleStrip) a = b;
                        b = v;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        // Multiplied on the left, the advance applies before the caller's matrix and so is
        // measured in em units.
        m = Matrix4::Translation(g.cellIncX, 0, 0) * m;
    }
}
