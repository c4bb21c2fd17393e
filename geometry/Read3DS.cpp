// Read3DS: the triangle meshes of a 3D Studio chunk file into a surface, a part per mesh.
#include <cctype>
#include <string>

#include "geometry/BinaryReader.h"
#include "geometry/MeshHelpers.h"
#include "geometry/ModelReaderSupport.h"
#include "geometry/ModelReaders.h"

namespace {

constexpr uint16_t kMainChunk = 0x4D4D;
constexpr uint16_t kEditorChunk = 0x3D3D;
constexpr uint16_t kObjectChunk = 0x4000;
constexpr uint16_t kMeshChunk = 0x4100;
constexpr uint16_t kVertexListChunk = 0x4110;
constexpr uint16_t kFaceListChunk = 0x4120;
constexpr uint16_t kSmoothingChunk = 0x4150;
constexpr uint16_t kAlternativeFirstChunk = 0xC23D;  // accepted as the first chunk, its content skipped
constexpr size_t kHeaderSize = 6;
constexpr size_t kMaxObjectName = 10;
// Editor chunks may nest in editor chunks; a file that nests deeper than any tool writes is refused
// before the recursion can exhaust the stack.
constexpr int kMaxDepth = 32;
constexpr const wchar_t* kLogLine = L"... Read3DS failed";

struct ChunkHeader {
    uint16_t id = 0;
    uint32_t length = 0;
};

// What one reading keeps between chunks: where the current mesh began, and its object's name.
struct ReadState {
    Surface& surface;
    int vertexBase = 0;
    int faceBase = 0;
    std::string objectName;
    int depth = 0;
};

bool IsReadSubChunk(uint16_t parent, uint16_t child) {
    switch (parent) {
        case kMainChunk:
        case kEditorChunk:
            return child == kEditorChunk || child == kObjectChunk;
        case kObjectChunk:
            return child == kMeshChunk;
        case kMeshChunk:
            return child == kVertexListChunk || child == kFaceListChunk;
        case kFaceListChunk:
            return child == kSmoothingChunk;
        default:
            return false;
    }
}

ChunkHeader DecodeHeader(const uint8_t (&bytes)[kHeaderSize]) {
    BinaryReader in(bytes, kHeaderSize);
    ChunkHeader header;
    in.ReadU16(header.id);
    in.ReadU32(header.length);
    return header;
}

void ReadObjectName(BinaryReader& body, ReadState& state) {
    state.objectName.clear();
    for (;;) {
        uint8_t c = 0;
        Require(body.ReadU8(c));
        if (c == 0) return;
        Require(state.objectName.size() < kMaxObjectName);
        state.objectName.push_back(char(c));
    }
}

void ReadVertexList(BinaryReader& body, Surface& surface) {
    uint16_t count = 0;
    Require(body.ReadU16(count) && body.Fits(count, 12));
    Require(surface.vertices.Reserve(Grown(surface.vertices.Count(), count)));
    for (int i = 0; i < count; ++i) {
        float x = 0, y = 0, z = 0;
        Require(body.ReadF32(x) && body.ReadF32(y) && body.ReadF32(z));
        surface.vertices.Append(SurfaceVertex(Vector3(x, y, z)));
    }
}

// Each face is three corners and a flag word, which is dropped.
void ReadFaceList(BinaryReader& body, ReadState& state) {
    uint16_t count = 0;
    Require(body.ReadU16(count) && body.Fits(count, 8));
    Surface& surface = state.surface;
    Require(surface.faces.Reserve(Grown(surface.faces.Count(), count)));
    for (int i = 0; i < count; ++i) {
        uint16_t a = 0, b = 0, c = 0;
        Require(body.ReadU16(a) && body.ReadU16(b) && body.ReadU16(c) && body.Skip(2));
        int base = state.vertexBase;
        surface.faces.Append(SurfaceFace(a + base, b + base, c + base, 0, 0));
    }
}

// One group per face of the current mesh; the groups become the face keys until the reading ends.
void ReadSmoothingGroups(BinaryReader& body, ReadState& state) {
    Array<SurfaceFace>& faces = state.surface.faces;
    Require(body.Fits(faces.Count() - state.faceBase, 4));
    for (int i = state.faceBase; i < faces.Count(); ++i) {
        uint32_t group = 0;
        Require(body.ReadU32(group));
        faces[i].key = int32_t(group);
    }
}

void ReadOwnData(uint16_t id, BinaryReader& body, ReadState& state) {
    switch (id) {
        case kObjectChunk:
            return ReadObjectName(body, state);
        case kVertexListChunk:
            return ReadVertexList(body, state.surface);
        case kFaceListChunk:
            return ReadFaceList(body, state);
        case kSmoothingChunk:
            return ReadSmoothingGroups(body, state);
        default:
            return;
    }
}

std::wstring PartName(const std::string& objectName) {
    if (objectName.empty()) return L"default";
    std::string lower = objectName;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("front l") != lower.npos) lower = "front light";
    if (lower.find("back l") != lower.npos) lower = "back light";
    return AnsiName(lower);
}

// A mesh ends with its own part over what the surface gained since it began, split copies included.
// Its face indices are clamped to its own vertices first, so that a bad index reaches neither another
// mesh nor past the vertices.
void FinishMesh(ReadState& state) {
    Surface& surface = state.surface;
    ClampFacesToObject(surface, state.faceBase, state.vertexBase,
                       surface.vertices.Count() - state.vertexBase);
    surface.SplitVertices(state.faceBase);
    int vertexCount = surface.vertices.Count() - state.vertexBase;
    int faceCount = surface.faces.Count() - state.faceBase;
    Require(surface.parts.Append(
        ReaderPart(state.vertexBase, state.faceBase, vertexCount, faceCount, PartName(state.objectName))));
    state.vertexBase = surface.vertices.Count();
    state.faceBase = surface.faces.Count();
}

// The next chunk header, the position left where it was.
bool Peek3DSChunk(BinaryReader& in, uint8_t (&header)[6]) {
    size_t start = in.Position();
    if (!in.ReadBytes(header, kHeaderSize)) return false;
    in.Seek(start);
    return true;
}

// A length below the header's own 6 bytes or past the enclosing chunk is refused: it would move
// backwards or into the bytes of another chunk.
bool Skip3DSChunk(BinaryReader& in) {
    ChunkHeader header;
    if (!in.ReadU16(header.id) || !in.ReadU32(header.length)) return false;
    return header.length >= kHeaderSize && in.Skip(header.length - kHeaderSize);
}

bool Read3DSChunk(BinaryReader& in, ReadState& state);

void ReadSubChunks(uint16_t id, BinaryReader& body, ReadState& state) {
    while (!body.AtEnd()) {
        uint8_t bytes[kHeaderSize];
        Require(Peek3DSChunk(body, bytes));
        ChunkHeader sub = DecodeHeader(bytes);
        Require(IsReadSubChunk(id, sub.id) ? Read3DSChunk(body, state) : Skip3DSChunk(body));
    }
}

// The chunk at the reader's position with its sub-chunks; every read is bounded by the chunk, and the
// reader ends up at the chunk's end whatever its own data held.
bool Read3DSChunk(BinaryReader& in, ReadState& state) {
    ChunkHeader header;
    BinaryReader body;
    if (!in.ReadU16(header.id) || !in.ReadU32(header.length)) return false;
    if (header.length < kHeaderSize || !in.TakeRange(header.length - kHeaderSize, body)) return false;
    if (state.depth >= kMaxDepth) return false;
    ++state.depth;
    ReadOwnData(header.id, body, state);
    ReadSubChunks(header.id, body, state);
    if (header.id == kMeshChunk) FinishMesh(state);
    --state.depth;
    return true;
}

bool IsAcceptedFirstChunk(uint16_t id) {
    return id == kMainChunk || id == kEditorChunk || id == kAlternativeFirstChunk;
}

}  // namespace

bool Read3DSFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface) {
    BinaryReader in(data, size);
    uint16_t firstId = 0;
    if (!in.ReadU16(firstId) || !IsAcceptedFirstChunk(firstId)) {
        Log(kLogLine);
        surface.Release();
        return false;
    }
    return ReadIntoNewMesh(surface, kLogLine, [&](Surface& s) {
        BinaryReader file(data, size);
        ReadState state{s, 0, 0, {}, 0};
        Require(Read3DSChunk(file, state));
        ClampMeshIndices(s);
        s.SetFaceKeys(0);
    });
}

bool Read3DS(const wchar_t* fileName, RefPtr<Surface>& surface) {
    return ReadModelFile(fileName, surface, kLogLine, Read3DSFromMemory);
}
