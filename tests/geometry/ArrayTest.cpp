// Array and RefPtr: growth and shrink rules, failed growth, counted elements.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/Array.h"
#include "geometry/Vector3.h"

namespace {

// A counted object that reports its destruction into a shared log, so tests see who died and when.
class Tracked : public RefCounted {
public:
    // The log is borrowed and must outlive every Tracked that points to it. The tests therefore
    // declare the vector first, so that it is destroyed last.
    Tracked(int id_, std::vector<int>* deaths_) : id(id_), deaths(deaths_) {}
    // Entries appear in the order of destruction, which is what the release-order tests compare.
    ~Tracked() override { deaths->push_back(id); }
    int id;
    std::vector<int>* deaths;
};

TEST(ArrayGrowth, AppendingOneAtATimeDoublesTheCapacity) {
    Array<int> a;
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(a.Append(i));
        capacities.push_back(a.Capacity());
    }
    // Capacity changes only when an element no longer fits: the 1st gives 1, the 2nd 2, the 3rd 4,
    // the 5th 8 and the 9th 16.
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], i);
}

struct SetSizeCase {
    int startCapacity, n, expectedCapacity;
};
std::ostream& operator<<(std::ostream& out, const SetSizeCase& c) {
    return out << "capacity " << c.startCapacity << " then SetSize(" << c.n << ")";
}
class ArraySetSize : public ::testing::TestWithParam<SetSizeCase> {};

TEST_P(ArraySetSize, GrowsToTheLargerOfNAndTwiceTheCapacity) {
    auto [start, n, expected] = GetParam();
    Array<Vector3> a;
    // A start of 0 leaves a fresh array without storage. Otherwise growing from nothing gives
    // exactly start, as twice 0 is smaller.
    if (start > 0) {
        ASSERT_TRUE(a.SetSize(start, true));
    }
    ASSERT_TRUE(a.SetSize(n, true));
    EXPECT_EQ(a.Capacity(), expected);
    EXPECT_EQ(a.Count(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(a[i], Vector3()) << "new elements are zero";
}
// From 8, asking for 11 gives max(11, 16) = 16 and asking for 20 gives max(20, 16) = 20. Sizes 8
// and 3 already fit, so the capacity stays 8 even though the second argument is true.
INSTANTIATE_TEST_SUITE_P(Examples, ArraySetSize,
                         ::testing::Values(SetSizeCase{0, 10, 10}, SetSizeCase{8, 11, 16}, SetSizeCase{8, 20, 20},
                                           SetSizeCase{8, 8, 8}, SetSizeCase{8, 3, 8}));

TEST(ArrayShrink, KeepsOrFreesStorageAsAsked) {
    Array<int> a;
    ASSERT_TRUE(a.SetSize(5));
    // At size 0 the second argument decides: false keeps the five slots for reuse, true gives the
    // storage back and leaves a null data pointer.
    ASSERT_TRUE(a.SetSize(0, false));
    EXPECT_EQ(a.Capacity(), 5);
    EXPECT_NE(a.Data(), nullptr);
    ASSERT_TRUE(a.SetSize(0, true));
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.Data(), nullptr);
}

TEST(ArrayFailure, FailedGrowthLeavesTheArrayUnchanged) {
    Array<int> a;
    for (int i = 0; i < 4; ++i) a.Append(i);
    const int* before = a.Data();
    // Four elements fill the capacity of 4 exactly, so the next Append has to allocate and meets
    // the forced failure. The same data pointer afterwards shows that the old storage is not given
    // up before the new one is obtained.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(a.Append(99));
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(a.Capacity(), 4);
    EXPECT_EQ(a.Data(), before);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], i);
    // Armed again because the Append above used up the single failure.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(a.SetSize(100));
    EXPECT_EQ(a.Count(), 4);
}

TEST(ArrayFailure, ACountTooLargeForMemoryFails) {
    Array<Vector3> a;
    a.SetSize(2);
    // The refusal must arrive as a return value, with the count and capacity from before still in
    // place.
    EXPECT_FALSE(a.SetSize(INT_MAX));
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Capacity(), 2);
}

TEST(ArrayOfRefPtr, ShrinkReleasesFromTheLastElement) {
    std::vector<int> deaths;
    Array<RefPtr<Tracked>> a;
    // The temporary RefPtr dies after each Append, so the array is the only owner and shrinking
    // destroys the objects at once.
    for (int i = 0; i < 5; ++i) a.Append(RefPtr<Tracked>(new Tracked(i, &deaths)));
    ASSERT_TRUE(a.SetSize(3, true));
    // Going from five to three drops index 4 and then index 3.
    EXPECT_EQ(deaths, (std::vector<int>{4, 3}));
    a.SetSize(0, true);
    EXPECT_EQ(deaths, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(ArrayOfRefPtr, RemoveDropsEveryOccurrenceAndKeepsOrder) {
    std::vector<int> deaths;
    RefPtr<Tracked> x(new Tracked(7, &deaths));
    Array<RefPtr<Tracked>> a;
    RefPtr<Tracked> others[3] = {new Tracked(0, &deaths), new Tracked(1, &deaths), new Tracked(2, &deaths)};
    a.Append(x);
    a.Append(others[0]);
    a.Append(x);
    a.Append(others[1]);
    a.Append(x);
    a.Append(others[2]);
    // One reference from x itself and three from the array.
    EXPECT_EQ(x->GetReferenceCount(), 4u);
    // Takes out all three occurrences in one call, so the count falls from 4 to 1. Nothing dies,
    // because x and others still hold their objects; a second call finds nothing and returns
    // false.
    EXPECT_TRUE(a.Remove(x.Get()));
    EXPECT_EQ(x->GetReferenceCount(), 1u);
    ASSERT_EQ(a.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].Get(), others[i].Get());
    EXPECT_FALSE(a.Remove(x.Get()));
    EXPECT_TRUE(deaths.empty());
}

TEST(ArrayOfRefPtr, GrowthMovesCountedElementsWithoutChangingCounts) {
    std::vector<int> deaths;
    RefPtr<Tracked> x(new Tracked(1, &deaths));
    Array<RefPtr<Tracked>> a;
    // The storage grows eight times on the way, to 1, 2, 4 and so on up to 128. A growth that
    // copied without releasing, or released without copying, would move the count away from 100 +
    // 1.
    for (int i = 0; i < 100; ++i) a.Append(x);
    EXPECT_EQ(x->GetReferenceCount(), 101u);
    a.SetSize(0);
    EXPECT_EQ(x->GetReferenceCount(), 1u);
}

TEST(ArrayInsertRemove, IndicesOutsideTheArrayAreClampedOrRefused) {
    Array<int> a;
    for (int i = 1; i <= 3; ++i) a.Append(i);
    // The value comes first, the index second. -4 is clamped to 0, giving 0 1 2 3; the next call
    // inserts at the end, and 9 at index 2 gives 0 1 9 2 3 4.
    ASSERT_TRUE(a.InsertAt(0, -4));
    ASSERT_TRUE(a.InsertAt(4, a.Count()));
    ASSERT_TRUE(a.InsertAt(9, 2));
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 1, 9, 2, 3, 4}));
    // Removal does not clamp: the index one past the end and a negative one are refused.
    // RemoveAt(2) then takes the 9 out again.
    EXPECT_FALSE(a.RemoveAt(a.Count()));
    EXPECT_FALSE(a.RemoveAt(-1));
    EXPECT_TRUE(a.RemoveAt(2));
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ArrayAppend, AnElementOfTheSameArrayCanBeAppended) {
    Array<Vector3> a;
    a.Append(Vector3(1, 2, 3));
    // a[0] is a reference into the very storage that growth replaces, so Append must take the
    // value before the old block goes.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(a.Append(a[0]));
    for (const Vector3& v : a) EXPECT_EQ(v, Vector3(1, 2, 3));
    // The same hazard for a whole array: 7 elements in a capacity of 8 become 14, so the source
    // moves during the call.
    ASSERT_TRUE(a.AppendArray(a));
    EXPECT_EQ(a.Count(), 14);
}

TEST(RefPtrCounting, ReleaseClearsThePointerSoNothingIsReleasedTwice) {
    std::vector<int> deaths;
    RefPtr<Tracked> keep(new Tracked(1, &deaths));
    {
        RefPtr<Tracked> p(keep);
        EXPECT_EQ(keep->GetReferenceCount(), 2u);
        p.Release();
        EXPECT_EQ(p.Get(), nullptr);
        // The pointer is null by now, so this call and the destructor at the end of the block
        // leave the count at 1.
        p.Release();
        EXPECT_EQ(keep->GetReferenceCount(), 1u);
    }
    EXPECT_EQ(keep->GetReferenceCount(), 1u);
    EXPECT_TRUE(deaths.empty());
}

TEST(RefPtrCounting, AssignTheSamePointerOrNull) {
    std::vector<int> deaths;
    RefPtr<Tracked> p(new Tracked(3, &deaths));
    Tracked* raw = p.Get();
    // p is the only owner, so releasing the old pointer before counting the new one would destroy
    // the object being assigned.
    p.Assign(raw);
    EXPECT_EQ(raw->GetReferenceCount(), 1u);
    p.Assign(nullptr);
    EXPECT_EQ(deaths, (std::vector<int>{3}));
}

}  // namespace
