// BodyEntry: one part of a multibody: its body and its posture in the multibody frame.
#pragma once

#include <cstdint>

#include "geometry/Matrix4.h"
#include "geometry/Quaternion.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

// The part's size is the base superellipsoid; its current extent is the base size times the scale on
// the diagonal of the body's model matrix. Metres; the belt anchor in the part's frame.
struct BodyEntry {
    static constexpr int kNameCapacity = 260;

    RefPtr<Body> body;
    Quaternion relRotation;  // relative to the parent entry's absolute rotation
    Vector3 position;        // the part's centre in the multibody frame (not relative to the parent)
    Matrix4 offsetMatrix;    // bind matrix of the part's bone in the skin
    Vector3 size;            // base semi-axes a, b, c
    double exponent = 0;
    int32_t parent = -1;  // index of the parent entry; -1 for a root
    bool sit = false;     // lands on the seat below it
    int32_t beltCount = 0;
    Vector3 beltAnchor;
    wchar_t name[kNameCapacity] = {};
};
