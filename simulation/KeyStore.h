// KeyStore: a body's recorded keys, held in fixed-size chunks that never move once written.
#pragma once

#include <atomic>
#include <cstddef>

#include "simulation/BodyKey.h"

// The keys [0, Count()) of a run. SetSize sizes the table of chunks at a reset, while no worker runs; the
// chunks themselves are allocated as keys are recorded (Slot), so memory follows the keys computed and
// not the length of the run. A chunk never moves or shrinks while it holds keys of the run, so a reader
// on another thread may read every key the recording thread has published (the owner publishes the
// count with a release store) while later keys are being recorded. A key whose chunk was never
// allocated reads as a default key, as the keys past the end do after a growth.
class KeyStore {
public:
    // Keys per chunk: 64 KiB of keys, so a long run at a fine step takes a few thousand chunks.
    static constexpr int kChunkKeys = 512;

    KeyStore() = default;
    ~KeyStore();
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    int Count() const { return count; }
    // n key slots. Keys below n keep their values; the keys from n on read as default keys afterwards.
    // Key 0's chunk is allocated here, so key 0 always exists once n >= 1. False, with the store
    // unchanged, when memory is short. Never while another thread reads.
    bool SetSize(int n);
    // Key i, 0 <= i < Count().
    const BodyKey& operator[](int i) const;
    // Key 0, the initial state; needs Count() >= 1.
    BodyKey& Initial() { return Chunk(0)[0]; }
    const BodyKey& Initial() const { return (*this)[0]; }
    // Key i for writing, its chunk allocated first when needed; null when i is outside [0, Count()) or
    // the chunk cannot be had. Only the recording thread calls it.
    BodyKey* Slot(int i);
    // Bytes taken by the chunks and their table.
    size_t AllocatedBytes() const;

private:
    static int ChunksFor(int keys) { return (keys + kChunkKeys - 1) / kChunkKeys; }
    BodyKey* Chunk(int c) const { return table[c].load(std::memory_order_acquire); }
    // A chunk of `keys` default keys, or null.
    static BodyKey* NewChunk(int keys);
    static void FreeChunk(BodyKey* chunk);
    bool ReserveTable(int chunks);
    // Key 0's chunk holds at least min(n, kChunkKeys) keys; a small store does not take a whole chunk.
    bool GrowFirstChunk(int n);
    // Keys [n, Count()) go: whole chunks are freed, the rest of n's chunk is set to default keys.
    void DropFrom(int n);

    std::atomic<BodyKey*>* table = nullptr;
    int tableCapacity = 0;
    int firstChunkKeys = 0;  // length of chunk 0; every other chunk holds kChunkKeys
    int count = 0;
};
