// KeyStore: the chunk table of a body's keys, its growth at a reset and the chunks allocated on record.
#include "simulation/KeyStore.h"

#include <algorithm>
#include <memory>
#include <new>

#include "geometry/ArrayStorage.h"

namespace {

// Keys live in a table of atomic chunk pointers, where index i splits into chunk i / kChunkKeys
// and offset i % kChunkKeys. SetSize extends the table and chunk 0, Slot allocates the other
// chunks on first write, and a read that meets a null entry falls back to this shared default key.
const BodyKey kDefaultKey{};

}  // namespace

KeyStore::~KeyStore() {
    for (int c = 0; c < tableCapacity; ++c) FreeChunk(table[c].load(std::memory_order_relaxed));
    ArrayStorage::Free(table);
}

BodyKey* KeyStore::NewChunk(int keys) {
    auto* chunk = static_cast<BodyKey*>(ArrayStorage::Allocate(size_t(keys) * sizeof(BodyKey)));
    if (chunk) std::uninitialized_value_construct_n(chunk, keys);
    return chunk;
}

void KeyStore::FreeChunk(BodyKey* chunk) {
    ArrayStorage::Free(chunk);  // keys are plain values: nothing to destroy
}

bool KeyStore::SetSize(int n) {
    if (n < 0) return false;
    // Both steps that can fail run before any key is dropped, so a false return leaves the count
    // and the key values as they were.
    if (!ReserveTable(ChunksFor(n)) || !GrowFirstChunk(n)) return false;
    if (n < count) DropFrom(n);
    count = n;
    return true;
}

bool KeyStore::ReserveTable(int chunks) {
    if (chunks <= tableCapacity) return true;
    auto* grown =
        static_cast<std::atomic<BodyKey*>*>(ArrayStorage::Allocate(size_t(chunks) * sizeof(*table)));
    if (!grown) return false;
    for (int c = 0; c < chunks; ++c)
        new (grown + c)
            std::atomic<BodyKey*>(c < tableCapacity ? table[c].load(std::memory_order_relaxed) : nullptr);
    // Only the pointer array is replaced; the chunks stay where they are, now owned through the
    // copied entries.
    ArrayStorage::Free(table);
    table = grown;
    tableCapacity = chunks;
    return true;
}

bool KeyStore::GrowFirstChunk(int n) {
    int wanted = std::min(n, kChunkKeys);
    if (wanted <= firstChunkKeys) return true;
    BodyKey* grown = NewChunk(wanted);
    if (!grown) return false;
    BodyKey* old = table[0].load(std::memory_order_relaxed);
    if (old) std::copy(old, old + firstChunkKeys, grown);
    table[0].store(grown, std::memory_order_release);
    FreeChunk(old);
    firstChunkKeys = wanted;
    return true;
}

void KeyStore::DropFrom(int n) {
    int kept = std::max(ChunksFor(n), 1);
    for (int c = kept; c < ChunksFor(count); ++c)
        FreeChunk(table[c].exchange(nullptr, std::memory_order_relaxed));
    if (BodyKey* last = Chunk(kept - 1)) {
        int end = std::min(count, kept * kChunkKeys);
        // Clearing the tail lets a later growth expose default keys instead of old ones. Shrinking
        // from 1500 to 700 keeps two chunks, frees the third and resets offsets 188 to 511 of the
        // second.
        std::fill(last + (n - (kept - 1) * kChunkKeys), last + (end - (kept - 1) * kChunkKeys), kDefaultKey);
    }
}

const BodyKey& KeyStore::operator[](int i) const {
    const BodyKey* chunk = Chunk(i / kChunkKeys);
    return chunk ? chunk[i % kChunkKeys] : kDefaultKey;
}

BodyKey* KeyStore::Slot(int i) {
    if (i < 0 || i >= count) return nullptr;
    int c = i / kChunkKeys;
    BodyKey* chunk = table[c].load(std::memory_order_relaxed);
    if (!chunk) {
        chunk = NewChunk(kChunkKeys);
        if (!chunk) return nullptr;
        // The release store pairs with the acquire load in Chunk, so a reader that sees the
        // pointer also sees constructed keys.
        table[c].store(chunk, std::memory_order_release);
    }
    return chunk + i % kChunkKeys;
}

size_t KeyStore::AllocatedBytes() const {
    size_t keys = 0;
    for (int c = 0; c < tableCapacity; ++c)
        if (Chunk(c)) keys += c == 0 ? firstChunkKeys : kChunkKeys;
    return keys * sizeof(BodyKey) + size_t(tableCapacity) * sizeof(*table);
}
