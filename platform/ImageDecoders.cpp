// Image decoding: PNG through libpng, JPEG through libjpeg, and an own BMP reader; all give 32-bit BGRA.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/Files.h"
#include "platform/Image.h"

namespace plat {

namespace {

// Files larger than this are not read: no picture of the sizes the surfaces allow needs more.
constexpr long kMaxFileBytes = 1L << 30;

bool SizeFits(long long width, long long height) {
    return width > 0 && height > 0 && width <= PixelSurface::kMaxSide && height <= PixelSurface::kMaxSide;
}

uint32_t Bgra(unsigned b, unsigned g, unsigned r, unsigned a) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Little-endian reads at an offset the caller has checked against the size.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// One channel of a bit-field pixel scaled to 0..255; a zero mask gives `missing`.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!(m & 1u)) m >>= 1, ++shift;
        while (m & 1u) m >>= 1, ++bits;
    }
    unsigned Value(uint32_t pixel, unsigned missing) const {
        if (!mask) return missing;
        uint32_t v = (pixel & mask) >> shift;
        uint32_t top = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return unsigned((uint64_t(v) * 255 + top / 2) / top);
    }
};

}  // namespace

struct ImageDecoders {
    static bool Png(Image& image, const unsigned char* data, size_t size);
    static bool Jpeg(Image& image, const unsigned char* data, size_t size);
    static bool Bmp(Image& image, const unsigned char* data, size_t size);
};

bool ImageDecoders::Png(Image& image, const unsigned char* data, size_t size) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    if (!SizeFits(png.width, png.height) || !image.pixels.Resize(int(png.width), int(png.height))) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.pixels.Pixels(), image.pixels.Stride(), nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void JpegQuiet(j_common_ptr, int) {}

}  // namespace

// libjpeg reports fatal errors through a jump back here. Nothing between the setjmp and the jump owns
// anything that needs a destructor: the pixel storage lives in the image, which outlives this call.
bool ImageDecoders::Jpeg(Image& image, const unsigned char* data, size_t size) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    if (!SizeFits(info.image_width, info.image_height) ||
        !image.pixels.Resize(int(info.image_width), int(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;  // alpha comes out 0xFF
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(image.pixels.Row(int(info.output_scanline)));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Windows bitmaps: the file header, an info header of at least 40 bytes, an optional palette (8 bits) or
// bit-field masks (32 bits), and rows padded to four bytes, bottom-up for a positive height and top-down
// for a negative one. Every offset is checked against the size before it is read.
bool ImageDecoders::Bmp(Image& image, const unsigned char* data, size_t size) {
    constexpr size_t kFileHeader = 14;
    constexpr uint32_t kRgb = 0, kBitFields = 3;
    if (size < kFileHeader + 40 || data[0] != 'B' || data[1] != 'M') return false;
    const unsigned char* info = data + kFileHeader;
    const uint32_t infoSize = U32(info);
    if (infoSize < 40 || infoSize > size - kFileHeader) return false;
    const long long width = int32_t(U32(info + 4)), signedHeight = int32_t(U32(info + 8));
    const int bits = U16(info + 14);
    const uint32_t compression = U32(info + 16);
    const bool topDown = signedHeight < 0;
    const long long height = topDown ? -signedHeight : signedHeight;
    if (!SizeFits(width, height) || U16(info + 12) != 1) return false;
    if (!(bits == 8 || bits == 24 || bits == 32)) return false;
    if (!(compression == kRgb || (compression == kBitFields && bits == 32))) return false;

    const size_t afterInfo = kFileHeader + infoSize;
    uint32_t palette[256];
    for (uint32_t& entry : palette) entry = Bgra(0, 0, 0, 0xFF);  // indices past the table are black
    Channel red(0x00FF0000u), green(0x0000FF00u), blue(0x000000FFu), alpha(0);
    size_t tableEnd = afterInfo;
    if (bits == 8) {
        uint32_t used = U32(info + 32);
        uint32_t entries = used == 0 || used > 256 ? 256 : used;
        if (size - afterInfo < size_t(entries) * 4) return false;
        for (uint32_t i = 0; i < entries; ++i) {
            const unsigned char* e = data + afterInfo + 4 * i;
            palette[i] = Bgra(e[0], e[1], e[2], 0xFF);
        }
        tableEnd = afterInfo + size_t(entries) * 4;
    } else if (compression == kBitFields) {
        // The masks follow a 40-byte header; larger headers hold them (and an alpha mask) inside.
        const unsigned char* masks = info + 40;
        if (infoSize == 40) {
            if (size - afterInfo < 12) return false;
            tableEnd = afterInfo + 12;
        }
        red = Channel(U32(masks));
        green = Channel(U32(masks + 4));
        blue = Channel(U32(masks + 8));
        if (infoSize >= 56) alpha = Channel(U32(masks + 12));
    }
    const size_t stride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    size_t offset = U32(data + 10);
    if (offset < tableEnd || offset > size) offset = tableEnd;
    if ((size - offset) / stride < size_t(height)) return false;
    if (!image.pixels.Resize(int(width), int(height))) return false;

    for (long long y = 0; y < height; ++y) {
        const unsigned char* src = data + offset + size_t(y) * stride;
        uint32_t* dst = image.pixels.Row(int(topDown ? y : height - 1 - y));
        for (long long x = 0; x < width; ++x) {
            if (bits == 8) {
                dst[x] = palette[src[x]];
            } else if (bits == 24) {
                const unsigned char* p = src + 3 * x;
                dst[x] = Bgra(p[0], p[1], p[2], 0xFF);
            } else {
                uint32_t p = U32(src + 4 * x);
                dst[x] = Bgra(blue.Value(p, 0), green.Value(p, 0), red.Value(p, 0), alpha.Value(p, 0xFF));
            }
        }
    }
    return true;
}

std::unique_ptr<Image> Image::FromMemory(const unsigned char* data, size_t size) {
    std::unique_ptr<Image> image(new Image());
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool decoded = false;
    if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0)
        decoded = ImageDecoders::Png(*image, data, size);
    else if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        decoded = ImageDecoders::Jpeg(*image, data, size);
    else if (data && size >= 2 && data[0] == 'B' && data[1] == 'M')
        decoded = ImageDecoders::Bmp(*image, data, size);
    if (decoded) {
        image->status = Status::Ok;
    } else {
        image->pixels.Resize(0, 0);
        image->status = Status::Undecodable;
    }
    return image;
}

std::unique_ptr<Image> Image::FromFile(const wchar_t* name) {
    if (!name) return nullptr;
    FILE* file = OpenFile(name, "rb");
    if (!file) return nullptr;
    std::vector<unsigned char> bytes;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && length <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(size_t(length));
        if (length > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);
    return FromMemory(bytes.data(), bytes.size());
}

}  // namespace plat
