// PixelMath: screen coordinates to whole pixels and colour components to bytes, held to their ranges.
#pragma once

#include <climits>

// Truncation toward zero held to the int range; not-a-number gives 0.
inline int SaturatedInt(double v) {
    if (!(v == v)) return 0;
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}

// trunc(255 × c) as a colour byte; values outside [0, 1] (and not-a-number) are held to 0..255.
inline int ColorByte(double c) {
    double v = 255.0 * c;
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : int(v);
}
