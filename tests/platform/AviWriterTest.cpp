// The AVI writer: the file is walked chunk by chunk independently of the writer, read by ffprobe, its
// rows padded to 4 bytes; it refuses frames past the RIFF size limit and stays readable.
#include <unistd.h>

#include <filesystem>

#include "nxplatform.h"
#include "platform/AviWriter.h"
#include "platform/CodePages.h"
#include "tests/platform/AviFileCheck.h"

namespace {

// The process id keeps test processes running at the same time off each other's files. Only the
// path is built; nothing is created on disk.
std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("nx_avi_" + std::to_string(::getpid()) + "_" + name);
}

// A frame whose every byte tells the row and column it belongs to, and whose padding is zero.
std::vector<uint8_t> PatternFrame(const plat::AviFormat& f, int seed) {
    // The buffer starts as zeros and the loops write just the pixel bytes, so the bytes between
    // rowBytes and Stride() remain 0. Values wrap modulo 256.
    std::vector<uint8_t> frame(size_t(f.ImageSize()), 0);
    const int rowBytes = f.width * f.bitCount / 8;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < rowBytes; ++x) frame[size_t(y * f.Stride() + x)] = uint8_t(seed + 7 * y + x);
    return frame;
}

// The tests of one process share the same file name, so TearDown deletes the file before the next
// test starts. It also runs after a failed ASSERT, and removing a file that was never created is
// not an error.
class AviWriterTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path = Scratch("writer.avi");
    std::wstring Name() const { return plat::Utf8ToWide(path.string()); }
};

TEST_F(AviWriterTest, ThreeFramesOf322PixelsMakeChunksOfPaddedRowsAnIndexAndHeadersThatAgree) {
    // 322 pixels of 3 bytes make 966, which is not a multiple of 4, so each row needs two bytes of
    // padding.
    plat::AviFormat f{322, 5, 24, {}};
    ASSERT_EQ(f.Stride(), 968) << "966 bytes of pixels padded to a multiple of 4";
    plat::AviWriter writer;
    ASSERT_TRUE(writer.Open(Name().c_str()));
    ASSERT_TRUE(writer.SetFormat(f, 30, 1));
    // The seed k shifts every pixel byte by one from frame to frame, so swapped or repeated frames
    // would show up below. The temporary vector lives until the call returns.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(writer.WriteFrame(PatternFrame(f, k).data(), f.ImageSize()));
    ASSERT_TRUE(writer.Close());

    AviFile avi = AviFile::Read(path.string());
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    // U32Of does not check bounds, so the header sizes are asserted before any field is read.
    ASSERT_EQ(avi.avih.size(), 56u);
    // 1000000 / 30 is 33333.3, stored without its fraction.
    EXPECT_EQ(AviFile::U32Of(avi.avih, 0), 33333u) << "microseconds per frame at 30/1";
    EXPECT_EQ(AviFile::U32Of(avi.avih, 12) & 0x10, 0x10u) << "the file says it has an index";
    EXPECT_EQ(AviFile::U32Of(avi.avih, 16), 3u) << "total frames";
    EXPECT_EQ(AviFile::U32Of(avi.avih, 24), 1u) << "one stream";
    EXPECT_EQ(AviFile::U32Of(avi.avih, 32), 322u);
    EXPECT_EQ(AviFile::U32Of(avi.avih, 36), 5u);
    ASSERT_EQ(avi.strh.size(), 56u);
    EXPECT_EQ(std::string(avi.strh.begin(), avi.strh.begin() + 4), "vids");
    EXPECT_EQ(AviFile::U32Of(avi.strh, 20), 1u) << "scale";
    EXPECT_EQ(AviFile::U32Of(avi.strh, 24), 30u) << "rate";
    EXPECT_EQ(AviFile::U32Of(avi.strh, 32), 3u) << "length in frames";
    ASSERT_EQ(avi.strf.size(), 40u) << "a bitmap header without palette";
    EXPECT_EQ(AviFile::U32Of(avi.strf, 4), 322u);
    EXPECT_EQ(AviFile::U32Of(avi.strf, 8), 5u) << "positive height: rows bottom-up";
    // The four bytes at 12 hold two 16-bit fields in little-endian order; the bit count is the
    // upper one.
    EXPECT_EQ(AviFile::U32Of(avi.strf, 12) >> 16, 24u) << "bit count";
    EXPECT_EQ(AviFile::U32Of(avi.strf, 20), 968u * 5) << "image size from the padded stride";

    ASSERT_EQ(avi.frames.size(), 3u);
    ASSERT_EQ(avi.index.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(avi.frames[k].size, 968u * 5);
        EXPECT_EQ(avi.index[k].id, "00db");
        EXPECT_EQ(avi.index[k].flags, 0x10u) << "every frame is a key frame";
        EXPECT_EQ(avi.index[k].size, avi.frames[k].size);
        // A frame chunk that directly follows the four-byte movi code thus has offset 4, not 0.
        EXPECT_EQ(avi.moviAt + avi.index[k].offset, avi.frames[k].at)
            << "index offsets count from the movi code to the chunk header";
        const std::vector<uint8_t> expected = PatternFrame(f, k);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), avi.FrameData(k))) << "frame " << k;
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(avi.FrameData(k)[y * 968 + 966], 0) << "padding of row " << y;
            EXPECT_EQ(avi.FrameData(k)[y * 968 + 967], 0);
        }
    }
    // Asserted after the chunk checks, so a machine without ffprobe still reports their results
    // first.
    ASSERT_FFPROBE();
    auto probe = ProbeVideo(path.string());
    // A field ffprobe did not print reads as an empty string, which fails the comparison.
    EXPECT_EQ(probe["nb_read_frames"], "3");
    EXPECT_EQ(probe["width"], "322");
    EXPECT_EQ(probe["height"], "5");
    EXPECT_EQ(probe["r_frame_rate"], "30/1");
}

TEST_F(AviWriterTest, AGreyStreamCarriesItsPaletteAndOneBytePerPixelPaddedRows) {
    plat::AviFormat f{6, 3, 8, {}};
    // Each entry repeats the grey level in three bytes: 76 becomes 0x4C4C4C.
    for (uint32_t i = 0; i < 256; ++i) f.palette.push_back(i << 16 | i << 8 | i);
    ASSERT_EQ(f.Stride(), 8);
    plat::AviWriter writer;
    ASSERT_TRUE(writer.Open(Name().c_str()));
    ASSERT_TRUE(writer.SetFormat(f, 20, 1));
    ASSERT_TRUE(writer.WriteFrame(PatternFrame(f, 1).data(), f.ImageSize()));
    ASSERT_TRUE(writer.Close());
    AviFile avi = AviFile::Read(path.string());
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    // The 256 palette entries of 4 bytes follow the 40-byte header directly, so entry 76 is read
    // at 40 + 304 = 344.
    ASSERT_EQ(avi.strf.size(), 40u + 1024u);
    EXPECT_EQ(AviFile::U32Of(avi.strf, 12) >> 16, 8u);
    EXPECT_EQ(AviFile::U32Of(avi.strf, 32), 256u) << "colours used";
    for (uint32_t i : {0u, 76u, 255u}) EXPECT_EQ(AviFile::U32Of(avi.strf, 40 + 4 * i), i << 16 | i << 8 | i);
    ASSERT_EQ(avi.frames.size(), 1u);
    EXPECT_EQ(avi.frames[0].size, 24u);
    ASSERT_FFPROBE();
    auto probe = ProbeVideo(path.string());
    EXPECT_EQ(probe["nb_read_frames"], "1");
    EXPECT_EQ(probe["r_frame_rate"], "20/1");
}

TEST_F(AviWriterTest, AFramePastTheRiffLimitIsRefusedAndTheFileStillClosesReadable) {
    plat::AviFormat f{16, 16, 24, {}};  // 768 bytes a frame
    // Room for the headers (224 bytes) and four frames of 776 with their index entries, not for a fifth.
    plat::AviWriter writer(4096);
    ASSERT_TRUE(writer.Open(Name().c_str()));
    ASSERT_TRUE(writer.SetFormat(f, 30, 1));
    int accepted = 0;
    // Each accepted frame adds 1. With its 8-byte chunk header and 16-byte index entry a frame
    // costs 792 bytes: 224 + 4 * 792 = 3392 fits in 4096, while a fifth would need 4184.
    for (int k = 0; k < 5; ++k) accepted += writer.WriteFrame(PatternFrame(f, k).data(), f.ImageSize());
    EXPECT_EQ(accepted, 4);
    EXPECT_TRUE(writer.Close());
    AviFile avi = AviFile::Read(path.string());
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    EXPECT_LE(avi.riffSize, 4096u);
    EXPECT_EQ(avi.frames.size(), 4u);
    EXPECT_EQ(avi.index.size(), 4u);
}

// One writer is taken through its states in order, so the test also shows that a refused call
// leaves it usable for the next step.
TEST_F(AviWriterTest, RefusesWhatItCannotWrite) {
    plat::AviWriter writer;
    plat::AviFormat f{4, 4, 24, {}};
    EXPECT_FALSE(writer.SetFormat(f, 30, 1)) << "no file open";
    EXPECT_FALSE(writer.Close());
    // The directory named missing is not created by this test, so the open fails; the same writer
    // must open a valid path afterwards.
    EXPECT_FALSE(writer.Open(plat::Utf8ToWide((Scratch("missing") / "x.avi").string()).c_str()));
    ASSERT_TRUE(writer.Open(Name().c_str()));
    EXPECT_FALSE(writer.WriteFrame(PatternFrame(f, 0).data(), f.ImageSize())) << "no format yet";
    // Zero and negative sizes, an unsupported bit count, a palette one entry too long, a width of
    // 65536, and sizes whose product overflows 32 bits. None of these refusals uses up the single
    // SetFormat that succeeds below.
    for (plat::AviFormat bad : {plat::AviFormat{0, 4, 24, {}}, plat::AviFormat{4, -1, 24, {}},
                                plat::AviFormat{4, 4, 16, {}}, plat::AviFormat{4, 4, 8, std::vector<uint32_t>(257)},
                                plat::AviFormat{65536, 4, 24, {}}, plat::AviFormat{2000000000, 2000000000, 24, {}}})
        EXPECT_FALSE(writer.SetFormat(bad, 30, 1)) << bad.width << " x " << bad.height << " x " << bad.bitCount;
    ASSERT_TRUE(writer.SetFormat(f, 30, 1));
    EXPECT_FALSE(writer.SetFormat(f, 30, 1)) << "once";
    EXPECT_FALSE(writer.WriteFrame(PatternFrame(f, 0).data(), f.ImageSize() - 1)) << "another size";
    // Closing succeeds although no frame was accepted.
    EXPECT_TRUE(writer.Close());
}

// The choice outlives each call, so the default must be read before the first set. The last case
// stores NX_VIDEO_RGB24, which leaves the default in place for later tests.
TEST(VideoCompression, TheHostsChoiceHoldsUntilChangedAndUnknownValuesMeanUncompressed) {
    EXPECT_EQ(nxvideo_GetCompression(), NX_VIDEO_RGB24) << "the default";
    struct Case {
        int set, stored;
    };
    for (Case c : {Case{NX_VIDEO_GREY8, NX_VIDEO_GREY8}, Case{NX_VIDEO_CANCEL, NX_VIDEO_CANCEL},
                   Case{7, NX_VIDEO_RGB24}, Case{-1, NX_VIDEO_RGB24}, Case{NX_VIDEO_RGB24, NX_VIDEO_RGB24}}) {
        nxvideo_SetCompression(c.set);
        EXPECT_EQ(nxvideo_GetCompression(), c.stored) << c.set;
    }
    // A choice accepts only its own bit count, and NX_VIDEO_CANCEL accepts neither 24 nor 8.
    EXPECT_TRUE(plat::CompressionAccepts(NX_VIDEO_RGB24, 24));
    EXPECT_FALSE(plat::CompressionAccepts(NX_VIDEO_RGB24, 8));
    EXPECT_TRUE(plat::CompressionAccepts(NX_VIDEO_GREY8, 8));
    EXPECT_FALSE(plat::CompressionAccepts(NX_VIDEO_GREY8, 24));
    EXPECT_FALSE(plat::CompressionAccepts(NX_VIDEO_CANCEL, 24));
    EXPECT_FALSE(plat::CompressionAccepts(NX_VIDEO_CANCEL, 8));
}

}  // namespace
