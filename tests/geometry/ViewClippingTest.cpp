// Screen-space tests of the view pipeline: line clipping and point tests against the viewport
// rectangle, by hand-computed tables and by sampling random lines.
#include <gtest/gtest.h>

#include "IntersectionReference.h"
#include "geometry/ViewClipping.h"
#include "support/GeometryExpect.h"

namespace {

// The rectangle x in [10, 110], y in [20, 70].
const Viewport kView(10, 20, 100, 50, 0.001, 10000);

// Ends a and b are homogeneous and hold the input. Rows with visible false leave clippedA and
// clippedB empty, because the test then compares the ends with a and b instead.
struct ClipCase {
    const char* name;
    Vector4 a, b;
    bool visible;
    Vector4 clippedA, clippedB;
};
// gtest finds this operator by argument lookup and prints the row's name when a case fails.
std::ostream& operator<<(std::ostream& out, const ClipCase& c) {
    return out << c.name;
}
class ClipLine : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipLine, KeepsTheVisiblePart) {
    const ClipCase& c = GetParam();
    // ClipLineToView writes its result into its arguments, so it gets copies and c keeps the input
    // for the comparison in the else branch.
    Vector4 a = c.a, b = c.b;
    ASSERT_EQ(ClipLineToView(a, b, kView), c.visible);
    if (c.visible) {
        ExpectVectorNear(a, c.clippedA, 1e-12);
        ExpectVectorNear(b, c.clippedB, 1e-12);
    } else {
        EXPECT_EQ(a, c.a) << "nothing visible leaves the points alone";
        EXPECT_EQ(b, c.b);
    }
}
// Two rows worked through: in front_end_cut_at_the_near_plane z runs from -3 to 1 and reaches 0 at
// t = 0.75, giving (30, 40, 0, 1.25) and, after the division by w, (24, 32, 0, 1). In
// past_the_corner each end is outside a different border, so no single border rejects the line; at
// x = 10 it is already at y = 80, above 70.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipLine,
    ::testing::Values(
        ClipCase{"inside", {20, 30, 0.5, 1}, {100, 60, 0.5, 1}, true, {20, 30, 0.5, 1}, {100, 60, 0.5, 1}},
        ClipCase{"divided_by_w", {40, 60, 1, 2}, {300, 180, 6, 3}, true, {20, 30, 0.5, 1}, {100, 60, 2, 1}},
        ClipCase{
            "w_zero_is_not_divided", {30, 40, 1, 0}, {50, 40, 1, 1}, true, {30, 40, 1, 0}, {50, 40, 1, 1}},
        ClipCase{"crossing_the_left_border",
                 {0, 40, 0.5, 1},
                 {60, 40, 0.5, 1},
                 true,
                 {10, 40, 0.5, 1},
                 {60, 40, 0.5, 1}},
        ClipCase{"crossing_the_right_border",
                 {60, 30, 0, 1},
                 {160, 80, 1, 1},
                 true,
                 {60, 30, 0, 1},
                 {110, 55, 0.5, 1}},
        ClipCase{"crossing_top_and_bottom",
                 {50, 0, 0, 1},
                 {50, 100, 1, 1},
                 true,
                 {50, 20, 0.2, 1},
                 {50, 70, 0.7, 1}},
        ClipCase{"across_from_left_to_right",
                 {0, 45, 0, 1},
                 {120, 45, 0, 1},
                 true,
                 {10, 45, 0, 1},
                 {110, 45, 0, 1}},
        ClipCase{"both_left", {0, 30, 0, 1}, {9, 60, 0, 1}, false, {}, {}},
        ClipCase{"both_below", {20, 10, 0, 1}, {90, 19.5, 0, 1}, false, {}, {}},
        ClipCase{"past_the_corner", {0, 70, 0, 1}, {20, 90, 0, 1}, false, {}, {}},
        ClipCase{"both_behind", {20, 30, -1, 1}, {40, 30, -0.1, 1}, false, {}, {}},
        // The end behind is cut where z = 0, all four components interpolated, then divided by w.
        ClipCase{"cut_at_the_near_plane",
                 {20, 40, 1, 1},
                 {60, 40, -1, 2},
                 true,
                 {20, 40, 1, 1},
                 {80.0 / 3, 80.0 / 3, 0, 1}},
        ClipCase{"front_end_cut_at_the_near_plane",
                 {60, 40, -3, 2},
                 {20, 40, 1, 1},
                 true,
                 {24, 32, 0, 1},
                 {20, 40, 1, 1}},
        ClipCase{"on_the_border", {10, 20, 0, 1}, {10, 70, 0, 1}, true, {10, 20, 0, 1}, {10, 70, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines in front of the camera map to lines on the screen, so the visible part is the run of
// samples of the screen segment that lie in the rectangle.
TEST(ClipLine, VisiblePartMatchesSamplesAlongTheScreenSegment) {
    reference::Random random(21);
    const int kSamples = 4000;
    int visible = 0, decided = 0;
    for (int n = 0; n < 2000; ++n) {
        // Both w are positive and z / w stays in [0, 1], so the near plane cuts nothing here and
        // only the rectangle decides.
        double wa = random.Uniform(0.5, 2), wb = random.Uniform(0.5, 2);
        Vector2 sa = {random.Uniform(-50, 170), random.Uniform(-20, 110)};
        Vector2 sb = {random.Uniform(-50, 170), random.Uniform(-20, 110)};
        // Multiplying by w lets the division inside the clipper give back sa, while unequal wa and
        // wb make the interpolation run over homogeneous coordinates.
        Vector4 a = {sa.x * wa, sa.y * wa, random.Uniform(0, 1) * wa, wa};
        Vector4 b = {sb.x * wb, sb.y * wb, random.Uniform(0, 1) * wb, wb};
        // Signed distance to the nearest border line: positive inside, 0 on the border, negative
        // outside. (60, 45) gives 25 and (0, 45) gives -10.
        auto margin = [](const Vector2& p) { return std::min({p.x - 10, 110 - p.x, p.y - 20, 70 - p.y}); };
        double first = -1, last = -1, best = -INFINITY;
        for (int i = 0; i <= kSamples; ++i) {
            double s = static_cast<double>(i) / kSamples;
            Vector2 p = sa + (sb - sa) * s;
            best = std::max(best, margin(p));
            // The rectangle is convex, so the samples inside form one unbroken run and its first
            // and last parameters describe it. The -1 in first means no sample was inside yet.
            if (margin(p) >= 0) {
                if (first < 0) first = s;
                last = s;
            }
        }
        double step = Vector2::Length(sb - sa) / kSamples;
        // The margin changes by at most one step between neighbouring samples, so beyond two steps
        // from 0 the samples give a certain verdict. Lines that barely graze a border or corner
        // are skipped.
        if (std::fabs(best) < 2 * step) continue;
        ++decided;
        ASSERT_EQ(ClipLineToView(a, b, kView), best > 0) << "line " << n;
        if (best < 0) continue;
        ++visible;
        Vector2 expectedA = sa + (sb - sa) * first, expectedB = sa + (sb - sa) * last;
        // The true crossing lies between a sample inside and its neighbour outside, so one step is
        // the largest error the sampling can cause.
        EXPECT_NEAR(Vector2::Distance({a.x, a.y}, expectedA), 0, step) << "line " << n;
        EXPECT_NEAR(Vector2::Distance({b.x, b.y}, expectedB), 0, step) << "line " << n;
    }
    // These counts keep the loop from passing without testing much: at most 49 lines may be
    // skipped, and both verdicts must occur often.
    EXPECT_GT(decided, 1950);
    EXPECT_GT(visible, 500);
    EXPECT_LT(visible, decided - 300);
}

// The after field is checked for rejected points too, since PointInViewport changes its argument
// whatever it returns.
struct PointCase {
    const char* name;
    Vector4 p;
    bool inside;
    Vector4 after;
};
std::ostream& operator<<(std::ostream& out, const PointCase& c) {
    return out << c.name;
}
class PointInView : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointInView, DividesByWAndTestsTheRectangleWithItsEdges) {
    const PointCase& c = GetParam();
    Vector4 p = c.p;
    EXPECT_EQ(PointInViewport(p, kView), c.inside);
    ExpectVectorNear(p, c.after, 1e-12);
}
// A point outside the rectangle is still divided, as (50, 141, 1, 2) becomes (25, 70.5, 0.5, 1),
// but one with negative z keeps its w of 2. Corners count as inside: (220, 140, 0, 2) lands
// exactly on (110, 70).
INSTANTIATE_TEST_SUITE_P(
    Table, PointInView,
    ::testing::Values(PointCase{"inside", {60, 90, 0.5, 2}, true, {30, 45, 0.25, 1}},
                      PointCase{"lower_left_corner", {10, 20, 0, 1}, true, {10, 20, 0, 1}},
                      PointCase{"upper_right_corner", {220, 140, 0, 2}, true, {110, 70, 0, 1}},
                      PointCase{"left_of_the_rectangle", {9.999, 40, 0, 1}, false, {9.999, 40, 0, 1}},
                      PointCase{"above_the_rectangle", {50, 141, 1, 2}, false, {25, 70.5, 0.5, 1}},
                      PointCase{"behind_the_near_plane", {60, 90, -0.5, 2}, false, {60, 90, -0.5, 2}},
                      PointCase{"w_zero_is_not_divided", {50, 40, 0, 0}, true, {50, 40, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
