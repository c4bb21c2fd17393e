// CarTypes: the table of car types and the suspension rates.
#include "vehicles/CarTypes.h"

#include <numbers>

namespace {

// Finite, yet so large that no joint angle reaches it, so a limit set to it never binds.
constexpr double kOpen = 1.7e308;
constexpr double kPi = std::numbers::pi;

// The row's position is the type number, and values fill the struct in declaration order. Types 2
// and 4 give their limits in opposite order because the first hitch axis is transverse for type 2
// but vertical for type 4.
constexpr CarTypeDefaults kRows[kCarTypeCount] = {
    {1323.95, 0.83, {4.1, 1.71, 1.4}, 1.12, 2.54, 1.31, 1.47, 0.31, 0.17, 0.54, 0.26, {0, 0, 0},
     {-kOpen, kOpen, -kOpen, kOpen}, true},
    {4619.88, 1.14, {6.24, 2.5, 2.3}, 1.46, 2.93, 1.31, 2.1, 0.375, 0.22, 0.678, 0.44, {0, 0, 0},
     {-kOpen, kOpen, -kOpen, kOpen}, true},
    {2708.62, 3.63, {7.96, 2.5, 3.77}, 0.97, 1.31, 1.31, 2.1, 0.375, 0.22, 0.678, 0.44, {4.0, -1.0, 0.8},
     {-kPi / 4, kPi / 4, -3 * kPi / 4, 3 * kPi / 4}, false},
    {1270, 2.0, {5.0, 1.72, 1.35}, 0.5, 1.0, 1.0, 1.48, 0.375, 0.22, 0.54, 0.44, {4.0, 0, 0.5},
     {-kOpen, kOpen, -kOpen, kOpen}, true},
    {1270, 1.0, {5.0, 2.5, 1.75}, 1.5, 3.0, 1.31, 2.1, 0.375, 0.22, 0.678, 0.44, {2.5, 0, 0.8},
     {-3 * kPi / 4, 3 * kPi / 4, -kPi / 4, kPi / 4}, true},
    {6668.9, 2.23, {7.68, 2.5, 3.21}, 1.76, 2.93, 1.31, 2.1, 0.375, 0.22, 0.678, 0.44, {0, 0, 0},
     {-kOpen, kOpen, -kOpen, kOpen}, true},
    {209.63, 0.31, {2.17, 0.8, 1.18}, 0.84, 1.42, 1.31, 0.01, 0.35, 0.1, 0.381, 0.2, {0, 0, 0},
     {-kOpen, kOpen, -kOpen, kOpen}, true},
};

}  // namespace

const CarTypeDefaults& CarTypeRow(int32_t carType) {
    return carType >= 0 && carType < kCarTypeCount ? kRows[carType] : kRows[0];
}

// Under its static load a spring deflects by g / stiffness, whatever the mass: at g = 9.81, 0.1 m
// for type 1, 0.15 m for type 2 and 0.2 m for type 3.
SuspensionRates SuspensionRatesOf(int32_t suspensionType) {
    switch (suspensionType) {
    case 1:
        return {98.1, 9.81};
    case 3:
        return {49.05, 4.905};
    default:
        // Type 0 lands here too, so a caller that keeps the wheels' own values must test for it
        // first.
        return {65.4, 7.3575};
    }
}
