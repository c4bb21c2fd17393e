// GlyphOutlines: FreeType outlines decomposed into TrueType contour records, and their metrics.
#include "platform/GlyphOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace plat {

namespace {

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    PutU16(b, uint16_t(v));
    PutU16(b, uint16_t(v >> 16));
}
void SetU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    SetU16(b, at, uint16_t(v));
    SetU16(b, at + 2, uint16_t(v >> 16));
}
uint16_t GetU16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

bool operator==(FixedPoint a, FixedPoint b) { return a.x == b.x && a.y == b.y; }

struct Real {
    double x, y;
};
int32_t Saturated(double v) { return int32_t(std::clamp(std::round(v), double(INT32_MIN), double(INT32_MAX))); }
FixedPoint ToFixed(Real p) { return {Saturated(p.x), Saturated(p.y)}; }

constexpr uint16_t kMaxRecordPoints = 0xFFFF;

}  // namespace

void OutlineWriter::MoveTo(FixedPoint p) {
    if (inContour) CloseContour();
    contourStart = bytes.size();
    PutU32(bytes, 0);  // the size, written when the contour closes
    PutU32(bytes, kContourTrueType);
    PutU32(bytes, uint32_t(p.x));
    PutU32(bytes, uint32_t(p.y));
    start = pen = p;
    inContour = true;
    recordType = 0;
}

void OutlineWriter::BeginRecord(uint16_t type) {
    recordStart = bytes.size();
    PutU16(bytes, type);
    PutU16(bytes, 0);
    recordType = type;
}

void OutlineWriter::PutPoint(FixedPoint p) {
    uint16_t count = GetU16(bytes, recordStart + 2);
    if (count == kMaxRecordPoints) {
        BeginRecord(recordType);
        count = 0;
    }
    PutU32(bytes, uint32_t(p.x));
    PutU32(bytes, uint32_t(p.y));
    SetU16(bytes, recordStart + 2, uint16_t(count + 1));
    pen = p;
}

void OutlineWriter::LineTo(FixedPoint p) {
    if (!inContour) MoveTo(pen);
    if (recordType != kRecordLine) BeginRecord(kRecordLine);
    PutPoint(p);
}

void OutlineWriter::ConicTo(FixedPoint control, FixedPoint p) {
    if (!inContour) MoveTo(pen);
    BeginRecord(kRecordQSpline);
    PutPoint(control);
    PutPoint(p);
    recordType = 0;  // the next piece starts a record of its own
}

// The cubic is cut into n equal pieces of its parameter, and each piece (Q0, Q1, Q2, Q3) is replaced by
// the quadratic with the control point (3 (Q1 + Q2) - Q0 - Q3) / 4, which meets the piece at both ends.
// That quadratic strays from the piece by at most sqrt(3) / 36 of the piece's third difference
// |Q3 - 3 Q2 + 3 Q1 - Q0|, which falls with the cube of n: n is chosen to keep it within a sixteenth of a
// unit of the em height the outline was made for.
void OutlineWriter::CubicTo(FixedPoint c1, FixedPoint c2, FixedPoint p) {
    const Real b[4] = {{double(pen.x), double(pen.y)}, {double(c1.x), double(c1.y)}, {double(c2.x), double(c2.y)},
                       {double(p.x), double(p.y)}};
    constexpr double kTolerance = 65536.0 / 16;  // 16.16 units
    const double dx = b[3].x - 3 * b[2].x + 3 * b[1].x - b[0].x, dy = b[3].y - 3 * b[2].y + 3 * b[1].y - b[0].y;
    const double error = std::sqrt(3.0) / 36 * std::hypot(dx, dy);
    const int pieces = std::clamp(int(std::ceil(std::cbrt(error / kTolerance))), 1, 64);
    auto at = [&](double t) {
        double u = 1 - t;
        return Real{u * u * u * b[0].x + 3 * u * u * t * b[1].x + 3 * u * t * t * b[2].x + t * t * t * b[3].x,
                    u * u * u * b[0].y + 3 * u * u * t * b[1].y + 3 * u * t * t * b[2].y + t * t * t * b[3].y};
    };
    auto slope = [&](double t) {
        double u = 1 - t;
        return Real{3 * (u * u * (b[1].x - b[0].x) + 2 * u * t * (b[2].x - b[1].x) + t * t * (b[3].x - b[2].x)),
                    3 * (u * u * (b[1].y - b[0].y) + 2 * u * t * (b[2].y - b[1].y) + t * t * (b[3].y - b[2].y))};
    };
    const double h = 1.0 / pieces;
    for (int i = 0; i < pieces; ++i) {
        const double t0 = i * h, t1 = (i + 1) * h;
        const Real q0 = at(t0), q3 = at(t1), d0 = slope(t0), d3 = slope(t1);
        const Real q1{q0.x + d0.x * h / 3, q0.y + d0.y * h / 3}, q2{q3.x - d3.x * h / 3, q3.y - d3.y * h / 3};
        const Real control{(3 * (q1.x + q2.x) - q0.x - q3.x) / 4, (3 * (q1.y + q2.y) - q0.y - q3.y) / 4};
        ConicTo(ToFixed(control), i == pieces - 1 ? p : ToFixed(q3));
    }
}

// A closing line back onto the start point is left out: the contour closes by itself.
void OutlineWriter::CloseContour() {
    if (!inContour) return;
    if (recordType == kRecordLine && pen == start) {
        uint16_t count = GetU16(bytes, recordStart + 2);
        bytes.resize(bytes.size() - kPointBytes);
        if (count == 1)
            bytes.resize(recordStart);
        else
            SetU16(bytes, recordStart + 2, uint16_t(count - 1));
    }
    SetU32(bytes, contourStart, uint32_t(bytes.size() - contourStart));
    inContour = false;
    recordType = 0;
}

std::vector<uint8_t> OutlineWriter::Finish() {
    CloseContour();
    std::vector<uint8_t> out;
    out.swap(bytes);
    return out;
}

namespace {

// FreeType's 26.6 pixel coordinates become 16.16, held to the int32 range.
int32_t Fixed16(FT_Pos v) {
    const long long scaled = (long long)v * 1024;
    return int32_t(scaled > INT32_MAX ? INT32_MAX : (scaled < INT32_MIN ? INT32_MIN : scaled));
}
FixedPoint FromFreeType(const FT_Vector* v) { return {Fixed16(v->x), Fixed16(v->y)}; }

int MoveToCallback(const FT_Vector* to, void* user) {
    static_cast<OutlineWriter*>(user)->MoveTo(FromFreeType(to));
    return 0;
}
int LineToCallback(const FT_Vector* to, void* user) {
    static_cast<OutlineWriter*>(user)->LineTo(FromFreeType(to));
    return 0;
}
int ConicToCallback(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<OutlineWriter*>(user)->ConicTo(FromFreeType(control), FromFreeType(to));
    return 0;
}
int CubicToCallback(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineWriter*>(user)->CubicTo(FromFreeType(c1), FromFreeType(c2), FromFreeType(to));
    return 0;
}

long FloorPixels(FT_Pos v) { return long(std::floor(double(v) / 64)); }
long CeilPixels(FT_Pos v) { return long(std::ceil(double(v) / 64)); }

// GDI's synthetic styles: a slant of about 12 degrees, and strokes widened by a 24th of the em.
constexpr FT_Fixed kSlant = 0x0366A;  // tan(12°) in 16.16

}  // namespace

std::unique_ptr<OutlineFont> OutlineFont::Create(const std::wstring& family, int emHeight, bool bold, bool italic) {
    if (emHeight < 1) return nullptr;
    std::unique_ptr<FontFace> face = FontFace::Open(family, bold, italic);
    if (!face) return nullptr;
    std::unique_ptr<OutlineFont> font(new OutlineFont());
    {
        std::lock_guard lock(face->Lock());
        FT_Face f = face->FreeTypeFace();
        if (!f || !FT_IS_SCALABLE(f) || FT_Set_Pixel_Sizes(f, 0, FT_UInt(emHeight)) != 0) return nullptr;
        font->embolden = bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
        font->slant = italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
    }
    font->face = std::move(face);
    font->emHeight = emHeight;
    return font;
}

OutlineFont::~OutlineFont() = default;

bool OutlineFont::GetGlyphOutline(wchar_t character, GlyphMetrics& metrics, std::vector<uint8_t>& buffer) const {
    std::lock_guard lock(face->Lock());
    FT_Face f = face->FreeTypeFace();
    FT_UInt index = FT_Get_Char_Index(f, FT_ULong(character));
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& outline = slot->outline;
    FT_Pos advance = slot->advance.x;
    if (embolden) {
        FT_Pos strength = FT_Pos(emHeight) * 64 / 24;
        FT_Outline_EmboldenXY(&outline, strength, 0);
        advance += strength;
    }
    if (slant) {
        FT_Matrix shear{0x10000, kSlant, 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }

    GlyphMetrics m;
    if (outline.n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        long left = FloorPixels(box.xMin), right = CeilPixels(box.xMax);
        long bottom = FloorPixels(box.yMin), top = CeilPixels(box.yMax);
        m.blackBoxX = int(right - left);
        m.blackBoxY = int(top - bottom);
        m.originX = int(left);
        m.originY = int(top);
    }
    m.cellIncX = int((advance + 32) >> 6);
    m.cellIncY = 0;

    OutlineWriter writer;
    FT_Outline_Funcs funcs{MoveToCallback, LineToCallback, ConicToCallback, CubicToCallback, 0, 0};
    if (outline.n_points > 0 && FT_Outline_Decompose(&outline, &funcs, &writer) != 0) return false;
    buffer = writer.Finish();
    metrics = m;
    return true;
}

}  // namespace plat
