// AviWriter: the RIFF chunks of an AVI 1.0 file, written in order and completed when it is closed.
#include "platform/AviWriter.h"

#include <algorithm>
#include <cstring>

#include <atomic>

#include "nxplatform.h"
#include "platform/Files.h"

namespace plat {
namespace {

// Headers go out first with zeros where the totals belong, frames are appended behind them, and
// closing adds the index and seeks back to fill in the totals. The count of bytes written and the
// list of frame entries tie the steps together: they give the index offsets, the size check before
// each frame and the final sizes. A failed frame write blocks further frames and the index. A
// separate process-wide setting holds the host's compression choice.
constexpr uint32_t kAvifHasIndex = 0x10, kAviifKeyFrame = 0x10;
constexpr int kMainHeaderBytes = 56, kStreamHeaderBytes = 56, kBitmapHeaderBytes = 40;
// Where the fields that Close completes lie: they follow from the fixed layout of the header lists.
constexpr long kRiffSizeAt = 4, kTotalFramesAt = 48, kMainBufferAt = 60, kStreamLengthAt = 140,
               kStreamBufferAt = 144;

class Bytes {
public:
    void Four(const char* code) { data.insert(data.end(), code, code + 4); }
    void U32(uint32_t v) {
        // Shifting the bytes out low first gives RIFF's little-endian order on any host.
        for (int k = 0; k < 4; ++k) data.push_back(uint8_t(v >> (8 * k)));
    }
    void U16(uint16_t v) {
        data.push_back(uint8_t(v));
        data.push_back(uint8_t(v >> 8));
    }
    std::vector<uint8_t> data;
};

// Atomic, so one thread may set the choice while another reads it.
std::atomic<int> videoCompression{NX_VIDEO_RGB24};

}  // namespace

void SetVideoCompression(int choice) {
    videoCompression = choice == NX_VIDEO_GREY8 || choice == NX_VIDEO_CANCEL ? choice : NX_VIDEO_RGB24;
}

int GetVideoCompression() {
    return videoCompression;
}

bool CompressionAccepts(int choice, int bitCount) {
    if (choice == NX_VIDEO_RGB24) return bitCount == 24;
    if (choice == NX_VIDEO_GREY8) return bitCount == 8;
    return false;
}

// Close's result is lost here, so a caller that must know whether the file is complete calls Close
// itself.
AviWriter::~AviWriter() {
    if (file) Close();
}

bool AviWriter::Open(const wchar_t* name) {
    // Refusing a second Open keeps the current handle from being overwritten and leaked.
    if (file || !name) return false;
    file = OpenFile(name, "wb+");
    formatSet = failed = false;
    written = 0;
    index.clear();
    return file != nullptr;
}

bool AviWriter::SetFormat(const AviFormat& f, uint32_t rate_, uint32_t scale_) {
    if (!file || formatSet || f.width < 1 || f.height < 1 || f.width > kMaxSide || f.height > kMaxSide ||
        (f.bitCount != 24 && f.bitCount != 8) ||
        f.palette.size() > 256 || rate_ == 0 || scale_ == 0)
        return false;
    // Chunk sizes are 32-bit fields. Sides within kMaxSide can still exceed them: 65535 × 65535 at
    // 24 bits is about 12.9 GB.
    if (f.ImageSize() > int64_t(UINT32_MAX)) return false;
    format = f;
    if (format.bitCount == 24) format.palette.clear();
    rate = rate_;
    scale = scale_;
    formatSet = WriteHeaders();
    return formatSet;
}

bool AviWriter::WriteHeaders() {
    const uint32_t imageSize = uint32_t(format.ImageSize());
    const uint32_t strfBytes = kBitmapHeaderBytes + 4 * uint32_t(format.palette.size());
    // Each list size counts its four-letter type and, per chunk, 8 bytes of header plus the data.
    // Without a palette strl is 4 + 8 + 56 + 8 + 40 = 116 and hdrl 4 + 8 + 56 + 8 + 116 = 192.
    const uint32_t strlBytes = 4 + 8 + kStreamHeaderBytes + 8 + strfBytes;
    const uint32_t hdrlBytes = 4 + 8 + kMainHeaderBytes + 8 + strlBytes;
    Bytes b;
    b.Four("RIFF");
    b.U32(0);  // completed by Close
    b.Four("AVI ");
    b.Four("LIST");
    b.U32(hdrlBytes);
    b.Four("hdrl");
    b.Four("avih");
    b.U32(kMainHeaderBytes);
    b.U32(uint32_t(uint64_t(1000000) * scale / rate));  // microseconds per frame
    b.U32(uint32_t(std::min<uint64_t>(uint64_t(imageSize) * rate / scale, UINT32_MAX)));
    b.U32(0);             // padding granularity
    b.U32(kAvifHasIndex);
    b.U32(0);             // total frames: completed by Close
    b.U32(0);             // initial frames
    b.U32(1);             // streams
    b.U32(imageSize + 8);
    b.U32(uint32_t(format.width));
    b.U32(uint32_t(format.height));
    for (int k = 0; k < 4; ++k) b.U32(0);
    b.Four("LIST");
    b.U32(strlBytes);
    b.Four("strl");
    b.Four("strh");
    b.U32(kStreamHeaderBytes);
    b.Four("vids");
    b.Four("DIB ");
    b.U32(0);  // flags
    b.U16(0);  // priority
    b.U16(0);  // language
    b.U32(0);  // initial frames
    b.U32(scale);
    b.U32(rate);
    b.U32(0);  // start
    b.U32(0);  // length: completed by Close
    b.U32(imageSize);
    b.U32(UINT32_MAX);  // quality: the default
    b.U32(0);           // sample size: varies per chunk
    b.U16(0);
    b.U16(0);
    b.U16(uint16_t(format.width));
    b.U16(uint16_t(format.height));
    b.Four("strf");
    b.U32(strfBytes);
    b.U32(kBitmapHeaderBytes);
    b.U32(uint32_t(format.width));
    b.U32(uint32_t(format.height));  // positive: rows bottom-up
    b.U16(1);
    b.U16(uint16_t(format.bitCount));
    b.U32(0);  // no compression
    b.U32(imageSize);
    b.U32(0);
    b.U32(0);
    b.U32(uint32_t(format.palette.size()));
    b.U32(0);
    // Written low byte first, 0x00RRGGBB lands as blue, green, red, 0, the order of a DIB colour
    // table.
    for (uint32_t entry : format.palette) b.U32(entry & 0xFFFFFFu);
    // The buffer starts at file offset 0, so its length is the file position: 212 without a
    // palette, 1236 with 256 entries.
    moviListPosition = long(b.data.size());
    b.Four("LIST");
    b.U32(0);  // completed by Close
    b.Four("movi");
    if (std::fwrite(b.data.data(), 1, b.data.size(), file) != b.data.size()) return failed = true, false;
    written = b.data.size();
    return true;
}

bool AviWriter::WriteFrame(const uint8_t* pixels, int64_t size) {
    if (!file || !formatSet || failed || !pixels || size != format.ImageSize()) return false;
    // The RIFF size of the file once this frame and the index with its entry are in.
    const uint64_t frames = index.size() + 1;
    // Adds the frame chunk, the idx1 header and 16 bytes per entry, less the 8 bytes that the RIFF
    // size leaves out. A first 16-byte frame at 224 gives 224 + 24 + 8 + 16 - 8 = 264.
    const uint64_t riffSize = written + 8 + uint64_t(size) + 8 + 16 * frames - 8;
    if (riffSize > riffLimit || riffSize > UINT32_MAX) return false;
    Bytes header;
    header.Four("00db");
    header.U32(uint32_t(size));
    if (std::fwrite(header.data.data(), 1, 8, file) != 8 ||
        std::fwrite(pixels, 1, size_t(size), file) != size_t(size)) {
        failed = true;
        return false;
    }
    // Offsets count from the "movi" code, so the first frame gets 224 - 220 = 4. This must run
    // before written advances.
    index.push_back({uint32_t(written - uint64_t(moviListPosition + 8)), uint32_t(size)});
    written += 8 + uint64_t(size);
    return true;
}

// Moves the file position, so everything appended has to be written before the first call.
bool AviWriter::Patch(long position, uint32_t value) {
    Bytes b;
    b.U32(value);
    return std::fseek(file, position, SEEK_SET) == 0 && std::fwrite(b.data.data(), 1, 4, file) == 4;
}

bool AviWriter::Close() {
    if (!file) return false;
    bool ok = formatSet && !failed;
    if (ok) {
        Bytes idx;
        idx.Four("idx1");
        idx.U32(uint32_t(16 * index.size()));
        for (const IndexEntry& e : index) {
            idx.Four("00db");
            idx.U32(kAviifKeyFrame);
            idx.U32(e.offset);
            idx.U32(e.size);
        }
        // Taken before the index is counted, because idx1 lies outside the movi list. With one
        // 16-byte frame the list size is 248 - 212 - 8 = 28.
        const uint64_t moviEnd = written;
        ok = std::fwrite(idx.data.data(), 1, idx.data.size(), file) == idx.data.size();
        written += idx.data.size();
        const uint32_t frames = uint32_t(index.size());
        ok = ok && Patch(kRiffSizeAt, uint32_t(written - 8)) &&
             Patch(moviListPosition + 4, uint32_t(moviEnd - uint64_t(moviListPosition) - 8)) &&
             Patch(kTotalFramesAt, frames) && Patch(kStreamLengthAt, frames) &&
             Patch(kMainBufferAt, uint32_t(format.ImageSize() + 8)) &&
             Patch(kStreamBufferAt, uint32_t(format.ImageSize()));
    }
    // fclose stands first so that it runs even after a failure; it also reports errors from
    // flushing buffered data.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    formatSet = false;
    return ok;
}

}  // namespace plat
