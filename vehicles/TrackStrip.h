// TrackStrip: the pieces of a tyre mark drawn as a strip of the tyre's width on the ground.
#pragma once

#include "geometry/Vector3.h"

class RefAPI;

// Half the unit vector across a mark of direction e on a ground of unit normal n (e x n).
Vector3 HalfAcross(const Vector3& e, const Vector3& n);

// One quad of a strip: corners (start -, start +, end -, end +), the start corners with the start
// normal and alpha, the end corners with the end ones, in white; texture coordinates (0, 0), (0, 1),
// (1, 0), (1, 1).
void DrawStripQuad(RefAPI* renderer, const Vector3 (&corners)[4], const Vector3& startNormal,
                   const Vector3& endNormal, double startAlpha, double endAlpha);
