// CarSeqItem: the items of a car's control sequence and their ramps.
#include "vehicles/CarSeqItem.h"

#include <algorithm>

CarSeqItem::CarSeqItem(double length, bool byTimeFlag) {
    (byTimeFlag ? duration : distance) = length;
    byTime = byTimeFlag ? 1 : 0;
}

namespace {

// The share of the ramp that has run after dt; a ramp of no length is done at once.
double RampShare(double dt, double rampTime) {
    return rampTime == 0 ? 1.0 : std::min(dt / rampTime, 1.0);
}

}  // namespace

CarSeqItem CarSeqItem::StateAt(const CarSeqItem* previous, double t) const {
    double dt = t > start ? t - start : 0.0;
    double lag = brakeMode == 1 ? brakeLag : 0.0;
    if (steeringTime <= dt && lag <= dt) return *this;
    CarSeqItem state;
    double fs = RampShare(dt, steeringTime), fb = RampShare(dt, lag);
    for (int j = 0; j < kSeqAxles; ++j) {
        double from = previous ? previous->axleAngles[j] : 0.0;
        state.axleAngles[j] = from + (axleAngles[j] - from) * fs;
    }
    for (int w = 0; w < kSeqWheels; ++w) {
        double from = previous ? previous->wheelRatios[w] : 0.0;
        state.wheelRatios[w] = from + (wheelRatios[w] - from) * fb;
    }
    state.byTime = byTime;
    state.brakeMode = brakeMode;
    state.backward = backward;
    state.hitch = hitch;
    state.steeringTime = steeringTime;
    state.brakeLag = brakeLag;
    return state;
}
