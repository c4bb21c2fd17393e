// SoftwareRenderer: images of the top view, drawn at once from the cache, and the cache's operations.
#include "softrender/PixelMath.h"
#include "softrender/RendererGuard.h"
#include "softrender/SoftwareRenderer.h"

namespace {

// Whether an image with these four normals faces the viewer: their sum, turned into the view frame
// unless the view flattens z (the top view), points towards the eye.
bool FacesViewer(const Vector3* normals, const Matrix4& view) {
    if (!normals) return true;
    Vector3 sum = normals[0] + normals[1] + normals[2] + normals[3];
    if (view[10] != 0)
        sum = Vector3(view[0] * sum.x + view[4] * sum.y + view[8] * sum.z,
                      view[1] * sum.x + view[5] * sum.y + view[9] * sum.z,
                      view[2] * sum.x + view[6] * sum.y + view[10] * sum.z);
    return Vector3::Normalized(sum).z > 0;
}

}  // namespace

void SoftwareRenderer::DrawImage(const Vector3* corners, const wchar_t* imageFile, const Vector3* normals) {
    if (!targetDC || !corners || IsView3D()) return;
    RendererGuard(L"DrawImage", [&] {
        Image* image = images.Add(imageFile);
        if (!image || !image->Bitmap()) return;
        plat::Point points[3];
        for (int i = 0; i < 3; ++i) {
            Vector4 p = Matrix4::Transform(corners[i], worldToScreen);
            if (p.w != 0) p = p * (1.0 / p.w);
            points[i] = {SaturatedInt(p.x), SaturatedInt(p.y)};
        }
        const bool facing = FacesViewer(normals, viewMatrix);
        const Vector4& f = fillColor;
        plat::ColorMatrix matrix;
        const bool plain = facing && f == Vector4(1, 1, 1, 1);
        if (facing)
            matrix = plat::ColorMatrix::ScaleOffset({float(f.x), float(f.y), float(f.z), float(f.w)}, {0, 0, 0, 0});
        else
            matrix = plat::ColorMatrix::ScaleOffset({0, 0, 0, 1},
                                                    {float(0.5 * f.x), float(0.5 * f.y), float(0.5 * f.z), 0});
        // On the back buffer the image may cover the whole buffer; elsewhere it stays in the viewport.
        const Viewport& v = camera.viewport;
        const plat::Rect viewportRect{SaturatedInt(v.x), SaturatedInt(v.y), SaturatedInt(v.x + v.width),
                                      SaturatedInt(v.y + v.height)};
        const bool clip = targetDC != backDC.get();
        image->Bitmap()->Draw(*targetDC, points, plain ? nullptr : &matrix, clip ? &viewportRect : nullptr);
    });
}

void SoftwareRenderer::SetImageTransparency(const wchar_t* imageFile, double alpha, double low, double high) {
    RendererGuard(L"SetImageTransparency", [&] {
        if (Image* image = images.Add(imageFile)) image->SetTransparency(alpha, low, high);
    });
}

void SoftwareRenderer::PurgeImages() {
    RendererGuard(L"PurgeImages", [&] { images.Purge(); });
}
