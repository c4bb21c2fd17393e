// SaturatedInt: screen coordinates to whole pixels, held to the int range.
#pragma once

#include <climits>

// Truncation toward zero held to the int range; not-a-number gives 0.
inline int SaturatedInt(double v) {
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}
