// fuzz_zrs: libFuzzer entry for the zrs reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "geometry/ModelReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RefPtr<SkinnedMesh> mesh;
    if (ReadZRSFromMemory(data, size, mesh)) fuzz::CheckSkinnedMesh(*mesh);
    fuzz::ForgetLog();
    return 0;
}
