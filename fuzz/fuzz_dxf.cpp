// fuzz_dxf: libFuzzer entry for the DXF reader. Each input is written to a scratch file and read into a
// fresh drawing under small limits; whatever it holds, the drawing must hang together: one colour per
// segment, colour numbers of faces in the palette, every point finite and near the origin, the x-y
// centre at the origin and the lowest point at z = 0, the bounds around the faces, the faces sorted.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "scene/DxfParser.h"
#include "scene/DxfStore.h"

namespace {

// The process's scratch file, removed when the fuzzer exits; in memory when the system has /dev/shm.
struct ScratchFile {
    std::string path;
    ScratchFile() {
        std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = folder + "/nadrix-fuzz-dxf-" + std::to_string(::getpid()) + ".dxf";
    }
    ~ScratchFile() { ::unlink(path.c_str()); }
};

bool Finite(const Vector3& p) {
    // Stored points lie within the coordinate limit of the reader, moved by at most twice as much.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::fabs(p.x) <= 2 * kMaxDxfCoordinate && std::fabs(p.y) <= 2 * kMaxDxfCoordinate &&
           std::fabs(p.z) <= 2 * kMaxDxfCoordinate;
}

void CheckDrawing(const DxfStore& s, const DxfLimits& limits) {
    fuzz::Expect(s.lines.Count() % 2 == 0 && s.lineColors.Count() == s.SegmentCount());
    fuzz::Expect(s.SegmentCount() <= limits.maxSegments && s.faces.Count() <= limits.maxFaces);
    Vector3 lo(HUGE_VAL, HUGE_VAL, HUGE_VAL), hi = -lo, faceLo = lo, faceHi = hi;
    for (const Vector3& p : s.lines) {
        fuzz::Expect(Finite(p));
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    int previous = 0;
    for (const DxfFace& f : s.faces) {
        fuzz::Expect(f.colorNumber >= 0 && f.colorNumber <= 255 && f.colorNumber >= previous);
        previous = f.colorNumber;
        for (const Vector3& p : {f.p0, f.p1, f.p2}) {
            fuzz::Expect(Finite(p));
            faceLo = Vector3::Min(faceLo, p);
            faceHi = Vector3::Max(faceHi, p);
        }
    }
    if (s.faces.Count() == 0) {
        fuzz::Expect(s.bounds.IsEmpty() && s.bounds.centre == Vector3());
    } else {
        const double tolerance = 1e-12 * (1 + Vector3::Length(faceLo) + Vector3::Length(faceHi));
        fuzz::Expect(Vector3::Length(s.bounds.GetMinCorner() - faceLo) <= tolerance);
        fuzz::Expect(Vector3::Length(s.bounds.GetMaxCorner() - faceHi) <= tolerance);
    }
    lo = Vector3::Min(lo, faceLo);
    hi = Vector3::Max(hi, faceHi);
    if (s.lines.Count() == 0 && s.faces.Count() == 0) return;
    const double scale = 1e-12 * (1 + std::fabs(lo.x) + std::fabs(hi.x) + std::fabs(lo.y) + std::fabs(hi.y));
    fuzz::Expect(std::fabs(lo.x + hi.x) <= scale && std::fabs(lo.y + hi.y) <= scale && lo.z == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Small enough that every input reads in milliseconds, large enough to reach every limit.
    DxfLimits limits;
    limits.maxInsertedGroups = 20000;
    limits.maxSegments = 20000;
    limits.maxFaces = 20000;
    limits.maxPolylineVertices = 20000;
    const std::wstring path(scratch.path.begin(), scratch.path.end());
    DxfStore store;
    DxfParser parser(path.c_str(), store, limits);
    if (parser.Succeeded()) CheckDrawing(store, limits);
    fuzz::ForgetLog();
    return 0;
}
