// VirtualSlots: the table slot of a virtual member function, for tests that fix an interface's layout.
#pragma once

#include <cstddef>
#include <cstring>

// On the Itanium C++ ABI of g++ on x86-64 a pointer to a virtual member holds 1 + the slot's byte offset
// in the table; -1 for a member that is not virtual.
template <class F>
std::ptrdiff_t SlotOf(F member) {
    struct Representation {
        std::ptrdiff_t pointer, adjustment;
    } r;
    static_assert(sizeof(F) == sizeof(Representation));
    std::memcpy(&r, &member, sizeof r);
    if ((r.pointer & 1) == 0) return -1;
    return (r.pointer - 1) / std::ptrdiff_t(sizeof(void*));
}
