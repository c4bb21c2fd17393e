// PNG files of windows: what is written decodes with libpng to the window's pixels; failures leave no file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "nxplatform.h"

namespace {

// Sends known pixels through nxwindow_SavePng and reads them back with libpng's simplified
// interface, then drives the calls that must return 0 and looks for a leftover file. Decoded holds
// packed 8-bit RGB, three bytes a pixel, and has no place for alpha. Each test destroys the
// windows it created.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom
};

bool DecodePng(const std::string& path, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Has to be set between the two read calls: the buffer size depends on it, and 3 x 2 pixels in
    // RGB need 18 bytes.
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, top to bottom.
    bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok;
}

std::string TemporaryPng(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("nx_png_") + name + ".png")).string();
}

TEST(WindowPng, DecodesToThePixelsOfTheClientArea) {
    NxWindow* window = nxwindow_Create(3, 2);
    ASSERT_NE(window, nullptr);
    // The pixels are the window's own: a host may draw into them, as the renderer does.
    auto* pixels = const_cast<uint32_t*>(nxwindow_GetPixels(window, nullptr, nullptr, nullptr));
    // The fourth pixel has alpha 0 but must come back as 12 34 56, so the top byte may not make
    // the saved picture transparent.
    const uint32_t given[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00123456, 0xFFFFFFFF, 0xFF000000};
    // Copied in one run, as the rows of the window follow each other without padding.
    std::copy(std::begin(given), std::end(given), pixels);
    const std::string path = TemporaryPng("pixels");
    ASSERT_EQ(nxwindow_SavePng(window, path.c_str()), 1);
    Decoded decoded;
    ASSERT_TRUE(DecodePng(path, decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(decoded.rgb[size_t(i) * 3], (given[i] >> 16) & 0xFF) << "pixel " << i;
        EXPECT_EQ(decoded.rgb[size_t(i) * 3 + 1], (given[i] >> 8) & 0xFF) << "pixel " << i;
        EXPECT_EQ(decoded.rgb[size_t(i) * 3 + 2], given[i] & 0xFF) << "pixel " << i;
    }
    std::filesystem::remove(path);
    nxwindow_Destroy(window);
}

TEST(WindowPng, FailsWithoutAPictureOrAWritableFileAndLeavesNoFile) {
    // A width of 0 leaves no pixels to save.
    NxWindow* empty = nxwindow_Create(0, 5);
    NxWindow* window = nxwindow_Create(4, 4);
    const std::string path = TemporaryPng("empty");
    EXPECT_EQ(nxwindow_SavePng(empty, path.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(nxwindow_SavePng(nullptr, path.c_str()), 0);
    EXPECT_EQ(nxwindow_SavePng(window, nullptr), 0);
    EXPECT_EQ(nxwindow_SavePng(window, "/nonexistent-folder-4711/picture.png"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    nxwindow_Destroy(empty);
    nxwindow_Destroy(window);
}

}  // namespace
