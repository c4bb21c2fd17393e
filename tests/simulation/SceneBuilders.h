// SceneBuilders: instrumented bodies and small scenes for the simulation and evaluation tests.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "geometry/ArrayStorage.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Body.h"
#include "simulation/Simulation.h"

// A body that counts its live instances and the step's calls on it, can be told to throw in its force
// computation or to sleep there, can be refused the memory for a key, reports a chosen type and kinematic
// start, and exposes its recorded keys.
class ProbeBody : public Body {
public:
    explicit ProbeBody(SimulationClock* owner) : Body(owner) { ++live; }
    ~ProbeBody() override { --live; }

    int GetType() const override { return type; }
    void ComputeForces() override {
        ++forceCalls;
        if (throwInForces) throw std::runtime_error("forces");
        if (sleepMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(sleepMicroseconds));
        Body::ComputeForces();
    }
    void Integrate() override {
        ++integrations;
        Body::Integrate();
    }
    void RecordKey() override {
        ++records;
        bool fail = GetSimulation() && GetSimulation()->GetKey() == failRecordAtKey;
        if (fail) ArrayStorage::FailNextAllocations(1);
        Body::RecordKey();
        if (fail) ArrayStorage::FailNextAllocations(0);
    }
    double GetKinStartTime() const override { return kinematicStart; }
    void ResetToTime(double t) override {
        ++resets;
        lastResetTime = t;
        Body::ResetToTime(t);
    }

    using Body::keys;

    static inline std::atomic<int> live{0};
    int type = 0;
    int forceCalls = 0, integrations = 0, records = 0, resets = 0;
    double lastResetTime = -1;
    double kinematicStart = 0;
    bool throwInForces = false;
    int sleepMicroseconds = 0;
    int failRecordAtKey = -1;  // the allocations of this key's recording fail
};

// A probe with a collision mesh: a box of the given size.
class MeshProbeBody : public ProbeBody {
public:
    MeshProbeBody(SimulationClock* owner, const Vector3& size) : ProbeBody(owner) {
        SetSurface(CreateBoxSurface(size.x, size.y, size.z, 1, 1, 1, false, nullptr), kDefaultTolerance,
                   kDefaultLeafSize, nullptr);
    }
};

struct InitialState {
    InitialState(const Vector3& p = {}, const Vector3& v = {}, const Vector3& w = {})
        : position(p), velocity(v), angularVelocity(w) {}
    Vector3 position;
    Vector3 velocity;
    Vector3 angularVelocity;  // in the frame of the initial orientation
};

// Mass 1000 kg, the inertia of a 4 x 2 x 1.5 m box, and the initial state.
template <class BodyKind = ProbeBody, class... Extra>
BodyKind* AddProbe(Simulation& simulation, const InitialState& initial, Extra&&... extra) {
    RefPtr<BodyKind> body(new BodyKind(&simulation, extra...));
    body->massProperties.SetBox(1000, {4, 2, 1.5});
    body->SetInitialPosition(initial.position);
    body->SetInitialLinearVelocity(initial.velocity);
    body->SetInitialAngularVelocity(initial.angularVelocity);
    body->UpdateDerivedState();
    if (!simulation.AddBody(body.Get())) throw std::runtime_error("AddBody");
    return body.Get();
}

// The doubles of a key in a fixed order.
inline std::array<double, 15> KeyFields(const BodyKey& k) {
    return {k.time,
            k.distance,
            k.position.x,
            k.position.y,
            k.position.z,
            k.orientation.x,
            k.orientation.y,
            k.orientation.z,
            k.orientation.w,
            k.linearVelocity.x,
            k.linearVelocity.y,
            k.linearVelocity.z,
            k.angularVelocity.x,
            k.angularVelocity.y,
            k.angularVelocity.z};
}

// Every field of the two keys has the same bit pattern.
inline bool SameBits(const BodyKey& a, const BodyKey& b) {
    std::array<double, 15> x = KeyFields(a), y = KeyFields(b);
    for (size_t i = 0; i < x.size(); ++i)
        if (std::bit_cast<uint64_t>(x[i]) != std::bit_cast<uint64_t>(y[i])) return false;
    return a.flag == b.flag;
}
