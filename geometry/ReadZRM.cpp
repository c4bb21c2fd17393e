// ReadZRM: the library's own model files: zrm (a surface) and zrs (a skinned mesh) read, zrm written,
// and the conversion of other model files into zrm.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "geometry/BinaryReader.h"
#include "geometry/MeshHelpers.h"
#include "geometry/ModelReaderSupport.h"
#include "geometry/ModelReaders.h"
#include "geometry/SkinnedMesh.h"
#include "platform/CodePages.h"
#include "platform/Files.h"

namespace {

// Translates between a surface in memory and a packed byte image: a magic, then lists that each
// start with a 32-bit count. Reading checks the magic, runs ReadBody through one advancing
// BinaryReader, adds skin and bones for the skinned format, and only then repairs indices. Writing
// builds the image completely with EncodeZrm before WriteWholeFile opens the target. The read and
// write functions must keep the same field order, because nothing in the data names a field.
// ConvertToZRM chains one of the model readers to WriteZRM.
constexpr std::string_view kZrmMagic = "#zrm-kolt-2005#";
constexpr std::string_view kZrsMagic = "#zrs-kolt-2005#";
// The record sizes are what ReadCount checks the rest of the file against, so they must equal the
// bytes the matching read functions consume.
constexpr size_t kVertexRecordSize = 24;
constexpr size_t kFaceRecordSize = 12;
constexpr size_t kUVRecordSize = 16;
// Five ints and four flag bytes (24), two colours (64), one double (8) and the name (200) make
// 296.
constexpr size_t kPartRecordSize = 296;
// Six doubles (48), four bone bytes and four skipped bytes make 56.
constexpr size_t kSkinRecordSize = 56;
constexpr size_t kBoneIdSize = 4;
constexpr int kNameUnits = 100;
constexpr const wchar_t* kZrmLogLine = L"... ReadZRM failed";
constexpr const wchar_t* kZrsLogLine = L"... ReadZRS failed";
constexpr const wchar_t* kWriteLogLine = L"... WriteZRM failed";
constexpr const wchar_t* kConvertLogLine = L"... helpers_ConvertToZRM failed";

// Empty is kept apart from Other because the readers treat them differently: Other returns false
// before ReadIntoNewMesh is called, while Empty fails the Require inside it.
enum class Magic { Empty, Other, Match };

Magic CheckMagic(const uint8_t* data, size_t size, std::string_view magic) {
    if (size == 0) return Magic::Empty;
    // The size test comes first so that memcmp cannot read past a short buffer; 10 bytes are Other
    // even if they agree with the magic so far.
    if (size < magic.size() || std::memcmp(data, magic.data(), magic.size()) != 0) return Magic::Other;
    return Magic::Match;
}

// A count followed by its records: a negative count stands for none, and a count whose records the
// rest of the file cannot hold is a bad file, refused before anything is allocated.
int ReadCount(BinaryReader& in, size_t recordSize) {
    int32_t count = 0;
    Require(in.ReadI32(count));
    // A count of -1 returns 0 without reaching Fits, and the caller then reads no records.
    if (count < 0) return 0;
    Require(in.Fits(count, recordSize));
    return count;
}

double ReadDouble(BinaryReader& in) {
    double v = 0;
    Require(in.ReadF64(v));
    return v;
}

int32_t ReadInt(BinaryReader& in) {
    int32_t v = 0;
    Require(in.ReadI32(v));
    return v;
}

Vector4 ReadColor(BinaryReader& in) {
    // Separate declarators are evaluated from left to right. Calls placed directly in the
    // constructor's arguments would have no fixed order and could mix up the components.
    double r = ReadDouble(in), g = ReadDouble(in), b = ReadDouble(in), a = ReadDouble(in);
    return Vector4(r, g, b, a);
}

// The name holds 100 UTF-16 units; the last one is taken as the terminator whatever the file holds, so
// a name without one ends after 99 units.
std::wstring ReadName(BinaryReader& in) {
    uint8_t units[2 * kNameUnits];
    Require(in.ReadBytes(units, sizeof units));
    size_t length = 0;
    while (length < kNameUnits - 1 && (units[2 * length] | units[2 * length + 1]) != 0) ++length;
    return plat::DecodeUtf16LE(units, length);
}

// Mirrors WritePart field by field; the two skipped bytes are the zeros that follow the flags
// there.
SurfacePart ReadPart(BinaryReader& in) {
    SurfacePart part;
    part.id = ReadInt(in);
    part.firstVertex = ReadInt(in);
    part.firstFace = ReadInt(in);
    part.vertexCount = ReadInt(in);
    part.faceCount = ReadInt(in);
    Require(in.ReadU8(part.oncePerFrame) && in.ReadU8(part.skip) && in.Skip(2));
    part.colorA = ReadColor(in);
    part.colorB = ReadColor(in);
    part.value = ReadDouble(in);
    part.SetName(ReadName(in).c_str());
    return part;
}

void ReadVertices(BinaryReader& in, Surface& surface) {
    int count = ReadCount(in, kVertexRecordSize);
    Require(surface.vertices.Reserve(count));
    for (int i = 0; i < count; ++i) {
        double x = ReadDouble(in), y = ReadDouble(in), z = ReadDouble(in);
        surface.vertices.Append(SurfaceVertex(Vector3(x, y, z)));
    }
}

void ReadFaces(BinaryReader& in, Surface& surface) {
    int count = ReadCount(in, kFaceRecordSize);
    Require(surface.faces.Reserve(count));
    for (int i = 0; i < count; ++i) {
        int32_t a = ReadInt(in), b = ReadInt(in), c = ReadInt(in);
        surface.faces.Append(SurfaceFace(a, b, c, 0, 0));
    }
}

void ReadTextureCoordinates(BinaryReader& in, Surface& surface) {
    int count = ReadCount(in, kUVRecordSize);
    Require(surface.uvs.Reserve(count));
    for (int i = 0; i < count; ++i) {
        double u = ReadDouble(in), v = ReadDouble(in);
        surface.uvs.Append(Vector2(u, v));
    }
}

void ReadTextureFaces(BinaryReader& in, Surface& surface) {
    int count = ReadCount(in, kFaceRecordSize);
    Require(surface.uvFaces.Reserve(count));
    for (int i = 0; i < count; ++i) {
        int32_t a = ReadInt(in), b = ReadInt(in), c = ReadInt(in);
        surface.uvFaces.Append(SurfaceUVFace(a, b, c));
    }
}

// The end of a part's faces, kept in the int range for a first face and count read from a file.
int FaceEnd(const SurfacePart& part) {
    // The sum is formed in 64 bits because both values come from the file: a first face of
    // 2147483647 and a count of 10 would overflow an int, and give INT_MAX here.
    int64_t end = int64_t(part.firstFace) + part.faceCount;
    return end > INT_MAX ? INT_MAX : (end < INT_MIN ? INT_MIN : int(end));
}

// Needs the vertices and faces to be in place: names mark faces already read, and the default part
// takes its counts from both lists.
void ReadParts(BinaryReader& in, Surface& surface, bool markNoContact) {
    int count = ReadCount(in, kPartRecordSize);
    // Room for at least one part, since a file without parts still gets the default one appended
    // below.
    Require(surface.parts.Reserve(count > 0 ? count : 1));
    for (int i = 0; i < count; ++i) {
        SurfacePart part = ReadPart(in);
        if (markNoContact && part.name[0] != 0)
            MarkNoContactFaces(surface.faces, part.firstFace, FaceEnd(part), part.name);
        surface.parts.Append(part);
    }
    // Also reached for a negative count, which ReadCount turned into 0. The single part then spans
    // the whole surface.
    if (count == 0)
        surface.parts.Append(ReaderPart(0, 0, surface.vertices.Count(), surface.faces.Count(), L"default"));
}

// The body shared by both formats: vertices, faces, texture coordinates, texture faces and parts.
void ReadBody(BinaryReader& in, Surface& surface, bool markNoContact) {
    // The order of these calls is the order of the lists in the file.
    ReadVertices(in, surface);
    ReadFaces(in, surface);
    ReadTextureCoordinates(in, surface);
    ReadTextureFaces(in, surface);
    ReadParts(in, surface, markNoContact);
}

// The skin has its own count, separate from the vertex count. Each record holds a position, three
// weights and four one-byte bone indices.
void ReadSkin(BinaryReader& in, SkinnedMesh& mesh) {
    int count = ReadCount(in, kSkinRecordSize);
    Require(mesh.skin.Reserve(count));
    for (int i = 0; i < count; ++i) {
        double x = ReadDouble(in), y = ReadDouble(in), z = ReadDouble(in);
        double w1 = ReadDouble(in), w2 = ReadDouble(in), w3 = ReadDouble(in);
        SkinVertex record{Vector3(x, y, z), w1, w2, w3};
        Require(in.ReadBytes(record.bones, 4) && in.Skip(4));
        mesh.skin.Append(record);
    }
}

void ReadBones(BinaryReader& in, SkinnedMesh& mesh) {
    int count = ReadCount(in, kBoneIdSize);
    // The file stores only the bone ids; the matrices are sized to match them and get no values
    // from the file.
    Require(mesh.boneMatrices.SetSize(count) && mesh.boneIds.SetSize(count));
    for (int i = 0; i < count; ++i) mesh.boneIds[i] = ReadInt(in);
}

// The byte image of a zrm file, in the order of the format.
class ZrmImage {
public:
    // Values are appended as they lie in memory, without padding or alignment, so a count may
    // start at an odd offset, such as 15 right after the magic.
    void Bytes(const void* bytes, size_t count) { data.append(static_cast<const char*>(bytes), count); }
    void Int(int32_t v) { Bytes(&v, sizeof v); }
    void Double(double v) { Bytes(&v, sizeof v); }
    void Color(const Vector4& c) { Double(c.x), Double(c.y), Double(c.z), Double(c.w); }
    const std::string& Str() const { return data; }

private:
    std::string data;
};

// 99 UTF-16 units at most, never ending in the first half of a surrogate pair, and zeros behind them.
void WriteName(ZrmImage& image, const wchar_t* name) {
    std::string units = plat::EncodeUtf16LE(name);
    // Sizes here are in bytes, two per unit: a name of 120 units has 240 bytes and is cut to 198.
    size_t keep = units.size() < 2 * (kNameUnits - 1) ? units.size() : 2 * (kNameUnits - 1);
    if (keep >= 2) {
        // Joins the last kept unit from its low and high byte. If it is the first half of a
        // surrogate pair, its second half was cut off or is absent, so it goes too and 198 becomes
        // 196.
        unsigned last = uint8_t(units[keep - 2]) | unsigned(uint8_t(units[keep - 1])) << 8;
        if (last >= 0xD800 && last <= 0xDBFF) keep -= 2;
    }
    units.resize(2 * kNameUnits, '\0');
    // The resize pads a short name but leaves the tail of a long one standing up to byte 200.
    // Clearing from keep onwards removes that tail and guarantees the terminator.
    std::memset(units.data() + keep, 0, units.size() - keep);
    image.Bytes(units.data(), units.size());
}

void WritePart(ZrmImage& image, const SurfacePart& part) {
    image.Int(part.id);
    image.Int(part.firstVertex);
    image.Int(part.firstFace);
    image.Int(part.vertexCount);
    image.Int(part.faceCount);
    const uint8_t flags[4] = {part.oncePerFrame, part.skip, 0, 0};
    image.Bytes(flags, sizeof flags);
    image.Color(part.colorA);
    image.Color(part.colorB);
    image.Double(part.value);
    WriteName(image, part.name);
}

// Follows the order of ReadBody and writes a count even for an empty list, so an empty surface
// takes 15 + 5 * 4 = 35 bytes. Of a vertex only the position is stored and of a face only its
// three corners; ReadFaces fills the other two face values with 0.
std::string EncodeZrm(const Surface& s) {
    ZrmImage image;
    image.Bytes(kZrmMagic.data(), kZrmMagic.size());
    image.Int(s.vertices.Count());
    for (const SurfaceVertex& v : s.vertices)
        image.Double(v.position.x), image.Double(v.position.y), image.Double(v.position.z);
    image.Int(s.faces.Count());
    for (const SurfaceFace& f : s.faces) image.Int(f.a), image.Int(f.b), image.Int(f.c);
    image.Int(s.uvs.Count());
    for (const Vector2& uv : s.uvs) image.Double(uv.x), image.Double(uv.y);
    image.Int(s.uvFaces.Count());
    for (const SurfaceUVFace& f : s.uvFaces) image.Int(f.a), image.Int(f.b), image.Int(f.c);
    image.Int(s.parts.Count());
    for (const SurfacePart& p : s.parts) WritePart(image, p);
    return image.Str();
}

bool WriteWholeFile(const wchar_t* fileName, const std::string& bytes) {
    FILE* file = plat::OpenFile(fileName, "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is checked as well because buffered bytes may reach the disk only then. It runs
    // even after a short write, so the file is closed before it is deleted.
    bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    // An incomplete file is not left behind. Opening with "wb" had already emptied any earlier
    // file of that name.
    plat::DeleteFile(fileName);
    Log(kWriteLogLine);
    return false;
}

// Folds only the letters A to Z, so the extension must be passed in lower case. It is found
// anywhere in the name, not just at the end.
bool ContainsLowerCase(const wchar_t* name, std::wstring_view extension) {
    std::wstring lower(name);
    for (wchar_t& c : lower)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return lower.find(extension) != lower.npos;
}

}  // namespace

bool ReadZRMFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface) {
    Magic magic = CheckMagic(data, size, kZrmMagic);
    if (magic == Magic::Other) return false;
    return ReadIntoNewMesh(surface, kZrmLogLine, [&](Surface& s) {
        Require(magic == Magic::Match);
        BinaryReader in(data, size);
        // The result needs no check: a matching magic proves that these bytes are there.
        in.Skip(kZrmMagic.size());
        // Passing true lets part names mark no-contact faces; the skinned reader passes false.
        ReadBody(in, s, true);
        AlignTextureFaces(s);
        ClampMeshIndices(s);
    });
}

bool ReadZRSFromMemory(const uint8_t* data, size_t size, RefPtr<SkinnedMesh>& mesh) {
    Magic magic = CheckMagic(data, size, kZrsMagic);
    if (magic == Magic::Other) return false;
    return ReadIntoNewMesh(mesh, kZrsLogLine, [&](SkinnedMesh& m) {
        Require(magic == Magic::Match);
        BinaryReader in(data, size);
        in.Skip(kZrsMagic.size());
        ReadBody(in, m, false);
        // Skin and bones follow the shared body, in this order. FixBones comes last, when the
        // vertices, skin records and bone ids are all loaded.
        ReadSkin(in, m);
        ReadBones(in, m);
        AlignTextureFaces(m);
        m.FixBones();
    });
}

bool ReadZRM(const wchar_t* fileName, RefPtr<Surface>& surface) {
    return ReadModelFile(fileName, surface, kZrmLogLine, ReadZRMFromMemory);
}

bool ReadZRS(const wchar_t* fileName, RefPtr<SkinnedMesh>& mesh) {
    return ReadModelFile(fileName, mesh, kZrsLogLine, ReadZRSFromMemory);
}

bool WriteZRM(const wchar_t* fileName, const RefPtr<Surface>& surface) {
    if (!fileName || !surface) return false;
    std::string bytes;
    try {
        // Encoding finishes before the target is opened, so an exception here, such as a failed
        // allocation, leaves an existing file untouched.
        bytes = EncodeZrm(*surface);
    } catch (...) {
        Log(kWriteLogLine);
        return false;
    }
    return WriteWholeFile(fileName, bytes);
}

bool ConvertToZRM(const wchar_t* sourceFileName, const wchar_t* targetFileName) {
    if (!sourceFileName || !targetFileName) return false;
    try {
        RefPtr<Surface> surface(new Surface());
        // Stays false when no known extension is found, and then nothing is written.
        bool read = false;
        if (ContainsLowerCase(sourceFileName, L".tqn")) read = ReadTQN(sourceFileName, surface);
        if (ContainsLowerCase(sourceFileName, L".3ds")) read = Read3DS(sourceFileName, surface);
        // The type of the pointer selects the ReadASE overload for a plain surface. The tests are
        // not exclusive: for a name with two of the extensions, the last read decides the result.
        if (ContainsLowerCase(sourceFileName, L".ase")) read = ReadASE(sourceFileName, surface);
        // The target is touched only after a successful read, because && skips WriteZRM otherwise.
        return read && WriteZRM(targetFileName, surface);
    } catch (...) {
        Log(kConvertLogLine);
        return false;
    }
}
