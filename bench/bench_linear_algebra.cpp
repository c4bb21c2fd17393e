// LDL^T factorisation and solve of dense symmetric positive definite systems at contact-island sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/LinearAlgebra.h"

namespace {

// A = M M^T + n I with M uniform in [-1, 1]: symmetric, positive definite and well conditioned.
std::vector<double> PositiveDefinite(int n) {
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> m(size_t(n) * n), a(size_t(n) * n);
    for (double& v : m) v = u(rng);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = i == j ? n : 0;
            for (int k = 0; k < n; ++k) s += m[size_t(i) * n + k] * m[size_t(j) * n + k];
            a[size_t(i) * n + j] = s;
        }
    return a;
}

// One factorisation and one solve per iteration; the matrix and right-hand side are copied in first,
// since both kernels work in place (the copy is O(n^2) against the factorisation's O(n^3)).
void BM_LdlFactorSolve(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<double> a = PositiveDefinite(n);
    const std::vector<double> b(n, 1.0);
    std::vector<double> work(a.size()), d(n), x(n);
    for (auto _ : state) {
        std::memcpy(work.data(), a.data(), a.size() * sizeof(double));
        std::memcpy(x.data(), b.data(), b.size() * sizeof(double));
        if (!LdlFactor(work.data(), d.data(), n, n) || !LdlSolve(work.data(), d.data(), x.data(), n, n))
            state.SkipWithError("the system did not factor");
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    state.counters["multiplyAdds"] =
        benchmark::Counter(double(n) * n * n / 3, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LdlFactorSolve)->Arg(50)->Arg(150)->Arg(400)->Unit(benchmark::kMicrosecond);

// The solve alone against a factor kept from before, as the solver reuses a factor for several
// right-hand sides.
void BM_LdlSolve(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<double> factor = PositiveDefinite(n), d(n), x(n);
    if (!LdlFactor(factor.data(), d.data(), n, n)) state.SkipWithError("the system did not factor");
    for (auto _ : state) {
        std::fill(x.begin(), x.end(), 1.0);
        LdlSolve(factor.data(), d.data(), x.data(), n, n);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LdlSolve)->Arg(50)->Arg(150)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
