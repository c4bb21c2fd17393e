// SteppedScene: bodies stepped by the simulation's own step, for tests of what bodies and springs do
// over many keys. The step order is the simulation's, never a copy of it.
#pragma once

#include <stdexcept>

#include "simulation/Body.h"
#include "simulation/Simulation.h"
#include "support/TestConstants.h"

struct SteppedScene {
    explicit SteppedScene(double step = kStep, double maxTime = 1.0) {
        sim.SetIntegrationStep(step);
        sim.SetMaxTime(maxTime);
    }

    // A body owned by the simulation; it takes part from the next Reset on.
    Body& Add() { return *sim.AddBody(); }
    // Key 0 from the bodies' initial states, as an evaluation starts.
    void Reset() { sim.Reset(0); }
    // One key (or `count` keys) of the real step; a test that steps past the last key is wrong.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (sim.GetKey() + 1 >= sim.GetNumKeys()) throw std::out_of_range("stepped past the last key");
            sim.Step();
        }
    }

    double step() const { return sim.GetIntegrationStep(); }
    int numKeys() const { return sim.GetNumKeys(); }

    Simulation sim;
};
