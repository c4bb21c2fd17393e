// PngFile: PNG writing through libpng.
#include "platform/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

namespace {

struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

// libpng reports errors by a long jump back into the function that set it up; nothing in WriteRows
// needs unwinding, the row buffer and the file being owned by the caller.
bool WriteRows(FILE* file, const PixelSurface& pixels, std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(pixels.Width()), png_uint_32(pixels.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels.Height(); ++y) {
        const uint32_t* in = pixels.Row(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            row[size_t(x) * 3] = png_byte(in[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(in[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool SavePng(const PixelSurface& pixels, const std::string& path) {
    if (pixels.Width() <= 0 || pixels.Height() <= 0) return false;
    std::vector<png_byte> row(size_t(pixels.Width()) * 3);
    bool written;
    {
        FileCloser closer{std::fopen(path.c_str(), "wb")};
        if (!closer.file) return false;
        written = WriteRows(closer.file, pixels, row);
        if (std::fflush(closer.file) != 0) written = false;
    }
    if (!written) std::remove(path.c_str());
    return written;
}

}  // namespace plat
