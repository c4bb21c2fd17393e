// CarTypes: the default geometry, mass and hitch of each car type, and the suspension rates per type.
#pragma once

#include <cstdint>

#include "geometry/Vector3.h"

// The defaults of one car type. Lengths in m, mass in kg, angles in rad; the car frame has x forward.
struct CarTypeDefaults {
    double mass;
    double overhang;         // axle 1 to the front of the car box
    Vector3 size;            // length, width, total height of the car box
    double axle1;            // x of axle 1 from the reference point
    double spacing12;        // axle 1 to axle 2
    double spacingLater;     // between any two later axles
    double track;            // track width of new axles
    double tyreRadius;       // tyres of axle 1
    double tyreWidth;
    double cogHeight;        // centre of mass above the ground
    double height;           // underside of the model above the ground
    double hitch[3];         // h0 hitch x, h1 coupling distance behind the leader, h2 hitch height
    double hitchLimits[4];   // lower and upper limit of the first and of the second joint angle
    bool collidesWithLeader;
};

// Number of car types with their own row; every other type number behaves like type 0.
constexpr int32_t kCarTypeCount = 7;

// The row of the type; type 0's for any number outside 0 .. 6.
const CarTypeDefaults& CarTypeRow(int32_t carType);

// Stiffness and damping of a wheel per kg of the own mass it carries (N/m/kg and N s/m/kg).
struct SuspensionRates {
    double stiffness;
    double damping;
};

// Suspension type 0 keeps the wheels' own values and has no rates.
constexpr int32_t kSuspensionKeepWheels = 0;

// Rates of suspension types 1 and 3; type 2 and every other number get the type-2 rates.
SuspensionRates SuspensionRatesOf(int32_t suspensionType);
