// OutPointers: out-argument storage for tables of exports, prefilled so a test sees what a call wrote.
#pragma once

// Room for the most out-pointers any export takes; D(o, k) and I(o, k) hand out slot k, or null for a
// null record so that the same table entry checks that null out-pointers are skipped.
struct Outs {
    double d[9];
    int i[3];
};

inline double* D(Outs* o, int k) { return o ? &o->d[k] : nullptr; }
inline int* I(Outs* o, int k) { return o ? &o->i[k] : nullptr; }

inline constexpr double kSentinel = 12345.0;

inline Outs SentinelOuts() {
    Outs o;
    for (double& d : o.d) d = kSentinel;
    for (int& i : o.i) i = int(kSentinel);
    return o;
}

// True when no export wrote into the record.
inline bool Untouched(const Outs& o) {
    for (double d : o.d)
        if (d != kSentinel) return false;
    for (int i : o.i)
        if (i != int(kSentinel)) return false;
    return true;
}
