// fuzz_tqn: libFuzzer entry for the tqn reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "geometry/ModelReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RefPtr<Surface> surface;
    if (ReadTQNFromMemory(data, size, surface)) fuzz::CheckSurface(*surface);
    fuzz::ForgetLog();
    return 0;
}
