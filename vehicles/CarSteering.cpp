// CarSteering: wheel angles from one steering angle by the Ackermann rule, and the angle read back.
#include <cmath>
#include <numbers>

#include "geometry/Log.h"
#include "vehicles/Car.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The type whose axle 1 turns as a whole about its centre, steered by its drawbar.
constexpr int32_t kSteeredTrailer = 4;

}  // namespace

bool Car::ReferenceLine(double* xRef) const {
    bool any = false;
    double low = 0, high = 0;
    for (const RefPtr<DampedWheel>& wheel : wheels) {
        double x = wheel->mountPoint.x;
        if (x > 0) continue;
        low = any ? std::min(low, x) : x;
        high = any ? std::max(high, x) : x;
        any = true;
    }
    *xRef = (low + high) / 2;
    return any;
}

void Car::SetSteering(double angle, int axle, bool initial) {
    StopEvaluation();
    Steer(angle, axle, initial);
}

void Car::SetAxleSteering(int axle, double angle, bool initial) {
    StopEvaluation();
    SteerAxle(axle, angle, initial);
}

// Each front wheel turns about the centre on the reference line at lateral distance (x - xRef) / tan d
// from the reference point, measured from the wheel's own y, so the inner wheel turns more.
void Car::Steer(double angle, int axle, bool initial) {
    try {
        if (carType == kSteeredTrailer) {
            SteerAxle(std::max(axle, 1), angle, initial);
            return;
        }
        angle = std::fmod(angle, kTwoPi);
        double xRef = 0;
        if (!ReferenceLine(&xRef)) {
            if (axle >= 1) SteerAxle(axle, angle, initial);
            return;
        }
        double t = std::tan(angle);
        for (int i = 0; i < wheels.Count(); ++i) {
            DampedWheel& wheel = *wheels[i];
            bool onAxle = axle >= 1 && i / 2 == axle - 1;
            if (wheel.mountPoint.x <= 0) {
                if (onAxle) {
                    SteerAxle(axle, angle, initial);
                    return;
                }
                continue;
            }
            if (axle >= 1 && !onAxle) continue;
            double along = wheel.mountPoint.x - xRef;
            double wheelAngle = angle;
            if (t != 0) {
                double r = along / t - wheel.mountPoint.y;
                if (r != 0) wheelAngle = std::atan(along / r);
            }
            (initial ? wheel.initialSteer : wheel.steer) = wheelAngle;
        }
    } catch (...) {
        Log(L"... Car::SetSteering failed");
    }
}

// Axle 1 of a steered trailer turns as a whole: each wheel's mount goes where the axle's rotation by the
// angle about its centre puts it.
void Car::SteerAxle(int axle, double angle, bool initial) {
    angle = std::fmod(angle, kTwoPi);
    DampedWheel *left, *right;
    if (!AxleWheels(axle, &left, &right)) return;
    const Vector3& c = massProperties.centreOffset;
    for (DampedWheel* wheel : {left, right}) {
        (initial ? wheel->initialSteer : wheel->steer) = angle;
        if (carType != kSteeredTrailer || axle != 1) continue;
        double y = wheel->mountPoint.y;
        Vector3 offset{c.x + y * std::sin(-angle), y * std::cos(-angle) - y, -c.z};
        (initial ? wheel->initialMountOffset : wheel->mountOffset) = offset;
    }
}

double Car::GetAxleSteering(int axle, double t) const {
    try {
        DampedWheel *left, *right;
        if (!AxleWheels(axle, &left, &right)) return 0;
        return (left->GetState(t).steer + right->GetState(t).steer) / 2;
    } catch (...) {
        Log(L"... Car::GetAxleSteering failed");
        return 0;
    }
}

// Inverts Steer for the first front wheel whose recorded angle gives a turning centre.
double Car::GetSteering(double t) const {
    try {
        if (carType == kSteeredTrailer) return GetAxleSteering(1, t);
        double xRef = 0;
        if (!ReferenceLine(&xRef)) return 0;
        for (const RefPtr<DampedWheel>& wheel : wheels) {
            double x = wheel->mountPoint.x;
            if (x <= 0) continue;
            double tau = std::tan(std::fmod(wheel->GetState(t).steer, kTwoPi));
            double d = tau * wheel->mountPoint.y + x - xRef;
            if (d != 0) return std::atan((x - xRef) / d * tau);
        }
        return 0;
    } catch (...) {
        Log(L"... Car::GetSteering failed");
        return 0;
    }
}
