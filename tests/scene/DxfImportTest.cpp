// DXF import: the real drawings, the entity rules, the centring and bounds, the crafted files that once
// ran away (self-inserting blocks, huge arrays and angles, separators in values), broken and missing
// files, and the store's life beside the simulation.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "scene/DxfPalette.h"
#include "scene/DxfParser.h"
#include "scene/DxfStore.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"
#include "tests/scene/DxfTestFiles.h"

using namespace dxftest;

namespace {

// What a crafted file may take to load: a second in an optimised build; the builds with checks (no
// NDEBUG, sanitizers) run several times slower.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr double kLoadSeconds = 1.0;
#else
constexpr double kLoadSeconds = 10.0;
#endif

// Starts inside out, with lo at plus and hi at minus infinity, so the first point taken sets both
// corners. An extent that took no point stays infinite, and the centring checks then fail rather
// than pass on an empty drawing.
struct Extent {
    Vector3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    void Take(const Vector3& p) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Vector3 Size() const { return hi - lo; }
};

Extent FacesExtent(const DxfStore& s) {
    Extent e;
    for (const DxfFace& f : s.faces) {
        e.Take(f.p0);
        e.Take(f.p1);
        e.Take(f.p2);
    }
    return e;
}

// Includes line ends as well as face corners, because the import centres the drawing by both. The
// store's bounds cover the faces alone, so they can't stand in for this.
Extent WholeExtent(const DxfStore& s) {
    Extent e = FacesExtent(s);
    for (const Vector3& p : s.lines) e.Take(p);
    return e;
}

// lo + hi is twice the centre, so comparing the sum with 0 tests the centre without halving. In z
// it is the lowest point, not the middle, that must lie at 0.
void ExpectCentredOnTheGround(const DxfStore& s) {
    Extent e = WholeExtent(s);
    EXPECT_NEAR(e.lo.x + e.hi.x, 0, 1e-9) << "x centre at the origin";
    EXPECT_NEAR(e.lo.y + e.hi.y, 0, 1e-9) << "y centre at the origin";
    EXPECT_NEAR(e.lo.z, 0, 1e-12) << "lowest point at z = 0";
}

// Reads the file into a fresh store, timing it.
struct Imported {
    // The parser reads the whole file in its constructor, so timing that one statement times the
    // load. The log is cleared first, so that messages counted afterwards belong to this file.
    // DxfParser is used directly, rather than ImportDxf, so that a test can pass its own limits.
    explicit Imported(const std::wstring& path, const DxfLimits& limits = DxfLimits()) {
        ClearLog();
        auto start = std::chrono::steady_clock::now();
        DxfParser parser(path.c_str(), store, limits);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ok = parser.Succeeded();
    }
    DxfStore store;
    bool ok = false;
    double seconds = 0;
};

// ---- the real drawings ----

struct RealCase {
    // The file name is relative to the dxf folder of the real drawings. The counts are exact,
    // while the size is compared within 0.05.
    const char* file;
    int faces, segments;
    Vector3 size;  // of the faces; zero: not checked
};

class RealDrawings : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealDrawings, GiveTheirFacesAndLinesCentredWithTheLowestPointOnTheGround) {
    const RealCase& c = GetParam();
    Imported in(Interop(c.file));
    ASSERT_TRUE(in.ok);
    EXPECT_EQ(in.store.faces.Count(), c.faces);
    EXPECT_EQ(in.store.SegmentCount(), c.segments);
    EXPECT_EQ(in.store.lineColors.Count(), c.segments);
    ExpectCentredOnTheGround(in.store);
    // A size of zero marks a drawing whose extent is not checked, as for wuson.dxf.
    if (c.size.x > 0) ExpectVectorNear(FacesExtent(in.store).Size(), c.size, 0.05, "size of the faces");
    // The cross product of two edges has twice the triangle's area as its length, so zero means
    // coinciding corners or corners in one line.
    for (const DxfFace& f : in.store.faces)
        EXPECT_GT(Vector3::Length(Vector3::Cross(f.p1 - f.p0, f.p2 - f.p0)), 0) << "no face is degenerate";
    // A real drawing must load without a single log line: no skipped entity and no limit reached.
    EXPECT_TRUE(KeptLogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Interop, RealDrawings,
                         ::testing::Values(RealCase{"lineTest.dxf", 3, 1, {1, 1, 1}},
                                           RealCase{"PinkEggFromLW.dxf", 528, 0, {4.3, 4.2, 5.1}},
                                           RealCase{"wuson.dxf", 3732, 0, {}}));

TEST(DxfBounds, AreTheBoxOfTheFacesAsStoredAndZeroWithoutFaces) {
    Imported in(Interop("lineTest.dxf"));
    // The expected box is taken from the stored faces, after centring, so bounds computed before
    // the shift would not match.
    Extent e = FacesExtent(in.store);
    ExpectVectorNear(in.store.bounds.GetMinCorner(), e.lo, 1e-12, "min corner");
    ExpectVectorNear(in.store.bounds.GetMaxCorner(), e.hi, 1e-12, "max corner");

    ScratchFolder folder;
    Imported lines(folder.Write("lines.dxf", Drawing(Line({5, 5, 5}, {6, 7, 8}))));
    EXPECT_EQ(lines.store.SegmentCount(), 1);
    // Lines don't count towards the bounds: a drawing of one line has a segment but an empty box
    // centred at zero.
    EXPECT_TRUE(lines.store.bounds.IsEmpty());
    EXPECT_EQ(lines.store.bounds.centre, Vector3());
}

// A drawing far from the origin, of lines only, of faces only, or of both: the empty part does not
// pull the centre towards the origin.
TEST(DxfCentring, MovesADrawingFarFromTheOriginWhetherItHoldsLinesFacesOrBoth) {
    // The shift is the x and y centre and the lowest z of all points. For the line alone that is
    // (102, 201, 30), so (100, 200, 30) lands at (-2, -1, 0). With both, x spans 100 to 112 and y
    // 190 to 202, the shift is (106, 196, 30), and the same point lands at (-6, 4, 0).
    ScratchFolder folder;
    const Groups line = Line({100, 200, 30}, {104, 202, 31});
    const Groups face = Face({{110, 190, 35}, {112, 190, 35}, {110, 194, 36}});
    struct Case {
        const char* name;
        Groups entities;
        Vector3 firstPoint;  // where the first stored point lands
    } cases[] = {{"lines", line, {-2, -1, 0}},
                 {"faces", face, {-1, -2, 0}},
                 {"both", Join({line, face}), {-6, 4, 0}}};
    for (const Case& c : cases) {
        Imported in(folder.Write("far.dxf", Drawing(c.entities)));
        ASSERT_TRUE(in.ok) << c.name;
        ExpectCentredOnTheGround(in.store);
        // Where a drawing has lines, the first point is a line start, also in the mixed case; face
        // corners are used only when there are none.
        const Vector3 first = in.store.lines.Count() ? in.store.lines[0] : in.store.faces[0].p0;
        ExpectVectorNear(first, c.firstPoint, 1e-12, c.name);
    }
}

TEST(DxfFaces, AreSortedByColourNumberAndTakeThePaletteColour) {
    ScratchFolder folder;
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // The same triangle four times, so that the colour alone tells the faces apart. The numbers
    // are limited before they are stored and sorted: 30, 2, 300, -4 become 30, 2, 255, 0 and end
    // up as 0, 2, 30, 255.
    Imported in(folder.Write("colours.dxf", Drawing(Join({Face({a, b, c}, 30), Face({a, b, c}, 2),
                                                          Face({a, b, c}, 300), Face({a, b, c}, -4)}))));
    ASSERT_EQ(in.store.faces.Count(), 4);
    const int expected[] = {0, 2, 30, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(in.store.faces[i].colorNumber, expected[i]);
        ExpectVectorNear(in.store.faces[i].color, PaletteColor(expected[i]), 0);
    }
    ExpectVectorNear(in.store.faces[2].color, Vector4(255 / 255.0, 127 / 255.0, 0, 1), 1e-15, "colour 30");
}

// ---- entity rules: what each small drawing stores ----

struct EntityCase {
    // The name becomes part of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    Groups entities;
    Groups blocks;
    int segments, faces;
};

class EntityRules : public ::testing::TestWithParam<EntityCase> {};

TEST_P(EntityRules, StoreTheSegmentsAndFacesOfTheEntity) {
    const EntityCase& c = GetParam();
    ScratchFolder folder;
    Imported in(folder.Write("entity.dxf", Drawing(c.entities, c.blocks)));
    ASSERT_TRUE(in.ok);
    EXPECT_EQ(in.store.SegmentCount(), c.segments);
    EXPECT_EQ(in.store.faces.Count(), c.faces);
}

// Radius 2 about the origin, angles in degrees. With kind CIRCLE the two angles are still written
// but must not matter: 0 to 0 gives a full circle there, while an ARC of zero sweep gives nothing.
Groups Arc(double start, double end, const char* kind = "ARC") {
    return {{0, kind}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}, {50, Number(start)}, {51, Number(end)}};
}

// The flags go into group 70: 1 closes the polyline, 16 makes it a polygon mesh. Vertices lie on
// the parabola (k, k * k), so no two coincide and no three are in line.
Groups Polyline(int flags, int vertices) {
    Groups g = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}};
    for (int k = 0; k < vertices; ++k) g = Join({g, {{0, "VERTEX"}, {8, "0"}}, Point(10, {double(k), double(k * k), 0})});
    return Join({g, {{0, "SEQEND"}}});
}

// A polyface mesh of the four corners of a unit square and one face record with these indices.
Groups Polyface(std::vector<int> indices) {
    // Flag 64 marks the polyface mesh; groups 71 and 72 announce its four vertices and one face.
    Groups g = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "1"}};
    const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const Vector3& p : corners) g = Join({g, {{0, "VERTEX"}, {8, "0"}}, Point(10, p), {{70, "192"}}});
    // Vertices flagged 192 (128 + 64) carry positions, while this one, flagged 128 alone, is the
    // face record. Its own point is a dummy, and its corners follow as groups 71, 72 and so on.
    g = Join({g, {{0, "VERTEX"}, {8, "0"}}, Point(10, {}), {{70, "128"}}});
    // Indices count from 1, and a negative one refers to the vertex of its absolute value. That
    // makes {1, 2, 3, -3} a triangle whose last corner is repeated, not a quad.
    for (size_t k = 0; k < indices.size(); ++k) g.push_back({71 + int(k), std::to_string(indices[k])});
    return Join({g, {{0, "SEQEND"}}});
}

// Corners of the unit square in order around it. A SOLID names its last two corners crosswise,
// which is why its cases give kP3 as the third point and kP2 as the fourth.
const Vector3 kP0(0, 0, 0), kP1(1, 0, 0), kP2(1, 1, 0), kP3(0, 1, 0);

// Curves are cut into steps of 10 degrees: 350 to 10 passes through 0 and gives 2 segments, and a
// sweep over 360 is held to 36. Counts are for the whole drawing: the quad followed by a
// three-cornered face expects 2 + 1 = 3, and would give 4 if the missing fourth corner were
// carried over from the quad.
INSTANTIATE_TEST_SUITE_P(
    Entities, EntityRules,
    ::testing::Values(
        EntityCase{"LineWithThicknessStoresNothing",
                   Join({Line({0, 0, 0}, {1, 0, 0}), {{39, "0.5"}}}), {}, 0, 0},
        EntityCase{"ArcWithThicknessStoresNothing", Join({Arc(0, 90), {{39, "1"}}}), {}, 0, 0},
        EntityCase{"CircleGivesThirtySixSegments", Arc(0, 0, "CIRCLE"), {}, 36, 0},
        EntityCase{"ArcFrom350To10IsTwentyDegrees", Arc(350, 10), {}, 2, 0},
        EntityCase{"ArcOfZeroSweepGivesNone", Arc(45, 45), {}, 0, 0},
        EntityCase{"ArcOverMoreThanOneTurnIsOneTurn", Arc(0, 1080), {}, 36, 0},
        EntityCase{"ClosedPolylineOfFourVertices", Polyline(1, 4), {}, 4, 0},
        EntityCase{"OpenPolylineOfFourVertices", Polyline(0, 4), {}, 3, 0},
        EntityCase{"PolygonMeshIsNotRead", Polyline(16, 4), {}, 0, 0},
        EntityCase{"PolyfaceQuadGivesTwoFaces", Polyface({1, 2, 3, 4}), {}, 0, 2},
        EntityCase{"PolyfaceRepeatedLastIndexGivesOne", Polyface({1, 2, 3, -3}), {}, 0, 1},
        EntityCase{"PolyfaceTriangleGivesOne", Polyface({1, 2, 3}), {}, 0, 1},
        EntityCase{"PolyfaceIndexPastTheVerticesGivesNone", Polyface({1, 2, 9}), {}, 0, 0},
        EntityCase{"PolyfaceOfTwoCornersGivesNone", Polyface({1, 2, 2, 1}), {}, 0, 0},
        EntityCase{"FaceOfFourDistinctCornersGivesTwo", Face({kP0, kP1, kP2, kP3}), {}, 0, 2},
        EntityCase{"FaceRepeatingItsThirdCornerGivesOne", Face({kP0, kP1, kP2, kP2}), {}, 0, 1},
        EntityCase{"FaceRepeatingItsFirstCornerGivesOne", Face({kP0, kP0, kP2, kP3}), {}, 0, 1},
        EntityCase{"FaceOfOneCornerGivesNone", Face({kP1, kP1, kP1, kP1}), {}, 0, 0},
        EntityCase{"FaceWithoutAFourthCornerAfterAQuadGivesOne",
                   Join({Face({kP0, kP1, kP2, kP3}), Face({kP0, kP1, kP2})}), {}, 0, 3},
        EntityCase{"SolidOfFourDistinctCornersGivesTwo",
                   Join({{{0, "SOLID"}, {8, "0"}}, Point(10, kP0), Point(11, kP1), Point(12, kP3), Point(13, kP2)}), {},
                   0, 2},
        EntityCase{"SolidTriangleGivesOne",
                   Join({{{0, "SOLID"}, {8, "0"}}, Point(10, kP0), Point(11, kP1), Point(12, kP3), Point(13, kP3)}), {},
                   0, 1},
        EntityCase{"InsertOfAMissingBlockGivesNothing", Insert("NONE", {}), {}, 0, 0},
        EntityCase{"InsertOfNoColumnsGivesNothing", Insert("B", {}, {{70, "0"}}),
                   Block("B", Line({0, 0, 0}, {1, 0, 0})), 0, 0},
        EntityCase{"UnknownEntitiesAndGroupsAreSkipped",
                   Join({{{0, "POINT"}, {8, "0"}, {-1, "x"}, {1000, "data"}, {210, "0"}}, Line({}, {1, 1, 1})}), {}, 1,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DxfFaces, KeepTheCornerOrderOfTheReaderAndAQuadGivesBothHalves) {
    ScratchFolder folder;
    // Centred already, lowest point at z = 0: no shift.
    const Vector3 p0(-1, -1, 0), p1(1, -1, 0), p2(1, 1, 1), p3(-1, 1, 1);
    // Both halves have colour 1, so the sort by colour must leave them in the order they were
    // stored for the checks below to hold.
    Imported in(folder.Write("quad.dxf", Drawing(Face({p0, p1, p2, p3}))));
    ASSERT_EQ(in.store.faces.Count(), 2);
    const DxfFace& a = in.store.faces[0];
    const DxfFace& b = in.store.faces[1];
    EXPECT_EQ(a.p0, p0);
    // Each half of a 3DFACE is stored against the file's corner order: (0, 2, 1) and (0, 3, 2),
    // sharing the diagonal from corner 0 to corner 2.
    EXPECT_EQ(a.p1, p2);
    EXPECT_EQ(a.p2, p1);
    EXPECT_EQ(b.p0, p0);
    EXPECT_EQ(b.p1, p3);
    EXPECT_EQ(b.p2, p2);
}

TEST(DxfPolyface, KeepsTheFileOrderOfTheRecordsCorners) {
    ScratchFolder folder;
    Imported in(folder.Write("polyface.dxf", Drawing(Polyface({1, 2, 3, 4}))));
    ASSERT_EQ(in.store.faces.Count(), 2);
    // Adding the shift back gives the coordinates as written. Halves are exact in binary, so the
    // comparisons can be exact. Unlike a 3DFACE, the corners stay in file order: (0, 1, 2) and (0,
    // 2, 3).
    const Vector3 shift(0.5, 0.5, 0);  // the unit square centred
    EXPECT_EQ(in.store.faces[0].p0 + shift, kP0);
    EXPECT_EQ(in.store.faces[0].p1 + shift, kP1);
    EXPECT_EQ(in.store.faces[0].p2 + shift, kP2);
    EXPECT_EQ(in.store.faces[1].p0 + shift, kP0);
    EXPECT_EQ(in.store.faces[1].p1 + shift, kP2);
    EXPECT_EQ(in.store.faces[1].p2 + shift, kP3);
}

// Every entity of an inserted block goes through the insertion: scale, then rotation, then the move to
// the insertion point; a 3DFACE like a LINE.
TEST(DxfInsert, PlacesEveryEntityOfTheBlockFacesIncluded) {
    ScratchFolder folder;
    const Groups block = Block("B", Join({Line({1, 0, 0}, {2, 0, 0}, 3), Face({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 3)}));
    // Group 50 is the rotation in degrees, 41 to 43 the scales. The line after the insert stands
    // outside the block, so it keeps its place and marks where the origin went when the import
    // centred the drawing.
    const Groups entities = Join({Insert("B", {10, 20, 5}, {{41, "2"}, {42, "2"}, {43, "2"}, {50, "90"}}),
                                  Line({0, 0, 0}, {0, 0, 0.5}, 1)});
    Imported in(folder.Write("insert.dxf", Drawing(entities, block)));
    ASSERT_EQ(in.store.SegmentCount(), 2);
    ASSERT_EQ(in.store.faces.Count(), 1);
    // The reference line starts at the original origin: every point is compared against it.
    const Vector3 origin = SegmentStart(in.store, 1);
    // (1, 0, 0) scaled by 2 and turned by 90 degrees is (0, 2, 0); then moved to (10, 20, 5).
    ExpectVectorNear(SegmentStart(in.store, 0) - origin, Vector3(10, 22, 5), 1e-12, "line start");
    ExpectVectorNear(SegmentEnd(in.store, 0) - origin, Vector3(10, 24, 5), 1e-12, "line end");
    const DxfFace& f = in.store.faces[0];
    ExpectVectorNear(f.p0 - origin, Vector3(10, 22, 5), 1e-12, "face corner 0");
    // Corner (1, 1, 0) is scaled to (2, 2, 0), turned to (-2, 2, 0) and moved to (8, 22, 5). It is
    // the third corner in the file but the second stored, since the reversed order of a 3DFACE
    // holds inside blocks too.
    ExpectVectorNear(f.p1 - origin, Vector3(8, 22, 5), 1e-12, "face corner (1, 1, 0)");
    ExpectVectorNear(f.p2 - origin, Vector3(10, 24, 5), 1e-12, "face corner (2, 0, 0)");
}

// ---- the crafted files ----

TEST(DxfCrafted, ABlockArrayPlacesEveryCopyByItsSpacingWithTheBasePointOnTheInsertionPoint) {
    Imported in(Crafted("block_array.dxf"));
    ASSERT_TRUE(in.ok);
    ASSERT_EQ(in.store.SegmentCount(), 6);
    // Copy (column c, row r): the block's segment (0, 0)-(1, 0) from its base point, turned by 90
    // degrees, at (100, 0) + the turned offset (10c, 5r) = (100 - 5r, 10c); x centre 97.5, y centre 10.5.
    int m = 0;
    // Columns run fastest, so segment m is copy 3r + c. Segment 4, for example, is row 1, column
    // 1, and runs from (-2.5, -0.5, 0) to (-2.5, 0.5, 0).
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c, ++m) {
            ExpectVectorNear(SegmentStart(in.store, m), Vector3(2.5 - 5 * r, 10 * c - 10.5, 0), 1e-9, "start");
            ExpectVectorNear(SegmentEnd(in.store, m), Vector3(2.5 - 5 * r, 10 * c - 9.5, 0), 1e-9, "end");
        }
}

TEST(DxfCrafted, ABlockInsertingItselfIsReadOnceAndLoggedOnce) {
    Imported in(Crafted("self_insert.dxf"));
    ASSERT_TRUE(in.ok);
    // The time limit turns a runaway expansion into a failure even if it would end by itself.
    EXPECT_LT(in.seconds, kLoadSeconds);
    // SELF's line; PING's and PONG's lines, PONG's insert of PING skipped; then the line after them.
    ASSERT_EQ(in.store.SegmentCount(), 4);
    // The colours identify the lines and their order: a block expanded twice would repeat its
    // number, and reading that stopped at the skipped insert would lose the 5.
    EXPECT_EQ(std::vector<int>(in.store.lineColors.begin(), in.store.lineColors.end()),
              (std::vector<int>{1, 2, 3, 5}));
    ExpectVectorNear(SegmentEnd(in.store, 3) - SegmentStart(in.store, 3), Vector3(4, 0, 2), 1e-12,
                     "the line after the blocks");
    // Two inserts are skipped, SELF in itself and PING in PONG, yet the message appears once per
    // file.
    EXPECT_EQ(CountLogged("DxfParser::ReadEntities block inserted into itself or nested too deep"), 1);
}

TEST(DxfCrafted, InsertsNestedDeeperThanSixteenAreSkipped) {
    Imported in(Crafted("deep_nesting.dxf"));
    ASSERT_TRUE(in.ok);
    // Sixteen nested blocks with one line each, plus the line after the insert. Block Bk draws in
    // colour k, so the loop shows that nesting was followed in order down to the sixteenth level
    // and no further.
    ASSERT_EQ(in.store.SegmentCount(), 17);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(in.store.lineColors[k], k + 1) << "block B" << k + 1;
    EXPECT_EQ(in.store.lineColors[16], 7) << "the line after the insert";
    EXPECT_EQ(CountLogged("nested too deep"), 1);
}

TEST(DxfCrafted, AHugeInsertArrayStopsAtTheCopyBudgetAndTheFileReadsOn) {
    Imported in(Crafted("insert_array.dxf"));
    ASSERT_TRUE(in.ok);
    EXPECT_LT(in.seconds, kLoadSeconds);
    EXPECT_EQ(CountLogged("DxfParser::ReadEntities too many block copies, the rest skipped"), 1);
    const int faces = in.store.faces.Count();
    // The range is loose on purpose of the check: it shows that a good part of the array was
    // placed and that the expansion stopped, without fixing the budget's exact value.
    EXPECT_GT(faces, 1000);
    EXPECT_LT(faces, 1000000);
    ASSERT_EQ(in.store.SegmentCount(), 1) << "the line after the insert";
    EXPECT_EQ(in.store.lineColors[0], 6);
    // The copies stand 2 apart along x in the first row: (0, 0, 0), (1, 0, 0), (0, 1, 0) moved by (2c, 0).
    const Vector3 origin = SegmentStart(in.store, 0);
    // Samples every 997th copy instead of all. Face c is copy c only while the sort by colour
    // keeps faces of equal colour in reading order. The tolerance is wider than elsewhere because
    // the centring shift of such a long row is large and costs digits.
    for (int c = 0; c < faces; c += 997) {
        const DxfFace& f = in.store.faces[c];
        ExpectVectorNear(f.p0 - origin, Vector3(2 * c, 0, 0), 1e-6, "copy " + std::to_string(c));
        ExpectVectorNear(f.p1 - origin, Vector3(2 * c, 1, 0), 1e-6, "copy " + std::to_string(c));
        ExpectVectorNear(f.p2 - origin, Vector3(2 * c + 1, 0, 0), 1e-6, "copy " + std::to_string(c));
    }
}

TEST(DxfCrafted, HugeAndNonFiniteValuesAreBoundedOrSkippedAndTheFileReadsOn) {
    Imported in(Crafted("huge_values.dxf"));
    ASSERT_TRUE(in.ok);
    EXPECT_LT(in.seconds, kLoadSeconds);
    const int n = in.store.SegmentCount();
    ASSERT_GE(n, 73) << "the arc to 1e306 degrees and the circle of radius 1, 36 segments each";
    // Room for one more curve of 36 segments than the lower bound requires, so 73 to 109 segments
    // pass.
    ASSERT_LE(n, 36 + 36 + 36 + 1);
    // The last line runs from the original origin to (3, 4, 0); every arc point lies on a circle of
    // radius 2 or 1 about that origin.
    const Vector3 origin = SegmentStart(in.store, n - 1);
    ExpectVectorNear(SegmentEnd(in.store, n - 1) - origin, Vector3(3, 4, 0), 1e-12, "the last line");
    EXPECT_EQ(in.store.lineColors[n - 1], 2);
    // Leaves out the last segment, which is the straight reference line and lies on neither
    // circle.
    for (int m = 0; m < n - 1; ++m) {
        for (const Vector3& p : {SegmentStart(in.store, m), SegmentEnd(in.store, m)}) {
            const double r = Vector3::Length(p - origin);
            // A NaN radius makes both comparisons false, so a non-finite coordinate that slipped
            // into the store fails here as well.
            EXPECT_TRUE(std::fabs(r - 2) < 1e-9 || std::fabs(r - 1) < 1e-9) << "segment " << m << " at radius " << r;
        }
    }
    EXPECT_EQ(CountLogged("DxfParser::ReadEntities value out of range, entity skipped"), 1);
}

TEST(DxfCrafted, ValuesHoldingSeparatorsOrNothingDoNotShiftTheGroupsAfterThem) {
    Imported in(Crafted("value_separators.dxf"));
    ASSERT_TRUE(in.ok);
    ASSERT_EQ(in.store.SegmentCount(), 2);
    // If a value were split at a separator, or an empty one dropped, codes and values would change
    // places from there on, and the colours and coordinates below would no longer match.
    EXPECT_EQ(in.store.lineColors[0], 3);
    EXPECT_EQ(in.store.lineColors[1], 4);
    const Vector3 a = SegmentStart(in.store, 0);
    // Differences from the first line's start cancel the centring, so the numbers are those
    // written in the file.
    ExpectVectorNear(SegmentEnd(in.store, 0) - a, Vector3(1, 2, 0.5), 1e-12, "the line as written");
    ExpectVectorNear(SegmentStart(in.store, 1) - a, Vector3(-1.5, 2.5, -0.25), 1e-12, "the second line's start");
    ExpectVectorNear(SegmentEnd(in.store, 1) - a, Vector3(-1.5, 2.5, 0.75), 1e-12, "the second line's end");
}

TEST(DxfLimitsTest, PastTheStorageLimitTheRestIsDroppedAndLoggedOnce) {
    ScratchFolder folder;
    DxfLimits limits;
    // Two circles ask for 72 segments, so the limit falls inside the first one: its first 10
    // segments are kept, the import still succeeds, and the second circle adds no further message.
    limits.maxSegments = 10;
    Imported in(folder.Write("circles.dxf", Drawing(Join({Arc(0, 0, "CIRCLE"), Arc(0, 0, "CIRCLE")}))), limits);
    ASSERT_TRUE(in.ok);
    EXPECT_EQ(in.store.SegmentCount(), 10);
    EXPECT_EQ(CountLogged("DxfParser::ReadEntities too many lines, faces or vertices, the rest dropped"), 1);
}

TEST(DxfLimitsTest, AnArrayOfTheLargestCountsStopsAtTheCopyBudget) {
    ScratchFolder folder;
    DxfLimits limits;
    limits.maxInsertedGroups = 1000;
    const std::string most = std::to_string(INT32_MAX);
    // Groups 70 and 71 are the column and row counts. Their product in the first case is far
    // beyond 32 bits. The second has a single column, so the budget must also end the loop over
    // the rows, not just the one along a row.
    for (const Groups& counts : {Groups{{70, most}, {71, most}}, Groups{{70, "1"}, {71, most}}}) {
        Imported in(folder.Write("array.dxf", Drawing(Insert("B", {}, counts), Block("B", Line({0, 0, 0}, {1, 0, 0})))),
                    limits);
        ASSERT_TRUE(in.ok);
        EXPECT_GT(in.store.SegmentCount(), 10);
        // A copy holds a line of several groups, so the number of copies must stay below the
        // number of groups allowed.
        EXPECT_LE(in.store.SegmentCount(), 1000);
        EXPECT_EQ(CountLogged("too many block copies"), 1);
    }
}

// ---- files that are not drawings ----

struct BrokenCase {
    // The content is written in binary mode, so line ends and control bytes reach the reader
    // unchanged.
    const char* name;
    std::string content;
};

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, FailWithTheReadersLineAndLeaveTheDrawingHeldBefore) {
    ScratchFolder folder;
    DxfStore store;
    // A good drawing is loaded first, so that the counts at the end can show that a failed import
    // leaves the store untouched instead of half filled.
    ASSERT_TRUE(ImportDxf(Interop("lineTest.dxf").c_str(), store));
    std::wstring path = folder.Write("broken.dxf", GetParam().content);
    ClearLog();
    EXPECT_FALSE(ImportDxf(path.c_str(), store));
    // Compares the whole log, not a part of it: exactly one message, which names the file, and
    // nothing about individual entities.
    EXPECT_EQ(LoggedMessages(),
              std::vector<std::string>{"... DxfParser::DxfParser failed <" + plat::WideToUtf8(path) + ">"});
    EXPECT_EQ(store.faces.Count(), 3);
    EXPECT_EQ(store.SegmentCount(), 1);
}

// The binary case passes its length, 24, because the text holds zero bytes and would otherwise be
// cut at the first one. In CodeWithoutItsValue the file ends after a code line. A blank line
// between groups is an error, since a code is expected there; blank lines after the end are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFiles,
    ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"Text", "hello\nworld\n"},
                      BrokenCase{"BinaryDxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x02", 24)},
                      BrokenCase{"CodeThatIsNoInteger", Lines({{0, "SECTION"}, {2, "ENTITIES"}}) + "1x\nA\n"},
                      BrokenCase{"CodeWithoutItsValue", Lines({{0, "SECTION"}, {2, "ENTITIES"}}) + "0\n"},
                      BrokenCase{"BlankLineAmidTheGroups", Lines({{0, "SECTION"}}) + "\n" + Lines({{2, "ENTITIES"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DxfFiles, TrailingBlankLinesAndBytesAfterTheEndGroupAreFine) {
    ScratchFolder folder;
    // The last tail is empty, so the plain drawing is held to the same result as those with
    // something after the EOF group.
    for (const char* tail : {"\n\n  \n", "\x1a", ""}) {
        std::string drawing = Drawing(Line({0, 0, 0}, {1, 0, 0})) + tail;
        Imported in(folder.Write("tail.dxf", drawing));
        EXPECT_TRUE(in.ok);
        EXPECT_EQ(in.store.SegmentCount(), 1);
    }
    Imported marked(folder.Write("bom.dxf", "\xEF\xBB\xBF" + Drawing(Line({0, 0, 0}, {1, 0, 0}))));
    EXPECT_TRUE(marked.ok) << "a UTF-8 file that begins with its byte-order mark";
    EXPECT_EQ(marked.store.SegmentCount(), 1);
    // Built from Section and Lines because Drawing would append the EOF group.
    Imported noEnd(folder.Write("noend.dxf", Lines(Join({Section("ENTITIES", Line({0, 0, 0}, {1, 0, 0}))}))));
    EXPECT_TRUE(noEnd.ok) << "a drawing without its EOF group";
    EXPECT_EQ(noEnd.store.SegmentCount(), 1);
}

TEST(DxfImport, AMissingFileLogsTheParsersLineAndKeepsTheDrawing) {
    DxfStore store;
    ASSERT_TRUE(ImportDxf(Interop("lineTest.dxf").c_str(), store));
    // Builds a path only; no such file is expected in the folder.
    const std::wstring missing = Crafted("no_such_drawing.dxf");
    ClearLog();
    EXPECT_FALSE(ImportDxf(missing.c_str(), store));
    // The message comes from the opening of the file and differs from the one for content that
    // can't be read, so the log tells the two failures apart.
    EXPECT_EQ(LoggedMessages(),
              std::vector<std::string>{"... Parser::Parser file <" + plat::WideToUtf8(missing) + "> not found"});
    EXPECT_EQ(store.faces.Count(), 3);
    // A null path is refused like a missing file, and the drawing stays.
    EXPECT_FALSE(ImportDxf(nullptr, store));
    EXPECT_EQ(store.faces.Count(), 3);
}

TEST(DxfImport, ReplacesTheDrawingAndClearEmptiesIt) {
    DxfStore store;
    ASSERT_TRUE(ImportDxf(Interop("PinkEggFromLW.dxf").c_str(), store));
    ASSERT_TRUE(ImportDxf(Interop("lineTest.dxf").c_str(), store));
    // 3 faces, not 528 + 3: a successful import replaces the earlier drawing instead of adding to
    // it.
    EXPECT_EQ(store.faces.Count(), 3);
    EXPECT_EQ(store.SegmentCount(), 1);
    store.Clear();
    EXPECT_EQ(store.faces.Count(), 0);
    EXPECT_EQ(store.lines.Count(), 0);
    EXPECT_EQ(store.lineColors.Count(), 0);
    // A count of 0 alone would also hold if the memory were kept for reuse, so the capacity is
    // checked too.
    EXPECT_EQ(store.faces.Capacity(), 0) << "the storage is freed";
    EXPECT_TRUE(store.bounds.IsEmpty());
    EXPECT_EQ(store.bounds.centre, Vector3());
}

TEST(DxfStoreLife, SurvivesANewSimulationAndItsDeletion) {
    // Uses the global store rather than a local one, since its independence from the global
    // simulation is what is tested.
    ASSERT_TRUE(ImportDxf(Interop("lineTest.dxf").c_str(), g_dxfStore));
    NewSimulation();
    EXPECT_EQ(g_dxfStore.faces.Count(), 3);
    g_simulation = nullptr;
    EXPECT_EQ(g_dxfStore.faces.Count(), 3);
    EXPECT_EQ(g_dxfStore.SegmentCount(), 1);
    // The global store outlives this test; emptying it keeps the drawing from reaching tests that
    // run later in the same process.
    g_dxfStore.Clear();
}

}  // namespace
