// ModelReaderSupport: parts, names and per-object index clamping shared by the model readers.
#include "geometry/ModelReaderSupport.h"

#include "platform/CodePages.h"

// Steps the model readers share while filling a surface: building a white part, widening a name,
// and fitting texture faces and face indices to what was read. Conditions that must hold go
// through Require.
SurfacePart ReaderPart(int firstVertex, int firstFace, int vertexCount, int faceCount,
                       const std::wstring& name) {
    const Vector4 white(1, 1, 1, 1);
    return SurfacePart(firstVertex, firstFace, vertexCount, faceCount, name.c_str(), 1, 0, white, white);
}

std::wstring AnsiName(std::string_view bytes) {
    std::wstring wide;
    // A failed conversion gives an empty name, not a partial one.
    if (!plat::MultiByteToWide(bytes, plat::kCodePageAnsi, wide)) wide.clear();
    return wide;
}

void AlignTextureFaces(Surface& surface) {
    if (surface.uvFaces.Count() > 0) Require(surface.uvFaces.SetSize(surface.faces.Count(), false));
}

void ClampFacesToObject(Surface& surface, int firstFace, int firstVertex, int vertexCount) {
    int end = surface.faces.Count();
    // Returning before Require lets an object without faces have no vertices either.
    if (firstFace >= end) return;
    Require(vertexCount > 0);
    // With firstVertex 8 and 4 vertices the last is 11: index 20 becomes 11, and 3 becomes 8.
    int last = firstVertex + vertexCount - 1;
    auto clamp = [&](int& index) {
        index = index < firstVertex ? firstVertex : (index > last ? last : index);
    };
    for (int i = firstFace; i < end; ++i) {
        SurfaceFace& face = surface.faces[i];
        clamp(face.a);
        clamp(face.b);
        clamp(face.c);
    }
}
