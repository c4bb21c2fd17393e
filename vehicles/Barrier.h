// Barrier: the body kind 3: an obstacle block of given size whose default mesh is a superellipsoid.
#pragma once

#include <cstdint>

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

class RefAPI;
class Surface;

// A block of length (x), width (y) and height (z) whose body origin, the centre of gravity, stands the
// COG height above its underside, centred in x and y. Its mesh is a superellipsoid of exponent `level`
// (2 round, towards a box as it grows) or a model or surface of the caller's, stretched to the block.
// Every change of mass, size, level, COG height or surface recomputes the inertia and places the mesh
// again, so mass properties, collision mesh and drawing agree. Metres, kilograms; setters clamp silently.
class Barrier : public Body {
public:
    static constexpr int kBodyType = kBodyTypeBarrier;

    explicit Barrier(SimulationClock* owner);

    int GetType() const override { return kBodyType; }
    // Mass 100 kg, COG height 0.5 m, size 1 x 1 x 1 m, level 30; a loaded model stays.
    void SetDefault();
    // At least 1e-6 kg.
    void SetMass(double mass) override;
    // At least 1e-6 m.
    void SetCOGheight(double height);
    double GetCOGheight() const { return cogHeight; }
    // At least 2.
    void SetLevel(double level);
    double GetLevel() const { return level; }
    // Each at least 1e-6 m.
    void SetSize(const Vector3& size) override;
    Vector3 GetSize() const override { return size; }
    // The mesh's own loading, then the block's inertia and placement; a model that cannot be read leaves
    // the generated superellipsoid.
    bool SetSurface(const wchar_t* fileName, double tolerance, int32_t leafSize, const Matrix4* matrix) override;
    bool SetSurface(Surface* given, double tolerance, int32_t leafSize, const Matrix4* matrix) override;
    bool HasCustomSurface() const { return customSurface; }

    // The body's marker, then a 1 m line from the centre line along the velocity at t.
    void DrawMarker(RefAPI* renderer, double time) override;
    // The velocity line alone, in the theme's tyre colour.
    void DrawCentreLine(RefAPI* renderer, double time) override;
    // Stretches the mesh's root box to the block, underside at -COG height in the body frame.
    void UpdateMeshTransform() override;

private:
    // Generated shape: the solid superellipsoid of the block's half sizes; a custom one: the solid box.
    void UpdateInertia();
    // Regenerates the superellipsoid and its tree unless the surface is custom.
    void RecreateSurface();
    void AfterSurfaceChange();
    void DrawVelocityLine(RefAPI* renderer, double time, const Vector4& colour);

    double cogHeight = 0.5;
    Vector3 size;
    double level = 0;
    bool customSurface = false;
};
