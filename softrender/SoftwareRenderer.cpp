// SoftwareRenderer: lifecycle, frames, camera, settings and read-back.
#include "softrender/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "platform/Files.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "softrender/PixelMath.h"
#include "softrender/RendererGuard.h"
#include "softrender/ShaderParser.h"

namespace {

// Runs the renderer's lifecycle and frames, and holds the camera and colour state that drawing
// uses. Init must come first, as it makes the back buffer. BeginFrame aims targetDC at that buffer
// and empties the queue and the primitive counts; EndFrame paints what was queued and copies the
// result to the window. BeginFrameOnDC aims at a caller's context instead, where FlushFrame paints
// the queue without a copy. The target pointer owns nothing, so it has to be cleared before the
// context behind it goes.
constexpr int kDrawListStartCapacity = 100;

plat::Window* WindowOf(NxWindow* handle) { return handle ? plat::Window::FromHandle(handle) : nullptr; }

plat::Color OpaqueColor(const Vector4& c) { return plat::Rgb(ColorByte(c.x), ColorByte(c.y), ColorByte(c.z)); }

}  // namespace

SoftwareRenderer::SoftwareRenderer() : exeDir(plat::ProgramDirectory()) { images.SetSearchDirectory(exeDir); }

SoftwareRenderer::~SoftwareRenderer() = default;

// False before Init, after Shutdown, and when the back bitmap could not be created.
bool SoftwareRenderer::IsReady() const { return backDC && backBitmap; }

bool SoftwareRenderer::IsView3D() const { return camera.mode == ViewCamera::kMode3D; }

bool SoftwareRenderer::IsSoftware() const { return true; }

bool SoftwareRenderer::AttachWindow(NxWindow*) { return true; }

void SoftwareRenderer::Init(NxWindow* window, const wchar_t* shaderFile) {
    RendererGuard(L"Init", [&] {
        // Without a window the contexts are made compatible with the screen, as GetDC of no window does.
        plat::Window* w = WindowOf(window);
        std::unique_ptr<plat::Dc> windowContext = w ? plat::Dc::ForWindow(*w) : nullptr;
        // The target may point at the context destroyed on the next line, and would otherwise
        // dangle until the next frame.
        if (targetDC == backDC.get()) targetDC = nullptr;
        // The old context goes before its bitmap is replaced further down, because it still has
        // that bitmap selected.
        backDC.reset();
        auxDC = plat::Dc::CreateCompatible(windowContext.get());
        backDC = plat::Dc::CreateCompatible(windowContext.get());
        plat::ScreenSize screen = plat::GetScreenSize();
        // Sized to the screen and not to the window, so a window that grows within the screen
        // needs no new bitmap.
        backBitmap = backDC->CreateCompatibleBitmap(screen.width, screen.height);
        if (backBitmap) backDC->SelectBitmap(backBitmap.get());
        windowContext.reset();
        if (drawList.Capacity() < kDrawListStartCapacity) drawList.Reserve(kDrawListStartCapacity);
        ReadShaderFile(shaderFile);
    });
}

void SoftwareRenderer::ReadShaderFile(const wchar_t* shaderFile) {
    // The constructor does all the reading; the parser object has no further use.
    ShaderParser parser(shaderFile, exeDir.c_str(), shaders);
}

void SoftwareRenderer::ClearShaders() {
    // Shader pointers handed out earlier are invalid after this, except the default shader, which
    // is not in the list.
    shaders.Clear();
    images.Clear();
}

void SoftwareRenderer::Shutdown(NxWindow*) {
    RendererGuard(L"Shutdown", [&] {
        ClearShaders();
        fonts.Clear();
        // Cleared ahead of backDC, which it may point at; backDC in turn goes before the bitmap
        // selected into it.
        targetDC = nullptr;
        windowDC.reset();
        backDC.reset();
        auxDC.reset();
        backBitmap.reset();
        drawList.SetSize(0, true);
        ResetBuffers();
        // Last of the steps, so that whatever the earlier ones logged is included.
        FlushLog((exeDir + L"pelwick.log").c_str());
    });
}

// Only the counts are reset; old array entries stay and are overwritten by later primitives.
void SoftwareRenderer::ResetBuffers() { lineIndexCount = triangleIndexCount = vertexCount = 0; }

void SoftwareRenderer::BeginFrameOnDC(NxCanvas* dc, const Vector4& color) {
    RendererGuard(L"BeginFrameOnDC", [&] {
        background = color;
        // Nothing is filled here, unlike in BeginFrame: what the caller's context already shows
        // stays beneath the drawing.
        targetDC = dc ? plat::Dc::FromHandle(dc) : nullptr;
        ResetBuffers();
        drawList.SetSize(0, false);
    });
}

// The held window context is kept only for the window it belongs to: a paint that failed before its
// EndFrame, or a video frame (which never ends its frame), must not send the next picture to the window
// of the earlier frame.
void SoftwareRenderer::BeginFrame(NxWindow* window, const Vector4& color) {
    RendererGuard(L"BeginFrame", [&] {
        background = color;
        plat::Window* w = WindowOf(window);
        if (!windowDC || windowDC->GetWindow() != w) windowDC = w ? plat::Dc::ForWindow(*w) : nullptr;
        targetDC = backDC.get();
        if (backDC) {
            // The viewport is the one of the last SetCamera, so a new camera has to be set before
            // the frame begins for its area to be cleared.
            const Viewport& v = camera.viewport;
            // Edges are summed before truncation, so neighbours meet: a viewport from 0 with width
            // 50.5 ends at 50, and one starting at 50.5 begins at 50.
            backDC->FillRect({int(v.x), int(v.y), int(v.x + v.width), int(v.y + v.height)},
                             plat::Brush::Solid(OpaqueColor(color)));
        }
        ResetBuffers();
        drawList.SetSize(0, false);
    });
}

// Paints the queue into the current target and ignores the argument; the window context stays
// held.
void SoftwareRenderer::FlushFrame(NxCanvas*) { FlushDrawList(); }

// The back buffer goes into the window the frame is ended for; a null window means the held one.
void SoftwareRenderer::EndFrame(NxWindow* window) {
    // The queue must be painted before the copy below, or its parts would be missing from the
    // window.
    FlushDrawList();
    RendererGuard(L"EndFrame", [&] {
        if (!windowDC) return;
        targetDC = backDC.get();
        plat::Window* w = window ? WindowOf(window) : windowDC->GetWindow();
        if (backDC && w) {
            if (windowDC->GetWindow() != w) windowDC = plat::Dc::ForWindow(*w);
            windowDC->BitBlt(0, 0, w->ClientWidth(), w->ClientHeight(), *backDC, 0, 0);
        }
        // Dropped after each window frame, so the next BeginFrame fetches a fresh context.
        windowDC.reset();
    });
}

void SoftwareRenderer::ReloadShaders(const wchar_t* shaderFile) {
    RendererGuard(L"ReloadShaders", [&] {
        ClearShaders();
        ReadShaderFile(shaderFile);
    });
}

// Writes three bytes per pixel without row padding, bottom row first, so the buffer needs width ×
// height × 3 bytes. For 2 × 2 pixels the order is (0,1), (1,1), (0,0), (1,0), twelve bytes in all.
// Within a pixel, bits 16 to 23 come first and the lowest eight last.
void SoftwareRenderer::ReadPixels(uint8_t* buffer, int width, int height) {
    if (!buffer || !targetDC) return;
    RendererGuard(L"ReadPixels", [&] {
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) {
                plat::Color c = targetDC->GetPixel(x, y);
                *buffer++ = uint8_t(c >> 16);
                *buffer++ = uint8_t(c >> 8);
                *buffer++ = uint8_t(c);
            }
    });
}

void SoftwareRenderer::DrawViewportFrame(const Vector4& color) {
    if (!targetDC) return;
    RendererGuard(L"DrawViewportFrame", [&] {
        const Viewport& v = camera.viewport;
        int left = int(v.x), top = int(v.y), right = int(v.x + v.width), bottom = int(v.y + v.height);
        // The previous pen is kept and selected again at the end, so later drawing does not
        // inherit the frame's colour.
        plat::Pen old = targetDC->SelectPen(plat::Pen::Solid(0, OpaqueColor(color)));
        targetDC->MoveTo(left, top);
        targetDC->LineTo(right, top);
        targetDC->LineTo(right, bottom);
        targetDC->LineTo(left, bottom);
        targetDC->LineTo(left, top);
        targetDC->SelectPen(old);
    });
}

void SoftwareRenderer::SetBackgroundTime(double) {}

void SoftwareRenderer::SetCamera(const ViewCamera& newCamera) {
    RendererGuard(L"SetCamera", [&] {
        camera = newCamera;
        viewMatrix = newCamera.GetViewMatrix();
        projectionMatrix = newCamera.GetProjection();
        viewportMatrix = newCamera.GetViewportMatrix();
        // Points multiply from the left, so the view applies first and the viewport last. The
        // product is stored, and has to be rebuilt whenever one of its factors changes; the model
        // matrix is not part of it.
        worldToScreen = viewMatrix * projectionMatrix * viewportMatrix;
    });
}

void SoftwareRenderer::SetModelMatrix(const Matrix4& matrix) { modelMatrix = matrix; }

// Tests a world-space box against the six clip planes, without the model matrix. A failure answers
// false, which counts the box as visible.
bool SoftwareRenderer::IsBoxOutside(const BoundingBox& box) const {
    return RendererGuard(L"IsBoxOutside", false, [&] {
        Vector3 corners[8];
        box.GetVertices(corners);
        Matrix4 viewProjection = viewMatrix * projectionMatrix;
        // Starts with all six plane bits; each corner keeps only those planes it lies outside of
        // too.
        unsigned common = 0x3F;
        for (const Vector3& corner : corners) {
            Vector4 p = Matrix4::Transform(corner, viewProjection);
            unsigned code = (p.z < 0 ? 1u : 0u) | (p.z > p.w ? 2u : 0u) | (p.x < -p.w ? 4u : 0u) |
                            (p.x > p.w ? 8u : 0u) | (p.y < -p.w ? 16u : 0u) | (p.y > p.w ? 32u : 0u);
            // If all corners lie right of the view, bit 8 survives and the box is outside. One
            // corner left (4) and one right (8) leave 0, since the box may span the view. A box
            // past a corner of the view can also give 0, so false does not prove it visible.
            common &= code;
        }
        return common != 0;
    });
}

void SoftwareRenderer::SetTexture(const wchar_t*) {}

void SoftwareRenderer::SetLineColor(const Vector4& color) {
    if (color == lineColor) return;
    // Buffered primitives carry no colour of their own, so they must be drawn before the colour
    // changes. The test above keeps a repeated colour from splitting the batch.
    FlushBatches();
    lineColor = color;
}

void SoftwareRenderer::SetFillColor(const Vector4& color) {
    if (color == fillColor) return;
    // This draws the buffered lines as well as the triangles, so a fill change ends both batches.
    FlushBatches();
    fillColor = color;
}

void SoftwareRenderer::BeginScene(int) {}

void SoftwareRenderer::SetShadows(bool) {}

// Without a depth buffer there is no test to switch; painting order alone decides what covers
// what.
void SoftwareRenderer::SetDepthTest(bool) {}

void SoftwareRenderer::SetShowAllEdges(bool on) { showAllEdges = on; }

void SoftwareRenderer::SetContours(bool) {}

void SoftwareRenderer::SetTextAlways(bool on) { textAlways = on; }

double SoftwareRenderer::GetGridSize() const { return gridSize; }

void SoftwareRenderer::Invert() {}

// Textured parts, backgrounds and skies leave no pixels here: these calls touch neither the target
// nor the queue.
void SoftwareRenderer::DrawTexturedPart(Surface*, const Matrix4&, const SurfacePart&, int) {}

void SoftwareRenderer::DrawBackground(const wchar_t*, double, const Vector2&) {}

void SoftwareRenderer::DrawSky(const wchar_t*) {}
