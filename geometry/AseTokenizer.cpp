// AseTokenizer: tokens, keyword searches, quoted strings and numbers of ASE files.
#include "geometry/AseTokenizer.h"

#include <charconv>

namespace {

// The white space of the C locale's isspace, independent of the global locale.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWith(std::string_view token, std::string_view prefix) {
    // An empty prefix would equal the empty substring of any token, so without the first test a
    // search with no stop words would end at its first token.
    return !prefix.empty() && token.substr(0, prefix.size()) == prefix;
}

}  // namespace

void AseTokenizer::SkipWhiteSpace() {
    while (position < size && IsWhiteSpace(text[position])) ++position;
}

std::string_view AseTokenizer::NextToken() {
    SkipWhiteSpace();
    size_t start = position;
    while (position < size && position - start < kMaxTokenLength && !IsWhiteSpace(text[position])) ++position;
    // Empty only at the end of the text, since the byte after the white space always starts a
    // token. A run of 600 bytes comes back as 511 and then 89.
    return {text + start, position - start};
}

bool AseTokenizer::FindKeyword(std::string_view keyword, std::string_view stop1, std::string_view stop2) {
    for (;;) {
        std::string_view token = NextToken();
        if (token.empty()) return false;
        size_t start = size_t(token.data() - text);
        // The keyword is tried before the stop words, so a token that matches both counts as
        // found.
        if (StartsWith(token, keyword)) {
            position = start + keyword.size();
            return true;
        }
        if (StartsWith(token, stop1) || StartsWith(token, stop2)) {
            position = start;
            return false;
        }
    }
}

std::string AseTokenizer::ReadQuotedString(size_t maxLength) {
    while (position < size && text[position] != '"') ++position;
    // With no quote left the position is already the end, and the result is an empty string.
    if (position < size) ++position;
    std::string copy;
    while (position < size && copy.size() < maxLength) {
        char c = text[position++];
        if (c == '"') break;
        if (c != '\r') copy.push_back(c);
    }
    return copy;
}

size_t AseTokenizer::IntegerLength() const {
    // Does not skip white space itself, so ReadInt does that first. "-12x" gives 3, a lone "-"
    // gives 0.
    size_t end = position;
    if (end < size && (text[end] == '+' || text[end] == '-')) ++end;
    size_t digits = end;
    while (end < size && IsDigit(text[end])) ++end;
    return end > digits ? end - position : 0;
}

bool AseTokenizer::ReadInt(int& value) {
    SkipWhiteSpace();
    size_t length = IntegerLength();
    if (length == 0) return false;
    const char* first = text + position;
    // from_chars accepts a minus but no plus. "+-5" never gets here, because its IntegerLength is
    // 0.
    if (*first == '+') ++first;
    position += length;
    int parsed = 0;
    auto [end, error] = std::from_chars(first, text + position, parsed);
    if (error != std::errc() || end != text + position) return false;
    value = parsed;
    return true;
}

bool AseTokenizer::ReadFloat(float& value) {
    SkipWhiteSpace();
    const char* first = text + position;
    const char* last = text + size;
    bool plus = first < last && *first == '+';
    if (plus) ++first;
    // from_chars takes no '+', and a second sign after it is not a number either.
    if (plus && first < last && *first == '-') return false;
    float parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (end == first) return false;
    // Set before the error test, so a number out of range, such as 1e99, is consumed although the
    // read fails. "1.5abc" gives 1.5 and leaves the position at the "a".
    position = size_t(end - text);
    if (error != std::errc()) return false;
    value = parsed;
    return true;
}
