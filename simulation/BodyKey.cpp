// BodyKey: linear interpolation of the state and slerp of the orientation.
#include "simulation/BodyKey.h"

#include <cmath>

#include "geometry/Matrix3.h"

namespace {

// std::lerp is exact at both ends, so f = 1 gives b's values exactly.
Vector3 Lerp(const Vector3& a, const Vector3& b, double f) {
    return {std::lerp(a.x, b.x, f), std::lerp(a.y, b.y, f), std::lerp(a.z, b.z, f)};
}

}  // namespace

BodyKey BodyKey::Interpolate(const BodyKey& a, const BodyKey& b, double f) {
    // The early return hands back a whole, its flag included. Above 1 f is not clamped, so the
    // scalars and vectors run on past b.
    if (f <= 0) return a;
    BodyKey k;
    // With a.time = 2, b.time = 4 and f = 0.25 the key lies at 2.5.
    k.time = std::lerp(a.time, b.time, f);
    k.distance = std::lerp(a.distance, b.distance, f);
    k.position = Lerp(a.position, b.position, f);
    k.orientation = Quaternion::Slerp(a.orientation, b.orientation, f);
    k.linearVelocity = Lerp(a.linearVelocity, b.linearVelocity, f);
    k.angularVelocity = Lerp(a.angularVelocity, b.angularVelocity, f);
    return k;
}

Vector3 BodyKey::BodyFrameAngularVelocity() const {
    // The orientation's matrix turns body axes into world axes, so its inverse brings the stored
    // world-frame vector back into the body frame.
    return Matrix3::Transform(Matrix3::Inverse(Quaternion::ToMatrix3(orientation)), angularVelocity);
}

bool BodyKey::IsFinite() const {
    // The time is left out of the list, so a key with a non-finite time can still pass.
    const double values[] = {distance,          position.x,        position.y,        position.z,
                             orientation.x,     orientation.y,     orientation.z,     orientation.w,
                             linearVelocity.x,  linearVelocity.y,  linearVelocity.z,  angularVelocity.x,
                             angularVelocity.y, angularVelocity.z};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
