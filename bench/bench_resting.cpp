// Resting contacts: the step of whole scenes (cubes resting on the ground, a stack, a pile of 30 boxes
// settling and at rest, bodies in free flight), and the solve of one contact island of hand-made contacts
// (a stack, and a pile of bricks) by its size.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/SurfaceGenerators.h"
#include "simulation/IslandSolver.h"
#include "simulation/Simulation.h"
#include "support/TestClock.h"
#include "support/TestConstants.h"

namespace {

// Three layers of ten 1 x 1 x 0.5 m boxes, each layer laid like bricks over the one below and released
// 1 cm above it, so that the boxes fall onto each other and the ground and settle.
void BuildPile(Simulation& s) {
    s.SetMaxTime(2.0);
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 10; ++i) {
            RefPtr<Body> body(new Body(&s));
            body->SetSurface(CreateBoxSurface(1, 1, 0.5, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
            body->massProperties.SetBox(100, {1, 1, 0.5});
            double shift = layer % 2 ? 0.5 : 0;
            body->SetInitialPosition({(i % 5) * 1.0 + shift, (i / 5) * 1.0, 0.26 + layer * 0.51});
            s.AddBody(body.Get());
        }
    }
    s.Reset(0);
}

Body* AddBox(Simulation& s, const Vector3& size, double mass, const Vector3& position,
             const Vector3& velocity = {}) {
    RefPtr<Body> body(new Body(&s));
    body->SetSurface(CreateBoxSurface(size.x, size.y, size.z, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
    body->massProperties.SetBox(mass, size);
    body->SetInitialPosition(position);
    body->SetInitialLinearVelocity(velocity);
    s.AddBody(body.Get());
    return body.Get();
}

// n cubes of 1 m standing on the ground 2 m apart, in rows of ten.
void BuildRestingCubes(Simulation& s, int n) {
    s.SetMaxTime(2.0);
    for (int i = 0; i < n; ++i) AddBox(s, {1, 1, 1}, 100, {(i % 10) * 2.0, (i / 10) * 2.0, 0.5});
    s.Reset(0);
}

// Five cubes of 1 m stacked on the ground.
void BuildStack(Simulation& s) {
    s.SetMaxTime(2.0);
    for (int i = 0; i < 5; ++i) AddBox(s, {1, 1, 1}, 100, {0, 0, 0.5 + i});
    s.Reset(0);
}

// n boxes of 0.5 m in free flight high above the ground on a grid 3 m apart, every second one handing
// its contacts to the impulses: both contact passes meet every pair and find nothing.
void BuildFreeBodies(Simulation& s, int n) {
    s.SetMaxTime(1.0);
    for (int i = 0; i < n; ++i) {
        Vector3 position((i % 10) * 3.0, (i / 10 % 10) * 3.0, 200 + (i / 100) * 3.0);
        Body* body = AddBox(s, {0.5, 0.5, 0.5}, 10, position, {1, 0, 0});
        if (i % 2) body->flags &= ~kBodyAutoEES;
    }
    s.Reset(0);
}

// One step of a scene, its first seconds over and over.
void StepScene(benchmark::State& state, Simulation& s) {
    for (auto _ : state) {
        if (s.GetTime() >= s.GetMaxTime()) {
            state.PauseTiming();
            s.Reset(0);
            state.ResumeTiming();
        }
        s.Step();
    }
    state.counters["islands"] = s.GetRestingContacts().islandCount;
    state.counters["failed islands"] = s.GetFailedIslandCount();
    const IslandSolver& solver = s.GetRestingContacts().solver;
    if (solver.GetSolvedCount() > 0)
        state.counters["warm-started share"] = double(solver.GetWarmStartCount()) / solver.GetSolvedCount();
}

void BM_RestingCubesStep(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    BuildRestingCubes(*s, int(state.range(0)));
    StepScene(state, *s);
}
BENCHMARK(BM_RestingCubesStep)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_StackStep(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    BuildStack(*s);
    StepScene(state, *s);
}
BENCHMARK(BM_StackStep)->Unit(benchmark::kMicrosecond);

void BM_FreeBodiesStep(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    BuildFreeBodies(*s, int(state.range(0)));
    StepScene(state, *s);
}
BENCHMARK(BM_FreeBodiesStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The first 2 s of the pile's settling over and over.
void BM_PileSettlingStep(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    BuildPile(*s);
    StepScene(state, *s);
    state.counters["rows (last island)"] = s->GetRestingContacts().solver.GetLastRowCount();
}
BENCHMARK(BM_PileSettlingStep)->Unit(benchmark::kMicrosecond);

// The pile from 1 s on, when it has landed and rests (but for the two boxes of its top layer that are
// balanced on an edge and tip over it), up to 3 s, over and over.
void BM_PileRestingStep(benchmark::State& state) {
    RefPtr<Simulation> s(new Simulation());
    BuildPile(*s);
    s->SetMaxTime(3.0);
    auto settle = [&] {
        s->Reset(0);
        while (s->GetTime() < 1.0) s->Step();
    };
    settle();
    for (auto _ : state) {
        if (s->GetTime() >= s->GetMaxTime()) {
            state.PauseTiming();
            settle();
            state.ResumeTiming();
        }
        s->Step();
    }
    const IslandSolver& solver = s->GetRestingContacts().solver;
    state.counters["failed islands"] = s->GetFailedIslandCount();
    if (solver.GetSolvedCount() > 0)
        state.counters["warm-started share"] = double(solver.GetWarmStartCount()) / solver.GetSolvedCount();
}
BENCHMARK(BM_PileRestingStep)->Unit(benchmark::kMicrosecond);

// A hand-made island: its boxes at rest under gravity and contacts at the corners of what each box
// stands on.
struct Island {
    explicit Island(int boxCount) { bodies.reserve(boxCount); }

    Body* AddBox(const Vector3& centre) {
        RefPtr<Body> body(new Body(nullptr));
        body->massProperties.SetBox(100, {1, 1, 0.5});
        body->position = centre;
        body->UpdateDerivedState();
        body->force = Vector3(0, 0, -100 * kGravity);
        owned.push_back(body);
        bodies.push_back(body.Get());
        return body.Get();
    }
    // Contacts at the corners of the part of `top`'s bottom that lies over [x0, x1].
    void Contacts(Body* top, Body* below, double x0, double x1) {
        for (double x : {x0, x1})
            for (double y : {-0.5, 0.5}) {
                Constraint c(kConstraintContact, 0.5);
                c.bodyA = top;
                c.bodyB = below;
                c.point = top->position + Vector3(x, y, -0.25);
                c.normal = Vector3(0, 0, 1);
                records.push_back(c);
            }
    }
    IslandOutcome Solve(IslandSolver& solver, const SimulationClock& clock) {
        pointers.clear();
        for (Constraint& c : records) pointers.push_back(&c);
        return solver.Solve(bodies.data(), int(bodies.size()), pointers.data(), int(pointers.size()), clock);
    }

    std::vector<RefPtr<Body>> owned;
    std::vector<Body*> bodies;
    std::vector<Constraint> records;
    std::vector<Constraint*> pointers;
};

void SolveIsland(benchmark::State& state, Island& island) {
    TestClock clock;  // key 0 of a one-key run
    clock.numKeys = 1;
    IslandSolver solver;
    for (auto _ : state) {
        if (island.Solve(solver, clock) != IslandOutcome::Solved) state.SkipWithError("the island failed");
    }
    state.counters["bodies"] = double(island.bodies.size());
    state.counters["rows"] = solver.GetLastRowCount();
}

// n boxes stacked on the ground: 12 n rows.
void BM_IslandSolveStack(benchmark::State& state) {
    int n = int(state.range(0));
    Island island(n);
    Body* below = nullptr;
    for (int i = 0; i < n; ++i) {
        Body* box = island.AddBox({0, 0, 0.25 + 0.5 * i});
        island.Contacts(box, below, -0.5, 0.5);
        below = box;
    }
    SolveIsland(state, island);
}
BENCHMARK(BM_IslandSolveStack)->Arg(1)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// Layers of ten boxes laid like bricks: every box above the first layer stands on two, half on each.
void BM_IslandSolvePile(benchmark::State& state) {
    int layers = int(state.range(0));
    Island island(10 * layers);
    std::vector<Body*> previous;
    for (int layer = 0; layer < layers; ++layer) {
        std::vector<Body*> current;
        double shift = layer % 2 ? 0.5 : 0;
        for (int i = 0; i < 10; ++i) {
            Body* box = island.AddBox({i + shift, 0, 0.25 + 0.5 * layer});
            if (layer == 0) {
                island.Contacts(box, nullptr, -0.5, 0.5);
            } else {
                int left = shift > 0 ? i : i - 1;  // the box below the left half
                if (left >= 0) island.Contacts(box, previous[left], -0.5, 0);
                if (left + 1 < 10) island.Contacts(box, previous[left + 1], 0, 0.5);
            }
            current.push_back(box);
        }
        previous = current;
    }
    SolveIsland(state, island);
}
BENCHMARK(BM_IslandSolvePile)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
