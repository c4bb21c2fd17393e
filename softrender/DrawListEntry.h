// DrawListEntry: one queued part of a mesh, drawn at the next draw-list flush.
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/SurfacePart.h"

class Surface;
struct Shader;

struct DrawListEntry {
    SurfacePart part;          // a copy, its name cut at the first "#"
    Matrix4 matrix;            // the part's model matrix
    Surface* mesh = nullptr;   // the caller keeps it alive until the queue is drawn or emptied
    Shader* shader = nullptr;  // found by the cut name when queued; the shaders outlive the queue
};

// Painting order of two entries: by shader category, opaque before transparent, then shader names in
// descending order without regard to case. Negative when a is painted first, 0 when either has no shader
// or both share one.
int CompareDrawListEntries(const DrawListEntry& a, const DrawListEntry& b);
