// SurfacePart: a named range of the vertices and faces of a Surface, drawn under one shader and two colours.
#pragma once

#include <cstdint>
#include <cwchar>

#include "geometry/Vector4.h"

// Marks a per-part value or a face friction that nobody has set.
constexpr double kSurfaceUnset = -1.7e308;

// The record a model file stores per part and a renderer queues per drawn piece. Face and vertex indices
// of the faces inside the range are indices into the whole surface; the renderer draws a part from its
// own vertex range alone. In files the name is 100 UTF-16 code units; in memory it is wide text.
struct SurfacePart {
    static constexpr int kNameCapacity = 100;  // 99 characters and the terminator

    int32_t id = -1;  // -1: the renderer draws the part; 0 or more: the surface draws it (DrawCustom)
    int32_t firstVertex = 0;
    int32_t firstFace = 0;
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    // 1: the view flags computed for the first entry of this surface in a flush serve this part too.
    uint8_t oncePerFrame = 1;
    uint8_t skip = 0;            // 1: the software renderer leaves the part out
    Vector4 colorA{1, 1, 1, 1};  // lines, multiplied with the shader's line colour
    Vector4 colorB{1, 1, 1, 1};  // fill, multiplied with the shader's fill colour
    double value = kSurfaceUnset;
    wchar_t name[kNameCapacity] = {};

    SurfacePart() = default;

    // The form the model readers and generators use.
    SurfacePart(int firstVertex_, int firstFace_, int vertexCount_, int faceCount_, const wchar_t* name_,
                uint8_t oncePerFrame_, uint8_t skip_, const Vector4& colorA_, const Vector4& colorB_)
        : firstVertex(firstVertex_),
          firstFace(firstFace_),
          vertexCount(vertexCount_),
          faceCount(faceCount_),
          oncePerFrame(oncePerFrame_),
          skip(skip_),
          colorA(colorA_),
          colorB(colorB_) {
        SetName(name_);
    }

    // The form drawable objects use to queue a piece that they draw themselves; it covers no vertices.
    SurfacePart(int id_, const wchar_t* name_, uint8_t skip_, const Vector4& colorA_, const Vector4& colorB_)
        : id(id_), skip(skip_), colorA(colorA_), colorB(colorB_) {
        SetName(name_);
    }

    // Copies at most 99 characters; a longer name is cut, a null one becomes empty.
    void SetName(const wchar_t* text) {
        int n = 0;
        if (text)
            for (; n < kNameCapacity - 1 && text[n]; ++n) name[n] = text[n];
        for (int i = n; i < kNameCapacity; ++i) name[i] = 0;
    }
};
