// KinematicSegment: the backward build of a pre-impact sequence, its motion law and the path it lays.
#include "simulation/KinematicSegment.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix3.h"
#include "geometry/Vector2.h"
#include "geometry/VectorMath.h"

namespace {

// The rotation by phi about the vertical axis: it turns the x axis onto the heading phi.
Quaternion HeadingRotation(double phi) {
    return Quaternion::FromMatrix3(RotationAboutZ(-phi));
}

// Counter-clockwise for a positive angle.
Vector2 Rotate2D(const Vector2& v, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The direction of travel over the last stretch walked: horizontal length lambda (<= 0, walked
// backwards) along the heading u and the height change dz (going backwards).
Vector3 TravelDirection(double lambda, const Vector2& u, double dz) {
    if (lambda == 0) return {u.x, u.y, 0};
    return Vector3::Normalized({-lambda * u.x, -lambda * u.y, -dz});
}

}  // namespace

KinematicSegment::KinematicSegment(int32_t motionType_, int32_t lengthKind_, double value,
                                   double acceleration_, double brakeLag_)
    : lengthKind(lengthKind_), motionType(motionType_), brakeLag(brakeLag_), acceleration(acceleration_) {
    if (lengthKind == kKinLengthByDuration)
        duration = value;
    else if (lengthKind == kKinLengthByDistance)
        distance = value;
    else
        speedChange = value;
}

bool KinematicSegment::HasConstantSpeed() const {
    return motionType < kKinSpeedingUp || (!IsStandstill() && acceleration == 0);
}

void KinematicSegment::Build(Array<KinematicSegment>& segments, double endSpeed) {
    int n = segments.Count();
    if (n == 0) return;
    KinematicSegment& last = segments[n - 1];
    last.endTime = last.startTime = 0;
    last.endSpeed = last.startSpeed = endSpeed;
    last.endDistance = last.startDistance = 0;
    for (int i = n - 1; i >= 0; --i) {
        KinematicSegment& segment = segments[i];
        if (i < n - 1) {
            const KinematicSegment& next = segments[i + 1];
            segment.endTime = next.startTime;
            segment.endSpeed = next.startSpeed;
            segment.endDistance = next.startDistance;
        }
        segment.accelerationTime = segment.lagTime = 0;
        if (segment.IsStandstill())
            segment.BuildStandstill();
        else if (segment.HasConstantSpeed())
            segment.BuildConstantSpeed();
        else
            segment.BuildAccelerated();
    }
    // Rounding in the motion law must not leave the body short of its initial position at time 0.
    if (auto atImpact = Evaluate(segments, 0)) {
        for (KinematicSegment& segment : segments) {
            segment.startDistance -= atImpact->distance;
            segment.endDistance -= atImpact->distance;
        }
    }
}

void KinematicSegment::BuildStandstill() {
    startTime = endTime;
    startSpeed = endSpeed;
    startDistance = endDistance;
    speedChange = distance = duration = 0;
}

void KinematicSegment::BuildConstantSpeed() {
    double v = endSpeed;
    startSpeed = v;
    if (lengthKind == kKinLengthByDuration) {
        startTime = endTime - duration;
        distance = v * duration;
        startDistance = endDistance - v * duration;
    } else if (lengthKind == kKinLengthByDistance || motionType < kKinSpeedingUp) {
        if (v == 0) {
            startDistance = endDistance;
            duration = 0;
            startTime = endTime;
        } else {
            startDistance = endDistance - distance;
            duration = distance / v;
            startTime = endTime - distance / v;
        }
    } else {
        // A speed change without acceleration is never reached: the segment has no length, and the
        // host's speed change stays for when an acceleration is given.
        startTime = endTime;
        startDistance = endDistance;
        duration = distance = 0;
        return;
    }
    speedChange = 0;
}

void KinematicSegment::BuildAccelerated() {
    double c = acceleration;
    double bound = motionType == kKinSpeedingUp ? minSpeed : maxSpeed;
    // The lag phase never carries the speed across the bound.
    lagTime = std::min(brakeLag, std::max(0.0, 2 * (endSpeed - bound) / c));
    if (lengthKind == kKinLengthByDuration)
        BuildAcceleratedByDuration(bound);
    else if (lengthKind == kKinLengthByDistance)
        BuildAcceleratedByDistance();
    else
        BuildAcceleratedBySpeedChange();
}

void KinematicSegment::BuildAcceleratedByDuration(double bound) {
    double c = acceleration, b = lagTime, v1 = endSpeed;
    startTime = endTime - duration - b;
    double w = v1 - 0.5 * b * c;
    double a = std::min(duration, std::max(0.0, (w - bound) / c));
    accelerationTime = a;
    startSpeed = v1 - (0.5 * b + a) * c;
    double lag = LagDistance();
    startDistance = endDistance - lag - (startSpeed + 0.5 * b * c + 0.5 * a * c) * a - (duration - a) * v1;
    distance = endDistance - startDistance - lag;
    speedChange = v1 - startSpeed;
}

void KinematicSegment::BuildAcceleratedByDistance() {
    double c = acceleration, b = lagTime, v1 = endSpeed;
    // v1^2 = v^2 + 2 c D over the full acceleration, v the speed after the lag phase.
    double u = v1 * v1 - 2 * c * distance;
    double v0 = u >= 0 ? std::sqrt(u) : -std::sqrt(-u);
    v0 -= 0.5 * b * c;
    if (motionType == kKinSpeedingUp && v0 < minSpeed) v0 = v1 <= minSpeed ? v1 : minSpeed;
    if (motionType == kKinBraking && v0 > maxSpeed) v0 = v1 >= maxSpeed ? v1 : maxSpeed;
    startSpeed = v0;
    speedChange = v1 - v0;
    double a = (speedChange - 0.5 * b * c) / c;
    accelerationTime = a;
    double accelerating = (v1 - 0.5 * a * c) * a;
    double constant = v1 == 0 ? 0 : std::max(0.0, (distance - accelerating) / v1);
    duration = constant + a;
    startTime = endTime - duration - b;
    // The path coordinates follow the distance actually covered: when the bound leaves part of the
    // distance to be covered at an end speed of 0, that part cannot be covered at all.
    if (startTime == endTime)
        startDistance = endDistance;
    else
        startDistance = endDistance - (accelerating + constant * v1) - LagDistance();
}

void KinematicSegment::BuildAcceleratedBySpeedChange() {
    double c = acceleration, v1 = endSpeed;
    double dv = speedChange;
    if (motionType == kKinSpeedingUp) {
        if (v1 - dv < minSpeed) dv = v1 - minSpeed;
        if (dv < 0) dv = 0;
    } else {
        if (v1 - dv > maxSpeed) dv = v1 - maxSpeed;
        if (dv > 0) dv = 0;
    }
    speedChange = dv;
    // The lag phase alone must not change the speed by more than asked; else the full acceleration
    // would need a negative time and the segment would end off its end speed.
    lagTime = std::min(lagTime, std::max(0.0, 2 * dv / c));
    double b = lagTime;
    double a = (dv - 0.5 * b * c) / c;
    accelerationTime = a;
    distance = (v1 - 0.5 * a * c) * a;
    duration = a;
    startTime = endTime - a - b;
    startSpeed = v1 - dv;
    startDistance = endDistance - distance - LagDistance();
}

KinematicSample KinematicSegment::MotionAt(double t) const {
    double tau = t - startTime;
    double v0 = startSpeed, s0 = startDistance;
    if (IsStandstill()) return {v0, s0};
    if (HasConstantSpeed()) {
        double v = t < 0 ? v0 : endSpeed;
        return {v, s0 + tau * v};
    }
    double c = acceleration, a = accelerationTime, b = lagTime;
    if (tau < 0) return {v0, s0 + tau * v0};
    if (tau <= b) return {v0 + 0.5 * c * tau, s0 + (v0 + 0.25 * c * tau) * tau};
    double lag = (v0 + 0.25 * c * b) * b;
    if (tau <= a + b) {
        double full = tau - b;
        return {v0 + c * (tau - 0.5 * b), s0 + lag + (v0 + 0.5 * c * b + 0.5 * c * full) * full};
    }
    return {endSpeed, s0 + lag + (v0 + 0.5 * c * b + 0.5 * c * a) * a + (tau - a - b) * endSpeed};
}

std::optional<KinematicSample> KinematicSegment::Evaluate(const Array<KinematicSegment>& segments, double t) {
    int n = segments.Count();
    if (n == 0 || !(t <= 0)) return std::nullopt;
    int used = n - 1;
    for (int i = 0; i < n; ++i) {
        if (segments[i].endTime >= t) {
            used = i;
            break;
        }
    }
    return segments[used].MotionAt(t);
}

KinematicPose KinematicSegment::EvaluatePose(const Array<KinematicSegment>& segments, double s, double v,
                                             const Vector3& x0, const Quaternion& q0, const Vector3& d0) {
    KinematicPose pose{x0, q0, d0 * v};
    if (segments.Count() == 0 || !(s < 0)) return pose;

    Vector2 u = Vector2::Normalized({d0.x, d0.y});
    Vector2 p{x0.x, x0.y};
    double z = x0.z;
    // The orientation relative to the heading of travel, carried along the walk.
    Quaternion local =
        Quaternion::Normalize(Quaternion::Conjugate(HeadingRotation(std::atan2(u.y, u.x))) * q0);
    double lambda = 0, dz = 0;
    for (int i = segments.Count() - 1; i >= 0; --i) {
        const KinematicSegment& segment = segments[i];
        double s0 = segment.startDistance, s1 = segment.endDistance;
        double ds = std::max(s, s0) - s1;
        // The covered fraction of the segment, 0 at its end and 1 at its start.
        double f = s0 == s1 ? 0 : ds / (s0 - s1);
        dz = segment.height - z;
        // The height follows the fraction but never changes by more than the path length covered.
        if (dz != 0) dz *= std::min(f, std::fabs(ds) / std::fabs(dz));
        z += dz;
        lambda = -std::sqrt(std::max(0.0, ds * ds - dz * dz));
        if (segment.radius == 0) {
            p += u * lambda;
        } else {
            double r = segment.radius;
            double alpha = lambda / r;
            Vector2 centre = p + Vector2::Left(u) * r;
            p = centre + Rotate2D(p - centre, alpha);
            u = Vector2::Normalized(Rotate2D(u, alpha));
        }
        local = Quaternion::Normalize(Quaternion::Slerp(local, segment.rotation, f));
        if (s >= s0) break;
        if (i == 0) {
            // Before the whole sequence the body keeps the last direction of the walk, slope included.
            Vector3 k = TravelDirection(lambda, u, dz);
            double e = s - s0;
            p += Vector2{k.x, k.y} * e;
            z += e * k.z;
        }
    }
    pose.orientation = HeadingRotation(std::atan2(u.y, u.x)) * local;
    pose.velocity = TravelDirection(lambda, u, dz) * v;
    pose.position = {p.x, p.y, z};
    return pose;
}

Quaternion KinematicSegment::RotationGiving(const Quaternion& wanted, const Quaternion& rotation,
                                            const Quaternion& orientationAtStart) {
    return rotation * Quaternion::Conjugate(orientationAtStart) * wanted;
}

void KinematicSegment::SetLength(bool byTime, double newDuration, double newDistance) {
    duration = newDuration;
    distance = newDistance;
    lengthKind = byTime ? kKinLengthByDuration : kKinLengthByDistance;
}

void KinematicSegment::SetAcceleration(double c) {
    acceleration = c;
    motionType = c > 0 ? kKinSpeedingUp : c == 0 ? kKinConstantSpeed : kKinBraking;
}

void KinematicSegment::SetSpeedBounds(double minimum, double maximum) {
    minSpeed = minimum;
    maxSpeed = maximum;
}

Quaternion KinematicSegment::GetRotation(bool absolute, const Quaternion& orientationAtStart) const {
    return absolute ? orientationAtStart : rotation;
}

void KinematicSegment::SetRotation(bool absolute, const Quaternion& wanted,
                                   const Quaternion& orientationAtStart) {
    rotation = absolute ? RotationGiving(wanted, rotation, orientationAtStart) : wanted;
}

void KinematicSegment::SetRotationAngles(bool absolute, const Vector3& angles,
                                         const Quaternion& orientationAtStart) {
    SetRotation(absolute, Quaternion::FromEulerAngles(angles.x, angles.y, angles.z), orientationAtStart);
    Vector3 a = Quaternion::ToEuler(rotation);
    rotation = Quaternion::FromEulerAngles(WrapAngle(a.x), WrapAngle(a.y), WrapAngle(a.z));
}
