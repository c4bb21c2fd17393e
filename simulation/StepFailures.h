// StepFailures: the failures that the step's passes outlive, counted per run and logged once.
#pragma once

#include <array>
#include <atomic>
#include <exception>

class Body;

// The operations of the step that go on past a failure of one body, spring, pair or island: the failing
// part loses its share of the step, the others are computed as usual.
enum class StepOperation {
    Propagation,      // Simulation::PropagateReevaluation: the widening stops for this key
    CollisionPair,    // CollisionPass::Resolve: the pair gets no impulse at this key
    CollisionPass,    // Simulation::DetectCollisions: the rest of the pass is skipped at this key
    Spring,           // Spring::ApplyForce: the spring pulls nothing at this key
    BodyForces,       // Body::ComputeForces (a throw or a force that is not a number): the body's state
                      // is held at this key
    RestingContacts,  // Simulation::SolveRestingContacts, one body's or pair's collection or an island:
                      // the records lost get no constraint force
    ContactIsland,    // IslandSolver::Solve: the island gets no constraint force
    Integration,      // Body::Integrate (a throw or a state that is not a number): the body's state is
                      // held at this key
    MultiBodyRecord,  // a multibody's Body::RecordKey: its key is not recorded
};
inline constexpr int kStepOperationCount = int(StepOperation::MultiBodyRecord) + 1;

// "Class::Operation" of the operation, as the log line names it.
const wchar_t* StepOperationName(StepOperation operation);

// The worker counts while the host reads, so the counts are atomic. A run starts with Clear (each reset
// and each evaluation); the first failure of each operation in a run logs one line naming the operation,
// the body (when one failed) and what was thrown.
class StepFailures {
public:
    void Clear();
    // Counts a failure of the operation; `body` may be null, `what` says what went wrong.
    void Count(StepOperation operation, const Body* body, const char* what);
    // Runs the work; true when it returned, false when it threw, which is counted.
    template <class Work>
    bool Run(StepOperation operation, const Body* body, Work&& work) {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            Count(operation, body, e.what());
        } catch (...) {
            Count(operation, body, "an exception of an unknown type");
        }
        return false;
    }
    int Get(StepOperation operation) const { return counts[int(operation)].load(std::memory_order_relaxed); }
    // Every failure of the run.
    int Total() const;

private:
    std::array<std::atomic<int>, kStepOperationCount> counts{};
};
