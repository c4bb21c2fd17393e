// Parser: the tokenizer of the library's keyword text files (multibody definitions, poses, DXF, shaders).
#pragma once

#include <cstdio>
#include <string>

constexpr int kTokenBufferSize = 1024;
// The text of the last token read by any parser, zero-terminated, in the file's code page (convert with
// AnsiToWide). A token holds at most 1023 bytes and stays valid until any parser reads the next one, so
// only one thread may read tokens at a time.
extern char g_tokenBuffer[kTokenBufferSize];

// Reads a file byte by byte and hands out one token at a time: words separated by white space (carriage
// returns included, so CRLF files read like LF files), double-quoted strings without their quotes, and
// "{" and "}" as tokens of their own. ";" ends a line like a line feed, and "#" starts a comment that runs
// to the end of the line. The character that ends a token is kept for the next read, so a brace or line
// end directly after a word is seen and every line feed is counted.
class Parser {
public:
    // Opens name for reading, else directory + name (a separator is put between them when the directory
    // does not end with one). When neither opens, logs "... Parser::Parser file <name> not found"; a null
    // name opens nothing and logs nothing. A parser without a file answers every call with false.
    Parser(const wchar_t* name, const wchar_t* directory);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool IsOpen() const { return file != nullptr; }

    // Moves to the first character of the next token (then held in `current`). With crossLines false it
    // stops with false at the end of the current line (a line feed or ";"), and at the end of the file
    // logs "... Parser::Line <line> is incomplete <path>". With crossLines true it returns false only at
    // the end of the file.
    bool Line(bool crossLines);
    // Reads the next token into g_tokenBuffer; false at the end of the line (crossLines false), at the
    // end of the file, or for a token of 1024 bytes or more, which logs
    // "... Parser::Token too large on line <line> <path>" and makes every later call return false.
    bool Token(bool crossLines);
    // Reads the rest of the line as one token, from the next character that is not white space: a quoted
    // string, a brace, or everything up to a control character, ";", "{" or "}", inner and trailing blanks
    // included. "#" has no special meaning here.
    bool Token();
    // Reads the rest of the current line as it stands, for formats made of lines rather than tokens:
    // every byte up to the line feed (which is passed and counted), a carriage return right before it
    // dropped; nothing is split or skipped, so an empty line gives an empty text. Bytes past the first
    // kTokenBufferSize - 1 of a line are passed over. False at the end of the file when nothing was read.
    bool RawLine(std::string& text);

    // The position of the next character to be read, for readers that come back to a place in the file
    // (-1 without a file). Seek goes there and clears an end-of-file or too-large state; `line` is left as
    // it is, so line numbers after a seek count from where the reader was.
    long Tell() const;
    bool Seek(long position);

    // The leading decimal number of a token (optional white space, sign, digits, decimal point, exponent)
    // read in the C locale whatever the program's locale is; 0 when the text does not begin with a number
    // (also for "inf" and "nan", which no file should smuggle into a computation), ±HUGE_VAL or 0 when it
    // lies outside the double range. Null reads as 0.
    static double ToDouble(const char* text);
    // The leading integer of a token (optional white space and sign, digits), held to the int range.
    static int ToInt(const char* text);

    std::wstring path;  // the name passed to the constructor, also when the file was found in the directory
    int line = 0;       // line feeds passed
    int current = 0;    // the character last read: a byte value 0..255, or -1 at the end of the file

private:
    static constexpr int kNothingPushedBack = -2;

    int Read();
    void PushBack(int c);
    bool SkipComment();
    bool ReadQuoted();
    bool ReadWord(bool restOfLine);
    bool ReadBrace();
    bool Store(int& length, int c);

    FILE* file = nullptr;
    int pushedBack = kNothingPushedBack;
    bool tooLarge = false;
};
