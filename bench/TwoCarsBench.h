// TwoCarsBench: the two type-0 cars of the driving benchmarks, 5 s at a 1 ms step: car A from the origin
// along +x at 15 m/s with its front axle steered 0.05 rad, car B from (0, 20) along -x at 10 m/s braking
// its wheels at half ratio. No collision between them.
#pragma once

#include "simulation/Simulation.h"
#include "vehicles/Car.h"

constexpr double kTwoCarsStep = 0.001;     // s
constexpr double kTwoCarsDuration = 5.0;   // s

struct TwoCars {
    Car* a;
    Car* b;
};

inline TwoCars AddTwoCars(Simulation& s) {
    s.SetIntegrationStep(kTwoCarsStep);
    s.SetMaxTime(kTwoCarsDuration);
    Car* a = s.AddCar();
    a->SetInitialPosition({0, 0, a->GetCOGheight()});
    a->SetInitialLinearVelocity({15, 0, 0});
    a->SetSeqAxleAngle(0, 0, 0.05);
    Car* b = s.AddCar();
    b->SetInitialPosition({0, 20, b->GetCOGheight()});
    b->SetInitialLinearVelocity({-10, 0, 0});
    for (int wheel = 0; wheel < 4; ++wheel) b->SetSeqWheelRatio(0, wheel, 0.5);
    return {a, b};
}
