// KinematicSegment: one stretch of a body's prescribed motion before the first impact.
#pragma once

#include <cstdint>

#include "geometry/Quaternion.h"

// A plain value held in the body's segment list. The inputs describe the stretch; the computed fields
// are filled in when the sequence is built backwards from time 0. Times s, lengths m, speeds m/s.
struct KinematicSegment {
    // 0: the length is the duration; 1: the distance; any other value: the speed change.
    int32_t lengthKind = 0;
    // 0 and 1 constant speed, 2 speeding up, 3 braking, above 3 a standstill marker of no length.
    int32_t motionType = 0;
    double startTime = 0;         // computed
    double startSpeed = 0;        // computed
    double startDistance = 0;     // computed path coordinate, <= 0
    double endTime = 0;           // computed
    double endSpeed = 0;          // computed
    double endDistance = 0;       // computed path coordinate
    double duration = 0;          // input for length kind 0; time without the lag phase
    double speedChange = 0;       // input for the speed-change kind; end speed - start speed
    double distance = 0;          // input for length kind 1; path length without the lag phase
    double brakeLag = 0.2;        // reaction time while the acceleration builds up
    double accelerationTime = 0;  // computed: time at full acceleration
    double lagTime = 0;           // computed: the part of the brake lag actually used
    double acceleration = 7.9;    // m/s^2, positive speeding up, negative braking
    double minSpeed = 0;          // lower bound of a speeding-up segment, going backwards
    double maxSpeed = 200 / 3.6;  // upper bound of a braking segment, going backwards
    double radius = 0;            // signed curve radius, 0 straight, positive with the centre left of travel
    double height = 0;            // height of the reference point at the segment's start
    Quaternion rotation;          // orientation at the start relative to the heading of travel
};
