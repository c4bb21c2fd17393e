// Drawing of bodies and collision results on test renderers: the body marker's colours, the swept path's
// lines and quads against the body's hand-computed motion, and the order, times and counts of the
// simulation's drawing of bodies, snapshots, kinematic points and contact symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "geometry/SurfaceGenerators.h"
#include "refapi.h"
#include "simulation/ContactId.h"
#include "simulation/MeshImpact.h"
#include "simulation/QueryScenes.h"
#include "simulation/Simulation.h"
#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "views/Theme.h"

namespace {

// Checks each channel on its own, so a failure names the one that differs. The margin of 1e-12
// only absorbs the rounding of products such as 0.8 * 0.5 * 0.33.
void ExpectColourNear(const Vector4& actual, const Vector4& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
    EXPECT_NEAR(actual.w, expected.w, 1e-12);
}

// A renderer that is not the software one (so the path adds its quads) and records the colours each
// line, quad and mesh is drawn in, with the model matrix of each mesh.
class ProbeRenderer final : public RefAPI {
public:
    // One draw call together with the colours and model matrix in force when it was made. Which
    // geometry is filled depends on op: DrawLine sets points[0] and points[1], DrawQuad all four,
    // and DrawMesh only the mesh pointer.
    struct Drawn {
        std::string op;
        Vector4 line, fill;
        Matrix4 model;
        const Surface* mesh = nullptr;
        Vector3 points[4];
    };
    std::vector<Drawn> drawn;
    // Flushes and 3D texts are kept apart from the draws, so the order between an entry here and
    // one in drawn cannot be read back.
    std::vector<std::string> calls;

    int Count(const std::string& op) const {
        int n = 0;
        for (const Drawn& d : drawn) n += d.op == op;
        return n;
    }

    bool IsReady() const override { return true; }
    bool IsView3D() const override { return true; }
    bool IsSoftware() const override { return false; }
    bool AttachWindow(NxWindow*) override { return true; }
    void Init(NxWindow*, const wchar_t*) override {}
    void Shutdown(NxWindow*) override {}
    void BeginFrameOnDC(NxCanvas*, const Vector4&) override {}
    void BeginFrame(NxWindow*, const Vector4&) override {}
    void FlushFrame(NxCanvas*) override {}
    void EndFrame(NxWindow*) override {}
    void ReloadShaders(const wchar_t*) override {}
    void PurgeImages() override {}
    void ReadPixels(uint8_t*, int, int) override {}
    void DrawViewportFrame(const Vector4&) override {}
    void SetBackgroundTime(double) override {}
    void SetCamera(const ViewCamera&) override {}
    // The matrix and the two colours are sticky state: a setter draws nothing, and its value is
    // stamped on every later draw until it is set again.
    void SetModelMatrix(const Matrix4& m) override { model = m; }
    bool IsBoxOutside(const BoundingBox&) const override { return false; }
    void SelectFont(const wchar_t*, bool, bool) override {}
    void SetTexture(const wchar_t*) override {}
    void SetImageTransparency(const wchar_t*, double, double, double) override {}
    void SetLineColor(const Vector4& c) override { line = c; }
    void SetFillColor(const Vector4& c) override { fill = c; }
    void BeginScene(int) override {}
    void SetShadows(bool) override {}
    void SetDepthTest(bool) override {}
    void SetShowAllEdges(bool) override {}
    void SetContours(bool) override {}
    void SetTextAlways(bool) override {}
    double GetGridSize() const override { return 0; }
    void Invert() override {}
    void FlushDrawList() override { calls.push_back("FlushDrawList"); }
    void AddToDrawList(Surface*, const Matrix4&, const SurfacePart&) override {}
    void DrawTexturedPart(Surface*, const Matrix4&, const SurfacePart&, int) override {}
    // Keeps the address of the mesh rather than its content, because MeshCodes identifies meshes
    // by comparing pointers.
    void DrawMesh(Surface* mesh, int) override {
        Drawn d = Make("DrawMesh");
        d.mesh = mesh;
        drawn.push_back(d);
    }
    void DrawBox(const BoundingBox&, bool) override { drawn.push_back(Make("DrawBox")); }
    void DrawTriangle(const Vector3*, const Vector3*, const Vector2*, const Vector4*) override {}
    void DrawImage(const Vector3*, const wchar_t*, const Vector3*) override {}
    void DrawQuad(const Vector3* p, const Vector3*, const Vector2*, const Vector4*) override {
        Drawn d = Make("DrawQuad");
        // The caller's array is copied here, since the record is read after the draw call has
        // returned.
        for (int i = 0; i < 4; ++i) d.points[i] = p[i];
        drawn.push_back(d);
    }
    void DrawBackground(const wchar_t*, double, const Vector2&) override {}
    void DrawLine(const Vector3& a, const Vector3& b) override {
        Drawn d = Make("DrawLine");
        d.points[0] = a;
        d.points[1] = b;
        drawn.push_back(d);
    }
    void DrawSky(const wchar_t*) override {}
    void DrawGrid(const wchar_t*, const Vector2&, const Vector4&, const Vector4&, const Vector4&) override {}
    void DrawPoint(const Vector3&, const Vector4&) override {}
    void DrawText3D(const Vector3&, const Vector3&, const Vector4&, double, const wchar_t* text, bool,
                    const wchar_t*, bool, bool) override {
        // Narrows the text one wide character at a time, which keeps plain labels such as 0, t and
        // s intact but would mangle characters outside the range of char. The text must be
        // non-null and terminated.
        calls.push_back("DrawText3D " + std::string(text, text + std::wcslen(text)));
    }
    BoundingBox MeasureText3D(const Vector3&, const Vector3&, double, const wchar_t*, bool, int, Matrix4*,
                              const wchar_t*, bool, bool) override {
        return {};
    }

private:
    // Copies the current state into a new record, so that a later change of colour or matrix
    // cannot alter what was recorded earlier.
    Drawn Make(const char* op) const {
        Drawn d;
        d.op = op;
        d.line = line;
        d.fill = fill;
        d.model = model;
        return d;
    }
    Vector4 line{0, 0, 0, 1}, fill{1, 1, 1, 1};
    Matrix4 model;
};

// Body markers.

TEST(BodyDrawMarker, FadesTheOutlineByTheInactiveIntensityAndMoreOncePastTheValidKeys) {
    ThemeGuard theme;
    g_theme.SetInactiveBodyIntensity(0.5);
    Simulation sim;
    Body* body = AddBox(sim, {1, 0.5, 0.4}, {0, 0, 0.5});
    body->SetColor({0.2, 0.4, 0.6, 0.8});
    body->validUntil = 1;
    // The change comes at validUntil itself, not after it: 0.99 still gives 0.8 * 0.5 = 0.4, while
    // 1.0 already gives 0.4 * 0.33 = 0.132, the same as 2.0.
    struct Case {
        double t, alpha;
    } cases[] = {{0.5, 0.8 * 0.5}, {0.99, 0.8 * 0.5}, {1.0, 0.8 * 0.5 * 0.33}, {2.0, 0.8 * 0.5 * 0.33}};
    for (const Case& c : cases) {
        RecordingRenderer r;
        body->DrawMarker(&r, c.t);
        ASSERT_EQ(r.lines.size(), 5u) << "four outline sides and the centre line at " << c.t;
        for (const RecordingRenderer::Line& line : r.lines)
            ExpectColourNear(line.color, {0.2, 0.4, 0.6, c.alpha});
        ExpectColourNear(r.fillColor, {1, 1, 1, 1});
    }
    // A null renderer has to be accepted without a crash; the call has no other result to check.
    body->DrawMarker(nullptr, 0.5);
    RecordingRenderer outline;
    // The outline drawn on its own has the same five lines as the marker, centre line included.
    body->DrawOutline(&outline, 0.5);
    EXPECT_EQ(outline.lines.size(), 5u);
}

// Paths of a 4 x 2 x 1 box moving along x at 10 m/s from x = -5, with its keys valid up to 0.8 s.
struct PathScene {
    Simulation sim;
    Body* body;
    // The velocity is set before Evaluate so that the computed keys contain the motion. validUntil
    // is shortened by hand afterwards, which leaves computed keys beyond 0.8 s that the path must
    // not use.
    PathScene() {
        body = AddBox(sim, {4, 2, 1}, {-5, 0, 0});
        body->SetInitialLinearVelocity({10, 0, 0});
        body->SetColor({0.1, 0.2, 0.3, 0.6});
        Evaluate(sim, 1.0);
        body->validUntil = 0.8;
    }
    // The front edge's ends a quarter of the height above the bottom.
    static Vector3 Right(double t) { return {-5 + 10 * t + 2, -1, -0.25}; }
    // At t = 0.2 the centre is at x = -3 and the front edge at x = -1, half the 4 m length ahead.
    // The ends lie 1 m to either side, half the width, and z is the bottom at -0.5 plus a quarter
    // of the 1 m height.
    static Vector3 Left(double t) { return {-5 + 10 * t + 2, 1, -0.25}; }
};

// The span asked for is t to t + duration, and end is the time at which the drawn path is expected
// to stop, which is earlier when the valid keys run out.
struct PathCase {
    double t, duration, end;  // end < 0: nothing is drawn
};

class BodyDrawPath : public ::testing::TestWithParam<PathCase> {};

// The lines are read by index: 0 is the cross line at the start, 41 the one at the end, and step i
// in between owns 2i - 1 for the right side and 2i for the left, which makes 2 + 20 * 2 = 42.
TEST_P(BodyDrawPath, TracesBothEndsOfTheFrontEdgeInTwentyStepsBetweenTwoCrossLines) {
    const PathCase& c = GetParam();
    ThemeGuard theme;
    g_theme.SetInactiveBodyIntensity(0.2);
    PathScene scene;
    RecordingRenderer r;
    scene.body->DrawPath(&r, c.t, c.duration);
    EXPECT_EQ(r.CountCalls("DrawQuad"), 0) << "the software renderer draws no quads";
    // Returns before the indexed checks, which would read past the end of an empty list.
    if (c.end < 0) {
        EXPECT_TRUE(r.lines.empty());
        return;
    }
    ASSERT_EQ(r.lines.size(), 42u);
    ExpectVectorNear(r.lines[0].a, PathScene::Right(c.t), 1e-9);
    ExpectVectorNear(r.lines[0].b, PathScene::Left(c.t), 1e-9);
    ExpectVectorNear(r.lines[41].a, PathScene::Right(c.end), 1e-9);
    ExpectVectorNear(r.lines[41].b, PathScene::Left(c.end), 1e-9);
    for (int i = 1; i <= 20; ++i) {
        // Both times are computed from the start rather than accumulated, so rounding does not
        // build up over the steps. For the span 0.2 to 0.5 a step is 0.015 s, and step 20 ends at
        // 0.5.
        double before = c.t + (i - 1) * (c.end - c.t) / 20, after = c.t + i * (c.end - c.t) / 20;
        const RecordingRenderer::Line& right = r.lines[2 * i - 1];
        const RecordingRenderer::Line& left = r.lines[2 * i];
        ExpectVectorNear(right.a, PathScene::Right(before), 1e-9);
        ExpectVectorNear(right.b, PathScene::Right(after), 1e-9);
        ExpectVectorNear(left.a, PathScene::Left(before), 1e-9);
        ExpectVectorNear(left.b, PathScene::Left(after), 1e-9);
    }
    for (const RecordingRenderer::Line& line : r.lines)
        ExpectColourNear(line.color, {0.1, 0.2, 0.3, 1.2 * 0.6 * 0.5});
    // With a body alpha of 0.6 the fill comes to 0.12, against 0.36 for the lines, so the surface
    // stays fainter than its edges.
    ExpectColourNear(r.fillColor, {0.1, 0.2, 0.3, 0.2 * 0.6});
}

// Keys are 0.005 s apart, so with validUntil at 0.8 the last usable one is at 0.795. The span from
// 0.6 for 1.0 s would reach 1.6 and is cut there, and a start at 0.795 leaves a span of zero,
// which draws nothing, just like a zero or negative duration.
INSTANTIATE_TEST_SUITE_P(Spans, BodyDrawPath,
                         ::testing::Values(PathCase{0.2, 0.3, 0.5},    // the whole span
                                           PathCase{0.6, 1.0, 0.795},  // cut at the last valid key
                                           PathCase{0.8, 0.1, -1},     // at the valid-until time
                                           PathCase{0.9, 0.1, -1},     // after it
                                           PathCase{0.795, 0.1, -1},   // no span left
                                           PathCase{0.3, 0, -1}, PathCase{0.3, -1, -1}));

TEST(BodyDrawPath, AnotherRendererAlsoFillsTwentyQuadsBetweenTheSideLines) {
    PathScene scene;
    ProbeRenderer r;
    scene.body->DrawPath(&r, 0.2, 0.3);
    EXPECT_EQ(r.Count("DrawLine"), 42);
    ASSERT_EQ(r.Count("DrawQuad"), 20);
    // These pointers lead into r.drawn and would dangle if another draw made that vector grow, so
    // nothing may be drawn on r while they are in use.
    std::vector<const ProbeRenderer::Drawn*> quads;
    for (const ProbeRenderer::Drawn& d : r.drawn)
        if (d.op == "DrawQuad") quads.push_back(&d);
    for (int i = 1; i <= 20; ++i) {
        double before = 0.2 + (i - 1) * 0.015, after = 0.2 + i * 0.015;
        // The corners come in strip order, right before, right after, left before, left after, and
        // not as a walk around the outline. Exchanging the last two would twist the quad.
        const Vector3* p = quads[i - 1]->points;
        ExpectVectorNear(p[0], PathScene::Right(before), 1e-9);
        ExpectVectorNear(p[1], PathScene::Right(after), 1e-9);
        ExpectVectorNear(p[2], PathScene::Left(before), 1e-9);
        ExpectVectorNear(p[3], PathScene::Left(after), 1e-9);
    }
    scene.body->DrawPath(nullptr, 0.2, 0.3);
}

// A body that records what the simulation asks it to draw, and can fail on demand.
struct DrawEvent {
    std::string op;
    int id;
    double t;
    // Kind and id must match exactly, but the time gets a margin because the expected times are
    // written as sums and products, such as t2 + 0.2 or k * 0.005, that may round differently.
    bool operator==(const DrawEvent& o) const {
        return op == o.op && id == o.id && std::fabs(t - o.t) < 1e-9;
    }
};

// Lets a failed comparison of event lists print readable entries instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const DrawEvent& e) {
    return out << e.op << "(" << e.id << ", " << e.t << ")";
}

// Replaces the drawing methods with notes in a shared log, so a test can check which bodies were
// asked, in what order and for what time. The log is borrowed, not owned, and must exist whenever
// the probe is drawn.
class DrawProbe final : public Body {
public:
    DrawProbe(Simulation* sim, std::vector<DrawEvent>* log_) : Body(sim), log(log_) {
        SetSurface(CreateBoxSurface(1, 1, 1, 1, 1, 1, false, nullptr), 0.5, 10, nullptr);
        massProperties.mass = 0;
    }
    // The flag becomes part of the name, so a body drawn with flag 3 is logged as Draw3 and a
    // wrong flag shows up as a different event.
    void Draw(RefAPI*, double t, int flag) override { Note("Draw" + std::to_string(flag), t); }
    void DrawMarker(RefAPI*, double t) override { Note("Marker", t); }
    void DrawExtras(RefAPI*, double t) override { Note("Extras", t); }
    void DrawOrientedBox(RefAPI*, double t) override { Note("Box", t); }
    void DrawCentreLine(RefAPI*, double t) override { Note("CentreLine", t); }
    // An event has room for one time only, so a path is noted by its end: a start at t2 with a
    // duration of 0.2 is logged as t2 + 0.2.
    void DrawPath(RefAPI*, double t, double duration) override { Note("Path", t + duration); }

    bool fail = false;

private:
    void Note(const std::string& op, double t) {
        // Throws before anything is logged, so a failed draw leaves no event behind.
        if (fail) throw std::runtime_error("draw");
        log->push_back({op, id, t});
    }
    std::vector<DrawEvent>* log;
};

// Bodies of every drawing filter, with ids 1 to 5, and multibodies 11 (enabled) and 12 (disabled).
struct DrawScene {
    // Each probe keeps the addresses of sim and log, so a scene must stay where it was built and
    // not be copied or moved.
    Simulation sim;
    std::vector<DrawEvent> log;
    // Gives ids that the tests can predict. A body is numbered after it is added, when the count
    // already includes it, so the first is 1. A multibody is numbered before, hence the extra 1:
    // the first is 10 + 0 + 1 = 11. The local reference ends on return, so the raw pointer is good
    // only as long as the simulation keeps the body.
    DrawProbe* Add(uint32_t flags, bool multiBody = false) {
        RefPtr<DrawProbe> body(new DrawProbe(&sim, &log));
        body->flags = flags;
        if (multiBody) {
            body->id = 10 + sim.MultiBodies().Count() + 1;
            sim.AddMultiBody(body.Get());
        } else {
            sim.AddBody(body.Get());
            body->id = sim.Bodies().Count();
        }
        body->ResetToTime(0);
        return body.Get();
    }
    void AddEveryKind() {
        Add(0);                    // 1 drawable
        Add(kBodyFixed);           // 2
        Add(kBodyFollowsParent);   // 3
        Add(kBodyDisabled);        // 4
        Add(kBodyAutoEES);         // 5 drawable
        Add(0, true);              // 11
        Add(kBodyDisabled, true);  // 12
    }
};

TEST(SimulationDrawBodies, DrawsMovableEnabledBodiesThenEnabledMultibodies) {
    DrawScene scene;
    scene.AddEveryKind();
    RecordingRenderer r;
    scene.sim.DrawBodies(&r, 0.25, 3);
    // The fixed body 2, the follower 3 and the disabled 4 and 12 are left out. Multibodies come
    // last, and the flag 3 and the time are handed on unchanged.
    std::vector<DrawEvent> expected = {{"Draw3", 1, 0.25}, {"Draw3", 5, 0.25}, {"Draw3", 11, 0.25}};
    EXPECT_EQ(scene.log, expected);
    scene.log.clear();
    scene.sim.DrawBodies(nullptr, 0.25, 3);
    EXPECT_TRUE(scene.log.empty());
}

TEST(SimulationDrawBodyExtras, DrawsEveryEnabledBodyFixedOnesIncluded) {
    DrawScene scene;
    scene.AddEveryKind();
    RecordingRenderer r;
    scene.sim.DrawBodyExtras(&r, 0.5);
    // The filter differs from that of DrawBodies: the fixed body 2 and the follower 3 are
    // included, while multibody 11 is not, although it is enabled.
    std::vector<DrawEvent> expected = {
        {"Extras", 1, 0.5}, {"Extras", 2, 0.5}, {"Extras", 3, 0.5}, {"Extras", 5, 0.5}};
    EXPECT_EQ(scene.log, expected);
}

// A body that cannot be drawn keeps no other from being drawn, paint after paint, and its failure is
// logged once rather than once per paint.
TEST(SimulationDrawBodies, AFailingBodyIsLoggedOnceAndTheOthersAreStillDrawn) {
    DrawScene scene;
    scene.Add(0);
    // The failing body sits between two good ones, so the test would notice a loop that stops at
    // the first exception.
    scene.Add(0)->fail = true;
    scene.Add(0);
    RecordingRenderer r;
    // Must come before the first paint, because the check below counts every kept line and expects
    // exactly one.
    ClearLog();
    for (int paint = 0; paint < 3; ++paint) EXPECT_NO_THROW(scene.sim.DrawBodies(&r, 0, 0));
    std::vector<DrawEvent> once = {{"Draw0", 1, 0}, {"Draw0", 3, 0}}, expected;
    for (int paint = 0; paint < 3; ++paint) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(scene.log, expected);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... Simulation::DrawBodies failed"), std::string::npos) << lines[0];
}

struct SnapshotCase {
    std::string name;
    double from, to, reference;
    bool refreshStop;
    std::vector<double> times;  // of each body, in order, for the body and then the multibody
};

class TimeSpacedSnapshots : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(TimeSpacedSnapshots, DrawBackwardsThenForwardsFromTheReferenceThenBothEnds) {
    const SnapshotCase& c = GetParam();
    ThemeGuard theme;
    // Criterion 1 spaces the snapshots by time, with the step given to SetIPtime; the distance
    // test uses 0 instead.
    g_theme.SetIPCriteria(1);
    g_theme.SetIPtime(0.25);
    DrawScene scene;
    scene.sim.SetMaxTime(2);
    scene.sim.SetRefreshStop(c.refreshStop);
    scene.Add(0);
    scene.Add(kBodyFixed);
    scene.Add(0, true);
    RecordingRenderer r;
    scene.sim.DrawSnapshots(&r, c.from, c.to, c.reference, false);
    std::vector<DrawEvent> expected;
    // The last two times of a case are its two ends and the ones before them belong to the runs,
    // so Unset splits its ten into eight and two. A case needs at least two times, or this
    // unsigned subtraction wraps round.
    size_t runs = c.times.size() - 2;
    // The runs of both bodies come first and only then the ends of both, so the times of one body
    // are not contiguous in the log.
    for (int id : {1, 11})
        for (size_t i = 0; i < runs; ++i) expected.push_back({"Marker", id, c.times[i]});
    for (int id : {1, 11})
        for (size_t i = runs; i < c.times.size(); ++i) expected.push_back({"Marker", id, c.times[i]});
    EXPECT_EQ(scene.log, expected);
}

// With a maximum time of 2 the last key is at 1.995. Unset steps back from 1.0 to 0.25 and forward
// from 1.0 to 1.75, so the reference appears twice, and then adds 0 and 1.995. A bound of 1.6 ends
// one key earlier, at 1.595, and bounds of -5 and 9 are limited to the full range. In this scene,
// which is not evaluated, refresh stop drops the forward run and puts both ends at 0.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TimeSpacedSnapshots,
    ::testing::Values(
        SnapshotCase{"Unset",
                     kBodyUnset,
                     kBodyUnset,
                     1.0,
                     false,
                     {1.0, 0.75, 0.5, 0.25, 1.0, 1.25, 1.5, 1.75, 0, 1.995}},
        SnapshotCase{"Bounded", 0.4, 1.6, 1.0, false, {1.0, 0.75, 0.5, 1.0, 1.25, 1.5, 0.4, 1.595}},
        SnapshotCase{"RefreshStop", kBodyUnset, kBodyUnset, 1.0, true, {1.0, 0.75, 0.5, 0.25, 0, 0}},
        SnapshotCase{"BoundsOutsideTheRange",
                     -5,
                     9,
                     0.5,
                     false,
                     {0.5, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 0, 1.995}}),
    [](const ::testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

TEST(SimulationDrawSnapshots, ASpacingSetToZeroOrBelowEndsAtTheSmallestSpacing) {
    ThemeGuard theme;
    g_theme.SetIPCriteria(1);
    // Without a lower limit a step of 0 would never leave the reference time, and a negative one
    // would run away from the bound it should reach.
    for (double spacing : {0.0, -1.0}) {
        g_theme.SetIPtime(spacing);
        DrawScene scene;
        scene.sim.SetMaxTime(1);
        scene.Add(0);
        RecordingRenderer r;
        scene.sim.DrawSnapshots(&r, kBodyUnset, kBodyUnset, 0.5, false);
        // 0.5 down to above 0 and up to below 0.995 every 0.01 s, then both ends.
        EXPECT_NEAR(double(scene.log.size()), 50 + 50 + 2, 2);
    }
}

TEST(SimulationDrawSnapshots, DistanceSpacingDrawsAtTheFirstSampledKeysThatMovedFarEnough) {
    ThemeGuard theme;
    g_theme.SetIPCriteria(0);
    g_theme.SetIPdistance(2.05);  // crossed between two samples 0.01 s (0.1 m) apart
    DrawScene scene;
    DrawProbe* body = scene.Add(0);
    body->SetInitialPosition({-5, 0, 0});
    body->SetInitialLinearVelocity({10, 0, 0});
    Evaluate(scene.sim, 1.5);
    // Clears whatever was noted during setup, so that only the snapshots are compared.
    scene.log.clear();
    RecordingRenderer r;
    scene.sim.DrawSnapshots(&r, kBodyUnset, kBodyUnset, 0.5, false);
    // 2.05 m is 41 keys, so the sampled keys (every second one) step by 42 from the reference key 100.
    std::vector<DrawEvent> expected;
    // At 10 m/s one key covers 0.05 m, so 42 keys are 2.1 m, the first sampled distance not below
    // 2.05. The backward run stops at 16 because 16 - 42 is negative, and the forward run at 268
    // because 310 is past the last key, 299.
    for (int k : {100, 58, 16, 100, 142, 184, 226, 268}) expected.push_back({"Marker", 1, k * 0.005});
    expected.push_back({"Marker", 1, 0});
    expected.push_back({"Marker", 1, 1.495});
    EXPECT_EQ(scene.log, expected);
}

TEST(SimulationDrawSnapshots, SolidSnapshotsDrawTheMeshInTheForegroundColourAndFlushEach) {
    ThemeGuard theme;
    g_theme.SetIPCriteria(1);
    g_theme.SetIPtime(0.5);
    g_theme.SetForegroundColor({0.3, 0.2, 0.1, 1});
    DrawScene scene;
    scene.sim.SetMaxTime(1);
    scene.Add(0);
    ProbeRenderer r;
    scene.sim.DrawSnapshots(&r, kBodyUnset, kBodyUnset, 0.5, true);
    // The reference at 0.5 is drawn once for each direction. One step of 0.5 from there already
    // reaches the bounds, so the runs add nothing more and the two ends follow.
    std::vector<DrawEvent> expected = {
        {"Draw0", 1, 0.5}, {"Draw0", 1, 0.5}, {"Draw0", 1, 0}, {"Draw0", 1, 0.995}};
    EXPECT_EQ(scene.log, expected);
    EXPECT_EQ(r.calls, std::vector<std::string>(4, "FlushDrawList"));
}

TEST(SimulationDrawBodiesAtKinematicPoints, DrawsEachBodySolidAtItsPointsAndAtTheLastKey) {
    DrawScene scene;
    scene.AddEveryKind();
    scene.sim.SetMaxTime(2);
    RecordingRenderer r;
    scene.sim.DrawBodiesAtKeys(&r);
    // The start point at time 0 is the only point of a body without segments.
    std::vector<DrawEvent> expected = {{"Draw0", 1, 0},     {"Draw0", 1, 1.995}, {"Draw0", 5, 0},
                                       {"Draw0", 5, 1.995}, {"Draw0", 11, 0},    {"Draw0", 11, 1.995}};
    EXPECT_EQ(scene.log, expected);
    // Three drawable bodies at two times each make six draws, each with a flush of its own.
    EXPECT_EQ(r.CountCalls("FlushDrawList"), 6);
}

TEST(SimulationDrawKinematicPoints, LabelsAndBoxesThePointsAndBoxesTheSelectedBodyAtTheSelectedKey) {
    ThemeGuard theme;
    g_theme.SetSelectionColor({0.9, 0.1, 0.1, 1});
    DrawScene scene;
    scene.Add(0);
    DrawProbe* chosen = scene.Add(0);
    chosen->selected = 1;
    scene.Add(kBodyFixed);
    Evaluate(scene.sim, 1);
    scene.sim.SetSelectedKey(50);
    scene.log.clear();

    scene.sim.SetHitKey(-5);  // none: the selected key stands for it
    ProbeRenderer r;
    scene.sim.DrawStepMarkers(&r, false);
    // Each movable body gets a box at its start point and a centre line at key 50, which is 50 *
    // 0.005 = 0.25 s. Only the selected body 2 has a second box there, and the fixed body 3 gets
    // nothing.
    std::vector<DrawEvent> expected = {
        {"Box", 1, 0}, {"CentreLine", 1, 0.25}, {"Box", 2, 0}, {"CentreLine", 2, 0.25}, {"Box", 2, 0.25}};
    EXPECT_EQ(scene.log, expected);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"DrawText3D 0", "DrawText3D 0"}));

    scene.log.clear();
    scene.sim.SetHitKey(0);  // the start point's key: its box is left out
    ProbeRenderer hidden;
    scene.sim.DrawKinematicPoints(&hidden, true);
    // The centre lines follow the hit key to time 0, while the box of the selected body stays at
    // the selected key, 0.25 s.
    expected = {{"CentreLine", 1, 0}, {"CentreLine", 2, 0}, {"Box", 2, 0.25}};
    EXPECT_EQ(scene.log, expected);
    EXPECT_TRUE(hidden.calls.empty()) << "labels hidden";
}

// A probe that reaches time 0 at 10 m/s after a constant stretch (point 1, by duration) and braking
// (point 2, by distance, with its brake lag); its keys are valid up to 1 s.
DrawProbe* AddKinematicProbe(DrawScene& scene) {
    DrawProbe* body = scene.Add(0);
    body->SetInitialLinearVelocity({10, 0, 0});
    // Throws instead of using ASSERT, which GoogleTest allows only in functions returning void.
    if (body->InitKinSequence() != 1) throw std::runtime_error("InitKinSequence");
    body->validUntil = 1;
    return body;
}

TEST(SimulationDrawBodiesAtKinematicPoints, AddsTheEndOfTheBrakeLagAfterAPointThatHasOne) {
    DrawScene scene;
    scene.sim.SetMaxTime(2);
    DrawProbe* body = AddKinematicProbe(scene);
    double t1 = body->GetKinPointTime(1), t2 = body->GetKinPointTime(2);
    // The expected list depends on these facts: both points lie before time 0, in this order, and
    // point 2 has a lag of 0.2 s. Checking them first separates a changed kinematic setup from a
    // drawing error.
    ASSERT_LT(t1, t2);
    ASSERT_LT(t2, 0);
    ASSERT_DOUBLE_EQ(body->GetKinPointValue(2), 0.2);
    ASSERT_LE(scene.sim.GetMinTime(), t1);
    RecordingRenderer r;
    scene.sim.DrawBodiesAtKinematicPoints(&r);
    // The order is that of the point indices, not of time: the start point at 0 comes first
    // although the others are earlier, and the end of the lag directly follows the point it
    // belongs to.
    std::vector<DrawEvent> expected = {
        {"Draw0", 1, 0}, {"Draw0", 1, t1}, {"Draw0", 1, t2}, {"Draw0", 1, t2 + 0.2}, {"Draw0", 1, 1.995}};
    EXPECT_EQ(scene.log, expected);
}

TEST(SimulationDrawKinematicPoints, LabelsEachPointByItsTypeAndDrawsThePathOfTheBrakeLag) {
    DrawScene scene;
    DrawProbe* body = AddKinematicProbe(scene);
    double t1 = body->GetKinPointTime(1), t2 = body->GetKinPointTime(2);
    // Points before time 0 have negative keys, so a small negative number could be the key of one
    // of them and suppress its box. This one is far below them all.
    scene.sim.SetHitKey(-100000);
    ProbeRenderer r;
    scene.sim.DrawKinematicPoints(&r, false);
    // The start point is labelled 0, the point given by duration t and the one given by distance
    // s.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"DrawText3D 0", "DrawText3D t", "DrawText3D s"}));
    // Before an evaluation the last displayed key is key(0) - 1 - 1 = -2, and the selected key, standing
    // in for the hit key, is limited to it.
    std::vector<DrawEvent> expected = {
        {"Box", 1, 0}, {"Box", 1, t1}, {"Box", 1, t2}, {"Path", 1, t2 + 0.2}, {"CentreLine", 1, -2 * 0.005}};
    EXPECT_EQ(scene.log, expected);
}

// Detected contacts of two bodies, placed and timed by hand.
struct ContactDrawScene {
    Simulation sim;
    Body* a;
    Body* b;
    // The bodies are 5 m apart and 50 m up, so half a second of simulation brings them neither
    // together nor near the ground, and the contacts in the list are the ones added by hand.
    ContactDrawScene() {
        a = AddBox(sim, {1, 1, 1}, {0, 0, 50});
        b = AddBox(sim, {1, 1, 1}, {0, 5, 50});
    }
    void Add(double time, const Vector3& impulse, const Vector3& stick) {
        EEScontact c(a, b, time, time - 0.02, -1);
        c.position = {1, 2, 0};
        c.planeNormal = {0, 1, 0};
        c.impulse = impulse;
        c.stickImpulse = stick;
        c.friction = 0.5;
        sim.Contacts().AppendDetected(c);
    }
};

// The meshes drawn, as the letters P (plate), C (cone), B (cube) and A (arrow); the plate mesh is the
// cube when its placement is small.
std::string MeshCodes(const ProbeRenderer& r, const MeshImpact& glyph) {
    // Plate and cube share one mesh and are told apart by the volume of the model matrix. A cube
    // for size 4 has sides of 0.2 and a determinant of 0.008, well under 0.05. The absolute value
    // keeps a mirrored placement from counting as small.
    std::string out;
    for (const ProbeRenderer::Drawn& d : r.drawn) {
        if (d.op != "DrawMesh") continue;
        if (d.mesh == glyph.GetConeMesh()) out += 'C';
        if (d.mesh == glyph.GetArrowMesh()) out += 'A';
        if (d.mesh == glyph.GetPlateMesh())
            out += std::fabs(Matrix4::Determinant(d.model)) < 0.05 ? 'B' : 'P';
    }
    return out;
}

struct ArrowCase {
    std::string name;
    int hitKey, selectedKey, ipType;
    bool evaluated;
    std::string meshes;
};

class ImpulseArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ImpulseArrows, DrawTheConesFirstThenCubesAndTheArrowsOfActiveContacts) {
    const ArrowCase& c = GetParam();
    ThemeGuard theme;
    g_theme.SetIPType(c.ipType);
    ContactDrawScene scene;
    // Runs before the contacts are added, so the evaluation does not work on them.
    if (c.evaluated) Evaluate(scene.sim, 0.5);
    scene.Add(0.3, {100, 0, 0}, {0, 0, 0});     // no sticking impulse: not drawn
    scene.Add(0.25, {100, 0, 0}, {400, 0, 0});  // key 50
    scene.sim.SetHitKey(c.hitKey);
    scene.sim.SetSelectedKey(c.selectedKey);
    ProbeRenderer r;
    scene.sim.DrawImpulseArrows(&r);
    EXPECT_EQ(MeshCodes(r, *scene.sim.ImpactArrow()), c.meshes);
}

// The contact at 0.25 s has key 50. It counts as active, with plate and arrows, when the hit or
// selected key is 50, or when bit one of the type is set and the simulation has been evaluated.
// Otherwise two cones and a cube remain.
INSTANTIATE_TEST_SUITE_P(Contacts, ImpulseArrows,
                         ::testing::Values(ArrowCase{"Inactive", -5, 0, 0, false, "CCB"},
                                           ArrowCase{"AtTheHitKey", 50, 0, 0, false, "CCPBAA"},
                                           ArrowCase{"AtTheSelectedKey", -5, 50, 0, false, "CCPBAA"},
                                           ArrowCase{"EvaluatedWithBitOne", -5, 0, 1, true, "CCPBAA"},
                                           ArrowCase{"EvaluatedWithBitTwoOnly", -5, 0, 2, true, "CCB"},
                                           ArrowCase{"BitOneBeforeTheEnd", -5, 0, 1, false, "CCB"}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

TEST(ImpulseArrows, SizeColoursAndArrowLengthFollowTheThemeAndTheImpulseFraction) {
    ThemeGuard theme;
    g_theme.SetContactSize(4);
    g_theme.SetInactiveContactIntensity(0.3);
    g_theme.SetFrictionConeColor({0, 0, 1, 0.8});
    g_theme.SetContactPlaneColor({0.5, 0, 0, 1});
    ContactDrawScene scene;
    scene.Add(0.25, {100, 0, 0}, {400, 0, 0});  // key 50, impulse a quarter of the sticking one
    scene.Add(0.5, {0, 50, 0}, {0, 100, 0});    // key 100
    scene.sim.SetHitKey(100);
    scene.sim.SetSelectedKey(0);
    ProbeRenderer r;
    scene.sim.DrawImpulseArrows(&r);
    const MeshImpact& glyph = *scene.sim.ImpactArrow();
    // Each contact gives two cones, so 0 and 1 belong to the inactive contact at key 50 and 2 and
    // 3 to the active one at key 100. Then come the active plate at 4, the inactive cube at 5, the
    // active cube at 6 and the two arrows at 7 and 8.
    ASSERT_EQ(MeshCodes(r, glyph), "CCCCPBBAA");
    std::vector<const ProbeRenderer::Drawn*> m;
    // The indices below match the letters only because meshes are all that is drawn; a line or
    // quad in between would shift them.
    for (const ProbeRenderer::Drawn& d : r.drawn) m.push_back(&d);
    // The inactive cones: line alpha and fill alpha faded by the intensity.
    ExpectColourNear(m[0]->line, {0, 0, 1, 0.8 * 0.3});
    // The fill starts from a fixed 0.05 and ignores the 0.8 of the cone colour, giving 0.015,
    // while the line keeps it: 0.8 * 0.3 = 0.24.
    ExpectColourNear(m[0]->fill, {0, 0, 1, 0.05 * 0.3});
    ExpectColourNear(m[2]->line, {0, 0, 1, 0.8});
    ExpectColourNear(m[4]->line, {0.5, 0, 0, 1});
    ExpectColourNear(m[4]->fill, {0.5, 0, 0, 0.05});
    ExpectColourNear(m[5]->fill, {1, 1, 1, 0.3});
    ExpectColourNear(m[6]->fill, {1, 1, 1, 1});
    // Cube sides: 0.05 x half the size when inactive, 0.05 x the size when active.
    EXPECT_NEAR(std::cbrt(Matrix4::Determinant(m[5]->model)), 0.05 * 2, 1e-12);
    // For a scale equal in all directions the cube root of the determinant is the side, here 0.2
    // against 0.1 for the inactive cube.
    EXPECT_NEAR(std::cbrt(Matrix4::Determinant(m[6]->model)), 0.05 * 4, 1e-12);
    // The arrow of the active contact: a length of 0.5 x 4 m along +y from the contact point.
    Vector3 tip = Matrix4::TransformPoint({0, 0, 1}, m[7]->model);
    ExpectVectorNear(tip, Vector3(1, 2, 0) + Vector3(0, 0.5 * 4, 0), 1e-12);
    Vector3 back = Matrix4::TransformPoint({0, 0, 1}, m[8]->model);
    ExpectVectorNear(back, Vector3(1, 2, 0) - Vector3(0, 0.5 * 4, 0), 1e-12);
}

TEST(ImpulseArrows, TheSelectedContactIsDrawnOnceMoreInTheSelectionColour) {
    ThemeGuard theme;
    g_theme.SetSelectionColor({0.9, 0.8, 0.7, 1});
    ContactDrawScene scene;
    scene.Add(0.25, {100, 0, 0}, {400, 0, 0});
    scene.sim.SetHitKey(-5);
    // The id is built from the earlier of the contact's two times, 0.25 - 0.02 = 0.23, and not
    // from the 0.25 passed to Add; with the other time it would name a different contact.
    scene.sim.SetSelectedContactId(
        MakeContactId(scene.a->id, scene.b->id, 0.23, scene.sim.GetIntegrationStep()));
    ProbeRenderer r;
    scene.sim.DrawImpulseArrows(&r);
    ASSERT_EQ(MeshCodes(r, *scene.sim.ImpactArrow()),
              "CCB"
              "PCC"
              "BAA");
    // The first three meshes are the ordinary inactive drawing. The selected pass adds six with
    // the full active set, so 3 is its plate and 6 its cube, which stays opaque white instead of
    // taking the selection colour.
    ExpectColourNear(r.drawn[3].line, {0.9, 0.8, 0.7, 1});
    ExpectColourNear(r.drawn[3].fill, {0.9, 0.8, 0.7, 0.05});
    ExpectColourNear(r.drawn[6].fill, {1, 1, 1, 1});
    scene.sim.DrawImpulseArrows(nullptr);
}

}  // namespace
