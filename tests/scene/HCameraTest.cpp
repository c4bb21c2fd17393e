// HCamera and HCameraManager: the pose of free, watching and riding cameras, re-binding without moving,
// the film camera, the symbol (shipped or missing), its extents, drawing and what the cursor hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/Log.h"
#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "scene/HCameraAccess.h"
#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "support/SteppedScene.h"
#include "views/Theme.h"

namespace {

// Checks where a camera stands and looks, alone or bound to a body, then the choice of film camera
// and the symbol with its picking and drawing. A camera comes from its manager, is bound with
// SetTraceBody and switched by SetType between watching the body from a fixed place (0) and riding
// on it (1). Both calls take a time, because they convert the stored pose at that instant so that
// the camera does not jump; SetParams stores its values unconverted. The 3D picking and drawing
// tests share one view from behind the camera.
constexpr double kDegree = kPi / 180;

// Turns a direction from the camera's frame, with x forward, y left and z up, into world axes.
// Only the rotation of the matrix matters here, not the camera's place.
Vector3 WorldAxis(const HCamera& camera, double t, const Vector3& cameraAxis) {
    return Matrix4::TransformDirection(cameraAxis, camera.GetMatrix(t, false));
}

class Cameras : public ::testing::Test {
protected:
    HCameraManager& cameras() { return *CameraManagerOf(sim); }
    // A body at rest at the point, turned about z by the heading.
    Body& BodyAt(const Vector3& at, double heading = 0) {
        Body& body = *sim.AddBody();
        body.SetInitialPosition(at);
        body.SetInitialRotation(Vector3(0, 0, heading));
        return body;
    }

    Simulation sim;
};

TEST_F(Cameras, ANewCameraStandsTwoMetresUpLookingAlongX) {
    HCamera& camera = *cameras().AddCamera(3, 4);
    EXPECT_EQ(camera.id, 1);
    ExpectVectorNear(camera.position, Vector3(3, 4, 2), 0);
    // The start values differ from the expected 0, so a getter that writes nothing is noticed.
    double yaw = 9, pitch = 9;
    camera.GetAngle(&yaw, &pitch);
    EXPECT_EQ(yaw, 0);
    EXPECT_EQ(pitch, 0);
    ExpectVectorNear(camera.GetEye(0), Vector3(3, 4, 2), 1e-12);
    ExpectVectorNear(camera.GetViewDirection(0), Vector3(1, 0, 0), 1e-12);
    ExpectVectorNear(WorldAxis(camera, 0, {0, 1, 0}), Vector3(0, 1, 0), 1e-12, "y to the left");
    ExpectVectorNear(WorldAxis(camera, 0, {0, 0, 1}), Vector3(0, 0, 1), 1e-12, "z up");
    EXPECT_EQ(camera.GetTraceBody(), -1);
    EXPECT_EQ(camera.GetType(), 0);
    EXPECT_EQ(camera.startTime, 0);
    EXPECT_EQ(camera.film, 0);
}

TEST_F(Cameras, AnglesSetTheDirectionAndReadItBack) {
    HCamera& camera = *cameras().AddCamera(0, 0);
    camera.SetAngle(30 * kDegree, -10 * kDegree, false);
    // Yaw turns counter-clockwise from +x and a positive pitch looks up, so -10 degrees gives a
    // negative z. The values are about (0.853, 0.492, -0.174).
    ExpectVectorNear(camera.direction,
                     Vector3(std::cos(30 * kDegree) * std::cos(10 * kDegree),
                             std::sin(30 * kDegree) * std::cos(10 * kDegree), -std::sin(10 * kDegree)),
                     1e-12);
    double yaw = 0, pitch = 0;
    camera.GetAngle(&yaw, &pitch);
    EXPECT_NEAR(yaw, 30 * kDegree, 1e-12);
    EXPECT_NEAR(pitch, -10 * kDegree, 1e-12);
    // Each angle goes to its nearest multiple: 37 / 15 = 2.47 rounds to 2, giving 30, and 8 / 15 =
    // 0.53 rounds to 1, giving 15.
    camera.SetAngle(37 * kDegree, 8 * kDegree, true);  // snapped to the theme's 15 degrees
    camera.GetAngle(&yaw, &pitch);
    EXPECT_NEAR(yaw, 30 * kDegree, 1e-12);
    EXPECT_NEAR(pitch, 15 * kDegree, 1e-12);
}

TEST_F(Cameras, AFixedCameraWatchesItsBody) {
    Body& body = BodyAt({10, 10, 2});
    HCamera& camera = *cameras().AddCamera(0, 0);
    camera.SetTraceBody(body.id, 0);
    ExpectVectorNear(camera.GetEye(0), Vector3(0, 0, 2), 1e-12);
    // From (0, 0, 2) to the body at (10, 10, 2) the way is (10, 10, 0), which normalizes to equal
    // x and y parts.
    ExpectVectorNear(camera.GetViewDirection(0), Vector3(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    double yaw = 0;
    camera.GetAngle(&yaw, nullptr);
    EXPECT_NEAR(yaw, 0, 1e-12) << "the stored direction, not the one towards the body";
}

TEST_F(Cameras, StraightAboveItsBodyACameraTakesTheSideMinusX) {
    Body& body = BodyAt({4, 5, 0});
    HCamera& camera = *cameras().AddCamera(4, 5);
    // Directly above the body the view direction is parallel to the z axis, so a side vector
    // cannot be formed from the two. A substitute axis has to supply it, or the frame would
    // degenerate.
    camera.position.z = 10;
    camera.SetTraceBody(body.id, 0);
    ExpectVectorNear(camera.GetViewDirection(0), Vector3(0, 0, -1), 1e-12);
    // The side is (0, 1, 0) x f = (-1, 0, 0); up completes the frame: f x side = (0, 1, 0).
    ExpectVectorNear(WorldAxis(camera, 0, {0, 1, 0}), Vector3(-1, 0, 0), 1e-12);
    ExpectVectorNear(WorldAxis(camera, 0, {0, 0, 1}), Vector3(0, 1, 0), 1e-12);
}

TEST_F(Cameras, ADisabledOrMissingBodyIsNone) {
    Body& body = BodyAt({10, 0, 2}, 30 * kDegree);
    HCamera& camera = *cameras().AddCamera(0, 0);
    camera.SetParams(0, Vector3(1, 2, 3), 90 * kDegree, 0, 1);
    // The parameters were set before there was a body, so (1, 2, 3) is a world position. Binding
    // the riding camera converts it into the body's frame while the eye stays where it was.
    camera.SetTraceBody(body.id, 0);
    const Vector3 riding = camera.GetEye(0);
    // Disabling the body converts nothing: the stored body-frame numbers are merely read as world
    // values. That is why enabling it again brings back exactly the earlier eye.
    body.SetDisabled(true);
    ExpectVectorNear(camera.GetEye(0), camera.position, 1e-12, "the stored values as world values");
    body.SetDisabled(false);
    ExpectVectorNear(camera.GetEye(0), riding, 1e-12);
    // The body is enabled again at this point, so the re-binding starts from the riding pose and
    // has to turn it into world values.
    camera.SetTraceBody(999, 0);
    EXPECT_EQ(camera.GetTraceBody(), 999) << "the id is kept";
    ExpectVectorNear(camera.GetEye(0), riding, 1e-12, "re-bound to none without moving");
}

// The world pose at the display time stays through every re-binding and type change.
TEST_F(Cameras, ReBindingAndATypeChangeKeepTheWorldPose) {
    Body& first = BodyAt({10, 0, 1}, 30 * kDegree);
    Body& second = BodyAt({-5, 7, 0.5}, -120 * kDegree);
    HCamera& camera = *cameras().AddCamera(2, 3);
    camera.SetAngle(20 * kDegree, -5 * kDegree, false);
    camera.SetTraceBody(first.id, 0);
    // The camera is still of type 0, so this view points at the first body and is not the
    // direction set by SetAngle. The change to riding must take over this computed view.
    const Vector3 eye = camera.GetEye(0), view = camera.GetViewDirection(0);
    ExpectVectorNear(eye, Vector3(2, 3, 2), 1e-12);
    camera.SetType(1, 0);
    ExpectVectorNear(camera.GetEye(0), eye, 1e-12);
    ExpectVectorNear(camera.GetViewDirection(0), view, 1e-12);
    // Stored in the body's frame: the eye relative to the body, turned back by its heading.
    const Vector3 offset = eye - Vector3(10, 0, 1);
    // The offset is (-8, 3, 1). Turned back by 30 degrees it becomes about (-5.43, 6.60, 1), since
    // x = 0.866 * -8 + 0.5 * 3 and y = 0.5 * 8 + 0.866 * 3.
    const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
    ExpectVectorNear(camera.position, Vector3(c * offset.x + s * offset.y, -s * offset.x + c * offset.y, offset.z),
                     1e-12);
    // Going from one body to another while riding needs both frames: out of the first into the
    // world, then into the second.
    camera.SetTraceBody(second.id, 0);
    ExpectVectorNear(camera.GetEye(0), eye, 1e-12);
    ExpectVectorNear(camera.GetViewDirection(0), view, 1e-12);
    camera.SetType(0, 0);
    ExpectVectorNear(camera.GetEye(0), eye, 1e-12);
    ExpectVectorNear(camera.position, eye, 1e-12, "a fixed camera stores world values");
    // The fixed camera was looking at the second body. Unbinding must store that view as its own
    // direction, or the picture would swing back to an older one.
    camera.SetTraceBody(-1, 0);
    ExpectVectorNear(camera.GetEye(0), eye, 1e-12);
    ExpectVectorNear(camera.GetViewDirection(0), Vector3::Normalized(second.GetState(0).position - eye), 1e-12, "it keeps looking where it looked at the body");
}

TEST(RidingCamera, FollowsItsBodyBetweenTwoDisplayTimes) {
    SteppedScene scene(0.005, 1.0);
    Body& body = scene.Add();
    body.SetInitialPosition(Vector3(0, 0, 5));
    body.SetInitialLinearVelocity(Vector3(8, 3, 0));
    body.SetInitialAngularVelocity(Vector3(0.3, -0.2, 1.5));
    scene.Reset();
    // Stepping comes first, so that the body has a recorded motion to be asked for at both display
    // times.
    scene.Step(100);
    HCamera& camera = *CameraManagerOf(scene.sim)->AddCamera(2, -1);
    camera.SetAngle(45 * kDegree, 10 * kDegree, false);
    const double t1 = 0.1, t2 = 0.45;
    camera.SetTraceBody(body.id, t1);
    camera.SetType(1, t1);
    // The eye seen from the body, in the body's own axes, is the same at both times.
    auto inBody = [&](double t, const Vector3& world) {
        // The body's state is taken at the same time as the camera's. Subtracting its position and
        // applying the transposed rotation undoes its pose.
        const BodyKey state = body.GetState(t);
        return Matrix3::TransformTransposed(Quaternion::ToMatrix3(state.orientation), world - state.position);
    };
    ExpectVectorNear(inBody(t2, camera.GetEye(t2)), inBody(t1, camera.GetEye(t1)), 1e-9);
    // Eye plus view direction is a point one metre ahead. With the eye already compared, this one
    // checks the direction as well.
    ExpectVectorNear(inBody(t2, camera.GetEye(t2) + camera.GetViewDirection(t2)),
                     inBody(t1, camera.GetEye(t1) + camera.GetViewDirection(t1)), 1e-9);
    // Without real motion the comparisons above would hold trivially. The starting velocity (8, 3,
    // 0) alone covers about 3 m in the 0.35 s between the two times.
    EXPECT_GT(Vector3::Distance(camera.GetEye(t1), camera.GetEye(t2)), 2.0) << "the body moved meanwhile";
}

TEST_F(Cameras, SetParamsStoresThePositionUnconverted) {
    Body& body = BodyAt({10, 0, 1}, 90 * kDegree);
    HCamera& camera = *cameras().AddCamera(0, 0);
    // Here the binding precedes SetParams, so the position given next is already meant in the
    // body's frame.
    camera.SetTraceBody(body.id, 0);
    camera.SetParams(4, Vector3(-3, 0, 1.5), 0, 0, 1);
    ExpectVectorNear(camera.position, Vector3(-3, 0, 1.5), 0);
    EXPECT_EQ(camera.startTime, 4);
    // 3 m behind the body, which heads along +y, 1.5 m above its centre, looking where it heads.
    ExpectVectorNear(camera.GetEye(0), Vector3(10, -3, 2.5), 1e-12);
    ExpectVectorNear(camera.GetViewDirection(0), Vector3(0, 1, 0), 1e-12);
    // Unlike SetParams, this setter converts: (10, 0, 4) less the body's (10, 0, 1) leaves (0, 0,
    // 3), which the heading about z does not change.
    camera.SetWorldPosition(Vector3(10, 0, 4), 0);
    ExpectVectorNear(camera.position, Vector3(0, 0, 3), 1e-12);
}

struct FilmCase {
    const char* name;
    double t;
    int expectedId;  // 0: none
};

class Film : public Cameras, public ::testing::WithParamInterface<FilmCase> {};

TEST_P(Film, TheLatestStartedCameraOrElseTheFirstToCome) {
    const FilmCase& c = GetParam();
    // The ids follow the order of creation, so 1 to 4 start at 2, 0, 5 and 2. Cameras 1 and 4 tie,
    // and the case at time 3 expects the earlier one.
    for (double start : {2.0, 0.0, 5.0, 2.0}) {
        HCamera& camera = *cameras().AddCamera(0, 0);
        camera.startTime = start;
        camera.film = 1;
    }
    HCamera& disabled = *cameras().AddCamera(0, 0);  // id 5: starts at 3, but disabled
    disabled.startTime = 3;
    disabled.film = 1;
    disabled.enabled = 0;
    // At time 1.5 this camera would be the latest started if its film flag were ignored; the table
    // expects id 2 there.
    cameras().AddCamera(0, 0)->startTime = 1;  // id 6: not in the film
    const HCamera* film = cameras().GetFilmCamera(c.t);
    EXPECT_EQ(film ? film->id : 0, c.expectedId);
}

// At time 3 the disabled camera 5 has just started and would beat id 1 if it counted. At -1
// nothing has started, so the smallest start time, 0, selects id 2.
INSTANTIATE_TEST_SUITE_P(Times, Film,
                         ::testing::Values(FilmCase{"AtThreeTheOneStartingAtTwo", 3, 1},
                                           FilmCase{"BeforeAllTheEarliest", -1, 2}, FilmCase{"AtZero", 0, 2},
                                           FilmCase{"AtFive", 5, 3}, FilmCase{"LongAfter", 100, 3},
                                           FilmCase{"BetweenZeroAndTwo", 1.5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cameras, NoneInTheFilmGivesNoFilmCamera) {
    cameras().AddCamera(0, 0)->startTime = 1;
    cameras().AddCamera(0, 0)->film = 0;
    // The first camera starts at 1, so the two calls cover a time before its start and one after
    // it.
    EXPECT_EQ(cameras().GetFilmCamera(0), nullptr);
    EXPECT_EQ(cameras().GetFilmCamera(2), nullptr);
}

TEST(CameraSymbol, WithoutTheModelFileIsTheSizedUnitBoxAndNothingIsLogged) {
    // The log is shared by the whole program, so lines from earlier tests must go before its
    // emptiness can mean anything.
    ClearLog();
    // The symbol is available without a simulation. A file that cannot be found is an accepted
    // case, answered with a plain box of the same size and no log line.
    HCameraManager cameras(nullptr, L"/nonexistent/folder/camera.zrm");
    EXPECT_EQ(cameras.Symbol().surface.Get(), nullptr);
    ExpectVectorNear(cameras.Symbol().GetSize(), Vector3(0.8, 0.35, 0.5), 1e-12);
    EXPECT_TRUE(KeptLogLines().empty());
}

TEST(CameraSymbol, TheShippedModelIsACameraLookingAlongX) {
    ClearLog();
    HCameraManager cameras(nullptr);
    const MeshBase& symbol = cameras.Symbol();
    ASSERT_NE(symbol.surface.Get(), nullptr) << "data/shaders/camera.zrm beside the program";
    EXPECT_GT(symbol.surface->faces.Count(), 12);
    ExpectVectorNear(symbol.GetSize(), Vector3(0.8, 0.35, 0.5), 1e-9);
    ExpectVectorNear(symbol.GetTree()->box.centre, Vector3(0, 0, 0), 1e-9, "the eye in the middle");
    // The lens is in front: the cross-section at the front end is smaller than the housing behind, and
    // the reels stand on top behind the lens.
    double frontHalfWidth = 0, topX = -1;
    double top = -1;
    for (const SurfaceVertex& v : symbol.surface->vertices) {
        // The symbol is 0.8 long and centred, so its front end is at x = 0.4 and this takes in
        // just the last 5 cm.
        if (v.position.x > 0.35) frontHalfWidth = std::max(frontHalfWidth, std::fabs(v.position.y));
        if (v.position.z > top) top = v.position.z, topX = v.position.x;
    }
    // Half the box width is 0.175; the front has to stay narrower than that.
    EXPECT_LT(frontHalfWidth, symbol.GetTree()->box.size.y / 2);
    EXPECT_LT(topX, 0.1);
    EXPECT_TRUE(KeptLogLines().empty());
}

// A 3D view from 10 m behind the camera at (0, 0, 2), looking along +x.
ViewCamera ViewFromBehind() {
    ViewCamera view(ViewCamera::kMode3D);
    view.SetViewport(Viewport(0, 0, 800, 600, 0.001, 10000), kPi / 3);
    view.SetEyeTargetUp(Vector3(-10, 0, 2), Vector3(0, 0, 2), Vector3(0, 0, 1));
    return view;
}

Vector2 PixelOf(const ViewCamera& camera, const Vector3& world) {
    // The transform yields homogeneous coordinates, and the division by w makes them pixels. The
    // point must lie in front of the view's eye for the result to mean anything.
    const Vector4 h = Matrix4::Transform(world, camera.GetWindowTransform());
    return Vector2(h.x / h.w, h.y / h.w);
}

struct HitCase {
    const char* name;
    Vector3 aimedAt;
    // 0 is the middle of the symbol, 1 its rim and -1 a miss.
    int expected;
};

class CameraHits : public Cameras, public ::testing::WithParamInterface<HitCase> {};

// The symbol is 0.8 x 0.35 x 0.5 around the eye; its radius is half the diagonal, 0.503 m, and the rim
// begins half of that from the eye in the plane of the view.
TEST_P(CameraHits, TellTheRimFromTheMiddle) {
    const HitCase& c = GetParam();
    HCamera& camera = *cameras().AddCamera(0, 0);
    const ViewCamera view = ViewFromBehind();
    const Vector2 p = PixelOf(view, c.aimedAt);
    EXPECT_EQ(camera.HitTest(nullptr, p.x, p.y, view, 0), c.expected);
}

// The rim begins at about 0.252 m. NearTheMiddle is 0.141 from the eye, so still middle; Rim is
// 0.294 away but within the half sizes 0.175 and 0.25. Above, at 0.6 over the eye, passes the
// symbol altogether.
INSTANTIATE_TEST_SUITE_P(Points, CameraHits,
                         ::testing::Values(HitCase{"Middle", {0, 0, 2}, 0}, HitCase{"NearTheMiddle", {0, 0.1, 2.1}, 0},
                                           HitCase{"Rim", {0, 0.17, 2.24}, 1}, HitCase{"Beside", {0, 1, 2}, -1},
                                           HitCase{"Above", {0, 0, 2.6}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cameras, TheTopViewPicksStraightDown) {
    HCamera& camera = *cameras().AddCamera(5, 5);
    ViewCamera top(ViewCamera::kModeTopView);
    top.SetViewport(Viewport(0, 0, 800, 600, 0.001, 10000), kPi / 3);
    top.SetEyeTargetUp(Vector3(0, 0, 40), Vector3(0, 0, 0), Vector3(0, 1, 0));
    // The aimed point is on the ground while the camera hangs 2 m above it. It still hits the
    // middle, as the picking ray of a top view runs vertically.
    Vector2 p = PixelOf(top, Vector3(5, 5, 0));
    EXPECT_EQ(camera.HitTest(nullptr, p.x, p.y, top, 0), 0);
    // 0.38 m along x is inside the half length of 0.4 but beyond the start of the rim. The last
    // point, 0.5 m to the side, is outside the half width of 0.175.
    p = PixelOf(top, Vector3(5.38, 5, 0));
    EXPECT_EQ(camera.HitTest(nullptr, p.x, p.y, top, 0), 1);
    p = PixelOf(top, Vector3(5, 5.5, 0));
    EXPECT_EQ(camera.HitTest(nullptr, p.x, p.y, top, 0), -1);
}

TEST_F(Cameras, TheExtentsAreTheSymbolPlacedAtTheTime) {
    EXPECT_TRUE(cameras().GetExtents(nullptr, false, 0).IsEmpty());
    cameras().AddCamera(3, 4);
    BoundingBox box = cameras().GetExtents(nullptr, false, 0);
    ExpectVectorNear(box.centre, Vector3(3, 4, 2), 1e-12);
    ExpectVectorNear(box.size, Vector3(0.8, 0.35, 0.5), 1e-12);
    HCamera& turned = *cameras().AddCamera(10, 4);
    turned.SetAngle(90 * kDegree, 0, false);
    turned.selected = 1;
    // With true only selected cameras count, which leaves the turned one. A quarter turn swaps its
    // x and y sizes.
    box = cameras().GetExtents(nullptr, true, 0);
    ExpectVectorNear(box.centre, Vector3(10, 4, 2), 1e-9);
    ExpectVectorNear(box.size, Vector3(0.35, 0.8, 0.5), 1e-9);
    box = cameras().GetExtents(nullptr, false, 0);
    // The first symbol begins at 3 - 0.4 = 2.6 and the turned one ends at 10 + 0.175. Both are
    // centred on y = 4, so the wider 0.8 decides there.
    ExpectVectorNear(box.size, Vector3(10.175 - 2.6, 0.8, 0.5), 1e-9);
}

class CameraDrawing : public Cameras {
protected:
    // Drawing leaves out cameras outside the view, so the renderer needs its matrices before
    // anything is drawn.
    void SetUp() override {
        const ViewCamera view = ViewFromBehind();
        renderer.SetViewProjection(view.GetViewMatrix(), view.GetProjection());
    }
    RecordingRenderer renderer;
};

TEST_F(CameraDrawing, QueuesTheSymbolsPartsPlacedAtTheCamera) {
    HCamera& camera = *cameras().AddCamera(0, 0);
    cameras().DrawAll(&renderer, 0);
    const Surface* symbol = cameras().Symbol().surface.Get();
    ASSERT_EQ(renderer.queued.size(), size_t(symbol->parts.Count()));
    // The symbol's own model matrix applies first and the camera's pose second. The matrices are
    // compared exactly, so drawing has to multiply in this same order.
    const Matrix4 placed = cameras().Symbol().modelMatrix * camera.GetMatrix(0, false);
    for (const RecordingRenderer::Queued& q : renderer.queued) {
        EXPECT_EQ(q.mesh, symbol);
        EXPECT_EQ(q.matrix, placed);
        EXPECT_EQ(q.part.oncePerFrame, 0);
    }
    EXPECT_TRUE(renderer.boxes.empty());
}

// The views reach both passes through the common manager form, which draws an object alike in both: a
// selected camera shows its symbol and, over it, its box.
TEST_F(CameraDrawing, ASelectedCameraGetsItsBoxInTheSelectionColour) {
    cameras().AddCamera(0, 0)->selected = 1;
    cameras().AddCamera(1, 0);
    cameras().DrawSelected(&renderer, 0);
    ASSERT_EQ(renderer.boxes.size(), 1u);
    // Two cameras exist, but the queue holds a single set of parts: the unselected one takes no
    // part in this pass.
    EXPECT_EQ(renderer.queued.size(), size_t(cameras().Symbol().surface->parts.Count()));
    EXPECT_FALSE(renderer.boxes[0].diagonals);
    // The last colour set must be the one for the box; the size check above has already made sure
    // that a box was drawn.
    ExpectVectorNear(renderer.lineColors.back(), g_theme.GetSelectionColor(), 0);
}

TEST_F(CameraDrawing, NothingOutsideTheViewOrWhilePlaying) {
    cameras().AddCamera(-20, 0);  // behind the view's eye
    cameras().DrawAll(&renderer, 0);
    // This has to be checked before the visible camera is added, because the recorder keeps what
    // earlier draws queued.
    EXPECT_TRUE(renderer.queued.empty());
    cameras().AddCamera(0, 0)->selected = 1;
    // The second camera is in view and selected, so playing is the only reason left for both
    // passes to draw nothing.
    sim.SetPlaying(true);
    cameras().DrawAll(&renderer, 0);
    cameras().DrawSelected(&renderer, 0);
    EXPECT_TRUE(renderer.queued.empty());
    EXPECT_TRUE(renderer.boxes.empty());
}

}  // namespace
