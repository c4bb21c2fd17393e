// SoftwareRenderer: buffered primitives, their batches, the two clippers and the immediate point.
#include <cmath>

#include "geometry/Surface.h"
#include "geometry/ViewClipping.h"
#include "softrender/PixelMath.h"
#include "softrender/RendererGuard.h"
#include "softrender/SelectionScope.h"
#include "softrender/Shader.h"
#include "softrender/SoftwareRenderer.h"

namespace {

// The coordinate a clip stage tests and whether a point lies on the visible side of its plane.
struct ClipPlane {
    // Stages 0 to 4 pick both the coordinate and the side: 0 tests z, 1 and 3 test x, 2 and 4 test
    // y.
    int stage;
    double value;

    double Coordinate(const Vector4& p) const { return stage == 0 ? p.z : (stage == 1 || stage == 3 ? p.x : p.y); }
    bool Inside(const Vector4& p) const {
        double c = Coordinate(p);
        // The first three planes are lower bounds and the last two upper bounds. A point exactly
        // on a plane counts as inside, so a point made by Cut does not need cutting again at the
        // same plane.
        return stage <= 2 ? c >= value : c <= value;
    }
    // The point of edge from-to on the plane, from lies on the visible side.
    Vector4 Cut(const Vector4& from, const Vector4& to) const {
        double cf = Coordinate(from), ct = Coordinate(to);
        // The fraction of the edge at which the coordinate reaches value: from z = 3 to z = -1
        // with value 0 gives 3 / 4, and 3 - 4 * 0.75 = 0. The two ends must lie on different
        // sides, or the divisor could be zero. Swapping the ends gives the same point.
        double t = (cf - value) / (cf - ct);
        return from + (to + from * -1.0) * t;
    }
};

ClipPlane PlaneOfStage(int stage, const Viewport& v) {
    switch (stage) {
        case 0: return {0, 0.0};
        case 1: return {1, v.x};
        case 2: return {2, v.y};
        case 3: return {3, v.x + v.width};
        default: return {4, v.y + v.height};
    }
}

// A point with w = 0 is passed on undivided, which avoids a division by zero.
Vector4 DividedByW(const Vector4& p) { return p.w != 0 ? p * (1.0 / p.w) : p; }

}  // namespace

// The alpha is blended against the background colour and not against what is already painted, so
// the result is one opaque colour. A component of 1 with alpha 0.25 over a background of 0 becomes
// 0.25, and overlapping translucent shapes do not add up.
plat::Color SoftwareRenderer::BatchColor(const Vector4& c) const {
    return plat::Rgb(ColorByte(c.x * c.w + background.x * (1 - c.w)),
                     ColorByte(c.y * c.w + background.y * (1 - c.w)),
                     ColorByte(c.z * c.w + background.z * (1 - c.w)));
}

plat::Point SoftwareRenderer::ToDevice(double x, double y) const {
    // On a target other than the back buffer a pixel counts as a hundredth of an inch: at 600 DPI
    // the coordinate 50 becomes 50 * 6 = 300 dots, half an inch. On the back buffer pixels stay as
    // they are.
    if (targetDC && targetDC != backDC.get()) {
        x *= targetDC->DpiX() * 0.01;
        y *= targetDC->DpiY() * 0.01;
    }
    return {SaturatedInt(x), SaturatedInt(y)};
}

// The last two arguments count indices, not primitives: a line needs 2 and a quad 6. Call this
// before the first index of a primitive is stored, because a flush between its indices and its
// vertices would tear it apart.
void SoftwareRenderer::MakeRoom(int newVertices, int newLines, int newTriangles) {
    if (vertexCount + newVertices > kBufferSize || lineIndexCount + newLines > kBufferSize ||
        triangleIndexCount + newTriangles > kBufferSize)
        FlushBatches();
}

// The arguments are offsets from the current vertexCount, so indices must be stored before the
// primitive's vertices. With 10 vertices buffered, offsets 0 and 1 become 10 and 11, the slots
// that the next two AppendVertex calls fill. A line that no longer fits is dropped.
void SoftwareRenderer::AppendLine(int a, int b) {
    if (lineIndexCount + 2 > kBufferSize) return;
    lineIndices[lineIndexCount++] = vertexCount + a;
    lineIndices[lineIndexCount++] = vertexCount + b;
}

bool SoftwareRenderer::PushTriangle(int a, int b, int c) {
    if (triangleIndexCount + 3 > kBufferSize) return false;
    triangleIndices[triangleIndexCount++] = vertexCount + a;
    triangleIndices[triangleIndexCount++] = vertexCount + b;
    triangleIndices[triangleIndexCount++] = vertexCount + c;
    return true;
}

void SoftwareRenderer::AppendVertex(const Vector3& point, const Matrix4& toScreen) {
    // The transform is applied on buffering, so a later change of worldToScreen does not move
    // vertices that are already waiting.
    if (vertexCount < kBufferSize) vertices[vertexCount++] = Matrix4::Transform(point, toScreen);
}

void SoftwareRenderer::DrawLine(const Vector3& a, const Vector3& b) {
    // Written as a negated comparison so that a NaN alpha is turned away together with zero and
    // negative ones.
    if (!(lineColor.w > 0)) return;
    MakeRoom(2, 2, 0);
    AppendLine(0, 1);
    AppendVertex(a, worldToScreen);
    AppendVertex(b, worldToScreen);
}

void SoftwareRenderer::DrawTriangle(const Vector3* points, const Vector3*, const Vector2*, const Vector4*) {
    if (!points || !(fillColor.w > 0)) return;
    MakeRoom(3, 0, 3);
    PushTriangle(0, 1, 2);
    for (int i = 0; i < 3; ++i) AppendVertex(points[i], worldToScreen);
}

void SoftwareRenderer::DrawQuad(const Vector3* points, const Vector3*, const Vector2*, const Vector4*) {
    if (!points || !(fillColor.w > 0)) return;
    MakeRoom(4, 0, 6);
    // The corners are numbered row by row, not around the outline: 0-1 is one side and 2-3 the
    // side opposite. The two triangles share the diagonal 0-3 and have the same winding.
    PushTriangle(0, 1, 3);
    PushTriangle(0, 3, 2);
    for (int i = 0; i < 4; ++i) AppendVertex(points[i], worldToScreen);
}

void SoftwareRenderer::DrawBox(const BoundingBox& box, bool diagonals) {
    if (!(lineColor.w > 0)) return;
    RendererGuard(L"DrawBox", [&] {
        Vector3 corners[8];
        box.GetVertices(corners);
        const int* edges = box.GetEdgeIndices();
        int edgeIndexCount = edges ? box.GetEdgeIndexCount() : 0;
        // Two diagonals take 4 more indices, so an edge list of 24 reserves 28.
        MakeRoom(8, edgeIndexCount + (diagonals ? 4 : 0), 0);
        for (int i = 0; i + 1 < edgeIndexCount; i += 2)
            if (edges[i] >= 0 && edges[i] < 8 && edges[i + 1] >= 0 && edges[i + 1] < 8) AppendLine(edges[i], edges[i + 1]);
        if (diagonals) {
            AppendLine(0, 2);
            AppendLine(1, 3);
        }
        for (const Vector3& corner : corners) AppendVertex(corner, worldToScreen);
    });
}

void SoftwareRenderer::DrawMesh(Surface* mesh, int key) {
    if (!mesh || !(fillColor.w > 0)) return;
    RendererGuard(L"DrawMesh", [&] {
        int faces = mesh->faces.Count(), meshVertices = mesh->vertices.Count();
        // The worst case per face is 3 triangle indices and 6 line indices, one pair for each of
        // three edges. Flushing here, before anything of the mesh is stored, keeps its indices and
        // vertices in one batch.
        if (vertexCount + 3 * faces > kBufferSize || vertexCount + meshVertices > kBufferSize ||
            triangleIndexCount + 3 * faces > kBufferSize || lineIndexCount + 6 * faces > kBufferSize)
            FlushBatches();
        Matrix4 meshView = modelMatrix * viewMatrix * projectionMatrix;
        mesh->Update(kUpdateView, &meshView);
        DrawListEntry entry;
        entry.part = SurfacePart(0, 0, meshVertices, faces, nullptr, 1, 0, lineColor, fillColor);
        entry.matrix = modelMatrix;
        entry.mesh = mesh;
        EmitMeshFaces(entry, key);
    });
}

void SoftwareRenderer::EmitMeshFaces(const DrawListEntry& entry, int key) {
    const SurfacePart& part = entry.part;
    const Surface* mesh = entry.mesh;
    // The ranges are compared by subtraction, so first + count is not formed before it is known to
    // fit. With 100 vertices, a part of 20 starting at 90 fails because 20 > 100 - 90.
    if (!mesh || part.vertexCount <= 0 || part.faceCount <= 0 || part.firstVertex < 0 || part.firstFace < 0 ||
        part.vertexCount > kBufferSize || part.vertexCount > mesh->vertices.Count() - part.firstVertex ||
        part.faceCount > mesh->faces.Count() - part.firstFace)
        return;
    // The part's vertices must all fit behind the faces' indices.
    if (vertexCount + part.vertexCount > kBufferSize) FlushBatches();
    const bool fill = entry.shader && entry.shader->swfill;
    const bool allEdges = showAllEdges && IsView3D();
    const int first = part.firstVertex, last = part.firstVertex + part.vertexCount;
    for (int i = part.firstFace; i < part.firstFace + part.faceCount; ++i) {
        const SurfaceFace& face = mesh->faces[i];
        if (face.key != key) continue;
        uint32_t flags = face.LoadFlags();
        if (flags & kFaceCulled) continue;
        // A face naming a vertex outside the part would index a vertex that is never buffered.
        if (face.a < first || face.a >= last || face.b < first || face.b >= last || face.c < first ||
            face.c >= last)
            continue;
        // Indices become relative to the part, because its vertices are appended in order from
        // first. With first = 50 and 100 vertices already buffered, vertex 57 turns into offset 7
        // and is stored as 107, the slot it gets in the loop below.
        int a = face.a - first, b = face.b - first, c = face.c - first;
        // A full triangle buffer ends the face loop, but the vertices are still appended
        // afterwards, so the indices stored so far stay valid.
        if (fill && !PushTriangle(a, b, c)) break;
        if (allEdges || (flags & (kFaceFeatureAB | kFaceViewAB))) AppendLine(a, b);
        if (allEdges || (flags & (kFaceFeatureBC | kFaceViewBC))) AppendLine(b, c);
        if (allEdges || (flags & (kFaceFeatureCA | kFaceViewCA))) AppendLine(c, a);
    }
    Matrix4 toScreen = entry.matrix * worldToScreen;
    for (int v = first; v < last; ++v) AppendVertex(mesh->vertices[v].position, toScreen);
}

void SoftwareRenderer::FlushBatches() {
    if (targetDC && vertexCount > 0) {
        RendererGuard(L"FlushBatches", [&] {
            // Triangles go first so that lines are painted over the fills. Colours and viewport
            // are read now and not at buffering: whoever changes them while primitives are waiting
            // must flush first, or the waiting ones take the new values.
            if (triangleIndexCount > 0 && fillColor.w > 0) DrawTriangleBatch();
            if (lineIndexCount > 0 && lineColor.w > 0) DrawLineBatch();
        });
    }
    // The reset also happens without a target, so primitives buffered until then are discarded.
    ResetBuffers();
}

// Each triangle is filled and outlined in one colour, so that neighbouring triangles leave no gaps.
void SoftwareRenderer::DrawTriangleBatch() {
    plat::Color color = BatchColor(fillColor);
    SelectionScope scope(*targetDC, plat::Pen::Solid(0, color), plat::Brush::Solid(color));
    for (int i = 0; i + 2 < triangleIndexCount; i += 3) {
        int a = triangleIndices[i], b = triangleIndices[i + 1], c = triangleIndices[i + 2];
        // AppendVertex drops vertices once the buffer is full, so an index may point past the last
        // stored one; such a triangle is skipped.
        if (a < vertexCount && b < vertexCount && c < vertexCount)
            DrawClippedTriangle(vertices[a], vertices[b], vertices[c], 0);
    }
}

void SoftwareRenderer::DrawLineBatch() {
    SelectionScope scope(*targetDC, plat::Pen::Solid(0, BatchColor(lineColor)), plat::Brush::Null());
    for (int i = 0; i + 1 < lineIndexCount; i += 2) {
        int a = lineIndices[i], b = lineIndices[i + 1];
        if (a < vertexCount && b < vertexCount) DrawClippedLine(vertices[a], vertices[b]);
    }
}

// One stage per plane: near (z ≥ 0), then the left, top, right and bottom viewport edges. A cut keeps the
// winding; after the near cut the points are divided by w and the later stages work in window pixels.
void SoftwareRenderer::DrawClippedTriangle(const Vector4& a0, const Vector4& b0, const Vector4& c0, int stage) {
    if (stage >= 5) {
        plat::Point points[3] = {ToDevice(a0.x, a0.y), ToDevice(b0.x, b0.y), ToDevice(c0.x, c0.y)};
        targetDC->Polygon(points, 3);
        return;
    }
    const ClipPlane plane = PlaneOfStage(stage, camera.viewport);
    Vector4 a = a0, b = b0, c = c0;
    if (!plane.Inside(a) && !plane.Inside(b) && !plane.Inside(c)) return;
    // Rotates the corners until a visible one is in a, which reduces the cases below to the state
    // of b and c. If c alone is visible, two turns give c, a, b. The cyclic order, and with it the
    // winding, is unchanged.
    for (int turn = 0; turn < 3 && !plane.Inside(a); ++turn) {
        Vector4 t = a;
        a = b;
        b = c;
        c = t;
    }
    // Passes a piece on to the next plane. A cut leaves at most two triangles, so five stages
    // yield at most 32. The division by w waits until the near cut is done, since dividing points
    // behind the eye would mirror them.
    auto next = [&](Vector4 p, Vector4 q, Vector4 r) {
        if (stage == 0) {
            p = DividedByW(p);
            q = DividedByW(q);
            r = DividedByW(r);
        }
        DrawClippedTriangle(p, q, r, stage + 1);
    };
    bool bIn = plane.Inside(b), cIn = plane.Inside(c);
    if (bIn && cIn) {
        next(a, b, c);
    } else if (bIn != cIn) {
        // A quadrilateral: X on edge b-c, and the outside corner moved onto the plane along its edge from a.
        Vector4 x = plane.Cut(c, b);
        if (!bIn) {
            Vector4 b1 = plane.Cut(a, b);
            next(a, b1, x);
            next(a, x, c);
        } else {
            // With the left edge at 0 and a, b, c at x = 4, 2, -4, X lies two thirds of the way
            // from c to b and c1 halfway from a to c. The quadrilateral a, b, X, c1 is split along
            // a-X.
            Vector4 c1 = plane.Cut(a, c);
            next(a, b, x);
            next(a, x, c1);
        }
    } else {
        next(a, plane.Cut(a, b), plane.Cut(a, c));
    }
}

void SoftwareRenderer::DrawClippedLine(const Vector4& a0, const Vector4& b0) {
    // Works on copies, because the clipper moves the end points it is given.
    Vector4 a = a0, b = b0;
    if (!ClipLineToView(a, b, camera.viewport)) return;
    plat::Point from = ToDevice(a.x, a.y), to = ToDevice(b.x, b.y);
    targetDC->MoveTo(from.x, from.y);
    targetDC->LineTo(to.x, to.y);
}

// Paints at once and bypasses the buffers, so lines and triangles that were buffered earlier but
// are flushed later cover the point.
void SoftwareRenderer::DrawPoint(const Vector3& point, const Vector4& color) {
    if (!targetDC) return;
    RendererGuard(L"DrawPoint", [&] {
        Vector4 p = Matrix4::Transform(point, worldToScreen);
        if (!PointInViewport(p, camera.viewport)) return;
        // A square reaching 3 pixels to each side: a point at (100, 50) covers 97 to 103 by 47 to
        // 53 before device scaling. The viewport test above looks at the centre, so the square can
        // extend past the edge.
        plat::Point from = ToDevice(p.x - 3, p.y - 3), to = ToDevice(p.x + 3, p.y + 3);
        Vector4 blended = color * color.w + background * (1 - color.w);
        targetDC->FillRect({from.x, from.y, to.x, to.y},
                           plat::Brush::Solid(plat::Rgb(ColorByte(blended.x), ColorByte(blended.y),
                                                        ColorByte(blended.z))));
    });
}
