// SimulationClock: what a body reads of the simulation that owns it.
#pragma once

#include "simulation/KeyTime.h"

// The owning simulation implements this; bodies keep a plain pointer to it (the owner outlives them).
// Tests give bodies a small clock of their own.
class SimulationClock {
public:
    // Seconds between two keys.
    virtual double GetIntegrationStep() const = 0;
    // Time of the current key, s.
    virtual double GetTime() const = 0;
    // Index of the key being computed.
    virtual int GetKey() const = 0;
    // Number of keys from time 0 to the maximum time.
    virtual int GetNumKeys() const = 0;
    // Acceleration of gravity, m/s^2 (acting along -z).
    virtual double GetGravity() const = 0;
    // Recomputes the earliest kinematic start after a body's sequence changed.
    virtual void UpdateMinTime() = 0;
    // A body could not store its key: the evaluation ends after the current step. A clock that runs no
    // evaluation has nothing to end.
    virtual void EndRun() {}

    // The key of time t at this clock's step (see TimeToKey).
    int KeyFromTime(double t, double* fraction = nullptr) const {
        return TimeToKey(t, GetIntegrationStep(), fraction);
    }

protected:
    ~SimulationClock() = default;
};
