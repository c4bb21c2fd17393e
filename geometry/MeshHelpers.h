// Mesh helpers shared by the model readers and the skinned mesh: index clamping and no-contact marks.
#pragma once

#include "geometry/Array.h"
#include "geometry/Surface.h"

// Brings every index of a freshly read surface into range: face indices into the vertices, texture-face
// indices into the texture coordinates, part ranges into the vertices and faces. Faces cannot point
// into an empty vertex list, so without vertices every face (and its texture face) is dropped; without
// texture coordinates every texture face is dropped.
void ClampMeshIndices(Surface& surface);

// Flags the faces [start, end) as taking no part in contacts when the name contains "#nc" (case-sensitive).
// Nothing for a null or empty name; the range is cut to the faces that exist.
void MarkNoContactFaces(Array<SurfaceFace>& faces, int start, int end, const wchar_t* name);
