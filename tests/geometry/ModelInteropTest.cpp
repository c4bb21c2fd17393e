// Model files written by real modelling tools (tests/fixtures/interop/models): they load with the mesh and face
// counts an independent parser found in them, and convert to zrm without loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"

namespace {

using namespace fixtures;

// Runs the model readers over real 3DS and ASE files and compares the surfaces with a table of
// expected part names and counts. Each test first resolves its file through Model, then loads it;
// ReadAny chooses the reader where a test covers both formats. Two further checks need no table:
// the same text with other line ends, and a file converted to zrm, must both give the surface that
// the source gives.
const std::string kModels = std::string(NX_INTEROP_DIR) + "/models/";

// The path of a real model; fails the test with the place it was looked for when the folder is missing.
::testing::AssertionResult Model(const std::string& name, std::wstring& path) {
    std::string full = kModels + name;
    // On failure the path stays untouched, so callers use ASSERT_TRUE to stop before handing an
    // empty name to a reader.
    if (!std::filesystem::exists(full))
        return ::testing::AssertionFailure()
               << "the interoperability model " << full
               << " is missing: the tests expect the copies in tests/fixtures/interop "
               << "(NX_INTEROP_DIR, set by tests/CMakeLists.txt)";
    path = Wide(full);
    return ::testing::AssertionSuccess();
}

// The face count is expected exactly, while the vertex count is a lower limit, because readers may
// split vertices.
struct MeshCount {
    const wchar_t* name;
    int storedVertices;
    int faces;
};

struct InteropCase {
    const char* file;
    std::vector<MeshCount> meshes;
};
// GoogleTest finds this operator and prints the file name for a failing case instead of the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const InteropCase& c) {
    return out << c.file;
}

bool ReadAny(const std::wstring& path, RefPtr<Surface>& s) {
    // Only the copy is lowered for the comparison, so "RotatingCube.ASE" is recognised while the
    // reader still gets the original spelling, which matters on case-sensitive file systems.
    std::wstring lower = path;
    for (wchar_t& c : lower) c = wchar_t(std::towlower(c));
    // The search covers the whole path, not just its end, and whatever lacks ".ase" goes to the
    // 3DS reader.
    return lower.find(L".ase") != lower.npos ? ReadASE(path.c_str(), s) : Read3DS(path.c_str(), s);
}

class RealModels : public ::testing::TestWithParam<InteropCase> {};

TEST_P(RealModels, LoadWithTheirMeshesAsNamedPartsAndTheirFaceCounts) {
    std::wstring path;
    ASSERT_TRUE(Model(GetParam().file, path));
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadAny(path, s));
    const std::vector<MeshCount>& meshes = GetParam().meshes;
    // This has to be fatal, since the loop below indexes the parts by the positions of the
    // expected meshes.
    ASSERT_EQ(s->parts.Count(), int(meshes.size()));
    int faces = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const SurfacePart& part = s->parts[int(i)];
        EXPECT_EQ(std::wstring(part.name), meshes[i].name) << "mesh " << i;
        EXPECT_EQ(part.faceCount, meshes[i].faces) << "mesh " << i;
        EXPECT_GE(part.vertexCount, meshes[i].storedVertices) << "splitting only adds vertices";
        // Parts must follow one another in the face array without gaps. For jeep1.3ds the expected
        // starts are 0, 192, 384, 576, 768, 804 and 840, and the total is 840 + 1192 = 2032.
        EXPECT_EQ(part.firstFace, faces);
        faces += meshes[i].faces;
    }
    EXPECT_EQ(s->faces.Count(), faces);
    EXPECT_TRUE(HasIndicesInRange(*s));
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
    s->Update(kUpdateAll, nullptr);
    // Edges are expected per face, with shared ones not merged: a cube of 12 triangles has 36.
    EXPECT_EQ(s->edges.Count(), 3 * faces);
}

// The names array must hold at least count entries; the pointers are kept, so the names must
// outlive the tests, as string literals do.
std::vector<MeshCount> Repeat(const wchar_t* const* names, int count, int vertices, int faces) {
    std::vector<MeshCount> meshes;
    for (int i = 0; i < count; ++i) meshes.push_back({names[i], vertices, faces});
    return meshes;
}

const wchar_t* const kBoxes[] = {L"box01", L"box02", L"box04", L"box05", L"box06",
                                 L"box07", L"box08", L"box09", L"box10"};  // the file has no Box03
const wchar_t* const kQuaders[] = {L"quader01", L"quader02", L"quader03", L"quader04", L"quader05"};

// Part names are compared with their case: lower case is expected from the 3DS files, and capitals
// from the ASE files.
INSTANTIATE_TEST_SUITE_P(
    Files, RealModels,
    ::testing::Values(InteropCase{"jeep1.3ds",
                                  {{L"frw", 210, 192},
                                   {L"rrw", 210, 192},
                                   {L"flw", 210, 192},
                                   {L"rlw", 210, 192},
                                   {L"rsteer", 24, 36},
                                   {L"lsteer", 24, 36},
                                   {L"main", 1060, 1192}}},
                      InteropCase{"RotatingCube.3DS", {{L"box01", 26, 12}}},
                      InteropCase{"test1.3ds", Repeat(kBoxes, 9, 32, 12)},
                      InteropCase{"cubes_with_alpha.3DS", Repeat(kQuaders, 5, 26, 12)},
                      InteropCase{"ThreeCubesGreen.ASE",
                                  {{L"Quader01", 8, 12}, {L"Quader02", 8, 12}, {L"Quader03", 8, 12}}},
                      InteropCase{"RotatingCube.ASE", {{L"Box01", 8, 12}}},
                      InteropCase{"anim.ASE", {{L"Box01", 8, 12}, {L"Box02", 8, 12}}}));

TEST(RealModels, ACubeWithASmoothingGroupPerSideGetsFourVerticesPerSide) {
    std::wstring path;
    ASSERT_TRUE(Model("RotatingCube.ASE", path));
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadASE(path.c_str(), s));
    EXPECT_EQ(s->vertices.Count(), 24) << "8 corners, each shared by three sides of different groups";
    // Texture coordinates have faces of their own, so splitting the 8 corners into 24 vertices
    // leaves their count at 12.
    EXPECT_EQ(s->uvs.Count(), 12);
    EXPECT_EQ(s->uvFaces.Count(), 12);
    EXPECT_NEAR(s->vertices[1].position.x, 37.3219, 1e-4);
}

TEST(RealModels, AnAseFileWithCrlfLineEndsReadsAsTheOriginal) {
    std::wstring path;
    ASSERT_TRUE(Model("anim.ASE", path));
    std::string text = ReadFile(kModels + "anim.ASE"), crlf;
    // Each line feed gains a carriage return, which presumes that the stored file has bare line
    // feeds.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    RefPtr<Surface> original, converted;
    ASSERT_TRUE(ReadASE(path.c_str(), original));
    ASSERT_TRUE(ReadASEFromMemory(crlf.data(), crlf.size(), converted));
    EXPECT_TRUE(SameSurface(*original, *converted));
}

class RealModelConversion : public ::testing::TestWithParam<const char*> {};

TEST_P(RealModelConversion, GivesAZrmFileThatReadsAsTheSource) {
    std::wstring path;
    ASSERT_TRUE(Model(GetParam(), path));
    // The model's name is part of the target name, so the cases of this suite do not overwrite
    // each other's files.
    std::string target = TempPath(std::string(GetParam()) + ".zrm");
    ASSERT_TRUE(ConvertToZRM(path.c_str(), Wide(target).c_str()));
    RefPtr<Surface> source, converted;
    ASSERT_TRUE(ReadAny(path, source));
    ASSERT_TRUE(ReadZRM(Wide(target).c_str(), converted));
    // The file is removed before the comparison, because both surfaces are in memory by now.
    std::remove(target.c_str());
    EXPECT_TRUE(SameSurface(*source, *converted));
}
INSTANTIATE_TEST_SUITE_P(Files, RealModelConversion,
                         ::testing::Values("jeep1.3ds", "cubes_with_alpha.3DS", "RotatingCube.ASE",
                                           "ThreeCubesGreen.ASE"));

}  // namespace
