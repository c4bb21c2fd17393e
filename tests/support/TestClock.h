// TestClock: a stand-in for the owning simulation's clock, and the step order the simulation runs.
#pragma once

#include "simulation/Body.h"
#include "simulation/SimulationClock.h"
#include "support/TestConstants.h"

class TestClock final : public SimulationClock {
public:
    double GetIntegrationStep() const override { return step; }
    double GetTime() const override { return time; }
    int GetKey() const override { return key; }
    int GetNumKeys() const override { return numKeys; }
    double GetGravity() const override { return gravity; }
    void UpdateMinTime() override { ++minTimeUpdates; }
    void EndRun() override { ++endedRuns; }

    // One key for the given bodies in the simulation's pass order: advance the key, each body's own
    // forces plus gravity, then integrate and record each body.
    template <class... Bodies>
    void Step(Bodies&... bodies) {
        ++key;
        time = key * step;
        (AddForces(bodies), ...);
        (Advance(bodies), ...);
    }

    double step = kStep;
    double time = 0;
    int key = 0;
    int numKeys = 1201;
    double gravity = kGravity;
    int minTimeUpdates = 0;
    int endedRuns = 0;

private:
    void AddForces(Body& body) {
        body.ComputeForces();
        body.force += Vector3(0, 0, -gravity * body.massProperties.mass);
    }
    static void Advance(Body& body) {
        body.Integrate();
        body.RecordKey();
    }
};
