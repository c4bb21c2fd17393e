// fuzz_interface: libFuzzer entry of fuzz_api, the C interface: each input is a sequence of export calls
// (ApiFuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/ApiFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    apifuzz::RunSequence(data, size);
    return 0;
}
