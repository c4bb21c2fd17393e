// ViewCamera: construction, placement, matrices, pick rays, following a body and the screen hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/MeshBase.h"
#include "geometry/RefPtr.h"
#include "tests/geometry/ViewCameraTestSupport.h"
#include "support/GeometryExpect.h"

namespace {

using namespace camtest;

TEST(ViewCameraConstruction, New3DCameraLooksAtTheOriginFromAbove) {
    ViewCamera c(ViewCamera::kMode3D);
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.up, Vector3(0, 0, 1));
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
    // 60 degrees, or pi/3. The viewport starts at 1 x 1 pixel, so the aspect ratio is defined
    // before a window size is set; it stores near and a depth of 999.9, not the far distance,
    // which is why the sum is checked.
    EXPECT_DOUBLE_EQ(c.fov, 1.0471975511965976);
    EXPECT_EQ(c.viewport.width, 1);
    EXPECT_EQ(c.viewport.height, 1);
    EXPECT_DOUBLE_EQ(c.viewport.near, 0.1);
    EXPECT_DOUBLE_EQ(c.viewport.near + c.viewport.depth, 1000);
    EXPECT_EQ(c.GetReferenceCount(), 0u);
}

TEST(ViewCameraConstruction, NewTopViewCameraStandsFifteenMetresAboveTheOrigin) {
    ViewCamera c(ViewCamera::kModeTopView);
    EXPECT_EQ(c.eye, Vector3(0, 0, 15));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.up, Vector3(0, 1, 0));
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

TEST(ViewCameraConstruction, ResetReturnsToTheStartPlacement) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetEyeTargetUp({1, 2, 3}, {4, 5, 6}, {0, 1, 0});
    c.Reset();
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.up, Vector3(0, 0, 1));
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

TEST(ViewCameraConstruction, CopyTakesEveryFieldAndStartsUncounted) {
    RefPtr<ViewCamera> held(new ViewCamera(ViewCamera::kModeTopView));
    held->SetViewport(Viewport(5, 6, 300, 200, 0.01, 500), 0.7);
    held->SetEyeTargetUp({1, 2, 30}, {3, 4, 0}, {1, 1, 0});
    // Makes the saved eye differ from the eye, so a copy that took it from the wrong field would
    // show. The original is held by a RefPtr while it is copied; the copy has to start its own
    // count at 0, not inherit the holder's.
    held->savedEye = {9, 8, 7};
    ViewCamera copy(*held);
    EXPECT_EQ(copy.GetReferenceCount(), 0u);
    EXPECT_EQ(copy.mode, held->mode);
    EXPECT_EQ(copy.eye, held->eye);
    EXPECT_EQ(copy.target, held->target);
    EXPECT_EQ(copy.up, held->up);
    EXPECT_EQ(copy.fov, held->fov);
    EXPECT_EQ(copy.savedEye, held->savedEye);
    EXPECT_EQ(copy.savedUp, held->savedUp);
    EXPECT_EQ(copy.viewport.x, 5);
    EXPECT_EQ(copy.viewport.y, 6);
    EXPECT_EQ(copy.viewport.width, 300);
    EXPECT_EQ(copy.viewport.height, 200);
    EXPECT_EQ(copy.viewport.near, 0.01);
    EXPECT_EQ(copy.viewport.depth, held->viewport.depth);
}

struct ViewportSizeCase {
    double width, height, expectedWidth, expectedHeight;
};
class ViewCameraSetViewport : public ::testing::TestWithParam<ViewportSizeCase> {};

TEST_P(ViewCameraSetViewport, KeepsWidthAndHeightAtLeastOnePixel) {
    auto [w, h, ew, eh] = GetParam();
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(3, 4, w, h, 0.001, 10000), kPi / 4);
    EXPECT_EQ(c.viewport.width, ew);
    EXPECT_EQ(c.viewport.height, eh);
    EXPECT_EQ(c.viewport.x, 3);
    EXPECT_EQ(c.viewport.y, 4);
    EXPECT_DOUBLE_EQ(c.fov, kPi / 4);
}
// Values below 1 are raised to 1, one axis at a time, and a negative width counts as too small.
// NaN has to end at 1 as well; since comparisons with NaN are false, a plain "if below 1" would
// let it through.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewCameraSetViewport,
    ::testing::Values(ViewportSizeCase{0.5, 0, 1, 1}, ViewportSizeCase{640, 480, 640, 480},
                      ViewportSizeCase{-20, 1.5, 1, 1.5}, ViewportSizeCase{1, 1, 1, 1},
                      ViewportSizeCase{std::numeric_limits<double>::quiet_NaN(), 7, 1, 7}));

TEST(ViewCameraSetEyeTargetUp, TopViewPutsTheEyeAboveTheTargetAndUpIntoTheGround) {
    ViewCamera c(ViewCamera::kModeTopView);
    // The eye keeps its height of 20 and takes x and y from the target, (1, 2). An up of (0, 0, 1)
    // has no ground part to normalise, so a fixed unit x replaces it, while the saved vectors keep
    // what the caller gave.
    c.SetEyeTargetUp({3, 4, 20}, {1, 2, 0}, {0, 0, 1});
    EXPECT_EQ(c.eye, Vector3(1, 2, 20));
    EXPECT_EQ(c.target, Vector3(1, 2, 0));
    EXPECT_EQ(c.up, Vector3(1, 0, 0)) << "the flattened zero up becomes unit x";
    EXPECT_EQ(c.savedEye, Vector3(3, 4, 20));
    EXPECT_EQ(c.savedUp, Vector3(0, 0, 1));
}

TEST(ViewCameraSetEyeTargetUp, TopViewUpIsTheUnitGroundPartOfTheGivenUp) {
    ViewCamera c(ViewCamera::kModeTopView);
    // Dropping z leaves (3, 4, 0) with length 5, hence (0.6, 0.8, 0).
    c.SetEyeTargetUp({0, 0, 10}, {0, 0, 0}, {3, 4, 12});
    ExpectVectorNear(c.up, {0.6, 0.8, 0}, 1e-15, "up");
}

TEST(ViewCameraSetEyeTargetUp, The3DCameraTakesTheVectorsAsGiven) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetEyeTargetUp({3, 4, 20}, {1, 2, 0}, {0, 0.5, 2});
    EXPECT_EQ(c.eye, Vector3(3, 4, 20));
    EXPECT_EQ(c.target, Vector3(1, 2, 0));
    EXPECT_EQ(c.up, Vector3(0, 0.5, 2));
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

// The viewport matrix maps the corners of the device square onto the window corners, rows counted from
// the top, and device depth 0..1 onto near..far.
struct ViewportMatrixCase {
    double x, y, width, height, near, far;
};
class ViewCameraViewportMatrix : public ::testing::TestWithParam<ViewportMatrixCase> {};

TEST_P(ViewCameraViewportMatrix, MapsDeviceCornersToWindowCornersCountingRowsFromTheTop) {
    auto [x, y, w, h, near, far] = GetParam();
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(x, y, w, h, near, far), kPi / 3);
    Matrix4 m = c.GetViewportMatrix();
    // Device y grows upwards and window rows grow downwards, so device y = 1 is the top row. The
    // last entry, the middle of the device volume, checks that the mapping is linear between the
    // corners.
    struct Corner {
        Vector3 device, window;
    } corners[] = {
        {{-1, 1, 0}, {x, y, near}},         // top left, near
        {{1, 1, 0}, {x + w, y, near}},      // top right
        {{-1, -1, 1}, {x, y + h, far}},     // bottom left, far
        {{1, -1, 1}, {x + w, y + h, far}},  // bottom right
        {{0, 0, 0.5}, {x + w / 2, y + h / 2, (near + far) / 2}},
    };
    for (const Corner& corner : corners) {
        Vector4 p = Matrix4::Transform(corner.device, m);
        EXPECT_DOUBLE_EQ(p.w, 1);
        ExpectVectorNear({p.x, p.y, p.z}, corner.window, 1e-9 * far, "window point");
    }
}
INSTANTIATE_TEST_SUITE_P(Windows, ViewCameraViewportMatrix,
                         ::testing::Values(ViewportMatrixCase{0, 0, 640, 480, 0.001, 10000},
                                           ViewportMatrixCase{10, 20, 300, 700, 0.1, 1000},
                                           ViewportMatrixCase{-5, 7, 1, 1, 0, 1}));

TEST(ViewCameraViewportMatrix, HoldsOnlyTheScaleAndOffsetElements) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    Matrix4 m = c.GetViewportMatrix();
    // Points are rows multiplied from the left, so the offsets stand in elements 12 to 14. Scales
    // are half the width, minus half the height and far minus near: device (1, 1, 0) gives x = 320
    // + 320 = 640, y = -240 + 240 = 0 and depth 0.001.
    const double expected[16] = {320, 0, 0, 0, 0, -240, 0, 0, 0, 0, 9999.999, 0, 320, 240, 0.001, 1};
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(m[i], expected[i]) << "element " << i;
}

TEST(ViewCameraViewMatrix, TopViewFlattensTheWorldOntoTheGround) {
    ViewCamera c = MakeCamera(kCameras[5]);
    Matrix4 view = c.GetViewMatrix();
    // Elements 8 to 10 are what a point's height is multiplied by. With all three at 0 the height
    // cannot change the view x, y or z, so the points at z = 0 and z = 35 below share a pixel.
    EXPECT_EQ(view[10], 0);
    EXPECT_EQ(view[8], 0);
    EXPECT_EQ(view[9], 0);
    Pixel low = MatrixPixel(c, {8, -2, 0});
    Pixel high = MatrixPixel(c, {8, -2, 35});
    EXPECT_NEAR(low.x, high.x, 1e-9);
    EXPECT_NEAR(low.y, high.y, 1e-9);
}

TEST(ViewCameraViewMatrix, The3DViewIsTheLookAtMatrix) {
    ViewCamera c = MakeCamera(kCameras[1]);
    EXPECT_EQ(c.GetViewMatrix(), Matrix4::FromLookAt(c.eye, c.target, c.up));
}

TEST(ViewCameraProjection, UsesTheFieldOfViewAspectAndDepthRangeOfTheViewport) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 400, 200, 0.5, 100.5), kPi / 2);
    EXPECT_EQ(c.GetProjection(), Matrix4::Perspective(kPi / 2, 2, 0.5, 100.5));
}

class ViewCameraCases : public ::testing::TestWithParam<CameraCase> {};

const Vector3 kWorldPoints[] = {{0, 0, 0}, {3, -2, 0}, {-4, 1, 1.5}, {1, 1, -2}, {6, 5, 0.3}};

TEST_P(ViewCameraCases, WindowTransformShowsPointsWhereAPinholeCameraDoes) {
    ViewCamera c = MakeCamera(GetParam());
    for (const Vector3& p : kWorldPoints) {
        Pixel expected = PinholePixel(c, p);
        ASSERT_GT(expected.depth, 1) << "the table keeps every point in front of the camera";
        Pixel actual = MatrixPixel(c, p);
        EXPECT_NEAR(actual.x, expected.x, 1e-7) << "x of (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_NEAR(actual.y, expected.y, 1e-7) << "y of (" << p.x << ", " << p.y << ", " << p.z << ")";
        EXPECT_GT(actual.depth, 0) << "in front of the camera";
    }
}

TEST_P(ViewCameraCases, PickRayOfAProjectedPointPassesThroughIt) {
    ViewCamera c = MakeCamera(GetParam());
    // Copied by value because z is cleared below for the top view. The round trip goes from point
    // to pixel to ray, so the ray has to undo the projection.
    for (Vector3 p : kWorldPoints) {
        Pixel pixel = MatrixPixel(c, p);
        Vector3 ray = c.ScreenToRay(pixel.x, pixel.y);
        EXPECT_NEAR(Vector3::Length(ray), 1, 1e-12);
        // The top view shows every point at its place on the ground, where the ray meets z = 0.
        if (IsTopView(c)) p.z = 0;
        EXPECT_LT(DistanceToLine(p, c.eye, ray), 1e-6)
            << "point (" << p.x << ", " << p.y << ", " << p.z << ") at pixel " << pixel.x << ", " << pixel.y;
        // The distance is measured to the whole line, so a ray pointing backwards would pass it;
        // the sign of the dot product settles the direction.
        EXPECT_GT(Vector3::Dot(p - c.eye, ray), 0) << "the ray points towards the point";
    }
}

TEST_P(ViewCameraCases, PickRayAtTheWindowCentreIsTheViewDirection) {
    ViewCamera c = MakeCamera(GetParam());
    const Viewport& v = c.viewport;
    ExpectVectorNear(c.ScreenToRay(v.x + v.width / 2, v.y + v.height / 2), Vector3::Normalized(c.target - c.eye),
               1e-12, "centre ray");
}

TEST(ViewCameraWindowTransform, PointsBehindTheEyeGetNegativeWindowDepth) {
    for (const CameraCase& cc : kCameras) {
        if (cc.mode != ViewCamera::kMode3D) continue;  // the top view shows every height on the ground
        ViewCamera c = MakeCamera(cc);
        // The target mirrored through the eye. The z read below is the homogeneous one, before a
        // division by w, which could cancel the sign being tested.
        Vector3 behind = c.eye + (c.eye - c.target);
        EXPECT_LT(Matrix4::Transform(behind, c.GetWindowTransform()).z, 0) << cc.name;
        Vector3 justInFront = c.eye + Vector3::Normalized(c.target - c.eye) * 0.0011;
        EXPECT_GT(Matrix4::Transform(justInFront, c.GetWindowTransform()).z, 0) << cc.name;
    }
}

TEST(ViewCameraPickRay, LeftEdgeOfASquareWindowIsHalfTheFieldOfViewOffTheViewDirection) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 400, 400, 0.001, 10000), kPi / 3);
    // The field of view is measured vertically; in a square window it is the same horizontally, so
    // the left edge at mid height is 30 degrees off.
    Vector3 ray = c.ScreenToRay(0, 200);
    Vector3 forward = Vector3::Normalized(c.target - c.eye);
    EXPECT_NEAR(std::acos(Vector3::Dot(ray, forward)), kPi / 6, 1e-12);
    Vector3 right = Vector3::Normalized(Vector3::Cross(forward, c.up));
    EXPECT_LT(Vector3::Dot(ray, right), 0) << "the left edge looks to the left";
}

TEST(ViewCameraPickRay, TopRowLooksAboveTheViewDirection) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetViewport(Viewport(0, 0, 640, 480, 0.001, 10000), kPi / 3);
    Vector3 forward = Vector3::Normalized(c.target - c.eye);
    EXPECT_GT(c.ScreenToRay(320, 0).z, forward.z);
    EXPECT_LT(c.ScreenToRay(320, 480).z, forward.z);
}

// A mesh standing at a fixed world matrix; remembers the time it was asked for.
class PlacedMesh : public MeshBase {
public:
    explicit PlacedMesh(const Matrix4& m_) : m(m_) {}
    // The override is const, so the time it records has to be mutable. The record starts at 0,
    // which differs from the time the test expects and so shows that FollowBody made the call.
    Matrix4 GetTransform(double time) const override {
        askedTime = time;
        return m;
    }
    Matrix4 m;
    mutable double askedTime = 0;
};

TEST(ViewCameraFollowBody, MovesTargetAndEyeHorizontallyOntoTheBody) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetEyeTargetUp({-5, -5, 5}, {1, 1, 0.5}, {0, 0, 1});
    PlacedMesh body(Matrix4::RotationZ(0.3) * Matrix4::Translation(10, 20, 3));
    // The target moves by (9, 19, 0) from (1, 1) to (10, 20), and the eye by the same amount, from
    // (-5, -5) to (4, 14). The body's height and rotation are ignored. The limit of 100 is far
    // above the eye distance of about 9.6 m, so nothing is drawn in.
    c.FollowBody(&body, false, 100);
    EXPECT_EQ(body.askedTime, -1.7e308) << "the latest state";
    ExpectVectorNear(c.target, {10, 20, 0.5}, 1e-12, "target keeps its height");
    ExpectVectorNear(c.eye, {4, 14, 5}, 1e-12, "eye moves by the target's offset");
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

TEST(ViewCameraFollowBody, KeepEyeLeavesTheEyeWhereItIs) {
    ViewCamera c(ViewCamera::kMode3D);
    PlacedMesh body(Matrix4::Translation(2, 3, 0));
    c.FollowBody(&body, true, 100);
    ExpectVectorNear(c.target, {2, 3, 0}, 1e-12, "target");
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
}

TEST(ViewCameraFollowBody, DrawsAFarEyeHorizontallyTowardsTheTarget) {
    ViewCamera c(ViewCamera::kMode3D);
    c.SetEyeTargetUp({-30, 0, 40}, {0, 0, 0}, {0, 0, 1});
    PlacedMesh body(Matrix4::Identity());
    // The eye is 50 m away and the limit is 10. Its unit direction is scaled to the limit for x
    // and y only, so it ends about 40.4 m from the target, not 10.
    c.FollowBody(&body, true, 10);
    // n = (-0.6, 0, 0.8): the horizontal part becomes 10 * -0.6, the height stays.
    ExpectVectorNear(c.eye, {-6, 0, 40}, 1e-12, "eye");
    EXPECT_EQ(c.savedEye, c.eye);
}

TEST(ViewCameraFollowBody, TopViewKeepsTheEyeAboveTheTarget) {
    ViewCamera c(ViewCamera::kModeTopView);
    PlacedMesh body(Matrix4::Translation(-7, 4, 2));
    // Asks to keep the eye and sets a limit below its 15 m, yet in the top view the eye still goes
    // with the target and its height is untouched.
    c.FollowBody(&body, true, 5);
    ExpectVectorNear(c.target, {-7, 4, 0}, 1e-12, "target");
    ExpectVectorNear(c.eye, {-7, 4, 15}, 1e-12, "eye");
}

TEST(ViewCameraFollowBody, WithoutABodyOnlyTheSavedStateIsRefreshed) {
    ViewCamera c(ViewCamera::kMode3D);
    c.savedEye = {1, 1, 1};
    c.savedUp = {0, 1, 0};
    // The eye is about 8.66 m from the target and the limit is 1, so the unchanged eye also shows
    // that the distance limit is not applied without a body.
    c.FollowBody(nullptr, false, 1);
    EXPECT_EQ(c.eye, Vector3(-5, -5, 5));
    EXPECT_EQ(c.target, Vector3(0, 0, 0));
    EXPECT_EQ(c.savedEye, c.eye);
    EXPECT_EQ(c.savedUp, c.up);
}

// The top view of a 640 x 480 window from 15 m: the origin is at pixel (320, 240) exactly.
ViewCamera TopView640() {
    return MakeCamera(kCameras[4]);
}

TEST(ViewCameraIsNearScreenPoint, TrueUpToExactlyThreePixels) {
    ViewCamera c = TopView640();
    Vector3 origin(0, 0, 0);
    EXPECT_TRUE(c.IsNearScreenPoint(320, 240, origin));
    EXPECT_TRUE(c.IsNearScreenPoint(323, 240, origin));
    EXPECT_TRUE(c.IsNearScreenPoint(320, 237, origin));
    EXPECT_FALSE(c.IsNearScreenPoint(323.001, 240, origin));
    // The offsets are 2.2 pixels on each axis, which a square test of 3 pixels would accept; the
    // straight-line distance has to be used.
    EXPECT_FALSE(c.IsNearScreenPoint(322.2, 242.2, origin)) << "3.11 pixels away diagonally";
    EXPECT_TRUE(c.IsNearScreenPoint(322, 242, origin)) << "2.83 pixels away diagonally";
}

TEST_P(ViewCameraCases, IsNearScreenPointFindsProjectedPointsWithinThreePixels) {
    ViewCamera c = MakeCamera(GetParam());
    for (const Vector3& p : kWorldPoints) {
        Pixel pixel = PinholePixel(c, p);
        // Offset (1.8, -2.3) is 2.92 pixels long and (-2.2, 2.2) is 3.11, so the limit of 3 is
        // closed in from both sides in the 3D views too.
        EXPECT_TRUE(c.IsNearScreenPoint(pixel.x + 1.8, pixel.y - 2.3, p));
        EXPECT_FALSE(c.IsNearScreenPoint(pixel.x - 2.2, pixel.y + 2.2, p));
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, ViewCameraCases, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return info.param.name; });

TEST(ViewCameraIsNearScreenPoint, FalseForAPointBehindTheEye) {
    ViewCamera c = MakeCamera(kCameras[0]);
    Vector3 behind = c.eye + (c.eye - c.target);
    // Behind the eye the homogeneous divide mirrors the point back into the window; it must not count.
    Pixel mirrored = MatrixPixel(c, behind);
    // The cursor is exactly on the mirrored pixel, so only a depth test can give false.
    EXPECT_FALSE(c.IsNearScreenPoint(mirrored.x, mirrored.y, behind));
}

// Rectangles and polylines on the ground seen by the 640 x 480 top view: one metre is `kScale` pixels,
// so ground point (x, y) shows at (320 + kScale x, 240 - kScale y).
const double kScale = 240 / (15 * std::tan(kPi / 6));
// Inverse of the mapping above. Half the window height shows 15 * tan(30 deg) = 8.66 m, which
// makes kScale about 27.7 pixels per metre; pixel (420, 240) is ground point (3.61, 0).
Vector2 GroundAtPixel(double px, double py) {
    return {(px - 320) / kScale, (240 - py) / kScale};
}

struct PolylineCase {
    const char* name;
    double rx, ry, rw, rh;        // window rectangle
    std::vector<Vector2> pixels;  // polyline points given by the pixels they show at
    bool open, closed;            // expected results
};
std::ostream& operator<<(std::ostream& out, const PolylineCase& c) {
    return out << c.name;
}
class ViewCameraPolyline2D : public ::testing::TestWithParam<PolylineCase> {};

TEST_P(ViewCameraPolyline2D, FindsPolylinesThatCrossOrLieInTheRectangle) {
    const PolylineCase& pc = GetParam();
    ViewCamera c = TopView640();
    std::vector<Vector2> points;
    for (const Vector2& px : pc.pixels) points.push_back(GroundAtPixel(px.x, px.y));
    int n = static_cast<int>(points.size());
    EXPECT_EQ(c.PolylineInRect2D(pc.rx, pc.ry, pc.rw, pc.rh, points.data(), n, false), pc.open) << "open";
    EXPECT_EQ(c.PolylineInRect2D(pc.rx, pc.ry, pc.rw, pc.rh, points.data(), n, true), pc.closed) << "closed";
    std::vector<Vector3> lifted;
    for (const Vector2& p : points) lifted.push_back({p.x, p.y, 4.5});
    EXPECT_EQ(c.PolylineInRect3D(pc.rx, pc.ry, pc.rw, pc.rh, lifted.data(), n, false), pc.open)
        << "the top view shows 3D points at their ground place";
    EXPECT_EQ(c.PolylineInRect3D(pc.rx, pc.ry, pc.rw, pc.rh, lifted.data(), n, true), pc.closed);
}
// The rectangle spans x 100 to 150 and y 100 to 140. In segmentMissingACorner the line x + y = 190
// passes the corner (100, 100), whose sum is 200, at about 7 pixels, although the bounding boxes
// overlap. A single point has no open segment and is found only when closed, as a segment from
// itself to itself. A polyline round the rectangle does not count, since it neither crosses nor
// enters it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewCameraPolyline2D,
    ::testing::Values(
        PolylineCase{"segmentInside", 100, 100, 50, 40, {{110, 110}, {140, 130}}, true, true},
        PolylineCase{"segmentAcross", 100, 100, 50, 40, {{50, 120}, {200, 120}}, true, true},
        PolylineCase{"segmentAcrossDiagonally", 100, 100, 50, 40, {{90, 90}, {160, 150}}, true, true},
        PolylineCase{"segmentLeftOfIt", 100, 100, 50, 40, {{20, 50}, {90, 300}}, false, false},
        PolylineCase{"segmentMissingACorner", 100, 100, 50, 40, {{80, 110}, {110, 80}}, false, false},
        PolylineCase{"justInsideTheRightEdge", 100, 100, 50, 40, {{149.9, 80}, {149.9, 200}}, true, true},
        PolylineCase{"justOutsideTheRightEdge", 100, 100, 50, 40, {{150.1, 80}, {150.1, 200}}, false, false},
        PolylineCase{"onlyTheClosingSegmentCrosses",
                     100,
                     100,
                     50,
                     40,
                     {{50, 120}, {50, 300}, {200, 300}, {200, 120}},
                     false,
                     true},
        PolylineCase{"singlePointInside", 100, 100, 50, 40, {{120, 120}}, false, true},
        PolylineCase{"singlePointOutside", 100, 100, 50, 40, {{20, 120}}, false, false},
        PolylineCase{"aroundTheRectangle",
                     100,
                     100,
                     50,
                     40,
                     {{90, 90}, {160, 90}, {160, 150}, {90, 150}},
                     false,
                     false},
        PolylineCase{"noPoints", 100, 100, 50, 40, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCameraPolyline, NullPointsGiveFalse) {
    ViewCamera c = TopView640();
    // The count says 3, so the null pointer itself has to be noticed before a point is read.
    EXPECT_FALSE(c.PolylineInRect2D(0, 0, 640, 480, nullptr, 3, true));
    EXPECT_FALSE(c.PolylineInRect3D(0, 0, 640, 480, nullptr, 3, true));
}

TEST(ViewCameraPolyline3D, IgnoresThePartBehindTheCamera) {
    ViewCamera c = MakeCamera(kCameras[0]);
    Vector3 forward = Vector3::Normalized(c.target - c.eye);
    // The added (1, -1, 0) is at right angles to the view direction, which runs along (1, 1, -1),
    // so the points lie exactly 2 m and 3 m behind the eye and to its sides.
    Vector3 behindA = c.eye - 2 * forward + Vector3(1, -1, 0);
    Vector3 behindB = c.eye - 3 * forward + Vector3(-1, 1, 0);
    Vector3 both[] = {behindA, behindB};
    EXPECT_FALSE(c.PolylineInRect3D(0, 0, 640, 480, both, 2, false)) << "wholly behind the eye";
    // From behind the eye through the target: only the part in front shows, and it runs through the
    // window centre.
    Vector3 through[] = {behindA, c.target};
    // The target shows at (320, 240), the middle of this rectangle. The end behind the eye has no
    // valid pixel, so the segment has to be cut in front of the eye before it is projected.
    EXPECT_TRUE(c.PolylineInRect3D(315, 235, 10, 10, through, 2, false));
}

TEST(ViewCameraPolyline3D, FindsASegmentOfA3DViewByItsProjection) {
    ViewCamera c = MakeCamera(kCameras[1]);
    Vector3 a(-2, 0, 0), b(4, 6, 1);
    Pixel pa = PinholePixel(c, a), pb = PinholePixel(c, b);
    // The mean of the two end pixels is on the projected segment, but it need not be the image of
    // the segment's midpoint, because perspective does not keep ratios.
    double mx = (pa.x + pb.x) / 2, my = (pa.y + pb.y) / 2;
    Vector3 segment[] = {a, b};
    // The projection of a segment is the segment between the projected ends.
    EXPECT_TRUE(c.PolylineInRect3D(mx - 2, my - 2, 4, 4, segment, 2, false));
    // (nx, ny) is at right angles to the segment in the window, and k scales it to 20 pixels. The
    // 4 x 4 rectangle reaches at most 2.83 pixels from its centre, so it stays well clear of the
    // segment.
    double nx = -(pb.y - pa.y), ny = pb.x - pa.x;
    double k = 20 / std::hypot(nx, ny);
    EXPECT_FALSE(c.PolylineInRect3D(mx + k * nx - 2, my + k * ny - 2, 4, 4, segment, 2, false))
        << "20 pixels beside the segment";
}

}  // namespace
