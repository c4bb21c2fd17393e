// ReadTQN: the tqn vehicle model (binary, centimetres) into a surface in metres.
#include <cctype>
#include <string>
#include <string_view>

#include "geometry/BinaryReader.h"
#include "geometry/MeshHelpers.h"
#include "geometry/ModelReaderSupport.h"
#include "geometry/ModelReaders.h"

namespace {

// Walks a binary model object by object and appends the kept ones to one surface as vertices,
// texture coordinates, faces, texture faces and one part each. ReadTQN hands the file's bytes to
// ReadTQNFromMemory, whose ReadModel skips the header and calls ReadObject for each object in file
// order. The reader's position and the running Bases are shared by reference, so an unwanted
// object must still be read to its end. Within an object, faces are clamped before they are copied
// as texture faces.
constexpr size_t kHeaderSize = 8;
constexpr size_t kNameSize = 40;
constexpr size_t kVertexRecordSize = 22;
constexpr size_t kFaceRecordSize = 9;
constexpr const wchar_t* kLogLine = L"... ReadTQN failed";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter because tolower is undefined for the negative values a
    // plain char can hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Matches a case-sensitive fragment anywhere in the name, unlike PartName, which compares the
// whole name and ignores case.
bool IsDropped(std::string_view name) {
    return name.find("Wheel") != name.npos || name.find("Carcass") != name.npos ||
           name.find("Refglass") != name.npos;
}

const wchar_t* PartName(std::string_view objectName) {
    static const struct {
        const char* object;
        const wchar_t* part;
    } kNames[] = {{"glass", L"glass"},   {"f lights", L"front light"}, {"b lights", L"back light"},
                  {"r index", L"index"}, {"l index", L"index"},        {"bogie", L"bogie"},
                  {"bumper", L"bumper"}};
    // "F Lights" gives "front light", while "glass 2" equals no entry and falls through to "cab".
    for (const auto& entry : kNames)
        if (EqualsIgnoringCase(objectName, entry.object)) return entry.part;
    return L"cab";
}

// The name field holds 40 bytes, zero-padded; a name that fills them all has no terminator.
std::string ReadName(BinaryReader& in) {
    char bytes[kNameSize];
    Require(in.ReadBytes(bytes, kNameSize));
    size_t length = 0;
    while (length < kNameSize && bytes[length] != '\0') ++length;
    return std::string(bytes, length);
}

struct Bases {
    int vertex = 0;
    int face = 0;
};

void ReadVertices(BinaryReader& in, Surface& surface, int count, bool kept) {
    if (kept)
        Require(surface.vertices.Reserve(Grown(surface.vertices.Count(), count)) &&
                surface.uvs.Reserve(Grown(surface.uvs.Count(), count)));
    for (int i = 0; i < count; ++i) {
        float x = 0, y = 0, z = 0;
        uint16_t u = 0, v = 0;
        // 3 * 4 + 2 * 2 + 6 = 22 bytes, which must stay equal to kVertexRecordSize.
        Require(in.ReadF32(x) && in.ReadF32(y) && in.ReadF32(z) && in.ReadU16(u) && in.ReadU16(v) &&
                in.Skip(6));
        if (!kept) continue;
        surface.vertices.Append(SurfaceVertex(Vector3(x / 100.0, y / 100.0, z / 100.0)));
        // The coordinates are signed with 8 fraction bits: 384 gives 1.5, and 0xFF80 becomes -128
        // and gives -0.5.
        surface.uvs.Append(Vector2(int16_t(u) / 256.0, int16_t(v) / 256.0));
    }
}

// The file's triangles turn the other way: the second and third corner are exchanged.
void ReadFaces(BinaryReader& in, Surface& surface, int count, bool kept, int vertexBase) {
    if (kept)
        Require(surface.faces.Reserve(Grown(surface.faces.Count(), count)) &&
                surface.uvFaces.Reserve(Grown(surface.uvFaces.Count(), count)));
    for (int i = 0; i < count; ++i) {
        uint16_t i0 = 0, i1 = 0, i2 = 0;
        Require(in.ReadU16(i0) && in.ReadU16(i1) && in.ReadU16(i2) && in.Skip(3));
        if (!kept) continue;
        // File indices count from the object's own first vertex. With vertexBase 100, corners 0,
        // 1, 2 become 100, 102, 101.
        surface.faces.Append(SurfaceFace(i0 + vertexBase, i2 + vertexBase, i1 + vertexBase, 0, 0));
    }
}

// One texture face per face, with the face's own (clamped) indices: there is one texture coordinate
// per vertex.
void AppendTextureFaces(Surface& surface, int firstFace) {
    for (int i = firstFace; i < surface.faces.Count(); ++i) {
        const SurfaceFace& f = surface.faces[i];
        surface.uvFaces.Append(SurfaceUVFace(f.a, f.b, f.c));
    }
}

void ReadObject(BinaryReader& in, Surface& surface, Bases& bases) {
    std::string name = ReadName(in);
    uint16_t vertexCount = 0, faceCount = 0;
    Require(in.ReadU16(vertexCount) && in.ReadU16(faceCount));
    // Checks both lists before anything is reserved: 100 vertices and 50 faces need 2200 + 450 =
    // 2650 bytes.
    Require(in.Fits(int64_t(vertexCount) * kVertexRecordSize + int64_t(faceCount) * kFaceRecordSize, 1));
    bool kept = !IsDropped(name);
    ReadVertices(in, surface, vertexCount, kept);
    ReadFaces(in, surface, faceCount, kept, bases.vertex);
    if (!kept) return;
    ClampFacesToObject(surface, bases.face, bases.vertex, vertexCount);
    AppendTextureFaces(surface, bases.face);
    Require(
        surface.parts.Append(ReaderPart(bases.vertex, bases.face, vertexCount, faceCount, PartName(name))));
    // Only kept objects move the bases, so these stay equal to the surface's vertex and face
    // counts.
    bases.vertex += vertexCount;
    bases.face += faceCount;
}

void ReadModel(BinaryReader in, Surface& surface) {
    uint16_t objectCount = 0;
    Require(in.Skip(kHeaderSize) && in.ReadU16(objectCount));
    Bases bases;
    // All objects advance the same reader, so one misread record would shift everything behind it.
    for (int i = 0; i < objectCount; ++i) ReadObject(in, surface, bases);
    ClampMeshIndices(surface);
}

}  // namespace

bool ReadTQNFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface) {
    return ReadIntoNewMesh(surface, kLogLine, [&](Surface& s) { ReadModel(BinaryReader(data, size), s); });
}

bool ReadTQN(const wchar_t* fileName, RefPtr<Surface>& surface) {
    return ReadModelFile(fileName, surface, kLogLine, ReadTQNFromMemory);
}
