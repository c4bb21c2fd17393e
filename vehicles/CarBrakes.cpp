// CarBrakes: the two-segment brake characteristic, wheel brake ratios for a deceleration and back.
#include <algorithm>

#include "geometry/Log.h"
#include "vehicles/Car.h"

namespace {

constexpr double kKnee = 0.5;
constexpr int kBrakeRatioCount = 10;

}  // namespace

// The distances from the centre of mass to axle 1 and axle 2, and its height. l1 + l2 is the
// wheelbase; either goes negative when the centre lies outside the axles.
void Car::AxleDistances(double* l1, double* l2, double* h) const {
    const Vector3& c = massProperties.centreOffset;
    double wheelbase = GetAxleBase(2);
    *l1 = GetAxleBase(1) + c.x;
    *l2 = wheelbase - *l1;
    *h = cogHeight + c.z;
}

// Rear braking force over weight at deceleration z in g: the static rear share l1 / wheelbase,
// less the load shifted forward.
double Car::IdealRearBraking(double z) const {
    double l1, l2, h;
    AxleDistances(&l1, &l2, &h);
    double wheelbase = l1 + l2;
    if (GetAxleCount() == 2 && wheelbase != 0) return z * (l1 - h * z) / wheelbase;
    return 0.5 * z;
}

void Car::UpdateBrakeCharacteristic() {
    try {
        brakeKnee = kKnee;
        // Chords of the ideal curve over 0 to 0.5 and 0.5 to 1. With l1 = l2 = 1.25 and h = 0.5
        // the curve gives 0.2 and 0.3, so the slopes are 0.4 and 0.2.
        brakeSlope1 = IdealRearBraking(kKnee) / kKnee;
        brakeSlope2 = (IdealRearBraking(1.0) - IdealRearBraking(kKnee)) / (1 - kKnee);
    } catch (...) {
        Log(L"... Car::UpdateBrakeCharacteristic failed");
    }
}

double Car::InstalledRearShare(double z) const {
    if (z <= 0) return 0;
    double rear = brakeSlope1 * std::min(z, brakeKnee) + brakeSlope2 * std::max(z - brakeKnee, 0.0);
    return std::clamp(rear / z, 0.0, 1.0);
}

// With the characteristic, an axle that would need more than the adhesion hands what it cannot transmit
// to the other axle, and its own demand rises with it in the installed proportion.
void Car::SetAcceleration(double a, double* ratios) const {
    if (!ratios) return;
    double g = simulation ? simulation->GetGravity() : 9.80665;
    double z = g != 0 ? a / g : 0;
    // The negated test also turns NaN into 0.
    if (!(z > 0)) z = 0;
    int n = std::min(wheels.Count(), kBrakeRatioCount);
    double l1, l2, h;
    AxleDistances(&l1, &l2, &h);
    if (brakeCharacteristic == 1 && GetAxleCount() == 2 && l1 > 0 && l2 > 0) {
        try {
            double mu = GetAdhesion();
            double wheelbase = l1 + l2;
            double share = InstalledRearShare(z);
            // Force over static axle load. With the slopes above, z = 0.8 gives share 0.325, front
            // 1.08 and rear 0.52.
            double front = (1 - share) * z * wheelbase / l2;
            double rear = share * z * wheelbase / l1;
            if (front <= rear) {
                if (mu < rear && front != 0) {
                    double k = rear / front;
                    front += (rear - mu) * l1 / l2;
                    rear = k * front;
                }
            } else if (mu < front && rear != 0) {
                // Taken before rear changes, so the proportion survives. The front may end above
                // mu; GetDeceleration caps it.
                double k = front / rear;
                rear += (front - mu) * l2 / l1;
                front = k * rear;
            }
            for (int i = 0; i < n; ++i) ratios[i] = i < 2 ? front : rear;
        } catch (...) {
            Log(L"... Car::SetAcceleration failed");
        }
        return;
    }
    for (int i = 0; i < n; ++i) ratios[i] = z;
}

double Car::GetDeceleration(const double* ratios) const {
    if (!ratios) return 0;
    double mu = GetAdhesion();
    double sum = 0;
    int n = std::min(wheels.Count(), kBrakeRatioCount);
    // A wheel transmits at most the adhesion, however high its ratio.
    for (int i = 0; i < n; ++i) sum += std::min(ratios[i], mu) * wheels[i]->brakingLoad;
    return massProperties.mass != 0 ? sum / massProperties.mass : 0;
}
