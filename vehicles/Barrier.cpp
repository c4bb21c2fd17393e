// Barrier: the block's clamped setters, its generated mesh, inertia and mesh placement, and its markers.
#include "geometry/Clamp.h"
#include "vehicles/Barrier.h"

#include <algorithm>
#include <new>

#include "geometry/BoxTree.h"
#include "geometry/Log.h"
#include "geometry/OrientedBox.h"
#include "geometry/Quaternion.h"
#include "geometry/SurfaceGenerators.h"
#include "include/refapi.h"
#include "views/Theme.h"

namespace {

constexpr double kMinimumValue = 1e-6;
constexpr double kMinimumLevel = 2.0;
constexpr double kDefaultMass = 100.0;
constexpr double kDefaultCOGheight = 0.5;
constexpr double kDefaultLevel = 30.0;
constexpr int kSurfaceDivisions = 20;
constexpr double kTreeTolerance = 0.2;
constexpr int32_t kTreeLeafSize = 5;
// The line to a time past the valid keys is fainter still.
constexpr double kStaleLineFactor = 0.33;

Vector3 ClampedSize(const Vector3& s) {
    return {ClampAtLeast(s.x, kMinimumValue), ClampAtLeast(s.y, kMinimumValue), ClampAtLeast(s.z, kMinimumValue)};
}

}  // namespace

Barrier::Barrier(SimulationClock* owner) : Body(owner) {
    SetDefault();
}

void Barrier::SetDefault() {
    cogHeight = kDefaultCOGheight;
    size = Vector3(1, 1, 1);
    level = kDefaultLevel;
    RecreateSurface();
    SetMass(kDefaultMass);
}

void Barrier::SetMass(double mass) {
    massProperties.mass = ClampAtLeast(mass, kMinimumValue);
    UpdateInertia();
}

void Barrier::SetCOGheight(double height) {
    cogHeight = ClampAtLeast(height, kMinimumValue);
    UpdateInertia();
}

void Barrier::SetLevel(double e) {
    level = ClampAtLeast(e, kMinimumLevel);
    RecreateSurface();
    UpdateInertia();
}

void Barrier::SetSize(const Vector3& s) {
    size = ClampedSize(s);
    RecreateSurface();
    UpdateInertia();
}

bool Barrier::SetSurface(const wchar_t* fileName, double tolerance, int32_t leaf, const Matrix4* matrix) {
    bool loaded = MeshBase::SetSurface(fileName, tolerance, leaf, matrix);
    AfterSurfaceChange();
    return loaded;
}

bool Barrier::SetSurface(Surface* given, double tolerance, int32_t leaf, const Matrix4* matrix) {
    bool held = MeshBase::SetSurface(given, tolerance, leaf, matrix);
    AfterSurfaceChange();
    return held;
}

void Barrier::AfterSurfaceChange() {
    customSurface = surface.Get() != nullptr;
    RecreateSurface();
    UpdateInertia();
}

// The superellipsoid's semi-axes are the half sizes, so a high level has the inertia of the block it
// draws; a model of any shape is taken as the solid block.
void Barrier::UpdateInertia() {
    if (customSurface)
        massProperties.SetBox(massProperties.mass, size);
    else
        massProperties.SetEllipsoid(massProperties.mass, size * 0.5, level);
    UpdateMeshTransform();
}

// The new surface and tree replace the old ones only once both are built, so a failure keeps the
// previous mesh whole.
void Barrier::RecreateSurface() {
    if (customSurface) return;
    try {
        RefPtr<Surface> generated(CreateEllipsoidSurface(size.x, size.y, size.z, level, kSurfaceDivisions,
                                                         kSurfaceDivisions, false, nullptr));
        if (!generated) throw std::bad_alloc();
        RefPtr<BoxTree> built = BuildBoxTree(generated.Get(), kTreeTolerance, kTreeLeafSize);
        if (!built) throw std::bad_alloc();
        surface = generated;
        tree = RefPtr<BoxTreeNode>(built.Get());
    } catch (...) {
        Log(L"... Barrier::RecreateSurface failed");
    }
}

void Barrier::UpdateMeshTransform() {
    if (!tree) return;
    try {
        const BoundingBox& root = tree->box;
        Vector3 s = root.size;
        Vector3 sp(std::max(s.x, kMinimumValue), std::max(s.y, kMinimumValue), std::max(s.z, kMinimumValue));
        modelMatrix = Matrix4::TranslationV(-(root.centre + s * 0.5)) *
                      Matrix4::ScaleV(Vector3(size.x / sp.x, size.y / sp.y, size.z / sp.z)) *
                      Matrix4::Translation(size.x / 2, size.y / 2, size.z - cogHeight);
    } catch (...) {
        Log(L"... Barrier::UpdateMeshTransform failed");
    }
}

void Barrier::DrawMarker(RefAPI* renderer, double time) {
    if (!renderer) return;
    Body::DrawMarker(renderer, time);
    Vector4 c = g_theme.GetTireColor();
    double alpha = c.w * g_theme.GetInactiveBodyIntensity();
    if (time >= LoadValidUntil()) alpha *= kStaleLineFactor;
    DrawVelocityLine(renderer, time, Vector4(c.x, c.y, c.z, alpha));
}

void Barrier::DrawCentreLine(RefAPI* renderer, double time) {
    if (!renderer) return;
    DrawVelocityLine(renderer, time, g_theme.GetTireColor());
}

// From the point of the body's vertical axis at the height of the mesh centre, 1 m along the velocity
// (along x for a barrier at rest).
void Barrier::DrawVelocityLine(RefAPI* renderer, double time, const Vector4& colour) {
    if (!tree) return;
    BodyKey state = GetState(time);
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(state.orientation));
    Matrix4 world = Matrix4::FromRotation(turn, 0, 0, 0) * Matrix4::TranslationV(state.position);
    OrientedBox placed(tree->box, modelMatrix * world);
    if (renderer->IsBoxOutside(placed)) return;
    double zc = Matrix4::TransformPoint(tree->box.centre, modelMatrix).z;
    Vector3 p = Matrix4::TransformPoint(Vector3(0, 0, zc), world);
    renderer->SetLineColor(colour);
    renderer->DrawLine(p, p + Vector3::Normalized(state.linearVelocity));
}
