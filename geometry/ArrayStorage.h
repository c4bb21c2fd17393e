// ArrayStorage: the raw allocation behind Array, with a fault-injection switch for tests.
#pragma once

#include <cstddef>

namespace ArrayStorage {

// The C allocator's malloc/realloc/free, except that a pending injected failure makes the call return
// null without touching the old block.
void* Allocate(size_t bytes);
void* Reallocate(void* block, size_t bytes);
void Free(void* block);

// Makes the next `count` allocations on the calling thread fail (tests of failed growth).
void FailNextAllocations(int count);

}  // namespace ArrayStorage
