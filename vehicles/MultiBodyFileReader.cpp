// MultiBodyFileReader: statement-wise reading of the multibody files over the shared Parser.
#include "vehicles/MultiBodyFileReader.h"

#include <cmath>
#include <strings.h>

namespace {

bool IsBrace(const std::string& token) {
    return token == "{" || token == "}";
}

}  // namespace

bool MultiBodyFileReader::Next() {
    statementEnded = false;
    if (!pending.empty()) {
        token.swap(pending);
        pending.clear();
        return true;
    }
    if (!parser.Token(true)) return false;
    token = g_tokenBuffer;
    return true;
}

bool MultiBodyFileReader::Value() {
    if (statementEnded) return false;
    if (!parser.Token(false)) {
        statementEnded = true;
        return false;
    }
    token = g_tokenBuffer;
    if (IsBrace(token)) {
        pending = token;
        statementEnded = true;
        return false;
    }
    return true;
}

void MultiBodyFileReader::SkipStatement() {
    while (Value()) {
    }
}

void MultiBodyFileReader::Decimals(double* values, int n) {
    for (int i = 0; i < n && Value(); ++i) values[i] = Parser::ToDouble(token.c_str());
}

void MultiBodyFileReader::Decimals(Vector3& v) {
    double values[3] = {v.x, v.y, v.z};
    Decimals(values, 3);
    v = Vector3(values[0], values[1], values[2]);
}

// A value outside the int range (or not a number) would make the cut undefined: it is held to the
// range, which names no body index and no joint type.
void MultiBodyFileReader::Integer(int& value) {
    if (!Value()) return;
    double d = std::trunc(Parser::ToDouble(token.c_str()));
    if (!(d >= -2147483648.0)) d = -2147483648.0;
    if (d > 2147483647.0) d = 2147483647.0;
    value = int(d);
}

void MultiBodyFileReader::LeadingInteger(int& value) {
    if (Value()) value = Parser::ToInt(token.c_str());
}

void MultiBodyFileReader::Name(std::string& name) {
    if (Value()) name = token;
}

bool MultiBodyFileReader::Is(const char* keyword) const {
    return strcasecmp(token.c_str(), keyword) == 0;
}

bool MultiBodyFileReader::OpensBlock() {
    return Next() && token == "{";
}
