// The draw list: painter's order by shader category, transparency and name, shader look-up by the cut
// part name, parts that draw themselves, view updates once per mesh and flush, and failed flushes.
#include <stdexcept>

#include "RendererFixture.h"
#include "geometry/Log.h"
#include "geometry/SurfaceGenerators.h"

namespace {

using DrawList = RendererFixture;

// A quad over the screen rectangle (x0, y0)-(x1, y1), its faces wound towards the top-view camera.
RefPtr<Surface> ScreenQuad(const ViewCamera& camera, double x0, double y0, double x1, double y1) {
    // Screen y grows downwards and world y upwards, so the smaller world y comes from the larger
    // screen y. For (5, 5)-(35, 35) the low corner is taken at (5, 35) and the high one at (35,
    // 5).
    Vector3 low = WorldAt(camera, x0, y1), high = WorldAt(camera, x1, y0);
    return QuadMesh({Vector4(low.x, low.y, high.x, high.y)});
}

// Fill and outline get the same colour, so a probed pixel reads the same whether a face or an edge
// covers it.
void DefineShader(SoftwareRenderer& r, const wchar_t* name, int order, bool transparent, const Vector4& fill) {
    Shader* shader = r.Shaders().Add(name);
    shader->order = order;
    shader->transparent = transparent;
    shader->swfill = true;
    shader->fillColor = fill;
    shader->lineColor = fill;
}

// Renames a copy of the mesh's first part; the mesh keeps its own name for it. The mesh must have
// at least one part.
SurfacePart PartNamed(const Surface& mesh, const wchar_t* name) {
    SurfacePart part = mesh.parts[0];
    part.SetName(name);
    return part;
}

struct ShaderSetting {
    const wchar_t* name;
    int order;
    bool transparent;
};

// Two overlapping parts, queued in both orders: the overlap shows the one painted last.
struct OrderCase {
    const char* name;
    ShaderSetting first, second;
    int winner;  // 0: first, 1: second
};

// Every case runs with both queue orders and expects the same winner. If the flush painted in
// queue order, one of the two runs would fail.
class PaintersOrder : public RendererFixture, public ::testing::WithParamInterface<std::tuple<OrderCase, bool>> {};

TEST_P(PaintersOrder, TheOverlapShowsThePartPaintedLast) {
    const auto& [c, swapQueue] = GetParam();
    const ViewCamera camera = TopCamera();
    const Vector4 colors[2] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    DefineShader(*renderer, c.first.name, c.first.order, c.first.transparent, colors[0]);
    DefineShader(*renderer, c.second.name, c.second.order, c.second.transparent, colors[1]);
    // The quads share the rectangle (20, 15)-(35, 35). Of the pixels probed below, (28, 25) lies
    // in that overlap, (10, 10) only in the first quad and (50, 40) only in the second.
    RefPtr<Surface> meshes[2] = {ScreenQuad(camera, 5, 5, 35, 35), ScreenQuad(camera, 20, 15, 55, 42)};
    const wchar_t* names[2] = {c.first.name, c.second.name};
    BeginFrame(camera);
    for (int k = 0; k < 2; ++k) {
        // k is the place in the queue and i the part put there: with swapQueue set, k = 0 queues
        // part 1 and k = 1 queues part 0.
        int i = swapQueue ? 1 - k : k;
        // The meshes array keeps both surfaces alive until the flush below, because the queue does
        // not own them.
        renderer->AddToDrawList(meshes[i].Get(), Matrix4(), PartNamed(*meshes[i], names[i]));
    }
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(28, 25), Opaque(colors[c.winner]));
    EXPECT_EQ(Pixel(10, 10), Opaque(colors[0]));
    EXPECT_EQ(Pixel(50, 40), Opaque(colors[1]));
}

// A higher order is painted later, so 3 covers 1 and 7 covers 6. With equal orders the transparent
// shader comes last. With equal opacity too, names descend: wheel2 is painted first and wheel1
// ends on top, hence winner 0.
INSTANTIATE_TEST_SUITE_P(
    Shaders, PaintersOrder,
    ::testing::Combine(
        ::testing::Values(OrderCase{"GroundOverSky", {L"skyish", 1, false}, {L"groundish", 3, false}, 1},
                          OrderCase{"TransparentAfterOpaque", {L"aaa", 7, false}, {L"zzz", 7, true}, 1},
                          OrderCase{"Wheel2BeforeWheel1", {L"wheel1", 7, false}, {L"wheel2", 7, false}, 0},
                          OrderCase{"BodiesOverTracks", {L"default", 7, false}, {L"track", 6, false}, 0}),
        ::testing::Bool()),
    [](const auto& info) {
        // Test names must be unique within the suite, so the queue order is part of the name, as
        // in GroundOverSkyQueuedSwapped.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "QueuedSwapped" : "QueuedInOrder");
    });

// A negative result means that the first entry is painted before the second.
TEST(CompareDrawListEntries, OrdersByCategoryThenOpacityThenDescendingName) {
    Shader sky, ground, a, zTransparent, wheel1, wheel2;
    sky.order = 1;
    ground.order = 3;
    zTransparent.transparent = true;
    std::wcscpy(a.name, L"a");
    // The names are chosen against the opacity rule: by descending name alone, z would come before
    // a. The check on this pair therefore shows that opacity outranks the name.
    std::wcscpy(zTransparent.name, L"z");
    std::wcscpy(wheel1.name, L"Wheel1");
    std::wcscpy(wheel2.name, L"wheel2");
    // The entry keeps only the shader's address, so the shaders declared above must outlive the
    // entries made here.
    auto entry = [](Shader& s) {
        DrawListEntry e;
        e.shader = &s;
        return e;
    };
    EXPECT_LT(CompareDrawListEntries(entry(sky), entry(ground)), 0);
    EXPECT_LT(CompareDrawListEntries(entry(a), entry(zTransparent)), 0);
    EXPECT_LT(CompareDrawListEntries(entry(wheel2), entry(wheel1)), 0) << "names descend, without regard to case";
    EXPECT_EQ(CompareDrawListEntries(entry(wheel1), entry(wheel1)), 0);
    EXPECT_EQ(CompareDrawListEntries(DrawListEntry(), entry(sky)), 0) << "an entry without a shader compares equal";
}

TEST_F(DrawList, APartNamedRoadHashNumberTakesTheRoadShader) {
    const ViewCamera camera = TopCamera();
    DefineShader(*renderer, L"road", 3, false, {1, 0, 0, 1});
    RefPtr<Surface> mesh = ScreenQuad(camera, 5, 5, 35, 35);
    BeginFrame(camera);
    // The part name has a capital R and a number, the shader name has neither. Red at (20, 20)
    // thus needs both the cut at the hash and a look-up that disregards case; without a match the
    // quad would stay unfilled.
    renderer->AddToDrawList(mesh.Get(), Matrix4(), PartNamed(*mesh, L"Road#17"));
    EXPECT_EQ(renderer->QueuedCount(), 1);
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(20, 20), plat::Rgb(255, 0, 0));
    EXPECT_EQ(renderer->QueuedCount(), 0) << "a flush empties the queue";
}

TEST_F(DrawList, AnUndefinedNameGetsBlackEdgesWithoutFill) {
    const ViewCamera camera = TopCamera();
    RefPtr<Surface> mesh = ScreenQuad(camera, 5, 5, 35, 35);
    mesh->Update(kUpdateAll, nullptr);
    BeginFrame(camera);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), PartNamed(*mesh, L"nobody"));
    renderer->AddToDrawList(nullptr, Matrix4(), PartNamed(*mesh, L"nobody"));  // nothing for a null mesh
    EXPECT_EQ(renderer->QueuedCount(), 1);
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(20, 20), kBlue) << "no fill";
    // Each side of the quad is about 30 pixels long, some 120 for the whole border, so more than
    // 40 black pixels cannot come from a single side.
    EXPECT_GT(CountColor(plat::Rgb(0, 0, 0)), 40) << "the quad's open border is drawn in black";
}

TEST_F(DrawList, PartColoursMultiplyTheShaderColours) {
    const ViewCamera camera = TopCamera();
    DefineShader(*renderer, L"tinted", 7, false, {1, 0.5, 1, 1});
    RefPtr<Surface> mesh = ScreenQuad(camera, 5, 5, 35, 35);
    SurfacePart part = PartNamed(*mesh, L"tinted");
    // Colour B multiplies the fill colour component by component: (1, 0.5, 1) times (0.5, 1, 0) is
    // (0.5, 0.5, 0). Half of 255 is 127.5, which is cut to 127 in the pixel expected below.
    part.colorB = Vector4(0.5, 1, 0, 1);
    BeginFrame(camera);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), part);
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(20, 20), plat::Rgb(127, 127, 0));
}

// A mesh that counts its view updates, draws a line from DrawCustom and can be told to fail there.
class CustomSurface : public Surface {
public:
    // Counts the call and still does the base class's work, so that the mesh behaves like an
    // ordinary one.
    void Update(unsigned flags, const Matrix4* view) override {
        ++updates;
        Surface::Update(flags, view);
    }
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override {
        // Throws before anything is recorded or drawn, so a failed call leaves no trace in
        // drawnIds.
        if (fail) throw std::runtime_error("custom drawing failed");
        drawnIds.push_back(partId);
        drawnMatrix = matrix;
        // No colour is set here: the line takes whatever line colour the renderer holds when the
        // flush calls this method.
        renderer->DrawLine(lineFrom, lineTo);
    }
    int updates = 0;
    bool fail = false;
    std::vector<int> drawnIds;
    Matrix4 drawnMatrix;
    Vector3 lineFrom, lineTo;
};

TEST_F(DrawList, APartWithIdZeroIsDrawnByItsMeshWithTheShaderColoursSet) {
    const ViewCamera camera = TopCamera();
    Shader* shader = renderer->Shaders().Add(L"signplane");
    shader->lineColor = Vector4(1, 1, 0, 1);
    RefPtr<CustomSurface> mesh(new CustomSurface());
    // Aiming at the middle of row 20 keeps the line in that row when coordinates are truncated to
    // whole pixels, even after a small rounding error.
    mesh->lineFrom = WorldAt(camera, 5, 20.5);
    mesh->lineTo = WorldAt(camera, 50, 20.5);
    // The placement is only handed through and compared. DrawCustom draws its end points as they
    // are, so the line stays in row 20 despite the shift by (1, 2, 3).
    Matrix4 placement = Matrix4::Translation(1, 2, 3);
    BeginFrame(camera);
    renderer->AddToDrawList(mesh.Get(), placement, SurfacePart(0, L"signplane", 0, {1, 0.5, 1, 1}, {1, 1, 1, 1}));
    renderer->FlushDrawList();
    ASSERT_EQ(mesh->drawnIds.size(), 1u);
    EXPECT_EQ(mesh->drawnIds[0], 0);
    EXPECT_EQ(mesh->drawnMatrix, placement);
    EXPECT_EQ(Pixel(20, 20), plat::Rgb(255, 127, 0)) << "line colour: shader line colour times colour A";
}

TEST_F(DrawList, ASkippedPartIsNeitherUpdatedNorDrawn) {
    const ViewCamera camera = TopCamera();
    RefPtr<CustomSurface> mesh(new CustomSurface());
    BeginFrame(camera);
    // The 1 after the name marks the part as skipped; the other tests pass 0 there.
    renderer->AddToDrawList(mesh.Get(), Matrix4(), SurfacePart(0, L"skipped", 1, {1, 1, 1, 1}, {1, 1, 1, 1}));
    renderer->FlushDrawList();
    EXPECT_EQ(mesh->updates, 0);
    EXPECT_TRUE(mesh->drawnIds.empty());
}

TEST_F(DrawList, AMeshIsUpdatedOncePerFlushForPartsWithTheOnceFlag) {
    const ViewCamera camera = TopCamera();
    RefPtr<CustomSurface> mesh(new CustomSurface());
    BeginFrame(camera);
    for (int i = 0; i < 3; ++i) renderer->AddToDrawList(mesh.Get(), Matrix4(), SurfacePart(i, L"once", 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    SurfacePart every(5, L"every", 0, {1, 1, 1, 1}, {1, 1, 1, 1});
    // The constructor leaves this flag set, so it has to be cleared by hand. Five parts with the
    // flag would give one update and five without it five; this mix gives 1 + 2 = 3.
    every.oncePerFrame = 0;
    renderer->AddToDrawList(mesh.Get(), Matrix4(), every);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), every);
    renderer->FlushDrawList();
    EXPECT_EQ(mesh->updates, 3) << "one update for the three parts with the flag, one per part without it";
    EXPECT_EQ(mesh->drawnIds.size(), 5u);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), SurfacePart(0, L"once", 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    renderer->FlushDrawList();
    EXPECT_EQ(mesh->updates, 4) << "the next flush updates again";
}

TEST_F(DrawList, FacesWithAnotherKeyAreNotDrawnByTheQueue) {
    const ViewCamera camera = TopCamera();
    DefineShader(*renderer, L"keyed", 7, false, {1, 0, 0, 1});
    RefPtr<Surface> mesh = QuadMesh({});
    RefPtr<Surface> left = ScreenQuad(camera, 5, 5, 25, 35), right = ScreenQuad(camera, 35, 5, 55, 35);
    // Each quad adds two triangles: faces 0 and 1 are the left quad, faces 2 and 3 the right one.
    mesh->Add(*left, Matrix4());
    mesh->Add(*right, Matrix4());
    // All keys are set to 0 first, then the right quad's two are changed. In the opposite order
    // this call would wipe out the difference.
    mesh->SetFaceKeys(0);
    mesh->faces[2].key = 1;
    mesh->faces[3].key = 1;
    BeginFrame(camera);
    // The part spans all vertices and faces of the mesh, so only the key can keep the right quad
    // out of the picture.
    renderer->AddToDrawList(mesh.Get(), Matrix4(),
                            SurfacePart(0, 0, mesh->vertices.Count(), mesh->faces.Count(), L"keyed", 1, 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(15, 20), plat::Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(45, 20), kBlue);
}

// The queue holds plain pointers to meshes that live only until the queue is drawn: after a failed flush
// nothing of it may be drawn again.
TEST_F(DrawList, AFailedFlushEmptiesTheQueue) {
    const ViewCamera camera = TopCamera();
    RefPtr<CustomSurface> failing(new CustomSurface());
    failing->fail = true;
    BeginFrame(camera);
    renderer->AddToDrawList(failing.Get(), Matrix4(), SurfacePart(0, L"x", 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    // Drops earlier log lines, so that the single line expected below can only come from this
    // flush.
    ClearLog();
    // The exception from DrawCustom must not leave the flush: it ends up as one log line, and the
    // test goes on.
    renderer->FlushDrawList();
    EXPECT_EQ(renderer->QueuedCount(), 0);
    std::vector<std::string> lines = KeptLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("... SoftwareRenderer::FlushDrawList failed"), std::string::npos) << lines[0];
    failing = nullptr;  // the mesh is gone; a later flush must not reach it
    renderer->FlushDrawList();
    renderer->EndFrame(window.Handle());
}

TEST_F(DrawList, BeginFrameEmptiesTheQueue) {
    RefPtr<Surface> mesh = QuadMesh({Vector4(0, 0, 1, 1)});
    BeginFrame(TopCamera());
    renderer->AddToDrawList(mesh.Get(), Matrix4(), mesh->parts[0]);
    BeginFrame(TopCamera());
    EXPECT_EQ(renderer->QueuedCount(), 0);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), mesh->parts[0]);
    // The second way to begin a frame must empty the queue as well, even when it is given no
    // device context.
    renderer->BeginFrameOnDC(nullptr, kBackground);
    EXPECT_EQ(renderer->QueuedCount(), 0);
}

}  // namespace
