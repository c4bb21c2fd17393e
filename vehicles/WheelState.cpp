// WheelState: interpolation between two recorded wheel states.
#include "vehicles/WheelState.h"

namespace {

double Mix(double a, double b, double f) {
    return a + (b - a) * f;
}

}  // namespace

WheelState WheelState::Lerp(const WheelState& a, const WheelState& b, double f) {
    // The test is negated so that a NaN fraction also returns a. There is no upper cap: f = 1.5
    // between 2 and 4 gives 2 + 2 * 1.5 = 5, past b.
    if (!(f > 0)) return a;
    WheelState s;
    s.time = Mix(a.time, b.time, f);
    s.longitudinalForce = Mix(a.longitudinalForce, b.longitudinalForce, f);
    s.lateralForce = Mix(a.lateralForce, b.lateralForce, f);
    s.normalForce = Mix(a.normalForce, b.normalForce, f);
    s.mountOffset = {Mix(a.mountOffset.x, b.mountOffset.x, f), Mix(a.mountOffset.y, b.mountOffset.y, f),
                     Mix(a.mountOffset.z, b.mountOffset.z, f)};
    s.travel = Mix(a.travel, b.travel, f);
    s.steer = Mix(a.steer, b.steer, f);
    // Half-way between 6.2 and 6.4 rad is 6.3; had the second angle been wrapped to about 0.12,
    // the wheel would seem to roll back.
    s.spinAngle = Mix(a.spinAngle, b.spinAngle, f);
    s.friction = Mix(a.friction, b.friction, f);
    s.spinRate = Mix(a.spinRate, b.spinRate, f);
    return s;
}
