// Code pages: UTF-8 and UTF-16LE against hand-encoded bytes, ill-formed input, Windows-1252 and the
// ANSI fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace {

using namespace plat;

// Checks conversions between wide text and byte strings, mostly against bytes or characters
// written out by hand. Two parameterised suites send tables of well-formed and ill-formed UTF-8
// through both the direct UTF-8 functions and the ones that take a code page, so both routes must
// give the same answer. Decode and Encode expect the conversion to report success, so they fit
// only supported code pages; the test of refused pages calls the functions directly. Single tests
// cover Windows-1252, surrogates and UTF-16LE, and a final sweep sends long text through both
// Unicode encodings.
std::wstring Decode(std::string_view bytes, unsigned codePage) {
    std::wstring out;
    EXPECT_TRUE(MultiByteToWide(bytes, codePage, out));
    return out;
}

std::string Encode(std::wstring_view text, unsigned codePage) {
    std::string out;
    EXPECT_TRUE(WideToMultiByte(text, codePage, out));
    return out;
}

struct EncodedCase {
    const char* name;
    std::wstring text;
    std::string utf8;
};
std::ostream& operator<<(std::ostream& out, const EncodedCase& c) {
    return out << c.name;
}
class Utf8Encoding : public ::testing::TestWithParam<EncodedCase> {};

TEST_P(Utf8Encoding, MatchesTheHandEncodedBytesBothWays) {
    const EncodedCase& c = GetParam();
    EXPECT_EQ(WideToUtf8(c.text), c.utf8);
    EXPECT_EQ(Utf8ToWide(c.utf8), c.text);
    EXPECT_EQ(Encode(c.text, kCodePageUtf8), c.utf8);
    EXPECT_EQ(Encode(c.text, kCodePageAnsi), c.utf8) << "the ANSI code page writes UTF-8";
    EXPECT_EQ(Decode(c.utf8, kCodePageAnsi), c.text) << "valid UTF-8 is read as UTF-8 under ANSI";
}
// The boundary row takes code points from the edges of the encoded lengths: U+007F needs one byte,
// U+0080 and U+07FF two, U+0800 and U+FFFF three, U+10000 and U+10FFFF four, 19 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Utf8Encoding,
    ::testing::Values(EncodedCase{"empty", L"", ""},
                      EncodedCase{"ASCII", L"plain ASCII 0-9", "plain ASCII 0-9"},
                      EncodedCase{"Latin-1", L"M\u00FCller", "M\xC3\xBCller"},
                      EncodedCase{"euro sign", L"\u20AC", "\xE2\x82\xAC"},
                      EncodedCase{"Cyrillic", L"\u0416\u0438\u0433", "\xD0\x96\xD0\xB8\xD0\xB3"},
                      EncodedCase{"CJK", L"\u8ECA", "\xE8\xBB\x8A"},
                      EncodedCase{"outside the BMP", L"\U0001F697", "\xF0\x9F\x9A\x97"},
                      EncodedCase{
                          "length boundaries", L"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF",
                          "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}));

struct IllFormedCase {
    const char* name;
    std::string bytes;
    std::wstring asUtf8;  // one U+FFFD per maximal ill-formed subpart
    std::wstring asAnsi;  // each byte of an ill-formed sequence taken as Windows-1252
};
std::ostream& operator<<(std::ostream& out, const IllFormedCase& c) {
    return out << c.name;
}
class IllFormedUtf8 : public ::testing::TestWithParam<IllFormedCase> {};

TEST_P(IllFormedUtf8, BecomesReplacementCharactersOrWindows1252) {
    const IllFormedCase& c = GetParam();
    EXPECT_EQ(Decode(c.bytes, kCodePageUtf8), c.asUtf8);
    EXPECT_EQ(Utf8ToWide(c.bytes), c.asUtf8);
    EXPECT_EQ(Decode(c.bytes, kCodePageAnsi), c.asAnsi);
}
// E2 82 before "A" starts a possible sequence, so the two bytes share one U+FFFD. C0 starts no
// valid sequence, A0 may not follow ED and 90 may not follow F4, so those rows give one U+FFFD per
// byte. The mixed row shows that the ANSI fallback works per sequence, not per string: C3 BC is
// still read as UTF-8 while the lone FC becomes the same letter through Windows-1252. Some
// literals are split because a hex escape would swallow a following "A".
INSTANTIATE_TEST_SUITE_P(
    Sequences, IllFormedUtf8,
    ::testing::Values(
        IllFormedCase{"lone continuation byte", "a\x80z", L"a\uFFFDz", L"a\u20ACz"},
        IllFormedCase{"Windows-1252 umlaut", "M\xFCller", L"M\uFFFDller", L"M\u00FCller"},
        IllFormedCase{"curly quotes", "\x93q\x94", L"\uFFFDq\uFFFD", L"\u201Cq\u201D"},
        IllFormedCase{"truncated three-byte sequence",
                      "\xE2\x82"
                      "A",
                      L"\uFFFD"
                      L"A",
                      L"\u00E2\u201A"
                      L"A"},
        IllFormedCase{"truncated at the end", "x\xF0\x9F\x9A", L"x\uFFFD", L"x\u00F0\u0178\u0161"},
        IllFormedCase{"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD", L"\u00C0\u00AF"},
        IllFormedCase{"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", L"\u00ED\u00A0\u20AC"},
        IllFormedCase{"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD",
                      L"\u00F4\u0090\u20AC\u20AC"},
        IllFormedCase{"valid and invalid mixed", "\xC3\xBC=\xFC", L"\u00FC=\uFFFD", L"\u00FC=\u00FC"}));

TEST(Windows1252, EveryByteRoundTripsAndTheSpecialRowMapsToItsCharacters) {
    for (int b = 1; b < 256; ++b) {
        // Parentheses matter here: with braces this would be a string of two characters, 1 and b.
        std::string byte(1, char(b));
        std::wstring text = Decode(byte, kCodePageWindows1252);
        // An assertion, because text[0] is read below and needs exactly one character.
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(Encode(text, kCodePageWindows1252), byte) << "byte " << b;
        if (b < 0x80 || b >= 0xA0) {
            EXPECT_EQ(int(text[0]), b) << "Latin-1 row";
        }
    }
    EXPECT_EQ(Decode("\x80\x8A\x99\x9F", kCodePageWindows1252), L"\u20AC\u0160\u2122\u0178");
    // These five bytes have no printable character and map to the control character of the same
    // value, which is what lets the loop above round-trip them.
    EXPECT_EQ(Decode("\x81\x8D\x8F\x90\x9D", kCodePageWindows1252), L"\u0081\u008D\u008F\u0090\u009D");
}

TEST(Windows1252, CharactersTheCodePageLacksBecomeOneQuestionMarkEach) {
    // U+1F697 is one element of the wide string, so it yields one question mark and not one per
    // UTF-16 unit or UTF-8 byte.
    EXPECT_EQ(Encode(L"a\u0101b\U0001F697c\u0416", kCodePageWindows1252), "a?b?c?");
    EXPECT_EQ(Encode(L"\u00E9\u20AC", kCodePageWindows1252), "\xE9\x80");
}

TEST(CodePages, AnUnknownCodePageIsRefused) {
    std::wstring wide;
    std::string bytes;
    // The text is plain ASCII, so only the code page number can cause the refusal, in either
    // direction.
    EXPECT_FALSE(MultiByteToWide("abc", 437, wide));
    EXPECT_FALSE(WideToMultiByte(L"abc", 1200, bytes));
}

TEST(CodePages, LoneSurrogatesAndValuesOutsideUnicodeAreWrittenAsReplacement) {
    std::wstring text = L"a";
    text += wchar_t(0xD800);
    text += L'b';
    text += wchar_t(0x110000);
    EXPECT_EQ(WideToUtf8(text),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // The halves combine as 0x10000 + 0x3D * 0x400 + 0x297 = 0x1F697, so four bytes are expected
    // and not two replacements.
    std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE97)};
    EXPECT_EQ(WideToUtf8(pair), "\xF0\x9F\x9A\x97") << "a surrogate pair in wide text is one character";
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(Utf16LE, EncodesSurrogatePairsLowByteFirst) {
    // U+1F697 - 0x10000 = 0xF697: high surrogate 0xD800 + 0x3D, low surrogate 0xDC00 + 0x297.
    std::string bytes = EncodeUtf16LE(L"A\U0001F697\u00E9");
    EXPECT_EQ(Bytes(bytes), (std::vector<uint8_t>{0x41, 0x00, 0x3D, 0xD8, 0x97, 0xDE, 0xE9, 0x00}));
    // The length is counted in 16-bit units: the 8 bytes here are 4 units.
    EXPECT_EQ(DecodeUtf16LE(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() / 2),
              L"A\U0001F697\u00E9");
}

TEST(Utf16LE, LoneSurrogatesDecodeAsReplacement) {
    // The units are D800, 0041, DC00, 0042 and D83D. The last is a high surrogate at the very end,
    // where the decoder has no following unit to look at.
    const uint8_t units[] = {0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC, 0x42, 0x00, 0x3D, 0xD8};
    EXPECT_EQ(DecodeUtf16LE(units, 5), L"\uFFFDA\uFFFDB\uFFFD");
    EXPECT_EQ(DecodeUtf16LE(nullptr, 3), L"");
}

// Every scalar value survives both encodings; the UTF-8 length follows the ranges of the encoding.
TEST(CodePages, EveryScalarValueRoundTripsThroughUtf8AndUtf16) {
    std::wstring all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values and would come back as U+FFFD, breaking the comparison.
        if (c < 0xD800 || c > 0xDFFF) all += wchar_t(c);
    }
    std::string utf8 = WideToUtf8(all);
    // Each term is a count of code points times its length: 127 * 1 + 1920 * 2 + 61440 * 3 +
    // 1048576 * 4 = 4382591. The 0x800 taken off the three-byte range is the surrogates skipped
    // above.
    size_t expectedLength =
        0x7F * 1 + (0x7FF - 0x7F) * 2 + (0xFFFF - 0x7FF - 0x800) * 3 + (0x10FFFF - 0xFFFF) * 4;
    EXPECT_EQ(utf8.size(), expectedLength);
    EXPECT_EQ(Utf8ToWide(utf8), all);
    std::string utf16 = EncodeUtf16LE(all);
    EXPECT_EQ(utf16.size(), 2 * (0xFFFF - 0x800) + 4 * (0x10FFFF - 0xFFFF));
    EXPECT_EQ(DecodeUtf16LE(reinterpret_cast<const uint8_t*>(utf16.data()), utf16.size() / 2), all);
}

}  // namespace
