// SoftwareRenderer: the draw list of queued mesh parts, painted in shader order at each flush.
#include <algorithm>

#include "geometry/Surface.h"
#include "softrender/RendererGuard.h"
#include "softrender/Shader.h"
#include "softrender/SoftwareRenderer.h"

int CompareDrawListEntries(const DrawListEntry& a, const DrawListEntry& b) {
    if (!a.shader || !b.shader) return 0;
    if (a.shader->order != b.shader->order) return a.shader->order < b.shader->order ? -1 : 1;
    if (a.shader->transparent != b.shader->transparent) return a.shader->transparent ? 1 : -1;
    return -CompareNoCase(a.shader->name, b.shader->name);
}

namespace {

Vector4 Product(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

}  // namespace

void SoftwareRenderer::AddToDrawList(Surface* mesh, const Matrix4& matrix, const SurfacePart& part) {
    if (!mesh) return;
    RendererGuard(L"AddToDrawList", [&] {
        DrawListEntry entry;
        entry.part = part;
        for (wchar_t& c : entry.part.name)
            if (c == L'#') {
                c = 0;
                break;
            }
        entry.part.name[SurfacePart::kNameCapacity - 1] = 0;
        entry.matrix = matrix;
        entry.mesh = mesh;
        entry.shader = shaders.Find(entry.part.name);
        drawList.Append(entry);
    });
}

// The queue holds plain pointers to meshes that their callers keep alive only until it is drawn, so a
// flush that fails also empties it: the next flush must not reach meshes that may be gone.
void SoftwareRenderer::FlushDrawList() {
    RendererGuard(L"FlushDrawList", [&] {
        try {
            FlushDrawListInside();
        } catch (...) {
            drawList.SetSize(0, false);
            throw;
        }
    });
}

void SoftwareRenderer::FlushDrawListInside() {
    FlushBatches();
    std::stable_sort(drawList.begin(), drawList.end(), [](const DrawListEntry& a, const DrawListEntry& b) {
        return CompareDrawListEntries(a, b) < 0;
    });
    for (const DrawListEntry& entry : drawList)
        if (entry.mesh) entry.mesh->frameMark = 0;
    // A mesh drawing itself may queue or flush again; entries are taken by index and copied, so neither
    // moves what is being drawn.
    const int count = drawList.Count();
    for (int i = 0; i < count && i < drawList.Count(); ++i) {
        DrawListEntry entry = drawList[i];
        if (entry.shader && entry.mesh && !entry.part.skip) DrawEntry(entry);
    }
    drawList.SetSize(0, false);
}

void SoftwareRenderer::DrawEntry(const DrawListEntry& entry) {
    Surface* mesh = entry.mesh;
    if (!(entry.part.oncePerFrame && mesh->frameMark)) {
        Matrix4 meshView = entry.matrix * viewMatrix * projectionMatrix;
        mesh->Update(kUpdateView, &meshView);
        mesh->frameMark = 1;
    }
    lineColor = Product(entry.shader->lineColor, entry.part.colorA);
    fillColor = Product(entry.shader->fillColor, entry.part.colorB);
    if (entry.part.id >= 0)
        mesh->DrawCustom(this, entry.part.id, entry.matrix);
    else
        EmitMeshFaces(entry, 0);
    FlushBatches();
}
