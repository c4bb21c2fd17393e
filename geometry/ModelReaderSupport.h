// ModelReaderSupport: what the model readers share: the failure that ends a reading, the file and
// memory forms around a reading into a new surface, the parts the readers create and their names.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "geometry/Array.h"
#include "geometry/FileBytes.h"
#include "geometry/Log.h"
#include "geometry/RefPtr.h"
#include "geometry/Surface.h"

// Thrown inside a reader when the file is bad: a short read, a count beyond what the file holds,
// storage that cannot be had.
struct ModelFileError {};

inline void Require(bool ok) {
    if (!ok) throw ModelFileError();
}

// The count of an array after `more` elements are added; a total beyond the int range is a bad file.
inline int Grown(int count, int more) {
    Require(more >= 0 && more <= INT_MAX - count);
    return count + more;
}

// Reads into a new mesh with `read(mesh)`. On success the reference takes the new mesh; on any failure
// the log line is written and the reference released, so a partial mesh never reaches the caller.
template <class Mesh, class Read>
bool ReadIntoNewMesh(RefPtr<Mesh>& mesh, const wchar_t* logLine, Read&& read) {
    try {
        RefPtr<Mesh> fresh(new Mesh());
        read(*fresh);
        mesh = std::move(fresh);
        return true;
    } catch (...) {
        Log(logLine);
        mesh.Release();
        return false;
    }
}

// The file form of a reader: a file that cannot be opened gives false and leaves the reference alone;
// a file that cannot be read in full logs and releases the reference; otherwise `fromMemory` reads the
// bytes.
template <class Mesh, class FromMemory>
bool ReadModelFile(const wchar_t* fileName, RefPtr<Mesh>& mesh, const wchar_t* logLine,
                   FromMemory&& fromMemory) {
    Array<uint8_t> bytes;
    FileLoadResult loaded = LoadFileBytes(fileName, bytes);
    if (loaded == FileLoadResult::NotOpened) return false;
    if (loaded == FileLoadResult::ReadFailed) {
        Log(logLine);
        mesh.Release();
        return false;
    }
    static const uint8_t kNoBytes[1] = {0};
    return fromMemory(bytes.Count() > 0 ? bytes.Data() : kNoBytes, size_t(bytes.Count()), mesh);
}

// The part every reader appends per object: id -1, drawn once per frame, not skipped, white colours.
SurfacePart ReaderPart(int firstVertex, int firstFace, int vertexCount, int faceCount,
                       const std::wstring& name);

// An 8-bit name from a file in the system ANSI code page.
std::wstring AnsiName(std::string_view bytes);

// Once a surface has texture faces there is exactly one per face: a shorter list is padded with
// zero faces, a longer one cut.
void AlignTextureFaces(Surface& surface);

// Clamps the three vertex indices of faces [firstFace, end) to the vertices [firstVertex,
// firstVertex + vertexCount) of their own object, so that a bad index cannot reach into another
// object. An object with faces but no vertex is a bad file.
void ClampFacesToObject(Surface& surface, int firstFace, int firstVertex, int vertexCount);
