// BodyPlacement: laying a body's initial state onto the fixed bodies below it or the ground plane.
#include <algorithm>

#include "geometry/Log.h"
#include "geometry/Matrix3.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"

namespace {

// The rays start this far above the highest fixed body.
constexpr double kRayStartAboveTop = 1000;
// The grid of downward rays under the mesh has cells of this fraction of the box's length + width.
constexpr double kGridFraction = 0.02;
constexpr double kMinGridStep = 1e-6;

// The rotation part of an orientation as a point transform.
Matrix4 RotationMatrix(const Quaternion& q) {
    return Matrix4::FromRotation(Matrix3::Transposed(Quaternion::ToMatrix3(q)), 0, 0, 0);
}

// Downward casts onto the fixed bodies, counting only the faces that face up to the ray.
class DownwardCaster {
public:
    explicit DownwardCaster(const Simulation& simulation_) : simulation(simulation_) {}

    // The distance from the point down to the ground below it, or -1.
    double Distance(const Vector3& from) {
        if (!simulation.RayCastFixedBodies(from, {0, 0, -1}, &hit, false, true)) return -1;
        return hit.distance;
    }

private:
    const Simulation& simulation;
    Constraint hit;
};

// Roll and pitch (x and y of the Euler angles) of the ground under the four bottom corners of the box,
// placed by m above everything: each corner is lowered onto the ground below it.
Vector3 GroundTilt(DownwardCaster& caster, const BoundingBox& box, const Matrix4& m) {
    Vector3 low = box.GetMinCorner(), high = box.GetMaxCorner();
    Vector3 c[4] = {
        {low.x, low.y, low.z}, {high.x, low.y, low.z}, {high.x, high.y, low.z}, {low.x, high.y, low.z}};
    for (Vector3& corner : c) {
        corner = Matrix4::TransformPoint(corner, m);
        double d = caster.Distance(corner);
        if (d >= 0) corner.z -= d;
    }
    Vector3 across = (c[3] - c[0]) + (c[2] - c[1]);
    Vector3 along = (c[1] - c[0]) + (c[2] - c[3]);
    return Quaternion::ToEuler(Quaternion::FromMatrix3(FrameFromAxes(along, across)));
}

// The shortest drop from a grid over the box's bottom face, placed by m, onto the ground; -1 when no
// ray hits. The grid is walked by index, so a step below the spacing of the coordinates still ends it.
double ShortestDrop(DownwardCaster& caster, const BoundingBox& box, const Matrix4& m) {
    Vector3 low = box.GetMinCorner(), high = box.GetMaxCorner();
    double step = std::max(((high.x - low.x) + (high.y - low.y)) * kGridFraction, kMinGridStep);
    double nearest = -1;
    for (int i = 0;; ++i) {
        double x = low.x + i * step;
        if (!(x <= high.x)) break;
        for (int j = 0;; ++j) {
            double y = low.y + j * step;
            if (!(y <= high.y)) break;
            double d = caster.Distance(Matrix4::TransformPoint({x, y, low.z}, m));
            if (d >= 0 && (nearest < 0 || d <= nearest)) nearest = d;
        }
    }
    return nearest;
}

}  // namespace

// The heading is kept and roll and pitch follow the ground under the corners of the box; then the body
// is lowered until the highest ground under its bottom face touches it (the lowest point onto z = 0 when
// there is no ground below).
void Body::ToPlane() {
    auto* owner = dynamic_cast<Simulation*>(simulation);
    if (!toPlane || !owner) return;
    try {
        owner->StopEval();
        DownwardCaster caster(*owner);
        double h = owner->GetFixedBodiesTop() + kRayStartAboveTop;
        BoundingBox box = GetBoundingBox();
        Vector3 p0 = GetInitialPosition();
        Vector3 euler = GetInitialRotation();
        Matrix4 lifted = modelMatrix * Matrix4::RotationZ(euler.z) * Matrix4::Translation(p0.x, p0.y, h);
        Vector3 tilt = GroundTilt(caster, box, lifted);
        SetInitialRotation({tilt.x, tilt.y, euler.z});

        position = keys.Count() > 0 ? keys[0].position : Vector3();
        orientation = Quaternion::FromEuler(GetInitialRotation());
        UpdateDerivedState();
        Matrix4 turned = modelMatrix * RotationMatrix(orientation);
        double drop = ShortestDrop(caster, box, turned * Matrix4::Translation(position.x, position.y, h));
        if (drop >= 0) {
            position.z = h - drop;
        } else {
            BoundingBox turnedBox;
            turnedBox.Transformed(box, turned);
            position.z = -(turnedBox.centre.z - turnedBox.size.z / 2);
        }
        if (keys.Count() > 0) keys.Initial().position = position;
        EvalKinematics(true);
    } catch (...) {
        Log(L"... Body::ToPlane failed");
    }
}
