// ReadTQN: objects into parts in metres, dropped objects, reversed winding, indices kept inside their
// own object, and clean failures on short or inconsistent files.
#include <gtest/gtest.h>

#include <cstdio>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"

namespace {

using namespace fixtures;

// Builds TQN files in memory from small object descriptions, reads them through ReadTQNFromMemory
// and checks the resulting Surface field by field. Read turns a byte string into the pointer and
// length the reader takes, and Triangle supplies a one-face object for tests that need no special
// geometry. Failure tests create a LogWatch before the reading, because its construction empties
// the log. Two kinds of failure are kept apart: content that cannot be read empties the reference
// and logs a line, whereas a file that cannot be opened does neither.
bool Read(const std::string& bytes, RefPtr<Surface>& surface) {
    return ReadTQNFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), surface);
}

// Positions are in centimetres and texture values in units of 256, so the default reads as a right
// triangle with legs of one metre and coordinates (0, 0), (1, 0) and (0, 1). x0 shifts it along x.
TqnObject Triangle(const std::string& name, float x0 = 0) {
    return {name, {{x0, 0, 0}, {x0 + 100, 0, 0}, {x0, 100, 0}}, {{0, 0}, {256, 0}, {0, 256}}, {{0, 1, 2}}};
}

TEST(ReadTQN, ConvertsCentimetresToMetresAndUnitsOf256ToTextureCoordinates) {
    TqnObject o{
        "body", {{150, -250, 30}, {0, 0, 0}, {1, 1, 1}}, {{128, -64}, {0, 0}, {256, 512}}, {{0, 1, 2}}};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeTqn({o}), s));
    ASSERT_EQ(s->vertices.Count(), 3);
    EXPECT_NEAR(s->vertices[0].position.x, 1.5, 1e-12);
    EXPECT_NEAR(s->vertices[0].position.y, -2.5, 1e-12);
    // 1.5 and -2.5 are exact in binary but 0.3 is not. The wider tolerance admits a value rounded
    // to single precision, which is off by about 1e-8.
    EXPECT_NEAR(s->vertices[0].position.z, 0.3, 1e-7);
    ASSERT_EQ(s->uvs.Count(), 3) << "one texture coordinate per vertex";
    // 128 / 256 = 0.5 and -64 / 256 = -0.25. Values outside 0 to 1 are kept, as is 512 / 256 = 2
    // in the next check.
    EXPECT_EQ(s->uvs[0], Vector2(0.5, -0.25));
    EXPECT_EQ(s->uvs[2], Vector2(1, 2));
    EXPECT_TRUE(s->vertices[0].normal == Vector3()) << "normals are left to the caller";
}

TEST(ReadTQN, ExchangesTheSecondAndThirdCornerAndOffsetsByTheKeptVertices) {
    RefPtr<Surface> s;
    // The dropped object stands between two kept ones, so an offset that counted it would show:
    // the vertices of "b" must start at 3, not at 6.
    ASSERT_TRUE(Read(MakeTqn({Triangle("a"), Triangle("Front Wheel"), Triangle("b")}), s));
    ASSERT_EQ(s->faces.Count(), 2);
    const SurfaceFace& second = s->faces[1];
    // File corners 0, 1, 2 plus the offset 3, with the last two exchanged, give 3, 5, 4.
    EXPECT_EQ(second.a, 3);
    EXPECT_EQ(second.b, 5);
    EXPECT_EQ(second.c, 4);
    EXPECT_EQ(second.flags, 0u);
    EXPECT_EQ(second.key, 0);
    EXPECT_EQ(second.friction, kSurfaceUnset);
    ASSERT_EQ(s->uvFaces.Count(), 2);
    // The texture face takes the same exchange and offset, so each corner keeps its own texture
    // coordinate.
    EXPECT_EQ(s->uvFaces[1].a, 3);
    EXPECT_EQ(s->uvFaces[1].b, 5);
    EXPECT_EQ(s->uvFaces[1].c, 4);
    ASSERT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(s->parts[1].firstVertex, 3);
    EXPECT_EQ(s->parts[1].firstFace, 1);
    EXPECT_EQ(s->parts[1].vertexCount, 3);
    EXPECT_EQ(s->parts[1].faceCount, 1);
    EXPECT_EQ(s->parts[1].id, -1);
    EXPECT_EQ(s->parts[1].oncePerFrame, 1);
    EXPECT_EQ(s->parts[1].skip, 0);
    EXPECT_TRUE(s->parts[1].colorA == Vector4(1, 1, 1, 1));
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

struct NameCase {
    const char* object;
    const wchar_t* part;  // null: the object is dropped
};
// GoogleTest prints parameters with this operator, so a failing case shows its object name.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << "object \"" << c.object << "\"";
}
class ReadTQNNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReadTQNNames, NamesPartsByTheWholeObjectNameAndDropsWheelsCarcassesAndReflections) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeTqn({Triangle(GetParam().object)}), s));
    if (!GetParam().part) {
        EXPECT_EQ(s->parts.Count(), 0);
        EXPECT_EQ(s->vertices.Count(), 0) << "the dropped object's records are read and discarded";
        return;
    }
    ASSERT_EQ(s->parts.Count(), 1);
    EXPECT_EQ(PartName(*s, 0), GetParam().part);
}
// The pairs pin down the matching: case is ignored, "glass 2" is not "glass", and a name that
// matches nothing becomes "cab". "wheel" alone is kept although "Front Wheel" is dropped. The last
// name has 40 characters and so fills its field.
INSTANTIATE_TEST_SUITE_P(Objects, ReadTQNNames,
                         ::testing::Values(NameCase{"GLASS", L"glass"}, NameCase{"glass 2", L"cab"},
                                           NameCase{"F Lights", L"front light"},
                                           NameCase{"b lights", L"back light"}, NameCase{"R Index", L"index"},
                                           NameCase{"l index", L"index"}, NameCase{"Bogie", L"bogie"},
                                           NameCase{"BUMPER", L"bumper"}, NameCase{"roof", L"cab"},
                                           NameCase{"wheel", L"cab"}, NameCase{"Front Wheel", nullptr},
                                           NameCase{"xCarcass", nullptr}, NameCase{"Refglass left", nullptr},
                                           NameCase{"0123456789012345678901234567890123456789", L"cab"}));

TEST(ReadTQN, ANameFillingAllFortyBytesEndsThereAndTheCountsAfterItStillRead) {
    // Forty characters leave no room for a terminator. A name read past its field would shift the
    // counts behind it, and the second object would not come out as "glass".
    TqnObject o = Triangle(std::string(40, 'g'));
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeTqn({o, Triangle("glass")}), s));
    ASSERT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(PartName(*s, 1), L"glass");
    EXPECT_EQ(s->faces.Count(), 2);
}

TEST(ReadTQN, AnIndexBeyondItsObjectIsClampedToTheObjectsLastVertexNotTheNextObjects) {
    TqnObject first = Triangle("a");
    first.faces = {{0, 3, 7}};  // 3 and 7 would be vertices of the second object
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeTqn({first, Triangle("b")}), s));
    // The object has vertices 0 to 2, so 3 and 7 both become 2, and the exchange of corners no
    // longer shows.
    EXPECT_EQ(s->faces[0].a, 0);
    EXPECT_EQ(s->faces[0].b, 2);
    EXPECT_EQ(s->faces[0].c, 2);
    EXPECT_EQ(s->uvFaces[0].b, 2);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(ReadTQN, TruncatedAtEveryOffsetFailsWithTheLogLineAndLeavesTheCallersSurfaceAlone) {
    std::string file = MakeTqn({Triangle("a"), Triangle("b", 50)});
    // Runs from empty input to one byte short of the whole file, so no prefix may pass for a
    // shorter valid file.
    for (size_t size = 0; size < file.size(); ++size) {
        LogWatch log;
        RefPtr<Surface> callers = CallersSurface();
        // A second reference to the same surface: callers keeps it alive after the reader empties
        // s, so its contents can still be checked.
        RefPtr<Surface> s = callers;
        EXPECT_FALSE(Read(file.substr(0, size), s)) << "cut at " << size;
        EXPECT_FALSE(s) << "a failed reading hands out no surface (cut at " << size << ")";
        EXPECT_TRUE(log.Logged("... ReadTQN failed")) << "cut at " << size;
        EXPECT_TRUE(IsUntouchedCallersSurface(*callers));
    }
    RefPtr<Surface> s;
    // The uncut file must read, or the loop would also pass for a file that was malformed from the
    // start.
    EXPECT_TRUE(Read(file, s));
}

TEST(ReadTQN, CountsBeyondTheFileFailBeforeAnythingIsAllocated) {
    // One object whose two counts hold the largest 16-bit value, with no record behind them.
    std::string file = Bytes().Raw("TQNHEAD1").U16(1).Raw(std::string(40, 'x')).U16(65535).U16(65535).Str();
    LogWatch log;
    RefPtr<Surface> s = CallersSurface();
    EXPECT_FALSE(Read(file, s));
    EXPECT_TRUE(log.Logged("... ReadTQN failed"));
}

TEST(ReadTQN, AnObjectWithFacesButNoVerticesIsABadFile) {
    // Clamping an index needs a last vertex to clamp to. With no vertices even index 0 has no
    // valid target, so the reading has to fail.
    TqnObject empty{"hollow", {}, {}, {{0, 0, 0}}};
    LogWatch log;
    RefPtr<Surface> s;
    EXPECT_FALSE(Read(MakeTqn({Triangle("a"), empty}), s));
    EXPECT_TRUE(log.Logged("... ReadTQN failed"));
}

TEST(ReadTQN, AFailedStorageRequestFailsTheReading) {
    std::string file = MakeTqn({Triangle("a")});
    for (int fail = 1; fail <= 8; ++fail) {
        LogWatch log;
        RefPtr<Surface> s;
        ArrayStorage::FailNextAllocations(fail);
        bool read = Read(file, s);
        // Cleared straight after the reading, so that the checks and the next round do not run
        // with failing storage.
        ArrayStorage::FailNextAllocations(0);
        // A reading may still succeed in some rounds. It must then deliver a consistent surface,
        // not one with pieces missing.
        if (read) {
            EXPECT_TRUE(HasIndicesInRange(*s));
            continue;
        }
        EXPECT_FALSE(s);
        EXPECT_TRUE(log.Logged("... ReadTQN failed"));
    }
}

TEST(ReadTQN, AFileThatCannotBeOpenedLeavesTheReferenceAloneWithoutALogLine) {
    LogWatch log;
    RefPtr<Surface> callers = CallersSurface();
    RefPtr<Surface> s = callers;
    EXPECT_FALSE(ReadTQN(L"/nonexistent/folder/model.tqn", s));
    // Compares the pointers, not the contents: s must still refer to the very surface passed in.
    EXPECT_EQ(s.Get(), callers.Get());
    EXPECT_EQ(log.LineCount(), 0u);
}

TEST(ReadTQN, ReadsThroughTheFileName) {
    std::string path = TempPath("model.tqn");
    WriteFile(path, MakeTqn({Triangle("glass"), Triangle("cab")}));
    RefPtr<Surface> s;
    EXPECT_TRUE(ReadTQN(Wide(path).c_str(), s));
    // Removed before the first assertion that can end the test, so a failure leaves no file
    // behind.
    std::remove(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(s->faces.Count(), 2);
}

}  // namespace
