// refapi.h: the drawing interface between the nadrix library and a renderer plug-in, and the plug-in's entry.
//
// nadrix never draws by itself: every drawing function receives the current renderer as its first argument
// and calls the operations below on it. Points are world coordinates in metres, colours RGBA in [0, 1],
// matrices multiply row vectors (translation in elements 12 to 14), texts and file names are wide strings.
// The operations keep this exact order (a plug-in built apart must match it slot for slot), the class has
// no data, and the caller never creates, copies or deletes the renderer: the plug-in owns its one object
// for as long as it is loaded. No operation lets a failure reach the caller.
#pragma once

#include <cstdint>

#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

class Surface;
struct SurfacePart;
class ViewCamera;
struct NxWindow;  // a host window of the platform layer
struct NxCanvas;  // a device context of the platform layer

class RefAPI {
public:
    RefAPI(const RefAPI&) = delete;
    RefAPI& operator=(const RefAPI&) = delete;

    // Readiness, lifecycle, frames and read-back.

    // True once Init has made the back buffer, until Shutdown.
    virtual bool IsReady() const = 0;
    // True while the camera of the last SetCamera is a 3D camera (and before the first SetCamera).
    virtual bool IsView3D() const = 0;
    // True for the software renderer: the views then clear with the theme background and skip the sky.
    virtual bool IsSoftware() const = 0;
    // Announces a further view window; the result is not read.
    virtual bool AttachWindow(NxWindow* window) = 0;
    // Called once, for the first view window, with the shader file "data\shaders\default.shd".
    virtual void Init(NxWindow* window, const wchar_t* shaderFile) = 0;
    // Releases everything and writes the plug-in's log; the window is not read.
    virtual void Shutdown(NxWindow* window) = 0;
    // Draws straight into the caller's device context from now on; clears nothing.
    virtual void BeginFrameOnDC(NxCanvas* dc, const Vector4& background) = 0;
    // Draws into the back buffer and clears the viewport with the background.
    virtual void BeginFrame(NxWindow* window, const Vector4& background) = 0;
    // Ends a BeginFrameOnDC frame (flushes the draw list); the device context is not read.
    virtual void FlushFrame(NxCanvas* dc) = 0;
    // Ends a window frame: flushes the draw list and copies the back buffer into the window.
    virtual void EndFrame(NxWindow* window) = 0;
    virtual void ReloadShaders(const wchar_t* shaderFile) = 0;
    // Drops every cached image that only the cache holds.
    virtual void PurgeImages() = 0;
    // Fills width x height x 3 bytes, R, G, B per pixel, bottom row first; nothing without a buffer.
    virtual void ReadPixels(uint8_t* buffer, int width, int height) = 0;
    // A one-pixel frame along the viewport edges (R, G and B are read).
    virtual void DrawViewportFrame(const Vector4& color) = 0;

    // State, settings and queries.

    virtual void SetBackgroundTime(double time) = 0;
    // Takes the camera's view, projection and viewport matrices; read during the call only.
    virtual void SetCamera(const ViewCamera& camera) = 0;
    // The model matrix of the following DrawMesh.
    virtual void SetModelMatrix(const Matrix4& matrix) = 0;
    // True when all eight corners, moved by view x projection, lie outside one and the same plane of the
    // view volume. The box is read through its virtual corner operations (an OrientedBox works too).
    virtual bool IsBoxOutside(const BoundingBox& box) const = 0;
    // The default outline font for texts drawn without a face.
    virtual void SelectFont(const wchar_t* face, bool bold, bool italic) = 0;
    // The image of the next textured part.
    virtual void SetTexture(const wchar_t* imageFile) = 0;
    // The brightness key of an image: alpha, low and high.
    virtual void SetImageTransparency(const wchar_t* imageFile, double alpha, double low, double high) = 0;
    // The colour of the following lines; pending primitives in the old colour are drawn first.
    virtual void SetLineColor(const Vector4& color) = 0;
    // The colour of the following filled shapes (and the tint of images), likewise.
    virtual void SetFillColor(const Vector4& color) = 0;
    // Called once before the scene of each frame; callers pass 0.
    virtual void BeginScene(int mode) = 0;
    virtual void SetShadows(bool on) = 0;
    // Off around ground overlays drawn on the terrain.
    virtual void SetDepthTest(bool on) = 0;
    // While on, every edge of every queued mesh face is drawn in the 3D view.
    virtual void SetShowAllEdges(bool on) = 0;
    virtual void SetContours(bool on) = 0;
    // While on, 3D texts are drawn and measured in the 3D view too.
    virtual void SetTextAlways(bool on) = 0;
    // Spacing in metres of the grid lines of the last DrawGrid (0 before the first).
    virtual double GetGridSize() const = 0;
    virtual void Invert() = 0;
    // Draws the queued mesh parts, ordered by shader, and empties the queue; called between the layers of
    // a frame so that later layers are painted over earlier ones.
    virtual void FlushDrawList() = 0;

    // Drawing and text.

    // Queues a copy of the part with the matrix; the surface must live until the queue is drawn. A part
    // whose id is 0 or more is drawn by the surface itself through Surface::DrawCustom. Nothing for a null
    // surface; the part record may be a temporary.
    virtual void AddToDrawList(Surface* mesh, const Matrix4& matrix, const SurfacePart& part) = 0;
    // A bitmap-plane part textured in the 3D view, after SetTexture; callers pass 0.
    virtual void DrawTexturedPart(Surface* mesh, const Matrix4& matrix, const SurfacePart& part,
                                  int mode) = 0;
    // Draws the faces of that key at once under the model matrix, after updating the surface's view flags;
    // nothing for a null surface or while the fill alpha is not above 0.
    virtual void DrawMesh(Surface* mesh, int key) = 0;
    // The twelve box edges in the line colour; with diagonals also corners 0-2 and 1-3.
    virtual void DrawBox(const BoundingBox& box, bool diagonals) = 0;
    // Three points; normals, texture coordinates and colours may each be null.
    virtual void DrawTriangle(const Vector3* points, const Vector3* normals, const Vector2* uvs,
                              const Vector4* colors) = 0;
    // In the top view only: the image mapped onto the parallelogram of the first three of the four
    // corners (upper-left, upper-right, lower-left, lower-right); four normals or null.
    virtual void DrawImage(const Vector3* corners, const wchar_t* imageFile, const Vector3* normals) = 0;
    // Four points drawn as the triangles 0-1-3 and 0-3-2; the other arrays may each be null.
    virtual void DrawQuad(const Vector3* points, const Vector3* normals, const Vector2* uvs,
                          const Vector4* colors) = 0;
    virtual void DrawBackground(const wchar_t* imageFile, double size, const Vector2& position) = 0;
    // One line in the line colour; nothing while its alpha is not above 0.
    virtual void DrawLine(const Vector3& a, const Vector3& b) = 0;
    virtual void DrawSky(const wchar_t* shaderName) = 0;
    // The adaptive ground grid around the centre; every tenth line in the major colour, the two axes
    // through the centre in the axis colour.
    virtual void DrawGrid(const wchar_t* shaderName, const Vector2& centre, const Vector4& minorColor,
                          const Vector4& majorColor, const Vector4& axisColor) = 0;
    // A square of 6 x 6 pixels around the projected point, at once.
    virtual void DrawPoint(const Vector3& point, const Vector4& color) = 0;
    // Filled outline glyphs, at once. The rotation is three Euler angles in radians; a null face takes the
    // font of SelectFont. Without `force`, the 3D view draws it only while SetTextAlways is on.
    virtual void DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color,
                            double scale, const wchar_t* text, bool force, const wchar_t* face, bool bold,
                            bool italic) = 0;
    // The box of the first `count` characters (negative or too large: the whole text) in the text's own
    // frame, and through `placement` (may be null) the matrix that places it; an empty box when nothing is
    // measured.
    virtual BoundingBox MeasureText3D(const Vector3& position, const Vector3& rotation, double scale,
                                      const wchar_t* text, bool force, int count, Matrix4* placement,
                                      const wchar_t* face, bool bold, bool italic) = 0;

protected:
    RefAPI() = default;
    ~RefAPI() = default;
};

// The plug-in's only export: its one renderer object, the same on every call. Cannot fail.
extern "C" RefAPI* GetRefAPI();
using GetRefAPIFunction = RefAPI* (*)();
