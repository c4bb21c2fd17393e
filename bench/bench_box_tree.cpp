// Box-tree build, ray casts and mesh-mesh overlap, each beside the brute-force loop over every face.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/BoxTree.h"
#include "geometry/Intersection.h"
#include "geometry/MeshQueries.h"
#include "geometry/Surface.h"
#include "geometry/VectorMath.h"
#include "support/TestMeshes.h"

namespace {

// 19800 faces.
RefPtr<Surface> Mesh20k() {
    // The count matches 2 * 100 * (100 - 1) = 19800 triangles; the smaller mesh below follows the
    // same pattern with 2 * 71 * 70 = 9940. Changing the divisions makes the 20k and 10k in the
    // benchmark names wrong.
    return MakeSuperellipsoid(100, 100, Vector3(2, 1.5, 1), 0.5, 0.8);
}
// 9940 faces.
RefPtr<Surface> Mesh10k() {
    return MakeSuperellipsoid(71, 71, Vector3(2, 1.5, 1), 0.5, 0.8);
}

// Writes three corners, so p must have room for three vectors. They are in the mesh's own
// coordinates, without any placement applied.
void FaceCorners(const Surface& s, int32_t f, Vector3* p) {
    const SurfaceFace& face = s.faces[f];
    p[0] = s.vertices[face.a].position;
    p[1] = s.vertices[face.b].position;
    p[2] = s.vertices[face.c].position;
}

struct Ray {
    Vector3 origin, direction;
};

// Rays from a shell around the mesh, aimed at points inside its box: most hit.
std::vector<Ray> RandomRays(int count) {
    // The fixed seed gives the same rays on each call. Since they are drawn in sequence, the 64
    // rays of the brute-force benchmark are the first 64 of the 1024 cast through the tree.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        // The shell radius of 6 clears the mesh: a box with half sizes 2, 1.5 and 1 has its
        // corners at sqrt(4 + 2.25 + 1), about 2.7, from the centre, so the rays start outside it.
        Vector3 origin = Vector3::Normalized(Vector3(u(rng), u(rng), u(rng))) * 6;
        Vector3 target(2 * u(rng), 1.5 * u(rng), u(rng));
        // The direction runs the full way from origin to target and is not normalised here.
        rays.push_back({origin, target - origin});
    }
    return rays;
}

// Returns the smallest t over the faces, or -1 on a miss. A miss leaves *outFace untouched, which
// is why the caller sets it to -1 before each ray.
double BruteRayCast(const Ray& ray, const Surface& s, int32_t* outFace) {
    double best = -1;
    Vector3 p[3];
    for (int32_t f = 0; f < s.faces.Count(); ++f) {
        FaceCorners(s, f, p);
        double t;
        // t is read after the test has reported a hit, so the order of the conditions matters. The
        // negative best lets the first hit in; after that the strict comparison keeps the lower
        // face index when two faces give the same t, as at a shared edge.
        if (IntersectRayTriangleBarycentric(ray.origin, ray.direction, p[0], p[1], p[2], false, &t, nullptr,
                                            nullptr) &&
            (best < 0 || t < best)) {
            best = t;
            *outFace = f;
        }
    }
    return best;
}

// The argument is the tree tolerance in hundredths: 50 is the meshes' default of 0.5, under which a leaf
// of a fine mesh holds every face of a 0.5 patch; 0 splits down to the leaf size of 10.
double Tolerance(const benchmark::State& state) {
    return state.range(0) / 100.0;
}

void BM_BuildBoxTree20k(benchmark::State& state) {
    RefPtr<Surface> s = Mesh20k();
    for (auto _ : state) benchmark::DoNotOptimize(BuildBoxTree(s.Get(), Tolerance(state), 10));
    // Items are faces here, so the reported rate is faces built into a tree per second.
    state.SetItemsProcessed(state.iterations() * s->faces.Count());
    state.counters["faces"] = s->faces.Count();
}
BENCHMARK(BM_BuildBoxTree20k)->ArgName("tolerance_x100")->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RayCastTree20k(benchmark::State& state) {
    RefPtr<Surface> s = Mesh20k();
    // The tree is built ahead of the timed loop, so its cost stays out of the ray-cast figures.
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), Tolerance(state), 10);
    std::vector<Ray> rays = RandomRays(1024);
    for (auto _ : state) {
        for (const Ray& r : rays) {
            int32_t face = -1;
            benchmark::DoNotOptimize(
                BoxTree::RayCast(r.origin, r.direction, tree.Get(), s.Get(), false, &face));
        }
    }
    // Items are rays. An iteration casts 1024 rays here but 64 in the brute-force benchmark, so
    // compare the two by items per second and not by time per iteration.
    state.SetItemsProcessed(state.iterations() * rays.size());
}
BENCHMARK(BM_RayCastTree20k)->ArgName("tolerance_x100")->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RayCastBrute20k(benchmark::State& state) {
    RefPtr<Surface> s = Mesh20k();
    // Few rays are enough, as one iteration already makes 64 * 19800 = 1267200 triangle tests.
    std::vector<Ray> rays = RandomRays(64);
    for (auto _ : state) {
        for (const Ray& r : rays) {
            int32_t face = -1;
            benchmark::DoNotOptimize(BruteRayCast(r, *s, &face));
        }
    }
    state.SetItemsProcessed(state.iterations() * rays.size());
}
BENCHMARK(BM_RayCastBrute20k)->Unit(benchmark::kMillisecond);

// Two 10k-face meshes: crossing (b's middle inside a's side), or corner to corner with overlapping root
// boxes but a gap between the rounded corners.
struct MeshPair {
    // Members are initialised in the order of declaration, so the meshes must stay declared before
    // the trees built from them.
    RefPtr<Surface> a = Mesh10k(), b = Mesh10k();
    RefPtr<BoxTree> treeA, treeB;
    Matrix4 ma;
    Matrix4 mb;
    // Transforms apply from left to right: b is turned, then moved. The quarter turn brings its
    // half size of 1.5 onto x, so when crossing it spans x from 2.5 - 1.5 = 1.0 to 4.0 against a's
    // reach of 2. In the gap case it starts at 3.2 - 1.5 = 1.7, so the boxes still overlap in x.
    MeshPair(bool crossing, double tolerance)
        : treeA(BuildBoxTree(a.Get(), tolerance, 10)),
          treeB(BuildBoxTree(b.Get(), tolerance, 10)),
          mb(Matrix4::RotationZ(kPi / 2) * Matrix4::RotationX(0.3) *
             (crossing ? Matrix4::Translation(2.5, 0.2, 0.1) : Matrix4::Translation(3.2, 3.2, 0.1))) {}
    PlacedSurface A() const { return {a.Get(), treeA.Get(), ma}; }
    PlacedSurface B() const { return {b.Get(), treeB.Get(), mb}; }
};

// Counts the overlapping face pairs; with stopAtFirst the result is 1 or 0, a yes or no. Without
// an early exit this takes 9940 * 9940, about 98.8 million, triangle tests.
int BrutePairCount(const MeshPair& m, bool stopAtFirst) {
    // Takes b's local coordinates through the world into a's, so a's corners can be used as stored
    // and b's are transformed once per outer face instead of once per pair.
    Matrix4 mba = m.mb * Matrix4::Inverse(m.ma);
    int pairs = 0;
    Vector3 t[3], p[3];
    for (int32_t fb = 0; fb < m.b->faces.Count(); ++fb) {
        FaceCorners(*m.b, fb, t);
        for (Vector3& corner : t) corner = Matrix4::TransformPoint(corner, mba);
        for (int32_t fa = 0; fa < m.a->faces.Count(); ++fa) {
            FaceCorners(*m.a, fa, p);
            if (OverlapTriangles(t[0], t[1], t[2], p[0], p[1], p[2])) {
                ++pairs;
                if (stopAtFirst) return pairs;
            }
        }
    }
    return pairs;
}

void BM_CollectOverlapsTree10k(benchmark::State& state) {
    MeshPair m(state.range(0) != 0, state.range(1) / 100.0);
    Array<int32_t> list;
    int pairs = 0;
    for (auto _ : state) {
        // Emptied before each query, so that no iteration starts with the pairs of the one before.
        list.SetSize(0, false);
        pairs = CollectSurfaceOverlaps(m.A(), m.B(), &list);
    }
    state.counters["pairs"] = pairs;
}
// The product gives four runs: crossing and gap, each at tolerance 0.5 and 0.
BENCHMARK(BM_CollectOverlapsTree10k)
    ->ArgNames({"crossing", "tolerance_x100"})
    ->ArgsProduct({{1, 0}, {50, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_CollectOverlapsBrute10k(benchmark::State& state) {
    // The tolerance shapes the trees, which BrutePairCount does not read, so one value serves both
    // cases. The pairs counter can be held against that of the tree benchmark.
    MeshPair m(state.range(0) != 0, 0.5);
    int pairs = 0;
    for (auto _ : state) pairs = BrutePairCount(m, false);
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_CollectOverlapsBrute10k)->ArgName("crossing")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The yes/no question of the collision pre-test; with a gap the brute-force loop must test every pair.
void BM_OverlapsTree10kGap(benchmark::State& state) {
    MeshPair m(false, Tolerance(state));
    for (auto _ : state) benchmark::DoNotOptimize(SurfacesOverlap(m.A(), m.B()));
}
BENCHMARK(BM_OverlapsTree10kGap)->ArgName("tolerance_x100")->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_OverlapsBrute10kGap(benchmark::State& state) {
    MeshPair m(false, 0.5);
    for (auto _ : state) benchmark::DoNotOptimize(BrutePairCount(m, true));
}
BENCHMARK(BM_OverlapsBrute10kGap)->Unit(benchmark::kMillisecond);

}  // namespace
