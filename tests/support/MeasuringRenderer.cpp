// MeasuringRenderer: monospaced text boxes and the record of drawn texts and points.
#include "support/MeasuringRenderer.h"

#include <cwchar>

// Texts and points are stored with their arguments after the base class has logged the call, while
// measuring works from the character count alone. The matrix built here is the one measuring hands
// out, so a test can compute the expected placement itself. The leftmost factor acts first: scale,
// turns about x, y and z, then the move.
Matrix4 MeasuringRenderer::Placement(const Vector3& position, const Vector3& rotation, double scale) {
    return Matrix4::Scale(scale, scale, 1) * Matrix4::RotationX(rotation.x) * Matrix4::RotationY(rotation.y) *
           Matrix4::RotationZ(rotation.z) * Matrix4::Translation(position);
}

void MeasuringRenderer::ClearRecords() {
    RecordingRenderer::ClearRecords();
    texts.clear();
    points.clear();
}

void MeasuringRenderer::DrawPoint(const Vector3& point, const Vector4& color) {
    RecordingRenderer::DrawPoint(point, color);
    points.push_back({point, color});
}

void MeasuringRenderer::DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color,
                                   double scale, const wchar_t* text, bool force, const wchar_t* face,
                                   bool bold, bool italic) {
    RecordingRenderer::DrawText3D(position, rotation, color, scale, text, force, face, bold, italic);
    // A wstring cannot be built from a null pointer, so null text or face is stored as an empty
    // string.
    texts.push_back({position, rotation, color, scale, text ? text : L"", force, face ? face : L"", bold,
                     italic});
}

BoundingBox MeasuringRenderer::MeasureText3D(const Vector3& position, const Vector3& rotation, double scale,
                                             const wchar_t* text, bool force, int count, Matrix4* placement,
                                             const wchar_t* face, bool bold, bool italic) {
    RecordingRenderer::MeasureText3D(position, rotation, scale, text, force, count, placement, face, bold,
                                     italic);
    // With a non-null text, the IsView3D query adds its own entry to the call list, after
    // MeasureText3D.
    if (!text || (IsView3D() && !force && !textAlways)) return BoundingBox();
    int length = int(std::wcslen(text));
    int n = count < 0 || count > length ? length : count;
    // An empty text returns before the placement is written, so the caller's matrix keeps its old
    // value.
    if (n == 0) return BoundingBox();
    if (placement) *placement = Placement(position, rotation, scale);
    // Three characters give centre x 0.9 and width 1.8.
    return BoundingBox(Vector3(kCharWidth * n / 2, 0.5, 0), Vector3(kCharWidth * n, 1, 0.001));
}
