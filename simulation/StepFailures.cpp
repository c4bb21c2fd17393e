// StepFailures: the counts and the first log line of each failing operation.
#include "simulation/StepFailures.h"

#include "geometry/Log.h"
#include "simulation/Body.h"

const wchar_t* StepOperationName(StepOperation operation) {
    switch (operation) {
        case StepOperation::Propagation: return L"Simulation::PropagateReevaluation";
        case StepOperation::CollisionPair: return L"CollisionPass::Resolve";
        case StepOperation::CollisionPass: return L"Simulation::DetectCollisions";
        case StepOperation::Spring: return L"Spring::ApplyForce";
        case StepOperation::BodyForces: return L"Body::ComputeForces";
        case StepOperation::RestingContacts: return L"Simulation::SolveRestingContacts";
        case StepOperation::ContactIsland: return L"IslandSolver::Solve";
        case StepOperation::Integration: return L"Body::Integrate";
        case StepOperation::MultiBodyRecord: return L"Body::RecordKey";
    }
    return L"Simulation::Step";
}

void StepFailures::Clear() {
    for (std::atomic<int>& count : counts) count.store(0, std::memory_order_relaxed);
}

void StepFailures::Count(StepOperation operation, const Body* body, const char* what) {
    if (counts[int(operation)].fetch_add(1, std::memory_order_relaxed) != 0) return;
    if (!what) what = "no reason given";
    if (body) {
        Log(L"... %ls failed for body %d: %s; counted, the step goes on", StepOperationName(operation),
            int(body->id), what);
    } else {
        Log(L"... %ls failed: %s; counted, the step goes on", StepOperationName(operation), what);
    }
}

int StepFailures::Total() const {
    int total = 0;
    for (const std::atomic<int>& count : counts) total += count.load(std::memory_order_relaxed);
    return total;
}
