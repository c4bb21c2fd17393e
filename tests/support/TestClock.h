// TestClock: a stand-in for the owning simulation's clock, for tests of a body at one key. Tests that
// step bodies use the simulation's own step (SteppedScene).
#pragma once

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

    double step = kStep;
    double time = 0;
    int key = 0;
    int numKeys = 1201;
    double gravity = kGravity;
    int minTimeUpdates = 0;
    int endedRuns = 0;
};
