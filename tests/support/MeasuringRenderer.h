// MeasuringRenderer: a recording renderer that also measures texts, as simple monospaced glyphs.
#pragma once

#include <string>
#include <vector>

#include "support/RecordingRenderer.h"

// Every character is 0.6 em wide and 1 em tall: MeasureText3D gives the box of the first n characters
// with centre (0.3 n, 0.5, 0) and size (0.6 n, 1, 0.001) in the text's own frame, and the placement
// scale (s, s, 1) x RotationX x RotationY x RotationZ x translation, as the software renderer places it.
// Like that renderer it measures nothing in the 3D view without `force` or the text flag. Texts and
// points drawn are recorded with their arguments.
class MeasuringRenderer : public RecordingRenderer {
public:
    static constexpr double kCharWidth = 0.6;  // em

    struct Text {
        Vector3 position, rotation;
        Vector4 color;
        double scale;
        std::wstring text;
        bool force;
        std::wstring face;  // empty for a null face
        bool bold, italic;
    };
    struct Point {
        Vector3 position;
        Vector4 color;
    };

    // The placement of a text, as MeasureText3D hands it out.
    static Matrix4 Placement(const Vector3& position, const Vector3& rotation, double scale);

    void ClearRecords();

    std::vector<Text> texts;
    std::vector<Point> points;

    void DrawPoint(const Vector3& point, const Vector4& color) override;
    void DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color, double scale,
                    const wchar_t* text, bool force, const wchar_t* face, bool bold, bool italic) override;
    BoundingBox MeasureText3D(const Vector3& position, const Vector3& rotation, double scale,
                              const wchar_t* text, bool force, int count, Matrix4* placement,
                              const wchar_t* face, bool bold, bool italic) override;
};
