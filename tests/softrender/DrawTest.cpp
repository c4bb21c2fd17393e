// Transforms, clipping and batches: filled shapes cover what the camera math predicts, clipping at the
// near plane and the viewport, batch colours, alpha, buffer bounds and mesh parts with bad indices.
#include <vector>

#include "RendererFixture.h"
#include "ScreenHull.h"
#include "geometry/SurfaceGenerators.h"

namespace {

constexpr Vector4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};
// The same two colours as the target stores them, for comparison with pixels read back.
const plat::Color kRedPixel = plat::Rgb(255, 0, 0), kGreenPixel = plat::Rgb(0, 255, 0);

using Draw = RendererFixture;

// Pixels well inside the hull must differ from the background, pixels well outside must keep it. The
// bands allow for the truncation of the corners to whole pixels and for the one-pixel outline.
void ExpectCoversHull(const ScreenHull& hull, plat::Color background,
                      const std::function<plat::Color(int, int)>& pixel) {
    // A hull that misses the screen would pass every check as "outside"; counting the inner pixels
    // rules that out.
    int inside = 0;
    for (int y = 0; y < RendererFixture::kHeight; ++y)
        for (int x = 0; x < RendererFixture::kWidth; ++x) {
            // The distance is positive inside the hull. Between -2.5 and 1.5 nothing is checked: a
            // pixel at d = 1 or d = -2 may have either colour.
            double d = hull.SignedDistance(x, y);
            if (d >= 1.5) {
                ++inside;
                EXPECT_NE(pixel(x, y), background) << "pixel (" << x << ", " << y << ") lies inside by " << d;
            } else if (d <= -2.5) {
                EXPECT_EQ(pixel(x, y), background) << "pixel (" << x << ", " << y << ") lies outside by " << -d;
            }
        }
    EXPECT_GT(inside, 20) << "the shape must cover a fair area for the test to mean something";
}

struct BoxCase {
    const char* name;
    int mode;
    // The up vector must not run along the line of sight. The top view looks down the z axis from
    // (0, 0, 6), so it takes y as up, while the 3D case can use z.
    Vector3 eye, up;
};

class FilledBox : public RendererFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FilledBox, CoversTheHullOfItsProjectedCorners) {
    const BoxCase& c = GetParam();
    ViewCamera camera = Camera(c.mode, c.eye, {0, 0, 0}, c.up);
    Shader* shader = renderer->Shaders().Add(L"default");
    shader->swfill = true;
    shader->fillColor = kRed;
    // The outline differs from the fill, but neither is the blue background, so both count as
    // covered in the hull check.
    shader->lineColor = kGreen;
    RefPtr<Surface> box(CreateBoxSurface(2, 1.5, 1, 1, 1, 1, true, nullptr));
    Matrix4 placement = Matrix4::Translation(0.3, -0.2, 0.5);
    BeginFrame(camera);
    renderer->AddToDrawList(box.Get(), placement, box->parts[0]);
    renderer->FlushDrawList();

    std::vector<Vector3> corners;
    // The corners come from the box's size, not from its vertices, which keeps the prediction
    // independent of the mesh. Half of 2, 1.5 and 1 gives 1, 0.75 and 0.5; the corner (1, 0.75,
    // 0.5) is moved to (1.3, 0.55, 1).
    for (double x : {-1.0, 1.0})
        for (double y : {-0.75, 0.75})
            for (double z : {-0.5, 0.5}) corners.push_back(Matrix4::TransformPoint(Vector3(x, y, z), placement));
    ScreenHull hull(corners, camera.GetWindowTransform());
    ExpectCoversHull(hull, kBlue, [&](int x, int y) { return Pixel(x, y); });
}

INSTANTIATE_TEST_SUITE_P(Cameras, FilledBox,
                         ::testing::Values(BoxCase{"ThreeD", ViewCamera::kMode3D, {-5, -4, 3}, {0, 0, 1}},
                                           BoxCase{"TopView", ViewCamera::kModeTopView, {0, 0, 6}, {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Draw, ATriangleBehindTheEyeDrawsNothing) {
    BeginFrame(Camera(ViewCamera::kMode3D, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    renderer->SetFillColor(kRed);
    // All three corners have a negative x while the eye at the origin looks along positive x.
    // Without clipping, the perspective division by a negative w would mirror the triangle onto
    // the screen.
    Vector3 behind[3] = {{-3, -1, -0.5}, {-3, 1, -0.5}, {-2, 0, 0.5}};
    renderer->DrawTriangle(behind, nullptr, nullptr, nullptr);
    // Nothing was queued, but primitives drawn directly wait in a batch, and the flush also draws
    // that batch. The pixels can be read only after it.
    renderer->FlushDrawList();
    EXPECT_EQ(CountColor(kBlue), kWidth * kHeight);
}

// The near plane lies 1 m ahead of an eye that looks along x; the triangle's apex lies half a metre ahead,
// so the drawn part is the quadrilateral of the triangle beyond x = 1, cut where its two sides cross it.
TEST_F(Draw, ATriangleCrossingTheNearPlaneFillsItsClippedPart) {
    ViewCamera camera = Camera(ViewCamera::kMode3D, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
    BeginFrame(camera);
    renderer->SetFillColor(kRed);
    Vector3 triangle[3] = {{3, -1, -0.5}, {3, 1, -0.5}, {0.5, 0, 0.5}};
    renderer->DrawTriangle(triangle, nullptr, nullptr, nullptr);
    renderer->FlushDrawList();
    // Along each side from a far corner to the apex, x falls from 3 to 0.5: x = 1 at t = 0.8.
    ScreenHull clipped({triangle[0], triangle[1], {1, 0.2, 0.3}, {1, -0.2, 0.3}}, camera.GetWindowTransform());
    // The hull's cut corners follow from t = 0.8: on the side from (3, 1, -0.5) to the apex, y is
    // 1 - 0.8 = 0.2 and z is -0.5 + 0.8 = 0.3. The other side mirrors this with y = -0.2.
    ExpectCoversHull(clipped, kBlue, [&](int x, int y) { return Pixel(x, y); });
}

TEST_F(Draw, ATriangleLargerThanAnInsetViewportFillsExactlyThatViewport) {
    // Paints the whole target red first. The second BeginFrame, with the inset camera, has to
    // leave the area outside its viewport alone, or the red expected there would be gone.
    BeginFrame(TopCamera(), kRed);
    ViewCamera inset = Camera(ViewCamera::kModeTopView, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0.001, 10, 8, 30, 20);
    BeginFrame(inset);
    renderer->SetFillColor(kGreen);
    // The triangle reaches far beyond the viewport on all sides, so its shape after clipping is
    // the viewport rectangle itself.
    Vector3 huge[3] = {{-1000, -1000, 0}, {1000, -1000, 0}, {0, 1000, 0}};
    renderer->DrawTriangle(huge, nullptr, nullptr, nullptr);
    renderer->FlushDrawList();
    // The viewport's edges belong to it when clipping: x from 10 to 40 and y from 8 to 28, inclusive.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Both edges count, so a width of 30 gives 31 columns and a height of 20 gives 21
            // rows.
            bool inViewport = x >= 10 && x <= 40 && y >= 8 && y <= 28;
            EXPECT_EQ(Pixel(x, y), inViewport ? kGreenPixel : kRedPixel) << "pixel (" << x << ", " << y << ")";
        }
}

TEST_F(Draw, DrawTriangleAndDrawQuadIgnoreTheirOptionalArrays) {
    ViewCamera camera = TopCamera();
    // The corners run row by row, not around the outline: top left, top right, bottom left, bottom
    // right.
    Vector3 quad[4] = {WorldAt(camera, 5, 5), WorldAt(camera, 20, 5), WorldAt(camera, 5, 30), WorldAt(camera, 20, 30)};
    Vector3 normals[4];
    Vector2 uvs[4];
    Vector4 colors[4];
    std::vector<plat::Color> pictures[2];
    for (int withArrays = 0; withArrays < 2; ++withArrays) {
        BeginFrame(camera);
        renderer->SetFillColor(kRed);
        renderer->DrawQuad(quad, withArrays ? normals : nullptr, withArrays ? uvs : nullptr, withArrays ? colors : nullptr);
        Vector3 triangle[3] = {WorldAt(camera, 40, 5), WorldAt(camera, 60, 5), WorldAt(camera, 50, 40)};
        renderer->DrawTriangle(triangle, withArrays ? normals : nullptr, withArrays ? uvs : nullptr,
                               withArrays ? colors : nullptr);
        renderer->FlushDrawList();
        // Pixels are stored row by row, so pixel (x, y) is found at y * kWidth + x.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pictures[withArrays].push_back(Pixel(x, y));
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // The quad covers the rectangle from (5, 5) to (20, 30) give or take the truncated corners.
    EXPECT_EQ(pictures[0][12 * kWidth + 12], kRedPixel);
}

TEST_F(Draw, AColourChangeBetweenTwoLinesKeepsEachLinesColour) {
    ViewCamera camera = TopCamera();
    BeginFrame(camera);
    renderer->SetLineColor(kRed);
    renderer->DrawLine(WorldAt(camera, 5, 10.5), WorldAt(camera, 50, 10.5));
    // The colour belongs to the batch, not to the single line. The renderer must draw the waiting
    // red line before it takes green, otherwise both lines would come out green.
    renderer->SetLineColor(kGreen);
    renderer->DrawLine(WorldAt(camera, 5, 20.5), WorldAt(camera, 50, 20.5));
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(20, 10), kRedPixel);
    EXPECT_EQ(Pixel(20, 20), kGreenPixel);
}

TEST_F(Draw, SettingTheSameColourKeepsTheBatch) {
    ViewCamera camera = TopCamera();
    BeginFrame(camera);
    renderer->SetLineColor(kRed);
    renderer->DrawLine(WorldAt(camera, 5, 10), WorldAt(camera, 50, 10));
    renderer->SetLineColor(kRed);
    // One line is two vertices, and they are still waiting because setting an equal colour does
    // not draw the batch.
    EXPECT_EQ(renderer->BufferedVertexCount(), 2);
    renderer->SetLineColor(kGreen);
    EXPECT_EQ(renderer->BufferedVertexCount(), 0) << "a new colour draws the batch first";
}

TEST_F(Draw, AlphaZeroDropsPrimitives) {
    ViewCamera camera = TopCamera();
    BeginFrame(camera);
    renderer->SetLineColor(Vector4(1, 0, 0, 0));
    renderer->SetFillColor(Vector4(1, 0, 0, 0));
    renderer->DrawLine(WorldAt(camera, 5, 10), WorldAt(camera, 50, 10));
    Vector3 triangle[3] = {WorldAt(camera, 5, 5), WorldAt(camera, 40, 5), WorldAt(camera, 5, 40)};
    renderer->DrawTriangle(triangle, nullptr, nullptr, nullptr);
    Vector3 quad[4] = {triangle[0], triangle[1], triangle[2], WorldAt(camera, 40, 40)};
    renderer->DrawQuad(quad, nullptr, nullptr, nullptr);
    RefPtr<Surface> box(CreateBoxSurface(1, 1, 1, 1, 1, 1, true, nullptr));
    // Besides lines, triangles and quads, a mesh drawn directly also follows the renderer's
    // current colours and is dropped with them.
    renderer->DrawMesh(box.Get(), 0);
    // An empty buffer shows that the primitives were dropped on the way in; the blue picture below
    // alone would not tell this from drawing them invisibly.
    EXPECT_EQ(renderer->BufferedVertexCount(), 0);
    renderer->FlushDrawList();
    EXPECT_EQ(CountColor(kBlue), kWidth * kHeight);
}

TEST_F(Draw, BatchColoursBlendWithTheBackgroundByTheirAlpha) {
    ViewCamera camera = TopCamera();
    BeginFrame(camera, Vector4(0, 0, 1, 1));
    renderer->SetLineColor(Vector4(1, 0, 0, 0.5));
    renderer->DrawLine(WorldAt(camera, 5, 10.5), WorldAt(camera, 50, 10.5));
    renderer->FlushDrawList();
    // Half of the line's red and half of the blue background remain: 0.5 * 255 = 127.5, cut to 127
    // in both channels.
    EXPECT_EQ(Pixel(20, 10), plat::Rgb(127, 0, 127));
}

TEST_F(Draw, BoxEdgesAndDiagonals) {
    ViewCamera camera = TopCamera();
    BeginFrame(camera);
    renderer->SetLineColor(kRed);
    BoundingBox box(Vector3(0, 0, 0), Vector3(4, 4, 1));
    renderer->DrawBox(box, false);
    renderer->FlushDrawList();
    // The result is homogeneous, so x and y must be divided by w before they are pixel
    // coordinates. The cast then truncates, as the renderer does with its corners.
    Vector4 centre = Matrix4::Transform(Vector3(0, 0, 0), camera.GetWindowTransform());
    int cx = int(centre.x / centre.w), cy = int(centre.y / centre.w);
    EXPECT_EQ(Pixel(cx, cy), kBlue) << "only the edges are drawn";
    // Draws into the same frame without a new BeginFrame. That works because the check above found
    // the centre pixel still blue.
    renderer->DrawBox(box, true);
    renderer->FlushDrawList();
    EXPECT_EQ(Pixel(cx, cy), kRedPixel) << "the diagonals cross at the centre";
}

// A box counts as outside only if a single plane has all its corners beyond it. A false result
// therefore does not prove that the box is visible, since its corners may lie beyond different
// planes.
TEST_F(Draw, IsBoxOutsideNeedsAllCornersBeyondOnePlane) {
    renderer->SetCamera(Camera(ViewCamera::kMode3D, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(renderer->IsBoxOutside(BoundingBox({5, 0, 0}, {1, 1, 1})));
    // This box has corners ahead of the eye and behind it, so neither the near plane nor any other
    // has them all on its far side.
    EXPECT_FALSE(renderer->IsBoxOutside(BoundingBox({0, 0, 0}, {4, 4, 4}))) << "around the eye";
    EXPECT_TRUE(renderer->IsBoxOutside(BoundingBox({-5, 0, 0}, {1, 1, 1}))) << "behind the eye";
    EXPECT_TRUE(renderer->IsBoxOutside(BoundingBox({5, 50, 0}, {1, 1, 1}))) << "far to the left";
    EXPECT_TRUE(renderer->IsBoxOutside(BoundingBox({5000, 0, 0}, {1, 1, 1}))) << "beyond the far plane";
}

// A mesh of `vertexCount` vertices on a small ground triangle and `faceCount` faces over its first three,
// wound counter-clockwise seen from above.
RefPtr<Surface> ManyFaces(const ViewCamera& camera, int vertexCount, int faceCount) {
    RefPtr<Surface> mesh(new Surface());
    Vector3 corners[3] = {WorldAt(camera, 5, 5), WorldAt(camera, 5, 30), WorldAt(camera, 30, 5)};
    mesh->vertices.SetSize(vertexCount);
    // The vertices repeat the three corners in turn, so any count from 3 up gives the same shape.
    for (int i = 0; i < vertexCount; ++i) mesh->vertices[i] = SurfaceVertex(corners[i % 3]);
    mesh->faces.SetSize(faceCount);
    // Every face is the same triangle, so the picture does not depend on how many of them fit. All
    // three edges are marked for drawing, which makes three lines per face: 30000 faces ask for
    // 90000 lines.
    for (int i = 0; i < faceCount; ++i) mesh->faces[i] = SurfaceFace(0, 1, 2, kFaceFeatureAB | kFaceFeatureBC | kFaceFeatureCA, 0);
    return mesh;
}

struct BufferCase {
    const char* name;
    int vertexCount, faceCount;
    bool drawn;
};

class MeshBeyondTheBuffers : public RendererFixture, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(MeshBeyondTheBuffers, IsCutAtTheBuffersWithoutOverrunningThem) {
    const BufferCase& c = GetParam();
    ViewCamera camera = TopCamera();
    BeginFrame(camera);
    Shader* shader = renderer->Shaders().Add(L"big");
    shader->swfill = true;
    shader->fillColor = kRed;
    shader->lineColor = kRed;
    RefPtr<Surface> mesh = ManyFaces(camera, c.vertexCount, c.faceCount);
    renderer->AddToDrawList(mesh.Get(), Matrix4(), SurfacePart(0, 0, c.vertexCount, c.faceCount, L"big", 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}));
    renderer->FlushDrawList();
    // Comparing two booleans checks both outcomes: where drawn is false, the pixel must not be
    // red. (10, 10) lies well inside the triangle (5, 5), (5, 30), (30, 5).
    EXPECT_EQ(Pixel(10, 10) == kRedPixel, c.drawn);
    renderer->SetLineColor(kGreen);
    renderer->SetFillColor(kGreen);
    // Sends the same mesh through the direct path, which uses the renderer's own colours instead
    // of the shader's. No pixel is checked here; the calls only have to return.
    renderer->DrawMesh(mesh.Get(), 0);
    renderer->FlushDrawList();
}

// Too many faces or edges are cut at the room there is, and the part still shows. A part with even
// one vertex more than the buffer holds is not drawn at all.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MeshBeyondTheBuffers,
    ::testing::Values(BufferCase{"MoreFacesThanTriangleRoom", 3, 60000, true},
                      BufferCase{"MoreEdgesThanLineRoom", 3, 30000, true},
                      BufferCase{"MoreVerticesThanTheBuffer", SoftwareRenderer::kBufferSize + 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture of a mesh part, drawn after a line that leaves two vertices in the buffers, so that a face
// index outside the part would reach a stored vertex that is not the part's.
std::vector<plat::Color> PictureOfPart(RendererFixture& f, SoftwareRenderer& r, const std::vector<SurfaceFace>& faces) {
    ViewCamera camera = TopCamera();
    r.SetCamera(camera);
    r.BeginFrame(f.window.Handle(), RendererFixture::kBackground);
    RefPtr<Surface> mesh(new Surface());
    for (Vector3 p : {WorldAt(camera, 60, 40), WorldAt(camera, 10, 10), WorldAt(camera, 30, 10), WorldAt(camera, 10, 30),
                      WorldAt(camera, 55, 5)})
        mesh->vertices.Append(SurfaceVertex(p));
    // The faces index the mesh's vertices: 0 at (60, 40) and 4 at (55, 5) surround the part's own
    // three, 1 to 3.
    for (const SurfaceFace& face : faces) mesh->faces.Append(face);
    r.SetLineColor(kGreen);
    r.DrawLine(WorldAt(camera, 2, 45), WorldAt(camera, 60, 40));
    DrawListEntry entry;
    // The part starts at vertex 1 and has three vertices, so the valid indices are 1, 2 and 3,
    // while 0 and 4 exist in the mesh but not in the part.
    entry.part = SurfacePart(1, 0, 3, int(faces.size()), L"part", 1, 0, {1, 1, 1, 1}, {1, 1, 1, 1});
    entry.mesh = mesh.Get();
    // The faces are emitted directly, past the queue and its sorting, so the line drawn above is
    // still in the buffers when the part's vertices are added. The batches must then be flushed by
    // hand before pixels are read.
    r.EmitMeshFaces(entry, 0);
    r.FlushBatches();
    std::vector<plat::Color> picture;
    for (int y = 0; y < RendererFixture::kHeight; ++y)
        for (int x = 0; x < RendererFixture::kWidth; ++x) picture.push_back(r.Target()->GetPixel(x, y));
    return picture;
}

TEST_F(Draw, FacesNamingVerticesOutsideThePartAreSkipped) {
    constexpr uint32_t kEdges = kFaceFeatureAB | kFaceFeatureBC | kFaceFeatureCA;
    SurfaceFace valid(1, 2, 3, kEdges, 0);
    std::vector<plat::Color> expected = PictureOfPart(*this, *renderer, {valid});
    // This index is pixel (20, 10), halfway along the edge from vertex 1 at (10, 10) to vertex 2
    // at (30, 10). It makes sure that the reference picture is not empty.
    EXPECT_EQ(expected[10 * kWidth + 20], kGreenPixel) << "the valid face's edge is drawn";
    // The three bad faces each have one wrong index: 0 is just below the part's range, 4 just
    // above it, and -5 is negative.
    for (SurfaceFace bad : {SurfaceFace(0, 1, 2, kEdges, 0), SurfaceFace(1, 2, 4, kEdges, 0), SurfaceFace(1, -5, 3, kEdges, 0)}) {
        // The bad face is drawn together with the valid one, so an equal picture means that it
        // added nothing and did not take the valid face with it.
        std::vector<plat::Color> picture = PictureOfPart(*this, *renderer, {valid, bad});
        EXPECT_EQ(picture, expected) << "face (" << bad.a << ", " << bad.b << ", " << bad.c << ")";
    }
}

}  // namespace
