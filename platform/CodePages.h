// Code pages: wide text is wchar_t (UTF-32) in memory; bytes in files are UTF-8, Windows-1252 or
// UTF-16LE depending on the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PlatformExport.h"

namespace plat {

// Code page numbers as the libraries pass them.
constexpr unsigned kCodePageAnsi = 0;  // the "system ANSI code page": UTF-8, else Windows-1252
constexpr unsigned kCodePageWindows1252 = 1252;
constexpr unsigned kCodePageUtf8 = 65001;

// Bytes to wide text. UTF-8 and ANSI decode UTF-8 sequences (overlong forms, surrogates and values
// above U+10FFFF are ill-formed); under ANSI each byte of an ill-formed sequence is taken as
// Windows-1252, under UTF-8 the ill-formed sequence becomes one U+FFFD. False only for an unknown code
// page.
PLAT_API bool MultiByteToWide(std::string_view bytes, unsigned codePage, std::wstring& out);
// Wide text to bytes: ANSI and UTF-8 encode UTF-8; 1252 maps what it can and writes '?' otherwise.
// In wide text a surrogate pair counts as the character it encodes; a lone surrogate or a value
// outside Unicode is written as U+FFFD (UTF-8) or '?' (1252).
PLAT_API bool WideToMultiByte(std::wstring_view text, unsigned codePage, std::string& out);

PLAT_API std::string WideToUtf8(std::wstring_view text);
PLAT_API std::wstring Utf8ToWide(std::string_view bytes);

// UTF-16LE as stored inside file formats: surrogate pairs combine; a lone surrogate becomes U+FFFD.
PLAT_API std::wstring DecodeUtf16LE(const uint8_t* bytes, size_t unitCount);
PLAT_API std::string EncodeUtf16LE(std::wstring_view text);

}  // namespace plat
