// Bitmap planes: placement to scale and its inverse, the length and its calibration, turning, the handles
// and their limits, the bounds, the hit test and the two drawing modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/VectorMath.h"
#include "geometry/ViewCamera.h"
#include "tests/scene/GroundScene.h"
#include "tests/support/GeometryExpect.h"

namespace {

// The plane of the examples: 1000 x 500 pixels at the origin, 0.01 m per pixel.
struct PlaneScene : GroundScene {
    // At 0.01 m per pixel the image measures 10 x 5 m, centred on the origin. The handles start at
    // (-2.5, 0) and (2.5, 0), which the expected values below build on.
    BmpPlane& plane = *Planes().AddBmpPlane({0, 0}, 1000, 500, L"site.png");

    // Returns the handle's place on the ground in metres. The fields handle1 and handle2 hold
    // fractions of the image size instead.
    Vector2 Handle(int h) const {
        Vector2 p;
        plane.GetHandlePosition(h, &p.x, &p.y);
        return p;
    }
};

TEST(BmpPlane, ANewPlaneOf1000By500CoversTenByFiveMetresAndMeasuresFive) {
    PlaneScene s;
    Vector2 min, max;
    s.plane.GetBounds(&min, &max);
    EXPECT_EQ(min, Vector2(-5, -2.5));
    EXPECT_EQ(max, Vector2(5, 2.5));
    EXPECT_NEAR(s.plane.GetLength(), 5, 1e-12);
    const Array<Vector2>& outline = s.plane.GetOutline();
    ASSERT_EQ(outline.Count(), 4);
    EXPECT_EQ(outline[0], Vector2(-5, 2.5)) << "top-left first";
    EXPECT_EQ(outline[2], Vector2(5, -2.5));
}

// Going from 5 to 10 m doubles the scale. Handle 1 stays at (-2.5, 0), and the centre, formerly
// 2.5 m to its right, is now 5 m away, at x = 2.5.
TEST(BmpPlane, SettingTheLengthScalesAboutHandleOne) {
    PlaneScene s;
    s.plane.SetLength(10);
    EXPECT_NEAR(s.plane.scale, 0.02, 1e-15);
    ExpectVectorNear(s.Handle(1), Vector2(-2.5, 0), 1e-12, "handle 1 keeps its ground point");
    ExpectVectorNear(s.plane.position, Vector2(2.5, 0), 1e-12);
    EXPECT_NEAR(s.plane.GetLength(), 10, 1e-12);
}

TEST(BmpPlane, TheScaleStaysWithinItsRangeAndNaNTakesTheFloor) {
    for (double length : {1e-9, 0.0, -3.0, double(NAN)}) {
        // A new scene for each length, so a scale left at the floor by the previous one cannot
        // hide a failure.
        PlaneScene s;
        s.plane.SetLength(length);
        EXPECT_EQ(s.plane.scale, 0.001) << length;
    }
    PlaneScene s;
    // Unlimited, the scale would be 0.01 x 1e9 / 5 = 2,000,000; it stops at the upper limit of
    // 300.
    s.plane.SetLength(1e9);
    EXPECT_EQ(s.plane.scale, 300);
    // The scale is 300 at this point, so reading 0.001 afterwards proves that the NaN was replaced
    // and the call not ignored.
    s.plane.SetParams(0, 0, -1, 0, 1, 0, NAN);
    EXPECT_EQ(s.plane.scale, 0.001);
}

TEST(BmpPlane, EqualHandlesIgnoreTheLength) {
    PlaneScene s;
    s.plane.handle2 = s.plane.handle1;
    // The current length is zero, so there is no factor that could turn it into 10; scale and
    // position stay as they are.
    s.plane.SetLength(10);
    EXPECT_EQ(s.plane.scale, 0.01);
    EXPECT_EQ(s.plane.position, Vector2(0, 0));
}

TEST(BmpPlane, PixelSizesBelowOneOrNaNAreOnePixel) {
    GroundScene s;
    BmpPlane& plane = *s.Planes().AddBmpPlane({0, 0}, 0, NAN, nullptr);
    EXPECT_EQ(plane.width, 1);
    EXPECT_EQ(plane.height, 1);
    EXPECT_EQ(plane.imageFile[0], 0);
    // The handles lie half the image width apart: half of one pixel of 0.01 m.
    EXPECT_NEAR(plane.GetLength(), 0.005, 1e-15);
}

TEST(BmpPlane, ALongFileNameIsCut) {
    GroundScene s;
    const std::wstring name(400, L'a');
    BmpPlane& plane = *s.Planes().AddBmpPlane({0, 0}, 10, 10, name.c_str());
    // Building the string from imageFile reads up to its terminator, so this also shows that the
    // shortened name is terminated after 259 characters.
    EXPECT_EQ(std::wstring(plane.imageFile), name.substr(0, 259));
}

TEST(BmpPlane, TurningKeepsTheCentreAndTheLength) {
    PlaneScene s;
    s.plane.SetOrientation(kPi / 2, false);
    // A quarter turn anticlockwise about the centre takes (-2.5, 0) to (0, -2.5).
    ExpectVectorNear(s.Handle(1), Vector2(0, -2.5), 1e-12);
    EXPECT_NEAR(s.plane.GetLength(), 5, 1e-12);
    EXPECT_EQ(s.plane.position, Vector2(0, 0));
}

TEST(BmpPlane, GroundToImageUndoesImageToGround) {
    PlaneScene s;
    for (double angle : {0.0, 0.3, kPi / 2, -2.5, 3.1})
        for (double scale : {0.001, 0.01, 0.7, 300.0}) {
            s.plane.angle = angle;
            s.plane.scale = scale;
            s.plane.position = Vector2(12.5, -7);
            // Image coordinates are fractions measured from the centre, so (-0.5, 0.5) is the
            // top-left corner at any scale.
            for (Vector2 uv : {Vector2(0, 0), Vector2(-0.5, 0.5), Vector2(0.31, -0.47)}) {
                const Vector2 ground = s.plane.ImageToGround(uv);
                ExpectVectorNear(s.plane.GroundToImage(ground.x, ground.y), uv, 1e-12);
            }
        }
}

TEST(BmpPlane, SetParamsWithEqualHandlePointsPutsHandleTwoAHundredthFurther) {
    PlaneScene s;
    // The arguments are the centre, the ground points of handles 1 and 2, and the scale. At 0.02
    // the image is 20 x 10 m, so (3, 3) lies (2, 1) m from the centre, which is (0.1, 0.1) as
    // fractions. The added 0.01 is a fraction of the width, here 0.2 m.
    s.plane.SetParams(1, 2, 3, 3, 3, 3, 0.02);
    EXPECT_EQ(s.plane.position, Vector2(1, 2));
    EXPECT_EQ(s.plane.scale, 0.02);
    ExpectVectorNear(s.plane.handle1, Vector2(0.1, 0.1), 1e-12);
    ExpectVectorNear(s.plane.handle2, Vector2(0.11, 0.1), 1e-12);
}

TEST(BmpPlaneHandles, AHandleSetOntoTheOtherStaysOneCentimetreAway) {
    PlaneScene s;
    // Exactly on handle 2, where the two points give no direction; handle 1 ends 0.01 m to its
    // left.
    s.plane.SetHandlePosition(1, 2.5, 0, false);
    EXPECT_NEAR(s.plane.GetLength(), 0.01, 1e-12);
    s.plane.SetHandlePosition(2, 2.4905, 0.002, false);  // near handle 1, now at (2.49, 0), from the side
    EXPECT_NEAR(s.plane.GetLength(), 0.01, 1e-12);
    EXPECT_EQ(s.plane.position, Vector2(0, 0)) << "the image does not move";
}

TEST(BmpPlaneHandles, SnappingTurnsAHandleAboutTheOther) {
    PlaneScene s;
    // The line from handle 1 rises by about 1.1 degrees and snaps to horizontal. The dragged
    // distance of about 5.001 m is kept, which puts handle 2 at x = 2.501.
    s.plane.SetHandlePosition(2, 2.5, 0.1, true);
    ExpectVectorNear(s.Handle(2), Vector2(-2.5 + std::hypot(5, 0.1), 0), 1e-9);
}

TEST(BmpPlaneHandles, TheLabelPointScalesAlongTheMeasuringLineOnlyAheadOfHandleOne) {
    PlaneScene s;
    ExpectVectorNear(s.Handle(3), Vector2(2.5, -0.6), 1e-12, "0.6 m from handle 2, left of 2 -> 1");
    // The foot on the line from handle 1 to handle 2 is at t = (-4 + 2.5) / 5 = -0.3, and a
    // negative t changes nothing.
    s.plane.SetHandlePosition(3, -4, 3, false);  // behind handle 1: t < 0
    EXPECT_EQ(s.plane.scale, 0.01);
    // Here t = (7.5 + 2.5) / 5 = 2 doubles the scale; the sideways distance of 1 m plays no part.
    s.plane.SetHandlePosition(3, 7.5, 1, false);  // foot at t = 2
    EXPECT_NEAR(s.plane.scale, 0.02, 1e-15);
    ExpectVectorNear(s.Handle(1), Vector2(-2.5, 0), 1e-12);
}

TEST(BmpPlaneHandles, HandleFourSlidesBothHandlesAndOthersReadTheCentre) {
    PlaneScene s;
    // Handle 1 goes to the given point and handle 2 follows by the same shift of (2.5, 1), so the
    // length stays 5.
    s.plane.SetHandlePosition(4, 0, 1, false);
    ExpectVectorNear(s.Handle(1), Vector2(0, 1), 1e-12);
    ExpectVectorNear(s.Handle(2), Vector2(5, 1), 1e-12);
    s.plane.SetHandlePosition(0, 3, 4, false);
    EXPECT_EQ(s.Handle(0), Vector2(3, 4));
    EXPECT_EQ(s.Handle(9), Vector2(3, 4));
    // An unknown handle number reads as the centre, but setting it moves nothing.
    s.plane.SetHandlePosition(9, 0, 0, false);
    EXPECT_EQ(s.plane.position, Vector2(3, 4));
}

ViewCamera TopCamera() {
    ViewCamera camera(ViewCamera::kModeTopView);
    camera.SetViewport(Viewport(0, 0, 800, 600, 0.1, 1000), kPi / 3);
    camera.Reset();
    return camera;
}

// Projects a ground point to window pixels; the division by w is needed because the transform
// yields homogeneous coordinates. Tests can then name ground points without knowing the camera's
// scale.
Vector2 WindowPoint(const ViewCamera& camera, const Vector3& p) {
    const Vector4 h = Matrix4::Transform(p, camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

TEST(BmpPlaneHitTest, HandlesThenDimensionThenCentreAndEdge) {
    PlaneScene s;
    const ViewCamera camera = TopCamera();
    struct Case {
        Vector3 ground;
        // 1 to 3 are the handles, 4 the dimension between them, 0 the body of the image, 5 its
        // edge and -1 a miss. The point (4.5, 2) counts as edge although it lies 0.5 m inside both
        // borders.
        int expected;
    } cases[] = {{{-2.5, 0, 0}, 1}, {{2.5, 0, 0}, 2},    {{2.5, -0.6, 0}, 3}, {{0, -0.3, 0}, 4},
                 {{0, 1, 0}, 0},    {{4.5, 2, 0}, 5},    {{8, 0, 0}, -1}};
    for (const Case& c : cases) {
        const Vector2 w = WindowPoint(camera, c.ground);
        EXPECT_EQ(s.plane.HitTest(nullptr, w.x, w.y, camera), c.expected) << c.ground.x << ", " << c.ground.y;
    }
}

TEST(BmpPlaneDrawing, ImageModeDrawsTheImageOnItsCorners) {
    PlaneScene s;
    CapturingRenderer r;
    s.plane.DrawPlane(&r, false);
    ASSERT_EQ(r.images.size(), 1u);
    EXPECT_EQ(r.images[0].file, L"site.png");
    // The corners come row by row, unlike the outline, which runs around the image and has
    // bottom-right at index 2.
    EXPECT_EQ(r.images[0].corners[0], Vector3(-5, 2.5, 0)) << "top-left";
    EXPECT_EQ(r.images[0].corners[1], Vector3(5, 2.5, 0)) << "top-right";
    EXPECT_EQ(r.images[0].corners[2], Vector3(-5, -2.5, 0)) << "bottom-left";
    EXPECT_EQ(r.images[0].corners[3], Vector3(5, -2.5, 0)) << "bottom-right";
    EXPECT_EQ(r.CountCalls("SetImageTransparency"), 1);
}

TEST(BmpPlaneDrawing, TheSelectionPassDrawsOutlineDimensionAndLabelOnlyWhenSelectedAndNotPlaying) {
    PlaneScene s;
    CapturingRenderer r;
    s.Planes().DrawSelected(&r);
    EXPECT_TRUE(r.lines.empty());
    s.plane.selected = 1;
    s.Planes().DrawSelected(&r);
    // bounds 4, outline 4, dimension 4, arrowheads 4
    EXPECT_EQ(r.lines.size(), 16u);
    EXPECT_EQ(r.CountCalls("DrawPoint"), 3);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0], L"5.000 m");
    // Drops the records of the pass above, so the empty list below speaks for the playing state
    // alone; the plane is still selected.
    r.ClearRecords();
    s.simulation->SetPlaying(true);
    s.Planes().DrawSelected(&r);
    EXPECT_TRUE(r.lines.empty());
}

TEST(BmpPlaneManager, ExtentsAreTheBoundsOfTheEnabledPlanes) {
    PlaneScene s;
    // The box is built from its centre and its size, not from two corners: 10 x 5 m around the
    // origin, the same area as the plane's bounds.
    EXPECT_EQ(s.Planes().GetExtents(nullptr, false), BoundingBox(Vector3(0, 0, 0), Vector3(10, 5, 0)));
    s.plane.enabled = 0;
    EXPECT_TRUE(s.Planes().GetExtents(nullptr, false).IsEmpty());
}

}  // namespace
