// Failures inside the step: a body whose forces throw, forces or an integration that give numbers that
// are not numbers, an island whose contact forces cannot be solved. The step goes on for the other
// bodies, each failure is counted for the run, the first of each operation is logged in one line, and
// the failing body's keys stay numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "simulation/Constraint.h"
#include "simulation/SceneBuilders.h"
#include "simulation/Simulation.h"
#include "support/TestConstants.h"

namespace {

enum class Fault { ThrowInForces, NaNForce, NaNIntegration, FailedIsland };

// A body that fails the way its fault says, from the first step on.
class FaultyBody : public ProbeBody {
public:
    FaultyBody(SimulationClock* owner, Fault f) : ProbeBody(owner), fault(f) {
        throwInForces = fault == Fault::ThrowInForces;
    }
    void ComputeForces() override {
        ProbeBody::ComputeForces();
        if (fault == Fault::NaNForce) force.x = kNaN;
    }
    void Integrate() override {
        ProbeBody::Integrate();
        if (fault == Fault::NaNIntegration) position.z = kNaN;
    }
    // A joint to a world point that is not a number: its island cannot be solved.
    void AddConstraints(Array<Constraint>& pool) override {
        if (fault != Fault::FailedIsland) return;
        Constraint c(kConstraintPointJoint);
        c.bodyA = this;
        c.anchorA = Vector3(0, 0, 0.5);
        c.anchorB = Vector3(kNaN, 0, 50.5);
        pool.Append(c);
    }

    Fault fault;
};

struct FailureCase {
    const char* name;
    Fault fault;
    StepOperation operation;
    bool held;  // the failing body keeps its initial state; else it falls freely
};
std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.name;
}

class StepFailure : public ::testing::TestWithParam<FailureCase> {};

int LinesNaming(const wchar_t* operation) {
    std::wstring wide(operation);
    std::string name(wide.begin(), wide.end());
    auto lines = KeptLogLines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(name) != line.npos; }));
}

TEST_P(StepFailure, TheStepGoesOnTheFailureIsCountedAndLoggedOnceAndTheKeysStayNumbers) {
    const FailureCase& c = GetParam();
    ClearLog();
    Simulation s;
    s.SetMaxTime(0.5);
    const Vector3 start(0, 0, 50), otherStart(10, 0, 50);
    FaultyBody* faulty = AddProbe<FaultyBody>(s, {start}, c.fault);
    ProbeBody* other = AddProbe(s, {otherStart});
    s.EvalSynchronous(nullptr, 0, nullptr, -1);

    const int steps = s.GetNumKeys() - 1;
    ASSERT_EQ(steps, 100);
    EXPECT_EQ(s.GetStepFailures().Get(c.operation), steps) << "one failure per step";
    EXPECT_EQ(s.GetStepFailures().Total(), steps) << "no other operation failed";
    EXPECT_EQ(LinesNaming(StepOperationName(c.operation)), 1) << "logged the first time only";
    EXPECT_EQ(other->integrations, steps);
    for (int n = 1; n <= steps; ++n) {
        double fall = kGravity * kStep * kStep * n * (n + 1) / 2;
        BodyKey k = other->GetState(n * kStep);
        ASSERT_NEAR(k.position.z, otherStart.z - fall, 1e-9) << "the other body falls freely, key " << n;
        BodyKey failing = faulty->GetState(n * kStep);
        ASSERT_TRUE(failing.IsFinite()) << "key " << n;
        if (c.held) {
            ASSERT_EQ(failing.position, start) << "held, key " << n;
            ASSERT_EQ(failing.linearVelocity, Vector3()) << "held, key " << n;
        } else {
            ASSERT_NEAR(failing.position.z, start.z - fall, 1e-9) << "no constraint force, key " << n;
        }
    }

    // A new run counts afresh and logs its first failure again.
    s.EvalSynchronous(nullptr, 0, nullptr, -1);
    EXPECT_EQ(s.GetStepFailures().Get(c.operation), steps);
    EXPECT_EQ(LinesNaming(StepOperationName(c.operation)), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Injected, StepFailure,
    ::testing::Values(FailureCase{"forces_throw", Fault::ThrowInForces, StepOperation::BodyForces, true},
                      FailureCase{"force_not_a_number", Fault::NaNForce, StepOperation::BodyForces, true},
                      FailureCase{"integration_not_a_number", Fault::NaNIntegration,
                                  StepOperation::Integration, true},
                      FailureCase{"island_unsolvable", Fault::FailedIsland, StepOperation::ContactIsland,
                                  false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(StepFailureNames, NameTheClassAndTheOperation) {
    for (int i = 0; i < kStepOperationCount; ++i) {
        std::wstring name = StepOperationName(StepOperation(i));
        EXPECT_NE(name.find(L"::"), name.npos) << i;
    }
}

}  // namespace
