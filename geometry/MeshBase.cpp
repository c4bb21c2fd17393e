// MeshBase: loading, measuring and drawing the mesh of a scene object.
#include "geometry/MeshBase.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "geometry/ExportGuard.h"
#include "geometry/Log.h"
#include "geometry/ModelReaders.h"
#include "geometry/OnceLoggedFailure.h"
#include "geometry/OrientedBox.h"
#include "include/refapi.h"

namespace {

// Holds a surface, the box tree over it and the model matrix, and answers size queries and draw
// requests from them. The SetSurface overloads fill surface and tree, with a unit box as the tree
// when there is no surface. Draw methods ask GetTransform for the matrix at the given time, let
// the renderer cull the root box and then issue their calls. Their bodies run through a
// function-static OnceLoggedFailure, so all objects share one per method.
Vector4 Tinted(const Vector4& c) {
    // Each component moves three quarters of the way to 1: 0.4 becomes 0.1 + 0.75 = 0.85, and 1
    // stays 1.
    return c * 0.25 + Vector4(0.75, 0.75, 0.75, 0.75);
}

std::wstring LowerCased(const wchar_t* text) {
    std::wstring s(text);
    if (s.size() > MeshBase::kMaxPath) s.resize(MeshBase::kMaxPath);
    for (wchar_t& c : s) c = wchar_t(std::towlower(c));
    return s;
}

// The root box corners the drawing and placement code name: x0/x1, y0/y1 and the bottom z0.
struct BoxExtent {
    // The box stores its centre and full size, hence the halves: centre 2 and size 6 give the
    // limits -1 and 5.
    double x0, x1, y0, y1, z0, z1;
    explicit BoxExtent(const BoundingBox& b)
        : x0(b.centre.x - b.size.x / 2),
          x1(b.centre.x + b.size.x / 2),
          y0(b.centre.y - b.size.y / 2),
          y1(b.centre.y + b.size.y / 2),
          z0(b.centre.z - b.size.z / 2),
          z1(b.centre.z + b.size.z / 2) {}
};

}  // namespace

MeshBase::~MeshBase() {
    tree.Release();
    surface.Release();
}

// Gives an object without a surface a root box from -0.5 to 0.5 on each axis, so that size, corner
// and culling code still has something to work on.
void MeshBase::SetUnitBoxTree() {
    RefPtr<BoxTreeNode> node(new BoxTreeNode());
    node->box = BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1));
    tree = node;
}

// Reads treeTolerance and leafSize, so both must be set before the call. A null result is turned
// into an exception, which brings it to the same handler in SetSurface as other failures.
void MeshBase::BuildTree() {
    RefPtr<BoxTree> built = BuildBoxTree(surface.Get(), treeTolerance, leafSize);
    if (!built) throw std::bad_alloc();
    tree = RefPtr<BoxTreeNode>(built.Get());
}

// Every reader whose extension occurs in the lower-cased name reads the file; the last one called decides.
// The readers get the name as given: only the extension test ignores case.
bool MeshBase::LoadModel(const std::wstring& fileName) {
    std::wstring lowerName = LowerCased(fileName.c_str());
    const wchar_t* name = fileName.c_str();
    bool called = false, loaded = false;
    auto attempt = [&](const wchar_t* extension, auto reader) {
        if (lowerName.find(extension) == std::wstring::npos) return;
        called = true;
        loaded = reader(name, surface);
    };
    // The order of these calls matters for a name with several extensions: "car.3ds.ase" goes to
    // ReadASE first and then to Read3DS, whose result stands.
    attempt(L".tqn", [](const wchar_t* n, RefPtr<Surface>& s) { return ReadTQN(n, s); });
    attempt(L".ase", [](const wchar_t* n, RefPtr<Surface>& s) { return ReadASE(n, s); });
    attempt(L".zrm", [](const wchar_t* n, RefPtr<Surface>& s) { return ReadZRM(n, s); });
    attempt(L".3ds", [](const wchar_t* n, RefPtr<Surface>& s) { return Read3DS(n, s); });
    // The surface is tested as well, so a reader that reports success but leaves it null does not
    // count as a load.
    return called && loaded && surface;
}

bool MeshBase::SetSurface(const wchar_t* fileName, double tolerance, int32_t leaf, const Matrix4* matrix) {
    bool loaded = false;
    try {
        // Stored before anything is loaded because BuildTree takes them from the members.
        treeTolerance = tolerance;
        leafSize = leaf;
        loaded = fileName && LoadModel(std::wstring(fileName).substr(0, kMaxPath));
        if (loaded) {
            // A freshly read surface is updated before the tree is built over it. The overload
            // that takes a Surface has no such step, since its caller hands in a finished one.
            surface->Update(15, nullptr);
            BuildTree();
        } else {
            surface.Release();
            SetUnitBoxTree();
        }
    } catch (...) {
        // The exception ends here: the caller gets false, and the matrix below is still taken
        // over.
        Log(L"... MeshBase::SetSurface failed");
        loaded = false;
    }
    if (matrix) modelMatrix = *matrix;
    return loaded;
}

bool MeshBase::SetSurface(Surface* given, double tolerance, int32_t leaf, const Matrix4* matrix) {
    bool held = false;
    try {
        treeTolerance = tolerance;
        leafSize = leaf;
        // Passing the surface already held skips the assignment and just rebuilds the tree with
        // the new tolerance and leaf size. A null pointer drops the held surface, which leads to
        // the unit box and a false result.
        if (given != surface.Get()) surface = given;
        if (surface) {
            BuildTree();
            held = true;
        } else {
            SetUnitBoxTree();
        }
    } catch (...) {
        Log(L"... MeshBase::SetSurface failed");
    }
    if (matrix) modelMatrix = *matrix;
    return held;
}

void MeshBase::SetShape2D(const wchar_t* imageFile) {
    shapeImage = imageFile ? std::wstring(imageFile).substr(0, kMaxPath) : std::wstring();
}

void MeshBase::SetColor(const Vector4& rgba) {
    colour = rgba;
}

Vector4 MeshBase::GetColor() const {
    return colour;
}

double MeshBase::GetRadius() const {
    if (!tree) return 0;
    // Goes through the virtual GetSize, so an override changes the radius too. A size of (2, 3, 6)
    // has the diagonal 7 and gives 3.5.
    return Vector3::Length(GetSize()) / 2;
}

Vector3 MeshBase::GetSize() const {
    if (!tree) return {};
    BoundingBox scaled;
    // Uses modelMatrix and not GetTransform, so the size does not depend on a time or on the
    // owner's motion.
    scaled.Transformed(tree->box, modelMatrix);
    return scaled.size;
}

void MeshBase::SetSize(const Vector3& size) {
    if (!tree) return;
    const Vector3& extent = tree->box.size;
    // The factors come from the unscaled root box, so repeated calls do not build on each other:
    // extent 4 and wanted size 2 give 0.5 each time. The lower bound of 1e-6 prevents a division
    // by zero for a flat mesh.
    modelMatrix = Matrix4::Scale(size.x / std::max(extent.x, 1e-6), size.y / std::max(extent.y, 1e-6),
                                 size.z / std::max(extent.z, 1e-6));
}

void MeshBase::SetPartValue(const wchar_t* partName, double value) {
    if (!partName || !surface) return;
    for (SurfacePart& part : surface->parts)
        if (std::wcscmp(part.name, partName) == 0) part.value = value;
}

double MeshBase::GetPartValue(int32_t faceIndex) const {
    if (!surface) return kSurfaceUnset;
    // The first test makes the subtraction non-negative, and subtracting avoids the possible
    // overflow of firstFace + faceCount. A part with firstFace 10 and faceCount 5 covers faces 10
    // to 14.
    for (const SurfacePart& part : surface->parts)
        if (faceIndex >= part.firstFace && faceIndex - part.firstFace < part.faceCount) return part.value;
    return kSurfaceUnset;
}

void MeshBase::GetBottomCorners(Vector3* a, Vector3* b, Vector3* c, double time) const {
    Vector3 corners[3];
    if (tree) {
        Matrix4 m = GetTransform(time);
        BoxExtent e(tree->box);
        // Elements 8 to 10 are the matrix's z axis. It is normalised first so that a scale in the
        // matrix does not change the lift of 0.2.
        Vector3 up = Vector3::Normalized(Vector3(m.m[8], m.m[9], m.m[10])) * 0.2;
        corners[0] = Matrix4::TransformPoint({e.x0, e.y0, e.z0}, m) + up;
        corners[1] = Matrix4::TransformPoint({e.x1, e.y0, e.z0}, m) + up;
        corners[2] = Matrix4::TransformPoint({e.x1, e.y1, e.z0}, m) + up;
    }
    // Each output pointer may be null when the caller does not need that corner. Without a tree
    // the others receive default vectors.
    SetIfNotNull(a, corners[0]);
    SetIfNotNull(b, corners[1]);
    SetIfNotNull(c, corners[2]);
}

BoundingBox MeshBase::GetBoundingBox() const {
    return tree ? BoundingBox(tree->box) : BoundingBox();
}

Matrix4 MeshBase::GetTransform(double) const {
    return modelMatrix;
}

bool MeshBase::IsOutside(RefAPI* renderer, const Matrix4& m) const {
    // Without a tree there is no box to test, so the mesh counts as visible. The renderer must not
    // be null here; the callers check it first.
    return tree && renderer->IsBoxOutside(OrientedBox(tree->box, m));
}

void MeshBase::Draw(RefAPI* renderer, double time, int key) {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... MeshBase::Draw failed");
    failure.Run([&] {
        Matrix4 m = GetTransform(time);
        if (IsOutside(renderer, m)) return;
        if (!renderer->IsView3D() && !shapeImage.empty())
            DrawTopViewImage(renderer, m);
        else
            DrawParts(renderer, m, key);
    });
}

void MeshBase::DrawTopViewImage(RefAPI* renderer, const Matrix4& m) {
    renderer->SetLineColor(colour);
    renderer->SetFillColor(Tinted(colour));
    renderer->SetModelMatrix(m);
    if (!tree) return;
    BoxExtent e(tree->box);
    // The corners run in two rows, y1 before y0, each from x0 to x1, and not around the rim as in
    // DrawMarker. Keep this order in step with what DrawImage expects.
    Vector3 corners[4] = {{e.x0, e.y1, e.z0}, {e.x1, e.y1, e.z0}, {e.x0, e.y0, e.z0}, {e.x1, e.y0, e.z0}};
    for (Vector3& corner : corners) corner = Matrix4::TransformPoint(corner, m);
    // The image is flat, so one normal serves all four corners; normalising removes any scale in
    // m.
    Vector3 up = Vector3::Normalized(Matrix4::TransformDirection(Vector3::UnitZ(), m));
    Vector3 normals[4] = {up, up, up, up};
    renderer->DrawImage(corners, shapeImage.c_str(), normals);
}

void MeshBase::DrawParts(RefAPI* renderer, const Matrix4& m, int key) {
    if (!surface) return;
    // A surface without parts is drawn whole and at once, and only this path passes the key on.
    // Parts go to the draw list instead.
    if (surface->parts.Count() == 0) {
        renderer->SetLineColor(colour);
        renderer->SetFillColor(Vector4(1, 1, 1, 1));
        renderer->SetModelMatrix(m);
        renderer->DrawMesh(surface.Get(), key);
        return;
    }
    bool view3D = renderer->IsView3D();
    // The colours are written into the surface's own parts, and other objects may hold the same
    // surface. They are therefore set again on every draw, whatever the last view or colour was.
    for (SurfacePart& part : surface->parts) {
        if (!view3D) {
            part.colorA = part.colorB = colour;
        } else if (std::wcsncmp(part.name, L"cab", 3) == 0) {
            // The prefix test is case-sensitive: "cab" and "cabin" take the tinted object colour,
            // "Cab" does not.
            part.colorA = part.colorB = Tinted(colour);
        } else {
            part.colorA = Vector4(0, 0, 0, 1);
            part.colorB = Vector4(1, 1, 1, 1);
        }
        renderer->AddToDrawList(surface.Get(), m, part);
    }
}

void MeshBase::DrawSimple(RefAPI* renderer, double time, int) {
    if (!renderer || !surface) return;
    static OnceLoggedFailure failure(L"... MeshBase::DrawSimple failed");
    failure.Run([&] {
        Matrix4 m = GetTransform(time);
        if (IsOutside(renderer, m)) return;
        // A temporary part spanning all vertices and faces draws the mesh in white without
        // touching the surface's own parts or their colours.
        SurfacePart whole(0, 0, surface->vertices.Count(), surface->faces.Count(), L"default", 1, 1,
                          Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1));
        renderer->AddToDrawList(surface.Get(), m, whole);
    });
}

void MeshBase::DrawMarker(RefAPI* renderer, double time) {
    if (!renderer || time < 0 || !tree) return;
    static OnceLoggedFailure failure(L"... MeshBase::DrawMarker failed");
    failure.Run([&] {
        Matrix4 m = GetTransform(time);
        if (IsOutside(renderer, m)) return;
        // Matrices apply from left to right, so this undoes the model matrix and leaves the
        // owner's motion. With the GetTransform of this class, m equals modelMatrix and the
        // product is the identity.
        Matrix4 ownFrame = Matrix4::Inverse(modelMatrix) * m;
        BoxExtent e(tree->box);
        Vector3 p[4] = {
            Matrix4::TransformPoint({e.x0, e.y0, e.z0}, m), Matrix4::TransformPoint({e.x1, e.y0, e.z0}, m),
            Matrix4::TransformPoint({e.x1, e.y1, e.z0}, m), Matrix4::TransformPoint({e.x0, e.y1, e.z0}, m)};
        // The modulo closes the outline: for i = 3 the line runs from corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i) renderer->DrawLine(p[i], p[(i + 1) % 4]);
        // The heights are measured after the model matrix, that is in the owner's frame. The line
        // between them passes through the owner's origin and is then moved by ownFrame.
        double zLow = Matrix4::TransformPoint(tree->box.GetMinCorner(), modelMatrix).z;
        double zHigh = Matrix4::TransformPoint(tree->box.GetMaxCorner(), modelMatrix).z;
        renderer->DrawLine(Matrix4::TransformPoint({0, 0, zLow}, ownFrame),
                           Matrix4::TransformPoint({0, 0, zHigh}, ownFrame));
    });
}

// Draws nothing here; a derived class can override it.
void MeshBase::DrawCentreLine(RefAPI*, double) {}

void MeshBase::DrawTreeBoxes(RefAPI* renderer, double time) {
    DrawLeafBoxes(renderer, time, false);
}

void MeshBase::DrawBoundingBox(RefAPI* renderer, double time) {
    DrawLeafBoxes(renderer, time, true);
}

// The leaf boxes of the tree at the time, and with `withRootBox` the axis-aligned box around the whole
// mesh; nothing when the renderer culls that box.
void MeshBase::DrawLeafBoxes(RefAPI* renderer, double time, bool withRootBox) {
    if (!renderer || !tree) return;
    static OnceLoggedFailure failure(L"... MeshBase::DrawLeafBoxes failed");
    failure.Run([&] {
        Matrix4 m = GetTransform(time);
        BoundingBox moved;
        // This one box serves both for culling and as the root box drawn last.
        moved.Transformed(tree->box, m);
        if (renderer->IsBoxOutside(moved)) return;
        tree->DrawLeaves(renderer, m);
        if (withRootBox) renderer->DrawBox(moved, false);
    });
}

void MeshBase::DrawOrientedBox(RefAPI* renderer, double time) {
    if (!renderer || !tree) return;
    static OnceLoggedFailure failure(L"... MeshBase::DrawOrientedBox failed");
    failure.Run([&] {
        Matrix4 m = GetTransform(time);
        // This box turns with the mesh, unlike the axis-aligned one that DrawBoundingBox shows.
        OrientedBox box(tree->box, m);
        if (renderer->IsBoxOutside(box)) return;
        renderer->DrawBox(box, time == 0);
    });
}

void MeshBase::DrawExtras(RefAPI*, double) {}

void MeshBase::UpdateMeshTransform() {}
