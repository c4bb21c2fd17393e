// The model files in tests/fixtures (the fuzzers' seeds): each is what its generator here builds, and
// each loads through its file name with the expected counts. NX_WRITE_FIXTURES=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"

namespace {

using namespace fixtures;

std::vector<Float3> Cube() {
    return CubeCorners();
}

// Two faces per side, one smoothing group per side.
std::vector<int> GroupPerSide() {
    // Entry i belongs to triangle i of CubeTriangles: triangles 0 and 1 share group 1, triangles
    // 10 and 11 share group 6. Reordering the triangles means reordering this list.
    return {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
}

std::string TqnFixture() {
    TqnObject body{"body", {}, {}, {}};
    for (const Float3& p : Cube()) body.positions.push_back({p[0] * 100, p[1] * 100, p[2] * 100});
    for (const Index3& f : CubeTriangles())
        body.faces.push_back({uint16_t(f[0]), uint16_t(f[1]), uint16_t(f[2])});
    TqnObject glass{
        "GLASS", {{0, 0, 100}, {100, 0, 100}, {0, 100, 100}}, {{0, 0}, {256, 0}, {0, 256}}, {{0, 1, 2}}};
    // One position and no faces, so this object adds nothing to the expected counts: 8 + 3
    // vertices, 12 + 1 faces and two parts come from body and glass alone.
    TqnObject wheel{"Front Wheel", {{0, 0, 0}}, {}, {}};
    return MakeTqn({body, wheel, glass});
}

// The six smoothing groups make the reader split corners: each of the 8 corners touches three
// sides and becomes 3 vertices. That gives 24 for the cube, plus 3 for the light, the 27 expected
// in the table.
std::string ThreeDsFixture() {
    ThreeDsMesh cube{"Cube", Cube(), {}, {}, {}};
    for (const Index3& f : CubeTriangles())
        cube.faces.push_back({uint16_t(f[0]), uint16_t(f[1]), uint16_t(f[2])});
    for (int g : GroupPerSide()) cube.smoothing.push_back(uint32_t(g));
    ThreeDsMesh light{"Front Lt L", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}}, {{0, 1, 2}}, {}, {}};
    return Make3ds({cube, light});
}

ZrmModel ZrmCube() {
    ZrmModel m;
    for (const Float3& p : Cube()) m.positions.push_back({p[0], p[1], p[2]});
    m.faces = CubeTriangles();
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Even faces take one half of the texture square and odd faces the other, so the two triangles
    // of a side cover it together.
    for (size_t i = 0; i < m.faces.size(); ++i)
        m.uvFaces.push_back(i % 2 ? Index3{0, 2, 3} : Index3{0, 1, 2});
    // Both parts span the same 8 vertices and divide the 12 faces into 0 to 5 and 6 to 11, so the
    // vertex ranges overlap while the face ranges do not.
    ZrmPart lower, upper;
    lower.vertexCount = 8;
    lower.faceCount = 6;
    lower.name = u"lower";
    upper.vertexCount = 8;
    upper.firstFace = 6;
    upper.faceCount = 6;
    upper.name = u"upper#nc";
    upper.colorB = {0.5, 0.5, 0.5, 1};
    m.parts = {lower, upper};
    return m;
}

// Adds one skin entry per cube corner, in the order of the positions, as ReadSkinned requires
// equal counts. Corners above z = 0 get weights {1, 0, 0} and bone 1, the others zeros throughout.
std::string ZrsFixture() {
    std::vector<ZrsSkin> skin;
    for (const Float3& p : Cube())
        skin.push_back(
            {{p[0], p[1], p[2]}, {p[2] > 0 ? 1.0 : 0.0, 0, 0}, {uint8_t(p[2] > 0 ? 1 : 0), 0, 0, 0}});
    return MakeZrs(ZrmCube(), skin, {100, 200});
}

AseObject AseCube(const std::string& name) {
    AseObject o;
    o.name = name;
    o.vertices = Cube();
    o.faces = CubeTriangles();
    o.smoothing = GroupPerSide();
    o.tverts = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t i = 0; i < o.faces.size(); ++i) o.tfaces.push_back(i % 2 ? Index3{0, 2, 3} : Index3{0, 1, 2});
    return o;
}

// The same two cubes with a selectable line ending, so both .ase fixtures must load with identical
// counts. The second cube is moved by 2 along x to keep it from coinciding with the first.
std::string AseFixture(std::string_view lineEnd) {
    AseObject tyre = AseCube("Tyre#nc");
    for (Float3& v : tyre.vertices) v[0] += 2;
    return MakeAse({AseCube("Body"), tyre}, lineEnd);
}

std::string SkinnedAseFixture() {
    AseObject o = AseCube("Figure");
    o.boneIds = {7, 8};
    for (const Float3& v : o.vertices) {
        o.weights.push_back({v[2] > 0 ? 1.0f : 0.0f, 0, 0});
        // The values are 0 or 1, not the ids 7 and 8 listed in boneIds.
        o.bones.push_back({v[2] > 0 ? 1 : 0, 0, 0, 0});
    }
    // The two elements use the same 8 vertices and take six faces each. Together with Head they
    // make the three parts expected.
    o.elements = {{"legs", 0, 8, 0, 6}, {"torso", 0, 8, 6, 6}};
    AseObject head = AseCube("Head");
    head.boneIds = {9};
    // The 8 here and on the next line must match the number of cube corners, one entry for each.
    head.weights.assign(8, {1, 0, 0});
    head.bones.assign(8, {0, 0, 0, 0});
    return MakeAse({o, head});
}

// The counts describe the surface after loading, not the generator's input, since a reader may
// split vertices or drop objects.
struct Fixture {
    const char* file;
    std::function<std::string()> make;
    std::function<bool(const std::wstring&, RefPtr<Surface>&)> read;
    int vertices, faces, parts;
};
// Lets GoogleTest print the file name for a failing parameter instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const Fixture& f) {
    return out << f.file;
}

// Loads through the skinned overloads and hands the mesh on as a plain Surface, so the common
// count checks apply. The skin is compared only after a successful read, because m may not be set
// otherwise.
bool ReadSkinned(const std::wstring& path, RefPtr<Surface>& s, bool zrs) {
    RefPtr<SkinnedMesh> m;
    bool read = zrs ? ReadZRS(path.c_str(), m) : ReadASE(path.c_str(), m);
    s = m;
    return read && m->skin.Count() == m->vertices.Count();
}

const Fixture kFixtures[] = {
    {"cube.tqn", TqnFixture, [](const std::wstring& p, RefPtr<Surface>& s) { return ReadTQN(p.c_str(), s); },
     11, 13, 2},
    {"cube.3ds", ThreeDsFixture,
     [](const std::wstring& p, RefPtr<Surface>& s) { return Read3DS(p.c_str(), s); }, 27, 13, 2},
    {"cube.zrm", [] { return MakeZrm(ZrmCube()); },
     [](const std::wstring& p, RefPtr<Surface>& s) { return ReadZRM(p.c_str(), s); }, 8, 12, 2},
    {"cube.zrs", ZrsFixture,
     [](const std::wstring& p, RefPtr<Surface>& s) { return ReadSkinned(p, s, true); }, 8, 12, 2},
    {"cubes.ase", [] { return AseFixture("\n"); },
     [](const std::wstring& p, RefPtr<Surface>& s) { return ReadASE(p.c_str(), s); }, 48, 24, 2},
    {"cubes_crlf.ase", [] { return AseFixture("\r\n"); },
     [](const std::wstring& p, RefPtr<Surface>& s) { return ReadASE(p.c_str(), s); }, 48, 24, 2},
    {"figure.ass", SkinnedAseFixture,
     [](const std::wstring& p, RefPtr<Surface>& s) { return ReadSkinned(p, s, false); }, 32, 24, 3},
};

class FixtureFiles : public ::testing::TestWithParam<Fixture> {};

TEST_P(FixtureFiles, AreWhatTheirGeneratorBuildsAndLoadWithTheExpectedCounts) {
    std::string path = std::string(NX_FIXTURE_DIR) + "/" + GetParam().file;
    std::string bytes = GetParam().make();
    const char* rewrite = std::getenv("NX_WRITE_FIXTURES");
    // Rewriting comes before the comparison, so such a run still checks what reached the disk. Any
    // value other than 1 leaves the files alone.
    if (rewrite && std::string(rewrite) == "1") WriteFile(path, bytes);
    ASSERT_EQ(ReadFile(path), bytes) << path
                                     << " differs from its generator (NX_WRITE_FIXTURES=1 rewrites it)";
    RefPtr<Surface> s;
    ASSERT_TRUE(GetParam().read(Wide(path), s));
    EXPECT_EQ(s->vertices.Count(), GetParam().vertices);
    EXPECT_EQ(s->faces.Count(), GetParam().faces);
    EXPECT_EQ(s->parts.Count(), GetParam().parts);
    EXPECT_TRUE(HasIndicesInRange(*s));
}
INSTANTIATE_TEST_SUITE_P(Files, FixtureFiles, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: cube.tqn becomes cube_tqn. File names must stay distinct
                             // after this replacement, as duplicate test names are rejected.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
