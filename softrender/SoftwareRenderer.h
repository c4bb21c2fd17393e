// SoftwareRenderer: the plug-in's renderer, drawing clipped triangles and lines into a screen-sized back
// buffer (or a caller's device context) in painter's order.
#pragma once

#include <memory>
#include <string>

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector4.h"
#include "geometry/ViewCamera.h"
#include "platform/Dc.h"
#include "refapi.h"
#include "softrender/DrawListEntry.h"
#include "softrender/FontOutlinesMan.h"
#include "softrender/ImageMan.h"
#include "softrender/ShaderMan.h"

// There is no depth buffer: each layer the host flushes is painted over the earlier ones, and inside a
// layer the queued parts are painted by shader category. Lines and filled triangles are buffered as
// screen points transformed once, on submission, and drawn in batches of one colour: a batch ends at a
// colour change, after each queued part and at the end of a frame. The buffers have fixed sizes, so no
// primitive allocates. Every operation catches what fails inside; drawing without a target draws nothing.
class SoftwareRenderer final : public RefAPI {
public:
    static constexpr int kBufferSize = 150000;  // entries of each primitive buffer

    SoftwareRenderer();
    ~SoftwareRenderer();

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

    // Services of the draw list, the grid, the images and the texts.

    // Draws the buffered triangles, then the buffered lines, into the target; always empties the buffers.
    void FlushBatches();
    // Appends a triangle of vertex indices relative to the vertices buffered so far; false, appending
    // nothing, when the triangle buffer is full.
    bool PushTriangle(int a, int b, int c);
    // Clips a triangle of homogeneous screen points at z = 0 and at the viewport edges and draws what is
    // left at once with the selected pen and brush; callers start at stage 0.
    void DrawClippedTriangle(const Vector4& a, const Vector4& b, const Vector4& c, int stage);
    // Clips a line of homogeneous screen points and draws what is left at once with the selected pen.
    void DrawClippedLine(const Vector4& a, const Vector4& b);
    // Buffers the faces of the part whose draw key is `key` (filled when the entry's shader fills) and
    // their edges, then the part's vertices. Faces naming a vertex outside the part are skipped.
    void EmitMeshFaces(const DrawListEntry& entry, int key);
    // Device pixel of a screen point: truncated toward zero and held to the int range; on a context other
    // than the back buffer a screen unit is a hundredth of an inch.
    plat::Point ToDevice(double x, double y) const;

    // What the frame draws into (null before the first frame); tests read pixels through it.
    plat::Dc* Target() const { return targetDC; }
    ShaderMan& Shaders() { return shaders; }
    ImageMan& Images() { return images; }
    FontOutlinesMan& Fonts() { return fonts; }
    int QueuedCount() const { return drawList.Count(); }
    int BufferedVertexCount() const { return vertexCount; }

private:
    void FlushDrawListInside();
    void DrawEntry(const DrawListEntry& entry);
    void DrawTriangleBatch();
    void DrawLineBatch();
    // Makes room for a primitive: flushes when the counts after the addition would exceed the buffers.
    void MakeRoom(int vertices, int lines, int triangles);
    void AppendLine(int a, int b);
    void AppendVertex(const Vector3& point, const Matrix4& toScreen);
    // The opaque colour a batch colour is drawn in, blended with the background by its alpha.
    plat::Color BatchColor(const Vector4& color) const;
    void ResetBuffers();
    void ReadShaderFile(const wchar_t* shaderFile);
    // Drops the shaders, then the images, which a new shader file may name differently.
    void ClearShaders();
    // Whether texts are drawn and measured now: in the top view, when forced, or with the text flag on.
    bool TextShown(bool force) const;

    std::wstring exeDir;  // the host program's folder, with its trailing separator
    Array<DrawListEntry> drawList;
    ShaderMan shaders;
    ImageMan images;
    FontOutlinesMan fonts;

    int lineIndexCount = 0, triangleIndexCount = 0, vertexCount = 0;
    int lineIndices[kBufferSize];
    int triangleIndices[kBufferSize];
    Vector4 vertices[kBufferSize];

    std::unique_ptr<plat::Dc> windowDC;  // the held window's context while a window frame is open
    plat::Dc* targetDC = nullptr;
    std::unique_ptr<plat::Bitmap> backBitmap;
    std::unique_ptr<plat::Dc> backDC;  // destroyed before backBitmap, which it has selected
    std::unique_ptr<plat::Dc> auxDC;
    Vector4 background{0, 0, 0, 0};
    double gridSize = 0;

    Matrix4 viewMatrix, projectionMatrix, viewportMatrix, modelMatrix;
    Matrix4 worldToScreen;  // view x projection x viewport
    Vector4 lineColor{0, 0, 0, 1};
    Vector4 fillColor{1, 1, 1, 1};
    bool showAllEdges = false;
    bool textAlways = true;
    ViewCamera camera{ViewCamera::kMode3D};
};
