// Parser: the token table (comments, quotes, braces, ";", same-line and any-line reads, the rest-of-line
// form, CRLF files), line counting, over-long tokens, missing files, positions and numbers.
#include "geometry/Parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its files at the end of the test.
struct ScratchFolder {
    ScratchFolder() {
        // GoogleTest has a current test only while one is running, so a folder must be created
        // inside a test body.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests are named "Name/3"
        std::random_device random;
        // The random number separates test runs that go on at the same time.
        root = fs::temp_directory_path() / ("nadrix-parser-" + test + "-" + std::to_string(random()));
        fs::create_directories(root);
        // The log outlives a single test, so it is emptied here; otherwise LoggedMessages would
        // include lines of earlier tests.
        ClearLog();
    }
    // A parser declared after the folder is destroyed before this runs, so its file is no longer
    // in use when the folder is deleted.
    ~ScratchFolder() {
        fs::remove_all(root);
        ClearLog();
    }
    std::wstring Write(const std::string& name, const std::string& content) const {
        // The unnamed stream closes at the end of the statement, before the name is handed out.
        // Binary mode keeps the line ends exactly as given, which the CRLF cases and the file
        // positions depend on.
        std::ofstream(root / name, std::ios::binary) << content;
        return Name(name);
    }
    // Only the name is built and nothing is created, so it also serves for files that are meant to
    // be missing.
    std::wstring Name(const std::string& name) const { return plat::Utf8ToWide((root / name).string()); }

    fs::path root;
};

// The logged messages without their 20-character time and number prefix.
std::vector<std::string> LoggedMessages() {
    std::vector<std::string> messages;
    // substr throws for a line shorter than 20 characters, so a change of the log's prefix shows
    // up here first.
    for (const std::string& line : KeptLogLines()) messages.push_back(line.substr(20));
    return messages;
}

// The values stand for three ways to call the parser: Token(true) may cross line ends,
// Token(false) stays on the line, and Token() takes the rest of the line.
enum class Read { AnyLine, SameLine, RestOfLine };
// The token is compared only when found is true; steps that expect nothing leave it empty.
struct Step {
    Read read;
    bool found;
    std::string token;
};
Step Any(std::string token) {
    return {Read::AnyLine, true, std::move(token)};
}
Step Same(std::string token) {
    return {Read::SameLine, true, std::move(token)};
}
Step Rest(std::string token) {
    return {Read::RestOfLine, true, std::move(token)};
}
const Step kNoneOnAnyLine{Read::AnyLine, false, ""};
const Step kNoneOnThisLine{Read::SameLine, false, ""};
const Step kNoneForRest{Read::RestOfLine, false, ""};

struct TokenCase {
    const char* name;
    std::string content;
    std::vector<Step> steps;
    int lines;  // line feeds passed after the last step
};
std::ostream& operator<<(std::ostream& out, const TokenCase& c) {
    return out << c.name;
}
class ParserTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ParserTokens, ReadsTheTokensInOrderAndCountsEveryLine) {
    const TokenCase& c = GetParam();
    ScratchFolder folder;
    // The temporary wide string lives until the constructor has returned, which is long enough for
    // opening the file.
    Parser parser(folder.Write("tokens.txt", c.content).c_str(), nullptr);
    ASSERT_TRUE(parser.IsOpen());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        bool found =
            step.read == Read::RestOfLine ? parser.Token() : parser.Token(step.read == Read::AnyLine);
        // A wrong result stops the test, because each step reads on from where the one before
        // stopped and later mismatches would mean nothing.
        ASSERT_EQ(found, step.found) << "step " << i;
        if (found) {
            EXPECT_EQ(std::string(g_tokenBuffer), step.token) << "step " << i;
        }
    }
    // Lines are counted by line feeds passed, not by tokens read, and are checked once after the
    // last step.
    EXPECT_EQ(parser.line, c.lines);
}

// A word leaves the character that ended it unread, which explains the counts: in "a\tb\n" the
// line feed behind b is still ahead, so 0 lines are expected. A failed same-line read does pass
// the line end, so the next same-line read starts on the following line. The CRLF case counts 5:
// one feed each after 1, inside the quotes, after the closing quote, after { and after }; the
// quoted text comes back as "a\nb" without its carriage return.
INSTANTIATE_TEST_SUITE_P(
    Files, ParserTokens,
    ::testing::Values(
        TokenCase{"quotes and braces",
                  "a \"b c\" {d}\n",
                  {Any("a"), Any("b c"), Any("{"), Any("d"), Any("}"), kNoneOnAnyLine},
                  1},
        TokenCase{"braces directly after words",
                  "w{x}y\n",
                  {Any("w"), Any("{"), Any("x"), Any("}"), Any("y"), kNoneOnAnyLine},
                  1},
        TokenCase{"a comment line crossed", "# a comment line\nx\n", {Any("x"), kNoneOnAnyLine}, 2},
        TokenCase{"a comment line ends the line",
                  "# a comment line\nx\n",
                  {kNoneOnThisLine, Same("x"), kNoneOnThisLine, kNoneOnAnyLine},
                  2},
        TokenCase{"a comment behind values",
                  "k 1 # rest of it\nm\n",
                  {Any("k"), Same("1"), kNoneOnThisLine, Any("m"), kNoneOnAnyLine},
                  2},
        TokenCase{"a semicolon ends the line",
                  "a;b\n",
                  {Same("a"), kNoneOnThisLine, Same("b"), kNoneOnThisLine},
                  1},
        TokenCase{"a semicolon crossed", "a;b\n", {Any("a"), Any("b"), kNoneOnAnyLine}, 1},
        TokenCase{"a line feed right after a value ends the line",
                  "key 1 2\nnext 3\n",
                  {Any("key"), Same("1"), Same("2"), kNoneOnThisLine, Any("next"), Same("3"), kNoneOnThisLine,
                   kNoneOnAnyLine},
                  2},
        TokenCase{"an empty line ends the line too",
                  "a\n\nb\n",
                  {Same("a"), kNoneOnThisLine, kNoneOnThisLine, Same("b")},
                  2},
        TokenCase{"the last word without a final line feed", "a b", {Any("a"), Any("b"), kNoneOnAnyLine}, 0},
        TokenCase{"the last quoted string without a final line feed",
                  "x \"y z\"",
                  {Any("x"), Any("y z"), kNoneOnAnyLine},
                  0},
        TokenCase{"empty quotes", "\"\"x\n", {Any(""), Any("x"), kNoneOnAnyLine}, 1},
        TokenCase{"a quoted line feed is kept and counted",
                  "\"one\ntwo\"\nz\n",
                  {Any("one\ntwo"), Any("z"), kNoneOnAnyLine},
                  3},
        TokenCase{"a brace right after a closing quote", "\"q\"}\n", {Any("q"), Any("}"), kNoneOnAnyLine}, 1},
        TokenCase{"tabs separate", "a\tb\n", {Any("a"), Same("b")}, 0},
        TokenCase{"bytes above 127 are token bytes",
                  "M\xC3\xBCller \xFC\n",
                  {Any("M\xC3\xBCller"), Same("\xFC"), kNoneOnThisLine},
                  1},
        TokenCase{"CRLF line ends",
                  "key 1\r\nnext \"a\r\nb\"\r\n{\r\n}\r\n",
                  {Any("key"), Same("1"), kNoneOnThisLine, Any("next"), Same("a\nb"), kNoneOnThisLine,
                   Any("{"), Any("}"), kNoneOnAnyLine},
                  5},
        TokenCase{"the rest of a line keeps inner and trailing blanks",
                  "  name with blanks  \nnext\n",
                  {Rest("name with blanks  "), Rest("next"), kNoneForRest},
                  2},
        TokenCase{"the rest of a line stops at separators and control characters",
                  "  a b;c{d\te\n",
                  {Rest("a b"), Rest("c"), Rest("{"), Rest("d"), Rest("e"), kNoneForRest},
                  1},
        TokenCase{"the rest of a line takes a number sign as text",
                  "# not a comment\n",
                  {Rest("# not a comment"), kNoneForRest},
                  1},
        TokenCase{"the rest of a line reads quotes and braces",
                  "\"x y\" z\n{a}\n",
                  {Rest("x y"), Rest("z"), Rest("{"), Rest("a"), Rest("}"), kNoneForRest},
                  2},
        TokenCase{"the rest of a line in a CRLF file",
                  "  0\r\nSECTION\r\n  2\r\nENTITIES",
                  {Rest("0"), Rest("SECTION"), Rest("2"), Rest("ENTITIES"), kNoneForRest},
                  3}));

// The two strings are put directly around the long token, so the same length limit is tested for
// quoted text, a plain word and a word ended by a brace.
struct TooLargeCase {
    const char* name;
    std::string before, after;  // around the token's bytes
};
std::ostream& operator<<(std::ostream& out, const TooLargeCase& c) {
    return out << c.name;
}
class ParserTokenLength : public ::testing::TestWithParam<TooLargeCase> {};

TEST_P(ParserTokenLength, TakesTokensOf1023BytesAndRefusesLongerOnesWithTheirLine) {
    const TooLargeCase& c = GetParam();
    ScratchFolder folder;
    std::wstring fits =
        folder.Write("fits.txt", "x\n\n" + c.before + std::string(1023, 'q') + c.after + "\nz\n");
    {
        Parser parser(fits.c_str(), nullptr);
        ASSERT_TRUE(parser.Token(true));
        ASSERT_TRUE(parser.Token(true));
        EXPECT_EQ(std::string(g_tokenBuffer), std::string(1023, 'q'));
    }
    // A token of exactly the greatest length must not leave a message either.
    EXPECT_TRUE(LoggedMessages().empty());

    std::wstring tooLong =
        folder.Write("long.txt", "x\n\n" + c.before + std::string(1024, 'q') + c.after + "\nz\n");
    Parser parser(tooLong.c_str(), nullptr);
    ASSERT_TRUE(parser.Token(true));
    EXPECT_FALSE(parser.Token(true));
    std::string path = plat::WideToUtf8(tooLong);
    EXPECT_EQ(LoggedMessages(),
              std::vector<std::string>{"... Parser::Token too large on line 2 <" + path + ">"});
    // Reading does not resume after the refusal, although a short word z stands on the next line,
    // and the further calls add no second message.
    EXPECT_FALSE(parser.Token(true)) << "the rest of the refused token is not read as a token";
    EXPECT_FALSE(parser.Token());
    EXPECT_EQ(LoggedMessages().size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Kinds, ParserTokenLength,
                         ::testing::Values(TooLargeCase{"quoted", "\"", "\""}, TooLargeCase{"word", "", ""},
                                           TooLargeCase{"word before a brace", "", "{"}));

// The constructor writes the one message; the calls after it must fail quietly, in each of their
// forms.
TEST(ParserFile, AMissingFileLogsOnceAndEveryCallReturnsFalse) {
    ScratchFolder folder;
    std::wstring name = folder.Name("missing.txt");
    Parser parser(name.c_str(), nullptr);
    EXPECT_FALSE(parser.IsOpen());
    EXPECT_FALSE(parser.Token(true));
    EXPECT_FALSE(parser.Token(false));
    EXPECT_FALSE(parser.Token());
    EXPECT_FALSE(parser.Line(false));
    EXPECT_EQ(LoggedMessages(),
              std::vector<std::string>{"... Parser::Parser file <" + plat::WideToUtf8(name) + "> not found"});
}

TEST(ParserFile, ANullNameOpensNothingAndLogsNothing) {
    ScratchFolder folder;
    // A usable directory is passed along to show that it is not opened in place of the missing
    // name.
    Parser parser(nullptr, folder.Name("").c_str());
    EXPECT_FALSE(parser.IsOpen());
    EXPECT_FALSE(parser.Token(true));
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(ParserFile, TheDirectoryIsTriedWhenTheNameAloneDoesNotOpen) {
    ScratchFolder folder;
    fs::create_directories(folder.root / "shaders");
    std::ofstream(folder.root / "shaders" / "default.shd") << "*shader\n";
    std::wstring directory = plat::Utf8ToWide(folder.root.string());
    // The directory may end in a backslash, a slash or no separator, and backslashes have to work
    // inside it as well. The name alone is tried first, so the working directory must not contain
    // a default.shd of its own.
    for (std::wstring given :
         {directory + L"\\shaders\\", directory + L"/shaders/", directory + L"\\shaders"}) {
        Parser parser(L"default.shd", given.c_str());
        ASSERT_TRUE(parser.IsOpen());
        EXPECT_EQ(parser.path, L"default.shd") << "the name as given, not the folder's";
        ASSERT_TRUE(parser.Token(true));
        EXPECT_STREQ(g_tokenBuffer, "*shader");
    }
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST(ParserFile, TheEndOfTheFileOnARequiredLineIsReportedAsIncomplete) {
    ScratchFolder folder;
    std::wstring name = folder.Write("short.txt", "\nkey");
    Parser parser(name.c_str(), nullptr);
    ASSERT_TRUE(parser.Token(true));
    EXPECT_FALSE(parser.Token(false));
    EXPECT_EQ(LoggedMessages(),
              std::vector<std::string>{"... Parser::Line 1 is incomplete <" + plat::WideToUtf8(name) + ">"});
}

TEST(ParserFile, TellAndSeekComeBackToAPlaceRightAfterAToken) {
    ScratchFolder folder;
    Parser parser(folder.Write("blocks.dxf", "BLOCK\r\n  A\r\nB\r\n").c_str(), nullptr);
    ASSERT_TRUE(parser.Token());
    EXPECT_STREQ(g_tokenBuffer, "BLOCK");
    // Positions are byte offsets: BLOCK takes bytes 0 to 4, so 5 is the carriage return.
    long afterBlock = parser.Tell();
    EXPECT_EQ(afterBlock, 5) << "the character that ended the token is still to be read";
    ASSERT_TRUE(parser.Token());
    EXPECT_STREQ(g_tokenBuffer, "A");
    ASSERT_TRUE(parser.Token());
    ASSERT_FALSE(parser.Token()) << "end of the file";
    // Seeking has to work even after a read has hit the end of the file, so that state must not
    // stick.
    ASSERT_TRUE(parser.Seek(afterBlock));
    ASSERT_TRUE(parser.Token());
    EXPECT_STREQ(g_tokenBuffer, "A");
    ASSERT_TRUE(parser.Token());
    EXPECT_STREQ(g_tokenBuffer, "B");
}

// The expected value may be an infinity, written as HUGE_VAL, for texts beyond the range of
// double.
struct NumberCase {
    const char* text;
    double value;
};
std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << '"' << c.text << '"';
}
class ParserNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParserNumbers, ReadTheLeadingDecimalNumber) {
    auto [text, value] = GetParam();
    // Infinities are compared for equality, because the difference of two equal infinities is not
    // a number and EXPECT_NEAR would fail on it.
    if (std::isinf(value)) {
        EXPECT_EQ(Parser::ToDouble(text), value) << text;
    } else {
        // The tolerance is relative: 2e-9 for -2000, and zero for an expected 0, which must
        // therefore be met exactly.
        EXPECT_NEAR(Parser::ToDouble(text), value, 1e-12 * std::fabs(value)) << text;
    }
}
// Reading stops at the first character that does not continue a decimal number, so "12,5" gives 12
// and "0x10" gives 0, and "inf" and "nan" are plain text. The last cases need mantissa and
// exponent to be taken together: 100000e-310 is 1e-305, well within range, although 1e-310 on its
// own is too small to keep full precision, while 0.0001e-330 is 1e-334 and becomes 0.
INSTANTIATE_TEST_SUITE_P(Texts, ParserNumbers,
                         ::testing::Values(NumberCase{"1.5", 1.5}, NumberCase{"-2e3", -2000},
                                           NumberCase{"+.5", 0.5}, NumberCase{"5.", 5},
                                           NumberCase{"  7.25x", 7.25},
                                           NumberCase{"-0.017453292519943295", -0.017453292519943295},
                                           NumberCase{"12,5", 12}, NumberCase{"abc", 0}, NumberCase{"", 0},
                                           NumberCase{"--5", 0}, NumberCase{"0x10", 0}, NumberCase{"inf", 0},
                                           NumberCase{"nan", 0}, NumberCase{"1e400", HUGE_VAL},
                                           NumberCase{"-1e400", -HUGE_VAL}, NumberCase{"1e-400", 0},
                                           NumberCase{"0.0001e-330", 0}, NumberCase{"100000e-310", 1e-305}));

// A null text is a permitted argument for both conversions and counts as no number.
TEST(ParserNumberText, NullReadsAsZero) {
    EXPECT_EQ(Parser::ToDouble(nullptr), 0);
    EXPECT_EQ(Parser::ToInt(nullptr), 0);
}

TEST(ParserNumberText, IntegersAreReadUpToTheFirstNonDigitAndHeldToTheIntRange) {
    EXPECT_EQ(Parser::ToInt("12"), 12);
    EXPECT_EQ(Parser::ToInt(" -7x"), -7);
    EXPECT_EQ(Parser::ToInt("+3"), 3);
    EXPECT_EQ(Parser::ToInt("3.9"), 3);
    EXPECT_EQ(Parser::ToInt("x1"), 0);
    // Twenty nines exceed even a 64-bit integer, so the limit has to hold while digits are being
    // gathered, not just at the end.
    EXPECT_EQ(Parser::ToInt("99999999999999999999"), INT_MAX);
    // The lowest int is itself a valid value, although its digits without the sign exceed INT_MAX
    // by one.
    EXPECT_EQ(Parser::ToInt("-2147483648"), INT_MIN);
    EXPECT_EQ(Parser::ToInt("-99999999999999999999"), INT_MIN);
}

}  // namespace
