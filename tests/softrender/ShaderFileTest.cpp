// Shader files: the keyword grammar, definitions that repeat or break off, comments, missing files, the
// C locale for numbers, and the shipped default.shd.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "softrender/ShaderMan.h"
#include "softrender/ShaderParser.h"

namespace {

// Writes small shader texts to temp files, parses each into a ShaderMan and checks the records
// found by name. The parser reads the whole file in its constructor, so the tests build one and
// then look only at the list. A name without a record finds the list's Default() record, so
// comparing pointers with &Default() tells a missing shader from a defined one. Later tests cover
// a missing file, the directory argument, a comma-decimal locale, the list on its own and the
// shipped file.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "pelwick_" + name; }

// Writes the text to a file of its own and reads it into a fresh shader list.
void ReadShaders(const std::string& name, const std::string& text, ShaderMan& shaders) {
    std::string path = TempPath(name);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it. Binary mode keeps the line ends as each case spells them.
    std::ofstream(path, std::ios::binary) << text;
    ShaderParser parser(plat::Utf8ToWide(path).c_str(), nullptr, shaders);
}

void ExpectColor(const Vector4& c, double r, double g, double b, double a) {
    EXPECT_DOUBLE_EQ(c.x, r);
    EXPECT_DOUBLE_EQ(c.y, g);
    EXPECT_DOUBLE_EQ(c.z, b);
    EXPECT_DOUBLE_EQ(c.w, a);
}

// The name serves as both the temp file's name and the test's suffix, so it must be unique and
// made of letters and digits.
struct ReaderCase {
    const char* name;
    std::string text;
    std::function<void(ShaderMan&)> check;
};

class ShaderReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ShaderReader, ReadsWhatTheFileDefines) {
    ShaderMan shaders;
    ReadShaders(GetParam().name, GetParam().text, shaders);
    GetParam().check(shaders);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShaderReader,
    ::testing::Values(
        ReaderCase{"ASecondBlockChangesTheFirstRecord",
                   "*shader road {\n*ground\n*swsolid 0.5 0.6 0.7 0.8\n*swwire 0.1 0.2 0.3 0.4\n}\n"
                   "*shader ROAD\n{\n*swfill\n*swsolid 0.1 0.2\n}\n",
                   [](ShaderMan& s) {
                       ASSERT_EQ(s.Count(), 1);
                       Shader* road = s.Find(L"Road");
                       EXPECT_EQ(road->order, 3) << "the first block's category stays";
                       EXPECT_TRUE(road->swfill);
                       // The second block gives only red and green, so blue and alpha stay from
                       // the first: (0.5, 0.6, 0.7, 0.8) becomes (0.1, 0.2, 0.7, 0.8).
                       ExpectColor(road->fillColor, 0.1, 0.2, 0.7, 0.8);
                       ExpectColor(road->lineColor, 0.1, 0.2, 0.3, 0.4);
                   }},
        ReaderCase{"ACommentedShaderIsIgnored",
                   "# *shader road {\n#*shader track { *track }\n*shader grid { # a comment\n*grid # here too\n}\n",
                   [](ShaderMan& s) {
                       // A # hides the rest of its line, whether it starts the line or follows a
                       // brace or keyword, so only grid is counted.
                       EXPECT_EQ(s.Count(), 1);
                       EXPECT_EQ(s.Find(L"road"), &s.Default());
                       EXPECT_EQ(s.Find(L"grid")->order, 2);
                   }},
        ReaderCase{"ABlockThatBreaksOffKeepsWhatWasRead", "*shader track {\n*track\n*swwire 1 0 0 1\n*swfill",
                   [](ShaderMan& s) {
                       // The text ends right behind *swfill, with neither a line end nor a brace,
                       // and the flag still counts.
                       Shader* track = s.Find(L"track");
                       ASSERT_NE(track, &s.Default());
                       EXPECT_EQ(track->order, 6);
                       EXPECT_TRUE(track->swfill);
                       ExpectColor(track->lineColor, 1, 0, 0, 1);
                   }},
        ReaderCase{"ANameWithoutABraceDefinesOnlyTheDefaults", "*shader\n*shader poly *poly\n*swfill\n",
                   [](ShaderMan& s) {
                       // The lone *shader adds no record. Without a { the words after poly are not
                       // read into it: *poly would give order 5, but the order stays at the
                       // default 7.
                       ASSERT_EQ(s.Count(), 1);
                       EXPECT_EQ(s.Find(L"poly")->order, 7);
                       EXPECT_FALSE(s.Find(L"poly")->swfill);
                   }},
        ReaderCase{"EveryCategoryAndFlag",
                   "*shader a {\n*sky\n}\n*shader b {\n*GRID\n}\n*shader c {\n*ground\n}\n*shader d {\n*bmp\n}\n"
                   "*shader e {\n*poly\n}\n*shader f {\n*Track\n*transparent\n}\n*shader g {\n*wire 0.5\n*solid 0 0 0 0\n}\n",
                   [](ShaderMan& s) {
                       // The blocks a to f name the categories in rising order, so index i expects
                       // order i + 1. *GRID and *Track show that the case of a keyword does not
                       // matter.
                       const wchar_t* names[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
                       for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Find(names[i])->order, i + 1) << i;
                       EXPECT_TRUE(s.Find(L"f")->transparent);
                       EXPECT_FALSE(s.Find(L"e")->transparent);
                       // *wire and *solid set the same colours as *swwire and *swsolid. With red
                       // alone given, green, blue and alpha come out as 0, 0 and 1.
                       ExpectColor(s.Find(L"g")->lineColor, 0.5, 0, 0, 1);
                       ExpectColor(s.Find(L"g")->fillColor, 0, 0, 0, 0);
                   }},
        ReaderCase{"AnUnknownKeywordSkipsItsLine", "*shader a {\n*bogus *swfill\n*transparent\n}\n",
                   [](ShaderMan& s) {
                       // The rest of the line goes with the unknown word, *swfill included;
                       // reading resumes on the next line.
                       EXPECT_FALSE(s.Find(L"a")->swfill);
                       EXPECT_TRUE(s.Find(L"a")->transparent);
                   }},
        ReaderCase{"SemicolonsEndLinesAndCarriageReturnsAreBlank",
                   "*shader b {\r\n*swwire 0.5 ; *swfill ; *poly\r\n}\r\n*shader c { ; *track ; }",
                   [](ShaderMan& s) {
                       ExpectColor(s.Find(L"b")->lineColor, 0.5, 0, 0, 1);
                       EXPECT_TRUE(s.Find(L"b")->swfill);
                       EXPECT_EQ(s.Find(L"b")->order, 5);
                       EXPECT_EQ(s.Find(L"c")->order, 6);
                   }},
        ReaderCase{"AWordThatIsNoNumberReadsAsZero", "*shader n {\n*swsolid x 0.5 1e-1 -2\n}\n",
                   [](ShaderMan& s) { ExpectColor(s.Find(L"n")->fillColor, 0, 0.5, 0.1, -2); }},
        ReaderCase{"ATooLongTokenEndsTheReading",
                   "*shader a {\n*ground\n" + std::string(2000, 'x') + "\n*swfill\n}\n*shader b {\n}\n",
                   [](ShaderMan& s) {
                       // What came before the 2000-character word stays; the flag behind it and
                       // the whole block b are never read.
                       EXPECT_EQ(s.Find(L"a")->order, 3);
                       EXPECT_FALSE(s.Find(L"a")->swfill);
                       EXPECT_EQ(s.Find(L"b"), &s.Default());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShaderFile, AMissingFileLeavesOnlyTheDefaultShader) {
    ShaderMan shaders;
    // Lines kept from earlier tests would spoil the count of exactly one below.
    ClearLog();
    ShaderParser parser(L"no such folder/none.shd", nullptr, shaders);
    EXPECT_EQ(shaders.Count(), 0);
    Shader* found = shaders.Find(L"road");
    EXPECT_EQ(found, &shaders.Default());
    EXPECT_EQ(found->order, 7);
    EXPECT_FALSE(found->swfill);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Parser::Parser file <no such folder/none.shd> not found"), std::string::npos);
}

TEST(ShaderFile, IsFoundInTheDirectoryWhenNotUnderItsName) {
    ShaderMan shaders;
    ReadShaders("indir.shd", "*shader found {\n*bmp\n}\n", shaders);
    ShaderMan again;
    // TempPath put the prefix before the name, so this bare name matches the file just written.
    // The file lies in the temp directory, so the second argument is what leads to it.
    ShaderParser parser(L"pelwick_indir.shd", plat::Utf8ToWide(::testing::TempDir()).c_str(), again);
    EXPECT_EQ(again.Find(L"found")->order, 4);
}

// Numbers are read in the C locale whatever the program's locale is. No comma-decimal locale is installed
// on a fresh machine, so the test compiles one into a folder of its own.
TEST(ShaderFile, NumbersReadTheSameInACommaDecimalLocale) {
    std::string folder = TempPath("locales");
    std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    // setlocale looks for compiled locales in this folder, so the variable must be set before the
    // call.
    setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "the built locale does not load";
    // With a point as the decimal sign the test would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ShaderMan shaders;
    ReadShaders("comma.shd", "*shader c {\n*swsolid 0.25 0.5 0.75 1.5\n*swwire 1,5\n}\n", shaders);
    // The locale belongs to the whole process, so it goes back to C before other tests run.
    std::setlocale(LC_ALL, "C");
    ExpectColor(shaders.Find(L"c")->fillColor, 0.25, 0.5, 0.75, 1.5);
    ExpectColor(shaders.Find(L"c")->lineColor, 1, 0, 0, 1);  // the comma ends the number in the file
}

TEST(ShaderMan, AddReusesANameAndCutsLongNames) {
    ShaderMan shaders;
    Shader* a = shaders.Add(L"Wheel1");
    // A value other than the default 7 would reveal a second Add that resets the record.
    a->order = 2;
    EXPECT_EQ(shaders.Add(L"wheel1"), a);
    EXPECT_EQ(a->order, 2) << "an existing record is returned unchanged";
    EXPECT_EQ(shaders.Add(nullptr), nullptr);
    std::wstring longName(150, L'n');
    Shader* cut = shaders.Add(longName.c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::wstring(cut->name), std::wstring(99, L'n'));
    EXPECT_EQ(shaders.Find(nullptr), &shaders.Default());
    shaders.Clear();
    EXPECT_EQ(shaders.Count(), 0);
    EXPECT_EQ(shaders.Find(L"wheel1"), &shaders.Default());
}

// The shipped file: every part name the scene queues, in the categories that stack the layers.
TEST(DefaultShaderFile, DefinesEveryQueuedPartInItsLayer) {
    ShaderMan shaders;
    ClearLog();
    ShaderParser parser(plat::Utf8ToWide(NX_DATA_DIR "/shaders/default.shd").c_str(), nullptr, shaders);
    // The streamed message is evaluated only when the check fails, so [0] is not taken from an
    // empty list.
    EXPECT_TRUE(KeptLogLines().empty()) << KeptLogLines()[0];
    struct Expected {
        const wchar_t* name;
        int order;
    };
    for (Expected e : {Expected{L"grid", 2}, {L"slope", 3}, {L"road", 3}, {L"bmpplane", 4}, {L"poly", 5}, {L"polydxf", 5},
                       {L"track", 6}, {L"white", 7}, {L"signplane", 7}, {L"wheel1", 7}, {L"wheel2", 7}, {L"default", 7},
                       {L"CarBody", 7}}) {
        Shader* s = shaders.Find(e.name);
        // The order alone cannot show a missing block for the names of order 7, since the default
        // record has order 7 too.
        EXPECT_NE(s, &shaders.Default()) << "no block for " << plat::WideToUtf8(e.name);
        EXPECT_EQ(s->order, e.order) << plat::WideToUtf8(e.name);
        EXPECT_FALSE(s->transparent) << plat::WideToUtf8(e.name);
    }
    EXPECT_TRUE(shaders.Find(L"slope")->swfill) << "the ground is a filled picture";
    EXPECT_TRUE(shaders.Find(L"default")->swfill) << "bodies are filled";
}

}  // namespace
