// Car drawing: the pre-impact tyre marks of kinematic braking, the top-view marker, the direction line,
// the oriented box, the hitch of trailers and the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DrawingScene.h"
#include "support/GeometryExpect.h"

namespace {

constexpr double kEndSpeed = 10;  // m/s at time 0
constexpr double kBrakingDistance = 30;

// A car that brakes over 30 m at `deceleration` before time 0 (none: at constant speed), on the plane.
class PreImpactMarks : public DrawingTest {
protected:
    PreImpactMarks() : car(scene.AddCar()) { car.SetInitialLinearVelocity({kEndSpeed, 0, 0}); }

    void Brake(double deceleration, double distance = kBrakingDistance) {
        AddSegment(KinematicSegment(kKinBraking, kKinLengthByDistance, distance, -deceleration, 0.2));
    }
    void Cruise(double duration) {
        AddSegment(KinematicSegment(kKinConstantSpeed, kKinLengthByDuration, duration, 7.9, 0.2));
    }
    void AddSegment(const KinematicSegment& segment) {
        int count = 0;
        while (car.GetKinSegment(count)) ++count;
        int i = car.InsertKinSegment(count);
        ASSERT_EQ(i, count);
        *car.GetKinSegment(i) = segment;
        car.GetKinSegment(i)->height = car.GetCOGheight();
        car.EvalKinematics(true);
    }
    // Draws the marks for the display time and returns what the flush drew.
    void DrawMarksAt(double t) {
        ClearRecords();
        car.DrawTracks(&renderer, t);
        renderer.FlushDrawList();
    }

    CarScene scene;
    Car& car;
};

struct ThresholdCase {
    double deceleration, visibleTrack;
    bool marks;
};
class MarkThreshold : public PreImpactMarks, public ::testing::WithParamInterface<ThresholdCase> {};

// Marks need a deceleration of at least g x adhesion x VisibleTrack: 9.80665 x 0.78 x 0.95 = 7.27 m/s^2
// by default, 7.65 with VisibleTrack 1.
TEST_P(MarkThreshold, BrakingLeavesMarksFromGravityTimesAdhesionTimesTheVisibleTrack) {
    auto [deceleration, visibleTrack, marks] = GetParam();
    g_theme.SetVisibleTrack(visibleTrack);
    renderer.SetView3D(false);
    Brake(deceleration);
    DrawMarksAt(0);
    EXPECT_EQ(!renderer.lines.empty(), marks) << deceleration << " m/s^2 at " << visibleTrack;
}
INSTANTIATE_TEST_SUITE_P(Decelerations, MarkThreshold,
                         ::testing::Values(ThresholdCase{7.9, 0.95, true}, ThresholdCase{7.0, 0.95, false},
                                           ThresholdCase{7.3, 0.95, true}, ThresholdCase{7.2, 0.95, false},
                                           ThresholdCase{7.6, 1.0, false}, ThresholdCase{7.7, 1.0, true}));

TEST_F(PreImpactMarks, ConstantSpeedLeavesNone) {
    renderer.SetView3D(false);
    Cruise(3.0);
    ASSERT_NE(car.GetKinSegment(0), nullptr);
    DrawMarksAt(0);
    EXPECT_TRUE(renderer.lines.empty());
    EXPECT_EQ(renderer.customDraws.size(), 5u) << "four wheel tracks and the marks were drawn back";
}

// The marks lie under the front wheels, 5 cm above their contact on the ground, from the end of the
// brake lag to the end of braking, sampled every 0.2 m at the mean speed.
TEST_F(PreImpactMarks, LinesRunUnderTheFrontWheelsFiveCentimetresAboveTheGround) {
    renderer.SetView3D(false);
    Brake(7.9);
    DrawMarksAt(0);
    const KinematicSegment& s = *car.GetKinSegment(0);
    double step = std::max(0.2 * (s.endTime - s.startTime) / (s.endDistance - s.startDistance), 0.01);
    int samples = int(std::floor((s.endTime - s.startTime - s.lagTime) / step + 1e-9));
    ASSERT_EQ(int(renderer.lines.size()), 2 * samples);
    double ground = car.GetInitialPosition().z - car.GetCOGheight();
    double x1 = car.GetWheel(0)->mountPoint.x;
    for (size_t i = 0; i < renderer.lines.size(); ++i) {
        const RecordingRenderer::Line& line = renderer.lines[i];
        const DampedWheel& wheel = *car.GetWheel(int(i % 2));
        EXPECT_NEAR(line.a.z, ground + 0.05, 1e-9);
        EXPECT_NEAR(line.b.z, ground + 0.05, 1e-9);
        EXPECT_NEAR(line.a.y, wheel.mountPoint.y, 1e-9);
        EXPECT_GT(line.b.x, line.a.x);
    }
    // From where the full braking starts to the stop line at time 0, seen from the front axle.
    double start = car.GetState(s.startTime + s.lagTime).position.x + x1;
    EXPECT_NEAR(renderer.lines.front().a.x, start, 1e-9);
    EXPECT_NEAR(renderer.lines.back().b.x, car.GetInitialPosition().x + x1, 0.2);
}

TEST_F(PreImpactMarks, AtMostAThousandSamplesPerSegment) {
    renderer.SetView3D(false);
    Brake(7.9, 400);
    DrawMarksAt(0);
    EXPECT_EQ(renderer.lines.size(), 2000u);
}

// In the 3D view of a renderer that is not the software one the marks are strips of the tyre width,
// transparent at their first and last corners.
TEST_F(PreImpactMarks, In3DTheMarksAreStripsThatFadeInAndOut) {
    renderer.SetView3D(true);
    renderer.SetSoftware(false);
    Brake(7.9);
    DrawMarksAt(0);
    EXPECT_TRUE(renderer.lines.empty());
    ASSERT_GE(renderer.quads.size(), 4u);
    size_t n = renderer.quads.size();
    for (size_t i = 0; i < n; ++i) {
        const RecordingRenderer::Quad& q = renderer.quads[i];
        double first = i < 2 ? 0 : 1, last = i + 2 >= n ? 0 : 1;
        EXPECT_EQ(q.colors[0].w, first);
        EXPECT_EQ(q.colors[1].w, first);
        EXPECT_EQ(q.colors[2].w, last);
        EXPECT_EQ(q.colors[3].w, last);
        EXPECT_NEAR(Vector3::Distance(q.points[0], q.points[1]), car.GetWheel(int(i % 2))->width, 1e-9);
        ExpectVectorNear(q.normals[2], Vector3(0, 0, 1), 1e-12);
        EXPECT_EQ(q.uvs[1].y, 1);
    }
    // The software renderer and the top view draw lines.
    renderer.SetSoftware(true);
    DrawMarksAt(0);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(renderer.lines.size(), n);
}

// While playing the marks grow with the display time; otherwise the whole segments are drawn.
TEST_F(PreImpactMarks, WhilePlayingTheMarksEndAtTheDisplayTime) {
    renderer.SetView3D(false);
    Brake(7.9);
    DrawMarksAt(-1.0);
    size_t whole = renderer.lines.size();
    double maxX = 0;
    for (const auto& line : renderer.lines) maxX = std::max(maxX, line.b.x);
    scene.simulation->SetPlaying(true);
    double x1 = car.GetWheel(0)->mountPoint.x;
    size_t previous = 0;
    for (double t : {-1.5, -1.0, -0.5, -0.1}) {
        DrawMarksAt(t);
        // The part id names the key of t: the marks end at that key's time.
        double shown = scene.simulation->TimeFromKey(scene.simulation->KeyFromTime(t));
        double front = car.GetState(shown).position.x + x1;
        for (const auto& line : renderer.lines) EXPECT_LE(line.b.x, front + 1e-9) << "t = " << t;
        EXPECT_GT(renderer.lines.size(), previous);
        EXPECT_LT(renderer.lines.size(), whole);
        previous = renderer.lines.size();
    }
    EXPECT_GT(maxX, car.GetState(-0.5).position.x + x1);
}

TEST_F(PreImpactMarks, QueuedPartNamesTheKeyOfTheDisplayTime) {
    g_theme.SetTraceColor({0.1, 0.2, 0.3, 1});
    scene.Evaluate();
    scene.simulation->SetAnimationTime(0.0);
    // Keys of 1 ms.
    for (auto [t, id] : {std::pair{-1.0, 999}, {-0.0024, 2}, {-0.0004, 0}, {0.5, 0}, {kUnsetTime, 0}}) {
        ClearRecords();
        car.DrawTracks(&renderer, t);
        ASSERT_EQ(renderer.queued.size(), 5u);
        const RecordingRenderer::Queued& q = renderer.queued.back();
        EXPECT_EQ(q.mesh, car.GetTrackSurface());
        EXPECT_EQ(q.part.id, id) << "t = " << t;
        EXPECT_STREQ(q.part.name, L"track");
        ExpectVectorNear(q.part.colorA, Vector4(0.1, 0.2, 0.3, 1), 0);
    }
}

// A car with a box model on the plane, heading 0.4 rad, moving.
class CarMarker : public DrawingTest {
protected:
    CarMarker() : car(scene.AddCar({2, 1, 0})) {
        GiveModel(car);
        car.SetInitialRotation({0, 0, kHeading});
        car.SetInitialLinearVelocity({5 * std::cos(0.6), 5 * std::sin(0.6), 0});
    }
    static constexpr double kHeading = 0.4;
    Vector3 CarToWorld(const Vector3& p) const {
        return Quaternion::Rotate(car.GetState(0).orientation, p) + car.GetState(0).position;
    }
    CarScene scene;
    Car& car;
};

struct MarkerCase {
    double t;
    bool inView;
    size_t lines;
};
class MarkerLines : public CarMarker, public ::testing::WithParamInterface<MarkerCase> {};

// In view from time 0: the outline (4 edges and the up line), the arrow (3), the direction line and the
// four wheel outlines (16); before time 0 only the arrow and the direction line; outside the view none.
TEST_P(MarkerLines, OutlineArrowDirectionAndWheels) {
    auto [t, inView, lines] = GetParam();
    if (!inView) LookAway();
    car.DrawMarker(&renderer, t);
    EXPECT_EQ(renderer.lines.size(), lines);
}
INSTANTIATE_TEST_SUITE_P(TimesAndViews, MarkerLines,
                         ::testing::Values(MarkerCase{0, true, 25}, MarkerCase{-0.5, true, 4},
                                           MarkerCase{0, false, 0}, MarkerCase{-0.5, false, 0}));

TEST_F(CarMarker, ArrowPointsForwardAtTheFrontAxleAndTheLineAlongTheTravel) {
    g_theme.SetTireColor({0.2, 0.4, 0.6, 0.8});
    car.DrawMarker(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 25u);
    double x1 = car.GetWheel(0)->mountPoint.x, zu = car.GetHeight() - car.GetCOGheight();
    ExpectVectorNear(renderer.lines[5].a, CarToWorld({x1, 0.2, zu}), 1e-9, "arrow left");
    ExpectVectorNear(renderer.lines[5].b, CarToWorld({x1 + 0.3, 0, zu}), 1e-9, "arrow tip");
    ExpectVectorNear(renderer.lines[6].b, CarToWorld({x1, -0.2, zu}), 1e-9, "arrow right");
    ExpectVectorNear(renderer.lines[7].a, renderer.lines[6].b, 0);
    ExpectVectorNear(renderer.lines[7].b, renderer.lines[5].a, 0);
    // The direction line: 1 m along the velocity from the top of the car box, faded by the inactive
    // intensity (the time is past the keys of a car that was never evaluated).
    const RecordingRenderer::Line& line = renderer.lines[8];
    double top = car.GetSize().z - car.GetCOGheight();
    ExpectVectorNear(line.a, CarToWorld({0, 0, top}), 1e-9, "line start");
    ExpectVectorNear(line.b - line.a, Vector3(std::cos(0.6), std::sin(0.6), 0), 1e-12, "line");
    ExpectVectorNear(line.color, Vector4(0.2, 0.4, 0.6, 0.8 * 0.15 * 0.33), 1e-12);
}

TEST_F(CarMarker, DirectionLineInTheTyreColourOnlyInView) {
    g_theme.SetTireColor({0.2, 0.4, 0.6, 0.8});
    car.DrawCentreLine(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 1u);
    ExpectVectorNear(renderer.lines[0].color, Vector4(0.2, 0.4, 0.6, 0.8), 0);
    EXPECT_NEAR(Vector3::Length(renderer.lines[0].b - renderer.lines[0].a), 1, 1e-12);
    ClearRecords();
    LookAway();
    car.DrawDirectionLine(&renderer, 0);
    EXPECT_TRUE(renderer.lines.empty());
    CarScene bare;
    bare.AddCar().DrawDirectionLine(&renderer, 0);
    EXPECT_TRUE(renderer.lines.empty()) << "a car without a model has no top";
}

class OrientedBoxDiagonals : public CarMarker, public ::testing::WithParamInterface<double> {};

TEST_P(OrientedBoxDiagonals, ExactlyAtTimeZero) {
    double t = GetParam();
    car.DrawOrientedBox(&renderer, t);
    ASSERT_EQ(renderer.boxes.size(), 1u);
    EXPECT_EQ(renderer.boxes[0].diagonals, t == 0);
    // The corners span the car box.
    const Vector3* c = renderer.boxes[0].corners;
    EXPECT_NEAR(Vector3::Distance(c[0], c[1]), car.GetSize().x, 1e-9);
    EXPECT_NEAR(Vector3::Distance(c[0], c[4]), car.GetSize().z - car.GetHeight(), 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Times, OrientedBoxDiagonals, ::testing::Values(0.0, 1e-9, -1e-9, 0.5, -2.0));

TEST_F(CarMarker, NoOrientedBoxOutsideTheViewOrWithoutAModel) {
    LookAway();
    car.DrawOrientedBox(&renderer, 0);
    EXPECT_TRUE(renderer.boxes.empty());
    Look(MakeCamera({-8, -6, 5}, {0, 0, 0}));
    CarScene bare;
    bare.AddCar().DrawOrientedBox(&renderer, 0);
    EXPECT_TRUE(renderer.boxes.empty());
}

// Hitches at the origin, heading 0, at rest on the plane: F is the centre of axle 1 at hitch height.
class Hitch : public DrawingTest {
protected:
    Car& Trailer(int type) {
        Car& car = scene.AddCar();
        car.SetDefault(type, 2);
        car.SetInitialPosition({0, 0, car.GetCOGheight()});
        return car;
    }
    CarScene scene;
};

TEST_F(Hitch, PointTrailerDrawsItsDrawbarToTheHitchPoint) {
    Car& car = Trailer(3);
    car.DrawHitch(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 3u);
    // Type 3: axle 1 at x 0.5, track 1.48, hitch 4.0 m ahead at 0.5 m.
    Vector3 tip(4.0, 0, 0.5), a(0.5, 0.74, 0.5), b(0.5, -0.74, 0.5);
    ExpectVectorNear(renderer.lines[0].a, tip, 1e-9);
    ExpectVectorNear(renderer.lines[0].b, a, 1e-9);
    ExpectVectorNear(renderer.lines[1].a, tip, 1e-9);
    ExpectVectorNear(renderer.lines[1].b, b, 1e-9);
    ExpectVectorNear(renderer.lines[2].a, a, 1e-9);
    ExpectVectorNear(renderer.lines[2].b, b, 1e-9);
}

TEST_F(Hitch, SteeredTrailerTurnsItsDrawbarWithAxleOne) {
    Car& car = Trailer(4);
    const double steer = 0.3;
    // Before time 0 the wheels show their initial steer.
    car.SetAxleSteering(1, steer, true);
    car.DrawHitch(&renderer, -0.5);
    ASSERT_EQ(renderer.lines.size(), 3u);
    // Type 4: axle 1 at x 1.5, track 2.1, drawbar 2.5 m, hitch at 0.8 m; the axle turns about its centre.
    Vector3 centre(1.5, 0, 0.8);
    Vector3 tip = centre + Vector3(std::cos(steer), std::sin(steer), 0) * 2.5;
    Vector3 a = centre + Vector3(-std::sin(steer), std::cos(steer), 0) * 1.05;
    ExpectVectorNear(renderer.lines[0].a, tip, 1e-9);
    ExpectVectorNear(renderer.lines[0].b, a, 1e-9);
    ExpectVectorNear(renderer.lines[2].b, centre * 2 - a, 1e-9);
}

TEST_F(Hitch, TwoAxisTrailerDrawsTwoStubsAtItsHitchPoint) {
    Car& car = Trailer(2);
    car.DrawHitch(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 2u);
    // Type 2: hitch 4.0 m ahead of the reference point, 0.8 m above the ground.
    Vector3 h(4.0, 0, 0.8);
    ExpectVectorNear(renderer.lines[0].a, h, 1e-9);
    ExpectVectorNear(renderer.lines[0].b, h - Vector3(0.1, 0, 0), 1e-9);
    ExpectVectorNear(renderer.lines[1].b, h - Vector3(0, 0, 0.1), 1e-9);
}

// A trailer coupled to a leader also draws where it is coupled.
TEST_F(Hitch, TwoAxisTrailerOnATractorAlsoDrawsTheLeadersStubsAtTheCouplingPoint) {
    Car& tractor = Trailer(5);
    Car& trailer = Trailer(2);
    trailer.SetInitialPosition({-9, 0, trailer.GetCOGheight()});
    trailer.SetLeader(&tractor);
    trailer.DrawHitch(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 4u);
    // Type 5: axle 1 at x 1.76, overhang 2.23, length 7.68: the rear end at -3.69; a type-2 trailer
    // couples 1.0 m in front of it, 0.8 m above the ground.
    Vector3 c(-2.69, 0, 0.8);
    ExpectVectorNear(renderer.lines[0].a, Vector3(-5, 0, 0.8), 1e-9, "own hitch 4 m ahead");
    ExpectVectorNear(renderer.lines[2].a, c, 1e-9);
    ExpectVectorNear(renderer.lines[2].b, c + Vector3(0.1, 0, 0), 1e-9);
    ExpectVectorNear(renderer.lines[3].b, c + Vector3(0, 0, 0.1), 1e-9);
}

TEST_F(Hitch, PointTrailerWithALeaderDrawsTheBarFromTheCouplingPointToTheLeadersRear) {
    Car& leader = Trailer(0);
    Car& trailer = Trailer(3);
    trailer.SetInitialPosition({-8, 0, trailer.GetCOGheight()});
    double h[5] = {4.0, 0.5, 0.5, 0, 0};
    trailer.SetHitchParams(h);
    trailer.SetLeader(&leader);
    trailer.DrawHitch(&renderer, 0);
    ASSERT_EQ(renderer.lines.size(), 4u);
    // Type 0: rear end at 1.12 + 0.83 - 4.1 = -2.15; coupled 0.5 m behind it at 0.5 m.
    ExpectVectorNear(renderer.lines[3].a, Vector3(-2.65, 0, 0.5), 1e-9, "coupling point");
    ExpectVectorNear(renderer.lines[3].b, Vector3(-2.15, 0, 0.5), 1e-9, "leader's rear");
}

// The drawbar of a steered trailer points from axle 1 towards the coupling point, across the axle.
TEST_F(Hitch, SteeredTrailerPointsItsDrawbarAtTheCouplingPoint) {
    Car& leader = Trailer(0);
    leader.SetInitialPosition({0, 1, leader.GetCOGheight()});
    Car& trailer = Trailer(4);
    trailer.SetInitialPosition({-8, 0, trailer.GetCOGheight()});
    trailer.SetLeader(&leader);
    trailer.DrawHitch(&renderer, -0.5);
    ASSERT_EQ(renderer.lines.size(), 4u);
    // Axle 1 at x -6.5, unsteered: the drawbar's direction is the coupling point's offset along x.
    ExpectVectorNear(renderer.lines[0].a, Vector3(-6.5 + 2.5, 0, 0.8), 1e-9, "drawbar tip");
    ExpectVectorNear(renderer.lines[3].a, Vector3(-2.15, 1, 0.8), 1e-9, "coupling point");
}

TEST_F(Hitch, OtherTypesDrawNone) {
    for (int type : {0, 1, 5, 6, 9}) {
        Car& car = Trailer(type);
        car.DrawHitch(&renderer, 0);
        EXPECT_TRUE(renderer.lines.empty()) << "type " << type;
    }
}

// The path of a car shows its front wheels at the end of the interval, then the body's swept front.
TEST_F(DrawingTest, PathDrawsTheFrontWheelOutlinesAtTheEndOfTheInterval) {
    CarScene scene(0.005, 1.0);
    Car& car = scene.AddCar();
    GiveModel(car);
    car.SetInitialLinearVelocity({10, 0, 0});
    scene.simulation->SetIncremental(true);
    scene.Evaluate();
    renderer.SetView3D(false);
    car.DrawPath(&renderer, 0.2, 0.3);
    RecordingRenderer outlines;
    car.GetWheel(0)->DrawPath(&outlines, 0.5);
    car.GetWheel(1)->DrawPath(&outlines, 0.5);
    ASSERT_GT(renderer.lines.size(), outlines.lines.size());
    for (size_t i = 0; i < outlines.lines.size(); ++i)
        ExpectVectorNear(renderer.lines[i].a, outlines.lines[i].a, 0);
    // Past the computed motion nothing is drawn.
    ClearRecords();
    car.DrawPath(&renderer, 2.0, 0.3);
    EXPECT_TRUE(renderer.lines.empty());
}

}  // namespace
