// ViewCamera navigation: panning, orbiting, zooming, zooming to a rectangle and to a box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/geometry/ViewCameraTestSupport.h"
#include "support/GeometryExpect.h"

namespace {

using namespace camtest;

// Depth is checked as well because a perspective divide can also give window coordinates to a
// point behind the eye, and matching x and y would then prove nothing.
void ExpectShownAt(const ViewCamera& c, const Vector3& p, double x, double y, const char* what) {
    Pixel pixel = PinholePixel(c, p);
    EXPECT_GT(pixel.depth, 0) << what;
    EXPECT_NEAR(pixel.x, x, 1e-6) << what;
    EXPECT_NEAR(pixel.y, y, 1e-6) << what;
}

void ExpectEyeAboveTargetInTopView(const ViewCamera& c) {
    if (!IsTopView(c)) return;
    EXPECT_EQ(c.eye.x, c.target.x);
    EXPECT_EQ(c.eye.y, c.target.y);
}

// The saved eye and up carry the unsnapped orientation from one snapped Rotate to the next. The
// operations tested with this helper have to bring them up to date, or a following snapped turn
// would start from an old position.
void ExpectSavedIsCurrent(const ViewCamera& c) {
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

// Cursor positions as fractions of the window, all showing ground near the camera.
struct Cursor {
    // Start position and drag, both as fractions so that one table serves windows of different
    // size. With a 640 x 480 window at the origin, {0.3, 0.7, 0.05, -0.04} starts at pixel (192,
    // 336) and drags by (32, -19.2).
    double fx, fy, dfx, dfy;
};
// No entry has fy below 0.5, because the upper part of a 3D view may show sky, where there is no
// ground point to grab.
const Cursor kCursors[] = {
    {0.5, 0.5, 0.01, 0}, {0.3, 0.7, 0.05, -0.04}, {0.8, 0.6, -0.2, 0.1}, {0.55, 0.9, 0, 0.002}};

double CursorX(const ViewCamera& c, double f) {
    return c.viewport.x + f * c.viewport.width;
}
double CursorY(const ViewCamera& c, double f) {
    return c.viewport.y + f * c.viewport.height;
}

class ViewCameraNavigation : public ::testing::TestWithParam<CameraCase> {};

TEST_P(ViewCameraNavigation, MoveBringsTheGroundPointUnderTheCursorToWhereTheCursorGoes) {
    for (const Cursor& cursor : kCursors) {
        ViewCamera c = MakeCamera(GetParam());
        double x = CursorX(c, cursor.fx), y = CursorY(c, cursor.fy);
        double dx = cursor.dfx * c.viewport.width, dy = cursor.dfy * c.viewport.height;
        // Taken before Move, while the camera still stands at its old place. Move shifts the
        // camera by the grabbed point minus the ground point under the end of the drag, so
        // afterwards the end pixel shows the grabbed point.
        Vector3 grabbed = GroundUnderPixel(c, x, y);
        Vector3 eyeBefore = c.eye, targetBefore = c.target, upBefore = c.up;
        c.Move(x, y, dx, dy, false);
        ExpectShownAt(c, grabbed, x + dx, y + dy, "the grabbed ground point follows the cursor");
        EXPECT_EQ(c.eye.z, eyeBefore.z);
        EXPECT_EQ(c.target.z, targetBefore.z);
        EXPECT_EQ(c.up, upBefore);
        ExpectVectorNear(c.eye - eyeBefore, c.target - targetBefore, 1e-12, "eye and target move together");
        ExpectEyeAboveTargetInTopView(c);
        ExpectSavedIsCurrent(c);
    }
}

TEST_P(ViewCameraNavigation, ZoomAboutTheCursorKeepsTheGroundPointUnderIt) {
    for (const Cursor& cursor : kCursors) {
        // The delta is added to the eye distance: -3 goes nearer, 4 and 50 go away. The expected
        // distance + delta holds only while it is at least 1 m, so a camera added to the table has
        // to start 4 m or more from its target.
        for (double delta : {-3.0, 4.0, 50.0}) {
            ViewCamera c = MakeCamera(GetParam());
            double x = CursorX(c, cursor.fx), y = CursorY(c, cursor.fy);
            Vector3 underCursor = GroundUnderPixel(c, x, y);
            double distance = Vector3::Distance(c.eye, c.target);
            Vector3 direction = Vector3::Normalized(c.eye - c.target);
            c.Zoom(x, y, delta, true);
            ExpectShownAt(c, underCursor, x, y, "the ground point under the cursor stays");
            EXPECT_NEAR(Vector3::Distance(c.eye, c.target), distance + delta, 1e-9);
            ExpectVectorNear(Vector3::Normalized(c.eye - c.target), direction, 1e-12, "view direction kept");
            ExpectEyeAboveTargetInTopView(c);
            ExpectSavedIsCurrent(c);
        }
    }
}

TEST_P(ViewCameraNavigation, ZoomWithoutTheCursorMovesTheEyeAlongTheLineOfSight) {
    ViewCamera c = MakeCamera(GetParam());
    Vector3 target = c.target;
    Vector3 direction = Vector3::Normalized(c.eye - c.target);
    double distance = Vector3::Distance(c.eye, c.target);
    c.Zoom(0, 0, 2.5, false);
    EXPECT_EQ(c.target, target);
    ExpectVectorNear(c.eye, target + direction * (distance + 2.5), 1e-9, "eye");
    // Asks for far more than the distance available. Without the lower limit the eye would pass
    // through the target and look back from the other side; the direction check catches that,
    // which the distance alone would not.
    c.Zoom(0, 0, -1000, false);
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), 1, 1e-12) << "never nearer than 1 m";
    ExpectVectorNear(Vector3::Normalized(c.eye - c.target), direction, 1e-12, "view direction kept");
}

TEST_P(ViewCameraNavigation, ZoomExtentsShowsAllCornersOfTheBox) {
    // Each box is given by centre and size. The last one has size zero and lies above the ground:
    // its bounding sphere has radius 0, and its single point still has to end up beyond the near
    // distance.
    const BoundingBox boxes[] = {
        {{10, 0, 0}, {2, 2, 2}},   {{0, 0, 0}, {4, 1, 1}},        {{-3, 8, 1}, {100, 50, 2}},
        {{5, 5, 0.5}, {1, 10, 1}}, {{2, -1, 0}, {0.1, 0.1, 0.1}}, {{0, 0, 3}, {0, 0, 0}},
    };
    for (const BoundingBox& box : boxes) {
        ViewCamera c = MakeCamera(GetParam());
        Vector3 direction = Vector3::Normalized(c.target - c.eye);
        c.ZoomExtents(box);
        ExpectVectorNear(Vector3::Normalized(c.target - c.eye), direction, 1e-12, "view direction kept");
        EXPECT_NEAR(c.target.z, 0, 1e-12) << "the pivot lies on the ground";
        EXPECT_GE(Vector3::Distance(c.eye, c.target), 1 - 1e-12);
        ExpectEyeAboveTargetInTopView(c);
        ExpectSavedIsCurrent(c);
        Vector3 corners[8];
        box.GetVertices(corners);
        const Viewport& v = c.viewport;
        for (const Vector3& corner : corners) {
            Pixel p = PinholePixel(c, corner);
            EXPECT_GT(p.depth, v.near) << "corner in front of the camera";
            EXPECT_GE(p.x, v.x - 1e-9);
            EXPECT_LE(p.x, v.x + v.width + 1e-9);
            EXPECT_GE(p.y, v.y - 1e-9);
            EXPECT_LE(p.y, v.y + v.height + 1e-9);
        }
    }
}

TEST_P(ViewCameraNavigation, ZoomWindowBringsTheGroundAtTheRectangleCentreToTheWindowCentre) {
    ViewCamera c = MakeCamera(GetParam());
    const Viewport& v = c.viewport;
    double rx = v.x + 0.2 * v.width, ry = v.y + 0.45 * v.height, rw = 0.3 * v.width, rh = 0.25 * v.height;
    Vector3 centre = GroundUnderPixel(c, rx + rw / 2, ry + rh / 2);
    c.ZoomWindow(rx, ry, rw, rh);
    ExpectShownAt(c, centre, v.x + v.width / 2, v.y + v.height / 2, "rectangle centre");
    ExpectVectorNear(c.target, centre, 1e-9, "the pivot moves onto that ground point");
    ExpectEyeAboveTargetInTopView(c);
    ExpectSavedIsCurrent(c);
}

TEST_P(ViewCameraNavigation, EveryMoveInTheTopViewEndsWithTheEyeAboveTheTarget) {
    const std::function<void(ViewCamera&)> operations[] = {
        [](ViewCamera& c) { c.Move(100, 80, 30, -12, false); },
        [](ViewCamera& c) { c.Move(100, 80, 30, -12, true); },
        [](ViewCamera& c) { c.Rotate(100, 80, 30, -12, true, 0); },
        [](ViewCamera& c) { c.Rotate(100, 80, 30, -12, false, kPi / 8); },
        [](ViewCamera& c) { c.Zoom(90, 70, -2, true); },
        [](ViewCamera& c) { c.Zoom(90, 70, 5, false); },
        [](ViewCamera& c) { c.ZoomWindow(50, 60, 100, 40); },
        [](ViewCamera& c) { c.Scale(0.3); },
        [](ViewCamera& c) {
            c.ZoomExtents(BoundingBox({4, 4, 2}, {3, 1, 8}));
        },
    };
    for (const auto& operation : operations) {
        ViewCamera c = MakeCamera(GetParam());
        operation(c);
        ExpectEyeAboveTargetInTopView(c);
        EXPECT_GE(Vector3::Distance(c.eye, c.target), 1 - 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, ViewCameraNavigation, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return info.param.name; });

// The tests below count on this entry being a 640 x 480 window with a 60 degree field of view, the
// eye at (-5, -5, 5) and the target at the origin.
ViewCamera Default3D() {
    return MakeCamera(kCameras[0]);
}

TEST(ViewCameraMove, WithoutADragNothingMoves) {
    ViewCamera c = Default3D();
    // A stale saved eye is planted so that the last check can detect the refresh: even a drag of
    // zero has to renew the saved state.
    c.savedEye = {1, 2, 3};
    c.Move(300, 300, 0, 0, false);
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    ExpectSavedIsCurrent(c);
}

TEST(ViewCameraMove, OnePixelPanMovesEyeAndTargetByTheGroundDifference) {
    ViewCamera c = Default3D();
    Vector3 from = GroundUnderPixel(c, 320, 300), to = GroundUnderPixel(c, 321, 300);
    c.Move(320, 300, 1, 0, false);
    Vector3 d = from - to;
    ExpectVectorNear(c.eye, {-5 + d.x, -5 + d.y, 5}, 1e-12, "eye");
    ExpectVectorNear(c.target, {d.x, d.y, 0}, 1e-12, "target");
    EXPECT_GT(Vector3::Length(d), 0.001);
}

TEST(ViewCameraMove, CursorAboveTheHorizonMovesNothing) {
    ViewCamera c = Default3D();
    c.SetEyeTargetUp({0, -10, 2}, {0, 0, 2}, {0, 0, 1});  // looking level: the upper half shows sky
    c.savedUp = {1, 0, 0};
    // The eye is 2 m up and looks level along +y, so the horizon is at row 240. The drag runs from
    // row 100 to row 130, both above it, and neither ray meets the ground.
    c.Move(320, 100, 40, 30, false);
    EXPECT_EQ(c.eye, Vector3(0, -10, 2));
    EXPECT_EQ(c.target, Vector3(0, 0, 2));
    ExpectSavedIsCurrent(c);
}

TEST(ViewCameraMove, KeepTargetMovesOnlyTheEye) {
    ViewCamera c = Default3D();
    Vector3 from = GroundUnderPixel(c, 320, 300), to = GroundUnderPixel(c, 350, 320);
    c.Move(320, 300, 30, 20, true);
    Vector3 d = from - to;
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    ExpectVectorNear(c.eye, {-5 + d.x, -5 + d.y, 5}, 1e-12, "eye shifted, distance above 1 kept");
}

TEST(ViewCameraMove, KeepTargetKeepsTheEyeAtLeastOneMetreAway) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    Vector3 target(0, 0, 0.5);
    c.SetEyeTargetUp({-1, 0, 1}, target, {0, 0, 1});
    // The centre ray runs from (-1, 0, 1) through (0, 0, 0.5) and meets the ground at (1, 0, 0).
    // Dragging that point to (0.2, 0.3, 0) shifts the eye by (0.8, -0.3, 0) to (-0.2, -0.3, 1),
    // which is about 0.62 m from the target.
    Vector3 from = GroundUnderPixel(c, 320, 240);
    Pixel toPixel = PinholePixel(c, {0.2, 0.3, 0});  // a drag that brings the eye within 1 m of the target
    Vector3 to = GroundUnderPixel(c, toPixel.x, toPixel.y);
    Vector3 shifted = c.eye + Vector3(from.x - to.x, from.y - to.y, 0);
    ASSERT_LT(Vector3::Distance(shifted, target), 0.7);
    c.Move(320, 240, toPixel.x - 320, toPixel.y - 240, true);
    EXPECT_EQ(c.target, target);
    ExpectVectorNear(c.eye, target + Vector3::Normalized(shifted - target), 1e-12, "pushed back to 1 m");
}

TEST(ViewCameraMove, FarGroundPointsAreCutAtATenthOfTheDepth) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    c.SetEyeTargetUp({0, 0, 2}, {0, 100, 1.9},
                     {0, 0, 1});  // nearly level: the centre ray meets z = 0 far away
    Vector3 centreRay = c.ScreenToRay(320, 240);
    ASSERT_GT(Vector3::Distance(GroundHit(c.eye, centreRay), c.eye), 1000);
    // The uncut ray would reach the ground about 2000 m away. The cut point lies on the ray, still
    // about 1 m above the ground, and only its x and y enter the expected eye position.
    Vector3 cut = c.eye + centreRay * 999.9999;  // a tenth of the depth 9999.999
    Vector3 nearGround = GroundUnderPixel(c, 320, 470);
    c.Move(320, 240, 0, 230, false);
    ExpectVectorNear(c.eye, {cut.x - nearGround.x, cut.y - nearGround.y, 2}, 1e-6, "eye moved by the cut offset");
}

TEST(ViewCameraScale, MultipliesTheEyeDistanceAndNeverGoesBelowOneMetre) {
    ViewCamera c = Default3D();
    Vector3 direction = Vector3::Normalized(c.eye - c.target);
    double distance = Vector3::Distance(c.eye, c.target);
    c.Scale(2);
    ExpectVectorNear(c.eye, direction * (2 * distance), 1e-12, "doubled");
    ExpectSavedIsCurrent(c);
    c.Scale(0);
    ExpectVectorNear(c.eye, direction, 1e-12, "one metre");
    // Comparisons with NaN are false, so a limit written as "if smaller, take 1" would let the NaN
    // through to the eye position.
    c.Scale(std::numeric_limits<double>::quiet_NaN());
    ExpectVectorNear(c.eye, direction, 1e-12, "a NaN factor keeps the minimum");
}

TEST(ViewCameraZoom, MinusTheDistanceLeavesTheEyeOneMetreFromTheTarget) {
    ViewCamera c = Default3D();
    double distance = Vector3::Distance(c.eye, c.target);
    // The requested distance is 0, where eye and target would coincide and no direction could be
    // derived from them. The direction therefore has to be taken before the eye moves.
    c.Zoom(10, 10, -distance, false);
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), 1, 1e-15);
    ExpectVectorNear(c.eye, Vector3(-1, -1, 1) / std::sqrt(3.0), 1e-15, "along the old direction");
}

// Orbiting in 3D.
TEST(ViewCameraRotate, HorizontalDragOfATenthWindowTurnsTheEyeByMinusOneRadian) {
    ViewCamera c = Default3D();
    // A drag over the full width turns by 10 rad, so 64 of 640 pixels give 1 rad, and a drag to
    // the right turns the eye by the negative angle.
    c.Rotate(0, 0, 64, 0, false, 0);
    double angle = -1;
    Vector3 expected(-5 * std::cos(angle) + 5 * std::sin(angle), -5 * std::sin(angle) - 5 * std::cos(angle),
                     5);
    ExpectVectorNear(c.eye, expected, 1e-12, "turned clockwise seen from above");
    // The expected heading, -3pi/4 - 1 = -3.36, lies below -pi, while an angle measured within
    // -pi..pi would read 2.93. Wrapping the difference makes the two compare equal.
    EXPECT_NEAR(WrapAngle(Heading(c) - (-3 * kPi / 4 - 1)), 0, 1e-12);
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.savedEye, c.eye);
}

TEST(ViewCameraRotate, DownwardDragRaisesTheEyeKeepingHeadingAndDistance) {
    ViewCamera c = Default3D();
    double heading = Heading(c), elevation = Elevation(c);
    double distance = Vector3::Distance(c.eye, c.target);
    c.Rotate(0, 0, 0, 12, false, 0);  // e = 10 * 12 / 480 = 0.25 rad
    EXPECT_NEAR(Elevation(c), elevation + 0.25, 1e-12);
    EXPECT_NEAR(Heading(c), heading, 1e-12);
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), distance, 1e-12);
    c.Rotate(0, 0, 0, -24, false, 0);
    EXPECT_NEAR(Elevation(c), elevation - 0.25, 1e-12) << "an upward drag lowers the eye";
}

// One drag of any size, in either direction, stops at the elevation limit instead of passing the pole
// (which would turn the heading round and the view upside down).
struct ElevationDragCase {
    double startElevation, dragPixels;
    int repeats;
};
std::ostream& operator<<(std::ostream& out, const ElevationDragCase& c) {
    return out << "from " << c.startElevation << " rad, " << c.repeats << " x " << c.dragPixels << " px";
}
class ViewCameraElevationLimit : public ::testing::TestWithParam<ElevationDragCase> {};

TEST_P(ViewCameraElevationLimit, NeverPassesEightyOneDegrees) {
    auto [start, drag, repeats] = GetParam();
    const double heading = 0.7, distance = 12;
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    Vector3 target(2, -1, 0);
    Vector3 eye = target + distance * Vector3(std::cos(heading) * std::cos(start),
                                              std::sin(heading) * std::cos(start), std::sin(start));
    c.SetEyeTargetUp(eye, target, {0, 0, 1});
    const double limit = 81 * kPi / 180;
    // Checked after each drag, not just at the end, because many small drags could pass the pole
    // and come back within the limit. Past the pole the heading would jump by pi.
    for (int i = 0; i < repeats; ++i) {
        c.Rotate(0, 0, 0, drag, false, 0);
        EXPECT_LE(std::abs(Elevation(c)), limit + 1e-12) << "after drag " << i;
        EXPECT_NEAR(Heading(c), heading, 1e-9) << "the heading never turns round";
        EXPECT_NEAR(Vector3::Distance(c.eye, c.target), distance, 1e-9);
    }
    double expected = std::clamp(start + repeats * 10 * drag / 480, -limit, limit);
    EXPECT_NEAR(Elevation(c), expected, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Drags, ViewCameraElevationLimit,
                         ::testing::Values(ElevationDragCase{0.5, 1e6, 1}, ElevationDragCase{0.5, -1e6, 1},
                                           ElevationDragCase{1.3, 100, 1}, ElevationDragCase{-1.3, -100, 1},
                                           ElevationDragCase{0.2, 7, 200}, ElevationDragCase{0.2, -7, 200},
                                           ElevationDragCase{1.0, 48 * 3.1, 1},
                                           ElevationDragCase{-0.1, -48 * 12.0, 1}));

TEST(ViewCameraRotate, EyeBeyondTheLimitCanOnlyComeBack) {
    ViewCamera c = Default3D();
    double el = 85 * kPi / 180;
    Vector3 eye(10 * std::cos(el), 0, 10 * std::sin(el));
    c.SetEyeTargetUp(eye, {0, 0, 0}, {0, 0, 1});
    // The eye starts at 85 degrees, 4 beyond the limit. The drag is ignored as a whole: the eye
    // may not rise, but it is not pulled down to 81 degrees either, hence the exact comparison.
    c.Rotate(0, 0, 0, 5, false, 0);
    EXPECT_EQ(c.eye, eye) << "a downward drag would raise it further";
    c.Rotate(0, 0, 0, -2.4, false, 0);  // 0.05 rad lower
    EXPECT_NEAR(Elevation(c), el - 0.05, 1e-12);
    EXPECT_NEAR(Heading(c), 0, 1e-12);
}

TEST(ViewCameraRotate, SnappedOrbitHoldsTheSnappedHeadingUntilHalfAStepIsCrossed) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    c.SetEyeTargetUp({10, 0, 0}, {0, 0, 0}, {0, 0, 1});  // heading 0, elevation 0
    const double step = kPi / 4;
    const double dragPixels = -0.64;  // each drag turns the unsnapped heading by +0.01 rad
    int drags = 0;
    double unsnapped = 0;
    // Half a step is 0.3927 rad, so the loop ends at 0.38 after 38 drags, with a margin that keeps
    // rounding from tipping the snap. If each drag started from the snapped eye, its 0.01 rad
    // would be rounded away and the heading would stay at 0.
    while (unsnapped < step / 2 - 0.015) {
        c.Rotate(0, 0, dragPixels, 0, false, step);
        ++drags;
        unsnapped += 0.01;
        EXPECT_NEAR(Heading(c), 0, 1e-12) << "after " << drags << " drags";
        EXPECT_NEAR(Vector3::Distance(c.eye, c.target), 10, 1e-9);
    }
    EXPECT_NEAR(std::atan2(c.savedEye.y, c.savedEye.x), unsnapped, 1e-9) << "the unsnapped eye is kept";
    c.Rotate(0, 0, dragPixels * 3, 0, false, step);
    EXPECT_NEAR(Heading(c), step, 1e-12) << "past half a step the heading snaps to the next multiple";
}

TEST(ViewCameraRotate, SnappedOrbitSnapsTheElevationToo) {
    ViewCamera c = Default3D();  // heading -135 deg, elevation 35.26 deg
    // A drag of zero still snaps. 35.26 degrees is nearer to 45 than to 0, and -135 is already a
    // multiple of 45, so only the elevation changes; the saved eye keeps the unsnapped position.
    c.Rotate(0, 0, 0, 0, false, kPi / 4);
    EXPECT_NEAR(Elevation(c), kPi / 4, 1e-12);
    EXPECT_NEAR(Heading(c), -3 * kPi / 4, 1e-12);
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), std::sqrt(75.0), 1e-12);
    EXPECT_EQ(c.savedEye, Vector3(-5, -5, 5));
}

// Turning the top view.
ViewCamera Top640() {
    return MakeCamera(kCameras[4]);
}

TEST(ViewCameraRotateTopView, HorizontalDragTurnsUpByMinusTheAngle) {
    ViewCamera c = Top640();
    c.Rotate(0, 0, 32, 100, false, 0);  // a = 0.5 rad; vertical drags do nothing here
    ExpectVectorNear(c.up, {std::cos(kPi / 2 - 0.5), std::sin(kPi / 2 - 0.5), 0}, 1e-12, "up");
    EXPECT_EQ(c.eye, Vector3(0, 0, 15));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.savedUp, c.up);
}

TEST(ViewCameraRotateTopView, TurningAboutTheCursorKeepsItsGroundPointUnderIt) {
    for (const Cursor& cursor : kCursors) {
        // This entry is a top view from 8 m. To hold the ground point under an off-centre cursor,
        // eye and target have to travel together on a circle round that point, at unchanged
        // height.
        ViewCamera c = MakeCamera(kCameras[6]);
        double x = CursorX(c, cursor.fx), y = CursorY(c, cursor.fy);
        Vector3 underCursor = GroundUnderPixel(c, x, y);
        c.Rotate(x, y, 57, 0, true, 0);
        ExpectShownAt(c, underCursor, x, y, "the ground point under the cursor stays");
        ExpectEyeAboveTargetInTopView(c);
        EXPECT_EQ(c.eye.z, 8);
    }
}

TEST(ViewCameraRotateTopView, SnappedTurnsAccumulateFromTheUnsnappedUp) {
    ViewCamera c = Top640();
    const double step = kPi / 6;
    // Each call adds 10 * 8 / 640 = 0.125 rad. Snapping compares the running total with half a
    // step, 0.2618, and the total is kept in savedUp; counted from the snapped up, no single call
    // would get past half a step and the view would stay stuck.
    c.Rotate(0, 0, 8, 0, false, step);  // a = 0.125 rad: less than half a step
    ExpectVectorNear(c.up, {0, 1, 0}, 1e-12, "still snapped to up +y");
    ExpectVectorNear(c.savedUp, {std::sin(0.125), std::cos(0.125), 0}, 1e-12, "unsnapped up kept");
    c.Rotate(0, 0, 8, 0, false, step);  // 0.25 rad in all: still below 0.2618
    ExpectVectorNear(c.up, {0, 1, 0}, 1e-12, "still snapped");
    c.Rotate(0, 0, 8, 0, false, step);  // 0.375 rad: past half a step
    ExpectVectorNear(c.up, {std::sin(step), std::cos(step), 0}, 1e-12, "snapped one step on");
}

// Zooming to a rectangle in the top view: a rectangle with the window's shape fills the window.
TEST(ViewCameraZoomWindow, TopViewRectangleOfTheWindowShapeFillsTheWindow) {
    ViewCamera c = Top640();
    double rx = 100, ry = 250, rw = 160, rh = 120;
    Vector3 topLeft = GroundUnderPixel(c, rx, ry), bottomRight = GroundUnderPixel(c, rx + rw, ry + rh);
    c.ZoomWindow(rx, ry, rw, rh);
    ExpectShownAt(c, topLeft, 0, 0, "top left corner");
    ExpectShownAt(c, bottomRight, 640, 480, "bottom right corner");
    EXPECT_NEAR(c.eye.z, 15 * 0.25, 1e-12);
}

TEST(ViewCameraZoomWindow, TopViewWideRectangleFillsTheWindowWidth) {
    ViewCamera c = Top640();
    // The rectangle takes 1/10 of the width but only 1/48 of the height. The larger share sets the
    // zoom, so the sides meet the window edges and more ground than asked for shows above and
    // below.
    double rx = 300, ry = 100, rw = 64, rh = 10;
    Vector3 left = GroundUnderPixel(c, rx, ry + rh / 2), right = GroundUnderPixel(c, rx + rw, ry + rh / 2);
    c.ZoomWindow(rx, ry, rw, rh);
    ExpectShownAt(c, left, 0, 240, "left edge");
    ExpectShownAt(c, right, 640, 240, "right edge");
}

TEST(ViewCameraZoomWindow, ZoomFactorIsMeasuredOnThePlaneThroughTheOldTarget) {
    ViewCamera c = Default3D();
    c.SetEyeTargetUp({-5, -5, 5}, {0, 0, 1}, {0, 0, 1});  // the pivot a metre above the ground
    // Eye to target is (5, 5, -4), 8.12 m long, and the line goes on to the ground at (1.25, 1.25,
    // 0), 10.16 m from the eye. The new distance has to be half of 8.12, not half of 10.16.
    double onPlane = Vector3::Distance(c.eye, c.target);
    Vector3 ground = GroundHit(c.eye, c.target - c.eye);
    c.ZoomWindow(160, 120, 320, 240);  // the middle quarter: half the distance
    ExpectVectorNear(c.target, ground, 1e-12, "the pivot slides down the line of sight");
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), onPlane / 2, 1e-12);
    ExpectVectorNear(Vector3::Normalized(c.target - c.eye), Vector3::Normalized(Vector3(5, 5, -4)), 1e-12,
               "view direction kept");
}

TEST(ViewCameraZoomWindow, WholeWindowOfTheTopViewChangesNothing) {
    ViewCamera c = Top640();
    c.ZoomWindow(0, 0, 640, 480);
    ExpectVectorNear(c.eye, {0, 0, 15}, 1e-12, "eye");
    ExpectVectorNear(c.target, {0, 0, 0}, 1e-12, "target");
}

TEST(ViewCameraZoomWindow, AnEmptyRectangleStopsOneMetreFromThePivot) {
    ViewCamera c = Default3D();
    c.ZoomWindow(320, 240, 0, 0);
    EXPECT_NEAR(Vector3::Distance(c.eye, c.target), 1, 1e-12);
}

TEST(ViewCameraZoomWindow, NonFiniteResultResetsTheCamera) {
    ViewCamera c(ViewCamera::kMode3D);  // a 1 x 1 pixel window
    // The viewport has to stay at its 1 x 1 start size: in a 640 pixel window the same rectangle
    // would give a factor 640 times smaller, and the distance of 7.81 m times that factor would
    // not overflow.
    c.SetEyeTargetUp({3, -4, 6}, {0, 0, 0}, {0, 0, 1});
    // A rectangle centred on the window but 1.7e308 times its size: the eye distance overflows.
    c.ZoomWindow(-0.85e308, -0.85e308, 1.7e308, 1.7e308);
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    ExpectSavedIsCurrent(c);
}

TEST(ViewCameraZoomExtents, CubeOfSizeTwoFromTheDefaultDirection) {
    ViewCamera c = Default3D();
    Vector3 forward = Vector3::Normalized(Vector3(5, 5, -5));
    c.ZoomExtents(BoundingBox({10, 0, 0}, {2, 2, 2}));
    // Half the diagonal of the cube is sqrt(3), so r is 3.46 m. The sine is needed because the
    // edge of the field of view touches the sphere; the tangent would give 3 m, and the sphere
    // would stick out of the view.
    double r = std::sqrt(3.0) / std::sin(kPi / 6);  // the bounding sphere fits the field of view
    Vector3 eye = Vector3(10, 0, 0) - forward * r;
    ExpectVectorNear(c.eye, eye, 1e-12, "eye");
    ExpectVectorNear(c.target, GroundHit(eye, forward), 1e-12, "pivot on the ground along the line of sight");
}

TEST(ViewCameraZoomExtents, TallWindowFitsTheSphereIntoTheHorizontalFieldOfView) {
    ViewCamera c = MakeCamera(kCameras[2]);  // 300 x 700
    Vector3 forward = Vector3::Normalized(c.target - c.eye);
    c.ZoomExtents(BoundingBox({1, 2, 0}, {3, 0, 4}));
    // The narrower side decides. The box diagonal is 5, the radius 2.5, and the horizontal half
    // angle about 13.9 degrees, which puts the eye 10.4 m away; the vertical half angle of 30
    // degrees would give 5 m and cut off the sides.
    double halfWidthAngle = std::atan(std::tan(kPi / 6) * 300 / 700);
    Vector3 eye = Vector3(1, 2, 0) - forward * (2.5 / std::sin(halfWidthAngle));
    ExpectVectorNear(c.eye, eye, 1e-12, "eye");
}

TEST(ViewCameraZoomExtents, NonFiniteBoxResetsTheCamera) {
    ViewCamera c = Default3D();
    c.SetEyeTargetUp({1, -9, 4}, {0, 0, 0}, {0, 0, 1});
    c.ZoomExtents(BoundingBox({0, 0, 0}, {std::numeric_limits<double>::infinity(), 1, 1}));
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
}

}  // namespace
