// TrackSteering: what a car that follows a track may steer in one step, and what it reads of the track.
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

// The point a follower steers at, in the frame it asked with, and the steering limits of its track.
struct FollowPoint {
    Vector3 point;
    double maxSteer = 0;      // rad
    double maxSteerRate = 0;  // rad/s
};

// What the scene's track manager answers a car every step. The frame is the follower's axle-1 frame as a
// row-vector matrix into the world; false when the body follows no track.
class FollowPointSource {
public:
    virtual bool GetFollowPoint(const Matrix4& frame, int bodyId, FollowPoint* out) const = 0;

protected:
    ~FollowPointSource() = default;
};

// The steering after one step towards the target: the change limited to maxChange either way, the result
// to [-maxAngle, maxAngle]. Negative limits count as 0. Radians.
double LimitTrackSteering(double current, double target, double maxChange, double maxAngle);
