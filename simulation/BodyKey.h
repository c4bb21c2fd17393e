// BodyKey: the state of a body recorded at one key, and the interpolation between two keys.
#pragma once

#include <cstdint>

#include "geometry/Quaternion.h"
#include "geometry/Vector3.h"

// A plain value, copied field by field; also the result of Body::GetState. World frame, SI units.
struct BodyKey {
    double time = 0;      // s
    double distance = 0;  // path length travelled since time 0, m
    Vector3 position;     // centre of mass
    Quaternion orientation;
    Vector3 linearVelocity;
    Vector3 angularVelocity;
    // 0 for every key a plain body records; a multibody marks its resting keys with 1.
    uint8_t flag = 0;

    // a for f <= 0; otherwise a key whose scalars and vectors run linearly from a (f = 0) to b (f = 1),
    // whose orientation follows the shorter arc from a to b, and whose flag is 0.
    static BodyKey Interpolate(const BodyKey& a, const BodyKey& b, double f);
    // The angular velocity in the body frame of the key's orientation.
    Vector3 BodyFrameAngularVelocity() const;
    // Every number of the state (distance, position, orientation and velocities) is finite.
    bool IsFinite() const;
};
