// TestMeshes: meshes and model files that tests and benchmarks build instead of reading real ones.
#pragma once

#include <filesystem>

#include "geometry/RefPtr.h"
#include "geometry/Surface.h"
#include "geometry/Vector3.h"

// A closed superellipsoid (exponent e1 from pole to pole, e2 around the z axis) of two poles and
// rings - 1 rings of `segments` vertices shared by their faces, wound counter-clockwise seen from
// outside: 2 x segments x (rings - 1) faces.
RefPtr<Surface> MakeSuperellipsoid(int rings, int segments, const Vector3& radii, double e1, double e2);

// Writes a box of the given full size centred on the origin as ASE text; false when the file cannot be
// written.
bool WriteBoxModel(const std::filesystem::path& path, double sx, double sy, double sz);
