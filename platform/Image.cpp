// Image: the affine sampler that draws an image through three destination points with source-over.
#include "platform/Image.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace plat {

ColorMatrix ColorMatrix::ScaleOffset(const float (&scale)[4], const float (&offset)[4]) {
    ColorMatrix c;
    for (int i = 0; i < 4; ++i) {
        c.m[i][i] = scale[i];
        c.m[4][i] = offset[i];
    }
    return c;
}

namespace {

unsigned ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return unsigned(v * 255.0f + 0.5f);
}

// The colour matrix applied to source pixels, still straight alpha. A matrix that only scales and offsets
// each component (the common case) maps through one table per component.
class ColorMapper {
public:
    explicit ColorMapper(const ColorMatrix& c) : matrix(c) {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
                if (i != j && i != 4 && c.m[i][j] != 0) separable = false;
        if (!separable) return;
        for (int j = 0; j < 4; ++j)
            for (int v = 0; v < 256; ++v) table[j][v] = uint8_t(ToByte(float(v) / 255.0f * c.m[j][j] + c.m[4][j]));
    }
    uint32_t operator()(uint32_t p) const {
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
        if (separable)
            return uint32_t(table[3][a]) << 24 | uint32_t(table[0][r]) << 16 | uint32_t(table[1][g]) << 8 | table[2][b];
        const float in[4] = {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
        float out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = in[0] * matrix.m[0][j] + in[1] * matrix.m[1][j] + in[2] * matrix.m[2][j] + in[3] * matrix.m[3][j] +
                     matrix.m[4][j];
        return (ToByte(out[3]) << 24) | (ToByte(out[0]) << 16) | (ToByte(out[1]) << 8) | ToByte(out[2]);
    }

private:
    ColorMatrix matrix;
    bool separable = true;
    uint8_t table[4][256] = {};  // per output component r, g, b, a
};

// Source-over onto an opaque destination, which stays opaque.
uint32_t Over(uint32_t s, uint32_t d) {
    const unsigned a = s >> 24;
    if (a == 255) return s | 0xFF000000u;
    if (a == 0) return d;
    auto mix = [&](int shift) {
        unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        return ((sc * a + dc * (255 - a) + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

}  // namespace

// Each destination pixel centre q is taken back to the image by the inverse of the affine map
// q = P0 + u (P1 - P0) + v (P2 - P0), and drawn when 0 <= u, v < 1. Only the rows and columns of the
// parallelogram's bounding box inside the target and the clip are walked, so that destination points far
// outside (saturated ints) cost nothing.
bool Image::Draw(Dc& target, const Point (&d)[3], const ColorMatrix* matrix, const Rect* clip) const {
    PixelSurface* surface = target.Target();
    const int width = Width(), height = Height();
    if (status != Status::Ok || width <= 0 || height <= 0 || !surface || surface->Width() <= 0) return false;
    const double ax = double(d[1].x) - d[0].x, ay = double(d[1].y) - d[0].y;  // along the image's rows
    const double bx = double(d[2].x) - d[0].x, by = double(d[2].y) - d[0].y;  // down its columns
    const double det = ax * by - ay * bx;
    if (det == 0) return false;

    const double xs[4] = {double(d[0].x), double(d[1].x), double(d[2].x), double(d[1].x) + bx};
    const double ys[4] = {double(d[0].y), double(d[1].y), double(d[2].y), double(d[1].y) + by};
    double left = std::max(0.0, *std::min_element(xs, xs + 4)), right = std::min(double(surface->Width()), *std::max_element(xs, xs + 4));
    double top = std::max(0.0, *std::min_element(ys, ys + 4)), bottom = std::min(double(surface->Height()), *std::max_element(ys, ys + 4));
    if (clip) {
        left = std::max(left, double(clip->left));
        right = std::min(right, double(clip->right));
        top = std::max(top, double(clip->top));
        bottom = std::min(bottom, double(clip->bottom));
    }
    if (!(left < right && top < bottom)) return true;
    const int x0 = int(std::floor(left)), x1 = int(std::ceil(right)), y0 = int(std::floor(top)), y1 = int(std::ceil(bottom));

    // u and v are linear in the pixel centre: their steps per column and per row.
    std::unique_ptr<ColorMapper> mapper = matrix ? std::make_unique<ColorMapper>(*matrix) : nullptr;
    const double dux = by / det, dvx = -ay / det, duy = -bx / det, dvy = ax / det;
    for (int y = y0; y < y1; ++y) {
        const double ry = y + 0.5 - d[0].y, rx = x0 + 0.5 - d[0].x;
        double u = rx * dux + ry * duy, v = rx * dvx + ry * dvy;
        uint32_t* row = surface->Row(y);
        for (int x = x0; x < x1; ++x, u += dux, v += dvx) {
            if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) continue;
            const int sx = std::min(int(u * width), width - 1), sy = std::min(int(v * height), height - 1);
            uint32_t s = pixels.Row(sy)[sx];
            if (mapper) s = (*mapper)(s);
            row[x] = Over(s, row[x]);
        }
    }
    return true;
}

}  // namespace plat
