// Log: line prefix under a fixed clock, the 511-character cut, UTF-8, the exact bytes of the file,
// kept lines when the file cannot be written, concurrent logging, and the code-page conversions.
#include "geometry/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"

namespace {

namespace fs = std::filesystem;

// Kept outside the tests so that FixedClock can return whatever the running test has stored; a
// test moves time by writing to it.
plat::LocalTime g_clock;
plat::LocalTime FixedClock() {
    return g_clock;
}

// Four lines, the last one empty. It fits the date set in SetUp, so a test that flushes under
// another date must spell out its own header.
const char* const kHeader25December2026 = "----------------\ndate: 25.12.2026\n----------------\n\n";

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The kept lines are shared by the whole process, so leftovers of another test would shift
        // the line numbers.
        ClearLog();
        // Year, month, day, hour, minute, second and millisecond; the time prints as 09:05:03.007.
        g_clock = plat::LocalTime{2026, 12, 25, 9, 5, 3, 7};
        plat::SetLocalTimeSource(FixedClock);
        // The test name plus a random number keeps runs at the same time out of each other's
        // folder.
        std::random_device random;
        folder =
            fs::temp_directory_path() /
            ("nadrix-log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        ClearLog();
        // Takes FixedClock out again, so that suites running later do not get its time.
        plat::SetLocalTimeSource(nullptr);
        fs::remove_all(folder);
    }

    std::wstring PathOf(const std::string& name) const { return plat::Utf8ToWide((folder / name).string()); }
    static std::string ReadFile(const fs::path& p) {
        // Binary mode keeps the line ends as stored, so a carriage return in the file would show
        // up as a difference.
        std::ifstream in(p, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    fs::path folder;
};

TEST_F(LogTest, TheFirstLineCarriesTheTimeAndNumberOneInTwentyCharacters) {
    Log(L"... Simulation::AddBody failed");
    ASSERT_EQ(KeptLogLines().size(), 1u);
    // The prefix is 12 characters of time, a space, the number in 5 characters, a colon and a
    // space: 20 in all.
    EXPECT_EQ(KeptLogLines()[0], "09:05:03.007     1: ... Simulation::AddBody failed");
}

TEST_F(LogTest, LineNumbersAreRightAlignedInFiveCharacters) {
    g_clock = plat::LocalTime{2026, 1, 2, 23, 59, 59, 999};
    for (int i = 0; i < 12; ++i) Log(L"... line %d", i + 1);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[8], "23:59:59.999     9: ... line 9");
    EXPECT_EQ(lines[11], "23:59:59.999    12: ... line 12");
}

// storedLength includes the prefix: 1 + 20 = 21 fits, while 492 + 20 = 512 is cut to 511.
struct CutCase {
    int messageLength;
    size_t storedLength;
};
std::ostream& operator<<(std::ostream& out, const CutCase& c) {
    return out << c.messageLength << " characters";
}
// Sets no fixed clock, so the tests here compare lengths and the text from position 20 on, not the
// time.
class LogCut : public ::testing::TestWithParam<CutCase> {
protected:
    void SetUp() override { ClearLog(); }
    void TearDown() override { ClearLog(); }
};

// The prefix takes 20 of the 511 characters, so 491 message characters fit.
TEST_P(LogCut, ALineHoldsAtMost511CharactersIncludingThePrefix) {
    auto [messageLength, storedLength] = GetParam();
    std::wstring message(size_t(messageLength), L'x');
    Log(message.c_str());
    Log(L"<%ls>", message.c_str());  // expanded from an argument, beyond the first formatting buffer
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), storedLength);
    EXPECT_EQ(lines[0].substr(20), std::string(storedLength - 20, 'x'));
    // The brackets add 2 characters. A message of 490 gives 510 + 2 = 512, which is cut to 511 and
    // loses its closing bracket.
    EXPECT_EQ(lines[1].size(), std::min<size_t>(storedLength + 2, 511));
    EXPECT_EQ(lines[1].substr(20, 2), "<x");
}
INSTANTIATE_TEST_SUITE_P(Lengths, LogCut,
                         ::testing::Values(CutCase{1, 21}, CutCase{490, 510}, CutCase{491, 511},
                                           CutCase{492, 511}, CutCase{600, 511}, CutCase{5000, 511}));

TEST_F(LogTest, NonAsciiTextIsKeptAndWrittenAsUtf8) {
    Log(L"... Stra\u00DFe <%ls>", L"M\u00FCller \u20AC \U0001F697 \u0416");
    // The literal is broken after \x9F because the next letter, e, is a hex digit and would be
    // read as part of the escape.
    std::string expected =
        "09:05:03.007     1: ... Stra\xC3\x9F"
        "e <M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x9A\x97 \xD0\x96>";
    ASSERT_EQ(KeptLogLines().size(), 1u);
    EXPECT_EQ(KeptLogLines()[0], expected);
    ASSERT_EQ(FlushLog(PathOf("utf8.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "utf8.log"), kHeader25December2026 + expected + "\n\n");
}

TEST_F(LogTest, PercentSignsAreWrittenExactlyAsFormatted) {
    // The argument's own %d and %s must stay as they are; formatting the finished line a second
    // time would try to expand them.
    Log(L"... 100%% done <%ls>", L"50% off %d %s");
    const std::string expected = "09:05:03.007     1: ... 100% done <50% off %d %s>";
    EXPECT_EQ(KeptLogLines()[0], expected);
    ASSERT_EQ(FlushLog(PathOf("percent.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "percent.log"), kHeader25December2026 + expected + "\n\n");
}

TEST_F(LogTest, FlushWritesTheDateHeaderEveryLineAndOneEmptyLine) {
    Log(L"... A::B failed");
    // Changes the clock between two calls: the lines below differ in their milliseconds, so the
    // time is taken on logging, not on flushing.
    g_clock.millisecond = 42;
    Log(L"... C::D failed <%d>", 7);
    ASSERT_EQ(FlushLog(PathOf("nadrix.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "nadrix.log"), std::string(kHeader25December2026) +
                                                   "09:05:03.007     1: ... A::B failed\n"
                                                   "09:05:03.042     2: ... C::D failed <7>\n"
                                                   "\n");
    EXPECT_TRUE(KeptLogLines().empty());
}

TEST_F(LogTest, FlushWithNoLinesWritesTheHeaderAndOneEmptyLine) {
    // The year 987 checks the padding to four digits.
    g_clock = plat::LocalTime{987, 3, 4, 0, 0, 0, 0};
    ASSERT_EQ(FlushLog(PathOf("empty.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "empty.log"), "----------------\ndate: 04.03.0987\n----------------\n\n\n");
}

TEST_F(LogTest, NumberingRestartsAfterAFlushAndTheNextFlushTruncates) {
    Log(L"first");
    Log(L"second");
    ASSERT_EQ(FlushLog(PathOf("a.log").c_str()), 0);
    // The flush emptied the list, so this line is number 1 again, and writing the same file once
    // more must replace its contents, not append.
    Log(L"third");
    EXPECT_EQ(KeptLogLines()[0], "09:05:03.007     1: third");
    ASSERT_EQ(FlushLog(PathOf("a.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "a.log"),
              kHeader25December2026 + std::string("09:05:03.007     1: third\n\n"));
}

TEST_F(LogTest, AFileThatCannotBeOpenedReportsFailureAndKeepsTheLines) {
    Log(L"... kept");
    fs::create_directories(folder / "a-folder");
    // A parent folder that does not exist, a folder in place of the file and a null path each give
    // -1. The line survives them, so the next one gets number 2.
    EXPECT_EQ(FlushLog(PathOf("missing/nadrix.log").c_str()), -1);
    EXPECT_EQ(FlushLog(PathOf("a-folder").c_str()), -1);
    EXPECT_EQ(FlushLog(nullptr), -1);
    ASSERT_EQ(KeptLogLines().size(), 1u);
    Log(L"... later");
    ASSERT_EQ(FlushLog(PathOf("nadrix.log").c_str()), 0);
    EXPECT_EQ(ReadFile(folder / "nadrix.log"),
              kHeader25December2026 + std::string("09:05:03.007     1: ... kept\n"
                                                  "09:05:03.007     2: ... later\n\n"));
}

// /dev/full opens but refuses every write with "no space left", as a full disk does.
TEST_F(LogTest, AFileThatCannotBeWrittenReportsFailureAndKeepsTheLines) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    Log(L"... kept");
    // Opening succeeds here, so -1 shows that the outcome of the writing is checked too.
    EXPECT_EQ(FlushLog(L"/dev/full"), -1);
    EXPECT_EQ(KeptLogLines(), std::vector<std::string>{"09:05:03.007     1: ... kept"});
}

TEST_F(LogTest, ClearLogDropsEveryLine) {
    Log(L"one");
    Log(L"two");
    ClearLog();
    EXPECT_TRUE(KeptLogLines().empty());
    Log(L"three");
    // Position 13 is where the five-character number begins, after the time and a space.
    EXPECT_EQ(KeptLogLines()[0].substr(13), "    1: three");
}

TEST_F(LogTest, WriteLogFileWritesNadrixLogBesideTheProgram) {
    Log(L"... from the test");
    EXPECT_TRUE(WriteLogFile());
    fs::path file = plat::NativePath((plat::ProgramDirectory() + L"nadrix.log").c_str());
    std::string content = ReadFile(file);
    // The file lies beside the program, where TearDown does not reach, so it is removed before the
    // expectations.
    fs::remove(file);
    EXPECT_EQ(content, kHeader25December2026 + std::string("09:05:03.007     1: ... from the test\n\n"));
    EXPECT_TRUE(KeptLogLines().empty());
}

// Lines logged by several threads while another flushes: each line lands in exactly one file or stays
// kept, and every file is numbered 1, 2, 3, ... without gaps.
TEST_F(LogTest, ConcurrentLoggingAndFlushingLoseAndRepeatNothing) {
    constexpr int kThreads = 4, kPerThread = 300, kFlushes = 20;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop goes on changing it while the thread runs.
        writers.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) Log(L"m %d %d", t, i);
        });
    }
    // Runs while the writers are logging. Each flush gets a file of its own, so none overwrites
    // the lines of another.
    for (int f = 0; f < kFlushes; ++f) EXPECT_EQ(FlushLog(PathOf("f" + std::to_string(f)).c_str()), 0);
    for (std::thread& w : writers) w.join();

    // A multiset keeps duplicates, so a message written twice shows in both the total and its own
    // count.
    std::multiset<std::string> messages;
    // Checks that line i carries the number i + 1, then stores the text behind the prefix.
    auto take = [&messages](const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%5d", int(i + 1));
            EXPECT_EQ(lines[i].substr(13, 5), number);
            messages.insert(lines[i].substr(20));
        }
    };
    for (int f = 0; f < kFlushes; ++f) {
        std::istringstream file(ReadFile(folder / ("f" + std::to_string(f))));
        std::vector<std::string> lines;
        std::string text;
        // Skips the header; otherwise the loop below would take its text for log lines and stop at
        // its empty line.
        for (int skip = 0; skip < 4; ++skip) std::getline(file, text);
        while (std::getline(file, text) && !text.empty()) lines.push_back(text);
        take(lines);
    }
    // Adds the lines logged after the last flush. The writers have been joined, so the list no
    // longer changes.
    take(KeptLogLines());
    ASSERT_EQ(messages.size(), size_t(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(messages.count("m " + std::to_string(t) + " " + std::to_string(i)), 1u);
        }
    }
}

TEST(AnsiToWide, NullBuffersGiveNullAndWriteNothing) {
    wchar_t out[8] = {L'?', 0};
    EXPECT_EQ(AnsiToWide(nullptr, "abc", 8, 0), nullptr);
    EXPECT_EQ(AnsiToWide(out, nullptr, 8, 0), nullptr);
    EXPECT_EQ(AnsiToWide(out, "abc", 0, 0), nullptr);
    EXPECT_EQ(out[0], L'?');
}

TEST(AnsiToWide, TextThatDoesNotFitGivesNullAndAnEmptyBuffer) {
    wchar_t out[4] = {L'?', L'?', L'?', L'?'};
    EXPECT_EQ(AnsiToWide(out, "abcd", 4, 0), nullptr) << "four characters and the terminator need five";
    EXPECT_EQ(out[0], L'\0');
    // Three characters and the terminator fill the buffer exactly.
    EXPECT_EQ(AnsiToWide(out, "abc", 4, 0), out);
    EXPECT_EQ(std::wstring(out), L"abc");
}

TEST(AnsiToWide, TheAnsiCodePageReadsUtf8AndWindows1252) {
    wchar_t out[16];
    EXPECT_EQ(std::wstring(AnsiToWide(out, "M\xC3\xBCller", 16, 0)), L"M\u00FCller");
    // The byte FC cannot occur in valid UTF-8, so the text is read as Windows-1252, where FC is
    // the same letter.
    EXPECT_EQ(std::wstring(AnsiToWide(out, "M\xFCller", 16, 0)), L"M\u00FCller");
    EXPECT_EQ(std::wstring(AnsiToWide(out, "\x80", 16, 1252)), L"\u20AC");
    EXPECT_EQ(AnsiToWide(out, "x", 16, 437), nullptr);
}

TEST(WideToMultiByte, WritesUtf8ForAnsiAndChecksTheByteCapacity) {
    char out[8] = {'?', 0};
    // The text has 6 characters but 7 bytes in UTF-8, so counting characters would wrongly accept
    // a capacity of 7.
    EXPECT_EQ(WideToMultiByte(out, L"M\u00FCller", 7, 0), nullptr)
        << "seven bytes and the terminator need eight";
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(std::string(WideToMultiByte(out, L"M\u00FCller", 8, 0)), "M\xC3\xBCller");
    EXPECT_EQ(std::string(WideToMultiByte(out, L"M\u00FCller", 8, 1252)), "M\xFCller");
    EXPECT_EQ(WideToMultiByte(nullptr, L"x", 8, 0), nullptr);
    EXPECT_EQ(WideToMultiByte(out, nullptr, 8, 0), nullptr);
}

}  // namespace
