// KinematicSegment: one stretch of a body's prescribed motion before the first impact, and the sequence
// functions that build such stretches backwards from time 0 and evaluate them.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/Array.h"
#include "geometry/Quaternion.h"
#include "geometry/Vector3.h"

// Values of KinematicSegment::lengthKind (any value other than the first two means a speed change).
constexpr int32_t kKinLengthByDuration = 0;
constexpr int32_t kKinLengthByDistance = 1;
constexpr int32_t kKinLengthBySpeedChange = 2;

// Values of KinematicSegment::motionType (any value above kKinBraking is a standstill marker).
constexpr int32_t kKinConstantSpeed = 0;
constexpr int32_t kKinSpeedingUp = 2;
constexpr int32_t kKinBraking = 3;
constexpr int32_t kKinStandstill = 4;

// Speed and path coordinate of a sequence at one time; the path coordinate is 0 at time 0 and negative
// before.
struct KinematicSample {
    double speed = 0;     // m/s
    double distance = 0;  // m
};

// Where a body on its sequence is at one path coordinate, world frame.
struct KinematicPose {
    Vector3 position;
    Quaternion orientation;
    Vector3 velocity;
};

// A plain value held in the body's segment list. The inputs describe the stretch; the computed fields
// are filled in when the sequence is built backwards from time 0. Times s, lengths m, speeds m/s.
//
// Within a speeding-up or braking segment the motion has three phases: the lag phase of lagTime, in
// which the acceleration builds up and counts with half its value; the full acceleration for
// accelerationTime; then the end speed for the rest of the segment.
struct KinematicSegment {
    int32_t lengthKind = kKinLengthByDuration;
    int32_t motionType = kKinConstantSpeed;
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

    KinematicSegment() = default;
    // The value goes to the duration, the distance or the speed change, as the length kind says.
    KinematicSegment(int32_t motionType, int32_t lengthKind, double value, double acceleration,
                     double brakeLag);

    // Fills every computed field, last segment first: the last one ends at time 0 with the end speed,
    // each earlier one ends where the next one starts. The path coordinate is then exactly 0 at time 0.
    static void Build(Array<KinematicSegment>& segments, double endSpeed);
    // Speed and path coordinate at time t; nothing for an empty sequence or a time that is not <= 0.
    static std::optional<KinematicSample> Evaluate(const Array<KinematicSegment>& segments, double t);
    // The pose at path coordinate s and speed v for a body whose state at time 0 has position x0,
    // orientation q0 and the unit direction of travel d0. The path is laid backwards from x0.
    static KinematicPose EvaluatePose(const Array<KinematicSegment>& segments, double s, double v,
                                      const Vector3& x0, const Quaternion& q0, const Vector3& d0);

    // The segment rotation that turns the body's orientation at the segment's start into `wanted`,
    // from the current rotation and the orientation it gives there (the heading rotation composed with
    // the rotation).
    static Quaternion RotationGiving(const Quaternion& wanted, const Quaternion& rotation,
                                     const Quaternion& orientationAtStart);

    // ---- A host's edits; the body builds its sequence again afterwards ----
    void SetLength(bool byTime, double newDuration, double newDistance);
    // The sign of the acceleration chooses the motion, so that a speeding-up or braking segment always
    // has an acceleration to divide by.
    void SetAcceleration(double c);
    void SetSpeedBounds(double minimum, double maximum);
    // The rotation as stored (relative to the heading of travel), or, absolute, the orientation it gives
    // the body, whose orientation at the segment's start is `orientationAtStart`.
    Quaternion GetRotation(bool absolute, const Quaternion& orientationAtStart) const;
    void SetRotation(bool absolute, const Quaternion& wanted, const Quaternion& orientationAtStart);
    // The same from Euler angles (radians); the stored rotation's angles are each wrapped into a half
    // turn either way.
    void SetRotationAngles(bool absolute, const Vector3& angles, const Quaternion& orientationAtStart);

    // Constant speed over the whole segment: the constant types, and a speeding-up or braking segment
    // without acceleration (which could never change the speed).
    bool HasConstantSpeed() const;
    bool IsStandstill() const { return motionType > kKinBraking; }
    // Path length of the lag phase.
    double LagDistance() const { return (startSpeed + 0.25 * acceleration * lagTime) * lagTime; }
    // The motion law of this segment at time t.
    KinematicSample MotionAt(double t) const;

private:
    void BuildStandstill();
    void BuildConstantSpeed();
    void BuildAccelerated();
    void BuildAcceleratedByDuration(double bound);
    void BuildAcceleratedByDistance();
    void BuildAcceleratedBySpeedChange();
};
