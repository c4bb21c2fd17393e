// CarSeqItem: one item of a car's control sequence: steering per axle, a ratio per wheel, modes, length.
#pragma once

#include <cstdint>

// Marks a start, duration or distance that is not set (or not derived yet).
constexpr double kSeqUnset = 1.7e308;
constexpr int kSeqAxles = 5;
constexpr int kSeqWheels = 10;

// An item starts where the previous one ends (item 0 at time 0). Its length is given either as a
// duration (by-time) or as a travelled distance; the other value and the start are derived every step
// from the motion recorded so far. When it begins, the axle angles ramp from the previous item's over
// the steering time, and, in brake mode, the wheel ratios over the brake lag. Seconds, metres, radians;
// wheel w is 2 (axle - 1) + (0 left, 1 right), axles counted from 1.
struct CarSeqItem {
    double start = kSeqUnset;
    double duration = kSeqUnset;
    double distance = kSeqUnset;
    uint8_t byTime = 1;
    uint8_t brakeMode = 1;  // 1: the ratios brake, after the lag; 0: they drive, at once
    uint8_t backward = 0;
    uint8_t hitch = 0;  // 1: the hitch to the leader is released from this item on
    double steeringTime = 1.0;
    double brakeLag = 0.2;
    double axleAngles[kSeqAxles] = {0, 0, 0, 0, 0};
    double wheelRatios[kSeqWheels] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    CarSeqItem() = default;
    // The default item with the given duration (by-time) or distance.
    CarSeqItem(double length, bool byTimeFlag);

    // The state of this item at t, ramped from the previous item's values (0 without one). Once both ramps
    // have run out it is a copy of the item; during a ramp its start, duration and distance are unset.
    CarSeqItem StateAt(const CarSeqItem* previous, double t) const;
};
