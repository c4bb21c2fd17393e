// Array: the growable array that holds every list of the library.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "geometry/ArrayStorage.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"

// A counted array of `count` valid elements in storage for `capacity`. Growth to n sets the capacity to
// max(n, 2 x capacity) (exactly n when empty); shrinking never reallocates, and the storage is freed only
// when the count reaches 0 with `freeWhenEmpty` set. Every operation that needs memory returns false and
// leaves the array unchanged when it cannot have it. New elements take T's default value; dropped
// elements are destroyed from the last to the first (a RefPtr element releases its object).
template <class T>
class Array : public RefCounted {
public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() override { SetSize(0, true); }

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    T* Data() { return data; }
    const T* Data() const { return data; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

    bool SetSize(int n, bool freeWhenEmpty = true) {
        if (n < 0) return false;
        if (n <= count) {
            Shrink(n, freeWhenEmpty);
            return true;
        }
        if (n > capacity && !Reserve(GrownCapacity(n))) return false;
        while (count < n) new (data + count++) T();
        return true;
    }

    // Makes the capacity max(n, count); may lower it down to the count.
    bool Reserve(int n) {
        int target = n > count ? n : count;
        if (target == capacity) return true;
        if (target == 0) {
            ArrayStorage::Free(data);
            data = nullptr;
            capacity = 0;
            return true;
        }
        T* moved = Reallocated(target);
        if (!moved) return false;
        data = moved;
        capacity = target;
        return true;
    }

    // The value is copied first, so an element of this same array may be appended.
    bool Append(const T& element) {
        T copy(element);
        return AppendMoved(std::move(copy));
    }

    bool AppendArray(const Array& other) {
        if (other.count < 1) return true;
        if (&other == this) return AppendSelf();
        if (int64_t(count) + other.count > INT_MAX) return false;
        int old = count;
        if (!Reserve(old + other.count > capacity ? GrownCapacity(old + other.count) : capacity)) return false;
        for (int i = 0; i < other.count; ++i) new (data + old + i) T(other.data[i]);
        count = old + other.count;
        return true;
    }

    // Becomes a copy of the other array (its count; the capacity grows only when needed).
    bool Assign(const Array& other) {
        if (&other == this) return true;
        if (other.count > capacity && !Reserve(other.count)) return false;
        Shrink(0, false);
        for (int i = 0; i < other.count; ++i) new (data + i) T(other.data[i]);
        count = other.count;
        return true;
    }

    // An index at or past the end appends; a negative index inserts at 0.
    bool InsertAt(const T& element, int index) {
        if (index >= count) return Append(element);
        if (index < 0) index = 0;
        T copy(element);
        if (!EnsureRoomForOne()) return false;
        new (data + count) T(std::move(data[count - 1]));
        for (int i = count - 1; i > index; --i) data[i] = std::move(data[i - 1]);
        data[index] = std::move(copy);
        ++count;
        return true;
    }

    bool RemoveAt(int index) {
        if (index < 0 || index >= count) return false;
        for (int i = index; i + 1 < count; ++i) data[i] = std::move(data[i + 1]);
        data[--count].~T();
        return true;
    }

    // Removes every element from `start` on for which the predicate holds, keeping the others in order.
    // False when start is past the end or nothing matched.
    template <class Predicate>
    bool RemoveWhere(Predicate matches, int start = 0) {
        if (start < 0) start = 0;
        if (start >= count) return false;
        bool removed = false;
        for (int i = start; i < count;) {
            if (matches(data[i])) {
                RemoveAt(i);
                removed = true;
            } else {
                ++i;
            }
        }
        return removed;
    }

    // Arrays of counted pointers: releases and removes every entry that holds the object.
    template <class U, class E = T, class = std::enable_if_t<IsRefPtr<E>::value>>
    bool Remove(const U* object, int start = 0) {
        return RemoveWhere([object](const T& entry) { return entry.Get() == object; }, start);
    }

private:
    static constexpr bool kRawMove = std::is_trivially_copyable_v<T>;

    int GrownCapacity(int n) const {
        if (capacity == 0) return n;
        int64_t doubled = int64_t(capacity) * 2;
        if (doubled > INT_MAX) doubled = INT_MAX;
        return n > doubled ? n : int(doubled);
    }

    void Shrink(int n, bool freeWhenEmpty) {
        if (!data) return;
        while (count > n) data[--count].~T();
        if (count == 0 && freeWhenEmpty) {
            ArrayStorage::Free(data);
            data = nullptr;
            capacity = 0;
        }
    }

    // New storage for `target` elements holding the current ones, or null (the old storage untouched).
    T* Reallocated(int target) {
        if (size_t(target) > SIZE_MAX / sizeof(T)) return nullptr;
        size_t bytes = size_t(target) * sizeof(T);
        if constexpr (kRawMove) {
            return static_cast<T*>(ArrayStorage::Reallocate(data, bytes));
        } else {
            T* fresh = static_cast<T*>(ArrayStorage::Allocate(bytes));
            if (!fresh) return nullptr;
            for (int i = 0; i < count; ++i) {
                new (fresh + i) T(std::move(data[i]));
                data[i].~T();
            }
            ArrayStorage::Free(data);
            return fresh;
        }
    }

    bool EnsureRoomForOne() {
        if (count == INT_MAX) return false;
        return count < capacity || Reserve(GrownCapacity(count + 1));
    }

    bool AppendMoved(T&& element) {
        if (!EnsureRoomForOne()) return false;
        new (data + count) T(std::move(element));
        ++count;
        return true;
    }

    bool AppendSelf() {
        int old = count;
        if (int64_t(old) * 2 > INT_MAX) return false;
        if (old * 2 > capacity && !Reserve(GrownCapacity(old * 2))) return false;
        for (int i = 0; i < old; ++i) new (data + old + i) T(data[i]);
        count = old * 2;
        return true;
    }

    T* data = nullptr;
    int count = 0;
    int capacity = 0;
};
