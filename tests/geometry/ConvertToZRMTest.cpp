// ConvertToZRM: the reader chosen by the source name, the surface written unchanged, and no target
// written when there is nothing to convert.
#include <gtest/gtest.h>

#include <cstdio>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"
#include "platform/Files.h"

namespace {

using namespace fixtures;

// One parameter of the format test. The name decides which reader is expected, the bytes are what
// gets written under that name.
struct Source {
    std::string name;
    std::string bytes;
};

// Owns the paths a test uses. The destructor removes them all, so cleanup also happens when an
// ASSERT leaves the test early, and a path where no file was created does no harm because the
// result of remove is ignored.
class TempFiles {
public:
    ~TempFiles() {
        for (const std::string& p : paths) std::remove(p.c_str());
    }
    // With empty bytes the path is only registered and no file is written, which suits a
    // conversion target or a source meant to be missing. The path comes back as a copy, so later
    // calls that grow the list leave it valid.
    std::string Add(const std::string& name, const std::string& bytes = {}) {
        paths.push_back(TempPath(name));
        if (!bytes.empty()) WriteFile(paths.back(), bytes);
        return paths.back();
    }

private:
    std::vector<std::string> paths;
};

// A unit square in two triangles, each in its own smoothing group. The second texture face is {0,
// 2, 1} while its vertex face is {0, 2, 3}, so a reader that mixed up the two index lists would
// give a different surface.
AseObject AseQuad(const std::string& name) {
    AseObject o;
    o.name = name;
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    o.faces = {{0, 1, 2}, {0, 2, 3}};
    o.smoothing = {1, 2};
    o.tverts = {{0, 0}, {1, 0}, {1, 1}};
    o.tfaces = {{0, 1, 2}, {0, 2, 1}};
    return o;
}

ThreeDsMesh ThreeDsQuad(const std::string& name) {
    return {name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {1, 2}, {}};
}

TqnObject TqnTriangle(const std::string& name) {
    return {name, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {{0, 0}, {256, 0}, {0, 256}}, {{0, 1, 2}}};
}

class ConvertToZRMSources : public ::testing::TestWithParam<Source> {};

TEST_P(ConvertToZRMSources, WritesAZrmFileThatReadsAsTheSourceModel) {
    TempFiles files;
    std::string source = files.Add(GetParam().name, GetParam().bytes);
    std::string target = files.Add(GetParam().name + ".zrm");
    ASSERT_TRUE(ConvertToZRM(Wide(source).c_str(), Wide(target).c_str()));
    RefPtr<Surface> expected, converted;
    // Only this copy is lowered, to pick the expected reader. The file keeps its capitals, so
    // MODEL.ASE checks that the conversion ignores case too.
    std::string lower = GetParam().name;
    for (char& c : lower) c = char(std::tolower(c));
    if (lower.find(".ase") != lower.npos)
        ASSERT_TRUE(ReadASE(Wide(source).c_str(), expected));
    else if (lower.find(".3ds") != lower.npos)
        ASSERT_TRUE(Read3DS(Wide(source).c_str(), expected));
    else
        ASSERT_TRUE(ReadTQN(Wide(source).c_str(), expected));
    ASSERT_TRUE(ReadZRM(Wide(target).c_str(), converted));
    EXPECT_TRUE(SameSurface(*expected, *converted));
    // Two empty surfaces could compare equal, so the converted one must also have faces.
    EXPECT_GT(converted->faces.Count(), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertToZRMSources,
    ::testing::Values(Source{"model.ase", MakeAse({AseQuad("door#nc"), AseQuad("roof")})},
                      Source{"MODEL.ASE", MakeAse({AseQuad("capitals")})},
                      Source{"model.3ds", Make3ds({ThreeDsQuad("Body"), ThreeDsQuad("Back L")})},
                      Source{"model.tqn", MakeTqn({TqnTriangle("glass"), TqnTriangle("roof")})}),
    [](const ::testing::TestParamInfo<Source>& info) { return "Source" + std::to_string(info.index); });

TEST(ConvertToZRM, ASourceThatIsNoReadableFormatWritesNothing) {
    TempFiles files;
    // The content comes from the ZRM generator, yet a .zrm name leads to none of the three source
    // readers.
    std::string zrm = files.Add("already.zrm", MakeZrm({}));
    std::string target = files.Add("target.zrm");
    EXPECT_FALSE(ConvertToZRM(Wide(zrm).c_str(), Wide(target).c_str()));
    EXPECT_FALSE(plat::FileExists(Wide(target).c_str()));
    EXPECT_FALSE(ConvertToZRM(nullptr, Wide(target).c_str()));
    EXPECT_FALSE(ConvertToZRM(Wide(zrm).c_str(), nullptr));
}

TEST(ConvertToZRM, AReaderFailureIsLoggedByTheReaderAndWritesNothing) {
    TempFiles files;
    std::string bad = files.Add("broken.3ds", "not a 3DS file");
    std::string target = files.Add("target.zrm");
    // Created before the conversion, whose messages are checked below.
    LogWatch log;
    EXPECT_FALSE(ConvertToZRM(Wide(bad).c_str(), Wide(target).c_str()));
    EXPECT_TRUE(log.Logged("... Read3DS failed"));
    // The reader has already reported the failure, so the converter must not add a second message
    // of its own.
    EXPECT_FALSE(log.Logged("... helpers_ConvertToZRM failed"));
    EXPECT_FALSE(plat::FileExists(Wide(target).c_str()));
    // Added without bytes, so this source does not exist on disk. The target is the same unwritten
    // path as before.
    EXPECT_FALSE(ConvertToZRM(Wide(files.Add("missing.ase")).c_str(), Wide(target).c_str()));
    EXPECT_FALSE(plat::FileExists(Wide(target).c_str()));
}

TEST(ConvertToZRM, AnUnwritableTargetGivesFalse) {
    TempFiles files;
    std::string source = files.Add("model.ase", MakeAse({AseQuad("q")}));
    // The source is valid here, so false can only come from the target, whose folder does not
    // exist.
    EXPECT_FALSE(ConvertToZRM(Wide(source).c_str(), L"/nonexistent/folder/out.zrm"));
}

}  // namespace
