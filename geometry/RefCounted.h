// RefCounted: the root base of every object of the library that outlives a single call.
#pragma once

#include <atomic>
#include <cstdint>

// An intrusive reference count that starts at 0; the first RefPtr that takes the object raises it to 1
// and releasing the last reference destroys the object at once. Counts are atomic because the
// evaluation worker and the host thread both take and drop references.
class RefCounted {
public:
    RefCounted() = default;
    // A copy is a new object: it starts unowned, whatever the count of the original.
    RefCounted(const RefCounted&) : refCount(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    void AddReference() const { refCount.fetch_add(1, std::memory_order_relaxed); }

    // Lowers the count and destroys the object when it reaches 0.
    void ReleaseReference() const {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    uint32_t GetReferenceCount() const { return refCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<uint32_t> refCount{0};
};
static_assert(sizeof(std::atomic<uint32_t>) == 4, "reference counts stay 32-bit");
