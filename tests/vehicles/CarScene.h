// CarScene: a simulation with cars on the flat ground plane, evaluated through the real step.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/RefPtr.h"
#include "simulation/Simulation.h"
#include "support/TestConstants.h"
#include "vehicles/Car.h"

// A new car stands with its centre of mass at its centre-of-gravity height above the plane z = 0: every
// wheel then carries its static load at zero travel.
class CarScene {
public:
    explicit CarScene(double step = 0.001, double maxTime = 5.0) : simulation(new Simulation) {
        simulation->SetIntegrationStep(step);
        simulation->SetMaxTime(maxTime);
    }

    Car& AddCar(const Vector3& plan = {0, 0, 0}) {
        Car* car = simulation->AddCar();
        car->SetInitialPosition({plan.x, plan.y, car->GetCOGheight() + plan.z});
        return *car;
    }

    void Evaluate(double from = 0) { simulation->EvalSynchronous(nullptr, from, nullptr, -1); }

    // Resets the scene and computes one key.
    void StepOnce() {
        simulation->Reset(0);
        simulation->Step();
    }

    // The recorded times of every key from 0 to the current time.
    std::vector<double> KeyTimes() const {
        std::vector<double> times;
        for (int k = 0; k <= simulation->GetKey(); ++k) times.push_back(simulation->TimeFromKey(k));
        return times;
    }

    RefPtr<Simulation> simulation;
};

// Plan distance between the car's positions at two times.
inline double PlanDistance(const Car& car, double t0, double t1) {
    Vector3 a = car.GetState(t0).position, b = car.GetState(t1).position;
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The heading of the car at t (rotation about z), rad.
inline double Heading(const Car& car, double t) {
    return Quaternion::ToEuler(car.GetState(t).orientation).z;
}

// Brake ratio on every wheel.
inline void BrakeAll(Car& car, double ratio) {
    for (int axle = 1; axle <= car.GetAxleCount(); ++axle) {
        car.SetAxleBrakeRatio(axle, ratio, true);
        car.SetAxleBrakeRatio(axle, ratio, false);
    }
}
