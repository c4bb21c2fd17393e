// MultiBodyScenes: small multibodies for the multibody tests: a simulation to hold them and a jointed
// figure of a torso with head, arm and leg.
#pragma once

#include "geometry/Quaternion.h"
#include "geometry/RefPtr.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"
#include "vehicles/MultiBody.h"

// A simulation of the given step and length that evaluates every body at every step.
inline RefPtr<Simulation> NewSimulation(double step, double maxTime, bool incremental = false) {
    RefPtr<Simulation> s(new Simulation());
    s->SetIncremental(incremental);
    s->SetIntegrationStep(step);
    s->SetMaxTime(maxTime);
    return s;
}

// A standing figure 1.5 m above the ground: torso (root), head on a point joint, upper arm on a
// two-axis shoulder, forearm on a one-axis elbow, thigh on a two-axis hip. Entry and joint indices in
// that order.
inline MultiBody* AddFigure(Simulation& s) {
    MultiBody* m = s.AddMultiBody();
    m->AddBody(L"torso", 30, {0.15, 0.1, 0.3}, 2.5, {0, 0, 1.5}, {0, 0, 0}, true, 2, {0.1, 0.1, 0.2});
    m->AddBody(L"head", 5, {0.1, 0.09, 0.12}, 2, {0, 0, 1.95}, {0, 0, 0}, false, 0, {});
    m->AddBody(L"upperarm", 3, {0.05, 0.05, 0.15}, 2, {0, 0.22, 1.65}, {0, 0, 0}, false, 1, {0, 0, 0.1});
    m->AddBody(L"forearm", 2, {0.04, 0.04, 0.13}, 2, {0, 0.22, 1.36}, {0, 0, 0}, false, 0, {});
    m->AddBody(L"thigh", 8, {0.08, 0.08, 0.22}, 2, {0, 0.08, 0.98}, {0, 0, 0}, true, 3, {0, 0, 0});
    m->AddJoint(L"neck", kConstraintPointJoint, 0, 1, {0, 0, 1.81}, true);
    JointEntry* shoulder = m->AddJoint(L"shoulder", kConstraintTwoAxisJoint, 0, 2, {0, 0.2, 1.8}, true);
    shoulder->constraint.SetTwoAxes({0, 1, 0}, {1, 0, 0});
    JointEntry* elbow = m->AddJoint(L"elbow", kConstraintOneAxisJoint, 2, 3, {0, 0.22, 1.5}, true);
    elbow->constraint.SetOneAxis({0, 1, 0});
    JointEntry* hip = m->AddJoint(L"hip", kConstraintTwoAxisJoint, 0, 4, {0, 0.08, 1.2}, true);
    hip->constraint.SetTwoAxes({0, 1, 0}, {1, 0, 0});
    return m;
}
