// ReaderChecks: what the model-reader tests check again and again: the log line of a failure, a caller's
// surface left alone, indices in range, and surfaces equal field by field.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "geometry/RefPtr.h"
#include "geometry/SkinnedMesh.h"
#include "geometry/Surface.h"

namespace fixtures {

// Starts with an empty log; tells whether a line ending in the given text was kept since.
class LogWatch {
public:
    LogWatch();
    bool Logged(const std::string& ending) const;
    size_t LineCount() const;
};

// A surface the caller holds before a reading: one vertex and one part named "caller's", so a test
// sees whether a reader wrote into it.
RefPtr<Surface> CallersSurface();
RefPtr<SkinnedMesh> CallersSkinnedMesh();
::testing::AssertionResult IsUntouchedCallersSurface(const Surface& surface);

// Every face and texture-face index inside its array, one texture face per face when there are any,
// and every part inside the surface.
::testing::AssertionResult HasIndicesInRange(const Surface& surface);
// The faces of every part use only the part's own vertex range (the renderer draws a part from it).
::testing::AssertionResult PartsUseTheirOwnVertices(const Surface& surface);

// Positions, face indices and flags, texture coordinates and faces, and every field of every part.
::testing::AssertionResult SameSurface(const Surface& expected, const Surface& actual);

std::wstring PartName(const Surface& surface, int part);

}  // namespace fixtures
