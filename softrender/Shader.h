// Shader: how the software renderer paints the queued parts of one name: their category, fill and colours.
#pragma once

#include "geometry/RefCounted.h"
#include "geometry/SurfacePart.h"
#include "geometry/Vector4.h"

// Painting categories in the order they are painted: each lies under the ones after it.
enum ShaderOrder : int {
    kOrderSky = 1,
    kOrderGrid = 2,
    kOrderGround = 3,
    kOrderBitmapPlane = 4,
    kOrderPolygon = 5,
    kOrderTrack = 6,
    kOrderOther = 7,
};

struct Shader : RefCounted {
    wchar_t name[SurfacePart::kNameCapacity] = {};  // compared without regard to case
    int order = kOrderOther;
    bool transparent = false;  // painted after the opaque parts of its category
    bool swfill = false;       // the faces are filled, not only outlined
    Vector4 lineColor{0, 0, 0, 1};
    Vector4 fillColor{1, 1, 1, 1};
};
