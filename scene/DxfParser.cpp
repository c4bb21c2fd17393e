// DxfParser: DXF groups, sections, blocks and entities into a DxfStore.
#include "scene/DxfParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "geometry/Log.h"
#include "scene/DxfPalette.h"
#include "scene/DxfStore.h"

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr size_t kStringSlotLength = 255;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view Trimmed(std::string_view text) {
    text = WithoutLeadingBlanks(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view text, const char* keyword) {
    size_t n = std::strlen(keyword);
    if (text.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = text[i] >= 'a' && text[i] <= 'z' ? char(text[i] - 'a' + 'A') : text[i];
        if (a != keyword[i]) return false;
    }
    return true;
}

bool InRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxDxfCoordinate;
}

bool InRange(const Vector3& p) {
    return InRange(p.x) && InRange(p.y) && InRange(p.z);
}

}  // namespace

DxfParser::DxfParser(const wchar_t* path, DxfStore& into, const DxfLimits& limits_)
    : Parser(path, nullptr), store(into), limits(limits_) {
    if (!IsOpen()) return;
    bool sawSection = false;
    try {
        bool have = NextGroup();
        while (have) {
            if (!IsGroup(0, "SECTION")) {
                have = NextGroup();
                continue;
            }
            sawSection = true;
            if (!(have = NextGroup())) break;
            if (IsGroup(2, "BLOCKS")) {
                ReadBlocks();
                have = NextGroup();
            } else if (IsGroup(2, "ENTITIES")) {
                ReadEntities();
                have = NextGroup();
            }
        }
        if (!broken && sawSection) {
            Finish();
            succeeded = true;
        }
    } catch (...) {
        succeeded = false;
    }
    if (!succeeded) Log(L"... DxfParser::DxfParser failed <%ls>", this->path.c_str());
}

// Every group counts against the budget of inserted copies while a block is being inserted.
bool DxfParser::NextGroup() {
    if (ended || broken) return false;
    if (!RawLine(codeLine)) {
        ended = true;
        return false;
    }
    std::string_view text = Trimmed(codeLine);
    if (text.empty()) {
        // Blank lines may trail the last group; anywhere else they break the pairing of the groups.
        while (RawLine(codeLine))
            if (!Trimmed(codeLine).empty()) {
                broken = true;
                return false;
            }
        ended = true;
        return false;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // the byte-order mark of a UTF-8 file
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (error != std::errc() || stop != text.data() + text.size() || !RawLine(value)) {
        broken = true;
        return false;
    }
    if (!blocksInUse.empty()) ++insertedGroups;
    if (code == 0 && EqualsIgnoringCase(Trimmed(value), "EOF")) ended = true;
    return true;
}

bool DxfParser::IsGroup(int wanted, const char* keyword) const {
    return code == wanted && EqualsIgnoringCase(Trimmed(value), keyword);
}

const DxfBlock* DxfParser::FindBlock(const std::string& name) const {
    auto found = blockIndex.find(name);
    return found == blockIndex.end() ? nullptr : &blocks[found->second];
}

// Each block is remembered by the place of its header groups; its entities are read when inserted.
void DxfParser::ReadBlocks() {
    bool have = NextGroup();
    while (have) {
        if (IsGroup(0, "ENDSEC")) return;
        if (!IsGroup(0, "BLOCK")) {
            have = NextGroup();
            continue;
        }
        DxfBlock block;
        block.position = Tell();
        while ((have = NextGroup()) && code != 0) {
            // The name as an INSERT's string slot holds it, so that the two compare byte for byte.
            std::string_view text = WithoutLeadingBlanks(value).substr(0, kStringSlotLength);
            if (code == 2) {
                size_t n = std::min(text.size(), sizeof block.name - 1);
                std::memcpy(block.name, text.data(), n);
                block.name[n] = '\0';
            } else if (code == 10 || code == 20 || code == 30) {
                block.basePoint[code / 10 - 1] = Parser::ToDouble(value.c_str());
            }
        }
        if (!blocks.Append(block)) throw std::bad_alloc();
        blockIndex.emplace(block.name, blocks.Count() - 1);
    }
}

void DxfParser::ReadEntities() {
    Kind pending = Kind::None;
    while (NextGroup()) {
        if (code != 0) {
            StoreValue();
            continue;
        }
        if (pending != Kind::None) Complete(pending);
        std::string_view name = Trimmed(value);
        if (EqualsIgnoringCase(name, "ENDSEC") || EqualsIgnoringCase(name, "ENDBLK") || ended) return;
        static const struct {
            const char* name;
            Kind kind;
        } kKinds[] = {{"LINE", Kind::Line},         {"ARC", Kind::Arc},         {"CIRCLE", Kind::Circle},
                      {"POLYLINE", Kind::Polyline}, {"VERTEX", Kind::Vertex},   {"SEQEND", Kind::SeqEnd},
                      {"3DFACE", Kind::Face3D},     {"SOLID", Kind::Solid},     {"INSERT", Kind::Insert},
                      {"TEXT", Kind::Text},         {"SHAPE", Kind::Shape},     {"ATTDEF", Kind::Attribute},
                      {"ATTRIB", Kind::Attribute}};
        pending = Kind::Other;
        for (const auto& k : kKinds)
            if (EqualsIgnoringCase(name, k.name)) pending = k.kind;
        StartEntity(pending);
    }
}

void DxfParser::StoreValue() {
    if (code >= 1 && code <= 9) {
        strings[code - 1].assign(WithoutLeadingBlanks(value).substr(0, kStringSlotLength));
    } else if (code >= 10 && code <= 59) {
        Real(code) = Parser::ToDouble(value.c_str());
        if (code == 13 || code == 23 || code == 33) fourthCornerGiven = true;
    } else if (code >= 60 && code <= 79) {
        Int(code) = Parser::ToInt(value.c_str());
    }
}

// The slots that every entity starts from; the others keep what earlier entities left in them.
void DxfParser::StartEntity(Kind kind) {
    Real(38) = Real(39) = 0;
    Int(67) = 0;
    for (std::string& s : strings) s.clear();
    fourthCornerGiven = false;
    switch (kind) {
        case Kind::Text:
            Int(71) = Int(72) = 0;
            Real(41) = 1;
            Real(50) = Real(51) = 0;
            break;
        case Kind::Shape:
            Real(40) = 1;
            Real(50) = Real(51) = 0;
            break;
        case Kind::Attribute:
            Int(73) = Int(71) = Int(72) = 0;
            Real(41) = 1;
            Real(50) = Real(51) = 0;
            break;
        case Kind::Insert:
            Real(41) = Real(42) = Real(43) = 1;
            Real(44) = Real(45) = Real(50) = 0;
            Int(66) = 0;
            Int(70) = Int(71) = 1;
            break;
        case Kind::Polyline:
            Real(40) = Real(41) = 0;
            for (int c = 70; c <= 75; ++c) Int(c) = 0;
            break;
        case Kind::Vertex:
            Real(42) = Real(50) = 0;
            for (int c = 70; c <= 74; ++c) Int(c) = 0;
            break;
        case Kind::Face3D:
            Int(70) = 0;
            break;
        default:
            break;
    }
}

void DxfParser::Complete(Kind kind) {
    switch (kind) {
        case Kind::Line: return CompleteLine();
        case Kind::Arc: return CompleteArc(false);
        case Kind::Circle: return CompleteArc(true);
        case Kind::Polyline: return CompletePolyline();
        case Kind::Vertex: return CompleteVertex();
        case Kind::SeqEnd: return CompleteSeqEnd();
        case Kind::Face3D: return CompleteFace3D();
        case Kind::Solid: return CompleteSolid();
        case Kind::Insert: return CompleteInsert();
        default: return;
    }
}

Vector3 DxfParser::Point(int first) const {
    return Matrix4::TransformPoint(Vector3(reals[first - 10], reals[first], reals[first + 10]), transform);
}

Vector3 DxfParser::FourthCorner() const {
    return fourthCornerGiven ? Point(13) : Point(12);
}

int DxfParser::ColorNumber() const {
    return ints[62 - 60];
}

void DxfParser::LogOnce(bool& logged, const wchar_t* format) {
    if (logged) return;
    logged = true;
    Log(format, path.c_str());
}

bool DxfParser::AddSegment(const Vector3& a, const Vector3& b) {
    if (!InRange(a) || !InRange(b)) {
        LogOnce(loggedRange, L"... DxfParser::ReadEntities value out of range, entity skipped <%ls>");
        return false;
    }
    if (store.SegmentCount() >= limits.maxSegments) {
        LogOnce(loggedStorage, L"... DxfParser::ReadEntities too many lines, faces or vertices, the rest "
                               L"dropped <%ls>");
        return false;
    }
    if (!store.lines.Append(a) || !store.lines.Append(b) || !store.lineColors.Append(ColorNumber()))
        throw std::bad_alloc();
    return true;
}

bool DxfParser::AddFace(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    if (!InRange(p0) || !InRange(p1) || !InRange(p2)) {
        LogOnce(loggedRange, L"... DxfParser::ReadEntities value out of range, entity skipped <%ls>");
        return false;
    }
    if (store.faces.Count() >= limits.maxFaces) {
        LogOnce(loggedStorage, L"... DxfParser::ReadEntities too many lines, faces or vertices, the rest "
                               L"dropped <%ls>");
        return false;
    }
    DxfFace face;
    face.p0 = p0;
    face.p1 = p1;
    face.p2 = p2;
    face.colorNumber = LimitedColorNumber(ColorNumber());
    face.color = PaletteColor(face.colorNumber);
    if (!store.faces.Append(face)) throw std::bad_alloc();
    return true;
}

void DxfParser::AppendVertex(const Vector3& p) {
    if (vertices.Count() >= limits.maxPolylineVertices) {
        LogOnce(loggedStorage, L"... DxfParser::ReadEntities too many lines, faces or vertices, the rest "
                               L"dropped <%ls>");
        return;
    }
    if (!vertices.Append(p)) throw std::bad_alloc();
}

void DxfParser::CompleteLine() {
    if (Real(39) != 0) return;
    AddSegment(Point(10), Point(11));
}

// About one segment per 10 degrees of sweep. The sweep is brought into [0, 360] degrees before anything
// is counted, so neither a huge angle nor a wide difference can make the loop or the count run away.
void DxfParser::CompleteArc(bool circle) {
    if (Real(39) != 0) return;
    const Vector3 centre(Real(10), Real(20), Real(30));
    const double r = Real(40);
    double a0 = circle ? 0 : Real(50), a1 = circle ? 360 : Real(51);
    double sweep = a1 - a0;
    if (!InRange(centre) || !InRange(r) || !std::isfinite(sweep)) {
        LogOnce(loggedRange, L"... DxfParser::ReadEntities value out of range, entity skipped <%ls>");
        return;
    }
    if (sweep < 0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0) sweep += 360;
    }
    sweep = std::min(sweep, 360.0) * kDegree;
    a0 = std::fmod(a0, 360.0) * kDegree;
    const int n = int((sweep + 0.17453292519943295 - 0.001) * 5.729577951308232);
    const double step = n < 2 ? sweep : sweep / n;
    Vector3 previous;
    for (int k = 0; k <= n; ++k) {
        const double a = a0 + k * step;
        Vector3 p = Matrix4::TransformPoint(Vector3(centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z),
                                            transform);
        if (k > 0) AddSegment(previous, p);
        previous = p;
    }
}

void DxfParser::CompletePolyline() {
    const int flags = Int(70);
    collect = any3D = polyface = false;
    closed = flags & 1;
    any3D = flags & (8 | 16 | 64);
    if (flags & 64)
        polyface = true;
    else if (!(flags & 16))
        collect = true;
    vertices.SetSize(0, false);
}

// In a polyface mesh a vertex with bit 128 and without bit 64 is a face record; every other vertex is a
// position, so the records' indices count positions only.
void DxfParser::CompleteVertex() {
    const int flags = Int(70);
    if (collect && !(flags & 16)) AppendVertex(Point(10));
    if (!(any3D && polyface)) return;
    if ((flags & 128) && !(flags & 64))
        AddFaceRecord();
    else
        AppendVertex(Point(10));
}

// The distinct non-zero corners of the record, in the file's order: three give one face, four give two
// ((1, 2, 3) and (1, 3, 4)). A record naming a vertex that is not there gives nothing.
void DxfParser::AddFaceRecord() {
    int corners[4], n = 0;
    for (int c = 71; c <= 74; ++c) {
        int i = Int(c) == INT32_MIN ? INT32_MAX : std::abs(Int(c));
        if (i == 0) continue;
        if (i > vertices.Count()) return;
        if (std::find(corners, corners + n, i) == corners + n) corners[n++] = i;
    }
    auto v = [&](int k) { return vertices[corners[k] - 1]; };
    if (n >= 3) AddFace(v(0), v(1), v(2));
    if (n == 4) AddFace(v(0), v(2), v(3));
}

void DxfParser::CompleteSeqEnd() {
    const int n = vertices.Count(), segments = n + (closed ? 1 : 0) - 1;
    if (collect && segments > 0)
        for (int k = 1; k <= segments; ++k) AddSegment(vertices[k - 1], vertices[k % n]);
    collect = any3D = polyface = closed = false;
    vertices.SetSize(0, false);
}

// Corners that repeat an earlier one are dropped: a triangle written with a repeated corner gives one
// face, four distinct corners give two.
void DxfParser::CompleteFace3D() {
    const Vector3 given[4] = {Point(10), Point(11), Point(12), FourthCorner()};
    Vector3 q[4];
    int n = 0;
    for (const Vector3& p : given)
        if (std::find(q, q + n, p) == q + n) q[n++] = p;
    if (n >= 3) AddFace(q[0], q[2], q[1]);
    if (n == 4) AddFace(q[0], q[3], q[2]);
}

// A solid's corners run in a zigzag: the third and fourth are the far side's left and right.
void DxfParser::CompleteSolid() {
    const Vector3 p0 = Point(10), p1 = Point(11), p2 = Point(12), p3 = FourthCorner();
    if (p0 == p1) {
        AddFace(p0, p3, p2);
    } else if (p2 == p0 || p2 == p1) {
        AddFace(p0, p3, p1);
    } else if (p3 != p0 && p3 != p1 && p3 != p2) {
        AddFace(p0, p2, p1);
        AddFace(p2, p3, p1);
    } else {
        AddFace(p0, p2, p1);
    }
}

// The block's entities are read again at its file position for every copy of the array, each copy
// placed by its own column and row spacing along the rotated axes. A block already being inserted (one
// that inserts itself, directly or through others) and inserts nested deeper than the limit are skipped.
void DxfParser::CompleteInsert() {
    const DxfBlock* found = FindBlock(strings[1]);
    if (!found) return;
    const int columns = Int(70), rows = Int(71);
    if (columns <= 0 || rows <= 0) return;
    const int index = int(found - blocks.Data());
    if (int(blocksInUse.size()) >= limits.maxNesting ||
        std::find(blocksInUse.begin(), blocksInUse.end(), index) != blocksInUse.end()) {
        LogOnce(loggedNesting, L"... DxfParser::ReadEntities block inserted into itself or nested too deep, "
                               L"skipped <%ls>");
        return;
    }
    const Vector3 at(Real(10), Real(20), Real(30)), scale(Real(41), Real(42), Real(43));
    const double angle = Real(50), columnSpacing = Real(44), rowSpacing = Real(45);
    if (!InRange(at) || !InRange(scale) || !std::isfinite(angle) || !InRange(columnSpacing) ||
        !InRange(rowSpacing)) {
        LogOnce(loggedRange, L"... DxfParser::ReadEntities value out of range, entity skipped <%ls>");
        return;
    }
    const DxfBlock block = *found;
    const Matrix4 rotation = Matrix4::RotationZ(std::fmod(angle, 360.0) * kDegree);
    // What the copies overwrite: the transform, the place in the file and the group that ended the INSERT
    // (the next entity's name).
    const Matrix4 outer = transform;
    const long resume = Tell();
    const int endingCode = code;
    const std::string endingValue = value;
    const bool endingEnded = ended;
    bool exhausted = false;
    for (int row = 0; row < rows && !exhausted; ++row) {
        for (int column = 0; column < columns && !exhausted; ++column) {
            if (insertedGroups >= limits.maxInsertedGroups) {
                LogOnce(loggedCopies, L"... DxfParser::ReadEntities too many block copies, the rest skipped <%ls>");
                exhausted = true;
                continue;
            }
            const Vector3 offset = Matrix4::TransformDirection(Vector3(column * columnSpacing, row * rowSpacing, 0),
                                                               rotation);
            InsertCopy(block, index,
                       Matrix4::Translation(-block.basePoint) * Matrix4::Scale(scale) * rotation *
                           Matrix4::Translation(at + offset) * outer);
        }
    }
    transform = outer;
    code = endingCode;
    value = endingValue;
    ended = endingEnded;
    if (!Seek(resume)) broken = true;
}

void DxfParser::InsertCopy(const DxfBlock& block, int index, const Matrix4& placement) {
    ++insertedGroups;
    transform = placement;
    Real(10) = Real(20) = Real(30) = 0;
    ended = false;
    if (!Seek(block.position)) {
        broken = true;
        return;
    }
    blocksInUse.push_back(index);
    ReadEntities();
    blocksInUse.pop_back();
}

// Moves the drawing so that its x-y centre lies at the origin and its lowest point at z = 0, then takes
// the faces' bounds as stored and sorts them by colour number.
void DxfParser::Finish() {
    Vector3 lo(HUGE_VAL, HUGE_VAL, HUGE_VAL), hi(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    auto take = [&](const Vector3& p) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    };
    for (const Vector3& p : store.lines) take(p);
    for (const DxfFace& f : store.faces) {
        take(f.p0);
        take(f.p1);
        take(f.p2);
    }
    if (store.lines.Count() == 0 && store.faces.Count() == 0) return;
    const Vector3 shift(lo.x * 0.5 + hi.x * 0.5, lo.y * 0.5 + hi.y * 0.5, lo.z);
    for (Vector3& p : store.lines) p -= shift;
    lo = Vector3(HUGE_VAL, HUGE_VAL, HUGE_VAL);
    hi = -lo;
    for (DxfFace& f : store.faces) {
        f.p0 -= shift;
        f.p1 -= shift;
        f.p2 -= shift;
        take(f.p0);
        take(f.p1);
        take(f.p2);
    }
    if (store.faces.Count() > 0) store.bounds = BoundingBox((lo + hi) * 0.5, hi - lo);
    std::stable_sort(store.faces.begin(), store.faces.end(),
                     [](const DxfFace& a, const DxfFace& b) { return a.colorNumber < b.colorNumber; });
}

bool ImportDxf(const wchar_t* path, DxfStore& store) {
    if (!path) return false;
    DxfStore fresh;
    DxfParser parser(path, fresh);
    if (!parser.Succeeded()) return false;
    if (store.Assign(fresh)) return true;
    Log(L"... DxfParser::DxfParser failed <%ls>", path);
    return false;
}
