// The video export drawn by pelwick off-screen: the frame counts of the time scale and frame rate, the
// frame times, AVI files that ffprobe and an independent chunk walk read, BMP sequences read back by the
// test's own reader, the grey levels, the overlay text, and the faults of sizes, paths and restarts.
#include <unistd.h>

#include <filesystem>

#include "nxplatform.h"
#include "platform/CodePages.h"
#include "platform/Dc.h"
#include "tests/platform/AviFileCheck.h"
#include "tests/views/PaintScenes.h"
#include "views/AviExport.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a real renderer and its own folder. The exporter, its compression and the theme
// are globals, so settings made in one test outlive it unless they are set again.
class AviExportTest : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        g_renderer = nullptr;
        // The plugin directory has to be set before the view is created, because the renderer is
        // expected to be ready right after that.
        SetPluginDirectory(plat::Utf8ToWide(NX_PELWICK_DIR));
        g_wnd3D.Create(window.Handle());
        ASSERT_TRUE(IsRendererReady(g_renderer)) << "pelwick beside the tests, with its shader file";
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("nx_video_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Puts back the export settings that single tests change, so the order of the tests does
        // not matter.
        nxvideo_SetCompression(NX_VIDEO_RGB24);
        g_aviExport.SetFrameRate(20);
        g_aviExport.SetTextColor(0, 0, 0);
    }
    void TearDown() override {
        // Ends a recording that a test left open before its folder is removed below.
        g_aviExport.End();
        nxvideo_SetCompression(NX_VIDEO_RGB24);
        g_wndXY.Destroy(window.Handle());
        SetPluginDirectory(L"");
        fs::remove_all(folder);
        PaintTest::TearDown();
    }

    // The path without an extension, as Start takes it: the exporter adds ".avi", or a four-digit
    // number and ".bmp".
    std::wstring Base(const std::string& name) const { return plat::Utf8ToWide((folder / name).string()); }
    std::string File(const std::string& name) const { return (folder / name).string(); }

    // Records every frame; the number written.
    int RecordAll(int frames, int width, int height) {
        int written = 0;
        // Frame returns 1 for a written frame and 0 for a refused one, so the sum falls short of
        // the count if one fails, and the loop still tries the rest.
        for (int n = 0; n < frames; ++n) written += g_aviExport.Frame(window.Handle(), n, width, height);
        return written;
    }

    fs::path folder;
};

struct CountCase {
    const char* name;
    // 0 records an AVI file, 1 a sequence of BMP files.
    int mode;
    double timeScale;
    int frameRate;
    int frames;      // over the default 6 s
    double time30;   // the time of frame 30
};

class FrameCounts : public AviExportTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FrameCounts, FollowTheClampedTimeScaleAndFrameRate) {
    const CountCase& c = GetParam();
    // The rate has to be in place before Start, which works out the number of frames from it.
    g_aviExport.SetFrameRate(c.frameRate);
    EXPECT_EQ(g_aviExport.Start(nullptr, Base("counts").c_str(), c.mode, 8, 8, c.timeScale), c.frames);
    EXPECT_NEAR(g_aviExport.FrameTime(30), c.time30, 1e-12);
    // The limits apply to the calculation, not to the stored setting: 250 counts as 100 frames per
    // second but is still read back as 250.
    EXPECT_EQ(g_aviExport.GetFrameRate(), c.frameRate) << "the rate is stored as given";
}

// AVI runs at 30 frames per second whatever the rate says, and a scale of 2 is cut to 1: 6 x 30 =
// 180 frames. BMP uses the rate, held between 1 and 100: rate 0 gives 6 frames with frame 30 at 30
// s, rate 250 gives 600 with frame 30 at 30 / 100 = 0.3 s, and rate 20 gives 120 with frame 30 at
// 30 / 20 = 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Clamps, FrameCounts,
    ::testing::Values(
        // 6 s / 0.05 x 30 frames; frame n shows n / 30 x 0.05 s.
        CountCase{"AviTwentyTimesSlower", 0, 0.01, 20, 3600, 30.0 / 30 * 0.05},
        CountCase{"AviRealTime", 0, 2, 20, 180, 1.0},
        CountCase{"BmpRateZeroIsOnePerSecond", 1, 1, 0, 6, 30.0},
        CountCase{"BmpRate250IsOneHundred", 1, 1, 250, 600, 0.3},
        CountCase{"BmpTimeScaleIsNotRead", 1, 0.2, 20, 120, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AviExportTest, ATwoSecondRecordingIsSixtyFramesOfItsSizeAt30PerSecondWithPaddedRows) {
    sim->SetMaxTime(2);
    AddBox(Vector3(0, 0, 0.5));
    const Vector4 background(0.25, 0.5, 0.75, 1);
    g_theme.SetBackgroundColor(background);
    const int frames = g_aviExport.Start(nullptr, Base("two").c_str(), 0, 322, 200, 1);
    ASSERT_EQ(frames, 60);
    EXPECT_EQ(RecordAll(frames, 322, 200), 60);
    // The file has to be finished before it is read, since the index is written at the end.
    g_aviExport.End();
    ASSERT_FFPROBE();
    auto probe = ProbeVideo(File("two.avi"));
    EXPECT_EQ(probe["nb_read_frames"], "60");
    EXPECT_EQ(probe["width"], "322");
    EXPECT_EQ(probe["height"], "200");
    EXPECT_EQ(probe["r_frame_rate"], "30/1");

    AviFile avi = AviFile::Read(File("two.avi"));
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    ASSERT_EQ(avi.frames.size(), 60u);
    ASSERT_EQ(avi.index.size(), 60u);
    const uint32_t stride = 968;  // 322 x 3 = 966 bytes padded to 968
    // Offset 20 of the bitmap header in strf is its image size, here 968 x 200 = 193600 bytes with
    // the padding included.
    EXPECT_EQ(AviFile::U32Of(avi.strf, 20), stride * 200);
    for (size_t k = 0; k < 60; ++k) {
        EXPECT_EQ(avi.frames[k].size, stride * 200);
        // Index offsets count from moviAt, so each sum must hit the frame that the chunk walk
        // found on its own.
        EXPECT_EQ(avi.moviAt + avi.index[k].offset, avi.frames[k].at);
    }
    // The bottom row (stored first) shows the background from its first pixel to its last, in blue,
    // green, red; the two bytes after it are padding.
    const uint8_t* bottom = avi.FrameData(0);
    // 0.75 x 255 = 191.25 gives 191 for blue, 0.5 gives 127 for green and 0.25 gives 63 for red.
    // Rounding would give 128 and 64 for the last two.
    const uint8_t bgr[3] = {191, 127, 63};  // each component x 255, truncated
    for (int x : {0, 1, 160, 321})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(bottom[3 * x + c], bgr[c]) << "pixel " << x << " byte " << c;
    EXPECT_EQ(bottom[966], 0);
    EXPECT_EQ(bottom[967], 0);
    // With unpadded rows of 966 bytes, byte 968 would be the red byte of the second row's first
    // pixel, 63 instead of 191.
    EXPECT_EQ(avi.FrameData(0)[stride + 0], bgr[0]) << "the second row starts at the padded stride";
}

// A 24-bit BMP file as the format lays it out.
struct BmpFile {
    // Stays false for a file that is absent, too short or without the BM signature. Check it
    // before using the other fields or Pixel.
    bool ok = false;
    uint32_t fileSize = 0, offset = 0, headerSize = 0, imageSize = 0;
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    std::vector<uint8_t> bytes;

    static BmpFile Read(const std::string& path) {
        BmpFile b;
        std::ifstream in(path, std::ios::binary);
        b.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // 54 bytes are the 14-byte file header and the 40-byte info header. Checking the size
        // first keeps the fixed offsets below inside the data.
        if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return b;
        auto u32 = [&](size_t at) { return AviFile::U32Of(b.bytes, at); };
        b.fileSize = u32(2);
        b.offset = u32(10);
        b.headerSize = u32(14);
        // Width and height are signed in the format. A negative height would mean rows stored from
        // the top, which Pixel does not handle.
        b.width = int32_t(u32(18));
        b.height = int32_t(u32(22));
        b.bitCount = uint16_t(b.bytes[28] | b.bytes[29] << 8);
        b.imageSize = u32(34);
        b.ok = true;
        return b;
    }
    // Blue, green, red of the pixel at column x of the row y counted from the top.
    const uint8_t* Pixel(int x, int y) const {
        // Rounds the row up to a multiple of 4: for width 37, (111 + 3) / 4 = 28 and 28 x 4 = 112.
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        // Rows are stored from the bottom up: in a picture 30 high, y = 29 is the first stored row
        // and y = 0 the last. The pointer leads into bytes, so it is valid only as long as this
        // object keeps them, and x and y are not checked.
        return bytes.data() + offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
    }
};

TEST_F(AviExportTest, ABmpSequenceIsNumberedFromOneWithHeadersAndPixelsItsReaderChecks) {
    g_theme.SetBackgroundColor(Vector4(0, 0.5, 1, 1));
    g_aviExport.SetFrameRate(10);
    // 6 s at 10 frames per second are 60 frames; the test then records just the first two of them.
    ASSERT_EQ(g_aviExport.Start(nullptr, Base("seq").c_str(), 1, 37, 30, 1), 60);
    EXPECT_EQ(RecordAll(2, 37, 30), 2);
    // Frame 0 goes to file 0001, so number 0000 must not appear.
    EXPECT_FALSE(fs::exists(folder / "seq0000.bmp"));
    EXPECT_FALSE(fs::exists(folder / "seq.avi")) << "no AVI file in BMP mode";
    for (const char* name : {"seq0001.bmp", "seq0002.bmp"}) {
        BmpFile bmp = BmpFile::Read(File(name));
        ASSERT_TRUE(bmp.ok) << name;
        const uint32_t stride = 37 * 3 + 1;  // 111 bytes padded to 112
        EXPECT_EQ(bmp.imageSize, stride * 30);
        EXPECT_EQ(bmp.fileSize, stride * 30 + 54);
        EXPECT_EQ(bmp.bytes.size(), bmp.fileSize);
        EXPECT_EQ(bmp.offset, 54u);
        EXPECT_EQ(bmp.headerSize, 40u);
        EXPECT_EQ(bmp.width, 37);
        EXPECT_EQ(bmp.height, 30);
        EXPECT_EQ(bmp.bitCount, 24);
        // The first and last pixel of the two rows stored first. A wrong row length would already
        // shift row 28, the second one.
        for (int x : {0, 36})
            for (int y : {29, 28}) {
                const uint8_t* p = bmp.Pixel(x, y);
                EXPECT_EQ(p[0], 255) << name << " (" << x << ", " << y << ") blue";
                EXPECT_EQ(p[1], 127) << "green";
                EXPECT_EQ(p[2], 0) << "red";
            }
    }
}

struct GreyCase {
    Vector4 background;
    int level;
};

class GreyFrames : public AviExportTest, public ::testing::WithParamInterface<GreyCase> {};

TEST_P(GreyFrames, TakeTheWeightedLevelOfEachPixelWithAGreyPalette) {
    // The compression has to be chosen before Start, which writes the format into the file's
    // header.
    nxvideo_SetCompression(NX_VIDEO_GREY8);
    g_theme.SetBackgroundColor(GetParam().background);
    ASSERT_GT(g_aviExport.Start(nullptr, Base("grey").c_str(), 0, 30, 20, 1), 0);
    ASSERT_EQ(g_aviExport.Frame(window.Handle(), 0, 30, 20), 1);
    g_aviExport.End();
    AviFile avi = AviFile::Read(File("grey.avi"));
    ASSERT_TRUE(avi.errors.empty()) << avi.errors[0];
    // The 32 bits at offset 12 hold the number of planes in the low half and the bits per pixel in
    // the high half.
    EXPECT_EQ(AviFile::U32Of(avi.strf, 12) >> 16, 8u) << "8 bits per pixel";
    // The 40-byte header is followed by a palette of 256 entries of 4 bytes each.
    ASSERT_EQ(avi.strf.size(), 40u + 1024u);
    // Palette entry 200 starts at 40 + 800 = 840 and must be the grey 200, 200, 200 with a zero
    // fourth byte, so a pixel's value is its grey level.
    EXPECT_EQ(AviFile::U32Of(avi.strf, 40 + 4 * 200), 200u << 16 | 200u << 8 | 200u);
    ASSERT_EQ(avi.frames.size(), 1u);
    EXPECT_EQ(avi.frames[0].size, 32u * 20) << "30 bytes a row padded to 32";
    const uint8_t* bottom = avi.FrameData(0);
    for (int x : {0, 15, 29}) EXPECT_EQ(bottom[x], GetParam().level) << "pixel " << x;
}

// The single colours add up to 76 + 150 + 27 = 253, yet white has to reach 255: the level comes
// from the weighted sum of the pixel, not from adding three levels that were already cut.
INSTANTIATE_TEST_SUITE_P(Levels, GreyFrames,
                         ::testing::Values(GreyCase{{1, 0, 0, 1}, 76}, GreyCase{{0, 0, 1, 1}, 27},
                                           GreyCase{{1, 1, 1, 1}, 255}, GreyCase{{0, 1, 0, 1}, 150}));

// The mask of the text as the stock GUI font draws it on a white strip of the width.
std::vector<std::vector<bool>> TextMask(const wchar_t* text, int width) {
    std::unique_ptr<plat::Dc> dc = plat::Dc::CreateCompatible(nullptr);
    // 16 rows are the height of one overlay line, whose tops are at 10, 26, 42 and so on.
    std::unique_ptr<plat::Bitmap> bitmap = dc->CreateCompatibleBitmap(width, 16);
    dc->SelectBitmap(bitmap.get());
    dc->FillRect({0, 0, width, 16}, plat::Brush::Solid(plat::Rgb(255, 255, 255)));
    dc->TextOut(0, 0, text);
    std::vector<std::vector<bool>> mask(16, std::vector<bool>(size_t(width)));
    // Whatever is no longer white counts as text, so the mask does not depend on the colour the
    // text was drawn in.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < width; ++c) mask[r][c] = dc->GetPixel(c, r) != plat::Rgb(255, 255, 255);
    return mask;
}

class Overlay : public AviExportTest {
protected:
    // Whether the frame pixel at column x of the row y counted from the top has the colour.
    bool Is(int x, int y, int height, const uint8_t bgr[3]) const {
        // Frame rows are stored from the bottom up, as in the files. The 3 bytes per pixel hold
        // for the uncompressed 24-bit format that SetUp selects, not for the grey one.
        const uint8_t* p = g_aviExport.FramePixels().data() + size_t(height - 1 - y) * g_aviExport.Stride() + 3 * x;
        return p[0] == bgr[0] && p[1] == bgr[1] && p[2] == bgr[2];
    }
    void RecordOneFrame(int width, int height) {
        // White lies far from the text colours used here, so a background pixel cannot be taken
        // for text.
        g_theme.SetBackgroundColor(Vector4(1, 1, 1, 1));
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // own checks.
        ASSERT_GT(g_aviExport.Start(nullptr, Base("overlay").c_str(), 0, width, height, 1), 0);
        ASSERT_EQ(g_aviExport.Frame(window.Handle(), 0, width, height), 1);
    }
    // The line's text as the overlay should mark it from (10, y), in the colour, cut at the frame.
    void ExpectLine(const wchar_t* text, int y, int width, int height, const uint8_t bgr[3]) {
        const auto mask = TextMask(text, width);
        int marked = 0;
        // Both loops stop at the frame's edge. A line that starts at 26 in a frame 33 high is
        // compared over 7 rows.
        for (int r = 0; r < 16 && y + r < height; ++r)
            for (int c = 0; c + 10 < width; ++c) {
                // Compares both ways: a text pixel must have the colour, and a pixel beside the
                // letters must not.
                ASSERT_EQ(Is(10 + c, y + r, height, bgr), bool(mask[r][c]))
                    << "pixel (" << 10 + c << ", " << y + r << ") of \"" << plat::WideToUtf8(text) << "\"";
                marked += mask[r][c];
            }
        // An empty mask would match a frame without text, so the line must have put down a fair
        // number of pixels.
        EXPECT_GT(marked, 10);
    }
};

TEST_F(Overlay, TheTimeAndTheBodysLinesAreInTheChosenColourAndANameWithPercentIsShownAsItIs) {
    Body& box = AddBox(Vector3(0, 0, 0.5));
    box.SetInitialLinearVelocity(Vector3(10, 0, 0));
    box.SetName(L"car 50%d %s");
    box.showSpeed = 1;
    // Just the low 8 bits of a component count: 200 + 256 = 456 is taken as 200, the red value
    // expected below.
    g_aviExport.SetTextColor(200 + 256, 10, 30);
    const uint8_t bgr[3] = {30, 10, 200};
    RecordOneFrame(240, 80);
    ExpectLine(L"t = 0.000 s", 10, 240, 80, bgr);
    // The name must not be used as a format string, or %d and %s would be replaced by values that
    // were never passed.
    ExpectLine(L"car 50%d %s", 26, 240, 80, bgr);
    // 10 m/s x 3.6 = 36 km/h.
    ExpectLine(L"     v = 36.00 km/h", 42, 240, 80, bgr);
    int elsewhere = 0;
    // A further line would start at 58. Speed is the one value switched on, so the text colour
    // must not appear from there down.
    for (int y = 58; y < 80; ++y)
        for (int x = 0; x < 240; ++x) elsewhere += Is(x, y, 80, bgr);
    EXPECT_EQ(elsewhere, 0) << "no further lines";
}

TEST_F(Overlay, LinesAtOrBelowTheBottomAreLeftOutAndTheLastVisibleOneIsCut) {
    Body& box = AddBox(Vector3(0, 0, 0.5));
    box.SetName(L"Box");
    // Three values are switched on to ask for more lines than the frame has room for.
    box.showSpeed = box.showDistance = box.showAcceleration = 1;
    g_aviExport.SetTextColor(0, 200, 0);
    const uint8_t green[3] = {0, 200, 0};
    RecordOneFrame(120, 33);  // the name's line at 26 keeps 7 rows; the lines at 42, 58 and 74 are out
    ExpectLine(L"t = 0.000 s", 10, 120, 33, green);
    ExpectLine(L"Box", 26, 120, 33, green);
}

TEST_F(AviExportTest, AFrameOfAnotherSizeThanTheRecordingsIsRefused) {
    ASSERT_GT(g_aviExport.Start(nullptr, Base("size").c_str(), 0, 40, 30, 1), 0);
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 80, 60), 0) << "larger: the buffer holds 40 x 30";
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 40, 31), 0);
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 20, 30), 0) << "smaller";
    // The refused frames leave the recording open, so a frame of the right size is still written
    // afterwards.
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 40, 30), 1);
}

struct BadStart {
    const char* name;
    int width, height;
};

class BadSizes : public AviExportTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadSizes, AreRefusedAndLeaveNoRecording) {
    EXPECT_EQ(g_aviExport.Start(nullptr, Base("bad").c_str(), 0, GetParam().width, GetParam().height, 1), 0);
    EXPECT_FALSE(g_aviExport.IsRecording());
    EXPECT_FALSE(fs::exists(folder / "bad.avi"));
    // The frame has the very size Start was given, so it is refused because nothing is recording
    // and not because the sizes differ.
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, GetParam().width, GetParam().height), 0);
}

// For the third row, 65536 x 3 x 21846 = 4295098368 bytes is 131072 more than 2^32. With the 1064
// bytes added, a 32-bit size would come out as 132136 and look like a small, valid buffer.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BadSizes,
    ::testing::Values(BadStart{"ZeroWidth", 0, 10}, BadStart{"NegativeHeight", 10, -5},
                      // 65536 x 21846 x 3 + 1064 passes 2^32: it wraps to a small number in 32 bits.
                      BadStart{"WrapsIn32Bits", 65536, 21846}, BadStart{"BothHuge", 2000000000, 2000000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AviExportTest, ANewStartFinishesTheOpenRecordingFirst) {
    ASSERT_GT(g_aviExport.Start(nullptr, Base("first").c_str(), 0, 16, 12, 1), 0);
    ASSERT_EQ(RecordAll(3, 16, 12), 3);
    // Started without calling End: the first file must be completed by this call.
    ASSERT_GT(g_aviExport.Start(nullptr, Base("second").c_str(), 0, 16, 12, 1), 0);
    AviFile first = AviFile::Read(File("first.avi"));
    ASSERT_TRUE(first.errors.empty()) << first.errors[0];
    EXPECT_EQ(first.index.size(), 3u) << "the first file got its index";
    // Offset 16 of the main header is the total frame count. It must be the 3 frames written, not
    // the 180 that the full 6 s would have given.
    EXPECT_EQ(AviFile::U32Of(first.avih, 16), 3u);
    // A failed start ends the open one too.
    ASSERT_EQ(RecordAll(2, 16, 12), 2);
    // The null path makes this start fail, yet the second file must still be closed properly with
    // its 2 frames.
    EXPECT_EQ(g_aviExport.Start(nullptr, nullptr, 0, 16, 12, 1), 0);
    AviFile second = AviFile::Read(File("second.avi"));
    ASSERT_TRUE(second.errors.empty()) << second.errors[0];
    EXPECT_EQ(second.index.size(), 2u);
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 2, 16, 12), 0) << "nothing is open";
}

TEST_F(AviExportTest, ABasePathLongerThan260CharactersIsKeptWhole) {
    const std::string longName(300, 'v');
    // The path is split into a folder of 200 characters and a name of 100 because common file
    // systems do not accept a single name of 300.
    ASSERT_GT(g_aviExport.Start(nullptr, Base(longName.substr(0, 200) + "/" + longName.substr(0, 100)).c_str(),
                                1, 8, 8, 1),
              0)
        << "the start does not open files in BMP mode";
    // Created only after Start, so Start could not have opened a file there, and before the first
    // frame, which needs the folder.
    fs::create_directories(folder / longName.substr(0, 200));
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 8, 8), 1);
    EXPECT_TRUE(fs::exists(folder / longName.substr(0, 200) / (longName.substr(0, 100) + "0001.bmp")));
}

TEST_F(AviExportTest, ABmpFrameThatCannotBeWrittenIsAFailure) {
    // The start succeeds although the folder is absent, as BMP mode opens a file for each frame;
    // the error can show at the first frame at the earliest.
    ASSERT_GT(g_aviExport.Start(nullptr, Base("missing/seq").c_str(), 1, 8, 8, 1), 0);
    EXPECT_EQ(g_aviExport.Frame(window.Handle(), 0, 8, 8), 0) << "the folder does not exist";
}

TEST_F(AviExportTest, ACancelledCompressionOrAMissingRendererOrSimulationStartsNothing) {
    nxvideo_SetCompression(NX_VIDEO_CANCEL);
    EXPECT_EQ(g_aviExport.Start(nullptr, Base("cancel").c_str(), 0, 8, 8, 1), 0);
    EXPECT_FALSE(fs::exists(folder / "cancel.avi"));
    EXPECT_GT(g_aviExport.Start(nullptr, Base("cancel").c_str(), 1, 8, 8, 1), 0) << "BMP has no compression";
    nxvideo_SetCompression(NX_VIDEO_RGB24);
    // The extra reference keeps the simulation alive while the global pointer is null, so the same
    // one can be put back.
    RefPtr<Simulation> kept = g_simulation;
    g_simulation = nullptr;
    EXPECT_EQ(g_aviExport.Start(nullptr, Base("nosim").c_str(), 0, 8, 8, 1), 0);
    // Put back before the renderer is taken away, so each start fails for one cause alone. The
    // renderer is put back too, since the teardown still works with the view.
    g_simulation = kept;
    RefAPI* renderer = g_renderer;
    g_renderer = nullptr;
    EXPECT_EQ(g_aviExport.Start(nullptr, Base("norenderer").c_str(), 0, 8, 8, 1), 0);
    g_renderer = renderer;
    EXPECT_FALSE(fs::exists(folder / "nosim.avi"));
    EXPECT_FALSE(fs::exists(folder / "norenderer.avi"));
}

TEST_F(AviExportTest, AFrameSetsThePlayingFlagAndFollowsTheTracedBody) {
    Body& box = AddBox(Vector3(30, 5, 0.5));
    ASSERT_GT(g_aviExport.Start(nullptr, Base("follow").c_str(), 0, 64, 48, 1), 0);
    TraceBodyId = box.id;
    // Cleared first, so the flag checked below can only have been set by drawing the frame.
    sim->SetPlaying(false);
    ASSERT_EQ(g_aviExport.Frame(window.Handle(), 0, 64, 48), 1);
    EXPECT_TRUE(sim->IsPlaying());
    // The traced box stands at (30, 5), so a camera moved by the export would show here as a
    // target away from the origin.
    EXPECT_EQ(g_wnd3D.camera.target, Vector3(0, 0, 0)) << "the view's own camera does not move";
}

}  // namespace
