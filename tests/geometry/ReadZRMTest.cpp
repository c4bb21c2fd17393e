// ReadZRM, ReadZRS and WriteZRM: the surface dump read field by field, written byte for byte, counts
// checked against the file, names bounded, and write failures that leave no file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cwchar>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"
#include "platform/Files.h"

namespace {

using namespace fixtures;

// Feeds ZRM and ZRS bytes built from ZrmModel descriptions to the readers, and runs the writer
// against temporary files. A ZRS file has the same body as a ZRM file under another magic,
// followed by skin records and bone ids, so tests of both formats can start from TwoPartModel.
// Bytes under a foreign magic are refused silently and leave the reference alone, whereas an empty
// input, or one that breaks off behind the right magic, logs a line and releases it. The writer is
// checked against MakeZrm and against its own output after another reading, which ties reader,
// writer and layout together.
const uint8_t* Data(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}
bool ReadZrm(const std::string& bytes, RefPtr<Surface>& s) {
    return ReadZRMFromMemory(Data(bytes), bytes.size(), s);
}
bool ReadZrs(const std::string& bytes, RefPtr<SkinnedMesh>& m) {
    return ReadZRSFromMemory(Data(bytes), bytes.size(), m);
}

// Sets only the ranges and the name. The other fields keep the values a ZrmPart starts with, so a
// test changes just those it is about.
ZrmPart Part(int firstVertex, int firstFace, int vertexCount, int faceCount, std::u16string name) {
    ZrmPart p;
    p.firstVertex = firstVertex;
    p.firstFace = firstFace;
    p.vertexCount = vertexCount;
    p.faceCount = faceCount;
    p.name = std::move(name);
    return p;
}

// Two triangles over four vertices in two parts, with texture data and unusual part fields.
ZrmModel TwoPartModel() {
    ZrmModel m;
    // These coordinates are exact binary fractions, so the values read can be compared with == and
    // no tolerance.
    m.positions = {{0, 0, 0}, {1.25, 0, 0}, {0, 2.5, 0}, {0, 0, -3.75}};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    // Three texture coordinates against four vertices: the arrays have index ranges of their own,
    // and a reader that checked one against the other's size would show.
    m.uvs = {{0, 0}, {1, 0}, {0, 1}};
    m.uvFaces = {{0, 1, 2}, {2, 1, 0}};
    ZrmPart body = Part(0, 0, 3, 1, u"body");
    body.colorA = {0.25, 0.5, 0.75, 1};
    body.colorB = {0.1, 0.2, 0.3, 0.4};
    body.value = 12.5;
    body.oncePerFrame = 0;
    body.skip = 1;
    body.id = 3;
    // The vertex ranges overlap: the second part spans all four vertices because its face uses 0,
    // 2 and 3. The face ranges do not, so each face belongs to one part.
    m.parts = {body, Part(0, 1, 4, 1, u"wheel#nc")};
    return m;
}

TEST(ReadZRM, ReadsEveryRecordOfTheLayout) {
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(TwoPartModel()), s));
    ASSERT_EQ(s->vertices.Count(), 4);
    EXPECT_TRUE(s->vertices[3].position == Vector3(0, 0, -3.75));
    EXPECT_TRUE(s->vertices[3].normal == Vector3()) << "normals are not stored";
    ASSERT_EQ(s->faces.Count(), 2);
    EXPECT_EQ(s->faces[1].a, 0);
    EXPECT_EQ(s->faces[1].b, 2);
    EXPECT_EQ(s->faces[1].c, 3);
    EXPECT_EQ(s->faces[1].key, 0);
    EXPECT_EQ(s->faces[1].friction, kSurfaceUnset);
    ASSERT_EQ(s->uvs.Count(), 3);
    EXPECT_EQ(s->uvs[2], Vector2(0, 1));
    ASSERT_EQ(s->uvFaces.Count(), 2);
    EXPECT_EQ(s->uvFaces[1].a, 2);
    ASSERT_EQ(s->parts.Count(), 2);
    const SurfacePart& body = s->parts[0];
    EXPECT_EQ(body.id, 3);
    EXPECT_EQ(body.vertexCount, 3);
    EXPECT_EQ(body.oncePerFrame, 0);
    EXPECT_EQ(body.skip, 1);
    EXPECT_TRUE(body.colorA == Vector4(0.25, 0.5, 0.75, 1));
    EXPECT_TRUE(body.colorB == Vector4(0.1, 0.2, 0.3, 0.4));
    EXPECT_EQ(body.value, 12.5);
    EXPECT_STREQ(body.name, L"body");
}

TEST(ReadZRM, APartNamedWithNcMarksItsFacesAsNoContactButNotInAZrsFile) {
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(TwoPartModel()), s));
    // The suffix is on the second part, which owns face 1 alone, so face 0 has to stay unmarked.
    EXPECT_EQ(s->faces[0].flags & kFaceNoContact, 0u);
    EXPECT_EQ(s->faces[1].flags & kFaceNoContact, kFaceNoContact);

    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(ReadZrs(MakeZrs(TwoPartModel(), {}, {}), m));
    EXPECT_EQ(m->faces[1].flags & kFaceNoContact, 0u);
}

TEST(ReadZRM, AFileWithoutPartsReadsAsOneDefaultPartOverTheWholeMesh) {
    ZrmModel model = TwoPartModel();
    model.parts.clear();
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(model), s));
    ASSERT_EQ(s->parts.Count(), 1);
    EXPECT_STREQ(s->parts[0].name, L"default");
    EXPECT_EQ(s->parts[0].firstVertex, 0);
    EXPECT_EQ(s->parts[0].vertexCount, 4);
    EXPECT_EQ(s->parts[0].faceCount, 2);
    EXPECT_EQ(s->parts[0].id, -1);
}

TEST(ReadZRM, IndicesAndPartRangesBeyondTheSurfaceAreClamped) {
    ZrmModel model = TwoPartModel();
    // With four vertices, 9 becomes 3, the last index, and -4 becomes 0.
    model.faces[0] = {0, 9, -4};
    // Texture indices are limited by the three texture coordinates, not by the vertices, so 7
    // becomes 2.
    model.uvFaces[1] = {7, 0, 0};
    // From vertex 1 of 4 there are 3 left and from face 1 of 2 there is 1 left, so the two counts
    // of 10 are cut to 3 and 1.
    model.parts = {Part(1, 1, 10, 10, u"long")};
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(model), s));
    EXPECT_EQ(s->faces[0].b, 3);
    EXPECT_EQ(s->faces[0].c, 0);
    EXPECT_EQ(s->uvFaces[1].a, 2);
    EXPECT_EQ(s->parts[0].vertexCount, 3);
    EXPECT_EQ(s->parts[0].faceCount, 1);
    EXPECT_TRUE(HasIndicesInRange(*s));
}

TEST(ReadZRM, TextureFacesArePaddedOrCutToOnePerFace) {
    ZrmModel fewer = TwoPartModel();
    // The model has two faces and now one texture face. Texture face i belongs to face i, so the
    // reader must bring the two counts together.
    fewer.uvFaces.pop_back();
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(fewer), s));
    EXPECT_EQ(s->uvFaces.Count(), 2);
    ZrmModel more = TwoPartModel();
    more.uvFaces.push_back({1, 1, 1});
    // s still holds the surface of the first reading, so a count of 2 also shows that a new
    // reading does not add to the old contents.
    ASSERT_TRUE(ReadZrm(MakeZrm(more), s));
    EXPECT_EQ(s->uvFaces.Count(), 2);
}

TEST(ReadZRM, ANegativeCountStandsForNoRecords) {
    // The five counts are, in file order, vertices, faces, texture coordinates, texture faces and
    // parts. With the negative ones taken as 0, these 20 bytes behind the magic form a complete
    // file.
    std::string file = "#zrm-kolt-2005#" + Bytes().I32(-5).I32(-1).I32(-7).I32(0).I32(-2).Str();
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(file, s));
    EXPECT_EQ(s->vertices.Count(), 0);
    ASSERT_EQ(s->parts.Count(), 1);
    EXPECT_STREQ(s->parts[0].name, L"default");
}

TEST(ReadZRM, ANameWithoutTerminatorEndsAfter99Units) {
    ZrmModel model = TwoPartModel();
    // A hundred units fill the name field and leave no terminator, so the reader has to end the
    // string itself, at the cost of the last unit.
    model.parts[0].name = std::u16string(100, u'n');
    // U+1F697 lies beyond 16 bits and takes two units in the file. Where wchar_t has 32 bits, the
    // reader must join them into one character to match the wide literal.
    model.parts[1].name = u"\u00e9t\u00e9 \U0001F697";
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(model), s));
    EXPECT_EQ(std::wcslen(s->parts[0].name), 99u);
    EXPECT_STREQ(s->parts[1].name, L"\u00e9t\u00e9 \U0001F697") << "UTF-16 with a surrogate pair";
}

TEST(ReadZRM, RefusesAZrsFileAndOtherMagicWithoutALogLineAndLeavesTheReferenceAlone) {
    // Besides the other format there is the right magic without its last character, and a single
    // byte. Input that is not empty but lacks the whole magic counts as another format, not as a
    // broken file.
    for (const std::string& file :
         {MakeZrs(TwoPartModel(), {}, {}), std::string("#zrm-kolt-2005"), std::string("x")}) {
        LogWatch log;
        RefPtr<Surface> callers = CallersSurface();
        RefPtr<Surface> s = callers;
        EXPECT_FALSE(ReadZrm(file, s));
        EXPECT_EQ(s.Get(), callers.Get());
        EXPECT_TRUE(IsUntouchedCallersSurface(*callers));
        EXPECT_EQ(log.LineCount(), 0u);
    }
    LogWatch log;
    RefPtr<SkinnedMesh> callers = CallersSkinnedMesh();
    RefPtr<SkinnedMesh> m = callers;
    EXPECT_FALSE(ReadZrs(MakeZrm(TwoPartModel()), m));
    EXPECT_EQ(m.Get(), callers.Get());
    EXPECT_EQ(log.LineCount(), 0u);
}

TEST(ReadZRM, AnEmptyFileLogsAndReleasesTheReference) {
    LogWatch log;
    RefPtr<Surface> s = CallersSurface();
    EXPECT_FALSE(ReadZrm("", s));
    EXPECT_FALSE(s);
    EXPECT_TRUE(log.Logged("... ReadZRM failed"));
    RefPtr<SkinnedMesh> m = CallersSkinnedMesh();
    EXPECT_FALSE(ReadZrs("", m));
    EXPECT_FALSE(m);
    // One log serves both halves of the test. The endings name their format, so the line of the
    // first reading cannot satisfy this check.
    EXPECT_TRUE(log.Logged("... ReadZRS failed"));
}

TEST(ReadZRM, TruncatedAfterTheMagicAtEveryOffsetFailsWithTheLogLine) {
    std::string zrm = MakeZrm(TwoPartModel());
    // Skin records and bone ids are included so that cuts also fall in the sections behind the
    // shared body.
    std::string zrs = MakeZrs(TwoPartModel(), {ZrsSkin{}, ZrsSkin{}}, {4, 5});
    // Starts at 15, the length of the magic. Prefixes of 1 to 14 bytes are refused as another
    // format, without a log line, and would not meet these checks.
    for (size_t size = 15; size < zrm.size(); ++size) {
        LogWatch log;
        RefPtr<Surface> callers = CallersSurface();
        RefPtr<Surface> s = callers;
        EXPECT_FALSE(ReadZrm(zrm.substr(0, size), s)) << "cut at " << size;
        EXPECT_FALSE(s);
        EXPECT_TRUE(log.Logged("... ReadZRM failed")) << "cut at " << size;
        EXPECT_TRUE(IsUntouchedCallersSurface(*callers));
    }
    for (size_t size = 15; size < zrs.size(); ++size) {
        LogWatch log;
        RefPtr<SkinnedMesh> m = CallersSkinnedMesh();
        EXPECT_FALSE(ReadZrs(zrs.substr(0, size), m)) << "cut at " << size;
        EXPECT_FALSE(m);
        EXPECT_TRUE(log.Logged("... ReadZRS failed")) << "cut at " << size;
    }
}

struct HugeCount {
    const char* what;
    std::string file;
};
// Names the count under test in the output in place of the file's bytes.
std::ostream& operator<<(std::ostream& out, const HugeCount& c) {
    return out << c.what;
}
class ReadZRMHugeCounts : public ::testing::TestWithParam<HugeCount> {};

TEST_P(ReadZRMHugeCounts, ACountBeyondTheRestOfTheFileFailsWithTheLogLine) {
    LogWatch log;
    RefPtr<Surface> s = CallersSurface();
    EXPECT_FALSE(ReadZrm(GetParam().file, s));
    EXPECT_FALSE(s);
    EXPECT_TRUE(log.Logged("... ReadZRM failed"));
}
const std::string kMagic = "#zrm-kolt-2005#";
// Counts ahead of the one under test are 0, so the reader gets as far as that one. Five texture
// coordinates need 80 bytes and six texture faces 72, against 64 present, and two parts need 592
// against 300. The face count is chosen larger: 2^30 faces of 12 bytes, multiplied in 32 bits,
// would wrap to 0 and seem to fit.
INSTANTIATE_TEST_SUITE_P(
    Counts, ReadZRMHugeCounts,
    ::testing::Values(
        HugeCount{"vertices", kMagic + Bytes().I32(0x7FFFFFFF).Zeros(64).Str()},
        HugeCount{"faces", kMagic + Bytes().I32(0).I32(1 << 30).Zeros(64).Str()},
        HugeCount{"texture coordinates", kMagic + Bytes().I32(0).I32(0).I32(5).Zeros(64).Str()},
        HugeCount{"texture faces", kMagic + Bytes().I32(0).I32(0).I32(0).I32(6).Zeros(64).Str()},
        HugeCount{"parts", kMagic + Bytes().I32(0).I32(0).I32(0).I32(0).I32(2).Zeros(300).Str()}));

TEST(ReadZRS, ReadsTheSkinAndTheBoneIdsAndRepairsTheBones) {
    ZrsSkin first{{1, 2, 3}, {0.5, 0.25, 0.125}, {0, 1, 1, 0}};
    ZrsSkin second{{4, 5, 6}, {1, 0, 0}, {7, 0, 2, 1}};
    RefPtr<SkinnedMesh> m;
    // Four vertices but two skin records, and three bone ids, so valid bone indices are 0 to 2.
    ASSERT_TRUE(ReadZrs(MakeZrs(TwoPartModel(), {first, second}, {10, 20, 30}), m));
    EXPECT_EQ(m->vertices.Count(), 4);
    EXPECT_EQ(m->parts.Count(), 2);
    ASSERT_EQ(m->skin.Count(), 4) << "two records read, two added for the vertices without one";
    EXPECT_TRUE(m->skin[0].rest == Vector3(1, 2, 3));
    EXPECT_EQ(m->skin[0].w3, 0.125);
    EXPECT_EQ(m->skin[0].bones[1], 1);
    EXPECT_EQ(m->skin[1].bones[0], 2) << "bone 7 of three bones is clamped to the last";
    EXPECT_EQ(m->skin[1].bones[2], 2);
    ASSERT_EQ(m->boneIds.Count(), 3);
    EXPECT_EQ(m->boneIds[2], 30);
    // MakeZrs is given no matrices. The reader has to provide one for each bone id.
    ASSERT_EQ(m->boneMatrices.Count(), 3);
    EXPECT_TRUE(m->boneMatrices[1] == Matrix4::Identity());
}

TEST(ReadZRS, HugeSkinAndBoneCountsFailWithTheLogLine) {
    std::string body = ZrmBody(TwoPartModel());
    // The first tail claims skin records; the second has none and claims bone ids. Nothing follows
    // either count.
    for (const std::string& tail : {Bytes().I32(1 << 28).Str(), Bytes().I32(0).I32(0x7FFFFFF0).Str()}) {
        LogWatch log;
        RefPtr<SkinnedMesh> m;
        EXPECT_FALSE(ReadZrs("#zrs-kolt-2005#" + body + tail, m));
        EXPECT_TRUE(log.Logged("... ReadZRS failed"));
    }
}

// Writing.

RefPtr<Surface> ReadBack(const std::string& path) {
    RefPtr<Surface> s;
    // EXPECT is used because the ASSERT macros work only in functions that return void. Callers
    // assert on the returned reference before they use it.
    EXPECT_TRUE(ReadZRM(Wide(path).c_str(), s));
    return s;
}

TEST(WriteZRM, WritesTheLayoutByteForByte) {
    // Nothing in this model needs clamping, padding or cutting, so the reading repairs nothing and
    // the written bytes can equal the original ones.
    ZrmModel model = TwoPartModel();
    RefPtr<Surface> s;
    ASSERT_TRUE(ReadZrm(MakeZrm(model), s));
    std::string path = TempPath("written.zrm");
    ASSERT_TRUE(WriteZRM(Wide(path).c_str(), s));
    EXPECT_EQ(ReadFile(path), MakeZrm(model)) << "the writer matches the layout built independently";
    std::remove(path.c_str());
}

TEST(WriteZRM, WrittenReadAndWrittenAgainIsByteIdentical) {
    RefPtr<Surface> s(new Surface());
    // Values that a detour through single precision would change: 1e-300 would become 0, and
    // tenths and thirds would lose digits.
    for (int i = 0; i < 5; ++i) s->vertices.Append(SurfaceVertex(Vector3(i * 0.1, -i / 3.0, 1e-300 * i)));
    // A face record holds three indices in 12 bytes, so the flags and the key given here are not
    // written.
    s->faces.Append(SurfaceFace(0, 1, 2, kFaceNoContact | kFaceCulled, 4));
    s->faces.Append(SurfaceFace(2, 3, 4, 0, 0));
    s->uvs.Append(Vector2(0.3, 0.7));
    s->uvFaces.Append(SurfaceUVFace(0, 0, 0));
    s->uvFaces.Append(SurfaceUVFace(0, 0, 0));
    s->parts.Append(SurfacePart(0, 0, 5, 2, L"car \u00fc\U0001F697#nc", 0, 1, Vector4(0.1, 0.2, 0.3, 0.4),
                                Vector4(1, 0.5, 0.25, 0.125)));
    s->parts[0].value = 2.75;
    std::string first = TempPath("first.zrm"), second = TempPath("second.zrm");
    ASSERT_TRUE(WriteZRM(Wide(first).c_str(), s));
    RefPtr<Surface> back = ReadBack(first);
    ASSERT_TRUE(back);
    ASSERT_TRUE(WriteZRM(Wide(second).c_str(), back));
    EXPECT_EQ(ReadFile(first), ReadFile(second));
    // The magic takes 15 bytes and each of the five counts 4. Five vertices of 24, two faces of
    // 12, one texture coordinate of 16, two texture faces of 12 and one part of 296 bring the
    // total to 515.
    EXPECT_EQ(ReadFile(first).size(), 15 + 4 + 5 * 24 + 4 + 2 * 12 + 4 + 16 + 4 + 2 * 12 + 4 + 296u);
    EXPECT_EQ(back->vertices[4].position.z, 4e-300) << "doubles are stored exactly";
    EXPECT_STREQ(back->parts[0].name, L"car \u00fc\U0001F697#nc");
    EXPECT_EQ(back->faces[0].flags, kFaceNoContact) << "flags are not stored; #nc marks the faces again";
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(WriteZRM, ANameOfMoreThan99UnitsIsCutWithoutSplittingASurrogatePair) {
    RefPtr<Surface> s(new Surface());
    std::wstring name(98, L'a');
    name += L"\U0001F697";  // two UTF-16 units from unit 98 on: only one fits before the terminator
    s->parts.Append(SurfacePart(0, 0, 0, 0, name.c_str(), 1, 0, Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1)));
    std::string path = TempPath("cut.zrm");
    ASSERT_TRUE(WriteZRM(Wide(path).c_str(), s));
    RefPtr<Surface> back = ReadBack(path);
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    // 98 characters, not 99: the pair is dropped whole, because its first half alone would be no
    // valid character.
    EXPECT_EQ(std::wstring(back->parts[0].name), std::wstring(98, L'a'));
}

TEST(WriteZRM, AFileThatCannotBeCreatedOrAnEmptyReferenceGivesFalse) {
    RefPtr<Surface> s(new Surface());
    EXPECT_FALSE(WriteZRM(L"/nonexistent/folder/out.zrm", s));
    RefPtr<Surface> none;
    // This path can be written to, so only the empty reference can make the call fail, and no file
    // may be left from the attempt.
    std::string path = TempPath("none.zrm");
    EXPECT_FALSE(WriteZRM(Wide(path).c_str(), none));
    EXPECT_FALSE(plat::FileExists(Wide(path).c_str()));
}

// A write that runs into the file-size limit of the process fails part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the writer can handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler. In the other order there would be a
        // moment when a long write could end the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    // The limit and the signal handling belong to the whole process, so the former values are kept
    // here to be put back.
    rlimit previous{};
    void (*previousHandler)(int);
};

TEST(WriteZRM, AWriteThatFailsPartWayGivesFalseAndLeavesNoFile) {
    RefPtr<Surface> s(new Surface());
    // 2000 vertices of 24 bytes make 48,000 bytes, far more than the 1000 allowed below, so the
    // file cannot be completed.
    for (int i = 0; i < 2000; ++i) s->vertices.Append(SurfaceVertex(Vector3(i, i, i)));
    std::string path = TempPath("truncated.zrm");
    LogWatch log;
    bool written;
    {
        // The inner block lifts the limit before the checks run, since test output redirected to a
        // file would fall under it too.
        FileSizeLimit limit(1000);
        written = WriteZRM(Wide(path).c_str(), s);
    }
    EXPECT_FALSE(written) << "a truncated file is no success";
    EXPECT_FALSE(plat::FileExists(Wide(path).c_str())) << "the partial file is removed";
    EXPECT_TRUE(log.Logged("... WriteZRM failed"));
}

}  // namespace
