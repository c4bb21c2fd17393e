// EEScontact: the plane angles through which the host reads and sets a contact plane.
#include "simulation/EEScontact.h"

#include <cmath>

#include "geometry/VectorMath.h"

PlaneAngles EEScontact::GetPlaneAngle() const {
    Vector3 n = Vector3::Normalized(planeNormal);
    // A vertical normal (0, 0, 1) gives atan2(0, 0) = 0, hence heading pi/2 and elevation pi/2.
    return {std::atan2(n.y, n.x) + kPi / 2, std::atan2(n.z, std::sqrt(n.x * n.x + n.y * n.y))};
}

void EEScontact::SetPlaneAngle(double heading, double elevation, double snapAngle) {
    // Snapping precedes the quarter turn, so steps count from the -y normal.
    if (snapAngle > 0) {
        heading = SnapToStep(heading, snapAngle);
        elevation = SnapToStep(elevation, snapAngle);
    }
    // Undoes the quarter turn GetPlaneAngle adds: heading 0, elevation 0 gives azimuth -pi/2 and
    // normal (0, -1, 0).
    double azimuth = heading - kPi / 2;
    planeNormal = Vector3::Normalized(Vector3(std::cos(azimuth) * std::cos(elevation),
                                              std::sin(azimuth) * std::cos(elevation), std::sin(elevation)));
}
