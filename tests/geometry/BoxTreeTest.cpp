// BoxTree: build invariants, tree and mesh queries against brute force over every face, edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ArrayStorage.h"
#include "geometry/BoxTree.h"
#include "geometry/Intersection.h"
#include "geometry/MeshQueries.h"
#include "geometry/Surface.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/VectorMath.h"
#include "support/RecordingRenderer.h"
#include "support/TestMeshes.h"

namespace {

using FacePair = std::pair<int32_t, int32_t>;

// ---- Test meshes ---------------------------------------------------------------------------------------

Vector3 RandomPoint(std::mt19937& rng, double extent) {
    std::uniform_real_distribution<double> u(-extent, extent);
    // Three initialisers run in the order written, so a seeded generator hands its draws to x, y
    // and z in that order.
    double x = u(rng), y = u(rng), z = u(rng);
    return {x, y, z};
}

// Triangles of unshared vertices scattered in a cube of half side `extent`, each within `spread` of its
// anchor.
RefPtr<Surface> MakeSoup(uint32_t seed, int count, double extent, double spread) {
    std::mt19937 rng(seed);
    RefPtr<Surface> s = new Surface();
    for (int i = 0; i < count; ++i) {
        Vector3 anchor = RandomPoint(rng, extent);
        // The offset is drawn per coordinate, so a corner can be up to `spread` away along each
        // axis. Face i owns vertices 3i to 3i + 2; face 2, for example, uses 6, 7 and 8.
        for (int k = 0; k < 3; ++k) s->vertices.Append(SurfaceVertex(anchor + RandomPoint(rng, spread)));
        s->faces.Append(SurfaceFace(3 * i, 3 * i + 1, 3 * i + 2, 0, 0));
    }
    return s;
}

// A surface of the given triangles, three unshared vertices each.
RefPtr<Surface> MakeTriangles(const std::vector<std::array<Vector3, 3>>& triangles) {
    RefPtr<Surface> s = new Surface();
    for (const auto& t : triangles) {
        // Taken before this triangle's vertices go in, so it is the index of its first corner: 0
        // for the first triangle, 3 for the second.
        int32_t base = s->vertices.Count();
        for (const Vector3& p : t) s->vertices.Append(SurfaceVertex(p));
        s->faces.Append(SurfaceFace(base, base + 1, base + 2, 0, 0));
    }
    return s;
}

// A flat rectangle of 2 * nx * ny triangles in the plane z = `z` over [x0, x1] x [y0, y1].
void AppendGrid(Surface& s, double x0, double x1, double y0, double y1, double z, int nx, int ny) {
    // Vertices already in the surface are counted in, so several grids can be appended to one
    // surface without their faces mixing.
    int32_t base = s.vertices.Count();
    for (int j = 0; j <= ny; ++j) {
        // Both loops run to and including the end, giving (nx + 1) * (ny + 1) shared vertices. A
        // 20 by 4 grid has 105 vertices and 160 faces.
        for (int i = 0; i <= nx; ++i) {
            s.vertices.Append(SurfaceVertex(Vector3(x0 + (x1 - x0) * i / nx, y0 + (y1 - y0) * j / ny, z)));
        }
    }
    // Vertices are stored row by row with nx + 1 to a row. With nx = 3, at(1, 2) is base + 2 * 4 +
    // 1 = base + 9.
    auto at = [&](int i, int j) { return int32_t(base + j * (nx + 1) + i); };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // The two triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1) and
            // both run counter-clockwise seen from +z when x0 < x1 and y0 < y1. A cell's two faces
            // are adjacent in the face array.
            s.faces.Append(SurfaceFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), 0, 0));
            s.faces.Append(SurfaceFace(at(i, j), at(i + 1, j + 1), at(i, j + 1), 0, 0));
        }
    }
}

// A rotation followed by a translation: the left factor of a product is applied first, so the
// translation is not turned. With no scaling, lengths are kept. `reach` bounds each coordinate of
// the translation, not its length.
Matrix4 RandomRigid(std::mt19937& rng, double reach) {
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    double ax = angle(rng), ay = angle(rng), az = angle(rng);
    return Matrix4::RotationX(ax) * Matrix4::RotationY(ay) * Matrix4::RotationZ(az) *
           Matrix4::TranslationV(RandomPoint(rng, reach));
}

// ---- Brute force over every face ------------------------------------------------------------------------

std::array<Vector3, 3> Corners(const Surface& s, int32_t face, const Matrix4& m = Matrix4::Identity()) {
    // No index is checked here, so the brute force may only be run on surfaces whose faces all
    // refer to existing vertices. The tests that compare exactly also count on the identity matrix
    // leaving the coordinates unchanged.
    const SurfaceFace& f = s.faces[face];
    return {Matrix4::TransformPoint(s.vertices[f.a].position, m),
            Matrix4::TransformPoint(s.vertices[f.b].position, m),
            Matrix4::TransformPoint(s.vertices[f.c].position, m)};
}

// The two kinds differ in where they end: a ray goes on without limit, while a segment stops at
// origin + direction, which is parameter 1.
enum class Cast { Ray, Segment };

// The parameter of the face's hit, or -1.
double HitParameter(Cast kind, const Vector3& origin, const Vector3& direction,
                    const std::array<Vector3, 3>& p, bool cull) {
    // The value of t counts only when the routine reports a hit; a miss gives -1 whatever was
    // written to t. Hits have t >= 0, so the two cannot be confused.
    double t = -1;
    bool hit = kind == Cast::Ray ? IntersectRayTriangleBarycentric(origin, direction, p[0], p[1], p[2], cull,
                                                                   &t, nullptr, nullptr)
                                 : IntersectSegmentTriangleBarycentric(origin, direction, p[0], p[1], p[2],
                                                                       cull, &t, nullptr, nullptr);
    return hit ? t : -1;
}

// The defaults mean "no hit". The tree's casts also return -1 for that, so the two parameters can
// be compared without a special case.
struct Hit {
    double t = -1;
    int32_t face = -1;
};

// The nearest hit over all faces, each placed by m; the lowest face index wins a tie.
Hit BruteCast(Cast kind, const Vector3& origin, const Vector3& direction, const Surface& s, bool cull,
              const Matrix4& m = Matrix4::Identity()) {
    Hit best;
    for (int32_t f = 0; f < s.faces.Count(); ++f) {
        double t = HitParameter(kind, origin, direction, Corners(s, f, m), cull);
        // best.t < 0 stands for "nothing found yet". Without that test no hit could ever be below
        // the initial -1. The strict comparison after it is what leaves an earlier face in place
        // on a tie.
        if (t >= 0 && (best.t < 0 || t < best.t)) best = {t, f};
    }
    return best;
}

// Every pair (face of a, face of b) whose triangles overlap, a's placed by ma and b's by mb.
std::set<FacePair> BrutePairs(const Surface& a, const Surface& b, const Matrix4& ma, const Matrix4& mb) {
    // The corners of a are placed once and reused for each face of b, because the loop below
    // visits every combination: 500 faces against 400 are 200,000 triangle tests per placement.
    std::vector<std::array<Vector3, 3>> placedA;
    for (int32_t f = 0; f < a.faces.Count(); ++f) placedA.push_back(Corners(a, f, ma));
    std::set<FacePair> pairs;
    for (int32_t fb = 0; fb < b.faces.Count(); ++fb) {
        std::array<Vector3, 3> t = Corners(b, fb, mb);
        for (int32_t fa = 0; fa < a.faces.Count(); ++fa) {
            const auto& p = placedA[fa];
            // The triangle of b is passed first, but the pair is stored as (face of a, face of b),
            // the order in which the tree's list is read back.
            if (OverlapTriangles(t[0], t[1], t[2], p[0], p[1], p[2])) pairs.insert({fa, fb});
        }
    }
    return pairs;
}

// The three points span an unbounded plane, given in the space into which m places the surface.
// They are not the corners of a triangle to be tested.
std::set<int32_t> BrutePlaneFaces(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Surface& s,
                                  const Matrix4& m = Matrix4::Identity()) {
    std::set<int32_t> faces;
    for (int32_t f = 0; f < s.faces.Count(); ++f) {
        std::array<Vector3, 3> q = Corners(s, f, m);
        if (IntersectTrianglePlane(p0, p1, p2, q[0], q[1], q[2])) faces.insert(f);
    }
    return faces;
}

// The pairs appended to the list from `from` on, each pair once.
std::vector<FacePair> PairsFrom(const Array<int32_t>& list, int from) {
    // The result is a vector and not a set so that callers can compare its size with that of a set
    // made from it, which reveals a pair reported twice.
    std::vector<FacePair> pairs;
    // The list is flat: the face of a, then the face of b. Testing i + 1 keeps the read inside the
    // list if it has an odd number of entries left.
    for (int i = from; i + 1 < list.Count(); i += 2) pairs.push_back({list[i], list[i + 1]});
    return pairs;
}

// ---- Tree walking ---------------------------------------------------------------------------------------

void ForEachNode(const BoxTreeNode& node, int depth,
                 const std::function<void(const BoxTreeNode&, int)>& visit) {
    // The node comes before its children and child 1 before child 2. Leaves() inherits this order,
    // and the test of the drawn boxes compares leaf by leaf in it.
    visit(node, depth);
    if (node.child1) ForEachNode(*node.child1, depth + 1, visit);
    if (node.child2) ForEachNode(*node.child2, depth + 1, visit);
}

// The pointers refer to nodes owned by the tree, so the result may be used only while the tree is
// alive.
std::vector<const BoxTreeNode*> Leaves(const BoxTreeNode& root) {
    std::vector<const BoxTreeNode*> leaves;
    ForEachNode(root, 0, [&](const BoxTreeNode& n, int) {
        if (n.IsLeaf()) leaves.push_back(&n);
    });
    return leaves;
}

// Counted in steps from the root, so a tree that is a single leaf has depth 0.
int Depth(const BoxTreeNode& root) {
    int deepest = 0;
    ForEachNode(root, 0, [&](const BoxTreeNode&, int d) { deepest = std::max(deepest, d); });
    return deepest;
}

bool Contains(const BoundingBox& outer, const BoundingBox& inner) {
    Vector3 lo = outer.GetMinCorner(), hi = outer.GetMaxCorner();
    Vector3 innerLo = inner.GetMinCorner(), innerHi = inner.GetMaxCorner();
    // Boxes are given by centre and size, so a corner that parent and child share can differ by
    // rounding. The margin is absolute, which suits the meshes here, a few units across.
    const double eps = 1e-12;
    for (int k = 0; k < 3; ++k) {
        if (innerLo[k] < lo[k] - eps || innerHi[k] > hi[k] + eps) return false;
    }
    return true;
}

// ---- Mesh table -----------------------------------------------------------------------------------------

struct MeshCase {
    std::string name;
    // A function rather than a surface, so that the mesh is made when a test sets up and not while
    // the table of cases is being put together.
    std::function<RefPtr<Surface>()> make;
    // A node whose largest box extent is at most this is left unsplit, however many faces it
    // holds.
    double tolerance;
    // A node with at most this many faces is left unsplit.
    int32_t leafSize;
};
// GoogleTest prints a parameter with this operator when a test fails; otherwise it would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MeshCase& c) {
    return out << c.name;
}

// The meshes are paired with different stopping rules. With tolerance 0 and leaf size 1 the
// splitting goes on to single faces, unless a box has no extent at all. The seed of the soup is
// fixed, so both soup cases use the same triangles.
std::vector<MeshCase> MeshCases() {
    auto boxy = [] { return MakeSuperellipsoid(24, 32, Vector3(2, 1.5, 1), 0.4, 0.7); };
    auto round = [] { return MakeSuperellipsoid(20, 28, Vector3(1.2, 1.2, 2.5), 1.0, 1.0); };
    auto soup = [] { return MakeSoup(11, 1500, 3, 0.6); };
    return {{"boxy_superellipsoid_default", boxy, 0.5, 10},
            {"boxy_superellipsoid_single_faces", boxy, 0.0, 1},
            {"round_superellipsoid_leaves_of_4", round, 0.05, 4},
            {"soup_default", soup, 0.5, 10},
            {"soup_single_faces", soup, 0.0, 1}};
}

// Each test gets a new surface and a new tree. The tree's records hold face indices and bounds,
// not corners, so the queries are handed the surface as well, and it must be the one the tree was
// built from.
class BoxTreeOnMesh : public ::testing::TestWithParam<MeshCase> {
protected:
    void SetUp() override {
        surface = GetParam().make();
        tree = BuildBoxTree(surface.Get(), GetParam().tolerance, GetParam().leafSize);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference the tree without checking it again.
        ASSERT_TRUE(tree);
    }
    RefPtr<Surface> surface;
    RefPtr<BoxTree> tree;
};

// The name becomes part of the test's name, so the names in the table must be unique and consist
// of letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<MeshCase>& info) {
    return info.param.name;
}

// ---- Build invariants -----------------------------------------------------------------------------------

TEST_P(BoxTreeOnMesh, EveryFaceLiesInExactlyOneLeaf) {
    std::vector<int> seen(surface->faces.Count(), 0);
    for (const BoxTreeNode* leaf : Leaves(*tree)) {
        // A leaf refers to records first to first + count - 1 of the shared array. The build
        // reorders the records, so the face number has to be read from the record; i is not a face
        // index.
        for (int32_t i = leaf->first; i < leaf->first + leaf->count; ++i) ++seen[(*tree->triangles)[i].face];
    }
    // Counting visits instead of marking them shows both kinds of error: 0 is a lost face, 2 a
    // face held by two leaves.
    for (int32_t f = 0; f < surface->faces.Count(); ++f) EXPECT_EQ(seen[f], 1) << "face " << f;
    EXPECT_EQ(tree->count, surface->faces.Count());
    EXPECT_EQ(tree->first, 0);
}

TEST_P(BoxTreeOnMesh, RecordsHoldTheBoundsOfTheirFaces) {
    for (const BoxTreeTriangle& r : *tree->triangles) {
        std::array<Vector3, 3> p = Corners(*surface, r.face);
        for (int k = 0; k < 3; ++k) {
            // Exact comparison is right here, since a minimum or maximum picks one of the
            // coordinates and involves no rounding.
            EXPECT_EQ(r.min[k], std::min({p[0][k], p[1][k], p[2][k]}));
            EXPECT_EQ(r.max[k], std::max({p[0][k], p[1][k], p[2][k]}));
            // The two points differ: for corners at x = 0, 1 and 0 the box centre is 0.5 and the
            // centroid 1/3. The split goes by the box centre.
            EXPECT_DOUBLE_EQ(r.centre[k], (r.min[k] + r.max[k]) / 2) << "box centre, not the centroid";
        }
    }
}

TEST_P(BoxTreeOnMesh, InnerNodesSplitTheirRangeAndContainTheirChildren) {
    const Array<BoxTreeTriangle>* records = tree->triangles.Get();
    ForEachNode(*tree, 0, [&](const BoxTreeNode& n, int) {
        EXPECT_EQ(n.triangles.Get(), records) << "every node shares the one record array";
        // Starting from the first record requires a node with at least one record, which holds for
        // the meshes of this table.
        Vector3 lo = (*records)[n.first].min, hi = (*records)[n.first].max;
        for (int32_t i = n.first; i < n.first + n.count; ++i) {
            lo = Vector3::Min(lo, (*records)[i].min);
            hi = Vector3::Max(hi, (*records)[i].max);
        }
        // The box must fit its records tightly, not merely contain them: centre and size are
        // compared with the bounds worked out anew from the range.
        EXPECT_NEAR(Vector3::Distance(n.box.centre, (lo + hi) * 0.5), 0, 1e-12);
        EXPECT_NEAR(Vector3::Distance(n.box.size, hi - lo), 0, 1e-12);
        if (n.IsLeaf()) return;
        // Inside the lambda a fatal assertion returns from the lambda only, so the walk goes on
        // with the next node.
        ASSERT_TRUE(n.child1 && n.child2) << "the build makes both children or none";
        // The children divide the parent's range without gap or overlap, child 1 in front. A node
        // with first 4 and count 6 whose child 1 holds 2 records gives child 1 records 4 and 5 and
        // child 2 records 6 to 9.
        EXPECT_EQ(n.child1->first, n.first);
        EXPECT_EQ(n.child2->first, n.first + n.child1->count);
        EXPECT_EQ(n.child1->count + n.child2->count, n.count);
        EXPECT_TRUE(Contains(n.box, n.child1->box));
        EXPECT_TRUE(Contains(n.box, n.child2->box));
    });
}

TEST_P(BoxTreeOnMesh, LeavesAreSmallOrTooThinToSplit) {
    for (const BoxTreeNode* leaf : Leaves(*tree)) {
        Vector3 size = leaf->box.size;
        double largest = std::max({size.x, size.y, size.z});
        // Either reason is enough for a leaf. A leaf with more faces than the leaf size is allowed
        // only if its box is no wider than the tolerance on any axis.
        EXPECT_TRUE(leaf->count <= std::max(GetParam().leafSize, 1) || largest <= GetParam().tolerance)
            << leaf->count << " faces in a leaf of extent " << largest;
    }
}

TEST_P(BoxTreeOnMesh, ChildOneHoldsTheFacesAboveTheSplitOrTheFirstHalf) {
    ForEachNode(*tree, 0, [&](const BoxTreeNode& n, int) {
        if (n.IsLeaf()) return;
        Vector3 s = n.box.size;
        // The widest axis is split. The comparisons are strict, so a tie goes to the earlier axis:
        // size (2, 2, 1) splits along x, size (1, 2, 3) along z.
        int axis = s.y > s.x ? 1 : 0;
        if (s.z > s[axis]) axis = 2;
        double split = n.box.centre[axis];
        int above = 0;
        for (int32_t i = n.first; i < n.first + n.count; ++i)
            above += (*tree->triangles)[i].centre[axis] > split;
        // If every centre is on one side of the split, dividing there would leave one child empty
        // and the other as large as its parent, and the build would not end. The range is cut in
        // the middle instead: 11 records become 5 and 6.
        if (above == 0 || above == n.count) {
            EXPECT_EQ(n.child1->count, n.count / 2) << "all on one side: halved by position";
            return;
        }
        for (int32_t i = n.child1->first; i < n.child1->first + n.child1->count; ++i) {
            EXPECT_GT((*tree->triangles)[i].centre[axis], split);
        }
        // Child 2 takes centres equal to the split value as well as those below it.
        for (int32_t i = n.child2->first; i < n.child2->first + n.child2->count; ++i) {
            EXPECT_LE((*tree->triangles)[i].centre[axis], split);
        }
    });
}

// ---- Ray and segment casts ------------------------------------------------------------------------------

// Random rays and segments through the mesh's region: most aimed at a point near the mesh, some in any
// direction, with directions of varied length (the parameter is in units of the direction).
struct RandomCast {
    Vector3 origin, direction;
};
std::vector<RandomCast> RandomCasts(uint32_t seed, int count, Cast kind) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<RandomCast> casts;
    for (int i = 0; i < count; ++i) {
        Vector3 origin = RandomPoint(rng, 6);
        // An aimed direction is the whole way from the origin to a target near the mesh, so before
        // it is scaled it reaches the target at t = 1. About one cast in five ignores the mesh,
        // which supplies misses.
        Vector3 direction = unit(rng) < 0.8 ? RandomPoint(rng, 2.5) - origin : RandomPoint(rng, 1);
        // Segments are scaled by 0.3 to 1.5, so some end short of their target: with 0.5 the
        // target would be at t = 2, past the end. For rays the factor, 0.1 to 3.1, only changes
        // the unit of t.
        if (kind == Cast::Segment)
            direction *= 0.3 + 1.2 * unit(rng);
        else
            direction *= 0.1 + 3 * unit(rng);
        casts.push_back({origin, direction});
    }
    return casts;
}

double TreeCast(Cast kind, const RandomCast& c, const BoxTreeNode* tree, const Surface* s, bool cull,
                int32_t* face) {
    return kind == Cast::Ray ? BoxTree::RayCast(c.origin, c.direction, tree, s, cull, face)
                             : BoxTree::SegmentCast(c.origin, c.direction, tree, s, cull, face);
}

TEST_P(BoxTreeOnMesh, CastsFindTheNearestFaceOfBruteForce) {
    for (Cast kind : {Cast::Ray, Cast::Segment}) {
        for (bool cull : {false, true}) {
            int hits = 0;
            // The seed depends on the kind but not on `cull`, so both culling modes are tested
            // with the same casts.
            for (const RandomCast& c : RandomCasts(kind == Cast::Ray ? 5 : 6, 1000, kind)) {
                Hit expected = BruteCast(kind, c.origin, c.direction, *surface, cull);
                // A value that is neither a face index nor the usual -1, so a write on a miss
                // would show.
                int32_t face = -7;
                double t = TreeCast(kind, c, tree.Get(), surface.Get(), cull, &face);
                // The comparison is exact: the tree may only reduce which faces are tested, not
                // change the parameter computed for one. On a miss both sides are -1.
                ASSERT_EQ(t, expected.t) << (kind == Cast::Ray ? "ray" : "segment") << " cull " << cull;
                if (expected.t < 0) {
                    EXPECT_EQ(face, -7) << "no hit leaves the face index alone";
                    continue;
                }
                ++hits;
                ASSERT_GE(face, 0);
                // The face is checked through its parameter and not its index. A cast through an
                // edge shared by two faces can hit both at the same t, and the tree may come to
                // them in another order than the brute force.
                EXPECT_EQ(HitParameter(kind, c.origin, c.direction, Corners(*surface, face), cull), t)
                    << "the face returned is hit at the returned parameter";
            }
            // Without a minimum number of hits the loop could pass with nearly every cast missing,
            // which would say little about the nearest face.
            EXPECT_GT(hits, 150) << "the random casts exercise hits";
        }
    }
}

TEST_P(BoxTreeOnMesh, WorldCastsAgreeWithBruteForceOnThePlacedFaces) {
    std::mt19937 rng(17);
    Matrix4 m = RandomRigid(rng, 3);
    PlacedSurface placed{surface.Get(), tree.Get(), m};
    Vector3 centre = Matrix4::TransformPoint(Vector3(), m);
    for (Cast kind : {Cast::Ray, Cast::Segment}) {
        for (RandomCast c : RandomCasts(23, 1500, kind)) {
            // The casts are made for a mesh around the origin, so their origins move along with
            // the placed mesh. The directions stay as they are, since the casts are random anyway.
            c.origin += centre;
            Hit expected = BruteCast(kind, c.origin, c.direction, *surface, false, m);
            int32_t face = -7;
            double t = kind == Cast::Ray ? SurfaceRayCast(c.origin, c.direction, placed, false, &face)
                                         : SurfaceSegmentCast(c.origin, c.direction, placed, false, &face);
            if (expected.t < 0) {
                EXPECT_EQ(t, -1);
                EXPECT_EQ(face, -7);
                continue;
            }
            // The world query and the placed corners can round differently, so exact equality is
            // not asked for here. The margin grows with the distance: at t = 9 it is 1e-8.
            ASSERT_NEAR(t, expected.t, 1e-9 * (1 + expected.t));
            EXPECT_NEAR(HitParameter(kind, c.origin, c.direction, Corners(*surface, face, m), false), t,
                        1e-9 * (1 + t));
        }
    }
}

// ---- Plane queries --------------------------------------------------------------------------------------

struct RandomPlane {
    Vector3 p0, p1, p2;
};
std::vector<RandomPlane> RandomPlanes(uint32_t seed, int count) {
    std::mt19937 rng(seed);
    std::vector<RandomPlane> planes;
    for (int i = 0; i < count; ++i) {
        // The first point lies within 3 units of the origin on each axis, so many of the planes
        // pass through the mesh. The other two points only set the plane's orientation.
        Vector3 p0 = RandomPoint(rng, 3);
        planes.push_back({p0, p0 + RandomPoint(rng, 6), p0 + RandomPoint(rng, 6)});
    }
    return planes;
}

TEST_P(BoxTreeOnMesh, PlaneQueriesFindTheFacesOfBruteForce) {
    for (const RandomPlane& p : RandomPlanes(29, 200)) {
        std::set<int32_t> expected = BrutePlaneFaces(p.p0, p.p1, p.p2, *surface);
        Array<int32_t> list;
        // An entry put in beforehand shows whether the query clears or overwrites the caller's
        // list. It is negative, so it cannot be taken for a face.
        ASSERT_TRUE(list.Append(-5));
        int n = BoxTree::CollectPlaneOverlaps(p.p0, p.p1, p.p2, tree.Get(), surface.Get(), &list);
        ASSERT_EQ(list.Count(), 1 + n);
        EXPECT_EQ(list[0], -5) << "the list is appended to";
        std::set<int32_t> found(list.begin() + 1, list.end());
        // A face reported twice would vanish in the set, so the set's size is compared with the
        // number the query returned.
        EXPECT_EQ(int(found.size()), n) << "each face once";
        EXPECT_EQ(found, expected);
        // The yes-or-no query has its own entry point, so it is checked against the same brute
        // force as the collecting one.
        EXPECT_EQ(BoxTree::OverlapsPlane(p.p0, p.p1, p.p2, tree.Get(), surface.Get()), !expected.empty());
    }
}

TEST_P(BoxTreeOnMesh, WorldPlaneQueriesFindTheFacesOfBruteForceOnThePlacedFaces) {
    std::mt19937 rng(31);
    Matrix4 m = RandomRigid(rng, 2);
    PlacedSurface placed{surface.Get(), tree.Get(), m};
    Vector3 centre = Matrix4::TransformPoint(Vector3(), m);
    for (RandomPlane p : RandomPlanes(37, 100)) {
        // All three points move by the same vector, so the plane keeps its orientation and passes
        // the placed mesh as it would have passed the unplaced one.
        p.p0 += centre;
        p.p1 += centre;
        p.p2 += centre;
        std::set<int32_t> expected = BrutePlaneFaces(p.p0, p.p1, p.p2, *surface, m);
        Array<int32_t> list;
        int n = CollectSurfacePlaneOverlaps(p.p0, p.p1, p.p2, placed, &list);
        EXPECT_EQ(std::set<int32_t>(list.begin(), list.end()), expected);
        EXPECT_EQ(n, int(expected.size()));
        EXPECT_EQ(SurfaceOverlapsPlane(p.p0, p.p1, p.p2, placed), !expected.empty());
    }
}

TEST_P(BoxTreeOnMesh, DrawLeavesDrawsOneBoxPerLeafAroundTheMovedLeafBox) {
    RecordingRenderer renderer;
    // The rotation matters: the axis-aligned box around a turned box is larger than the box
    // itself. A unit square turned by 0.3 rad needs a width of cos 0.3 + sin 0.3, about 1.25.
    Matrix4 m = Matrix4::RotationZ(0.3) * Matrix4::Translation(1, 2, 3);
    tree->DrawLeaves(&renderer, m);
    std::vector<const BoxTreeNode*> leaves = Leaves(*tree);
    ASSERT_EQ(renderer.boxes.size(), leaves.size());
    EXPECT_EQ(int(renderer.calls.size()), renderer.CountCalls("DrawBox")) << "nothing but boxes";
    for (size_t i = 0; i < leaves.size(); ++i) {
        // The axis-aligned box around the eight moved corners, leaves in order child 1 first.
        Vector3 corners[8];
        leaves[i]->box.GetVertices(corners);
        Vector3 lo = Matrix4::TransformPoint(corners[0], m), hi = lo;
        for (const Vector3& c : corners) {
            lo = Vector3::Min(lo, Matrix4::TransformPoint(c, m));
            hi = Vector3::Max(hi, Matrix4::TransformPoint(c, m));
        }
        const RecordingRenderer::Box& drawn = renderer.boxes[i];
        // Corners 0 and 6 of a drawn box are its lowest and highest corner, which together fix an
        // axis-aligned box.
        EXPECT_NEAR(Vector3::Distance(drawn.corners[0], lo), 0, 1e-12) << "leaf " << i;
        EXPECT_NEAR(Vector3::Distance(drawn.corners[6], hi), 0, 1e-12) << "leaf " << i;
        EXPECT_FALSE(drawn.diagonals);
    }
    // A null renderer has to be tolerated; the check is that the call returns at all.
    tree->DrawLeaves(nullptr, m);
}

// Runs every TEST_P of the fixture once for each entry of the table.
INSTANTIATE_TEST_SUITE_P(Meshes, BoxTreeOnMesh, ::testing::ValuesIn(MeshCases()), CaseName);

// ---- Tree against tree ----------------------------------------------------------------------------------

struct OverlapCase {
    std::string name;
    std::function<RefPtr<Surface>()> makeA, makeB;
    uint32_t seed;
    double reach;  // how far from the origin the random placements reach
    int32_t leafSize;
    // Whether at least one of the placements has to give pairs. It guards against a case that
    // passes because the meshes never meet, or, if false, that meet when they should not.
    bool expectPairs;
};
std::ostream& operator<<(std::ostream& out, const OverlapCase& c) {
    return out << c.name;
}

class BoxTreeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(BoxTreeOverlap, CollectedPairsAreThoseOfAllPairsBruteForce) {
    const OverlapCase& c = GetParam();
    RefPtr<Surface> a = c.makeA(), b = c.makeB();
    RefPtr<BoxTree> treeA = BuildBoxTree(a.Get(), 0.5, c.leafSize),
                    treeB = BuildBoxTree(b.Get(), 0.5, c.leafSize);
    std::mt19937 rng(c.seed);
    int placementsWithPairs = 0;
    for (int round = 0; round < 6; ++round) {
        // The placement of a is drawn before that of b, so a seed fixes the whole series of
        // placements.
        Matrix4 ma = RandomRigid(rng, c.reach), mb = RandomRigid(rng, c.reach);
        std::set<FacePair> expected = BrutePairs(*a, *b, ma, mb);
        placementsWithPairs += !expected.empty();

        Array<int32_t> list;
        // Two entries, so that the pairs after them still start at an even index. They must
        // survive the query unchanged.
        ASSERT_TRUE(list.Append(-3) && list.Append(-4));
        PlacedSurface placedA{a.Get(), treeA.Get(), ma}, placedB{b.Get(), treeB.Get(), mb};
        int n = CollectSurfaceOverlaps(placedA, placedB, &list);
        ASSERT_EQ(list.Count(), 2 + 2 * n);
        EXPECT_TRUE(list[0] == -3 && list[1] == -4) << "the list keeps what it held";
        std::vector<FacePair> pairs = PairsFrom(list, 2);
        std::set<FacePair> found(pairs.begin(), pairs.end());
        EXPECT_EQ(found.size(), pairs.size()) << "each pair once";
        EXPECT_EQ(found, expected) << "placement " << round;
        EXPECT_EQ(SurfacesOverlap(placedA, placedB), !expected.empty());

        // Takes a point from b's own space to the world with mb and from there into a's own space
        // with the inverse of ma. With a moved by 1 along x and b by 3, it is a move by 2.
        Matrix4 mba = mb * Matrix4::Inverse(ma);
        Array<int32_t> direct;
        // The tree functions are called directly as well, with the relative matrix supplied by the
        // caller, and must agree with the functions that take placed surfaces.
        EXPECT_EQ(BoxTree::CollectOverlaps(treeA.Get(), treeB.Get(), a.Get(), b.Get(), ma, mb, mba, &direct),
                  n);
        EXPECT_EQ(BoxTree::Overlaps(treeA.Get(), treeB.Get(), a.Get(), b.Get(), ma, mb, mba),
                  !expected.empty());
    }
    EXPECT_EQ(placementsWithPairs > 0, c.expectPairs) << "the placements exercise what the case is about";
}

// Whether the placements meet follows from the seed and the reach, so changing either can make the
// last check of the test fail even though the queries are right. In the far-apart case each
// coordinate reaches up to 30, against meshes about 2 units in half size.
std::vector<OverlapCase> OverlapCases() {
    auto boxy = [] { return MakeSuperellipsoid(16, 20, Vector3(2, 1.2, 0.8), 0.4, 0.7); };
    auto round = [] { return MakeSuperellipsoid(14, 18, Vector3(1, 1.5, 0.9), 1.0, 1.0); };
    auto soup = [] { return MakeSoup(3, 500, 1.5, 0.5); };
    auto otherSoup = [] { return MakeSoup(4, 400, 1.5, 0.5); };
    return {{"superellipsoids", boxy, round, 41, 0.8, 10, true},
            {"superellipsoids_single_face_leaves", boxy, round, 42, 0.8, 1, true},
            {"superellipsoid_and_soup", boxy, soup, 43, 1.0, 10, true},
            {"soups", soup, otherSoup, 44, 1.0, 4, true},
            {"far_apart", boxy, round, 45, 30, 10, false}};
}
INSTANTIATE_TEST_SUITE_P(Meshes, BoxTreeOverlap, ::testing::ValuesIn(OverlapCases()),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(BoxTreeOverlapEdgeCases, MeshesCrossingInTwoPlacesGiveThePairsOfBoth) {
    // A long strip in z = 0 and a surface of two upright plates that cut it at x = -3 and x = +3.
    RefPtr<Surface> strip = new Surface();
    AppendGrid(*strip, -5, 5, -1, 1, 0, 20, 4);
    RefPtr<Surface> plates = new Surface();
    // The x range of -0.75 to 0.75 becomes the plates' height after the turn, so each plate
    // reaches through the strip on both sides of z = 0.
    AppendGrid(*plates, -0.75, 0.75, -1, 1, -3.1, 3, 3);
    AppendGrid(*plates, -0.75, 0.75, -1, 1, 2.9, 3, 3);
    RefPtr<BoxTree> stripTree = BuildBoxTree(strip.Get(), 0.5, 10),
                    platesTree = BuildBoxTree(plates.Get(), 0.5, 10);
    // The plates lie in z = -3.1 and z = 2.9 of their own frame; turning about y stands them upright.
    Matrix4 mb = Matrix4::RotationY(kPi / 2);
    // The shift puts the strip's long edges at y = -0.95 and y = 1.05, off the plates' edges at y
    // = -1 and y = 1, so the two meshes have no edges in line there.
    Matrix4 ma = Matrix4::Translation(0.1, 0.05, 0);
    PlacedSurface a{strip.Get(), stripTree.Get(), ma}, b{plates.Get(), platesTree.Get(), mb};
    Array<int32_t> list;
    ASSERT_TRUE(list.Append(99));
    int n = CollectSurfaceOverlaps(a, b, &list);
    std::set<FacePair> expected = BrutePairs(*strip, *plates, ma, mb);
    std::vector<FacePair> pairs = PairsFrom(list, 1);
    EXPECT_EQ(n, int(expected.size()));
    EXPECT_EQ(std::set<FacePair>(pairs.begin(), pairs.end()), expected);
    EXPECT_EQ(list[0], 99);
    // AppendGrid adds 2 * 3 * 3 = 18 faces per plate, so faces 0 to 17 belong to the first plate
    // and higher ones to the second.
    int firstPlateFaces = 2 * 3 * 3;
    bool crossesFirst = false, crossesSecond = false;
    // The conditional picks which of the two flags is set, so each pair marks the plate it belongs
    // to.
    for (const FacePair& p : pairs) (p.second < firstPlateFaces ? crossesFirst : crossesSecond) = true;
    EXPECT_TRUE(crossesFirst && crossesSecond) << "pairs from both crossings";
}

// A box model of 4.5 x 1.8 x 1.4 m scaled to a cube of 1 m, and one above it scaled to `upper` and sunk
// into it by `sink` (a negative value leaves a gap), both turned by the same angle about z as the boxes
// of a stack: the faces of the two meet exactly when the lower top and the upper bottom overlap.
struct StackedPairCase {
    double yaw;    // rad
    double upper;  // m, the upper cube's size
    double sink;   // m
};
std::ostream& operator<<(std::ostream& out, const StackedPairCase& c) {
    return out << "yaw " << c.yaw << ", upper " << c.upper << " m, sunk " << c.sink << " m";
}
class StretchedStackOverlap : public ::testing::TestWithParam<StackedPairCase> {};

TEST_P(StretchedStackOverlap, FacesMeetExactlyWhenTheBoxesOverlap) {
    const StackedPairCase& c = GetParam();
    RefPtr<Surface> model = CreateBoxSurface(4.5, 1.8, 1.4, 1, 1, 1, false, nullptr);
    // The tree is built in the model's own space, so one tree serves both placements, unequal
    // scaling included.
    RefPtr<BoxTree> tree = BuildBoxTree(model.Get(), 0.1, 4);
    auto place = [&](double size, double z) {
        // The scaling has to come first: it acts along the model's own axes and makes it a cube.
        // After the turn it would shear the box at most yaw angles.
        return Matrix4::Scale(size / 4.5, size / 1.8, size / 1.4) * Matrix4::RotationZ(c.yaw) *
               Matrix4::Translation(0, 0, z);
    };
    // The lower cube spans z = 0 to 1. The upper centre is set so that its bottom lies at 1 -
    // sink: for a size of 0.8 and a sink of 0.005 the centre is at 1.395 and the bottom at 0.995.
    Matrix4 ma = place(1, 0.5), mb = place(c.upper, 1 + c.upper / 2 - c.sink);
    PlacedSurface a{model.Get(), tree.Get(), ma}, b{model.Get(), tree.Get(), mb};
    Array<int32_t> list;
    int pairs = CollectSurfaceOverlaps(a, b, &list);
    if (c.sink > 0) {
        EXPECT_GT(pairs, 0);
        EXPECT_TRUE(SurfacesOverlap(a, b));
        // Every pair the tree finds is one that the triangles placed in the world form.
        std::set<FacePair> brute = BrutePairs(*model, *model, ma, mb);
        // The check goes one way: every pair found must be a real one, but the counts are not
        // compared.
        for (const FacePair& p : PairsFrom(list, 0)) EXPECT_TRUE(brute.count(p)) << p.first << ", " << p.second;
    } else {
        EXPECT_EQ(pairs, 0);
        EXPECT_FALSE(SurfacesOverlap(a, b));
    }
}
std::vector<StackedPairCase> StackedPairCases() {
    std::vector<StackedPairCase> cases;
    // 6 angles, 2 sizes and 4 depths make 48 cases. Sinks go from 0.1 mm to 5 mm, and the negative
    // one leaves a gap of 1 mm.
    for (double yaw : {0.0, 0.1, 0.4, 0.8, 1.3, 2.5})
        for (double upper : {1.0, 0.8})
            for (double sink : {1e-4, 1e-3, 5e-3, -1e-3}) cases.push_back({yaw, upper, sink});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Placements, StretchedStackOverlap, ::testing::ValuesIn(StackedPairCases()));

// ---- Hand-computed and edge cases -----------------------------------------------------------------------

TEST(BoxTreeEdgeCases, ASurfaceWithoutFacesGivesAnEmptyLeafAndNeutralResults) {
    for (bool nullSurface : {false, true}) {
        RefPtr<Surface> empty = new Surface();
        // Only the build is given the null surface. The queries below receive the empty one in
        // both rounds, so they depend on the tree having no records.
        const Surface* s = nullSurface ? nullptr : empty.Get();
        RefPtr<BoxTree> tree = BuildBoxTree(s, 0.5, 10);
        ASSERT_TRUE(tree);
        EXPECT_TRUE(tree->IsLeaf());
        EXPECT_EQ(tree->count, 0);
        EXPECT_EQ(tree->box.centre, Vector3());
        EXPECT_EQ(tree->box.size, Vector3());

        // A ray through the origin, where the zero box lies, still finds nothing.
        Vector3 o(-1, 0, 0), d(1, 0, 0);
        int32_t face = 5;
        EXPECT_EQ(BoxTree::RayCast(o, d, tree.Get(), empty.Get(), false, &face), -1);
        EXPECT_EQ(BoxTree::SegmentCast(o, d * 2, tree.Get(), empty.Get(), false, &face), -1);
        EXPECT_EQ(face, 5);
        Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
        Array<int32_t> list;
        EXPECT_FALSE(BoxTree::OverlapsPlane(p0, p1, p2, tree.Get(), empty.Get()));
        EXPECT_EQ(BoxTree::CollectPlaneOverlaps(p0, p1, p2, tree.Get(), empty.Get(), &list), 0);
        PlacedSurface placed{empty.Get(), tree.Get(), Matrix4::Identity()};
        EXPECT_FALSE(SurfacesOverlap(placed, placed));
        EXPECT_EQ(CollectSurfaceOverlaps(placed, placed, &list), 0);
        // The distance looks at the box, and a box without extent counts as a miss. A box with
        // extent is measured even if it has no records, as a later test shows.
        EXPECT_EQ(SurfaceRayBoxDistance(o, d, placed), -1);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(BoxTreeEdgeCases, MissingSurfaceTreeOrListGivesNeutralResults) {
    RefPtr<Surface> s = MakeSoup(1, 50, 1, 0.5);
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 10);
    Matrix4 id;
    Vector3 o(-5, 0, 0), d(1, 0, 0), p0, p1(1, 0, 0), p2(0, 1, 0);
    int32_t face = -1;
    EXPECT_EQ(BoxTree::RayCast(o, d, tree.Get(), s.Get(), false, nullptr),
              BoxTree::RayCast(o, d, tree.Get(), s.Get(), false, &face))
        << "a null face pointer is skipped";
    EXPECT_EQ(BoxTree::RayCast(o, d, nullptr, s.Get(), false, &face), -1);
    EXPECT_EQ(BoxTree::RayCast(o, d, tree.Get(), nullptr, false, &face), -1);
    PlacedSurface noTree{s.Get(), nullptr, id}, noSurface{nullptr, tree.Get(), id},
        whole{s.Get(), tree.Get(), id};
    Array<int32_t> list;
    // Each query is given the incomplete surface on its own, and the overlap test gets it on
    // either side, since a check on only one argument would miss the other.
    for (const PlacedSurface& lacking : {noTree, noSurface}) {
        EXPECT_FALSE(SurfacesOverlap(whole, lacking));
        EXPECT_FALSE(SurfacesOverlap(lacking, whole));
        EXPECT_EQ(CollectSurfaceOverlaps(whole, lacking, &list), 0);
        EXPECT_FALSE(SurfaceOverlapsPlane(p0, p1, p2, lacking));
        EXPECT_EQ(CollectSurfacePlaneOverlaps(p0, p1, p2, lacking, &list), 0);
        EXPECT_EQ(SurfaceRayCast(o, d, lacking, false, nullptr), -1);
        EXPECT_EQ(SurfaceSegmentCast(o, d * 10, lacking, false, nullptr), -1);
    }
    // One list went through all the calls above, so a single look at the end shows that none of
    // them appended anything.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(SurfaceRayBoxDistance(o, d, noTree), -1);
    EXPECT_GT(SurfaceRayBoxDistance(o, d, noSurface), 0) << "the root box needs no surface";
    // The returned number is that of entries appended, so without a list it is 0 even for a mesh
    // laid over itself.
    EXPECT_EQ(CollectSurfaceOverlaps(whole, whole, nullptr), 0);
    EXPECT_EQ(CollectSurfacePlaneOverlaps(p0, p1, p2, whole, nullptr), 0);
}

TEST(BoxTreeEdgeCases, ARootBoxWithoutRecordsIsStillMeasuredByTheRay) {
    // A mesh without a usable model keeps a unit box and no records; the distance needs only the box.
    RefPtr<BoxTreeNode> unitBox = new BoxTreeNode();
    unitBox->box = BoundingBox(Vector3(), Vector3(1, 1, 1));
    PlacedSurface placed{nullptr, unitBox.Get(), Matrix4::Translation(0, 0, 1)};
    // The box is moved to z = 1 and its near face lies at x = -0.5. The way from -5 is 4.5, and
    // with a direction of length 2 the parameter is 2.25. The result is in units of the direction,
    // not a length.
    EXPECT_NEAR(SurfaceRayBoxDistance(Vector3(-5, 0, 1), Vector3(2, 0, 0), placed), 4.5 / 2, 1e-6);
    // After the move the box spans z = 0.5 to 1.5, and this ray stays at z = 0.
    EXPECT_EQ(SurfaceRayBoxDistance(Vector3(-5, 0, 0), Vector3(2, 0, 0), placed), -1)
        << "passes below the box";
    EXPECT_EQ(SurfaceRayCast(Vector3(-5, 0, 1), Vector3(2, 0, 0), placed, false, nullptr), -1);
}

TEST(BoxTreeEdgeCases, SmallOrTinyMeshesAreASingleLeaf) {
    struct Case {
        const char* what;
        RefPtr<Surface> surface;
    };
    // Each entry stops the split for one reason. The first two have no more than 10 faces, though
    // widely spread. In the third, anchors within 0.2 and offsets within 0.05 keep the extent to
    // 0.5 at most, so 300 faces stay together.
    Case cases[] = {{"ten faces", MakeSoup(2, 10, 5, 1)},
                    {"one face", MakeSoup(2, 1, 5, 1)},
                    {"extent at most 0.5", MakeSoup(3, 300, 0.2, 0.05)}};
    for (const Case& c : cases) {
        RefPtr<BoxTree> tree = BuildBoxTree(c.surface.Get(), 0.5, 10);
        EXPECT_TRUE(tree->IsLeaf()) << c.what;
        EXPECT_EQ(tree->count, c.surface->faces.Count()) << c.what;
    }
    // One face more than the leaf size. The temporary surface is released after this statement,
    // which does no harm since only the tree is looked at.
    RefPtr<BoxTree> split = BuildBoxTree(MakeSoup(2, 11, 5, 1).Get(), 0.5, 10);
    EXPECT_FALSE(split->IsLeaf()) << "eleven spread faces split";
}

TEST(BoxTreeEdgeCases, ACentreOnTheSplitValueGoesToChildTwo) {
    // Thin triangles along x: box [0, 4], split at x = 2; face 1's box centre is exactly 2.
    auto along = [](double x0, double x1) {
        return std::array<Vector3, 3>{Vector3(x0, 0, 0), Vector3(x1, 0, 0), Vector3(x0, 0.1, 0)};
    };
    // The box centres are at x = 0.5, 2 and 3.5. Only 3.5 is greater than 2, so child 1 gets face
    // 2 alone, and the face exactly on the split goes with face 0 to child 2.
    RefPtr<Surface> s = MakeTriangles({along(0, 1), along(1.5, 2.5), along(3, 4)});
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 1);
    ASSERT_FALSE(tree->IsLeaf());
    ASSERT_EQ(tree->child1->count, 1);
    EXPECT_EQ((*tree->triangles)[tree->child1->first].face, 2);
    std::set<int32_t> below;
    for (int32_t i = tree->child2->first; i < tree->child2->first + tree->child2->count; ++i) {
        below.insert((*tree->triangles)[i].face);
    }
    EXPECT_EQ(below, (std::set<int32_t>{0, 1}));
}

TEST(BoxTreeEdgeCases, IdenticalFacesAreHalvedByPositionAndTheBuildEnds) {
    std::array<Vector3, 3> t{Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(0, 3, 1)};
    // All centres coincide with the split value, so no record is above it and every split has to
    // be the halving by position.
    RefPtr<Surface> s = MakeTriangles(std::vector<std::array<Vector3, 3>>(1000, t));
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 10);
    for (const BoxTreeNode* leaf : Leaves(*tree)) EXPECT_LE(leaf->count, 10);
    // The larger halves go 1000, 500, 250, 125, 63, 32, 16, 8, so seven halvings are enough to get
    // to 10 or fewer.
    EXPECT_LE(Depth(*tree), 7) << "halving 1000 faces into leaves of at most 10";
    int32_t face = -1;
    // The triangle lies in the plane z = y / 3, so at y = 1 the ray coming down from z = 5 meets
    // it at z = 1/3.
    EXPECT_NEAR(BoxTree::RayCast(Vector3(1, 1, 5), Vector3(0, 0, -1), tree.Get(), s.Get(), false, &face),
                5 - 1.0 / 3, 1e-12);
    EXPECT_EQ(face, (*tree->triangles)[0].face)
        << "every face is hit at once: the first leaf of child 1 wins";
    // Halving by position does not move records, so the first record is still face 0.
    EXPECT_EQ(face, 0);
}

TEST(BoxTreeEdgeCases, FacesPeeledOneAtATimeBuildADeepTreeThatStillAnswers) {
    // Big triangles whose box centres double from one to the next: each split takes off only the last.
    std::vector<std::array<Vector3, 3>> triangles;
    for (int k = 0; k < 400; ++k) {
        // The centres run from 2^-200 to 2^199. The root box is split near 2^198, and only the
        // last centre is greater; the same then holds for the rest, level by level. Once x is too
        // small to alter x - 10, the centres coincide and halving takes over.
        double x = std::ldexp(1.0, k - 200);
        triangles.push_back({Vector3(x - 10, 0, 0), Vector3(x + 10, 0, 0), Vector3(x, 1, 0)});
    }
    RefPtr<Surface> s = MakeTriangles(triangles);
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 1);
    EXPECT_GT(Depth(*tree), 100);
    Vector3 o(0.5, 0.25, 3), d(0, 0, -1);
    Hit expected = BruteCast(Cast::Ray, o, d, *s, false);
    int32_t face = -1;
    // Only the parameter is compared. Many of these triangles lie over one another in z = 0, so
    // several faces are hit at the same t.
    EXPECT_EQ(BoxTree::RayCast(o, d, tree.Get(), s.Get(), false, &face), expected.t);
    Array<int32_t> list;
    // The three points span the plane x = 0, which is crossed only by triangles whose centre is at
    // most 10 away from it.
    EXPECT_EQ(BoxTree::CollectPlaneOverlaps(Vector3(), Vector3(0, 1, 0), Vector3(0, 0, 1), tree.Get(),
                                            s.Get(), &list),
              int(BrutePlaneFaces(Vector3(), Vector3(0, 1, 0), Vector3(0, 0, 1), *s).size()));
}

TEST(BoxTreeEdgeCases, OfTwoHitsAtTheSameParameterTheFirstFoundWins) {
    std::array<Vector3, 3> t{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)};
    std::array<Vector3, 3> behind{Vector3(0, 0, -1), Vector3(2, 0, -1), Vector3(0, 2, -1)};
    // The farther face comes first so that it has to be replaced: the ray finds t = 3 at face 0,
    // then 2 at face 1, and the equal 2 at face 2 no longer counts as nearer.
    RefPtr<Surface> s = MakeTriangles({behind, t, t});
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 10);
    ASSERT_TRUE(tree->IsLeaf());
    int32_t face = -1;
    EXPECT_DOUBLE_EQ(
        BoxTree::RayCast(Vector3(0.5, 0.5, 2), Vector3(0, 0, -1), tree.Get(), s.Get(), false, &face), 2);
    EXPECT_EQ(face, 1);
    // The segment is 4 long, so the same point 2 below the origin has the parameter 0.5 instead of
    // 2.
    EXPECT_DOUBLE_EQ(
        BoxTree::SegmentCast(Vector3(0.5, 0.5, 2), Vector3(0, 0, -4), tree.Get(), s.Get(), false, &face),
        0.5);
    EXPECT_EQ(face, 1);
}

TEST(BoxTreeEdgeCases, CullSkipsFacesSeenFromBehind) {
    // Counter-clockwise seen from +z: its front faces up.
    RefPtr<Surface> s = MakeTriangles({{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}});
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 10);
    Vector3 above(0.5, 0.5, 2), below(0.5, 0.5, -2);
    EXPECT_DOUBLE_EQ(BoxTree::RayCast(above, Vector3(0, 0, -1), tree.Get(), s.Get(), true, nullptr), 2);
    // From below the corners run clockwise, so with culling the face is passed over; the next call
    // finds it with culling off.
    EXPECT_EQ(BoxTree::RayCast(below, Vector3(0, 0, 1), tree.Get(), s.Get(), true, nullptr), -1);
    EXPECT_DOUBLE_EQ(BoxTree::RayCast(below, Vector3(0, 0, 1), tree.Get(), s.Get(), false, nullptr), 2);
    // The segment goes from z = 2 down to z = 0.5 and the face lies at z = 0.
    EXPECT_EQ(BoxTree::SegmentCast(above, Vector3(0, 0, -1.5), tree.Get(), s.Get(), false, nullptr), -1)
        << "the segment ends short of the face";
}

TEST(BoxTreeEdgeCases, WorldParametersHoldUnderAScaledRotatedPlacement) {
    // A face in z = 0 and one in z = -1, placed by scaling z by 3, turning a quarter about x (z to +y)
    // and moving by (0, -6, 0): in the world the first lies in the plane y = -6, the second in y = -9.
    RefPtr<Surface> s = MakeTriangles({{Vector3(-1, -1, 0), Vector3(1, -1, 0), Vector3(0, 1, 0)},
                                       {Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(0, 1, -1)}});
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 10);
    // Applied from left to right: scale, turn, move.
    Matrix4 m = Matrix4::Scale(2, 2, 3) * Matrix4::RotationX(-kPi / 2) * Matrix4::Translation(0, -6, 0);
    PlacedSurface placed{s.Get(), tree.Get(), m};
    ASSERT_NEAR(Matrix4::TransformPoint(Vector3(0, 0, 0), m).y, -6, 1e-12);
    Vector3 origin(0, 4, 0), direction(0, -2, 0);  // reaches y = -6 at t = 5
    int32_t face = -1;
    // From y = 4 to y = -6 is 10, at 2 per unit of t. The parameter is the same in the world and
    // in the surface's own space as long as the direction is transformed without being normalised;
    // the second face would be reached at 6.5.
    EXPECT_NEAR(SurfaceRayCast(origin, direction, placed, false, &face), 5, 1e-12);
    EXPECT_EQ(face, 0);
    // Ten times the direction covers 20 units, of which 10 lead to the face, hence 0.5. Four times
    // covers only 8 and ends at y = -4.
    EXPECT_NEAR(SurfaceSegmentCast(origin, direction * 10, placed, false, &face), 0.5, 1e-12);
    EXPECT_EQ(SurfaceSegmentCast(origin, direction * 4, placed, false, &face), -1);
    // The root box's entry face is the plane y = -6 (give or take the 1e-6 by which the box faces are
    // moved inwards, scaled by 3).
    EXPECT_NEAR(SurfaceRayBoxDistance(origin, direction, placed), 5, 1e-5);
}

TEST(BoxTreeEdgeCases, FacesOutsideTheVertexArrayAreSkipped) {
    RefPtr<Surface> s = MakeSoup(8, 40, 2, 0.5);
    // One index just past the end and, below, a negative one: the two sides on which an index can
    // be out of range.
    s->faces[7].b = s->vertices.Count();
    s->faces[12].c = -1;
    RefPtr<BoxTree> tree = BuildBoxTree(s.Get(), 0.5, 4);
    EXPECT_EQ(tree->count, 38);
    for (const BoxTreeTriangle& r : *tree->triangles) EXPECT_TRUE(r.face != 7 && r.face != 12);

    // Faces dropped after the build: the queries skip the records that lost their faces.
    RefPtr<BoxTree> full = BuildBoxTree(MakeSoup(8, 40, 2, 0.5).Get(), 0.5, 4);
    // Only faces 0 to 4 are left, while the tree still has records of faces 5 to 39, whose indices
    // now point past the end of the array.
    s->faces.SetSize(5);
    for (const RandomCast& c : RandomCasts(3, 200, Cast::Ray)) {
        int32_t face = -1;
        double t = BoxTree::RayCast(c.origin, c.direction, full.Get(), s.Get(), false, &face);
        if (t >= 0) {
            EXPECT_LT(face, 5);
        }
    }
    Array<int32_t> list;
    PlacedSurface placed{s.Get(), full.Get(), Matrix4::Identity()};
    // Laying the mesh over itself puts the outdated records on both sides of the pair test. The
    // number of pairs is not checked, only that no dropped face is named.
    CollectSurfaceOverlaps(placed, placed, &list);
    for (int32_t face : list) EXPECT_LT(face, 5);
}

TEST(BoxTreeEdgeCases, RecordsThatCannotBeAllocatedGiveNoTree) {
    RefPtr<Surface> s = MakeSoup(9, 100, 2, 0.5);
    // Set only after the surface is complete, because the arrays of the surface would otherwise
    // use up the one failure.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(BuildBoxTree(s.Get(), 0.5, 10));
    // The setting is shared by all arrays, so it is put back to zero; anything left over would
    // strike a later allocation or another test.
    ArrayStorage::FailNextAllocations(0);
    EXPECT_TRUE(BuildBoxTree(s.Get(), 0.5, 10));
}

TEST(BoxTreeEdgeCases, APairThatCannotBeAppendedIsNotCounted) {
    RefPtr<Surface> a = MakeSuperellipsoid(10, 12, Vector3(1, 1, 1), 1, 1);
    RefPtr<BoxTree> tree = BuildBoxTree(a.Get(), 0.5, 10);
    Matrix4 ma, mb = Matrix4::Translation(0.5, 0.2, 0.1);
    PlacedSurface placedA{a.Get(), tree.Get(), ma}, placedB{a.Get(), tree.Get(), mb};
    Array<int32_t> list;
    ASSERT_TRUE(list.Append(1) && list.Reserve(1));
    // The failure is armed last, when the surfaces, the tree and the list's first entry already
    // exist, so that it falls within the query.
    ArrayStorage::FailNextAllocations(1);
    int n = CollectSurfaceOverlaps(placedA, placedB, &list);
    ArrayStorage::FailNextAllocations(0);
    // One earlier entry plus two for each counted pair: this also rules out half a pair being left
    // behind when an append fails.
    EXPECT_EQ(list.Count(), 1 + 2 * n) << "the count says what the list holds";
    // A single allocation fails, so the query has to carry on after it, and the pairs that follow
    // are still collected.
    EXPECT_EQ(n + 1, int(BrutePairs(*a, *a, ma, mb).size())) << "only the pair that met the failure is lost";
}

}  // namespace
