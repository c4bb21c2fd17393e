// MeshImpact: construction of the glyph meshes and their placement for one contact.
#include "simulation/MeshImpact.h"

#include <cmath>

#include "geometry/Log.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/VectorMath.h"
#include "refapi.h"

// Matrix products here apply from left to right: the rotation acts about the local origin, which
// the translation then carries to the point.
Matrix4 ImpactFrame(const Vector3& point, const Vector3& axis) {
    Vector3 up = Vector3::Cross(Vector3::UnitZ(), axis);
    // Only an exactly vertical axis gets here: for (0, 0, 1) the first product vanishes and y x
    // axis gives up = (1, 0, 0).
    if (Vector3::LengthSquared(up) == 0) up = Vector3::Cross(Vector3::UnitY(), axis);
    return Matrix4::Inverse(Matrix4::LookAt(axis, up)) * Matrix4::TranslationV(point);
}

MeshImpact::MeshImpact() {
    try {
        BuildMeshes();
    } catch (...) {
        // The exception ends here, so the object still exists; meshes not yet assigned stay null
        // and DrawPart skips them.
        Log(L"... MeshImpact::MeshImpact failed");
    }
}

// Releases in the order arrow, cone, plate.
MeshImpact::~MeshImpact() {
    arrowMesh.Release();
    coneMesh.Release();
    plateMesh.Release();
}

void MeshImpact::BuildMeshes() {
    plateMesh = CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr);
    coneMesh = CreateConeSurface(1, 0.001, 1, 16, 1, true, false, false, nullptr);
    RefPtr<Surface> shaft = CreateBoxSurface(0.3, 0.3, 0.8, 1, 1, 1, true, nullptr);
    RefPtr<Surface> head = CreateConeSurface(0.001, 1, 0.2, 8, 1, false, true, false, nullptr);
    RefPtr<Surface> arrow = new Surface();
    // Centred parts are shifted to meet: the 0.8 long shaft spans z = 0 to 0.8, the 0.2 long head
    // 0.8 to 1.
    arrow->Add(*shaft, Matrix4::Translation(0, 0, 0.4));
    arrow->Add(*head, Matrix4::Translation(0, 0, 0.9));
    arrowMesh = arrow;
}

void MeshImpact::Set(const Vector3& point_, const Vector3& direction_, const Vector3& vector_, double slope_,
                     double size_) {
    point = point_;
    direction = direction_;
    vector = vector_;
    slope = slope_;
    size = size_;
}

void MeshImpact::DrawPart(RefAPI* renderer, Surface* mesh, const Matrix4& model) {
    if (!mesh) return;
    renderer->SetModelMatrix(model);
    renderer->DrawMesh(mesh, 0);
}

void MeshImpact::Draw(RefAPI* renderer, int parts) {
    if (!renderer) return;
    // Plate and cones follow the contact normal, cube and arrows the vector, so the two groups may
    // point in different directions.
    Matrix4 plane = ImpactFrame(point, direction);
    Matrix4 arrow = ImpactFrame(point, vector);
    if (parts & kImpactPlate)
        DrawPart(renderer, plateMesh.Get(), Matrix4::Scale(0.01 * size, size, size) * plane);
    if (parts & kImpactCones) {
        double a = std::atan(slope);
        // The shift puts the apex at the origin first, so that scaling and turning leave it on the
        // contact point. Scaling follows the turn to x, hence height cos(a) size / 2 and radius
        // sin(a) size / 2, whose ratio is the slope. Slope 1 and size 2 give about 0.707 for both.
        Matrix4 cone = Matrix4::Translation(0, 0, 0.5) * Matrix4::RotationY(kPi / 2) *
                       Matrix4::Scale(std::cos(a) * size / 2, std::sin(a) * size / 2, std::sin(a) * size / 2);
        DrawPart(renderer, coneMesh.Get(), cone * plane);
        // The half turn about local z sends x to -x, which puts the second cone on the other side
        // of the plate, apex to apex with the first.
        DrawPart(renderer, coneMesh.Get(), cone * Matrix4::RotationZ(kPi) * plane);
    }
    if (parts & kImpactCube) {
        double s = 0.05 * size;
        DrawPart(renderer, plateMesh.Get(), Matrix4::Scale(s, s, s) * arrow);
    }
    // Scaled before the turn, while the arrow still lies along z, so the third factor is its
    // length: a vector of length 0.5 with size 2 draws 1 m. A zero vector flattens the arrow to no
    // length.
    Matrix4 shaft = Matrix4::Scale(0.03 * size, 0.03 * size, Vector3::Length(vector) * size) *
                    Matrix4::RotationY(kPi / 2);
    if (parts & kImpactArrow) DrawPart(renderer, arrowMesh.Get(), shaft * arrow);
    if (parts & kImpactArrowReverse)
        DrawPart(renderer, arrowMesh.Get(), shaft * Matrix4::RotationZ(kPi) * arrow);
}
