// ArrayStorage: the C allocator behind Array, with per-thread injected failures.
#include "geometry/ArrayStorage.h"

#include <cstdlib>

namespace ArrayStorage {
namespace {
thread_local int pendingFailures = 0;

bool TakeInjectedFailure() {
    if (pendingFailures <= 0) return false;
    --pendingFailures;
    return true;
}
}  // namespace

void* Allocate(size_t bytes) { return TakeInjectedFailure() ? nullptr : std::malloc(bytes); }

void* Reallocate(void* block, size_t bytes) {
    return TakeInjectedFailure() ? nullptr : std::realloc(block, bytes);
}

void Free(void* block) { std::free(block); }

void FailNextAllocations(int count) { pendingFailures = count; }

}  // namespace ArrayStorage
