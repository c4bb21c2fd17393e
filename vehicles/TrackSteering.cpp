// TrackSteering: the rate and angle limits of a car steering after a track.
#include "vehicles/TrackSteering.h"

#include <algorithm>

double LimitTrackSteering(double current, double target, double maxChange, double maxAngle) {
    double r = std::max(maxChange, 0.0), a = std::max(maxAngle, 0.0);
    double steered = current + std::min(std::max(target - current, -r), r);
    return std::min(std::max(steered, -a), a);
}
