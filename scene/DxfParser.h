// DxfParser: the reader of ASCII DXF drawings: the BLOCKS and ENTITIES sections, with LINE, ARC, CIRCLE,
// POLYLINE (plain and polyface), VERTEX, SEQEND, 3DFACE, SOLID and INSERT; everything else is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Parser.h"
#include "geometry/Vector3.h"

class DxfStore;

struct DxfBlock {
    char name[256] = {};  // 8-bit, zero-terminated
    long position = 0;    // file position of the block's header groups
    Vector3 basePoint;    // the point of the block that an insertion point names
};

// What one import may take at most, so that a small file cannot make the reader run or grow without end.
// Past a limit the reader goes on without the excess and logs it once.
struct DxfLimits {
    int maxNesting = 16;                   // inserts inside inserted blocks
    int64_t maxInsertedGroups = 1000000;   // groups read inside inserted blocks, every copy counted, plus one
                                           // per copy
    int maxSegments = 2000000;
    int maxFaces = 2000000;
    int maxPolylineVertices = 1000000;
};

// Coordinates beyond this magnitude (metres), or not finite, make an entity be skipped: sums and
// differences of stored points then stay finite.
constexpr double kMaxDxfCoordinate = 1e12;

// Reads a file as group code / value line pairs (carriage returns trimmed, values in the C locale) into a
// drawing that the caller hands in. Lives for one import; the file closes when it goes.
class DxfParser : public Parser {
public:
    // Reads the whole file into `into` (which should be empty), then moves the drawing so that its x-y
    // centre lies at the origin and its lowest point at z = 0, and sorts the faces by colour number.
    // A missing file is logged by Parser; a file that is not DXF (no section, a group code that is not
    // an integer, a group without its value line, a blank line amid the groups) or any failure while
    // reading (storage that cannot be had, a place in the file that cannot be found again) logs
    // "... DxfParser::DxfParser failed <path>". Succeeded() says which.
    DxfParser(const wchar_t* path, DxfStore& into, const DxfLimits& limits = DxfLimits());

    bool Succeeded() const { return succeeded; }
    // The first block of the name, byte for byte; null when there is none.
    const DxfBlock* FindBlock(const std::string& name) const;

private:
    enum class Kind { None, Line, Arc, Circle, Polyline, Vertex, SeqEnd, Face3D, Solid, Insert, Text, Shape,
                      Attribute, Other };

    bool NextGroup();
    bool IsGroup(int code, const char* keyword) const;
    void ReadBlocks();
    void ReadEntities();
    void StoreValue();
    void StartEntity(Kind kind);
    void Complete(Kind kind);
    void Finish();

    void CompleteLine();
    void CompleteArc(bool circle);
    void CompletePolyline();
    void CompleteVertex();
    void CompleteSeqEnd();
    void CompleteFace3D();
    void CompleteSolid();
    void CompleteInsert();
    void InsertCopy(const DxfBlock& block, int index, const Matrix4& placement);
    void AddFaceRecord();

    double& Real(int code) { return reals[code - 10]; }
    int32_t& Int(int code) { return ints[code - 60]; }
    Vector3 Point(int code) const;  // T(code, code + 10, code + 20)
    Vector3 FourthCorner() const;   // T(13, 23, 33), or the third corner when the entity gave none
    int ColorNumber() const;
    bool AddSegment(const Vector3& a, const Vector3& b);
    bool AddFace(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    void AppendVertex(const Vector3& p);
    void LogOnce(bool& logged, const wchar_t* format);

    DxfStore& store;
    DxfLimits limits;

    Array<DxfBlock> blocks;
    Array<Vector3> vertices;
    Matrix4 transform;
    double reals[50] = {};        // codes 10..59
    int32_t ints[20] = {};        // codes 60..79
    std::string strings[9];       // codes 1..9, at most 255 bytes each
    bool collect = false, any3D = false, polyface = false, closed = false;

    // The group just read; `ended` once the file or its EOF group is passed.
    int code = 0;
    std::string value;
    std::string codeLine;
    bool ended = false, broken = false, succeeded = false;
    bool fourthCornerGiven = false;

    std::unordered_map<std::string, int> blockIndex;  // the first block of each name
    std::vector<int> blocksInUse;                     // the blocks being inserted, outermost first
    int64_t insertedGroups = 0;
    bool loggedNesting = false, loggedCopies = false, loggedStorage = false, loggedRange = false;
};

// Replaces the store's drawing with the file's; a null path, a missing or broken file leave the drawing
// as it was (the reader's line logged). True when the drawing was replaced.
bool ImportDxf(const wchar_t* path, DxfStore& store);
