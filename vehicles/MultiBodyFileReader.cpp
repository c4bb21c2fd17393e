// MultiBodyFileReader: statement-wise reading of the multibody files over the shared Parser, and the
// two files read into their records.
#include "vehicles/MultiBodyFileReader.h"

#include <strings.h>

#include <cmath>

#include "vehicles/MultiBodyFileRecords.h"

namespace {

// Turns multibody definition and pose files into plain records through one token reader. Next
// starts a statement, crossing lines if it must; Value then hands out the rest of that statement,
// and the typed readers are built on Value. The two share the current token, a put-back brace and
// an end flag, so Next has to come before Value. ReadDefinitionFile and ReadPoseFile loop over
// keywords, let Block fill a record that starts from its defaults, and keep it only once its
// closing brace was seen.
bool IsBrace(const std::string& token) {
    return token == "{" || token == "}";
}

// Limits are written in degrees; one not given stays open.
void ReadLimits(MultiBodyFileReader& in, double (&limits)[2]) {
    // The index is tested before Value, so no third token is taken. "*limit0 -30" sets the lower
    // limit to about -0.524 and leaves the upper one unbounded.
    for (int i = 0; i < 2 && in.Value(); ++i)
        limits[i] = Parser::ToDouble(in.token.c_str()) * MultiBodyFileReader::kDegree;
}

void ReadBodyStatement(MultiBodyFileReader& in, DefinitionBody& b) {
    if (in.Is("*name")) {
        in.Name(b.name);
    } else if (in.Is("*mass")) {
        in.Decimals(&b.mass, 1);
    } else if (in.Is("*size")) {
        // The semi-axes and the exponent share one statement, so the current values go into the
        // array first and survive where a value is absent: "*size 0.3" on a fresh record gives
        // 0.3, 0.2, 0.2 and exponent 2.
        double size[4] = {b.semiAxes.x, b.semiAxes.y, b.semiAxes.z, b.exponent};
        in.Decimals(size, 4);
        b.semiAxes = {size[0], size[1], size[2]};
        b.exponent = size[3];
    } else if (in.Is("*pos")) {
        in.Decimals(b.position);
    } else if (in.Is("*rot")) {
        in.Degrees(b.rotation);
    } else if (in.Is("*sf")) {
        in.Decimals(&b.staticFriction, 1);
    } else if (in.Is("*sr")) {
        in.Decimals(&b.staticRestitution, 1);
    } else if (in.Is("*df")) {
        in.Decimals(&b.dynamicFriction, 1);
    } else if (in.Is("*dr")) {
        in.Decimals(&b.dynamicRestitution, 1);
    } else if (in.Is("*sit")) {
        b.sit = true;
    } else if (in.Is("*belt")) {
        in.LeadingInteger(b.beltCount);
        in.Decimals(b.beltAnchor);
    }
}

void ReadJointStatement(MultiBodyFileReader& in, DefinitionJoint& j) {
    if (in.Is("*name")) {
        in.Name(j.name);
    } else if (in.Is("*type")) {
        in.Integer(j.type);
    } else if (in.Is("*body0")) {
        in.Integer(j.body0);
    } else if (in.Is("*body1")) {
        in.Integer(j.body1);
    } else if (in.Is("*pos")) {
        in.Decimals(j.position);
    } else if (in.Is("*rot")) {
        in.Degrees(j.rotation);
    } else if (in.Is("*axis0")) {
        in.Decimals(j.axis0);
    } else if (in.Is("*axis1")) {
        in.Decimals(j.axis1);
    } else if (in.Is("*limit0")) {
        ReadLimits(in, j.limit0);
    } else if (in.Is("*limit1")) {
        ReadLimits(in, j.limit1);
    }
}

void ReadPoseStatement(MultiBodyFileReader& in, PoseBlock& b) {
    if (in.Is("*name")) {
        in.Name(b.name);
    } else if (in.Is("*pos")) {
        in.Decimals(b.position);
    } else if (in.Is("*rot")) {
        in.Degrees(b.rotation);
    }
}

// Keeps the file order across the lists: body, joint, body gives body 0, joint 0, body 1. The
// record must be passed as an rvalue, since an lvalue would make the two deductions of Record
// disagree.
template <class Record>
void Append(std::vector<Record>& list, Record&& record, std::vector<DefinitionStatement>& order,
            DefinitionStatement::Kind kind) {
    list.push_back(std::move(record));
    order.push_back({kind, int(list.size() - 1)});
}

}  // namespace

bool MultiBodyFileReader::Next() {
    // Clearing the flag lets Value read again after the previous statement ran out. A brace put
    // back by Value is delivered before anything new is taken from the parser.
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
    // An ended statement stays ended until Next, so asking for more values than were written
    // cannot run into the next line.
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

void MultiBodyFileReader::Degrees(Vector3& v) {
    double values[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3 && Value(); ++i) values[i] = Parser::ToDouble(token.c_str()) * kDegree;
    v = Vector3(values[0], values[1], values[2]);
}

// A value outside the int range would make the cut undefined: it is held to the range, which names no
// body index and no joint type.
void MultiBodyFileReader::Integer(int& value) {
    if (!Value()) return;
    double d = std::trunc(Parser::ToDouble(token.c_str()));
    // Written as a negation so that NaN, which fails the comparison, also lands on the lower
    // bound. Within the range 2.9 becomes 2 and -0.7 becomes 0.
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

template <class Record, class Statement>
bool MultiBodyFileReader::Block(Record& record, Statement statement) {
    while (Next()) {
        if (token == "}") return true;
        statement(*this, record);
        // Drops surplus values and those of unknown keywords. In "*dr 0.1 }" this call meets the
        // brace and puts it back, and the loop's Next then returns it and ends the block.
        SkipStatement();
    }
    return false;
}

bool ReadDefinitionFile(const wchar_t* path, DefinitionFile& out) {
    MultiBodyFileReader in(path);
    if (!in.IsOpen()) return false;
    while (in.Next()) {
        if (in.Is("*body")) {
            DefinitionBody b;
            if (in.OpensBlock() && in.Block(b, ReadBodyStatement))
                Append(out.bodies, std::move(b), out.order, DefinitionStatement::kBody);
        } else if (in.Is("*joint")) {
            DefinitionJoint j;
            if (in.OpensBlock() && in.Block(j, ReadJointStatement))
                Append(out.joints, std::move(j), out.order, DefinitionStatement::kJoint);
        } else if (in.Is("*nocontact")) {
            // The pair is stored even when values are absent: "*nocontact 3" gives 3 and -1.
            std::pair<int, int> pair{-1, -1};
            in.Integer(pair.first);
            in.Integer(pair.second);
            Append(out.noContacts, std::move(pair), out.order, DefinitionStatement::kNoContact);
            in.SkipStatement();
        } else if (in.Is("*surface")) {
            std::string name;
            bool given = in.Value();
            // The name is copied before SkipStatement, which overwrites the token with whatever
            // follows.
            if (given) name = in.token;
            if (given) Append(out.surfaces, std::move(name), out.order, DefinitionStatement::kSurface);
            in.SkipStatement();
        } else {
            in.SkipStatement();
        }
    }
    return true;
}

bool ReadPoseFile(const wchar_t* path, std::vector<PoseBlock>& out) {
    MultiBodyFileReader in(path);
    if (!in.IsOpen()) return false;
    while (in.Next()) {
        if (in.Is("*body")) {
            PoseBlock b;
            // Blocks with the same name are all kept in file order, so the last one wins when
            // LoadPose applies them in turn.
            if (in.OpensBlock() && in.Block(b, ReadPoseStatement)) out.push_back(std::move(b));
        } else {
            in.SkipStatement();
        }
    }
    return true;
}
