// Terrain triangle network: triangle tests, cells, base quads, and imprints of outlines checked against
// the geometry they must keep: the live area, the orientation, no outline edge through a triangle, and the
// areas kept inside and outside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/PlaneGeometry.h"
#include "tests/scene/GroundScene.h"

namespace {

using Outline = std::vector<Vector2>;

// The clockwise case fails on the sign of its cross product, 0 * 0 - 1 * 1 = -1. The last case
// does turn counter-clockwise, but its cross product of 1e-7 over side lengths 1 and 2 gives a
// sine of only 5e-8, which must count as no angle.
TEST(TerrainTriangle, DegenerateWhenCornersMeetTheAngleVanishesOrItTurnsClockwise) {
    EXPECT_FALSE(TerrainTriangle({0, 0}, {1, 0}, {0, 1}).IsDegenerate());
    EXPECT_TRUE(TerrainTriangle({0, 0}, {0, 1}, {1, 0}).IsDegenerate()) << "clockwise";
    EXPECT_TRUE(TerrainTriangle({0, 0}, {1, 0}, {1, 0}).IsDegenerate()) << "equal corners";
    EXPECT_TRUE(TerrainTriangle({0, 0}, {1, 0}, {2, 1e-7}).IsDegenerate()) << "no angle at c0";
}

// The long edge is the line x + y = 4, so (2, 2) lies exactly on it and (3, 3) beyond it.
TEST(TerrainTriangle, ContainsOnlyPointsStrictlyInside) {
    const TerrainTriangle t({0, 0}, {4, 0}, {0, 4});
    EXPECT_TRUE(t.ContainsStrictly({1, 1}));
    EXPECT_FALSE(t.ContainsStrictly({2, 0})) << "on an edge";
    EXPECT_FALSE(t.ContainsStrictly({2, 2})) << "on the long edge";
    EXPECT_FALSE(t.ContainsStrictly({4, 0})) << "a corner";
    EXPECT_FALSE(t.ContainsStrictly({3, 3}));
}

// Results are indexed by edge: 0 is c0 to c1, 1 is c1 to c2, 2 is c2 to c0. The line x = 1 meets
// edge 0 at y = 0 and edge 1 at y = 4 - 1 = 3, and runs parallel to edge 2. The ends of the
// segment count as crossings, the corners of the triangle do not.
TEST(TerrainTriangle, CrossEdgesFindsCrossingsStrictlyBetweenCorners) {
    const TerrainTriangle t({0, 0}, {4, 0}, {0, 4});
    Vector2 I[3];
    bool f[3];
    ASSERT_TRUE(t.CrossEdges({1, -1}, {1, 5}, I, f));
    EXPECT_TRUE(f[0] && f[1] && !f[2]);
    EXPECT_EQ(I[0], Vector2(1, 0));
    EXPECT_EQ(I[1], Vector2(1, 3));
    EXPECT_EQ(I[2], Vector2(0, 0)) << "an edge not crossed keeps (0, 0)";
    EXPECT_FALSE(t.CrossEdges({-1, 5}, {5, -1}, I, f)) << "through the corners (0, 4) and (4, 0) only";
    ASSERT_TRUE(t.CrossEdges({2, 2}, {2, -1}, I, f)) << "from a point on an edge, ends included";
    EXPECT_TRUE(f[0] && f[1] && !f[2]);
    EXPECT_EQ(I[1], Vector2(2, 2));
    EXPECT_FALSE(t.CrossEdges({5, 5}, {6, 6}, I, f));
}

TEST(TerrainGrid, OverAHundredByTenWithQuadsOfTwoMetres) {
    GroundScene s;
    TerrainSurface& terrain = s.Terrain();
    Array<TerrainTriangle> list;
    // Quads and cells are separate divisions of the same rectangle. Quads of 2 over a length of
    // 100 would need 50 columns, but the expected number stops at 20; 20 x 5 quads of two
    // triangles make 200. The grid reaches 0.001 past the rectangle on each side, hence the width
    // 100.002.
    terrain.SetupGrid(list, {0, 0}, {100, 10}, 2.0);
    EXPECT_EQ(terrain.columns, 25);
    EXPECT_EQ(terrain.rows, 5);
    EXPECT_EQ(list.Count(), 200) << "20 x 5 base quads";
    EXPECT_NEAR(terrain.cellWidth, 100.002 / 25, 1e-12);
    for (const TerrainTriangle& t : list) EXPECT_FALSE(t.IsDegenerate());
    // Every triangle stands in every cell its rectangle overlaps.
    for (int i = 0; i < list.Count(); ++i) {
        int c0, r0, c1, r1;
        ASSERT_TRUE(terrain.CellsOfTriangle(list[i], &c0, &r0, &c1, &r1));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // Cells hold indices into the list, not triangles, so moving entries in the list
                // without updating the cells would break the lookup. The cell range is inclusive
                // at both ends.
                const Array<int>& cell = terrain.Cell(c, r);
                EXPECT_NE(std::find(cell.begin(), cell.end(), i), cell.end()) << i;
            }
    }
}

TEST(TerrainGrid, NarrowRectanglesAndLargeOrZeroQuadsGiveOneCellAndOneQuad) {
    GroundScene s;
    TerrainSurface& terrain = s.Terrain();
    // The same terrain is set up four times, so each setup must replace the columns and rows of
    // the one before.
    for (double quad : {50.0, 0.0, -1.0, double(NAN)}) {
        Array<TerrainTriangle> list;
        terrain.SetupGrid(list, {0, 0}, {3, 3}, quad);
        EXPECT_EQ(terrain.columns, 1);
        EXPECT_EQ(terrain.rows, 1);
        // A size of 0 expects the full 20 x 20 quads, 800 triangles. NaN compares unequal to 0 and
        // so expects 2, like the oversized and the negative quad.
        EXPECT_EQ(list.Count(), quad == 0 ? 2 * 20 * 20 : 2) << quad;
    }
}

TEST(TerrainGrid, CellsOutsideTheGridAreRefused) {
    GroundScene s;
    TerrainSurface& terrain = s.Terrain();
    Array<TerrainTriangle> list;
    terrain.SetupGrid(list, {0, 0}, {10, 10}, 2);
    // Starts at 9 so that the 0 expected after the refused point proves the call wrote it.
    int c = 9, r = 9, c1, r1;
    EXPECT_FALSE(terrain.CellOfPoint({11, 5}, &c, &r));
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(terrain.CellOfPoint({10.001, 10.001}, &c, &r)) << "the closed rectangle";
    // The far corner lies on the end of the fifth column, where plain division would give index 5;
    // it must land in the last column, 4.
    EXPECT_EQ(c, 4);
    EXPECT_FALSE(terrain.CellsOfSegment({11, 0}, {12, 5}, &c, &r, &c1, &r1));
    // A segment that is partly outside is accepted and its range is cut to the grid: x = -5
    // becomes column 0, and x = 5 falls in column 2 of cells about 2 wide.
    EXPECT_TRUE(terrain.CellsOfSegment({-5, 5}, {5, 5}, &c, &r, &c1, &r1));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(c1, 2);
}

// The part of the closed polygon inside the rectangle (Sutherland-Hodgman, one side at a time).
Outline ClipToRect(Outline polygon, Vector2 min, Vector2 max) {
    // Keeps each corner that is inside and adds the crossing point wherever an edge changes sides,
    // which preserves the order of the corners. An empty polygon stays empty, as the loop body
    // with its modulo never runs.
    auto clip = [&](auto inside, auto cross) {
        Outline out;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cross(a, b));
        }
        polygon = out;
    };
    auto atX = [](double x) {
        // The divisor can't be zero: clip calls this only when a and b are on different sides, so
        // their x differs. For (15.5, 3.3) to (26.1, 2.2) at x = 20.001 the fraction is 4.501 /
        // 10.6 = 0.425, giving y of about 2.83.
        return [x](Vector2 a, Vector2 b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); };
    };
    auto atY = [](double y) {
        return [y](Vector2 a, Vector2 b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); };
    };
    // Each call clips the result of the previous one. A concave outline may come out with edges
    // that run back over each other, but these cancel in the signed area.
    clip([&](Vector2 p) { return p.x >= min.x; }, atX(min.x));
    clip([&](Vector2 p) { return p.x <= max.x; }, atX(max.x));
    clip([&](Vector2 p) { return p.y >= min.y; }, atY(min.y));
    clip([&](Vector2 p) { return p.y <= max.y; }, atY(max.y));
    return polygon;
}

// The absolute value makes clockwise and counter-clockwise outlines compare alike; an outline
// clipped away entirely counts as 0.
double Area(const Outline& o) {
    return o.empty() ? 0 : std::fabs(SignedArea(o.data(), int(o.size())));
}

// Triangles that are no longer live may still be in the list, so they must be left out of the sum.
double LiveArea(const Array<TerrainTriangle>& list) {
    double area = 0;
    for (const TerrainTriangle& t : list)
        if (t.IsLive()) area += t.Area();
    return area;
}

// Whether the segment passes through the open interior of the triangle: the part of it that lies at least
// `margin` inside all three edges is longer than the margin (Cyrus-Beck clipping).
bool CrossesInterior(const TerrainTriangle& t, Vector2 a, Vector2 b, double margin) {
    // The segment's parameter range still inside, narrowed by each edge in turn.
    double t0 = 0, t1 = 1;
    const Vector2 corners[3] = {t.c0, t.c1, t.c2};
    const double twiceArea = Vector2::Cross(t.e01, t.e02);
    for (int k = 0; k < 3; ++k) {
        const Vector2 p = corners[k], q = corners[(k + 1) % 3];
        const double length = Vector2::Distance(p, q);
        // Signed distance to the edge's line, positive inside a counter-clockwise triangle.
        auto distance = [&](Vector2 x) { return Vector2::Cross(q - p, x - p) / length * (twiceArea > 0 ? 1 : -1); };
        const double da = distance(a) - margin, db = distance(b) - margin;
        // Also covers a segment running along an edge: both distances are 0 - margin, so it
        // doesn't count as crossing.
        if (da < 0 && db < 0) return false;
        // The signs of da and db differ here, so the divisor isn't zero. With da = -1 and db = 3
        // the segment enters at -1 / -4 = 0.25; with da = 3 and db = -1 it leaves at 3 / 4 = 0.75.
        if (da < 0) t0 = std::max(t0, da / (da - db));
        if (db < 0) t1 = std::min(t1, da / (da - db));
    }
    // If the segment leaves before it enters, t1 - t0 is negative and the result is false.
    return (t1 - t0) * Vector2::Distance(a, b) > margin;
}

struct ImprintCase {
    const char* name;
    Outline outline;
};

// GoogleTest builds a new fixture for each test and outline, so every imprint starts from an
// untouched grid of 10 x 5 quads.
class Imprints : public ::testing::TestWithParam<ImprintCase> {
protected:
    GroundScene s;
    Array<TerrainTriangle> list;
    Array<Vector2> outline;
    Vector2 rectMin, rectMax;

    void SetUp() override {
        s.Terrain().SetupGrid(list, {0, 0}, {20, 10}, 2);
        for (const Vector2& p : GetParam().outline) outline.Append(p);
        // The imprint calls take the outline's bounding rectangle from the caller, so it must be
        // computed after the outline is filled.
        BoundingRect2D(outline.Data(), 0, outline.Count(), &rectMin, &rectMax);
    }
    // Measured from the grid's own corners because it is larger than the 20 x 10 asked for: 20.002
    // x 10.002 = 200.060004, far outside the tolerance of 1e-9 times the area if 200 were used.
    double GridArea() const {
        const TerrainSurface& t = s.Terrain();
        return (t.gridMax.x - t.gridMin.x) * (t.gridMax.y - t.gridMin.y);
    }
    // Clipped first, since some outlines reach past the grid and no triangles exist out there.
    double InsideArea() const {
        return Area(ClipToRect(GetParam().outline, s.Terrain().gridMin, s.Terrain().gridMax));
    }
};

TEST_P(Imprints, KeepTheAreaAndTheOrientationAndLetNoOutlineEdgeThroughATriangle) {
    // This imprint only splits triangles and removes no ground, so the live area must still equal
    // the whole grid.
    s.Terrain().ImprintPolygon(list, outline, rectMin, rectMax);
    EXPECT_NEAR(LiveArea(list), GridArea(), 1e-9 * GridArea());
    const int n = outline.Count();
    for (const TerrainTriangle& t : list) {
        if (!t.IsLive()) continue;
        // Slivers of no area may stay where an edge runs through a corner; none is turned over.
        EXPECT_GT(Vector2::Cross(t.e01, t.e02), -1e-12) << "counter-clockwise";
        for (int k = 0; k < n; ++k)
            EXPECT_FALSE(CrossesInterior(t, outline[k], outline[(k + 1) % n], 1e-9))
                << "edge " << k << " through (" << t.c0.x << ", " << t.c0.y << ") (" << t.c1.x << ", " << t.c1.y
                << ") (" << t.c2.x << ", " << t.c2.y << ")";
    }
}

// Stricter than the plain imprint test, which tolerates live slivers: after keeping or cutting,
// each live triangle must be proper.
void ExpectAllProper(const Array<TerrainTriangle>& list) {
    for (const TerrainTriangle& t : list)
        EXPECT_TRUE(!t.IsLive() || !t.IsDegenerate()) << "(" << t.c0.x << ", " << t.c0.y << ")";
}

TEST_P(Imprints, KeepInsideKeepsExactlyTheOutlinesArea) {
    s.Terrain().ImprintKeepInside(list, outline, rectMin, rectMax);
    EXPECT_NEAR(LiveArea(list), InsideArea(), 1e-9 * GridArea());
    ExpectAllProper(list);
}

// The counterpart of keeping the inside: for the same outline the two live areas add up to the
// whole grid.
TEST_P(Imprints, CutOutKeepsTheRest) {
    s.Terrain().ImprintCutOut(list, outline, rectMin, rectMax);
    EXPECT_NEAR(LiveArea(list), GridArea() - InsideArea(), 1e-9 * GridArea());
    ExpectAllProper(list);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, Imprints,
    ::testing::Values(ImprintCase{"ConvexInside", {{3.3, 2.1}, {9.7, 1.4}, {11.2, 7.9}, {4.1, 8.6}}},
                      ImprintCase{"Clockwise", {{4.1, 8.6}, {11.2, 7.9}, {9.7, 1.4}, {3.3, 2.1}}},
                      ImprintCase{"Concave", {{2.5, 1.5}, {15.3, 1.7}, {15.1, 8.4}, {8.7, 3.9}, {2.8, 8.8}}},
                      ImprintCase{"OverTheGridsEdge", {{15.5, 3.3}, {26.1, 2.2}, {25.4, 7.7}, {16.2, 8.1}}},
                      ImprintCase{"ThroughAGridCorner", {{-3.0, -2.0}, {5.3, -1.1}, {4.4, 3.7}}},
                      // On the edges of base quads: x = 8 and 12 are quad columns (quad width 20.002 / 10).
                      ImprintCase{"AlongQuadEdges", {{7.9993, 1.9993}, {12.0003, 1.9993}, {12.0003, 6.0001}}},
                      ImprintCase{"ThroughQuadCorners", {{-0.001, -0.001}, {20.001, 10.001}, {10, 10.001}}},
                      ImprintCase{"Thin", {{1, 5}, {19, 5.01}, {1, 5.02}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The outline doesn't touch the grid, so cutting it out or imprinting it must leave all 50
// triangles (5 x 5 quads of two) alone. Keeping the inside comes last because it leaves nothing
// live to test with.
TEST(ImprintKeepInside, AnOutlineOffTheGridRemovesEverything) {
    GroundScene s;
    Array<TerrainTriangle> list;
    s.Terrain().SetupGrid(list, {0, 0}, {10, 10}, 2);
    Array<Vector2> outline;
    for (Vector2 p : {Vector2(20, 20), Vector2(30, 20), Vector2(30, 30)}) outline.Append(p);
    s.Terrain().ImprintCutOut(list, outline, {20, 20}, {30, 30});
    s.Terrain().ImprintPolygon(list, outline, {20, 20}, {30, 30});
    EXPECT_EQ(list.Count(), 50);
    for (const TerrainTriangle& t : list) EXPECT_TRUE(t.IsLive());
    s.Terrain().ImprintKeepInside(list, outline, {20, 20}, {30, 30});
    for (const TerrainTriangle& t : list) EXPECT_FALSE(t.IsLive());
}

TEST(ImprintPolygon, APointOnAnEdgeSplitsOnlyWhereTheOutlineCrosses) {
    GroundScene s;
    Array<TerrainTriangle> list;
    s.Terrain().SetupGrid(list, {0, 0}, {3, 3}, 50);  // one quad: its diagonal runs from (x0, y1) to (x1, y0)
    ASSERT_EQ(list.Count(), 2);
    // A copy, so that the corners stay valid whatever the imprint does to the list.
    const TerrainTriangle first = list[0];
    const Vector2 onDiagonal = (first.c1 + first.c2) * 0.5;
    Array<Vector2> outline;
    outline.Append(onDiagonal);
    // With one point, the outline's only edge runs from the point to itself and the rectangle has
    // no size. The point is the diagonal's midpoint, on the edge both triangles share.
    s.Terrain().ImprintPolygon(list, outline, onDiagonal, onDiagonal);
    EXPECT_EQ(list.Count(), 2) << "a single point on an edge splits nothing";
}

}  // namespace
