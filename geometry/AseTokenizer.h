// AseTokenizer: the keyword search and value reads of the ASE text format, over the file's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Tokens are runs of non-white-space bytes of at most 511 bytes (a longer run is read as several
// tokens); white space is what the C locale calls so, which makes a carriage return white space and
// lets files with CRLF line ends read like LF files. Numbers are read as in the C locale whatever the
// global locale says.
class AseTokenizer {
public:
    static constexpr size_t kMaxTokenLength = 511;

    AseTokenizer(const char* text, size_t size) : text(text), size(size) {}

    // Reads tokens until one begins with `keyword` (true: the position is just behind the keyword's
    // characters inside that token, so a longer token leaves its tail to be read next) or one begins
    // with a stop word (false: the position is at the start of that token, so the next search sees it
    // again). The end of the text gives false. Matching is by prefix and with regard to case; an empty
    // stop word means none.
    bool FindKeyword(std::string_view keyword, std::string_view stop1 = {}, std::string_view stop2 = {});

    // Skips to the first double quote and returns the bytes up to the closing quote (consumed, not
    // kept), the end of the text or `maxLength` bytes, whichever comes first. Carriage returns inside
    // the string are dropped and do not count.
    std::string ReadQuotedString(size_t maxLength);

    // A decimal integer after optional white space, like "%d". False, with the position behind the
    // white space, when there is none or it does not fit in an int (its digits are then consumed).
    bool ReadInt(int& value);
    // A floating-point number after optional white space, like "%f" into a float. False as ReadInt.
    bool ReadFloat(float& value);

    size_t Position() const { return position; }
    // Bytes from the position to the end: the bound on how many records the rest of the file can hold.
    size_t Remaining() const { return size - position; }

private:
    void SkipWhiteSpace();
    std::string_view NextToken();
    // The length of the sign and the digits at the position, 0 when there are no digits.
    size_t IntegerLength() const;

    const char* text;
    size_t size;
    size_t position = 0;
};
