// BoundingBox and OrientedBox: corners and index tables, union, transformed and point boxes, the oriented
// box placed by a matrix, the top-view outline and the middle-third test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "geometry/BoundingBox.h"
#include "geometry/OrientedBox.h"
#include "geometry/VectorMath.h"
#include "support/GeometryExpect.h"

namespace {

// Copies the twelve flags into a vector so that one comparison checks and prints them all. Corners
// must hold eight entries in the order of GetVertices; flag k belongs to pair k of the edge index
// table.
std::vector<int> Flags(const Vector3* corners) {
    int flags[12];
    BoundingBox::GetTopOutlineEdges(corners, flags);
    return std::vector<int>(flags, flags + 12);
}

// GoogleTest builds a new fixture for each test, so each one starts again from the same seed and
// does not depend on which tests ran before.
class RandomBoxes : public ::testing::Test {
protected:
    std::mt19937 rng{31337};
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // The braces fix the order in which x, y and z are drawn. With arguments in parentheses the
    // compiler could choose the order, and the same seed could give other vectors.
    Vector3 RandomVector(double scale) {
        return {Uniform(-scale, scale), Uniform(-scale, scale), Uniform(-scale, scale)};
    }
    // Sides of at least 0.1 keep the triangles of the box from collapsing, which the winding test
    // needs for its normals.
    BoundingBox RandomBox() {
        return {RandomVector(10), {Uniform(0.1, 5), Uniform(0.1, 5), Uniform(0.1, 5)}};
    }
    // Any affine matrix: rotation, shear, scale and translation mixed by random entries.
    Matrix4 RandomAffine() {
        Matrix4 t;
        // Fills the upper 3 x 3 entries only. Indices 3, 7 and 11 are skipped because they feed w;
        // 12 to 14 receive the shift below.
        for (int i = 0; i < 12; ++i)
            if (i % 4 != 3) t.m[i] = Uniform(-2, 2);
        Vector3 shift = RandomVector(20);
        t.m[12] = shift.x;
        t.m[13] = shift.y;
        t.m[14] = shift.z;
        return t;
    }
    // Rotations followed by a translation keep lengths and right angles, unlike RandomAffine, so a
    // box moved by this matrix remains a true box.
    Matrix4 RandomRigid() {
        Vector3 shift = RandomVector(20);
        return Matrix4::RotationX(Uniform(-kPi, kPi)) * Matrix4::RotationY(Uniform(-kPi, kPi)) *
               Matrix4::RotationZ(Uniform(-kPi, kPi)) * Matrix4::TranslationV(shift);
    }
};

TEST(BoxEmptiness, TheDefaultBoxIsEmptyAndATinyOneIsNot) {
    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.centre, Vector3(0, 0, 0));
    EXPECT_EQ(box.size, Vector3(0, 0, 0));
    // One side of 1e-9 is enough to make a box non-empty, so emptiness means that all three sizes
    // are zero, with no tolerance.
    EXPECT_FALSE(BoundingBox({0, 0, 0}, {0, 0, 1e-9}).IsEmpty());
    // A box away from the origin with no size is still empty.
    EXPECT_TRUE(BoundingBox({5, 5, 5}, {0, 0, 0}).IsEmpty());
}

TEST(BoxCorners, FollowTheFixedOrderAndMatchTheMinAndMaxCorners) {
    BoundingBox box({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(box.GetMinCorner(), Vector3(0, 0, 0));
    EXPECT_EQ(box.GetMaxCorner(), Vector3(2, 4, 6));
    Vector3 corners[8];
    box.GetVertices(corners);
    // Corners 0 to 3 go round the bottom counter-clockwise seen from above, and corner i + 4 lies
    // above corner i. The index tables rely on this order, and corners 0 and 6 are opposite ends
    // of a diagonal.
    const Vector3 expected[8] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0},
                                 {0, 0, 6}, {2, 0, 6}, {2, 4, 6}, {0, 4, 6}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << "corner " << i;
    EXPECT_EQ(corners[0], box.GetMinCorner());
    EXPECT_EQ(corners[6], box.GetMaxCorner());
}

TEST(BoxCorners, AZeroSizeGivesEightEqualCorners) {
    BoundingBox box({1, -2, 3}, {0, 0, 0});
    Vector3 corners[8];
    box.GetVertices(corners);
    for (const Vector3& c : corners) EXPECT_EQ(c, Vector3(1, -2, 3));
}

TEST(BoxTables, CountsAreEightTwentyFourAndThirtySix) {
    BoundingBox box;
    OrientedBox oriented;
    // Reading both classes through the base pointer shows that an oriented box offers the same
    // topology; only its corner positions differ.
    const BoundingBox* boxes[2] = {&box, &oriented};
    for (const BoundingBox* b : boxes) {
        EXPECT_EQ(b->GetVertexCount(), 8);
        EXPECT_EQ(b->GetEdgeIndexCount(), 24);
        EXPECT_EQ(b->GetTriangleIndexCount(), 36);
        // This compares addresses, not contents: all boxes share one table, so it must not be
        // changed or freed through a single box.
        EXPECT_EQ(b->GetEdgeIndices(), box.GetEdgeIndices());
        EXPECT_EQ(b->GetTriangleIndices(), box.GetTriangleIndices());
    }
}

TEST(BoxTables, EdgesAreTheTwelveAxisParallelCornerPairsInOrder) {
    // Pairs 0 to 3 are the bottom ring, 4 to 7 the top ring and 8 to 11 the uprights. The flags of
    // GetTopOutlineEdges follow the same numbering, so reordering the table changes their meaning.
    const int expected[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    const int* edges = BoundingBox().GetEdgeIndices();
    for (int i = 0; i < 24; ++i) EXPECT_EQ(edges[i], expected[i]) << "index " << i;
    // Each pair differs in exactly one coordinate of a unit box.
    BoundingBox unit({0.5, 0.5, 0.5}, {1, 1, 1});
    Vector3 c[8];
    unit.GetVertices(c);
    for (int k = 0; k < 12; ++k) {
        Vector3 d = c[edges[2 * k + 1]] - c[edges[2 * k]];
        // The unit box has only 0 and 1 as coordinates, so the sum counts the coordinates in which
        // the two corners differ. A face diagonal would give 2.
        EXPECT_EQ(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1) << "edge " << k;
    }
}

TEST_F(RandomBoxes, TrianglesAreWoundCounterClockwiseSeenFromOutside) {
    const int* tri = BoundingBox().GetTriangleIndices();
    for (int n = 0; n < 20; ++n) {
        BoundingBox box = RandomBox();
        Vector3 c[8];
        box.GetVertices(c);
        for (int t = 0; t < 12; ++t) {
            Vector3 a = c[tri[3 * t]], b = c[tri[3 * t + 1]], d = c[tri[3 * t + 2]];
            // The cross product follows the vertex order by the right-hand rule, so swapping two
            // indices of a triangle would turn the normal inward and make the product below
            // negative.
            Vector3 normal = Vector3::Cross(b - a, d - a);
            Vector3 outward = (a + b + d) * (1.0 / 3) - box.centre;
            EXPECT_GT(Vector3::Dot(normal, outward), 0) << "triangle " << t;
            // The normal is along one axis: the triangle lies in a face.
            int nonZero = (normal.x != 0) + (normal.y != 0) + (normal.z != 0);
            // The comparison with zero is exact, so the four corners of a face must hold the very
            // same value in the coordinate they share.
            EXPECT_EQ(nonZero, 1) << "triangle " << t;
        }
    }
}

TEST(BoxTables, TrianglesCoverEachFaceTwiceAndEachEdgeTwice) {
    const int* tri = BoundingBox().GetTriangleIndices();
    const int* edges = BoundingBox().GetEdgeIndices();
    BoundingBox unit({0, 0, 0}, {2, 2, 2});
    Vector3 c[8];
    unit.GetVertices(c);
    std::set<std::pair<int, int>> faces;
    int perFace[6] = {};
    for (int t = 0; t < 12; ++t) {
        Vector3 n = Vector3::Normalized(
            Vector3::Cross(c[tri[3 * t + 1]] - c[tri[3 * t]], c[tri[3 * t + 2]] - c[tri[3 * t]]));
        // The largest absolute component names the axis of the face, and the sign picks one of its
        // two sides: a normal of (0, -1, 0) counts in slot 2 and (0, 0, 1) in slot 5.
        int axis = MaxComponentIndex(Vector3(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)));
        ++perFace[2 * axis + (n[axis] > 0)];
    }
    for (int f = 0; f < 6; ++f) EXPECT_EQ(perFace[f], 2) << "face " << f;
    for (int k = 0; k < 12; ++k) {
        int a = edges[2 * k], b = edges[2 * k + 1], sharing = 0;
        for (int t = 0; t < 12; ++t) {
            const int* v = tri + 3 * t;
            bool hasA = v[0] == a || v[1] == a || v[2] == a, hasB = v[0] == b || v[1] == b || v[2] == b;
            // In a closed surface each box edge belongs to two triangles, one from each face that
            // meets there. A count of 1 would mean a hole. Face diagonals are not in the edge
            // table and so are not examined.
            sharing += hasA && hasB;
        }
        EXPECT_EQ(sharing, 2) << "edge " << k;
    }
}

struct UnionCase {
    const char* name;
    // Expected must hold for a united with b as well as for b united with a.
    BoundingBox a, b, expected;
};
std::ostream& operator<<(std::ostream& out, const UnionCase& c) {
    return out << c.name;
}
// No name generator is given for these cases, so they are numbered; the spaces in their names
// would not be allowed in a test name.
class BoxUnionTable : public ::testing::TestWithParam<UnionCase> {};

TEST_P(BoxUnionTable, GivesTheSmallestEnclosingBoxInEitherOrder) {
    const UnionCase& c = GetParam();
    // Union changes the box it is called on, so each order works on its own copy of the parameter.
    BoundingBox ab = c.a;
    ab.Union(c.b);
    ExpectVectorNear(ab.centre, c.expected.centre, 1e-15);
    ExpectVectorNear(ab.size, c.expected.size, 1e-15);
    BoundingBox ba = c.b;
    ba.Union(c.a);
    ExpectVectorNear(ba.centre, c.expected.centre, 1e-15);
    ExpectVectorNear(ba.size, c.expected.size, 1e-15);
}
// In the diagonal case the first box spans -1 to 1 on each axis and the second spans x 3 to 5, y 5
// to 7 and z -4 to -2. Together they span x -1 to 5, y -1 to 7 and z -4 to 1, which gives the
// centre (2, 3, -1.5) and the size (6, 8, 5).
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxUnionTable,
    ::testing::Values(
        UnionCase{"side by side", {{0, 0, 0}, {2, 2, 2}}, {{3, 0, 0}, {2, 2, 2}}, {{1.5, 0, 0}, {5, 2, 2}}},
        UnionCase{"nested", {{0, 0, 0}, {4, 4, 4}}, {{0.5, 0.5, 0.5}, {1, 1, 1}}, {{0, 0, 0}, {4, 4, 4}}},
        UnionCase{"diagonal", {{0, 0, 0}, {2, 2, 2}}, {{4, 6, -3}, {2, 2, 2}}, {{2, 3, -1.5}, {6, 8, 5}}},
        UnionCase{"overlapping", {{0, 0, 0}, {2, 2, 2}}, {{1, 0.5, 0}, {2, 1, 4}}, {{0.5, 0, 0}, {3, 2, 4}}},
        // An empty box is a point at the origin and stretches the union to it.
        UnionCase{"empty counts as origin", {}, {{5, 5, 5}, {2, 2, 2}}, {{3, 3, 3}, {6, 6, 6}}}));

TEST(BoxTransformed, TheWorkedQuarterTurnAboutZ) {
    BoundingBox moved;
    // The box spans x 0 to 2 and y -2 to 2. The quarter turn takes (x, y) to (-y, x), so the
    // result spans x -2 to 2 and y 0 to 2; z is untouched.
    moved.Transformed(BoundingBox({1, 0, 0}, {2, 4, 6}), Matrix4::RotationZ(kPi / 2));
    ExpectVectorNear(moved.centre, {0, 1, 0}, 1e-15);
    ExpectVectorNear(moved.size, {4, 2, 6}, 1e-15);
}

TEST_F(RandomBoxes, TransformedBoxJustEnclosesTheEightMovedCorners) {
    for (int n = 0; n < 200; ++n) {
        BoundingBox box = RandomBox();
        Matrix4 t = RandomAffine();
        BoundingBox moved;
        moved.Transformed(box, t);
        Vector3 corners[8];
        box.GetVertices(corners);
        // Both limits start at a real moved corner, so no artificial start value can end up in the
        // result.
        Vector3 lo = Matrix4::TransformPoint(corners[0], t), hi = lo;
        for (const Vector3& c : corners) {
            Vector3 p = Matrix4::TransformPoint(c, t);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        // Comparing both extreme corners checks tightness as well as enclosure: a box that is too
        // large fails just like one that is too small.
        ExpectVectorNear(moved.GetMinCorner(), lo, 1e-12);
        ExpectVectorNear(moved.GetMaxCorner(), hi, 1e-12);
    }
}

TEST(BoxTransformed, IgnoresTheHomogeneousDivide) {
    // A projective last column must not change the box: the centre is not divided by w.
    Matrix4 t = Matrix4::Translation(1, 2, 3);
    // With these entries the centre (1, 0, 0) gets w = 0.5 * 1 + 2 = 2.5. A divide would turn the
    // expected (2, 2, 3) into (0.8, 0.8, 1.2).
    t.m[3] = 0.5;
    t.m[15] = 2;
    BoundingBox moved;
    moved.Transformed(BoundingBox({1, 0, 0}, {2, 2, 2}), t);
    EXPECT_EQ(moved.centre, Vector3(2, 2, 3));
    EXPECT_EQ(moved.size, Vector3(2, 2, 2));
}

TEST(BoxFromPoints, EnclosesThePointsAndNoPointsGiveTheEmptyBox) {
    Array<Vector3> points;
    // The box starts with other contents to show that FromPoints replaces them and does not extend
    // them.
    BoundingBox box({7, 7, 7}, {1, 1, 1});
    box.FromPoints(points);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.centre, Vector3(0, 0, 0));
    ASSERT_TRUE(points.Append(Vector3(1, -1, 2)));
    box.FromPoints(points);
    EXPECT_EQ(box.centre, Vector3(1, -1, 2));
    // A single point gives a box of zero size, so IsEmpty cannot tell one point from none; only
    // the centre differs.
    EXPECT_TRUE(box.IsEmpty());
    ASSERT_TRUE(points.Append(Vector3(-3, 4, 2)));
    ASSERT_TRUE(points.Append(Vector3(0, 0, 10)));
    box.FromPoints(points);
    EXPECT_EQ(box.GetMinCorner(), Vector3(-3, -1, 2));
    EXPECT_EQ(box.GetMaxCorner(), Vector3(1, 4, 10));
    BoundingBox fromPointer;
    fromPointer.FromPoints(points.Data(), points.Count());
    EXPECT_EQ(fromPointer, box);
}

TEST(BoxCopy, AssigningAnOrientedBoxKeepsTheTargetClassAndDropsTheRotation) {
    OrientedBox oriented(BoundingBox({1, 2, 3}, {1, 2, 3}), Matrix4::RotationZ(0.5));
    BoundingBox plain({9, 9, 9}, {1, 1, 1});
    // Only the base part is copied. The object keeps its own class, so the call to GetVertices
    // below runs the axis-aligned version and gives the corners of an unrotated box.
    plain = oriented;
    EXPECT_EQ(plain.centre, oriented.centre);
    EXPECT_EQ(plain.size, oriented.size);
    // The target still reports axis-aligned corners.
    Vector3 corners[8];
    plain.GetVertices(corners);
    EXPECT_EQ(corners[0], plain.GetMinCorner());
    BoundingBox copy(oriented);
    copy.GetVertices(corners);
    EXPECT_EQ(corners[6], copy.GetMaxCorner());
}

TEST(BoxCopy, AssigningAPlainBoxToAnOrientedOneKeepsItsRotation) {
    OrientedBox oriented(BoundingBox({0, 0, 0}, {1, 1, 1}), Matrix4::RotationZ(0.5));
    Matrix3 rotation = oriented.rotation;
    // Only centre and size are taken over. Code that reuses an oriented box in this way keeps its
    // old orientation and has to set the rotation itself if it wants another.
    oriented = BoundingBox({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(oriented.centre, Vector3(1, 2, 3));
    EXPECT_EQ(oriented.size, Vector3(4, 5, 6));
    EXPECT_EQ(oriented.rotation, rotation);
}

TEST(OrientedBoxConstruction, AScaleMatrixScalesTheBox) {
    OrientedBox box(BoundingBox({0, 0, 0}, {1, 1, 1}), Matrix4::Scale(2, 3, 4));
    ExpectVectorNear(box.size, {2, 3, 4}, 0);
    EXPECT_EQ(box.rotation, Matrix3::Identity());
    EXPECT_EQ(box.centre, Vector3(0, 0, 0));
}

TEST(OrientedBoxConstruction, TheRotationRowsAreTheMatrixRowsNormalised) {
    // The scale acts first, so the length of row i is the factor for side i: (1, 2, 4) becomes (2,
    // 2, 2). The centre (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and shifted to (5,
    // 2, 0).
    Matrix4 t = Matrix4::Scale(2, 1, 0.5) * Matrix4::RotationZ(kPi / 2) * Matrix4::Translation(5, 0, 0);
    OrientedBox box(BoundingBox({1, 0, 0}, {1, 2, 4}), t);
    ExpectVectorNear(box.size, {2, 2, 2}, 1e-15);
    // The box's own x axis points along world y.
    Matrix3 expected(0, 1, 0, -1, 0, 0, 0, 0, 1);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(box.rotation.m[i], expected.m[i], 1e-15);
    ExpectVectorNear(box.centre, {5, 2, 0}, 1e-15);
}

TEST(OrientedBoxConstruction, AZeroRowBecomesUnitXWithZeroSize) {
    // The second row has no length and so no direction to normalise. It becomes (1, 0, 0), which
    // makes two rows of the rotation equal. The corners are still right because that axis is
    // multiplied by a size of zero, but the matrix is no longer a rotation and cannot be inverted.
    OrientedBox box(BoundingBox({0, 0, 0}, {1, 1, 1}), Matrix4::Scale(1, 0, 1));
    EXPECT_EQ(box.size, Vector3(1, 0, 1));
    Matrix3 expected(1, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(box.rotation, expected);
}

TEST(OrientedBoxConstruction, SetFromMatrixOverwritesThePreviousRotation) {
    OrientedBox box(BoundingBox({0, 0, 0}, {1, 1, 1}), Matrix4::RotationZ(0.3));
    box.SetFromMatrix(Matrix4::RotationX(0.2));
    Matrix4 expected = Matrix4::RotationX(0.2);
    // The 4 x 4 matrix is stored row by row, so the 3 x 3 part skips the fourth entry of each row.
    Matrix3 rows(expected.m[0], expected.m[1], expected.m[2], expected.m[4], expected.m[5], expected.m[6],
                 expected.m[8], expected.m[9], expected.m[10]);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(box.rotation.m[i], rows.m[i], 1e-15);
}

TEST_F(RandomBoxes, OrientedCornersAreTheLocalCornersMovedByTheMatrix) {
    for (int n = 0; n < 200; ++n) {
        BoundingBox local = RandomBox();
        // Odd rounds include shear, where the normalised rows are not at right angles. The corners
        // still match, since each row keeps its direction in rotation and its length in size.
        Matrix4 t = n % 2 == 0 ? RandomRigid() : RandomAffine();
        OrientedBox box(local, t);
        Vector3 localCorners[8], corners[8];
        local.GetVertices(localCorners);
        box.GetVertices(corners);
        for (int i = 0; i < 8; ++i)
            ExpectVectorNear(corners[i], Matrix4::TransformPoint(localCorners[i], t), 1e-12);
        // Read through the base class, the same corners come out.
        const BoundingBox& base = box;
        Vector3 viaBase[8];
        base.GetVertices(viaBase);
        // The call through the base reference must reach the oriented version. Without virtual
        // dispatch it would return the corners of an unrotated box.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(viaBase[i], corners[i]);
    }
}

TEST(BoxTopOutline, AnUprightBoxFlagsItsBottomEdges) {
    Vector3 corners[8];
    BoundingBox({1, 2, 3}, {2, 3, 4}).GetVertices(corners);
    // The first four flags are the bottom ring of the edge table.
    EXPECT_EQ(Flags(corners), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BoxTopOutline, AnUpsideDownBoxFlagsItsFormerTopEdges) {
    // Half a turn about x puts corners 4 to 7 lowest, so the flags follow the moved positions and
    // not the corner numbers.
    OrientedBox box(BoundingBox({0, 0, 0}, {2, 3, 4}), Matrix4::RotationX(kPi));
    Vector3 corners[8];
    box.GetVertices(corners);
    EXPECT_EQ(Flags(corners), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(BoxTopOutline, ABoxTurnedAboutTheVerticalStillFlagsTheBottom) {
    // The turn comes before the translation, so the box spins about its own centre. Neither step
    // changes which corners are lowest.
    OrientedBox box(BoundingBox({0, 0, 0}, {2, 3, 4}),
                    Matrix4::RotationZ(0.7) * Matrix4::Translation(4, 5, 6));
    Vector3 corners[8];
    box.GetVertices(corners);
    EXPECT_EQ(Flags(corners), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BoxTopOutline, ABoxTippedOnItsSideFlagsTheEdgesOfItsLowestFace) {
    // A quarter turn about x takes y onto z, so the low-y face (corners 0, 1, 5, 4) ends at the bottom:
    // its edges (0, 1), (4, 5), (0, 4) and (1, 5) are flagged.
    OrientedBox box(BoundingBox({0, 0, 0}, {2, 3, 4}), Matrix4::RotationX(kPi / 2));
    Vector3 corners[8];
    box.GetVertices(corners);
    // Checks the direction of the turn first: corner 0 has y = -1.5 and corner 3 has y = 1.5, and
    // these become their heights. With the opposite turn the flags below would belong to the other
    // face.
    ASSERT_LT(corners[0].z, corners[3].z);
    EXPECT_EQ(Flags(corners), (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

struct MiddleThirdCase {
    // Point is an offset from the box centre, not a world position.
    Vector3 size, point;
    // Mode selects the two axes that compete for the longer side, and expected is 1 beyond a third
    // of that side and 0 otherwise.
    int mode, expected;
};
std::ostream& operator<<(std::ostream& out, const MiddleThirdCase& c) {
    return out << "mode " << c.mode << " point (" << c.point.x << ", " << c.point.y << ", " << c.point.z
               << ")";
}
class BoxMiddleThirdTable : public ::testing::TestWithParam<MiddleThirdCase> {};

TEST_P(BoxMiddleThirdTable, FlagsPointsBeyondAThirdOfTheLongerSideFromTheCentre) {
    const MiddleThirdCase& c = GetParam();
    BoundingBox box({10, 20, 30}, c.size);
    // Only the offset along the chosen axis counts. The centre is not at the origin, so the
    // function has to subtract it.
    EXPECT_EQ(BoundingBox::IsInMiddleThird(box, box.centre + c.point, c.mode), c.expected);
}
// The comparison is strict: with a side of 6 an offset of exactly 2 gives 0 and 2.1 gives 1, in
// either direction. Large offsets on the other axes change nothing. On a tie the later axis is
// chosen, so in the last case an offset in y gives 0 because z was taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxMiddleThirdTable,
    ::testing::Values(
        // Mode 2 chooses between x and y: x is longer, a third of 6 is 2.
        MiddleThirdCase{{6, 3, 30}, {2.1, 0, 0}, 2, 1}, MiddleThirdCase{{6, 3, 30}, {-2.1, 0, 0}, 2, 1},
        MiddleThirdCase{{6, 3, 30}, {1.9, 0, 0}, 2, 0}, MiddleThirdCase{{6, 3, 30}, {2, 0, 0}, 2, 0},
        MiddleThirdCase{{6, 3, 30}, {0, 2.1, 14}, 2, 0},
        // Equal x and y: y is chosen.
        MiddleThirdCase{{6, 6, 1}, {2.1, 0, 0}, 2, 0}, MiddleThirdCase{{6, 6, 1}, {0, 2.1, 0}, 2, 1},
        // Mode 1 chooses between x and z.
        MiddleThirdCase{{6, 30, 3}, {2.1, 0, 0}, 1, 1}, MiddleThirdCase{{3, 30, 6}, {0, 0, -2.1}, 1, 1},
        MiddleThirdCase{{3, 30, 6}, {2.1, 14, 0}, 1, 0},
        // Any other mode chooses between y and z.
        MiddleThirdCase{{30, 6, 3}, {0, 2.1, 0}, 0, 1}, MiddleThirdCase{{30, 3, 6}, {14, 0, 1.9}, 0, 0},
        MiddleThirdCase{{30, 3, 6}, {0, 0, 2.1}, 7, 1}, MiddleThirdCase{{30, 6, 6}, {0, 2.1, 0}, -1, 0}));

}  // namespace
