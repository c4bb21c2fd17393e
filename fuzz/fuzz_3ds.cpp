// fuzz_3ds: libFuzzer entry for the 3DS reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "geometry/ModelReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RefPtr<Surface> surface;
    if (Read3DSFromMemory(data, size, surface)) fuzz::CheckSurface(*surface);
    fuzz::ForgetLog();
    return 0;
}
