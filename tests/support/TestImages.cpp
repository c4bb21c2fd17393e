// TestImages: the encoders of the test pictures.
#include "support/TestImages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <jpeglib.h>
#include <png.h>

// Makes test pictures and encodes them in memory as BMP, PNG or JPEG, with a helper that writes
// the bytes to a file. A pixel is a 32-bit value with alpha in the top byte, then red, green and
// blue, and the encoders rearrange it for their format. The quadrants are red and green above blue
// and white, so a flipped, mirrored or channel-swapped result shows. With an odd size the extra
// column or row goes right or bottom: width 5 splits into 2 and 3.
TestPicture TestPicture::Quadrants(int w, int h) {
    TestPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            p.At(x, y) = !bottom ? (right ? 0xFF00FF00u : 0xFFFF0000u) : (right ? 0xFFFFFFFFu : 0xFF0000FFu);
        }
    return p;
}

namespace {

void Put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// Low byte first on any machine: 0x11223344 is written as 44 33 22 11.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<unsigned char> EncodeBmp(const TestPicture& p, int bits, bool topDown, bool alphaMasks) {
    std::map<uint32_t, int> palette;
    // Colours are collected without alpha. An index takes one byte, so the picture may hold at
    // most 256 of them.
    if (bits == 8)
        for (uint32_t c : p.pixels) palette.emplace(c & 0xFFFFFFu, 0);
    int index = 0;
    // Numbered only once all colours are in, since the map sorts them and a later colour may come
    // first. The quadrants give blue 0, green 1, red 2 and white 3.
    for (auto& entry : palette) entry.second = index++;
    const uint32_t infoSize = alphaMasks ? 124 : 40;
    const uint32_t tableBytes = bits == 8 ? uint32_t(palette.size()) * 4 : 0;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 9 bytes and take 12.
    const uint32_t stride = ((uint32_t(p.width) * bits + 31) / 32) * 4;
    const uint32_t offset = 14 + infoSize + tableBytes;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + stride * p.height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, infoSize);
    Put32(out, uint32_t(p.width));
    // A negative height marks rows stored from the top down.
    Put32(out, uint32_t(topDown ? -p.height : p.height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, alphaMasks ? 3 : 0);
    Put32(out, stride * p.height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, bits == 8 ? uint32_t(palette.size()) : 0);
    Put32(out, 0);
    if (alphaMasks) {
        Put32(out, 0x00FF0000u);
        Put32(out, 0x0000FF00u);
        Put32(out, 0x000000FFu);
        Put32(out, 0xFF000000u);
        // Fills the rest of the larger header with zeros, so the pixels start at the announced
        // offset.
        out.resize(14 + infoSize, 0);
    }
    for (auto& entry : palette) Put32(out, entry.first);
    for (int row = 0; row < p.height; ++row) {
        // Bottom-up files begin with the last row: at height 4, file row 0 holds y = 3.
        int y = topDown ? row : p.height - 1 - row;
        size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, y);
            if (bits == 8) {
                out.push_back(uint8_t(palette[c & 0xFFFFFFu]));
            } else {
                out.push_back(c & 0xFF);
                out.push_back((c >> 8) & 0xFF);
                out.push_back((c >> 16) & 0xFF);
                if (bits == 32) out.push_back(c >> 24);
            }
        }
        out.resize(start + stride, 0);
    }
    return out;
}

std::vector<unsigned char> EncodePng(const TestPicture& p) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(p.width);
    image.height = uint32_t(p.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> out;
    // Without a buffer this call only works out the size that the second call needs.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.pixels.data(), 0, nullptr)) return out;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.pixels.data(), 0, nullptr)) out.clear();
    out.resize(size);
    return out;
}

std::vector<unsigned char> EncodeJpeg(const TestPicture& p, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(p.width);
    info.image_height = JDIMENSION(p.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the colour space set above, and must precede the quality and sampling settings, which
    // it would overwrite.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // No chroma subsampling, so that sharp colour edges stay where they are.
    for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(p.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, int(info.next_scanline));
            row[3 * x] = (c >> 16) & 0xFF;
            row[3 * x + 1] = (c >> 8) & 0xFF;
            row[3 * x + 2] = c & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress.
    std::vector<unsigned char> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // The library allocated this buffer but leaves freeing it to the caller.
    std::free(buffer);
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that the file is closed even after a short write; it can also report
    // a failure of buffered data.
    return std::fclose(f) == 0 && ok;
}
