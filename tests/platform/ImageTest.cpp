// Image: PNG, JPEG and BMP decode to the pixels that were encoded; bad files give an image that draws
// nothing; the affine sampler maps the three destination points, blends source-over, applies the colour
// matrix and keeps to the target and the clip.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/Dc.h"
#include "platform/Image.h"
#include "support/TestImages.h"

namespace {

using plat::Image;

// A small picture of odd width, so that BMP rows need padding, with every pixel its own colour.
TestPicture Distinct(int w, int h) {
    TestPicture p(w, h);
    // Red follows the column, green the row and blue both, so a swapped, flipped or shifted pixel
    // shows. At (4, 2) the value is 0xFFA06412. The channels stay within a byte up to 7 columns
    // and 6 rows; a larger picture would spill into the neighbouring channel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y) = 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | uint32_t(x + 7 * y);
    return p;
}

// Gives an object even for bytes that cannot be decoded; the status tells the two apart.
std::unique_ptr<Image> Decode(const std::vector<unsigned char>& bytes) { return Image::FromMemory(bytes.data(), bytes.size()); }

struct DecodeCase {
    const char* name;
    std::function<std::vector<unsigned char>(const TestPicture&)> encode;
    // False where the decoder must answer with alpha 0xFF whatever the picture held.
    bool keepsAlpha;
};

class ImageDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ImageDecoding, GivesBackEveryPixelThatWasEncoded) {
    TestPicture picture = Distinct(5, 3);
    // The colour bytes must come back unchanged beside alpha 0x80, so Lock gives straight alpha:
    // premultiplied, 0x12 would have become 0x09.
    picture.At(1, 1) = 0x80123456u;  // half transparent where the format keeps alpha
    std::unique_ptr<Image> image = Decode(GetParam().encode(picture));
    ASSERT_EQ(image->GetStatus(), Image::Status::Ok);
    ASSERT_EQ(image->Width(), 5);
    ASSERT_EQ(image->Height(), 3);
    const plat::PixelSurface* pixels = image->Lock();
    ASSERT_NE(pixels, nullptr);
    // Rows count from the top for each format, so a bottom-up file and its top-down twin must give
    // the same result.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint32_t expected = picture.At(x, y);
            // For formats without alpha the pixel at (1, 1) is expected as 0xFF123456.
            if (!GetParam().keepsAlpha) expected |= 0xFF000000u;
            EXPECT_EQ(pixels->Row(y)[x], expected) << "pixel (" << x << ", " << y << ")";
        }
}

// After the picture, EncodeBmp takes the bits per pixel, whether rows are stored top down, and
// whether alpha masks are written. A 32-bit file without the masks must read as opaque although it
// has a fourth byte per pixel.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageDecoding,
    ::testing::Values(
        DecodeCase{"Png", [](const TestPicture& p) { return EncodePng(p); }, true},
        DecodeCase{"Bmp8BottomUp", [](const TestPicture& p) { return EncodeBmp(p, 8, false); }, false},
        DecodeCase{"Bmp8TopDown", [](const TestPicture& p) { return EncodeBmp(p, 8, true); }, false},
        DecodeCase{"Bmp24BottomUp", [](const TestPicture& p) { return EncodeBmp(p, 24, false); }, false},
        DecodeCase{"Bmp24TopDown", [](const TestPicture& p) { return EncodeBmp(p, 24, true); }, false},
        DecodeCase{"Bmp32BottomUp", [](const TestPicture& p) { return EncodeBmp(p, 32, false); }, false},
        DecodeCase{"Bmp32TopDown", [](const TestPicture& p) { return EncodeBmp(p, 32, true); }, false},
        DecodeCase{"Bmp32AlphaMasks", [](const TestPicture& p) { return EncodeBmp(p, 32, false, true); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageJpeg, DecodesFlatColoursWithinAFewSteps) {
    TestPicture picture = TestPicture::Quadrants(16, 16);
    std::unique_ptr<Image> image = Decode(EncodeJpeg(picture, 100));
    ASSERT_EQ(image->GetStatus(), Image::Status::Ok);
    ASSERT_EQ(image->Width(), 16);
    // The quadrants meet at 8, so 3 and 12 lie well inside them, away from edges where JPEG mixes
    // neighbouring colours.
    for (int y : {3, 12})
        for (int x : {3, 12}) {
            uint32_t got = image->Lock()->Row(y)[x], want = picture.At(x, y);
            EXPECT_EQ(got >> 24, 0xFFu) << "JPEG pixels are opaque";
            // JPEG is lossy even at quality 100, hence a tolerance for each colour channel.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 6) << "(" << x << ", " << y << ")";
        }
}

// The frame size of a JPEG as its start-of-frame segment states it, read apart from libjpeg.
bool JpegFrameSize(const std::vector<unsigned char>& b, int& width, int& height) {
    // Starts behind the two-byte start-of-image marker. The bound keeps the furthest byte read
    // below, b[i + 8], inside the buffer.
    for (size_t i = 2; i + 9 < b.size();) {
        if (b[i] != 0xFF) return false;
        unsigned marker = b[i + 1], length = unsigned(b[i + 2]) << 8 | b[i + 3];
        // C0 to C2 are the baseline, extended sequential and progressive frames.
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Big-endian, behind the length and one precision byte, with the height before the
            // width: bytes 01 E0 are 480.
            height = b[i + 5] << 8 | b[i + 6];
            width = b[i + 7] << 8 | b[i + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's, hence the extra 2. It also
        // moves the walk forward when the length is 0, so the loop ends.
        i += 2 + length;
    }
    return false;
}

TEST(ImageJpeg, ReadsARealPhotographAtTheSizeItsFrameStates) {
    const std::string path = std::string(NX_INTEROP_DIR) + "/models/jeep1.jpg";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::vector<unsigned char> bytes;
    // The int is needed: in a char, the byte 0xFF, which starts each JPEG marker, could not be
    // told from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    std::fclose(f);
    int width = 0, height = 0;
    ASSERT_TRUE(JpegFrameSize(bytes, width, height));
    // FromFile takes a wide path; widening char by char keeps an ASCII path as it is.
    std::unique_ptr<Image> image = Image::FromFile(std::wstring(path.begin(), path.end()).c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetStatus(), Image::Status::Ok);
    EXPECT_EQ(image->Width(), width);
    EXPECT_EQ(image->Height(), height);
}

// Files written by a separate encoder (a short script, not this project's code): 6 × 4 quadrants.
class FixtureImage : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureImage, ShowsItsFourQuadrants) {
    const std::string path = std::string(NX_FIXTURE_DIR) + "/" + GetParam();
    std::unique_ptr<Image> image = Image::FromFile(std::wstring(path.begin(), path.end()).c_str());
    ASSERT_NE(image, nullptr) << path;
    ASSERT_EQ(image->GetStatus(), Image::Status::Ok);
    ASSERT_EQ(image->Width(), 6);
    ASSERT_EQ(image->Height(), 4);
    const plat::PixelSurface* p = image->Lock();
    // The quadrants meet at x = 3 and y = 2. The samples at (2, 2) and (3, 3) touch the border
    // from either side, so a flipped picture or one shifted by a pixel shows.
    EXPECT_EQ(p->Row(0)[0], 0xFFFF0000u);
    EXPECT_EQ(p->Row(1)[5], 0xFF00FF00u);
    EXPECT_EQ(p->Row(2)[2], 0xFF0000FFu);
    EXPECT_EQ(p->Row(3)[3], 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureImage,
                         ::testing::Values("quadrants8.bmp", "quadrants24.bmp", "quadrants32top.bmp", "quadrants.png"));

TEST(ImageFile, AMissingFileGivesNoImage) {
    // A file that cannot be read gives null, unlike bytes that cannot be decoded, which give an
    // image with the status Undecodable.
    EXPECT_EQ(Image::FromFile(L"/nonexistent/folder/picture.png"), nullptr);
    EXPECT_EQ(Image::FromFile(nullptr), nullptr);
}

struct BadCase {
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;
};

class UndecodableImage : public ::testing::TestWithParam<BadCase> {};

TEST_P(UndecodableImage, LocksAndDrawsNothing) {
    std::unique_ptr<Image> image = Decode(GetParam().bytes());
    EXPECT_EQ(image->GetStatus(), Image::Status::Undecodable);
    EXPECT_EQ(image->Lock(), nullptr);
    EXPECT_EQ(image->Width(), 0);
    std::unique_ptr<plat::Dc> dc = plat::Dc::CreateCanvas(8, 8, 96);
    plat::Point points[3] = {{0, 0}, {8, 0}, {0, 8}};
    EXPECT_FALSE(image->Draw(*dc, points, nullptr, nullptr));
    // A new canvas reads 0, so this shows that the refused draw left it alone.
    EXPECT_EQ(dc->GetPixel(4, 4), 0u);
}

// Overwrites four bytes, low byte first: 0x10000 becomes 00 00 01 00. The buffer is taken by
// value, so the caller's copy keeps its bytes.
std::vector<unsigned char> Patched(std::vector<unsigned char> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
}

// The patched offsets are fields of the BMP headers: 14 is the size of the info header, 22 the
// height and 28 the bits per pixel.
INSTANTIATE_TEST_SUITE_P(
    Files, UndecodableImage,
    ::testing::Values(
        BadCase{"Garbage", [] { return std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}; }},
        BadCase{"Empty", [] { return std::vector<unsigned char>{}; }},
        BadCase{"BmpRowsCutOff", [] {
                    auto b = EncodeBmp(Distinct(5, 3), 24, false);
                    // A 24-bit row of 5 pixels is 15 bytes padded to 16, so this removes the
                    // padding and one pixel from the row stored last.
                    b.resize(b.size() - 4);
                    return b;
                }},
        BadCase{"BmpHugeHeight", [] { return Patched(EncodeBmp(Distinct(5, 3), 24, false), 22, 0x7FFFFFFF); }},
        BadCase{"BmpHeaderPastTheFile", [] { return Patched(EncodeBmp(Distinct(5, 3), 24, false), 14, 0x10000); }},
        BadCase{"Bmp16Bits", [] {
                    auto b = EncodeBmp(Distinct(5, 3), 32, false);
                    b[28] = 16;
                    return b;
                }},
        BadCase{"PngCutOff", [] {
                    auto b = EncodePng(Distinct(5, 3));
                    // The signature survives the cut, so the file is still recognised as PNG and
                    // the failure has to come from decoding it.
                    b.resize(b.size() / 2);
                    return b;
                }},
        BadCase{"JpegCutOff", [] {
                    auto b = EncodeJpeg(TestPicture::Quadrants(16, 16), 90);
                    b.resize(b.size() / 3);
                    return b;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

class ImageDraw : public ::testing::Test {
public:
    // The quadrants come from a 24-bit BMP and are opaque, so drawing them replaces the background
    // fully. If the image does not decode, the fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        dc = plat::Dc::CreateCanvas(32, 24, 96);
        dc->FillRect({0, 0, 32, 24}, plat::Brush::Solid(kBack));
        image = Decode(EncodeBmp(TestPicture::Quadrants(4, 4), 24, false));
        ASSERT_EQ(image->GetStatus(), Image::Status::Ok);
    }
    // Differs from the four quadrant colours, so counting it gives the number of pixels a draw
    // left untouched.
    static constexpr plat::Color kBack = plat::Rgb(10, 20, 30);
    static constexpr plat::Color kRed = plat::Rgb(255, 0, 0), kGreen = plat::Rgb(0, 255, 0),
                                 kBlue = plat::Rgb(0, 0, 255), kWhite = plat::Rgb(255, 255, 255);
    int Count(plat::Color c) const {
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) n += dc->GetPixel(x, y) == c;
        return n;
    }
    std::unique_ptr<plat::Dc> dc;
    std::unique_ptr<Image> image;
};

TEST_F(ImageDraw, AnAxisAlignedRectangleScalesEachPixel) {
    // The points are where the image's top left, top right and bottom left corners go; the fourth
    // corner follows from them, here (12, 10).
    plat::Point points[3] = {{4, 2}, {12, 2}, {4, 10}};  // twice the size
    ASSERT_TRUE(image->Draw(*dc, points, nullptr, nullptr));
    EXPECT_EQ(dc->GetPixel(4, 2), kRed);
    // Target column 7 falls on image column (7.5 - 4) / 2 = 1, the last red one, and column 8 on
    // image column 2, the first green one.
    EXPECT_EQ(dc->GetPixel(7, 5), kRed);
    EXPECT_EQ(dc->GetPixel(8, 5), kGreen);
    EXPECT_EQ(dc->GetPixel(11, 9), kWhite);
    EXPECT_EQ(dc->GetPixel(4, 9), kBlue);
    EXPECT_EQ(dc->GetPixel(12, 5), kBack) << "the right edge is outside";
    EXPECT_EQ(dc->GetPixel(3, 5), kBack);
    // The 4 x 4 image at twice the size covers exactly 8 x 8 pixels, with no gap and no extra
    // edge.
    EXPECT_EQ(Count(kBack), 32 * 24 - 64);
}

// Top-left at (20, 4), the image's rows running down the screen and its columns to the left: a quarter
// turn clockwise. The image's top-left quadrant (red) then lies at the top right of the drawn square.
TEST_F(ImageDraw, AQuarterTurnMapsTheCornersToTheirPoints) {
    plat::Point points[3] = {{20, 4}, {20, 12}, {12, 4}};
    ASSERT_TRUE(image->Draw(*dc, points, nullptr, nullptr));
    // Going down the screen walks along an image row, going left walks down its columns. The
    // centre (19.5, 5.5) is 1.5 below and 0.5 left of the corner, which at two pixels per image
    // pixel is (0.75, 0.25), in the red quadrant.
    EXPECT_EQ(dc->GetPixel(19, 5), kRed);
    EXPECT_EQ(dc->GetPixel(19, 10), kGreen);
    EXPECT_EQ(dc->GetPixel(13, 5), kBlue);
    EXPECT_EQ(dc->GetPixel(13, 10), kWhite);
    EXPECT_EQ(Count(kBack), 32 * 24 - 64);
}

TEST_F(ImageDraw, TheClipRectangleAndTheTargetBoundTheWalk) {
    plat::Rect clip{6, 0, 10, 24};
    plat::Point points[3] = {{4, 2}, {12, 2}, {4, 10}};
    ASSERT_TRUE(image->Draw(*dc, points, nullptr, &clip));
    // The drawing spans columns 4 to 11 and the clip columns 6 to 9, which leaves 4 columns of 8
    // rows.
    EXPECT_EQ(32 * 24 - Count(kBack), 4 * 8);
    EXPECT_EQ(dc->GetPixel(5, 5), kBack);
    EXPECT_EQ(dc->GetPixel(6, 5), kRed);
}

TEST_F(ImageDraw, SaturatedPointsCoverTheTargetWithoutWalkingOutside) {
    // A step of one target pixel moves the sample by about 4 / 2147483647 of an image pixel, so
    // the whole canvas stays in the image's first pixel. The walk has to be bounded by the target,
    // not by the drawn area.
    plat::Point points[3] = {{0, 0}, {INT_MAX, 0}, {0, INT_MAX}};
    ASSERT_TRUE(image->Draw(*dc, points, nullptr, nullptr));
    EXPECT_EQ(Count(kBack), 0);
    EXPECT_EQ(dc->GetPixel(0, 0), kRed) << "the target lies in the image's top-left quadrant";
}

TEST_F(ImageDraw, ADegenerateParallelogramDrawsNothing) {
    // The points lie on one line: the edges (8, 0) and (16, 0) have the cross product 0, so the
    // mapping from target to image cannot be inverted.
    plat::Point points[3] = {{4, 2}, {12, 2}, {20, 2}};
    EXPECT_FALSE(image->Draw(*dc, points, nullptr, nullptr));
    EXPECT_EQ(Count(kBack), 32 * 24);
}

TEST_F(ImageDraw, TheColourMatrixTintsAndAlphaBlendsSourceOver) {
    // Half the red, full green and blue, half the opacity: white becomes (0.5, 1, 1) at alpha 0.5.
    plat::ColorMatrix tint = plat::ColorMatrix::ScaleOffset({0.5f, 1, 1, 0.5f}, {0, 0, 0, 0});
    plat::Point points[3] = {{0, 0}, {8, 0}, {0, 8}};
    ASSERT_TRUE(image->Draw(*dc, points, &tint, nullptr));
    // Half of 255 rounds to 128, for the alpha and for the scaled red alike. Adding 127 rounds the
    // division: half(128, 10) is 17781 / 255, which gives 69.
    auto half = [](int s, int d) { return (s * 128 + d * 127 + 127) / 255; };  // alpha byte 128
    EXPECT_EQ(dc->GetPixel(6, 6), plat::Rgb(half(128, 10), half(255, 20), half(255, 30)));
    // The red quadrant: its green and blue stay 0 under the scale, so there the result is just the
    // dimmed background.
    EXPECT_EQ(dc->GetPixel(1, 1), plat::Rgb(half(128, 10), half(0, 20), half(0, 30)));
}

TEST_F(ImageDraw, AMatrixThatMixesComponentsSwapsRedAndBlue) {
    plat::ColorMatrix swap;
    // The matrix starts as the identity and is indexed by input, then output. The two diagonal
    // terms must be cleared, or red would stay red and gain blue as well.
    swap.m[0][0] = swap.m[2][2] = 0;
    swap.m[0][2] = swap.m[2][0] = 1;  // red input to blue output, blue input to red output
    plat::Point points[3] = {{0, 0}, {4, 0}, {0, 4}};
    ASSERT_TRUE(image->Draw(*dc, points, &swap, nullptr));
    EXPECT_EQ(dc->GetPixel(0, 0), kBlue) << "the red quadrant";
    EXPECT_EQ(dc->GetPixel(0, 3), kRed) << "the blue quadrant";
    EXPECT_EQ(dc->GetPixel(3, 0), kGreen);
}

TEST_F(ImageDraw, WritesThroughTheLockAreDrawn) {
    // White with alpha 0: were the alpha ignored, a white pixel would appear. Draw reads the same
    // pixels that Lock hands out, so no further call is needed after the write.
    image->Lock()->Row(0)[0] = 0x00FFFFFFu;  // transparent
    plat::Point points[3] = {{0, 0}, {4, 0}, {0, 4}};
    ASSERT_TRUE(image->Draw(*dc, points, nullptr, nullptr));
    EXPECT_EQ(dc->GetPixel(0, 0), kBack);
    EXPECT_EQ(dc->GetPixel(1, 0), kRed);
}

}  // namespace
