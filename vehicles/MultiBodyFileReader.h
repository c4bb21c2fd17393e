// MultiBodyFileReader: the statements of the multibody definition and pose files, read over the shared
// Parser: keywords in any case, values on the keyword's line, "{" and "}" ending a statement.
#pragma once

#include <string>

#include "geometry/Parser.h"
#include "geometry/Vector3.h"

// A statement is a keyword followed by values on its line; the line's end, a ";" or a brace ends it.
// Reading a statement's values never crosses into the next line, and a brace met among them is kept
// for the next token, so "*dr 0.1 }" still closes its block.
class MultiBodyFileReader {
public:
    static constexpr double kDegree = 0.017453292519943295;

    explicit MultiBodyFileReader(const wchar_t* path) : parser(path, nullptr) {}

    bool IsOpen() const { return parser.IsOpen(); }
    // The next token, crossing lines, into `token`; false at the end of the file.
    bool Next();
    // The next value of the current statement into `token`; false once the statement has ended.
    bool Value();
    // Skips what is left of the current statement.
    void SkipStatement();
    // Reads up to n decimal values of the statement; the ones absent keep what they hold.
    void Decimals(double* values, int n);
    void Decimals(Vector3& v);
    // Up to three angles written in degrees, in radians.
    void Degrees(Vector3& v);
    // A decimal value cut toward zero and held to the int range; absent: `value` unchanged.
    void Integer(int& value);
    // The leading integer of the next value; absent: unchanged.
    void LeadingInteger(int& value);
    // The next value as a name; absent: unchanged.
    void Name(std::string& name);

    // The current token compared without regard to case.
    bool Is(const char* keyword) const;
    // A "*body" or "*joint" keyword opens its block only when the next token, on any line, is "{";
    // any other token after it is dropped.
    bool OpensBlock();
    // The statements of a block up to its "}", each handed to `statement` (reader, record) and then
    // skipped to its end; false when the file ends first.
    template <class Record, class Statement>
    bool Block(Record& record, Statement statement);

    std::string token;

private:
    Parser parser;
    std::string pending;  // a brace put back by Value
    bool statementEnded = false;
};
