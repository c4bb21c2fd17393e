// Parser: tokens of keyword text files, read byte by byte with one character of push-back.
#include "geometry/Parser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "geometry/Log.h"
#include "platform/Files.h"

char g_tokenBuffer[kTokenBufferSize];

namespace {

bool IsSeparatorOrBrace(int c) {
    return c == ';' || c == '{' || c == '}';
}
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::wstring InFolder(const wchar_t* directory, const wchar_t* name) {
    std::wstring joined = directory;
    if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/') joined += L'\\';
    return joined + name;
}

// The power of ten of a decimal number's leading digit, near enough to tell an overflow from an
// underflow once the conversion has said the number is out of range.
long DecimalMagnitude(const char* p, const char* end) {
    long magnitude = 0;
    while (p < end && *p == '0') ++p;
    bool integerDigits = p < end && IsDigit(*p);
    for (; p < end && IsDigit(*p); ++p) ++magnitude;
    if (p < end && *p == '.') {
        for (++p; !integerDigits && p < end && *p == '0'; ++p) --magnitude;
        while (p < end && IsDigit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        long exponent = 0;
        for (; p < end && IsDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

}  // namespace

Parser::Parser(const wchar_t* name, const wchar_t* directory) {
    if (!name) return;
    path = name;
    file = plat::OpenFile(name, "rt");
    if (!file && directory) file = plat::OpenFile(InFolder(directory, name).c_str(), "rt");
    if (!file) Log(L"... Parser::Parser file <%ls> not found", name);
}

Parser::~Parser() {
    if (file) std::fclose(file);
}

int Parser::Read() {
    if (pushedBack != kNothingPushedBack) {
        current = pushedBack;
        pushedBack = kNothingPushedBack;
    } else {
        current = std::fgetc(file);
    }
    return current;
}

// The end of the file needs no push-back: the file keeps answering EOF.
void Parser::PushBack(int c) {
    if (c != EOF) pushedBack = c;
}

bool Parser::Line(bool crossLines) {
    if (!file || tooLarge) return false;
    for (;;) {
        int c = Read();
        if (c > ' ' && c != ';') return true;
        if (c == '\n') ++line;
        if (c == EOF) {
            if (!crossLines) Log(L"... Parser::Line %d is incomplete <%ls>", line, path.c_str());
            return false;
        }
        if (!crossLines && (c == '\n' || c == ';')) return false;
    }
}

bool Parser::SkipComment() {
    for (int c = Read(); c != '\n'; c = Read()) {
        if (c == EOF) return false;
    }
    ++line;
    return true;
}

bool Parser::Token(bool crossLines) {
    if (!Line(crossLines)) return false;
    while (current == '#') {
        if (!SkipComment() || !crossLines || !Line(true)) return false;
    }
    if (current == '"') return ReadQuoted();
    if (current == '{' || current == '}') return ReadBrace();
    return ReadWord(false);
}

bool Parser::Token() {
    if (!Line(true)) return false;
    if (current == '"') return ReadQuoted();
    if (current == '{' || current == '}') return ReadBrace();
    return ReadWord(true);
}

bool Parser::Store(int& length, int c) {
    if (length >= kTokenBufferSize - 1) {
        Log(L"... Parser::Token too large on line %d <%ls>", line, path.c_str());
        tooLarge = true;
        return false;
    }
    g_tokenBuffer[length++] = char(c);
    return true;
}

// Line feeds inside the quotes are part of the token and are counted; carriage returns are dropped so
// that a string spanning lines reads the same from a CRLF file.
bool Parser::ReadQuoted() {
    int length = 0;
    for (int c = Read(); c != '"'; c = Read()) {
        if (c == EOF) return false;
        if (c == '\n') ++line;
        if (c != '\r' && !Store(length, c)) return false;
    }
    g_tokenBuffer[length] = '\0';
    return true;
}

bool Parser::ReadBrace() {
    g_tokenBuffer[0] = char(current);
    g_tokenBuffer[1] = '\0';
    return true;
}

// A word ends at white space or a control character (for the rest of a line: at a control character
// only), and before ";", "{" or "}". The end of the file ends the last word like a line feed.
bool Parser::ReadWord(bool restOfLine) {
    int length = 0;
    int c = current;
    while ((restOfLine ? c >= ' ' : c > ' ') && !IsSeparatorOrBrace(c)) {
        if (!Store(length, c)) return false;
        c = Read();
    }
    PushBack(c);
    g_tokenBuffer[length] = '\0';
    return true;
}

// A parser's file is read by one thread only, so the bytes are taken without the stream's lock.
bool Parser::RawLine(std::string& text) {
    text.clear();
    if (!file) return false;
    int c = Read();
    if (c == EOF) return false;
    for (; c != '\n' && c != EOF; c = getc_unlocked(file))
        if (text.size() < size_t(kTokenBufferSize - 1)) text.push_back(char(c));
    current = c;
    if (c == '\n') ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
}

long Parser::Tell() const {
    if (!file) return -1;
    long position = std::ftell(file);
    if (position < 0) return -1;
    return pushedBack != kNothingPushedBack ? position - 1 : position;
}

bool Parser::Seek(long position) {
    if (!file || position < 0 || std::fseek(file, position, SEEK_SET) != 0) return false;
    pushedBack = kNothingPushedBack;
    tooLarge = false;
    return true;
}

double Parser::ToDouble(const char* text) {
    if (!text) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // from_chars takes no sign of its own after the one taken above, nor the hexadecimal form.
    if (!IsDigit(*text) && *text != '.') return 0;
    const char* end = text + std::strlen(text);
    double value = 0;
    auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        value = DecimalMagnitude(text, stop) > 0 ? HUGE_VAL : 0.0;
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

int Parser::ToInt(const char* text) {
    if (!text) return 0;
    while (IsBlank(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; IsDigit(*text); ++text)
        value = std::min(value * 10 + (*text - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return int(std::max<long long>(std::min<long long>(value, INT_MAX), INT_MIN));
}
