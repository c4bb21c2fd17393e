// Screen-space tests of the view pipeline: clipping a projected line and testing a projected point.
#pragma once

#include "geometry/Vector4.h"
#include "geometry/Viewport.h"

// Points are homogeneous (x, y, z, w) after the view, projection and viewport transforms; z < 0 lies
// behind the near plane. Every rectangle bound is inclusive.

// Cuts the line a-b at z = 0, divides both ends by w (where w is not 0) and clips them to the
// viewport rectangle. True when part of it is visible, with a and b replaced by the visible ends
// (w 1 unless it was 0); false, with a and b unchanged, when nothing is.
bool ClipLineToView(Vector4& a, Vector4& b, const Viewport& viewport);
// False, p unchanged, when p lies behind the near plane; otherwise divides p by w (where w is not 0)
// and tells whether it lies in the viewport rectangle.
bool PointInViewport(Vector4& p, const Viewport& viewport);
