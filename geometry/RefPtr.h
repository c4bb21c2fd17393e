// RefPtr: the counted pointer that owns RefCounted objects.
#pragma once

#include <type_traits>
#include <utility>

#include "geometry/RefCounted.h"

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) { Assign(object); }
    RefPtr(const RefPtr& other) { Assign(other.ptr); }
    RefPtr(RefPtr&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) {
        Assign(other.Get());
    }
    ~RefPtr() { Release(); }

    RefPtr& operator=(const RefPtr& other) {
        Assign(other.ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            Release();
            ptr = std::exchange(other.ptr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        Assign(object);
        return *this;
    }

    // Holds the new object: it gains a reference before the old one is released, so assigning an object
    // that only the old one keeps alive is safe. Assigning the held pointer changes no count.
    T* Assign(T* object) {
        if (object == ptr) return ptr;
        if (object) object->AddReference();
        T* old = std::exchange(ptr, object);
        if (old) old->ReleaseReference();
        return ptr;
    }

    // Drops the reference and clears the pointer, so a second release or the destructor does nothing.
    void Release() {
        if (T* old = std::exchange(ptr, nullptr)) old->ReleaseReference();
    }

    T* Get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.ptr == b.ptr; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.ptr == b; }

private:
    T* ptr = nullptr;
};

template <class T>
struct IsRefPtr : std::false_type {};
template <class T>
struct IsRefPtr<RefPtr<T>> : std::true_type {};
