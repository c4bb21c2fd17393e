// WheelState: what a wheel records at each simulation key.
#pragma once

#include "geometry/Vector3.h"

// Twelve doubles in a fixed order; a cleared state is all zeros.
struct WheelState {
    double time = 0;            // s
    double longitudinalForce = 0;  // Fx, N
    double lateralForce = 0;       // Fy, N
    double normalForce = 0;        // N
    Vector3 mountOffset;        // m, car frame
    double travel = 0;          // spring travel, m, positive = extended
    double steer = 0;           // rad, positive to the left
    double spinAngle = 0;       // rad
    double friction = 0;        // at the contact; 0 without one
    double spinRate = 0;        // rad/s

    // a + (b - a) f for every value (the spin angle too, without wrapping) when f > 0, else a.
    static WheelState Lerp(const WheelState& a, const WheelState& b, double f);
};
static_assert(sizeof(WheelState) == 12 * sizeof(double), "a wheel state is twelve doubles");
