// Parser::RawLine: whole lines as they stand, for the readers of line-structured files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "geometry/Parser.h"
#include "platform/CodePages.h"

namespace {

namespace fs = std::filesystem;

// Checks RawLine on small files written byte for byte, alone and mixed with Token, Tell and Seek.
// Each test declares its ScratchFile before the Parser, so the parser is destroyed first and the
// file is removed afterwards. AllLines drains what is left from the current position.
struct ScratchFile {
    explicit ScratchFile(const std::string& content) {
        path = fs::temp_directory_path() / ("nadrix-rawline-" + std::to_string(std::random_device()()) + ".txt");
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before a parser opens it; binary mode keeps "\r\n" as written.
        std::ofstream(path, std::ios::binary) << content;
    }
    ~ScratchFile() { fs::remove(path); }
    std::wstring Name() const { return plat::Utf8ToWide(path.string()); }
    fs::path path;
};

std::vector<std::string> AllLines(Parser& parser) {
    std::vector<std::string> lines;
    std::string text;
    while (parser.RawLine(text)) lines.push_back(text);
    return lines;
}

TEST(ParserRawLine, KeepsEmptyLinesSeparatorsBracesAndCommentsAndTrimsTheCarriageReturn) {
    ScratchFile file("A;B\r\n\r\n{ x }\n\n  # not a comment \nlast");
    Parser parser(file.Name().c_str(), nullptr);
    EXPECT_EQ(AllLines(parser), (std::vector<std::string>{"A;B", "", "{ x }", "", "  # not a comment ", "last"}));
    // Six lines come back but the last has no line feed, so the count is 5.
    EXPECT_EQ(parser.line, 5) << "every line feed is counted";
}

TEST(ParserRawLine, ComesBackToAPlaceFromTellAndFollowsATokenRead) {
    ScratchFile file("0\nSECTION\n2\nBLOCKS\n");
    Parser parser(file.Name().c_str(), nullptr);
    ASSERT_TRUE(parser.Token(true));
    EXPECT_STREQ(g_tokenBuffer, "0");
    std::string text;
    ASSERT_TRUE(parser.RawLine(text));
    EXPECT_EQ(text, "") << "the rest of the token's line";
    long place = parser.Tell();
    ASSERT_TRUE(parser.RawLine(text));
    EXPECT_EQ(text, "SECTION");
    ASSERT_TRUE(parser.Seek(place));
    EXPECT_EQ(AllLines(parser), (std::vector<std::string>{"SECTION", "2", "BLOCKS"}));
}

TEST(ParserRawLine, PassesOverTheBytesOfALineBeyondTheTokenBuffer) {
    ScratchFile file(std::string(5000, 'x') + "\r\nnext\n");
    Parser parser(file.Name().c_str(), nullptr);
    std::string text;
    ASSERT_TRUE(parser.RawLine(text));
    // The buffer keeps one place for the terminating zero; the remaining bytes are dropped, not
    // returned as a further line.
    EXPECT_EQ(text, std::string(kTokenBufferSize - 1, 'x'));
    ASSERT_TRUE(parser.RawLine(text));
    EXPECT_EQ(text, "next");
    EXPECT_FALSE(parser.RawLine(text));
}

TEST(ParserRawLine, WithoutAFileReadsNothing) {
    ClearLog();
    Parser parser(nullptr, nullptr);
    // The string starts filled to show that a failed read empties it.
    std::string text = "kept";
    EXPECT_FALSE(parser.RawLine(text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
