// ModelFixtures: model files built byte by byte from the formats' layouts, for the reader tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixtures {

// Little-endian bytes appended in file order.
class Bytes {
public:
    Bytes& U8(uint8_t v);
    Bytes& U16(uint16_t v);
    Bytes& U32(uint32_t v);
    Bytes& I32(int32_t v);
    Bytes& F32(float v);
    Bytes& F64(double v);
    Bytes& Raw(std::string_view bytes);
    Bytes& Zeros(size_t count);
    const std::string& Str() const { return data; }

private:
    std::string data;
};

using Float3 = std::array<float, 3>;
using Double3 = std::array<double, 3>;
using Index3 = std::array<int, 3>;

// tqn: an 8-byte header, a 16-bit object count, then per object a 40-byte name, 16-bit counts,
// 22-byte vertex records (x, y, z in cm, u, v in 1/256) and 9-byte face records.
struct TqnObject {
    std::string name;  // written into the 40 bytes, cut or zero-padded
    std::vector<Float3> positions;
    std::vector<std::array<int16_t, 2>> uvs;  // one per position, or empty for zeros
    std::vector<std::array<uint16_t, 3>> faces;
};
std::string MakeTqn(const std::vector<TqnObject>& objects);

// 3DS: chunks of id (16 bits), length (32 bits, header included) and body.
std::string Chunk(uint16_t id, std::string_view body);
struct ThreeDsMesh {
    std::string name;  // the object name, written with its terminating zero
    std::vector<Float3> positions;
    std::vector<std::array<uint16_t, 3>> faces;
    std::vector<uint32_t> smoothing;  // empty: no smoothing-group chunk
    std::string extraMeshChunks;      // further sub-chunks of the mesh (materials, mapping), skipped
};
std::string ThreeDsObject(const ThreeDsMesh& mesh);
// A main chunk holding a version chunk and an editor chunk with the objects, then a keyframe chunk.
std::string Make3ds(const std::vector<ThreeDsMesh>& meshes);

// zrm and zrs: the little-endian dump of a surface.
struct ZrmPart {
    int32_t id = -1, firstVertex = 0, firstFace = 0, vertexCount = 0, faceCount = 0;
    uint8_t oncePerFrame = 1, skip = 0;
    std::array<double, 4> colorA{1, 1, 1, 1}, colorB{1, 1, 1, 1};
    double value = -1.7e308;
    std::u16string name;  // written into 100 units, zero-padded; cut at 100 units without terminator
};
struct ZrmModel {
    std::vector<Double3> positions;
    std::vector<Index3> faces;
    std::vector<std::array<double, 2>> uvs;
    std::vector<Index3> uvFaces;
    std::vector<ZrmPart> parts;
};
struct ZrsSkin {
    Double3 rest{};
    Double3 weights{};
    std::array<uint8_t, 4> bones{};
};
std::string ZrmBody(const ZrmModel& model);
std::string MakeZrm(const ZrmModel& model);
std::string MakeZrs(const ZrmModel& model, const std::vector<ZrsSkin>& skin,
                    const std::vector<int32_t>& boneIds);
std::string ZrmPartRecord(const ZrmPart& part);

// ASE: the text a modelling tool exports, with the keywords the readers look for.
struct AseObject {
    std::string name;  // empty: no *NODE_NAME
    std::vector<Float3> vertices;
    std::vector<Index3> faces;
    std::vector<int> smoothing;  // one per face, or empty for 0
    std::vector<std::array<float, 2>> tverts;
    std::vector<Index3> tfaces;
    bool faceList = true;  // false: the object has no *MESH_FACE_LIST
    // Skinned dialect (written when boneIds is not empty).
    std::vector<Float3> weights;            // one per vertex
    std::vector<std::array<int, 4>> bones;  // one per vertex
    std::vector<int> boneIds;
    struct Element {
        std::string name;
        int firstVertex, vertexCount, firstFace, faceCount;
    };
    std::vector<Element> elements;
};
std::string MakeAse(const std::vector<AseObject>& objects, std::string_view lineEnd = "\n");

// A unit cube with 8 corners and 12 outward triangles.
std::vector<Float3> CubeCorners();
std::vector<Index3> CubeTriangles();

// Files for the tests that read through file names.
std::string TempPath(const std::string& name);
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
std::wstring Wide(const std::string& narrow);

}  // namespace fixtures
