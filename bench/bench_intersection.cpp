// Triangle-triangle tests on a fixed set of seeded random pairs, about a quarter of them meeting:
// the separating-axis overlap of the box-tree queries and the intersection segment of the contacts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "geometry/TriangleTests.h"

namespace {

struct TrianglePair {
    Vector3 v[3], u[3];
};

// Built on the first call and kept for the rest of the program, so both benchmarks time the same
// pairs and the returned reference stays valid.
const std::vector<TrianglePair>& Pairs() {
    static const std::vector<TrianglePair> pairs = [] {
        // The seed fixes the engine's sequence, but the standard leaves the algorithm of
        // uniform_real_distribution open, so another standard library may yield other pairs.
        std::mt19937_64 engine(20240611);
        std::uniform_real_distribution<double> unit(-1, 1);
        auto point = [&](double extent) {
            return Vector3(unit(engine), unit(engine), unit(engine)) * extent;
        };
        std::vector<TrianglePair> out(4096);
        for (TrianglePair& p : out) {
            // One shift for the whole second triangle: v has coordinates within 1 of zero and u
            // within 1.35. A larger extent would move the triangles apart and lower the share that
            // meets.
            Vector3 offset = point(0.35);
            for (int i = 0; i < 3; ++i) {
                p.v[i] = point(1);
                p.u[i] = offset + point(1);
            }
        }
        return out;
    }();
    return pairs;
}

void BM_OverlapTriangles(benchmark::State& state) {
    const std::vector<TrianglePair>& pairs = Pairs();
    for (auto _ : state) {
        int overlapping = 0;
        for (const TrianglePair& p : pairs)
            overlapping += OverlapTriangles(p.v[0], p.v[1], p.v[2], p.u[0], p.u[1], p.u[2]);
        // Using the sum keeps the compiler from dropping the tests whose results feed it.
        benchmark::DoNotOptimize(overlapping);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_OverlapTriangles);

void BM_IntersectTriangles(benchmark::State& state) {
    const std::vector<TrianglePair>& pairs = Pairs();
    for (auto _ : state) {
        int intersecting = 0;
        for (const TrianglePair& p : pairs) {
            Vector3 p0, p1;
            uint32_t flags;
            intersecting +=
                IntersectTriangles(p.v[0], p.v[1], p.v[2], p.u[0], p.u[1], p.u[2], &p0, &p1, nullptr, &flags);
            // The segment's end point is used as well as the count, so that the work of computing
            // it is not optimised away.
            benchmark::DoNotOptimize(p0);
        }
        benchmark::DoNotOptimize(intersecting);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_IntersectTriangles);

}  // namespace
