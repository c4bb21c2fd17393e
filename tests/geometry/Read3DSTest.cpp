// Read3DS: meshes into parts named after their objects, smoothing groups, skipped chunks, and clean
// failures on bad chunk lengths, counts beyond their chunk and short files.
#include <gtest/gtest.h>

#include <cstdio>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"

namespace {

using namespace fixtures;

// Passes the size along with the pointer because the bytes hold zeros, so a C string would end too
// early.
bool Read(const std::string& bytes, RefPtr<Surface>& surface) {
    return Read3DSFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), surface);
}

// A unit square in the plane z = 0, shifted along x by x0. Its two triangles share the diagonal
// between corners 0 and 2, which the smoothing test relies on. The last two members stay empty, so
// a test adds groups or extra chunks itself.
ThreeDsMesh Quad(const std::string& name, float x0 = 0) {
    return {name, {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {}, {}};
}

std::string FileWithEditorBody(const std::string& editorBody) {
    return Chunk(0x4D4D, Chunk(0x3D3D, editorBody));
}

// The terminating zero is added as a one-character string, since appending the literal "\0" would
// add nothing.
std::string ObjectWithMeshBody(const std::string& name, const std::string& meshBody) {
    return Chunk(0x4000, name + std::string(1, '\0') + Chunk(0x4100, meshBody));
}

TEST(Read3DS, ReadsEveryMeshAsAPartOverItsOwnVerticesAndFaces) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(Make3ds({Quad("Body"), Quad("Front Lt L", 5)}), s));
    ASSERT_EQ(s->vertices.Count(), 8);
    ASSERT_EQ(s->faces.Count(), 4);
    // The second mesh stores this face as 0, 1, 2. The four vertices of the first mesh move it to
    // 4, 5, 6.
    EXPECT_EQ(s->faces[2].a, 4);
    EXPECT_EQ(s->faces[2].b, 5);
    EXPECT_EQ(s->faces[2].c, 6);
    EXPECT_TRUE(s->vertices[5].position == Vector3(6, 0, 0)) << "coordinates as they are, no scaling";
    ASSERT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(PartName(*s, 0), L"body");
    EXPECT_EQ(PartName(*s, 1), L"front light");
    EXPECT_EQ(s->parts[1].firstVertex, 4);
    EXPECT_EQ(s->parts[1].firstFace, 2);
    EXPECT_EQ(s->parts[1].vertexCount, 4);
    EXPECT_EQ(s->parts[1].faceCount, 2);
    EXPECT_EQ(s->uvs.Count(), 0);
    EXPECT_EQ(s->uvFaces.Count(), 0);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

struct PartNameCase {
    const char* object;
    const wchar_t* part;
};
// Lets a failing case print its object name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PartNameCase& c) {
    return out << "object \"" << c.object << "\"";
}
class Read3DSPartNames : public ::testing::TestWithParam<PartNameCase> {};

TEST_P(Read3DSPartNames, LowerCasesTheObjectNameAndNamesLights) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(Make3ds({Quad(GetParam().object)}), s));
    EXPECT_EQ(PartName(*s, 0), GetParam().part);
}
// "BACK LEFT" and "BackLight" come close to each other but end differently, as "back light" and
// "backlight". The ten digits are the longest name that still reads; one character more is among
// the bad files below.
INSTANTIATE_TEST_SUITE_P(
    Objects, Read3DSPartNames,
    ::testing::Values(PartNameCase{"Body", L"body"}, PartNameCase{"Front Lt L", L"front light"},
                      PartNameCase{"BACK LEFT", L"back light"}, PartNameCase{"BackLight", L"backlight"},
                      PartNameCase{"", L"default"}, PartNameCase{"0123456789", L"0123456789"}));

TEST(Read3DS, SmoothingGroupsSplitSharedVerticesAndEveryKeyEndsAtZero) {
    ThreeDsMesh m = Quad("q");
    // One mask per face. 1 and 2 have no bit in common, so corners 0 and 2, used by both
    // triangles, cannot stay shared: 4 + 2 = 6 vertices.
    m.smoothing = {1, 2};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(Make3ds({m}), s));
    EXPECT_EQ(s->vertices.Count(), 6) << "the diagonal's two ends are copied for the second group";
    EXPECT_EQ(s->parts[0].vertexCount, 6);
    for (const SurfaceFace& f : s->faces) EXPECT_EQ(f.key, 0);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));

    RefPtr<Surface> plain;
    ASSERT_TRUE(Read(Make3ds({Quad("q")}), plain));
    EXPECT_EQ(plain->vertices.Count(), 4) << "without groups nothing is split";
}

TEST(Read3DS, SkipsMaterialMappingAndTransformChunksInsideAMesh) {
    ThreeDsMesh m = Quad("q");
    // Three chunks with bodies of different sizes. A wrong skip over one of them would lose the
    // place of whatever follows it. The first holds a texture coordinate, yet no uvs are expected.
    m.extraMeshChunks = Chunk(0x4140, Bytes().U16(1).F32(0.5f).F32(0.5f).Str()) +
                        Chunk(0x4160, std::string(48, '\1')) + Chunk(0x4130, "mat\0" + Bytes().U16(0).Str());
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(Make3ds({m}), s));
    EXPECT_EQ(s->vertices.Count(), 4);
    EXPECT_EQ(s->faces.Count(), 2);
    EXPECT_EQ(s->uvs.Count(), 0);
}

TEST(Read3DS, AFaceIndexBeyondItsMeshIsClampedToTheMeshsLastVertex) {
    ThreeDsMesh first = Quad("a");
    // The second mesh makes the clamp's limit visible: index 9 has to become 3, the last vertex of
    // its own mesh, and not 7, the last of the whole surface.
    first.faces = {{0, 1, 9}};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(Make3ds({first, Quad("b", 3)}), s));
    EXPECT_EQ(s->faces[0].c, 3);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(Read3DS, AFirstChunkC23DReadsAsAnEmptySurface) {
    RefPtr<Surface> s;
    // The object inside has a name without its zero, which fails when it sits in an editor chunk.
    // Success here means the content is not read as objects.
    ASSERT_TRUE(Read(Chunk(0xC23D, Chunk(0x4000, "x")), s));
    EXPECT_EQ(s->vertices.Count(), 0);
    EXPECT_EQ(s->parts.Count(), 0);
}

TEST(Read3DS, OnlyTheFirstChunkOfTheFileIsRead) {
    RefPtr<Surface> s;
    // The loose text at the end does no harm here because it lies outside the first chunk. Stray
    // bytes inside a parent chunk are an error, as a case below shows.
    ASSERT_TRUE(Read(Make3ds({Quad("a")}) + Make3ds({Quad("b")}) + "trailing", s));
    EXPECT_EQ(s->parts.Count(), 1);
}

struct BadFile {
    const char* what;
    std::string bytes;
};
std::ostream& operator<<(std::ostream& out, const BadFile& f) {
    return out << f.what;
}
class Read3DSBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(Read3DSBadFiles, FailWithTheLogLineAndLeaveTheCallersSurfaceAlone) {
    LogWatch log;
    // The second reference keeps the object alive when the failed read clears s, so its content
    // can still be checked afterwards.
    RefPtr<Surface> callers = CallersSurface();
    RefPtr<Surface> s = callers;
    EXPECT_FALSE(Read(GetParam().bytes, s));
    EXPECT_FALSE(s);
    EXPECT_TRUE(log.Logged("... Read3DS failed"));
    EXPECT_TRUE(IsUntouchedCallersSurface(*callers));
}

// A chunk starts with a two-byte id and a four-byte length that counts this six-byte header too.
// Just the length at offset 2 is replaced; the body keeps its real size, so the two disagree.
std::string WithLength(std::string chunk, uint32_t length) {
    Bytes b;
    b.U32(length);
    chunk.replace(2, 4, b.Str());
    return chunk;
}

// Built from the innermost chunk outwards, so all lengths are right and the depth alone is at
// fault. 5000 levels take just 30,006 bytes, yet a reader that calls itself once per level without
// a limit could exhaust the stack.
std::string DeeplyNestedEditors(int depth) {
    std::string inner;
    for (int i = 0; i < depth; ++i) inner = Chunk(0x3D3D, inner);
    return Chunk(0x4D4D, inner);
}

// Each case breaks one rule and leaves the rest intact. The sub-chunk past its parent claims 7
// bytes where 6 are left, and the eight zeros behind it keep that end inside the file, so a check
// against the file size alone would miss it. The vertex count asks for 3 × 12 bytes and finds 12.
// The smoothing chunk needs four bytes for each of two faces and has four in all.
INSTANTIATE_TEST_SUITE_P(
    Chunks, Read3DSBadFiles,
    ::testing::Values(
        BadFile{"an empty file", ""}, BadFile{"another first chunk", Chunk(0x1234, "")},
        BadFile{"a first chunk shorter than its header", WithLength(Chunk(0x4D4D, ""), 5)},
        BadFile{"a first chunk longer than the file", WithLength(Chunk(0x4D4D, ""), 100)},
        BadFile{"a skipped sub-chunk of length 0", FileWithEditorBody(WithLength(Chunk(0x0100, ""), 0))},
        BadFile{"a skipped sub-chunk of length 3", FileWithEditorBody(WithLength(Chunk(0x0100, "abcd"), 3))},
        BadFile{"a sub-chunk past its parent",
                Chunk(0x4D4D, WithLength(Chunk(0x3D3D, ""), 7)) + std::string(8, '\0')},
        BadFile{"a vertex count beyond its chunk",
                FileWithEditorBody(
                    ObjectWithMeshBody("v", Chunk(0x4110, Bytes().U16(3).F32(1).F32(2).F32(3).Str())))},
        BadFile{"a face count beyond its chunk",
                FileWithEditorBody(ObjectWithMeshBody("f", Chunk(0x4110,
                                                                 Bytes().U16(1).F32(0).F32(0).F32(0).Str()) +
                                                               Chunk(0x4120, Bytes().U16(200).Str())))},
        BadFile{
            "a smoothing chunk shorter than the faces",
            FileWithEditorBody(ObjectWithMeshBody(
                "s",
                Chunk(0x4110, Bytes().U16(1).F32(0).F32(0).F32(0).Str()) +
                    Chunk(0x4120, Bytes().U16(2).Zeros(16).Raw(Chunk(0x4150, Bytes().U32(1).Str())).Str())))},
        BadFile{"an object name of eleven characters", Make3ds({Quad("01234567890")})},
        BadFile{"an object name without its zero", FileWithEditorBody(Chunk(0x4000, "abc"))},
        BadFile{"a mesh with faces but no vertices",
                FileWithEditorBody(ObjectWithMeshBody("h", Chunk(0x4120, Bytes().U16(1).Zeros(8).Str())))},
        BadFile{"bytes after the sub-chunks that are no chunk",
                FileWithEditorBody(Chunk(0x0100, "") + "abc")},
        BadFile{"editors nested deeper than any tool writes", DeeplyNestedEditors(5000)}));

TEST(Read3DS, TruncatedAtEveryOffsetFailsWithTheLogLine) {
    ThreeDsMesh m = Quad("q");
    m.smoothing = {1, 1};
    std::string file = Make3ds({m, Quad("r")});
    // The complete file is left out because it reads. Any shorter piece must fail, since the first
    // chunk's length covers the whole file. A new LogWatch per cut keeps an earlier line from
    // satisfying a later check.
    for (size_t size = 0; size < file.size(); ++size) {
        LogWatch log;
        RefPtr<Surface> s = CallersSurface();
        EXPECT_FALSE(Read(file.substr(0, size), s)) << "cut at " << size;
        EXPECT_FALSE(s);
        EXPECT_TRUE(log.Logged("... Read3DS failed")) << "cut at " << size;
    }
}

TEST(Read3DS, ReadsThroughTheFileNameAndLeavesTheReferenceAloneWhenTheFileIsMissing) {
    std::string path = TempPath("model.3ds");
    WriteFile(path, Make3ds({Quad("a"), Quad("b")}));
    RefPtr<Surface> s;
    EXPECT_TRUE(Read3DS(Wide(path).c_str(), s));
    // Removed before the assertion, which would leave the test and the file behind. The second
    // half then uses the same path as a missing file.
    std::remove(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parts.Count(), 2);

    LogWatch log;
    RefPtr<Surface> callers = CallersSurface();
    RefPtr<Surface> kept = callers;
    EXPECT_FALSE(Read3DS(Wide(path).c_str(), kept));
    // A missing file differs from a bad one: the reference keeps its object and nothing is logged,
    // whereas bad bytes clear the reference and log a line.
    EXPECT_EQ(kept.Get(), callers.Get());
    EXPECT_EQ(log.LineCount(), 0u);
}

}  // namespace
