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

// The car steers and brakes by its control sequence every step: a test sets what it wants in item 0,
// which lasts the whole run. Its ramps are cut to nothing, so that the values act from the first step.
inline CarSeqItem& FirstItem(Car& car) {
    CarSeqItem& item = *car.GetSeqItem(0);
    item.steeringTime = 0;
    item.brakeLag = 0;
    return item;
}

// Brake ratio on every wheel.
inline void BrakeAll(Car& car, double ratio) {
    for (double& r : FirstItem(car).wheelRatios) r = ratio;
}

// The wheels' brake mode (1 the ratios brake, 0 they drive) and backward byte.
inline void SetWheelModes(Car& car, uint8_t brake, uint8_t backward = 0) {
    FirstItem(car).brakeMode = brake;
    FirstItem(car).backward = backward;
}

// Steers the front axle by the Ackermann rule.
inline void SteerFront(Car& car, double angle) {
    FirstItem(car).axleAngles[0] = angle;
}
