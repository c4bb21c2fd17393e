// Steps per second of a 15-part, 14-joint figure falling from a standing pose onto the ground and
// coming to lie there, evaluated in full (not incrementally) for 2 s at a 1 ms step.
#include <benchmark/benchmark.h>

#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"

namespace {

struct PartShape {
    const wchar_t* name;
    double mass;
    Vector3 semiAxes;
    Vector3 centre;
};

// parent and child are positions in kParts, which BuildFigure adds in table order: {3, 5} joins
// upperarm_l to forearm_l. Inserting or reordering parts means renumbering the joints.
struct JointPlace {
    int parent, child;
    uint32_t type;
    Vector3 anchor;
};

// A figure 1.8 m tall standing 0.3 m above the ground, tipped forward so that it falls over.
const PartShape kParts[] = {
    {L"pelvis", 12, {0.16, 0.11, 0.1}, {0, 0, 1.25}},      {L"torso", 28, {0.17, 0.11, 0.25}, {0, 0, 1.6}},
    {L"head", 5, {0.09, 0.08, 0.11}, {0, 0, 2.0}},         {L"upperarm_l", 2.5, {0.05, 0.05, 0.14}, {0, 0.24, 1.66}},
    {L"upperarm_r", 2.5, {0.05, 0.05, 0.14}, {0, -0.24, 1.66}}, {L"forearm_l", 1.5, {0.04, 0.04, 0.12}, {0, 0.24, 1.39}},
    {L"forearm_r", 1.5, {0.04, 0.04, 0.12}, {0, -0.24, 1.39}}, {L"hand_l", 0.5, {0.03, 0.02, 0.07}, {0, 0.24, 1.2}},
    {L"hand_r", 0.5, {0.03, 0.02, 0.07}, {0, -0.24, 1.2}},  {L"thigh_l", 8, {0.08, 0.08, 0.21}, {0, 0.09, 0.94}},
    {L"thigh_r", 8, {0.08, 0.08, 0.21}, {0, -0.09, 0.94}},  {L"shin_l", 3.5, {0.06, 0.06, 0.2}, {0, 0.09, 0.53}},
    {L"shin_r", 3.5, {0.06, 0.06, 0.2}, {0, -0.09, 0.53}},  {L"foot_l", 1, {0.12, 0.05, 0.04}, {0.06, 0.09, 0.29}},
    {L"foot_r", 1, {0.12, 0.05, 0.04}, {0.06, -0.09, 0.29}},
};

// Anchors share the coordinates of the part centres. The left elbow's height of 1.52, for example,
// is the lower end of the upper arm, 1.66 - 0.14.
const JointPlace kJoints[] = {
    {0, 1, kConstraintTwoAxisJoint, {0, 0, 1.35}},    {1, 2, kConstraintPointJoint, {0, 0, 1.88}},
    {1, 3, kConstraintTwoAxisJoint, {0, 0.22, 1.8}},  {1, 4, kConstraintTwoAxisJoint, {0, -0.22, 1.8}},
    {3, 5, kConstraintOneAxisJoint, {0, 0.24, 1.52}}, {4, 6, kConstraintOneAxisJoint, {0, -0.24, 1.52}},
    {5, 7, kConstraintPointJoint, {0, 0.24, 1.27}},   {6, 8, kConstraintPointJoint, {0, -0.24, 1.27}},
    {0, 9, kConstraintTwoAxisJoint, {0, 0.09, 1.15}}, {0, 10, kConstraintTwoAxisJoint, {0, -0.09, 1.15}},
    {9, 11, kConstraintOneAxisJoint, {0, 0.09, 0.73}}, {10, 12, kConstraintOneAxisJoint, {0, -0.09, 0.73}},
    {11, 13, kConstraintPointJoint, {0, 0.09, 0.33}}, {12, 14, kConstraintPointJoint, {0, -0.09, 0.33}},
};

// Parts go in before the joints that refer to them by index. Both get the same 0.3 lift; changing
// one alone would pull the anchors away from the limbs.
void BuildFigure(Simulation& s) {
    s.SetIncremental(false);
    s.SetIntegrationStep(0.001);
    s.SetMaxTime(2.0);
    MultiBody* m = s.AddMultiBody();
    for (const PartShape& p : kParts)
        m->AddBody(p.name, p.mass, p.semiAxes, 2, p.centre + Vector3(0, 0, 0.3), {}, false, 0, {});
    for (const JointPlace& j : kJoints) {
        JointEntry* joint = m->AddJoint(L"joint", j.type, j.parent, j.child, j.anchor + Vector3(0, 0, 0.3), true);
        // Point joints match neither branch and keep the axes and limits that AddJoint left them
        // with.
        if (j.type == kConstraintTwoAxisJoint) {
            joint->constraint.SetTwoAxes({0, 1, 0}, {1, 0, 0});
            joint->constraint.SetBothLimits(-1.5, 1.5);
        } else if (j.type == kConstraintOneAxisJoint) {
            // The hinge axis is y, the figure's left-right direction, so elbows and knees bend in
            // the x-z plane. The range from -2.5 to 0 lets them bend one way from the straight
            // pose.
            joint->constraint.SetOneAxis({0, 1, 0});
            // 1.7e308 is close to the largest double, so the second pair of bounds is in effect no
            // limit.
            joint->constraint.SetLimits(-2.5, 0, -1.7e308, 1.7e308);
        }
    }
    m->SetInitialRotation({0, 0.15, 0});
    s.Reset(0);
}

// One iteration is one step, and a fall takes 2.0 / 0.001 = 2000 of them. A run with fewer
// iterations averages the early part of the fall alone, not the lying phase.
void FigureFallingOntoTheGround(benchmark::State& state) {
    Simulation s;
    BuildFigure(s);
    for (auto _ : state) {
        // Time built up from steps of 0.001 can end a rounding error short of 2.0; the margin of
        // 1e-9 keeps that from adding a step past the end.
        if (s.GetTime() >= s.GetMaxTime() - 1e-9) {
            // The restart is kept out of the timing, so the result covers the steps alone.
            state.PauseTiming();
            s.Reset(0);
            state.ResumeTiming();
        }
        s.Step();
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FigureFallingOntoTheGround)->Unit(benchmark::kMicrosecond);

}  // namespace
