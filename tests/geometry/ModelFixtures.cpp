// ModelFixtures: byte-level builders of tqn, 3DS, zrm, zrs and ASE files.
#include "ModelFixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixtures {

namespace {

// Builds complete model files in memory as strings, so reader tests can state exactly which bytes
// or text they feed in. The binary formats go through Bytes, whose chained calls append to one
// string in file order; nested records are built from the inside out, because an enclosing length
// or count has to be known before its body is appended. ASE text is streamed instead, with a
// caller-chosen line end. Counts are taken from the container sizes, and nothing checks that
// indices or parallel arrays agree, so a test can also describe inconsistent models. Small helpers
// at the end put such strings into temporary files and read them back.
template <class T>
void AppendRaw(std::string& out, T v) {
    char bytes[sizeof(T)];
    // The bytes are copied in the host's order, which equals the files' little-endian order on a
    // little-endian machine.
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}

}  // namespace

Bytes& Bytes::U8(uint8_t v) {
    // The comma operator appends first and then yields the object itself, which is what lets calls
    // be chained in file order.
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::U16(uint16_t v) {
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::U32(uint32_t v) {
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::I32(int32_t v) {
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::F32(float v) {
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::F64(double v) {
    return AppendRaw(data, v), *this;
}
Bytes& Bytes::Raw(std::string_view bytes) {
    // The view carries its length, so zero bytes inside a body are appended like the rest; nested
    // chunks depend on this.
    return data.append(bytes), *this;
}
Bytes& Bytes::Zeros(size_t count) {
    return data.append(count, '\0'), *this;
}

std::string MakeTqn(const std::vector<TqnObject>& objects) {
    Bytes b;
    b.Raw("TQNHEAD1").U16(uint16_t(objects.size()));
    for (const TqnObject& o : objects) {
        // A name of 40 bytes or more fills the field with no terminating zero, while "box" is
        // followed by 37 zeros.
        std::string name = o.name.substr(0, 40);
        b.Raw(name).Zeros(40 - name.size());
        b.U16(uint16_t(o.positions.size())).U16(uint16_t(o.faces.size()));
        for (size_t i = 0; i < o.positions.size(); ++i) {
            b.F32(o.positions[i][0]).F32(o.positions[i][1]).F32(o.positions[i][2]);
            // Positions beyond the end of uvs get zero coordinates. The casts below keep the bit
            // pattern of negative values, so -1 is written as FF FF.
            std::array<int16_t, 2> uv = i < o.uvs.size() ? o.uvs[i] : std::array<int16_t, 2>{0, 0};
            // The six filler bytes complete the record: 12 for the position, 4 for u and v, 6
            // here, 22 in all. They are not zero, so a reader with a wrong stride picks up visible
            // garbage.
            b.U16(uint16_t(uv[0])).U16(uint16_t(uv[1])).Raw("unused");
        }
        for (const auto& f : o.faces) b.U16(f[0]).U16(f[1]).U16(f[2]).Raw("\x01\x02\x03");
    }
    return b.Str();
}

std::string Chunk(uint16_t id, std::string_view body) {
    // The stored length counts the 6 header bytes too: the 4-byte body "keys" gives a length of
    // 10. A reader can add it to the chunk's start to reach the next chunk.
    return Bytes().U16(id).U32(uint32_t(6 + body.size())).Raw(body).Str();
}

std::string ThreeDsObject(const ThreeDsMesh& mesh) {
    Bytes vertices;
    vertices.U16(uint16_t(mesh.positions.size()));
    for (const Float3& p : mesh.positions) vertices.F32(p[0]).F32(p[1]).F32(p[2]);
    Bytes faces;
    faces.U16(uint16_t(mesh.faces.size()));
    for (const auto& f : mesh.faces) faces.U16(f[0]).U16(f[1]).U16(f[2]).U16(7);
    // The smoothing chunk is nested in the face chunk, behind the face records, so its bytes count
    // towards the length of 0x4120. It has no count of its own; a reader has to take one 32-bit
    // value per face.
    if (!mesh.smoothing.empty()) {
        Bytes groups;
        for (uint32_t g : mesh.smoothing) groups.U32(g);
        faces.Raw(Chunk(0x4150, groups.Str()));
    }
    // The extra chunks are inserted unchanged between vertices and faces, so they must be whole
    // chunks with correct lengths, or a reader stepping over them never arrives at the faces.
    std::string meshBody = Chunk(0x4110, vertices.Str()) + mesh.extraMeshChunks + Chunk(0x4120, faces.Str());
    // The terminator is built as a one-character string because appending the literal "\0" would
    // add nothing.
    std::string objectBody = mesh.name + std::string(1, '\0') + Chunk(0x4100, meshBody);
    return Chunk(0x4000, objectBody);
}

std::string Make3ds(const std::vector<ThreeDsMesh>& meshes) {
    std::string editor = Chunk(0x3D3E, Bytes().U32(3).Str());
    for (const ThreeDsMesh& m : meshes) editor += ThreeDsObject(m);
    std::string body = Chunk(0x0002, Bytes().U32(3).Str()) + Chunk(0x3D3D, editor) + Chunk(0xB000, "keys");
    return Chunk(0x4D4D, body);
}

std::string ZrmPartRecord(const ZrmPart& p) {
    Bytes b;
    b.I32(p.id).I32(p.firstVertex).I32(p.firstFace).I32(p.vertexCount).I32(p.faceCount);
    // The two zero bytes bring the head to 24 bytes (five 32-bit values, two flags, padding),
    // which puts the doubles on an 8-byte boundary. With 9 doubles and 200 bytes of name a record
    // takes 296 bytes.
    b.U8(p.oncePerFrame).U8(p.skip).Zeros(2);
    for (double c : p.colorA) b.F64(c);
    for (double c : p.colorB) b.F64(c);
    b.F64(p.value);
    size_t units = p.name.size() < 100 ? p.name.size() : 100;
    for (size_t i = 0; i < units; ++i) b.U16(uint16_t(p.name[i]));
    // Units are two bytes wide, so the padding is doubled: a 5-unit name is followed by 190 zero
    // bytes.
    b.Zeros(2 * (100 - units));
    return b.Str();
}

std::string ZrmBody(const ZrmModel& m) {
    Bytes b;
    // Each array is preceded by its count even when it is empty, so an empty model is still five
    // zero counts, 20 bytes.
    b.I32(int32_t(m.positions.size()));
    for (const Double3& p : m.positions) b.F64(p[0]).F64(p[1]).F64(p[2]);
    b.I32(int32_t(m.faces.size()));
    for (const Index3& f : m.faces) b.I32(f[0]).I32(f[1]).I32(f[2]);
    b.I32(int32_t(m.uvs.size()));
    for (const auto& uv : m.uvs) b.F64(uv[0]).F64(uv[1]);
    b.I32(int32_t(m.uvFaces.size()));
    for (const Index3& f : m.uvFaces) b.I32(f[0]).I32(f[1]).I32(f[2]);
    b.I32(int32_t(m.parts.size()));
    for (const ZrmPart& p : m.parts) b.Raw(ZrmPartRecord(p));
    return b.Str();
}

std::string MakeZrm(const ZrmModel& model) {
    return "#zrm-kolt-2005#" + ZrmBody(model);
}

std::string MakeZrs(const ZrmModel& model, const std::vector<ZrsSkin>& skin,
                    const std::vector<int32_t>& boneIds) {
    Bytes b;
    b.Raw("#zrs-kolt-2005#").Raw(ZrmBody(model)).I32(int32_t(skin.size()));
    for (const ZrsSkin& s : skin) {
        for (double v : s.rest) b.F64(v);
        for (double w : s.weights) b.F64(w);
        for (uint8_t bone : s.bones) b.U8(bone);
        // Four filler bytes round the skin record up to 56: 24 for the rest position, 24 for the
        // weights, 4 for the bones, 4 here.
        b.Raw("pad!");
    }
    b.I32(int32_t(boneIds.size()));
    for (int32_t id : boneIds) b.I32(id);
    return b.Str();
}

namespace {

void WriteVertexList(std::ostringstream& s, const AseObject& o, std::string_view nl) {
    s << "\t\t*MESH_VERTEX_LIST {" << nl;
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        const Float3& v = o.vertices[i];
        // Numbers go out with the stream's default six significant digits, so 1.2345678 becomes
        // 1.23457; comparisons after reading need a tolerance unless the value is short.
        s << "\t\t\t*MESH_VERTEX    " << i << "\t" << v[0] << "\t" << v[1] << "\t" << v[2];
        // Weights and bones are checked separately for each vertex, so shorter arrays give a list
        // in which just the first lines carry them.
        if (i < o.weights.size())
            s << "\tW: " << o.weights[i][0] << " " << o.weights[i][1] << " " << o.weights[i][2];
        if (i < o.bones.size())
            s << "\tBONE: " << o.bones[i][0] << " " << o.bones[i][1] << " " << o.bones[i][2] << " "
              << o.bones[i][3];
        s << nl;
    }
    s << "\t\t}" << nl;
}

void WriteFaceList(std::ostringstream& s, const AseObject& o, std::string_view nl) {
    s << "\t\t*MESH_FACE_LIST {" << nl;
    for (size_t i = 0; i < o.faces.size(); ++i) {
        const Index3& f = o.faces[i];
        s << "\t\t\t*MESH_FACE    " << i << ":    A:    " << f[0] << " B:    " << f[1] << " C:    " << f[2]
          << " AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING " << (i < o.smoothing.size() ? o.smoothing[i] : 0)
          << " \t*MESH_MTLID 1" << nl;
    }
    s << "\t\t}" << nl;
}

void WriteTextureBlock(std::ostringstream& s, const AseObject& o, std::string_view nl) {
    // Without texture vertices the texture faces are left out as well, even if tfaces is filled.
    if (o.tverts.empty()) return;
    s << "\t\t*MESH_NUMTVERTEX " << o.tverts.size() << nl << "\t\t*MESH_TVERTLIST {" << nl;
    for (size_t i = 0; i < o.tverts.size(); ++i)
        s << "\t\t\t*MESH_TVERT " << i << "\t" << o.tverts[i][0] << "\t" << o.tverts[i][1] << "\t0.0000"
          << nl;
    s << "\t\t}" << nl << "\t\t*MESH_NUMTVFACES " << o.tfaces.size() << nl << "\t\t*MESH_TFACELIST {" << nl;
    for (size_t i = 0; i < o.tfaces.size(); ++i)
        s << "\t\t\t*MESH_TFACE " << i << "\t" << o.tfaces[i][0] << "\t" << o.tfaces[i][1] << "\t"
          << o.tfaces[i][2] << nl;
    s << "\t\t}" << nl;
}

void WriteSkinBlocks(std::ostringstream& s, const AseObject& o, std::string_view nl) {
    s << "\t\t*MESH_BONEMAP_LIST {" << nl;
    for (int id : o.boneIds) s << "\t\t\t*MESH_BONEMAP " << id << nl;
    s << "\t\t}" << nl;
    if (o.elements.empty()) return;
    s << "\t\t*MESH_ELEMENT_LIST {" << nl;
    for (const AseObject::Element& e : o.elements)
        s << "\t\t\t*MESH_ELEMENT \"" << e.name << "\" " << e.firstVertex << " " << e.vertexCount << " "
          << e.firstFace << " " << e.faceCount << nl;
    s << "\t\t}" << nl;
}

}  // namespace

std::string MakeAse(const std::vector<AseObject>& objects, std::string_view nl) {
    std::ostringstream s;
    s << "*3DSMAX_ASCIIEXPORT\t200" << nl << "*COMMENT \"made by the reader tests\"" << nl;
    s << "*SCENE {" << nl << "\t*SCENE_FIRSTFRAME 0" << nl << "}" << nl;
    for (const AseObject& o : objects) {
        // The bone ids alone decide on the bone counts and skin blocks; the weights and bones on
        // the vertex lines depend on their own arrays.
        bool skinned = !o.boneIds.empty();
        s << "*GEOMOBJECT {" << nl;
        if (!o.name.empty()) s << "\t*NODE_NAME \"" << o.name << "\"" << nl;
        s << "\t*NODE_TM {" << nl << "\t\t*TM_ROW0 1.0000\t0.0000\t0.0000" << nl << "\t}" << nl;
        s << "\t*MESH {" << nl << "\t\t*TIMEVALUE 0" << nl;
        // The face count is written even when faceList is false, which gives an object that
        // announces faces but has no list of them.
        s << "\t\t*MESH_NUMVERTEX " << o.vertices.size() << nl << "\t\t*MESH_NUMFACES " << o.faces.size()
          << nl;
        if (skinned) {
            s << "\t\t*MESH_NUMBONES " << o.boneIds.size() << nl;
            if (!o.elements.empty()) s << "\t\t*MESH_NUMELEMENTS " << o.elements.size() << nl;
        }
        WriteVertexList(s, o, nl);
        if (o.faceList) WriteFaceList(s, o, nl);
        WriteTextureBlock(s, o, nl);
        if (skinned) WriteSkinBlocks(s, o, nl);
        s << "\t\t*MESH_NUMCVERTEX 0" << nl << "\t}" << nl << "\t*PROP_MOTIONBLUR 0" << nl << "}" << nl;
    }
    return s.str();
}

std::vector<Float3> CubeCorners() {
    // Corners 0 to 3 go round the bottom, and corner i + 4 lies directly above corner i.
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

std::vector<Index3> CubeTriangles() {
    // Two consecutive triangles form one side. The order of the corners gives the outward normal:
    // for {0, 2, 1}, (1,1,0) x (1,0,0) = (0,0,-1), which points down from the bottom.
    return {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
}

std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    // The process id keeps test programs running side by side apart; within one process the name
    // has to be unique. The file is neither created nor removed here.
    return base + "/nx_readers_" + std::to_string(getpid()) + "_" + name;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out) throw std::runtime_error("cannot write the test file " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string here, not an exception.
    s << in.rdbuf();
    return s.str();
}

std::wstring Wide(const std::string& narrow) {
    // Each byte becomes one wide character without any decoding, so this suits ASCII text.
    return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace fixtures
