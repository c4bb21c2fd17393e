// Boxed LCP solve time for dense contact islands of 6 to 180 rows (a normal row and two friction rows
// bounded by mu times the normal force per contact, so 2 to 60 contacts), built as the island solver
// builds them: A = J M^-1 J^T + cfm I, b = rhs - J (M^-1 F + V).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "simulation/LcpSolver.h"
#include "simulation/LcpWorkspace.h"
#include "support/TestConstants.h"

namespace {

struct Island {
    int n = 0;
    std::vector<double> a, b, lo, hi;
    std::vector<int> findex;
};

// `contacts` contact points spread over `bodies` cars of 1500 kg, five contacts per body in the stack,
// resting on the ground (body 0) and on each other (a contact of body k > 0 touches body k - 1), each
// pulled down by gravity and sinking at up to 0.2 m/s. Each contact has its normal row and two tangent
// rows.
Island BuildIsland(int contacts, int bodies) {
    std::mt19937 rng(unsigned(contacts * 31 + bodies));
    std::uniform_real_distribution<double> u(-1, 1);
    const double mass = 1500, inertia[3] = {500, 2500, 2700};
    const int n = 3 * contacts, cols = 6 * bodies;
    std::vector<double> invMass(cols), j(size_t(n) * cols, 0.0), f(cols, 0.0), v(cols, 0.0);
    for (int k = 0; k < bodies; ++k) {
        for (int c = 0; c < 3; ++c) invMass[6 * k + c] = 1 / mass, invMass[6 * k + 3 + c] = 1 / inertia[c];
        f[6 * k + 2] = -mass * kGravity;
        v[6 * k + 2] = -0.2 * (1 + u(rng)) / 2;
    }
    for (int c = 0; c < contacts; ++c) {
        const int body = c % bodies, below = body - 1;
        const double arm[3] = {2.2 * u(rng), 0.9 * u(rng), -0.5};
        const double normal[3] = {0.05 * u(rng), 0.05 * u(rng), 1};
        const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + 1);
        const double nz[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
        double t1[3] = {nz[2], 0, -nz[0]};
        const double l1 = std::sqrt(t1[0] * t1[0] + t1[2] * t1[2]);
        t1[0] /= l1, t1[2] /= l1;
        const double t2[3] = {nz[1] * t1[2] - nz[2] * t1[1], nz[2] * t1[0] - nz[0] * t1[2],
                              nz[0] * t1[1] - nz[1] * t1[0]};
        const double* dirs[3] = {nz, t1, t2};
        for (int row = 0; row < 3; ++row) {
            const double* t = dirs[row];
            for (int side = 0; side < 2; ++side) {
                const int k = side == 0 ? body : below;
                if (k < 0) continue;
                const double s = side == 0 ? 1 : -1;
                double* jr = &j[size_t(3 * c + row) * cols + 6 * k];
                jr[0] = s * t[0], jr[1] = s * t[1], jr[2] = s * t[2];
                jr[3] = s * (arm[1] * t[2] - arm[2] * t[1]);
                jr[4] = s * (arm[2] * t[0] - arm[0] * t[2]);
                jr[5] = s * (arm[0] * t[1] - arm[1] * t[0]);
            }
        }
    }
    Island island;
    island.n = n;
    island.a.resize(size_t(n) * n);
    const double cfm = 0.01 / mass;
    for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s) {
            double sum = r == s ? cfm : 0;
            for (int k = 0; k < cols; ++k)
                sum += j[size_t(r) * cols + k] * invMass[k] * j[size_t(s) * cols + k];
            island.a[size_t(r) * n + s] = island.a[size_t(s) * n + r] = sum;
        }
    for (int r = 0; r < n; ++r) {
        double jv = 0;
        for (int k = 0; k < cols; ++k) jv += j[size_t(r) * cols + k] * (invMass[k] * f[k] + v[k] / kStep);
        const bool normalRow = r % 3 == 0;
        island.b.push_back((normalRow ? 0.1 / kStep : 0) - jv);
        island.lo.push_back(normalRow ? 0 : -0.78);
        island.hi.push_back(normalRow ? kLcpInfinity : 0.78);
        island.findex.push_back(normalRow ? -1 : r - r % 3);
    }
    return island;
}

// One solve per iteration. The inputs are copied in first because the solve rewrites A's storage and the
// friction bounds; the island solver builds them afresh for every island anyway.
void SolveIsland(benchmark::State& state, int bodies) {
    const int contacts = int(state.range(0)) / 3;
    const Island island = BuildIsland(contacts, bodies);
    const int n = island.n;
    std::vector<double> a, b, lo, hi, x(n), w(n);
    std::vector<int> findex;
    LcpWorkspace workspace;
    for (auto _ : state) {
        a = island.a, b = island.b, lo = island.lo, hi = island.hi, findex = island.findex;
        const LcpStatus status =
            workspace.Solve(MatrixView(a.data(), n, n), MatrixView(x.data(), 1, n),
                            MatrixView(b.data(), 1, n), MatrixView(w.data(), 1, n),
                            MatrixView(lo.data(), 1, n), MatrixView(hi.data(), 1, n), findex.data(), 0);
        if (status != LcpStatus::Solved) state.SkipWithError("the island did not solve");
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["rows"] = n;
}

void BM_LcpOneBodyOnGround(benchmark::State& state) {
    SolveIsland(state, 1);
}
void BM_LcpStackOfBodies(benchmark::State& state) {
    SolveIsland(state, std::max(1, int(state.range(0)) / 15));
}

}  // namespace

// The argument is the number of rows.
BENCHMARK(BM_LcpOneBodyOnGround)
    ->DenseRange(6, 12, 6)
    ->Arg(30)
    ->Arg(60)
    ->Arg(90)
    ->Arg(180)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LcpStackOfBodies)
    ->DenseRange(6, 12, 6)
    ->Arg(30)
    ->Arg(60)
    ->Arg(90)
    ->Arg(180)
    ->Unit(benchmark::kMicrosecond);
