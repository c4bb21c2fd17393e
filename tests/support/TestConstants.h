// TestConstants: the simulation's default step and standard gravity, as tests and benchmarks assume them,
// and the quiet NaN of the tests of bad input.
#pragma once

#include <limits>

inline constexpr double kStep = 0.005;        // s, the default integration step
inline constexpr double kGravity = 9.80665;  // m/s^2, standard gravity
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
