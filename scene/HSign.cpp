// HSign: the sign's frame and box, its shared pole mesh, its plate, top-view image and picking.
#include "scene/HSign.h"

#include <cmath>

#include "geometry/BoxTests.h"
#include "geometry/Log.h"
#include "geometry/OrientedBox.h"
#include "geometry/SurfaceGenerators.h"
#include "geometry/SurfacePart.h"
#include "geometry/VectorMath.h"
#include "refapi.h"
#include "scene/HSignEntry.h"
#include "scene/GroundHeights.h"
#include "scene/MarkPicking.h"
#include "scene/MarkStrings.h"
#include "vehicles/SymbolMesh.h"
#include "views/Theme.h"

namespace {

// The pole: the shared unit cylinder scaled to this radius (m) and the pole height.
constexpr double kPoleRadius = 0.06;
// The plate stands this far in front of the pole (along the sign frame's -y), m.
constexpr double kPlateFront = 0.1;
constexpr Vector4 kWhite{1, 1, 1, 1};

RefPtr<SymbolMesh> g_poleMesh;
// Counts signs, not successful builds: it can be above zero while g_poleMesh is null.
int g_poleMeshUsers = 0;

// NaN fails the comparison too and becomes the minimum.
double AtLeastMinSize(double value) {
    return value > HSign::kMinSize ? value : HSign::kMinSize;
}

// The axis along which the box is longer, of the two that the ray's dominant axis leaves.
int LongerCrossAxis(int dominant, const Vector3& size) {
    // Equal sizes pick the later axis. For a box of size (1, 1, 3) and a ray mostly along y, x is
    // compared with z and the result is 2, the vertical axis.
    if (dominant == 2) return size.x > size.y ? 0 : 1;
    if (dominant == 1) return size.x > size.z ? 0 : 2;
    return size.y > size.z ? 1 : 2;
}

}  // namespace

HSignEntry::HSignEntry(SceneManagerBase& owner, int id_, const Vector2& position, const wchar_t* imageName)
    : SceneObject(owner, id_), sign(new HSign(owner.GetSimulation(), position, imageName)) {}

HSign::HSign(Simulation* simulation_, const Vector2& position_, const wchar_t* imageName_)
    : simulation(simulation_), position(position_) {
    CopyCut(imageName, imageName_);
    Update();
    // Must stay the last step, because it raises the shared user count. If an earlier step throws,
    // the destructor does not run and nothing would take the count down again.
    InitMesh();
}

HSign::~HSign() {
    // Pairs with the increment in InitMesh, which runs once for each constructed sign. With two
    // signs the first destructor leaves the count at 1 and the mesh alive; the second brings it to
    // 0 and drops the shared reference.
    if (--g_poleMeshUsers == 0) g_poleMesh.Release();
}

void HSign::InitMesh() {
    if (!g_poleMesh) {
        try {
            // The mesh is built in a local and stored only when complete. A throw on the way
            // leaves g_poleMesh null, and the next sign to be constructed tries again.
            RefPtr<SymbolMesh> mesh(new SymbolMesh);
            RefPtr<Surface> cylinder(CreateConeSurface(1, 1, 1, 16, 1, true, true, true, nullptr));
            mesh->SetSurface(cylinder.Get(), 0, 10, nullptr);
            g_poleMesh = mesh;
        } catch (...) {
            Log(L"... HSign::InitMesh failed");
        }
    }
    // Raised even after a failed build, so that the decrement in the destructor has its match.
    ++g_poleMeshUsers;
}

SymbolMesh* HSign::PoleMesh() {
    return g_poleMesh.Get();
}

int HSign::PoleMeshUsers() {
    return g_poleMeshUsers;
}

void HSign::Update() {
    groundPoint = OnPlane(position);
    LayPointsOnGround(simulation, &groundPoint, 1);
}

void HSign::SetHandlePosition(int handle, double x, double y) {
    if (handle != 0) return;
    position = Vector2(x, y);
    Update();
}

void HSign::SetShape(const wchar_t* name) {
    CopyCut(imageName, name);
}

// GetMatrix and GetBox read these fields at each call and groundPoint does not depend on them, so
// a new size needs no Update.
void HSign::SetSize(double w, double h, double pole) {
    width = AtLeastMinSize(w);
    height = AtLeastMinSize(h);
    poleHeight = AtLeastMinSize(pole);
}

Matrix4 HSign::GetMatrix() const {
    // The turn comes first and the move second; the other way round the sign would swing about the
    // world origin. With the ground at 2 m and a 3 m pole the frame's origin lies at 3.5 m, so the
    // box, 1.5 m to each side of it, spans 2 m to 5 m.
    return Matrix4::RotationZ(angle) *
           Matrix4::Translation(groundPoint.x, groundPoint.y, groundPoint.z + poleHeight / 2);
}

BoundingBox HSign::GetBox() const {
    return BoundingBox(Vector3(0, 0, 0), Vector3(width, height, poleHeight));
}

BoundingBox HSign::GetWorldBox() const {
    BoundingBox world;
    world.Transformed(GetBox(), GetMatrix());
    return world;
}

void HSign::Draw(RefAPI* renderer, bool isSelected) {
    if (!renderer) return;
    const Matrix4 m = GetMatrix();
    const BoundingBox box = GetBox();
    const OrientedBox placed(box, m);
    if (renderer->IsBoxOutside(placed)) return;
    renderer->SetFillColor(kWhite);
    if (isSelected) {
        renderer->SetLineColor(g_theme.GetSelectionColor());
        renderer->DrawBox(placed, false);
    }
    renderer->SetModelMatrix(m);
    if (renderer->IsView3D()) {
        // A missing pole mesh skips only the pole; the plate below is still queued.
        if (SymbolMesh* pole = PoleMesh(); pole && pole->surface) {
            Surface& cylinder = *pole->surface;
            // The scale applies before the sign frame, which lets one shared cylinder serve poles
            // of different heights.
            renderer->AddToDrawList(&cylinder, Matrix4::Scale(kPoleRadius, kPoleRadius, poleHeight) * m,
                                    SurfacePart(0, 0, cylinder.vertices.Count(), cylinder.faces.Count(),
                                                L"white", 0, 0, g_theme.GetForegroundColor(), kWhite));
        }
        renderer->AddToDrawList(this, m, SurfacePart(0, L"signplane", 0, g_theme.GetForegroundColor(), kWhite));
        return;
    }
    if (!imageName[0]) return;
    const Vector3 n = box.GetMinCorner(), x = box.GetMaxCorner();
    // The base of the box, in the order far left, far right, near left, near right, with far
    // meaning +y. For the default size the first corner is (-0.5, 0.5, -1.5), which the matrix
    // puts at ground height.
    const Vector3 footprint[4] = {Vector3(n.x, x.y, n.z), Vector3(x.x, x.y, n.z), Vector3(n.x, n.y, n.z),
                                  Vector3(x.x, n.y, n.z)};
    Vector3 corners[4], normals[4];
    const Vector3 up = Vector3::Normalized(Matrix4::TransformDirection(Vector3::UnitZ(), m));
    for (int i = 0; i < 4; ++i) {
        corners[i] = Matrix4::TransformPoint(footprint[i], m);
        normals[i] = up;
    }
    renderer->DrawImage(corners, imageName, normals);
}

void HSign::DrawCustom(RefAPI* renderer, int, const Matrix4& matrix) {
    if (!renderer) return;
    // The plate hangs down from the top of the pole. With the default 1 m plate and 3 m pole it
    // runs from 1.5 to 0.5 in the sign frame, which is 3 m to 2 m above the ground point.
    const double w = width / 2, top = poleHeight / 2, bottom = poleHeight / 2 - height;
    const Vector3 plate[4] = {Vector3(-w, -kPlateFront, top), Vector3(-w, -kPlateFront, bottom),
                              Vector3(w, -kPlateFront, top), Vector3(w, -kPlateFront, bottom)};
    const Vector3 front =
        Vector3::Normalized(Matrix4::TransformDirection(Vector3(0, -1, 0), matrix));
    Vector3 corners[4], normals[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = Matrix4::TransformPoint(plate[i], matrix);
        normals[i] = front;
    }
    // Matches the corner order of plate entry by entry: left top, left bottom, right top, right
    // bottom. Reordering one array without the other would twist or mirror the image.
    const Vector2 uvs[4] = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), Vector2(1, 1)};
    renderer->SetTexture(imageName);
    renderer->DrawQuad(corners, normals, uvs, nullptr);
}

int HSign::HitTest(RefAPI*, double x, double y, const ViewCamera& camera) const {
    try {
        PickRay ray = PixelRay(camera, x, y);
        if (camera.mode == ViewCamera::kModeTopView) {
            // The new ray keeps the height of the old origin and changes only its plan position
            // and direction. If the ray does not reach the ground, the original one is used.
            if (std::optional<Vector3> ground = RayOnGround(ray))
                ray = {Vector3(ground->x, ground->y, ray.origin.z), Vector3(0, 0, -1)};
        }
        const Matrix4 m = GetMatrix();
        // In the sign's own frame the box is aligned with the axes and centred at 0, so the sign's
        // angle needs no further handling and p can be compared with the size directly.
        PickRay local = RayIntoFrame(ray, m);
        const BoundingBox box = GetBox();
        double t = RayBoxDistance(local.origin, local.direction, box);
        if (t < 0) return -1;
        Vector3 p = local.origin + local.direction * t;
        const Vector3& d = local.direction;
        int k = LongerCrossAxis(MaxComponentIndex(Vector3(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z))),
                                box.size);
        // The band that gives 0 reaches a third of the size to each side of the centre. On a side
        // 3 m long, a hit 0.8 m from the centre gives 0 and one at 1.2 m gives 1.
        return std::fabs(p[k]) > box.size[k] / 3 ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

bool HSign::TestOverlap(RefAPI*, double x, double y, double w, double h, const ViewCamera& camera) const {
    try {
        const OrientedBox placed(GetBox(), GetMatrix());
        Vector3 corners[8];
        placed.GetVertices(corners);
        const int* edges = placed.GetEdgeIndices();
        // The indices come in pairs, one pair for each edge, hence the step of two; each edge is
        // tested as its own two-point line.
        for (int i = 0; i + 1 < placed.GetEdgeIndexCount(); i += 2) {
            const Vector3 edge[2] = {corners[edges[i]], corners[edges[i + 1]]};
            if (camera.PolylineInRect3D(x, y, w, h, edge, 2, false)) return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}
