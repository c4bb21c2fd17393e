// DxfStore: the imported drawing's lists and the drawing of its lines.
#include "scene/DxfStore.h"

#include "refapi.h"
#include "scene/DxfPalette.h"

DxfStore g_dxfStore;

void DxfStore::Clear() {
    bounds = BoundingBox();
    faces.SetSize(0, true);
    lines.SetSize(0, true);
    lineColors.SetSize(0, true);
}

bool DxfStore::Assign(const DxfStore& other) {
    Clear();
    if (lines.Assign(other.lines) && lineColors.Assign(other.lineColors) && faces.Assign(other.faces)) {
        bounds = other.bounds;
        return true;
    }
    Clear();
    return false;
}

// Colour 7 stands for the drawing's foreground: black on the light ground.
void DxfStore::DrawLines(RefAPI* renderer) const {
    if (!renderer || SegmentCount() == 0) return;
    renderer->SetLineColor(Vector4(0, 0, 0, 1));
    for (int m = 0; m < SegmentCount(); ++m) {
        if (m < lineColors.Count()) {
            int c = LimitedColorNumber(lineColors[m]);
            renderer->SetLineColor(PaletteColor(c == 7 ? 0 : c));
        }
        renderer->DrawLine(lines[2 * m + 1], lines[2 * m]);
    }
}
