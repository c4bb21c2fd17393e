// Surface generators: box, truncated cone and superellipsoid meshes for objects without a model file.
#pragma once

#include "geometry/Surface.h"

// Each generator fills the target (a new Surface with reference count 0 when null, which the caller then
// takes into a RefPtr), replacing all its content: vertices with texture coordinates in a fixed order,
// faces wound counter-clockwise seen from outside with their texture faces, one part "default" over the
// whole mesh, then Surface::Update(kUpdateAll, null). With `edges` set the faces carry feature edges
// along the outline of each quad or cap segment. Subdivision, segment and ring counts below 1 count as 1.

// A box of full edge lengths sx, sy, sz centred at the origin; each side is an own grid of nx, ny, nz
// cells along x, y, z with vertices of its own, so its normals are flat.
Surface* CreateBoxSurface(double sx, double sy, double sz, int nx, int ny, int nz, bool edges,
                          Surface* target);

// A truncated cone along z of height h, top radius r1 at z = +h/2 and bottom radius r2 at z = -h/2 (a
// cylinder when equal), with optional flat caps of their own vertices.
Surface* CreateConeSurface(double r1, double r2, double h, int segments, int rings, bool capTop,
                           bool capBottom, bool edges, Surface* target);

// The superellipsoid |x/a|^e + |y/b|^e + |z/c|^e = 1 (e = 2: an ellipsoid) with its poles on z, ns
// divisions around z and nr from pole to pole; all vertices are shared, so its normals are smooth.
Surface* CreateEllipsoidSurface(double a, double b, double c, double e, int ns, int nr, bool edges,
                                Surface* target);
