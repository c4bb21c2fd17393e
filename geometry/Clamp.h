// Clamp: the clamping rule of every setter that bounds its value.
#pragma once

// The lower bound for a value at or below it (a NaN included), the upper bound for a value at or above
// it, else the value.
constexpr double ClampToRange(double value, double low, double high) {
    if (!(value > low)) return low;
    if (value >= high) return high;
    return value;
}

// The lower bound for a value at or below it (a NaN included), else the value.
constexpr double ClampAtLeast(double value, double low) {
    return value > low ? value : low;
}
