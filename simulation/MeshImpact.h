// MeshImpact: the glyph of one collision contact: contact plate, friction cones, point cube and impulse
// arrows.
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "geometry/Surface.h"
#include "geometry/Vector3.h"

class RefAPI;

// Parts of MeshImpact::Draw, combined as a bit mask and drawn in this order.
constexpr int kImpactPlate = 0x1;          // square plate of side `size` in the contact plane
constexpr int kImpactCones = 0x2;          // friction cone on both sides of the plate
constexpr int kImpactCube = 0x4;           // small cube at the contact point
constexpr int kImpactArrow = 0x8;          // arrow from the point along +vector
constexpr int kImpactArrowReverse = 0x10;  // arrow from the point along -vector
constexpr int kImpactAll = 0x1f;

// Holds three unit meshes built once and places them by a model matrix for each contact. The caller
// sets the line and fill colours before each Draw.
class MeshImpact : public RefCounted {
public:
    MeshImpact();
    ~MeshImpact() override;
    MeshImpact(const MeshImpact&) = delete;
    MeshImpact& operator=(const MeshImpact&) = delete;

    // The contact point (world), the plane normal, the arrow vector (its length scales the arrow), the
    // tangent of the cone's half-angle and the overall symbol size in metres.
    void Set(const Vector3& point, const Vector3& direction, const Vector3& vector, double slope,
             double size);
    // Draws the parts of the mask; nothing without a renderer, a part whose mesh is missing is skipped.
    void Draw(RefAPI* renderer, int parts);

    // Unit box centred at the origin: the plate and the cube.
    const Surface* GetPlateMesh() const { return plateMesh.Get(); }
    // Apex at z = -0.5, base of radius 1 at z = +0.5.
    const Surface* GetConeMesh() const { return coneMesh.Get(); }
    // Along +z from z = 0 to z = 1: shaft of width 0.3 up to 0.8, then a head of radius 1.
    const Surface* GetArrowMesh() const { return arrowMesh.Get(); }

private:
    void BuildMeshes();
    static void DrawPart(RefAPI* renderer, Surface* mesh, const Matrix4& model);

    RefPtr<Surface> plateMesh;
    RefPtr<Surface> coneMesh;
    RefPtr<Surface> arrowMesh;
    Vector3 point;
    Vector3 direction = Vector3::UnitX();
    Vector3 vector = Vector3::UnitX();
    double slope = 1.0;
    double size = 2.0;
};

// The frame that turns local x into the axis and local y into the part of an up vector perpendicular to
// it (z x axis, or y x axis when the axis is parallel to z), with its origin moved to the point. A zero
// axis keeps the rotation at the identity.
Matrix4 ImpactFrame(const Vector3& point, const Vector3& axis);
