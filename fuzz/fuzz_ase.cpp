// fuzz_ase: libFuzzer entry for the ASE reader, plain and skinned dialect on the same text.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzChecks.h"
#include "geometry/ModelReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    RefPtr<Surface> surface;
    if (ReadASEFromMemory(text, size, surface)) fuzz::CheckSurface(*surface);
    RefPtr<SkinnedMesh> mesh;
    if (ReadASEFromMemory(text, size, mesh)) fuzz::CheckSkinnedMesh(*mesh);
    fuzz::ForgetLog();
    return 0;
}
