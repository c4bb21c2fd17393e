// The roadm_ family: every export's failure value without a simulation and for an unknown road, and
// arguments that are not finite, which change nothing or take their lower bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/GeometryExpect.h"
#include "tests/scene/RoadScenes.h"
#include "views/ScreenPoints.h"

namespace {

// A multiple of a quarter, so a double holds it exactly. Outs fills its slots with this value and
// kSentinelInt, and a call that stores anything else there is noticed.
constexpr double kSentinel = -123.25;
constexpr int kSentinelInt = 4242;
constexpr int kUnknown = 99;

// Out-pointers that must stay untouched.
struct Outs {
    // Four doubles because GetPoint has the most double out-pointers in the table, four; the
    // exports that also hand back an int get i[0].
    double d[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    int i[2] = {kSentinelInt, kSentinelInt};
    bool Untouched() const {
        // Compares bytes rather than values, so a written NaN or any other bit pattern counts as
        // touched.
        for (double v : d)
            if (std::memcmp(&v, &kSentinel, sizeof v) != 0) return false;
        return i[0] == kSentinelInt && i[1] == kSentinelInt;
    }
};

// One row of the table: the two tests that run it call the export once with a fresh Outs, compare
// the result with failure and print name when a check does not hold.
struct FailureCase {
    const char* name;
    std::function<int(int, Outs&)> call;  // with the road id; the result (0 for an export without one)
    int failure;
};

// Every export of the family, by id where it takes one.
const std::vector<FailureCase>& AllExports() {
    // Built on the first call and shared by reference afterwards. A void export is wrapped as
    // f(id), 0, so its row can only show that the call returns. AddRoad, Split and AddCrossPoint
    // fail with -1, the other rows with 0. A row whose lambda ignores its id must also stand in
    // the global list of the unknown-road test.
    static const std::vector<FailureCase> cases = {
        {"AddRoad", [](int, Outs&) { return roadm_AddRoad(-1, 1, 2); }, -1},
        {"RemoveRoad", [](int id, Outs&) { return roadm_RemoveRoad(id), 0; }, 0},
        {"Select", [](int id, Outs&) { return roadm_Select(id), 0; }, 0},
        {"Deselect", [](int id, Outs&) { return roadm_Deselect(id), 0; }, 0},
        {"IsSelected", [](int id, Outs&) { return roadm_IsSelected(id); }, 0},
        {"Enable", [](int id, Outs&) { return roadm_Enable(id), 0; }, 0},
        {"Disable", [](int id, Outs&) { return roadm_Disable(id), 0; }, 0},
        {"SetHandlePosition", [](int id, Outs&) { return roadm_SetHandlePosition(id, 1, 2, 3, 0); }, 0},
        {"GetHandlePosition",
         [](int id, Outs& o) { return roadm_GetHandlePosition(id, 1, &o.d[0], &o.d[1]); }, 0},
        {"GetPointCount", [](int id, Outs&) { return roadm_GetPointCount(id); }, 0},
        {"GetPoint",
         [](int id, Outs& o) { return roadm_GetPoint(id, 0, &o.d[0], &o.d[1], &o.d[2], &o.d[3]); }, 0},
        {"SetPoint", [](int id, Outs&) { return roadm_SetPoint(id, 1, 5, 0); }, 0},
        {"SetOrientation", [](int id, Outs&) { return roadm_SetOrientation(id, 1, 0, 0); }, 0},
        {"GetOrientation", [](int id, Outs& o) { return roadm_GetOrientation(id, &o.d[0]); }, 0},
        {"Split", [](int id, Outs&) { return roadm_Split(id, 2, 0.5, 0); }, -1},
        {"Unsplit", [](int id, Outs&) { return roadm_Unsplit(id, 2); }, 0},
        {"Weld", [](int id, Outs&) { return roadm_Weld(id, 2); }, 0},
        {"Unweld", [](int id, Outs&) { return roadm_Unweld(id, 2, 0.5, 0); }, 0},
        {"SetLaneWidth", [](int id, Outs&) { return roadm_SetLaneWidth(id, 2, 2); }, 0},
        {"GetLaneWidth", [](int id, Outs& o) { return roadm_GetLaneWidth(id, &o.d[0], &o.d[1]); }, 0},
        {"GetLengthAndRadius",
         [](int id, Outs& o) { return roadm_GetLengthAndRadius(id, 1, &o.d[0], &o.d[1]); }, 0},
        {"SetLength", [](int id, Outs&) { return roadm_SetLength(id, 1, 5); }, 0},
        {"SetRadius", [](int id, Outs&) { return roadm_SetRadius(id, 2, 5); }, 0},
        {"DistanceToCenter",
         [](int id, Outs& o) { return roadm_DistanceToCenter(id, 0, 1, &o.d[0], &o.i[0]); }, 0},
        {"GetSegmentInfo",
         [](int id, Outs& o) { return roadm_GetSegmentInfo(id, 0, 1, &o.i[0], &o.d[0], &o.d[1], &o.d[2]); },
         0},
        {"SetCross", [](int id, Outs&) { return roadm_SetCross(id, 0.5, 0, 1); }, 0},
        {"GetCross", [](int id, Outs& o) { return roadm_GetCross(id, &o.d[0], &o.d[1], &o.i[0]); }, 0},
        {"GetCrossInfo", [](int id, Outs& o) { return roadm_GetCrossInfo(id, &o.i[0], &o.d[0], &o.d[1]); },
         0},
        {"BuildCrossScreenLines", [](int, Outs&) { return roadm_BuildCrossScreenLines(), 0; }, 0},
        {"GetCrossPointCount", [](int, Outs&) { return roadm_GetCrossPointCount(); }, 0},
        {"GetCrossPoint", [](int, Outs& o) { return roadm_GetCrossPoint(0, &o.d[0], &o.d[1], &o.d[2]); }, 0},
        {"GetCrossPointInfo", [](int, Outs& o) { return roadm_GetCrossPointInfo(1, &o.d[0], &o.d[1]); }, 0},
        {"AddCrossPoint", [](int, Outs&) { return roadm_AddCrossPoint(1, 2, 3); }, -1},
        {"ClearCrossPoints", [](int, Outs&) { return roadm_ClearCrossPoints(); }, 0},
        {"UpdateCrossPoints", [](int, Outs&) { return roadm_UpdateCrossPoints(); }, 0},
    };
    return cases;
}

TEST(RoadExports, TheFamilyHasItsThirtyFiveExports) {
    // Counts the rows of the table, not the exports of the library: a new export needs both a row
    // and a higher number here.
    EXPECT_EQ(AllExports().size(), 35u);
}

TEST(RoadExports, ReturnTheirFailureValueBeforeAnySimulation) {
    // A plain TEST has no scene fixture, and another test in the same process may have left a
    // simulation behind, so the global one is dropped first.
    g_simulation.Release();
    for (const FailureCase& c : AllExports()) {
        Outs outs;
        // The first AddRoad of a scene returns id 1, so the failure comes from the lack of a
        // simulation and not from an unusual id.
        EXPECT_EQ(c.call(1, outs), c.failure) << c.name;
        EXPECT_TRUE(outs.Untouched()) << c.name << " wrote an out-pointer";
    }
}

// The exports that take an id, for an id that names no road, in a scene with roads and cross points.
TEST_F(RoadScene, ExportsByIdReturnTheirFailureValueForAnUnknownRoad) {
    MakeX();
    // The eight exports that look up no existing road. They would succeed in this scene,
    // GetCrossPointCount with 4 for example, so their failure values do not apply; the other 27
    // rows run.
    const std::vector<std::string> global = {
        "AddRoad",           "BuildCrossScreenLines", "GetCrossPointCount", "GetCrossPoint",
        "GetCrossPointInfo", "AddCrossPoint",         "ClearCrossPoints",   "UpdateCrossPoints"};
    for (const FailureCase& c : AllExports()) {
        // Compares a std::string with the row's name by content, so both spellings must match
        // exactly; a misspelt entry would let the export run and change the scene.
        if (std::find(global.begin(), global.end(), c.name) != global.end()) continue;
        Outs outs;
        EXPECT_EQ(c.call(kUnknown, outs), c.failure) << c.name;
        EXPECT_TRUE(outs.Untouched()) << c.name << " wrote an out-pointer";
    }
    // Checked after the loop because RemoveRoad, SetPoint, Split and other editing exports have
    // run by then; the X still has its four corners.
    EXPECT_EQ(roadm_GetCrossPointCount(), 4) << "the unknown id changed the network";
}

TEST_F(RoadScene, CrossPointIndicesCountFromZeroAndTheRadiiFromOne) {
    MakeX();
    double x0 = 0, y0 = 0, r1 = -1, r2 = -1;
    // With four cross points the valid indices are 0 to 3 here and 1 to 4 for GetCrossPointInfo.
    // The third out-pointer may be null.
    EXPECT_EQ(roadm_GetCrossPoint(0, &x0, &y0, nullptr), 1);
    EXPECT_EQ(roadm_GetCrossPointInfo(1, &r1, &r2), 1);
    // r1 started at -1, so a 0 shows that the export wrote it.
    EXPECT_EQ(r1, 0.0);
    Outs outs;
    // The four calls sit one step outside each range: 0 and 5 for the radii, 4 and -1 for the
    // points.
    EXPECT_EQ(roadm_GetCrossPointInfo(0, &outs.d[0], &outs.d[1]), 0);
    EXPECT_EQ(roadm_GetCrossPointInfo(5, &outs.d[0], &outs.d[1]), 0);
    EXPECT_EQ(roadm_GetCrossPoint(4, &outs.d[0], &outs.d[1], &outs.d[2]), 0);
    EXPECT_EQ(roadm_GetCrossPoint(-1, &outs.d[0], &outs.d[1], &outs.d[2]), 0);
    EXPECT_TRUE(outs.Untouched());
}

TEST_F(RoadScene, SetPointGrowsTheRoadWithZeroNodesAndRefusesBeyondItsBounds) {
    int id = roadm_AddRoad(-1, 0, 0);
    // A new road has nodes 0 and 1. Setting node 5 makes six nodes, and the skipped nodes 2 to 4
    // get the relative point (0, 0).
    EXPECT_EQ(roadm_SetPoint(id, 5, 3, 4), 1);
    ASSERT_EQ(roadm_GetPointCount(id), 6);
    for (int k = 2; k <= 4; ++k)
        ExpectVectorNear(Relative(id, k), Vector2(0, 0), 0, "node " + std::to_string(k));
    ExpectVectorNear(Relative(id, 5), Vector2(3, 4), 0, "node 5");
    // Refused on both sides: below zero, at kMaxNodes (kMaxNodes - 1 is the last valid index), and
    // at the largest int, where computing k + 1 before the bound check would overflow.
    EXPECT_EQ(roadm_SetPoint(id, -1, 3, 4), 0);
    EXPECT_EQ(roadm_SetPoint(id, Road::kMaxNodes, 3, 4), 0);
    EXPECT_EQ(roadm_SetPoint(id, std::numeric_limits<int>::max(), 3, 4), 0);
    EXPECT_EQ(roadm_GetPointCount(id), 6);
    Outs outs;
    // Six nodes have the indices 0 to 5, so 6 is the first one past the end.
    EXPECT_EQ(roadm_GetPoint(id, 6, &outs.d[0], &outs.d[1], &outs.d[2], &outs.d[3]), 0);
    EXPECT_TRUE(outs.Untouched());
}

TEST_F(RoadScene, LaneWidthsAreAtLeastATenthOfAMetre) {
    int id = roadm_AddRoad(-1, 0, 0);
    double left = 0, right = 0;
    // Zero and a negative width both read back as 0.1. The comparison is exact because the bound
    // itself is stored, not a computed value.
    roadm_SetLaneWidth(id, 0, -2);
    roadm_GetLaneWidth(id, &left, &right);
    EXPECT_EQ(left, 0.1);
    EXPECT_EQ(right, 0.1);
    // Both need care in a clamp: NaN compares false with everything, so a plain width < 0.1 lets
    // it through, and infinity is above the bound anyway.
    roadm_SetLaneWidth(id, NAN, INFINITY);
    roadm_GetLaneWidth(id, &left, &right);
    EXPECT_EQ(left, 0.1);
    EXPECT_EQ(right, 0.1) << "an infinite width would carry infinities into the network";
    // Widths above the bound come back unchanged, and the earlier clamping leaves no trace.
    roadm_SetLaneWidth(id, 2.5, 4);
    roadm_GetLaneWidth(id, &left, &right);
    EXPECT_EQ(left, 2.5);
    EXPECT_EQ(right, 4.0);
}

// Arguments that are not finite, on a road of the X: refused (0, or -1 for Split) with the road and the
// network unchanged.
struct NonFiniteCase {
    const char* name;
    // Gets the id of the X's road along x, which has three nodes and is selected by then.
    std::function<int(int)> call;
    int expected;
};

// Each case runs as a test of its own on a new fixture object, so one case's edits do not reach
// the next.
class NonFiniteArguments : public RoadScene, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteArguments, ChangeNothing) {
    const NonFiniteCase& c = GetParam();
    Cross x = MakeX();
    // Adds a third node, so the road has a second, curved segment and its handle numbers count
    // from n = 3.
    roadm_SetPoint(x.alongX, 2, 10, 5);
    // The hit test offers cross point handles only on a selected road, and one of the cases drags
    // such a handle.
    roadm_Select(x.alongX);
    // Taken after the set-up edits, so only the call under test can make a difference.
    std::vector<Vector2> before = Nodes(x.alongX);
    int corners = roadm_GetCrossPointCount();
    EXPECT_EQ(c.call(x.alongX), c.expected);
    std::vector<Vector2> after = Nodes(x.alongX);
    // Must stop the test on a mismatch, as the loop indexes both vectors by the same k. It also
    // catches a refused SetPoint that grew the road first: the case with index 3 would append a
    // fourth node.
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k)
        ExpectVectorNear(after[k], before[k], 0, "node " + std::to_string(k));
    EXPECT_EQ(roadm_GetCrossPointCount(), corners);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
// Each case puts NaN or an infinity into a different argument. Handle 3 + 4 + 1 is n + 4 + corner
// + 1 with n = 3 and corner 0, the first cross point. The last lambda turns the case name into
// part of the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteArguments,
    ::testing::Values(
        NonFiniteCase{"SetPointNaN", [](int id) { return roadm_SetPoint(id, 1, kNaN, 0); }, 0},
        NonFiniteCase{"SetPointInfinity", [](int id) { return roadm_SetPoint(id, 3, 1, -kInf); }, 0},
        NonFiniteCase{"SetOrientationNaN", [](int id) { return roadm_SetOrientation(id, kNaN, 0, 0); }, 0},
        NonFiniteCase{"SetOrientationPivotInfinity",
                      [](int id) { return roadm_SetOrientation(id, 1, kInf, 0); }, 0},
        NonFiniteCase{"SetHandlePositionNaN",
                      [](int id) { return roadm_SetHandlePosition(id, 2, kNaN, 1, 0); }, 0},
        NonFiniteCase{"SetHandlePositionInfinity",
                      [](int id) { return roadm_SetHandlePosition(id, 0, 1, kInf, 1); }, 0},
        NonFiniteCase{"SetHandlePositionOfACornerNaN",
                      [](int id) { return roadm_SetHandlePosition(id, 3 + 4 + 1, kNaN, kNaN, 0); }, 0},
        NonFiniteCase{"SplitNaN", [](int id) { return roadm_Split(id, 2, kNaN, 0); }, -1},
        NonFiniteCase{"UnweldInfinity", [](int id) { return roadm_Unweld(id, 2, 0, kInf); }, 0},
        NonFiniteCase{"AddRoadNaN", [](int) { return roadm_AddRoad(-1, kNaN, 0); }, -1}),
    [](const auto& info) { return info.param.name; });

// Unlike the cases above, SetLength and SetRadius accept these values: they return 1 and change
// the segment to its bound.
TEST_F(RoadScene, ClampedLengthAndRadiusTakeTheirLowerBoundForValuesThatAreNotFinite) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    EXPECT_EQ(roadm_SetLength(id, 2, kNaN), 1);
    // 1.01 m of the radius-10 arc to the left; its chord (just below 1.01) is held at 1.01.
    Vector2 rel = Relative(id, 2);
    // The arc spans 1.01 / 10 = 0.101 rad, and a chord leaves the start heading at half the arc's
    // angle, hence 1.01 / 20 = 0.0505 rad below.
    EXPECT_NEAR(Vector2::Length(rel), 1.01, 1e-9);
    EXPECT_NEAR(std::atan2(rel.y, rel.x), 1.01 / 20, 1e-9);
    double length = 0, radius = 0;
    EXPECT_EQ(roadm_SetLength(id, 1, -kInf), 1);
    roadm_GetLengthAndRadius(id, 1, &length, nullptr);
    EXPECT_NEAR(length, 1.01, 1e-9);
    EXPECT_EQ(roadm_SetRadius(id, 2, kInf), 1);
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    // Positive means a right turn, although the segment turned left before the call.
    EXPECT_GT(radius, 0) << "as a wanted radius of 0: the tightest right-hand arc";
    for (const Vector2& node : Nodes(id)) EXPECT_TRUE(std::isfinite(node.x) && std::isfinite(node.y));
}

TEST_F(RoadScene, HugeRadiiGiveAStraightSegmentOfTheSameLength) {
    int id = Chain({0, 0}, {{10, 0}, {10, 10}});
    // Finite, so it passes a check for infinity, yet doubling or squaring it overflows. The result
    // must fall back to a straight segment, reported with radius 0, that keeps the quarter
    // circle's length of 5 pi.
    roadm_SetRadius(id, 2, 1e308);
    double length = 0, radius = 0;
    roadm_GetLengthAndRadius(id, 2, &length, &radius);
    EXPECT_NEAR(length, 5 * kPi, 1e-9);
    EXPECT_EQ(radius, 0.0);
}

TEST_F(RoadScene, SplitAndUnweldStopAtTheNodeBound) {
    int id = roadm_AddRoad(-1, 0, 0);
    // Setting the last valid index fills the road to exactly kMaxNodes nodes in one call.
    ASSERT_EQ(roadm_SetPoint(id, Road::kMaxNodes - 1, 1, 0), 1);
    // Split needs room for two more nodes and Unweld for one, so both refuse. Unweld's 0 differs
    // from the 1 it returns for an index out of range.
    EXPECT_EQ(roadm_Split(id, 2, 0.5, 0), -1);
    EXPECT_EQ(roadm_Unweld(id, 2, 0.5, 0), 0);
    EXPECT_EQ(roadm_GetPointCount(id), Road::kMaxNodes);
}

}  // namespace
