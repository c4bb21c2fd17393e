// Code pages: UTF-8 with strict validation, Windows-1252, and UTF-16LE as file formats store it.
#include "platform/CodePages.h"

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the C1 control of
// the same value, as the Windows conversion does, so every byte round-trips.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToChar(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

// The 1252 byte of a character, or '?' when the code page lacks it.
char CharToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c) return char(0x80 + i);
    }
    return '?';
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct Decoded {
    char32_t c;
    size_t length;  // bytes consumed; on failure the length of the ill-formed prefix (at least 1)
    bool valid;
};

// Decodes one UTF-8 sequence, refusing overlong forms, surrogates and values above U+10FFFF. The
// second byte's range depends on the lead byte (Unicode table 3-7), which is what rules those out.
Decoded DecodeUtf8(std::string_view s, size_t at) {
    unsigned char lead = s[at];
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) return {0, i, false};
        unsigned char byte = s[at + i];
        bool inRange = (i == 1) ? (byte >= low && byte <= high) : IsContinuation(byte);
        if (!inRange) return {0, i, false};
        c = (c << 6) | (byte & 0x3F);
    }
    return {c, length, true};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
char32_t CombineSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The next character of wide text as a Unicode scalar value. Text that came from UTF-16 unconverted may
// hold surrogate pairs, which combine; a lone surrogate or a value outside Unicode becomes U+FFFD.
char32_t NextScalar(std::wstring_view text, size_t& at) {
    char32_t c = char32_t(text[at++]);
    if (IsHighSurrogate(c) && at < text.size() && IsLowSurrogate(char32_t(text[at]))) {
        return CombineSurrogates(c, char32_t(text[at++]));
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) return kReplacement;
    return c;
}

// UTF-8 to wide; an ill-formed sequence becomes U+FFFD, or with ansiFallback each of its bytes is taken
// as Windows-1252 (text written by older tools in the ANSI code page).
std::wstring DecodeUtf8Text(std::string_view bytes, bool ansiFallback) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        Decoded d = DecodeUtf8(bytes, at);
        if (d.valid) {
            out += wchar_t(d.c);
            at += d.length;
        } else if (ansiFallback) {
            out += wchar_t(Cp1252ToChar(bytes[at]));
            at += 1;
        } else {
            out += wchar_t(kReplacement);
            at += d.length;
        }
    }
    return out;
}

}  // namespace

bool MultiByteToWide(std::string_view bytes, unsigned codePage, std::wstring& out) {
    switch (codePage) {
        case kCodePageAnsi:
            out = DecodeUtf8Text(bytes, true);
            return true;
        case kCodePageUtf8:
            out = DecodeUtf8Text(bytes, false);
            return true;
        case kCodePageWindows1252:
            out.clear();
            out.reserve(bytes.size());
            for (char b : bytes) out += wchar_t(Cp1252ToChar(b));
            return true;
        default:
            return false;
    }
}

bool WideToMultiByte(std::wstring_view text, unsigned codePage, std::string& out) {
    switch (codePage) {
        case kCodePageAnsi:
        case kCodePageUtf8:
            out = WideToUtf8(text);
            return true;
        case kCodePageWindows1252:
            out.clear();
            out.reserve(text.size());
            for (size_t at = 0; at < text.size();) out += CharToCp1252(NextScalar(text, at));
            return true;
        default:
            return false;
    }
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) AppendUtf8(out, NextScalar(text, at));
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
    return DecodeUtf8Text(bytes, false);
}

std::wstring DecodeUtf16LE(const uint8_t* bytes, size_t unitCount) {
    std::wstring out;
    if (!bytes) return out;
    out.reserve(unitCount);
    auto unit = [bytes](size_t i) { return char32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (size_t i = 0; i < unitCount; ++i) {
        char32_t c = unit(i);
        if (IsHighSurrogate(c) && i + 1 < unitCount && IsLowSurrogate(unit(i + 1))) {
            out += wchar_t(CombineSurrogates(c, unit(++i)));
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out += wchar_t(kReplacement);
        } else {
            out += wchar_t(c);
        }
    }
    return out;
}

std::string EncodeUtf16LE(std::wstring_view text) {
    std::string out;
    out.reserve(2 * text.size());
    auto put = [&out](char32_t u) {
        out += char(u & 0xFF);
        out += char(u >> 8);
    };
    for (size_t at = 0; at < text.size();) {
        char32_t c = NextScalar(text, at);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

}  // namespace plat
