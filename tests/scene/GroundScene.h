// GroundScene: a simulation with its ground managers for the scene tests, and polygon-building helpers.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/PolyManager.h"
#include "scene/BmpPlaneManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"
#include "tests/support/RecordingRenderer.h"

// The recording renderer that also keeps the texts, images and textures it is handed.
class CapturingRenderer : public RecordingRenderer {
public:
    struct Image {
        Vector3 corners[4];
        std::wstring file;
    };
    std::vector<std::wstring> texts;
    std::vector<Image> images;
    std::vector<std::wstring> textures;

    void DrawText3D(const Vector3& position, const Vector3& rotation, const Vector4& color, double scale,
                    const wchar_t* text, bool force, const wchar_t* face, bool bold, bool italic) override {
        texts.emplace_back(text);
        RecordingRenderer::DrawText3D(position, rotation, color, scale, text, force, face, bold, italic);
    }
    void DrawImage(const Vector3* corners, const wchar_t* file, const Vector3* normals) override {
        images.push_back({{corners[0], corners[1], corners[2], corners[3]}, file});
        RecordingRenderer::DrawImage(corners, file, normals);
    }
    void SetTexture(const wchar_t* file) override {
        textures.emplace_back(file);
        RecordingRenderer::SetTexture(file);
    }
};

// Signed area of a closed outline (shoelace), positive counter-clockwise.
inline double SignedArea(const Vector2* p, int n) {
    double twice = 0;
    for (int i = 0; i < n; ++i) twice += Vector2::Cross(p[i], p[(i + 1) % n]);
    return twice / 2;
}

struct GroundScene {
    RefPtr<Simulation> simulation{new Simulation()};

    PolyManager& Polys() const { return *static_cast<PolyManager*>(simulation->Scene().polys.Get()); }
    BmpPlaneManager& Planes() const {
        return *static_cast<BmpPlaneManager*>(simulation->Scene().bmpPlanes.Get());
    }
    TerrainSurface& Terrain() const { return *simulation->Scene().terrain.Get(); }

    Poly& AddPolygon(const std::vector<Vector2>& points, bool closed) {
        std::vector<Vector3> lifted;
        for (const Vector2& p : points) lifted.emplace_back(p.x, p.y, 0);
        // A closed outline from the host repeats its first point at the end.
        if (closed && !points.empty()) lifted.emplace_back(points[0].x, points[0].y, 0);
        return *Polys().AddPoly(lifted.data(), int(lifted.size()), closed);
    }
    // A closed slope polygon over the rectangle with the slope angles and height.
    Poly& AddSlope(Vector2 min, Vector2 max, double phi, double psi, double z) {
        Poly& p = AddPolygon({min, {max.x, min.y}, max, {min.x, max.y}}, true);
        p.SetSlopeParams(true, phi, psi, z);
        return p;
    }
};
