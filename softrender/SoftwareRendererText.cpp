// SoftwareRenderer: 3D texts drawn at once as filled outline glyphs, and their measured boxes.
#include <string>

#include "platform/CodePages.h"
#include "softrender/RendererGuard.h"
#include "softrender/SelectionScope.h"
#include "softrender/SoftwareRenderer.h"

namespace {

// The text in the glyph table's code page, one byte per character; what it cannot hold becomes '?'.
std::string GlyphCodes(const wchar_t* text) {
    std::string bytes;
    // If the conversion fails, whatever it left in bytes is cleared and the text counts as empty.
    if (!plat::WideToMultiByte(text, plat::kCodePageWindows1252, bytes)) bytes.clear();
    return bytes;
}

// Scale (s, s, 1), the rotation about x, then y, then z, then the position.
Matrix4 TextPlacement(const Vector3& position, const Vector3& rotation, double scale) {
    // Points are multiplied from the left, so the leftmost factor acts first. Scaling after the
    // translation would also scale the position.
    return Matrix4::Scale(scale, scale, 1) * Matrix4::RotationX(rotation.x) * Matrix4::RotationY(rotation.y) *
           Matrix4::RotationZ(rotation.z) * Matrix4::Translation(position);
}

}  // namespace

// The top view shows every text; a 3D view needs either the caller's force or the textAlways
// setting.
bool SoftwareRenderer::TextShown(bool force) const { return !IsView3D() || force || textAlways; }

void SoftwareRenderer::SelectFont(const wchar_t* face, bool bold, bool italic) {
    RendererGuard(L"SelectFont", [&] {
        FontOutlines* font = fonts.Add(auxDC.get(), face, bold, italic);
        if (font != fonts.Current()) fonts.SetCurrent(font);
    });
}

void SoftwareRenderer::DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color, double scale,
                                  const wchar_t* text, bool force, const wchar_t* face, bool bold, bool italic) {
    if (!TextShown(force) || !text || !targetDC) return;
    RendererGuard(L"DrawText3D", [&] {
        FontOutlines* font = fonts.Add(auxDC.get(), face, bold, italic);
        if (!font) return;
        const plat::Color ink = BatchColor(color);
        // The pen and brush stay selected for the whole text, because the clipped drawing calls
        // made through the sink select nothing themselves.
        SelectionScope scope(*targetDC, plat::Pen::Solid(0, ink), plat::Brush::Solid(ink));
        // Hands the font's lines and triangles to the same clippers that the batches use.
        // Triangles enter at stage 0, so the font has to deliver them before the division by w.
        struct Sink final : TextSink {
            SoftwareRenderer& r;
            explicit Sink(SoftwareRenderer& renderer) : r(renderer) {}
            void Line(const Vector4& a, const Vector4& b) override { r.DrawClippedLine(a, b); }
            void Triangle(const Vector4& a, const Vector4& b, const Vector4& c) override { r.DrawClippedTriangle(a, b, c, 0); }
        } sink(*this);
        // The combined matrix takes glyph coordinates straight to the screen. The converted string
        // is a temporary that lives until this call returns, so its pointer must not be kept.
        font->DrawText(TextPlacement(position, rotation, scale) * worldToScreen, sink, GlyphCodes(text).c_str());
    });
}

BoundingBox SoftwareRenderer::MeasureText3D(const Vector3& position, const Vector3& rotation, double scale,
                                            const wchar_t* text, bool force, int count, Matrix4* placement,
                                            const wchar_t* face, bool bold, bool italic) {
    // Unlike drawing, measuring needs no target; a text that would not be shown gives the default
    // box.
    if (!TextShown(force) || !text) return BoundingBox();
    return RendererGuard(L"MeasureText3D", BoundingBox(), [&] {
        FontOutlines* font = fonts.Add(auxDC.get(), face, bold, italic);
        Vector2 origin, size;
        if (!font || !font->MeasureText(GlyphCodes(text).c_str(), count, origin, size)) return BoundingBox();
        // Written after the measurement has succeeded; on the earlier returns the caller's matrix
        // keeps its old content.
        if (placement) *placement = TextPlacement(position, rotation, scale);
        // The box is in the text's own frame, without scale, rotation or position, which placement
        // supplies. It is built from centre and size: origin (2, 1) and size (10, 4) give the
        // centre (7, 3). The small depth keeps the box from being completely flat.
        return BoundingBox(Vector3(origin.x + size.x / 2, origin.y + size.y / 2, 0), Vector3(size.x, size.y, 0.001));
    });
}
