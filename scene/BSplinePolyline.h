// BSplinePolyline: the uniform cubic B-spline through a control polygon, sampled into line pairs; tracks
// and the screen points' curve mode draw it.
#pragma once

#include "geometry/Array.h"
#include "geometry/Vector3.h"

// Line pairs per curve segment: 21 samples at t = 0, 0.05, ..., 1.
constexpr int kBSplinePairsPerSegment = 20;

// The uniform cubic B-spline weights of four values at t in [0, 1]: an approximating curve, so at t = 0
// it stands at (p0 + 4 p1 + p2) / 6, not at a control value.
double BSplineBasis(double t, double p0, double p1, double p2, double p3);

// Appends the segment of the four control points as 20 line pairs (vertex 2k and 2k + 1 form pair k),
// sampled at t = 0, 0.05, ..., 1 in the plane z = 0. Throws std::bad_alloc when the output cannot grow.
void BSplineSegment(Array<Vector3>& out, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                    const Vector3& p3);

// Appends the curve of the points to the output (nothing for a null output). More than two points give
// n + 1 segments, each end point used three times, so that the curve starts exactly at the first point
// and ends at the last without passing through the inner ones; two points give the single pair of them
// as they are (with their heights); fewer give nothing. Throws std::bad_alloc when the output cannot grow.
void BSplinePolyline(const Array<Vector3>& points, Array<Vector3>* out);
