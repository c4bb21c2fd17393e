// fuzz_image: libFuzzer entry for the image decoders (PNG, JPEG, BMP) and the affine sampler.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Dc.h"
#include "platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<plat::Image> image = plat::Image::FromMemory(data, size);
    const plat::PixelSurface* pixels = image->Lock();
    if ((pixels != nullptr) != (image->GetStatus() == plat::Image::Status::Ok)) std::abort();
    if (!pixels) return 0;
    if (pixels->Width() != image->Width() || pixels->Width() <= 0 || pixels->Height() <= 0) std::abort();
    // A turned, tinted draw into a small canvas reads source pixels all over the picture.
    static std::unique_ptr<plat::Dc> canvas = plat::Dc::CreateCanvas(16, 12, 96);
    const plat::Point points[3] = {{8, -3}, {19, 8}, {-3, 8}};
    const plat::ColorMatrix tint = plat::ColorMatrix::ScaleOffset({0.5f, 1, 1, 0.7f}, {0, 0.1f, 0, 0});
    image->Draw(*canvas, points, &tint, nullptr);
    return 0;
}
