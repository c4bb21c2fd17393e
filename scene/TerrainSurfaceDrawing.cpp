// TerrainSurfaceDrawing: the ground groups queued in the theme's road colours, and the bitmap-plane parts
// drawn by their planes.
#include <cwctype>

#include "refapi.h"
#include "scene/BmpPlane.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

bool NameIs(const wchar_t* name, const wchar_t* wanted) {
    for (; *name && *wanted; ++name, ++wanted)
        if (std::towlower(*name) != std::towlower(*wanted)) return false;
    return *name == 0 && *wanted == 0;
}

// A road is selected in the scene and the host is not playing.
bool RoadsHighlighted(const Simulation* simulation) {
    if (!simulation || simulation->IsPlaying() || !simulation->Scene().roads) return false;
    for (const RefPtr<SceneObject>& road : simulation->Scene().roads->Objects())
        if (road && road->selected) return true;
    return false;
}

// A removed plane leaves the picture at once, though its part stays until the next build.
bool IsInScene(const BmpPlane* plane, const Simulation* simulation) {
    const SceneManagerBase* planes = simulation->Scene().bmpPlanes.Get();
    if (!planes) return false;
    for (const RefPtr<SceneObject>& object : planes->Objects())
        if (object.Get() == plane) return true;
    return false;
}

}  // namespace

void TerrainSurface::Draw(RefAPI* renderer) {
    if (!renderer) return;
    const Vector4 road = RoadsHighlighted(simulation) ? g_theme.GetGridMinorColor() : g_theme.GetRoadColor();
    const Vector4 slope = SlopeColor();
    for (SurfacePart& part : parts) {
        if (NameIs(part.name, L"road")) part.colorA = part.colorB = road;
        if (NameIs(part.name, L"slope")) part.colorA = part.colorB = slope;
        renderer->AddToDrawList(this, Matrix4(), part);
    }
}

void TerrainSurface::DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) {
    if (!renderer || !simulation || partId < 0 || partId >= parts.Count() || partId >= partPlanes.Count()) return;
    const BmpPlane* plane = partPlanes[partId].Get();
    if (!plane || !IsInScene(plane, simulation)) return;
    if (!renderer->IsView3D()) {
        plane->DrawPlane(renderer, false);
        return;
    }
    renderer->SetTexture(plane->imageFile);
    renderer->SetImageTransparency(plane->imageFile, plane->alpha, plane->low, plane->high);
    renderer->DrawTexturedPart(this, matrix, parts[partId], 0);
}
