// AseTokenizer: prefix keyword searches with stop words, quoted strings, numbers in the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "geometry/AseTokenizer.h"

namespace {

// Feeds short texts to the tokenizer and reads them in sequence, so each result depends on where
// the previous call left the position. A successful search stops right behind the keyword, one
// ended by a stop word stays in front of that word, and one that finds neither runs to the end of
// the text. Number reads that fail leave the caller's variable as it was.
struct Text {
    explicit Text(std::string s) : bytes(std::move(s)), tokens(bytes.data(), bytes.size()) {}
    // Must stay declared before tokens: members are built in declaration order, and tokens is
    // built from the address of these bytes.
    std::string bytes;
    AseTokenizer tokens;
};

TEST(AseTokenizerFindKeyword, ALongerTokenLeavesItsTailToBeReadNext) {
    Text t("*MESH_VERTEX_LIST {\n\t*MESH_VERTEX 0 1.5 2 3\n}");
    // The keyword matches as a prefix of *MESH_VERTEX_LIST and only its own 12 characters are
    // consumed, so _LIST comes next.
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_VERTEX"));
    EXPECT_TRUE(t.tokens.FindKeyword("_LIST")) << "the tail of the longer token is read next";
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_VERTEX", "}"));
    int index = -1;
    float x = 0;
    ASSERT_TRUE(t.tokens.ReadInt(index));
    ASSERT_TRUE(t.tokens.ReadFloat(x));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(x, 1.5f);
}

TEST(AseTokenizerFindKeyword, AStopWordEndsTheSearchAndIsSeenAgainByTheNextOne) {
    Text t("*MESH_FACE 0: A: 1 *MESH_MTLID 2 } *GEOMOBJECT {");
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_FACE", "}"));
    // Passes 0:, A: and 1, then stops in front of *MESH_MTLID. The next search starts there,
    // passes that token and the 2, and stops in front of the brace.
    EXPECT_FALSE(t.tokens.FindKeyword("*MESH_SMOOTHING", "*")) << "*MESH_MTLID begins with the stop word";
    EXPECT_FALSE(t.tokens.FindKeyword("*MESH_FACE", "}"));
    EXPECT_FALSE(t.tokens.FindKeyword("*MESH_FACE", "}")) << "the stop word stays in front of the position";
    // Without stop words the brace is an ordinary token and is passed.
    EXPECT_TRUE(t.tokens.FindKeyword("*GEOMOBJECT"));
    EXPECT_FALSE(t.tokens.FindKeyword("*GEOMOBJECT"));
}

TEST(AseTokenizerFindKeyword, TheKeywordIsTestedBeforeTheStopWords) {
    Text t("*MESH_SMOOTHING 3");
    // The token fits both the keyword and the stop word *, so testing stop words first would make
    // this search fail.
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_SMOOTHING", "*"));
    int group = 0;
    ASSERT_TRUE(t.tokens.ReadInt(group));
    EXPECT_EQ(group, 3);
}

TEST(AseTokenizerFindKeyword, MatchesWithRegardToCase) {
    Text t("*geomobject *GEOMOBJECT");
    ASSERT_TRUE(t.tokens.FindKeyword("*GEOMOBJECT"));
    EXPECT_FALSE(t.tokens.FindKeyword("*GEOMOBJECT"));
}

TEST(AseTokenizerFindKeyword, CarriageReturnsAreWhiteSpace) {
    Text t("*MESH_NUMVERTEX 8\r\n*MESH_NUMFACES\r12\r\n");
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_NUMVERTEX"));
    int n = 0;
    ASSERT_TRUE(t.tokens.ReadInt(n));
    EXPECT_EQ(n, 8);
    // A lone carriage return separates this keyword from its 12, and the 8 before it is followed
    // by a carriage return and a line feed.
    ASSERT_TRUE(t.tokens.FindKeyword("*MESH_NUMFACES", "*GEOMOBJECT"));
    ASSERT_TRUE(t.tokens.ReadInt(n));
    EXPECT_EQ(n, 12);
}

TEST(AseTokenizerFindKeyword, ATokenLongerThan511BytesIsReadInPieces) {
    std::string longToken(511, 'x');
    // The 511 x's fill one piece to its limit, so the keyword starts the next piece and can match
    // as a prefix.
    Text t(longToken + "*GEOMOBJECT");
    EXPECT_TRUE(t.tokens.FindKeyword("*GEOMOBJECT")) << "the 512th byte starts a token of its own";
    // 600 bytes are read as pieces of 511 and 89; neither matches and the text is used up.
    Text u(std::string(600, 'y'));
    EXPECT_FALSE(u.tokens.FindKeyword("*GEOMOBJECT"));
    EXPECT_EQ(u.tokens.Remaining(), 0u);
}

TEST(AseTokenizerQuotedString, DropsCarriageReturnsAndConsumesTheClosingQuote) {
    Text t("*NODE_NAME \"Front\rWheel\"\r\n*NEXT");
    ASSERT_TRUE(t.tokens.FindKeyword("*NODE_NAME"));
    EXPECT_EQ(t.tokens.ReadQuotedString(259), "FrontWheel");
    EXPECT_TRUE(t.tokens.FindKeyword("*NEXT"));
}

TEST(AseTokenizerQuotedString, StopsAtTheMaximumLengthAndAtTheEnd) {
    Text t("\"" + std::string(300, 'n') + "\"");
    // The limit counts the characters returned: 259 of the 300.
    EXPECT_EQ(t.tokens.ReadQuotedString(259).size(), 259u);
    Text open("  \"unclosed");
    EXPECT_EQ(open.tokens.ReadQuotedString(259), "unclosed");
    Text none("no quote at all");
    // Looking for an opening quote consumes the whole text when there is none.
    EXPECT_EQ(none.tokens.ReadQuotedString(259), "");
    EXPECT_EQ(none.tokens.Remaining(), 0u);
}

// value is ignored in rows where ok is false.
struct NumberCase {
    const char* text;
    bool ok;
    double value;
};
class AseTokenizerFloat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AseTokenizerFloat, ReadsLikeScanfInTheCLocale) {
    Text t(GetParam().text);
    float value = -99;
    EXPECT_EQ(t.tokens.ReadFloat(value), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_FLOAT_EQ(value, float(GetParam().value));
    } else {
        EXPECT_EQ(value, -99) << "a failed read leaves the value alone";
    }
}
// The brace in 1e-3} ends the number, only one sign is accepted, and 1e999 is refused as out of
// range instead of being read as infinity.
INSTANTIATE_TEST_SUITE_P(Numbers, AseTokenizerFloat,
                         ::testing::Values(NumberCase{"  -29.3447\t", true, -29.3447},
                                           NumberCase{"+2.5", true, 2.5}, NumberCase{"1e-3}", true, 0.001},
                                           NumberCase{"7", true, 7}, NumberCase{".5", true, 0.5},
                                           NumberCase{"*MESH", false, 0}, NumberCase{"+-1", false, 0},
                                           NumberCase{"", false, 0}, NumberCase{"1e999", false, 0}));

TEST(AseTokenizerFloat, IgnoresAGlobalLocaleWithADecimalComma) {
    // Changes the locale of the whole process, so it has to be set back before the test ends. The
    // checks in between are EXPECT, not ASSERT, so a failure cannot return past the reset.
    const char* chosen = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!chosen) chosen = std::setlocale(LC_NUMERIC, "de_DE");
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    Text t("1.25 2,5");
    float a = 0, b = 0;
    EXPECT_TRUE(t.tokens.ReadFloat(a));
    EXPECT_TRUE(t.tokens.ReadFloat(b));
    std::setlocale(LC_NUMERIC, "C");
    // A reader that followed the comma locale would give 1 and 2.5 here.
    EXPECT_EQ(a, 1.25f);
    EXPECT_EQ(b, 2.0f) << "the comma ends the number as in the C locale";
}

TEST(AseTokenizerInt, ReadsSignedIntegersAndRefusesWhatIsNotOne) {
    Text t(" -12 +7 x 99999999999 5");
    int v = 0;
    ASSERT_TRUE(t.tokens.ReadInt(v));
    EXPECT_EQ(v, -12);
    ASSERT_TRUE(t.tokens.ReadInt(v));
    EXPECT_EQ(v, 7);
    // A token that is no number is not consumed: FindKeyword still finds the x below.
    EXPECT_FALSE(t.tokens.ReadInt(v));
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(t.tokens.FindKeyword("x"));
    // 99999999999 exceeds the largest 32-bit int, 2147483647. Unlike the x, its digits are
    // consumed, so the next read gives 5.
    EXPECT_FALSE(t.tokens.ReadInt(v)) << "an integer that does not fit in an int is no value";
    ASSERT_TRUE(t.tokens.ReadInt(v)) << "its digits were consumed";
    EXPECT_EQ(v, 5);
}

}  // namespace
