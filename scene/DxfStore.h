// DxfStore: the one imported site drawing: its line segments, drawn over the ground as a plan underlay,
// and its triangle faces, which the terrain builder turns into ground.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

class RefAPI;

struct DxfFace {
    Vector3 p0, p1, p2;
    int32_t colorNumber = 0;  // held to 0..255
    Vector4 color;            // the palette entry of the colour number, alpha 1
};

// Module-level and not part of any simulation: one drawing at a time, replaced by each successful
// import and kept through sim_New and sim_Delete. Read and written on the host's thread only.
class DxfStore {
public:
    DxfStore() = default;
    DxfStore(const DxfStore&) = delete;
    DxfStore& operator=(const DxfStore&) = delete;

    // Empties the drawing and frees its storage; the bounds become all zero.
    void Clear();
    // Becomes a copy of the other drawing; false, leaving this one empty, when the storage cannot be had.
    bool Assign(const DxfStore& other);
    // Each segment in black for colours 0 and 7, else in its palette colour; nothing with a null renderer
    // or without segments.
    void DrawLines(RefAPI* renderer) const;

    int SegmentCount() const { return lines.Count() / 2; }

    Array<Vector3> lines;       // segment m runs from point 2m to point 2m + 1
    Array<int32_t> lineColors;  // the colour number of segment m as read
    Array<DxfFace> faces;       // ascending colour numbers after an import
    BoundingBox bounds;         // around the faces as stored (after the import's centring); zero without
};

extern DxfStore g_dxfStore;
