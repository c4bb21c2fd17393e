// AviWriter: an uncompressed RIFF AVI 1.0 file of one video stream (hdrl, movi, idx1).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// The stream's frame format: a bottom-up DIB of 24 bits (blue, green, red) or 8 bits with a palette,
// each row padded to a multiple of 4 bytes.
struct AviFormat {
    int width = 0, height = 0;
    int bitCount = 24;               // 24, or 8 with `palette`
    std::vector<uint32_t> palette;   // 0x00RRGGBB entries for 8 bits (at most 256)

    // Bytes of one padded row, counted in 64 bits (exact for sides up to AviWriter::kMaxSide).
    int64_t Stride() const { return (int64_t(width) * bitCount + 31) / 32 * 4; }
    int64_t ImageSize() const { return Stride() * height; }
};

// Writes the file front to back: Open, SetFormat once, WriteFrame for each frame, Close. The headers are
// written as placeholders at SetFormat and completed by Close, which also appends the index; a file that
// was not closed has no index. A frame that would carry the file past the RIFF size limit (with room
// kept for the index) is refused and nothing of it is written, so the file can still be closed. One
// thread at a time.
class PLAT_API AviWriter {
public:
    // AVI 1.0 readers commonly stop at 1 GiB of RIFF data.
    static constexpr uint64_t kDefaultRiffLimit = uint64_t(1) << 30;

    // The frame rectangle of the stream header holds 16-bit sides.
    static constexpr int kMaxSide = 65535;

    explicit AviWriter(uint64_t riffLimit = kDefaultRiffLimit) : riffLimit(riffLimit) {}
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates (or truncates) the file of the wide name. False when it cannot be opened.
    bool Open(const wchar_t* name);
    // The stream's rate: `rate` / `scale` frames per second. False without an open file, for a second
    // call, a side below 1 or above kMaxSide, a bit count other than 24 or 8, a palette of more than 256
    // entries, or a frame of more than 4 GiB.
    bool SetFormat(const AviFormat& format, uint32_t rate, uint32_t scale);
    // One frame of exactly ImageSize() bytes. False without a format, for another size, past the size
    // limit or when the write fails.
    bool WriteFrame(const uint8_t* pixels, int64_t size);
    // Appends the index and completes the headers; the file is closed whatever happens. True when every
    // write succeeded. A writer without an open file returns false.
    bool Close();
    bool IsOpen() const { return file != nullptr; }
    int FrameCount() const { return int(index.size()); }

private:
    struct IndexEntry {
        uint32_t offset, size;
    };
    bool WriteHeaders();
    bool Patch(long position, uint32_t value);

    uint64_t riffLimit;
    FILE* file = nullptr;
    bool formatSet = false;
    bool failed = false;
    AviFormat format;
    uint32_t rate = 0, scale = 1;
    uint64_t written = 0;       // bytes in the file so far
    long moviListPosition = 0;  // the "LIST" of the movi list
    std::vector<IndexEntry> index;
};

// What the host chose beforehand in place of a compression dialog (nxplatform.h: NX_VIDEO_RGB24,
// NX_VIDEO_GREY8 or NX_VIDEO_CANCEL); any other value is stored as NX_VIDEO_RGB24. Process-wide.
PLAT_API void SetVideoCompression(int choice);
PLAT_API int GetVideoCompression();
// Whether a stream compressed as chosen takes frames of the bit count: RGB24 takes 24 bits, GREY8 only
// 8 bits with a palette, a cancelled choice nothing.
PLAT_API bool CompressionAccepts(int choice, int bitCount);

}  // namespace plat
