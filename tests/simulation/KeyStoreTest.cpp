// KeyStore: keys kept in chunks that memory follows as they are recorded, read back as written across
// chunk boundaries, default keys past the end after a resize, and failed allocations that change nothing.
#include <gtest/gtest.h>

#include "geometry/ArrayStorage.h"
#include "simulation/KeyStore.h"
#include "simulation/SceneBuilders.h"

namespace {

constexpr int kChunk = KeyStore::kChunkKeys;

// A key that tells its index: time i, position (i, 2i, 3i).
BodyKey KeyOf(int i) {
    BodyKey key;
    key.time = i;
    key.position = {double(i), 2.0 * i, 3.0 * i};
    return key;
}

bool IsDefault(const BodyKey& key) {
    return SameBits(key, BodyKey{});
}

void Record(KeyStore& store, int from, int to) {
    for (int i = from; i < to; ++i) {
        BodyKey* slot = store.Slot(i);
        ASSERT_NE(slot, nullptr) << "key " << i;
        *slot = KeyOf(i);
    }
}

size_t TableBytes(int keys) {
    return size_t((keys + kChunk - 1) / kChunk) * sizeof(void*);
}

TEST(KeyStore, SizingForALongRunTakesOnlyTheTableAndTheFirstChunk) {
    KeyStore store;
    const int keys = 3000001;  // 300 s at a step of 1e-4 s
    ASSERT_TRUE(store.SetSize(keys));
    EXPECT_EQ(store.Count(), keys);
    EXPECT_EQ(store.AllocatedBytes(), kChunk * sizeof(BodyKey) + TableBytes(keys));
    EXPECT_LT(store.AllocatedBytes(), size_t(keys) * sizeof(BodyKey) / 1000)
        << "a thousandth of the whole run";
}

TEST(KeyStore, MemoryFollowsTheKeysRecorded) {
    KeyStore store;
    const int keys = 300001;
    ASSERT_TRUE(store.SetSize(keys));
    Record(store, 1, 10001);  // 1 s at 1e-4 s
    size_t chunks = (10001 + kChunk - 1) / kChunk;
    EXPECT_EQ(store.AllocatedBytes(), chunks * kChunk * sizeof(BodyKey) + TableBytes(keys));
}

TEST(KeyStore, KeysReadBackAsWrittenAcrossChunkBoundariesAndUnrecordedOnesAreDefault) {
    KeyStore store;
    ASSERT_TRUE(store.SetSize(5 * kChunk + 7));
    Record(store, 0, 3 * kChunk + 1);
    for (int i : {0, 1, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 3 * kChunk})
        EXPECT_TRUE(SameBits(store[i], KeyOf(i))) << "key " << i;
    for (int i : {3 * kChunk + 1, 4 * kChunk, 5 * kChunk + 6})
        EXPECT_TRUE(IsDefault(store[i])) << "key " << i;
    EXPECT_EQ(store.Slot(5 * kChunk + 7), nullptr) << "past the end";
    EXPECT_EQ(store.Slot(-1), nullptr);
}

// The table of a small store grows with the run: a single key takes one key's storage, and the keys
// recorded before the growth stay.
TEST(KeyStore, ASmallStoreTakesOnlyItsKeysAndKeepsThemWhenItGrows) {
    KeyStore store;
    ASSERT_TRUE(store.SetSize(1));
    store.Initial() = KeyOf(0);
    EXPECT_EQ(store.AllocatedBytes(), sizeof(BodyKey) + sizeof(void*));
    ASSERT_TRUE(store.SetSize(300));
    Record(store, 1, 300);
    ASSERT_TRUE(store.SetSize(2000));
    for (int i : {0, 1, 299}) EXPECT_TRUE(SameBits(store[i], KeyOf(i))) << "key " << i;
    EXPECT_TRUE(IsDefault(store[300]));
    EXPECT_TRUE(IsDefault(store[1999]));
}

TEST(KeyStore, KeysPastASmallerSizeReadAsDefaultKeysAfterTheNextGrowth) {
    KeyStore store;
    ASSERT_TRUE(store.SetSize(4 * kChunk));
    Record(store, 0, 4 * kChunk);
    ASSERT_TRUE(store.SetSize(kChunk + 10));
    EXPECT_EQ(store.AllocatedBytes(), 2 * kChunk * sizeof(BodyKey) + TableBytes(4 * kChunk))
        << "the chunks wholly past the end are freed";
    ASSERT_TRUE(store.SetSize(4 * kChunk));
    EXPECT_TRUE(SameBits(store[kChunk + 9], KeyOf(kChunk + 9)));
    for (int i : {kChunk + 10, 2 * kChunk - 1, 2 * kChunk, 4 * kChunk - 1})
        EXPECT_TRUE(IsDefault(store[i])) << "key " << i;
}

TEST(KeyStore, AChunkThatCannotBeHadGivesNoSlotAndChangesNothing) {
    KeyStore store;
    ASSERT_TRUE(store.SetSize(3 * kChunk));
    Record(store, 0, kChunk);
    size_t before = store.AllocatedBytes();
    ArrayStorage::FailNextAllocations(1);
    EXPECT_EQ(store.Slot(kChunk), nullptr);
    EXPECT_EQ(store.AllocatedBytes(), before);
    EXPECT_TRUE(IsDefault(store[kChunk]));
    Record(store, kChunk, kChunk + 1);  // the next try gets it
    EXPECT_TRUE(SameBits(store[kChunk], KeyOf(kChunk)));
}

// Growing a one-key store to 100 keys needs only a longer first chunk; to five chunks, first a table.
TEST(KeyStore, ASizeThatCannotBeHadLeavesTheStoreAsItWas) {
    struct Case {
        int size;
        const char* failing;
    };
    for (Case c : {Case{100, "the first chunk"}, Case{5 * kChunk, "the table"}}) {
        KeyStore store;
        ASSERT_TRUE(store.SetSize(1));
        store.Initial() = KeyOf(7);
        size_t before = store.AllocatedBytes();
        ArrayStorage::FailNextAllocations(1);
        EXPECT_FALSE(store.SetSize(c.size)) << c.failing;
        ArrayStorage::FailNextAllocations(0);
        EXPECT_EQ(store.Count(), 1) << c.failing;
        EXPECT_EQ(store.AllocatedBytes(), before) << c.failing;
        EXPECT_TRUE(SameBits(store[0], KeyOf(7))) << c.failing;
    }
}

}  // namespace
