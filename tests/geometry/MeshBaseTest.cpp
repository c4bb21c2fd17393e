// MeshBase: loading by extension, the unit-box fallback, sizes, part values and drawing through RefAPI.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "geometry/MeshBase.h"
#include "geometry/ModelReaders.h"
#include "geometry/SurfaceGenerators.h"
#include "support/RecordingRenderer.h"

namespace {

// Covers rounding in positions and sizes that should come out exact; the radius and the 1e6 scale
// get looser limits of their own.
constexpr double kTol = 1e-12;

// The box is centred on the origin, so MakeBox(2, 4, 6) reaches from (-1, -2, -3) to (1, 2, 3).
// Where a test passes MakeBox(...).Get() straight to SetSurface, the temporary RefPtr is gone
// after that statement, so the mesh has to hold its own reference.
RefPtr<Surface> MakeBox(double sx, double sy, double sz) {
    RefPtr<Surface> box(CreateBoxSurface(sx, sy, sz, 1, 1, 1, false, nullptr));
    box->Update(15, nullptr);
    return box;
}

// A body-like owner that moves: its transform is the model matrix, then a translation by the time.
class MovingMesh : public MeshBase {
public:
    // The model matrix stands on the left and so applies first; the motion is then added in world
    // axes. At time 3 every point is shifted by 3 along x, which lets a test tell the moved
    // position from the placed one.
    Matrix4 GetTransform(double time) const override {
        return modelMatrix * Matrix4::Translation(time, 0, 0);
    }
};

// The process id keeps test programs running in parallel out of each other's folder. Calls within
// one process share the same folder, and creating it again is harmless.
std::filesystem::path TempFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("meshbase_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// In all three cases SetSurface returns false and leaves the surface null, yet it builds a tree.
// Radius and size are therefore measured from the tree: half the diagonal of a unit cube is 0.5 *
// sqrt(3), about 0.866. Drawing needs the surface, so nothing is queued or drawn.
TEST(MeshBaseFallback, AMissingOrUnknownModelGivesTheUnitBox) {
    const wchar_t* names[] = {L"no-such-file.zrm", L"model.obj", nullptr};
    for (const wchar_t* name : names) {
        MeshBase mesh;
        EXPECT_FALSE(mesh.SetSurface(name, 0.5, 10, nullptr));
        EXPECT_EQ(mesh.surface.Get(), nullptr);
        ASSERT_NE(mesh.GetTree(), nullptr);
        EXPECT_NEAR(mesh.GetRadius(), 0.5 * std::sqrt(3.0), 1e-7);
        EXPECT_EQ(mesh.GetSize(), Vector3(1, 1, 1));
        RecordingRenderer renderer;
        mesh.Draw(&renderer, 0, 0);
        EXPECT_EQ(renderer.QueuedCount(), 0);
        EXPECT_EQ(renderer.CountCalls("DrawMesh"), 0);
    }
}

// Without a SetSurface call there is no root box, so the measures are zero or empty. SetSize then
// has nothing to divide by and must leave the matrix as it was.
TEST(MeshBaseFallback, AFreshMeshHasNoTreeAndMeasuresNothing) {
    MeshBase mesh;
    EXPECT_EQ(mesh.GetRadius(), 0);
    EXPECT_EQ(mesh.GetSize(), Vector3());
    EXPECT_TRUE(mesh.GetBoundingBox().IsEmpty());
    mesh.SetSize({2, 2, 2});
    EXPECT_EQ(mesh.modelMatrix, Matrix4::Identity());
}

// Writes a real file and reads it back. The three sides differ, so a swapped axis would show up in
// the root box.
TEST(MeshBaseLoading, TheExtensionIsFoundWhateverItsCase) {
    auto dir = TempFolder();
    RefPtr<Surface> box = MakeBox(2, 4, 6);
    std::wstring path = (dir / "CAR.ZRM").wstring();
    ASSERT_TRUE(WriteZRM(path.c_str(), box));
    Matrix4 placement = Matrix4::Translation(1, 2, 3);
    MeshBase mesh;
    ASSERT_TRUE(mesh.SetSurface(path.c_str(), 0.5, 10, &placement));
    ASSERT_NE(mesh.surface.Get(), nullptr);
    EXPECT_EQ(mesh.surface->faces.Count(), box->faces.Count());
    EXPECT_EQ(mesh.modelMatrix, placement);
    BoundingBox root = mesh.GetBoundingBox();
    EXPECT_NEAR(root.size.x, 2, kTol);
    EXPECT_NEAR(root.size.y, 4, kTol);
    EXPECT_NEAR(root.size.z, 6, kTol);
    std::filesystem::remove_all(dir);
}

// The fallback box has side 1 and the matrix scales by 2, so GetSize gives 2: it includes the
// scale of the model matrix.
TEST(MeshBaseLoading, AFailedLoadStillTakesTheMatrix) {
    Matrix4 placement = Matrix4::Scale(2, 2, 2);
    MeshBase mesh;
    mesh.SetSurface(L"missing.3ds", 0.5, 10, &placement);
    EXPECT_EQ(mesh.modelMatrix, placement);
    EXPECT_NEAR(mesh.GetSize().x, 2, kTol);
}

// Each scale is the wanted size over the root box size: 2 / 1 = 2 along x and 4 / 2 = 2 along y.
// The box has no height, so 1e-6 stands in for the zero divisor and z scales by 1e6. The zeros at
// m[12] and m[1] show that the old translation and rotation are replaced, not multiplied in.
TEST(MeshBaseSize, SetSizeScalesTheRootBoxAndDropsThePlacement) {
    MeshBase mesh;
    Matrix4 placement = Matrix4::RotationZ(0.3) * Matrix4::Translation(5, 0, 0);
    mesh.SetSurface(MakeBox(1, 2, 0).Get(), 0.5, 10, &placement);
    mesh.SetSize({2, 4, 1});
    EXPECT_NEAR(mesh.modelMatrix.m[0], 2, kTol);
    EXPECT_NEAR(mesh.modelMatrix.m[5], 2, kTol);
    EXPECT_NEAR(mesh.modelMatrix.m[10], 1 / 1e-6, 1e-3) << "a flat axis scales by size / 1e-6";
    EXPECT_EQ(mesh.modelMatrix.m[12], 0);
    EXPECT_EQ(mesh.modelMatrix.m[1], 0);
}

TEST(MeshBasePartValues, NamedPartsTakeTheValueAndFacesFindTheirPart) {
    RefPtr<Surface> box = MakeBox(1, 1, 1);
    int faces = box->faces.Count();
    box->parts.SetSize(0);
    box->parts.Append(
        SurfacePart(0, 0, 0, faces / 2, L"front", 1, 0, Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1)));
    // The second part takes the remainder, so the two ranges cover all faces even for an odd
    // count. With 12 faces, front has 0 to 5 and rear 6 to 11. Both vertex counts are 0, as the
    // lookup goes by face range.
    box->parts.Append(SurfacePart(0, faces / 2, 0, faces - faces / 2, L"rear", 1, 0, Vector4(1, 1, 1, 1),
                                  Vector4(1, 1, 1, 1)));
    MeshBase mesh;
    mesh.SetSurface(box.Get(), 0.5, 10, nullptr);
    mesh.SetPartValue(L"rear", 0.7);
    mesh.SetPartValue(L"Front", 0.2);
    EXPECT_EQ(mesh.GetPartValue(0), kSurfaceUnset) << "names are compared with case";
    EXPECT_EQ(mesh.GetPartValue(faces - 1), 0.7);
    // The face count is one past the last valid index; an index outside every part gives the unset
    // value, not an error.
    EXPECT_EQ(mesh.GetPartValue(faces), kSurfaceUnset);
    EXPECT_EQ(mesh.GetPartValue(-1), kSurfaceUnset);
}

// Half sizes are 1, 2 and 3, and time 3 moves the box by 3 along x, so a is (2, -2, -2.8). The
// step from a to b runs along x and from b to c along y; the bottom at -3 is raised by 0.2.
TEST(MeshBaseCorners, BottomCornersAreLiftedAlongTheUpAxis) {
    MovingMesh mesh;
    mesh.SetSurface(MakeBox(2, 4, 6).Get(), 0.5, 10, nullptr);
    Vector3 a, b, c;
    mesh.GetBottomCorners(&a, &b, &c, 3.0);
    EXPECT_NEAR(Vector3::Distance(a, Vector3(3 - 1, -2, -3 + 0.2)), 0, kTol);
    EXPECT_NEAR(Vector3::Distance(b, Vector3(3 + 1, -2, -3 + 0.2)), 0, kTol);
    EXPECT_NEAR(Vector3::Distance(c, Vector3(3 + 1, 2, -3 + 0.2)), 0, kTol);
}

struct PartColourCase {
    const wchar_t* name;
    bool view3D;
    Vector4 expectedLines, expectedFill;
};

TEST(MeshBaseDrawing, PartColoursFollowTheViewAndTheCabinRule) {
    const Vector4 red(1, 0, 0, 1);
    // A quarter of the mesh colour plus 0.75 on each channel: red 1 stays 1, while green and blue
    // 0 become 0.75.
    const Vector4 tinted(0.25 + 0.75, 0.75, 0.75, 1);
    // In the 3D view a name starting with lower-case "cab" gets the tint; other names get black
    // lines and white fill. Outside the 3D view the cab part takes the plain mesh colour.
    const PartColourCase cases[] = {
        {L"cab", true, tinted, tinted},
        {L"cabin", true, tinted, tinted},
        {L"cab#nc", true, tinted, tinted},
        {L"Cab", true, Vector4(0, 0, 0, 1), Vector4(1, 1, 1, 1)},
        {L"body", true, Vector4(0, 0, 0, 1), Vector4(1, 1, 1, 1)},
        {L"cab", false, red, red},
    };
    for (const PartColourCase& c : cases) {
        // Draw writes the chosen colours into the parts of the surface it shares with the test, so
        // each case needs a fresh box. The grey start values match no expected colour, which
        // proves that they were overwritten.
        RefPtr<Surface> box = MakeBox(1, 1, 1);
        box->parts.SetSize(0);
        box->parts.Append(SurfacePart(0, 0, box->vertices.Count(), box->faces.Count(), c.name, 1, 0,
                                      Vector4(0.5, 0.5, 0.5, 1), Vector4(0.5, 0.5, 0.5, 1)));
        MeshBase mesh;
        mesh.SetSurface(box.Get(), 0.5, 10, nullptr);
        mesh.SetColor(red);
        RecordingRenderer renderer;
        renderer.SetView3D(c.view3D);
        mesh.Draw(&renderer, 0, 0);
        EXPECT_EQ(renderer.QueuedCount(), 1);
        EXPECT_EQ(box->parts[0].colorA, c.expectedLines) << "part " << std::wstring(c.name).size();
        EXPECT_EQ(box->parts[0].colorB, c.expectedFill);
    }
}

// With no parts the mesh goes out through DrawMesh during the call instead of being queued. The
// mesh colour goes to the lines and the fill is white.
TEST(MeshBaseDrawing, ASurfaceWithoutPartsIsDrawnAtOnceWithItsKey) {
    RefPtr<Surface> box = MakeBox(1, 1, 1);
    box->parts.SetSize(0);
    MeshBase mesh;
    mesh.SetSurface(box.Get(), 0.5, 10, nullptr);
    mesh.SetColor({0, 1, 0, 1});
    RecordingRenderer renderer;
    mesh.Draw(&renderer, 0, 0);
    EXPECT_EQ(renderer.CountCalls("DrawMesh"), 1);
    EXPECT_EQ(renderer.lineColor, Vector4(0, 1, 0, 1));
    EXPECT_EQ(renderer.fillColor, Vector4(1, 1, 1, 1));
}

TEST(MeshBaseDrawing, ATopViewImageWithoutATreeSetsColoursButDrawsNothing) {
    MeshBase mesh;
    mesh.SetShape2D(L"car.png");
    mesh.SetColor({1, 0, 0, 1});
    RecordingRenderer renderer;
    renderer.SetView3D(false);
    mesh.Draw(&renderer, 0, 0);
    EXPECT_EQ(renderer.CountCalls("DrawImage"), 0);
    EXPECT_EQ(renderer.CountCalls("SetModelMatrix"), 1);
    EXPECT_EQ(renderer.fillColor, Vector4(1, 0.75, 0.75, 1));

    // The recorder keeps its counts, so the single DrawImage below belongs to this second draw,
    // made once a tree exists.
    mesh.SetSurface(MakeBox(1, 1, 1).Get(), 0.5, 10, nullptr);
    mesh.Draw(&renderer, 0, 0);
    EXPECT_EQ(renderer.CountCalls("DrawImage"), 1);
    EXPECT_EQ(renderer.QueuedCount(), 0) << "the mesh itself is not drawn under an image";
}

TEST(MeshBaseDrawing, MarkerOutlinesTheFootprintAndTheVerticalAxis) {
    MovingMesh mesh;
    // Raises the box by half its height, so its bottom lies at z = 0 and its top at z = 1.
    Matrix4 lift = Matrix4::Translation(0, 0, 0.5);
    mesh.SetSurface(MakeBox(2, 1, 1).Get(), 0.5, 10, &lift);
    RecordingRenderer renderer;
    mesh.DrawMarker(&renderer, -0.1);
    EXPECT_TRUE(renderer.lines.empty()) << "no marker before the impact";
    mesh.DrawMarker(&renderer, 0.25);
    // Four lines for the footprint and, last, the vertical one through the centre. At time 0.25
    // the centre is at x = 0.25, so the outline starts at x = -0.75.
    ASSERT_EQ(renderer.lines.size(), 5u);
    EXPECT_NEAR(Vector3::Distance(renderer.lines[0].a, Vector3(0.25 - 1, -0.5, 0)), 0, kTol);
    EXPECT_NEAR(Vector3::Distance(renderer.lines[4].a, Vector3(0.25, 0, 0)), 0, kTol);
    EXPECT_NEAR(Vector3::Distance(renderer.lines[4].b, Vector3(0.25, 0, 1)), 0, kTol);
}

TEST(MeshBaseDrawing, TheOrientedBoxHasDiagonalsOnlyAtTimeZero) {
    MeshBase mesh;
    mesh.SetSurface(MakeBox(1, 1, 1).Get(), 0.5, 10, nullptr);
    RecordingRenderer renderer;
    mesh.DrawOrientedBox(&renderer, 0);
    mesh.DrawOrientedBox(&renderer, 0.5);
    ASSERT_EQ(renderer.boxes.size(), 2u);
    EXPECT_TRUE(renderer.boxes[0].diagonals);
    EXPECT_FALSE(renderer.boxes[1].diagonals);
}

// The mesh has both surface and tree, so each call gets past any check for an empty mesh and
// depends on its test of the renderer. Returning without a crash is the whole check.
TEST(MeshBaseDrawing, NothingIsDrawnForANullRenderer) {
    MeshBase mesh;
    mesh.SetSurface(MakeBox(1, 1, 1).Get(), 0.5, 10, nullptr);
    mesh.Draw(nullptr, 0, 0);
    mesh.DrawSimple(nullptr, 0, 0);
    mesh.DrawMarker(nullptr, 0);
    mesh.DrawBoundingBox(nullptr, 0);
    SUCCEED();
}

}  // namespace
