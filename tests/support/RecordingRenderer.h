// RecordingRenderer: a RefAPI for tests that records what it is asked to draw instead of painting.
#pragma once

#include <string>
#include <vector>

#include "geometry/Surface.h"
#include "geometry/SurfacePart.h"
#include "refapi.h"

// Records every call by name, every queued part and drawn quad, and the lines, mesh edges, filled faces
// and custom-drawn parts that the software renderer would produce. Its draw list behaves as the real one:
// a flush clears the frame mark of every queued surface, updates a surface's view flags (Surface::Update
// with kUpdateView and matrix x view x projection) unless its part has the once-per-frame flag and the
// surface is already marked, sets the colours to shader colour x part colour, and lets a part whose id is
// 0 or more draw itself through Surface::DrawCustom. Entries are drawn in queue order (shaders here have
// no painting order).
class RecordingRenderer final : public RefAPI {
public:
    struct Shader {
        std::wstring name;  // compared without regard to case
        Vector4 lineColor{0, 0, 0, 1};
        Vector4 fillColor{1, 1, 1, 1};
        bool fill = false;  // faces are filled, not only outlined
    };
    struct Line {
        Vector3 a, b;
        Vector4 color;
    };
    // One mesh edge or filled face in surface vertex indices, with the colour it was drawn in.
    struct MeshEdge {
        const Surface* mesh;
        int from, to;
        Vector4 color;
    };
    struct MeshFace {
        const Surface* mesh;
        int face;
        Vector4 color;
    };
    struct CustomDraw {
        const Surface* mesh;
        int partId;
        Matrix4 matrix;
        Vector4 lineColor, fillColor;
    };
    struct Box {
        Vector3 corners[8];  // as the box handed them out
        bool diagonals;
    };
    struct ViewUpdate {
        const Surface* mesh;
        Matrix4 view;  // the matrix passed to Surface::Update
    };
    // One AddToDrawList call as it was made.
    struct Queued {
        const Surface* mesh;
        Matrix4 matrix;
        SurfacePart part;
    };
    // One DrawQuad call; arrays the caller left null are recorded as zeros.
    struct Quad {
        Vector3 points[4], normals[4];
        Vector2 uvs[4];
        Vector4 colors[4];
    };

    // Test controls: what SetCamera would have taken from a camera, and the shader table.
    void SetViewProjection(const Matrix4& view, const Matrix4& projection);
    void SetView3D(bool on) { view3D = on; }
    // What IsSoftware answers (true unless changed: the software renderer).
    void SetSoftware(bool on) { software = on; }
    void DefineShader(const Shader& shader) { shaders.push_back(shader); }
    int CountCalls(const std::string& name) const;
    // Forgets every recorded call, part, line, quad, box, edge, face and view update; the draw list,
    // the shaders and the current colours stay.
    void ClearRecords();
    int QueuedCount() const { return int(drawList.size()); }

    mutable std::vector<std::string> calls;  // operation names in call order
    std::vector<Line> lines;
    std::vector<Box> boxes;
    std::vector<MeshEdge> meshEdges;
    std::vector<MeshFace> meshFaces;
    std::vector<CustomDraw> customDraws;
    std::vector<ViewUpdate> viewUpdates;
    std::vector<Queued> queued;
    std::vector<Quad> quads;
    Vector4 lineColor{0, 0, 0, 1};
    Vector4 fillColor{1, 1, 1, 1};
    Matrix4 modelMatrix;
    bool showAllEdges = false;
    bool textAlways = true;
    bool ready = false;

    bool IsReady() const override;
    bool IsView3D() const override;
    bool IsSoftware() const override;
    bool AttachWindow(NxWindow* window) override;
    void Init(NxWindow* window, const wchar_t* shaderFile) override;
    void Shutdown(NxWindow* window) override;
    void BeginFrameOnDC(NxCanvas* dc, const Vector4& background) override;
    void BeginFrame(NxWindow* window, const Vector4& background) override;
    void FlushFrame(NxCanvas* dc) override;
    void EndFrame(NxWindow* window) override;
    void ReloadShaders(const wchar_t* shaderFile) override;
    void PurgeImages() override;
    void ReadPixels(uint8_t* buffer, int width, int height) override;
    void DrawViewportFrame(const Vector4& color) override;

    void SetBackgroundTime(double time) override;
    void SetCamera(const ViewCamera& camera) override;
    void SetModelMatrix(const Matrix4& matrix) override;
    bool IsBoxOutside(const BoundingBox& box) const override;
    void SelectFont(const wchar_t* face, bool bold, bool italic) override;
    void SetTexture(const wchar_t* imageFile) override;
    void SetImageTransparency(const wchar_t* imageFile, double alpha, double low, double high) override;
    void SetLineColor(const Vector4& color) override;
    void SetFillColor(const Vector4& color) override;
    void BeginScene(int mode) override;
    void SetShadows(bool on) override;
    void SetDepthTest(bool on) override;
    void SetShowAllEdges(bool on) override;
    void SetContours(bool on) override;
    void SetTextAlways(bool on) override;
    double GetGridSize() const override;
    void Invert() override;
    void FlushDrawList() override;

    void AddToDrawList(Surface* mesh, const Matrix4& matrix, const SurfacePart& part) override;
    void DrawTexturedPart(Surface* mesh, const Matrix4& matrix, const SurfacePart& part, int mode) override;
    void DrawMesh(Surface* mesh, int key) override;
    void DrawBox(const BoundingBox& box, bool diagonals) override;
    void DrawTriangle(const Vector3* points, const Vector3* normals, const Vector2* uvs,
                      const Vector4* colors) override;
    void DrawImage(const Vector3* corners, const wchar_t* imageFile, const Vector3* normals) override;
    void DrawQuad(const Vector3* points, const Vector3* normals, const Vector2* uvs,
                  const Vector4* colors) override;
    void DrawBackground(const wchar_t* imageFile, double size, const Vector2& position) override;
    void DrawLine(const Vector3& a, const Vector3& b) override;
    void DrawSky(const wchar_t* shaderName) override;
    void DrawGrid(const wchar_t* shaderName, const Vector2& centre, const Vector4& minorColor,
                  const Vector4& majorColor, const Vector4& axisColor) override;
    void DrawPoint(const Vector3& point, const Vector4& color) override;
    void DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color, double scale,
                    const wchar_t* text, bool force, const wchar_t* face, bool bold, bool italic) override;
    BoundingBox MeasureText3D(const Vector3& position, const Vector3& rotation, double scale,
                              const wchar_t* text, bool force, int count, Matrix4* placement,
                              const wchar_t* face, bool bold, bool italic) override;

private:
    struct Entry {
        SurfacePart part;
        Matrix4 matrix;
        Surface* mesh;
        Shader shader;
    };

    void Record(const char* name) const { calls.emplace_back(name); }
    const Shader& FindShader(const wchar_t* name) const;
    void DrawEntry(const Entry& entry);
    void EmitPart(const Surface& mesh, const SurfacePart& part, int key, bool fill);

    std::vector<Entry> drawList;
    std::vector<Shader> shaders;
    Shader defaultShader;
    Matrix4 view, projection;
    bool view3D = true;
    bool software = true;
};
