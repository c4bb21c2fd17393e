// KeyTime: time to key with saturation, and back.
#include "simulation/KeyTime.h"

#include <climits>
#include <cmath>

namespace {

// Converts times to key indices, clamping before the integer cast, and maps keys back to times.
constexpr double kFractionScale = 1e9;
constexpr double kFractionUnit = 1e-9;

int Saturated(double x) {
    if (std::isnan(x)) return 0;
    if (x >= double(INT_MAX)) return INT_MAX;
    if (x <= double(INT_MIN)) return INT_MIN;
    return int(x);
}

}  // namespace

int TimeToKey(double t, double step, double* fraction) {
    if (fraction) *fraction = 0;
    if (step == 0) return 0;
    double x = (t + kKeyTimeEpsilon) / step;
    double whole = std::trunc(x);
    int key = Saturated(whole);
    // After saturation or a NaN the key differs from whole, so the fraction stays 0. Time 0.025 at
    // step 0.01 gives key 2, fraction 0.5.
    if (fraction && double(key) == whole)
        *fraction = std::trunc((x - whole) * kFractionScale) * kFractionUnit;
    return key;
}

double KeyToTime(int key, double fraction, double step) {
    return (double(key) + fraction) * step;
}
