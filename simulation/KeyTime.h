// KeyTime: the mapping between simulation times and key indices.
#pragma once

// Added to a time before it is divided by the step, so that a time computed as key x step maps back to
// its key.
constexpr double kKeyTimeEpsilon = 1e-12;

// The key of time t at the given step, trunc((t + 1e-12) / step), and when asked its fraction
// trunc((x - trunc x) * 1e9) * 1e-9 of x = (t + 1e-12) / step. A step of 0 gives key 0. Times whose key
// lies outside the int range saturate to INT_MIN or INT_MAX and a NaN time or step gives key 0; both get
// fraction 0, so a host's stray time never overflows the conversion.
int TimeToKey(double t, double step, double* fraction = nullptr);

// (key + fraction) * step.
double KeyToTime(int key, double fraction, double step);
