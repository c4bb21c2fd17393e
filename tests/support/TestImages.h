// TestImages: small pictures made in the tests and encoded as BMP (by hand), PNG (libpng) and JPEG
// (libjpeg), so that no image file has to be fetched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels as 0xAARRGGBB, rows top to bottom.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    TestPicture(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }

    // Four opaque quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    static TestPicture Quadrants(int w, int h);
};

// A Windows bitmap of 8 (palette of the picture's colours, at most 256), 24 or 32 bits (BI_RGB; with
// `alphaMasks` a V5 header with bit-field masks that keeps alpha), bottom-up or top-down.
std::vector<unsigned char> EncodeBmp(const TestPicture& picture, int bits, bool topDown, bool alphaMasks = false);
std::vector<unsigned char> EncodePng(const TestPicture& picture);
// Alpha is dropped; quality 100 keeps flat colours within a few steps.
std::vector<unsigned char> EncodeJpeg(const TestPicture& picture, int quality);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
